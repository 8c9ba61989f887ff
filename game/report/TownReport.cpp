/*
 * Turns the current state of the house, the lots and the town into plain text, gathered afresh
 * from the game's globals and registries on each call. Most functions here build one string piece
 * by piece and hand it to Emit; DisplayedShellPieces and DescribeView return their result to the
 * caller instead. The file keeps no state of its own between calls, so the functions do not depend
 * on one another's order. Where the main source is absent, such as the house, the level or the
 * registry, a reporting function usually ends without a line.
 */
#include "game/report/TownReport.h"

#include "anim/person/core/TavAnimators.h"
#include "foundation/text/Printf.h"
#include "game/GameFrame.h"
#include "game/GameHouse.h"
#include "game/GamePlayer.h"
#include "game/globals/EGlobal.h"
#include "game/report/ReportText.h"
#include "game/standins/TownProgressionStandIns.h"
#include "level/resource/ERLevel.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/floors/EIFloor.h"
#include "presentation/house/EHouse.h"
#include "presentation/house/EIObjectMan.h"
#include "presentation/objects/IShellModel.h"
#include "presentation/tav/ETav.h"
#include "presentation/types/DisplayTypes.h"
#include "presentation/walls/ERoom.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/spawner/SpawnerManager.h"
#include "simulation/life/story/DemographicTuningFormat.h"
#include "simulation/life/story/DemographicTuningTable.h"
#include "simulation/life/story/Demographics.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ICameraDirector.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/world/shells/cXShell.h"
#include "simulation/world/traffic/TrafficManager.h"
#include "simulation/world/traffic/cXVehicle.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace GameReport
{

// The wall pieces of the displayed lot's shells: none while a shell shows
// its low-detail model, as each does until the streaming loads it in full.
int DisplayedShellPieces()
{
    // Without a house or an object manager the count stays 0, so a result of 0 does not by itself
    // tell a low-detail shell from no displayed lot.
    const EHouse* house = _globals.GetCurHouse();
    const EIObjectMan* objects = house ? house->GetObjectManager() : nullptr;
    int pieces = 0;
    // The type test must come before the cast, because static_cast checks nothing at run time and
    // the list mixes shell models with other instances.
    if (objects)
        for (ITavInstance* instance : objects->GetInstances())
            if (EStorable::IsDerivedFrom(instance, gpTypeInfo_IShellModel))
                pieces += static_cast<int>(static_cast<const IShellModel*>(instance)->GetWalls().size());
    return pieces;
}

// Emits two lines for the current house: first its rooms, lights and object instances by class,
// then its floors and shell models. The instance list is walked once for each line, with a
// different filter each time.
void ReportDisplayedLot()
{
    const EHouse* house = _globals.GetCurHouse();
    if (!house)
        return;
    // A room adds up to three lights: one ambient and two directional. The directional lights of
    // room r sit at indices 2r and 2r + 1, so room 3 is looked up at 6 and 7.
    int lights = 0;
    for (int room = 0; room < house->GetRoomCount(); ++room)
        lights += (house->GetRoomAmbientLight(room) ? 1 : 0) + (house->GetRoomDirLight(2 * room) ? 1 : 0) +
                  (house->GetRoomDirLight(2 * room + 1) ? 1 : 0);
    // The ordered map lists the classes by name, so the order of the instances in the manager does
    // not change the line. The class is chosen again from each object's definition, and instances
    // without an object are left out.
    std::map<std::string, int> classes;
    if (const EIObjectMan* objects = house->GetObjectManager())
        for (ITavInstance* instance : objects->GetInstances())
            if (const cXObject* object = instance->GetXOb())
                ++classes[EIObjectMan::GetInstanceClassName(EIObjectMan::ChooseInstanceClass(object->GetDef()))];
    // The first entry brings its own leading space because the format has none after "instances:".
    // Two entries come out as " 2 A, 1 B".
    std::string instances;
    for (const auto& [name, count] : classes)
        instances += (instances.empty() ? " " : ", ") + std::to_string(count) + " " + name;
    Emit("simulate: displayed lot \"%s\": %d rooms, %d room lights, instances:%s\n", house->GetHouseName(),
         house->GetRoomCount(), lights, instances.empty() ? " none" : instances.c_str());

    // Floors are read through EIFloor's static list, not through the house. Each floor's groups
    // form a linked list that ends at null, and the strips are summed over all of them.
    std::string rooms;
    int groups = 0;
    int strips = 0;
    for (const auto& [room, floor] : EIFloor::GetFloors())
    {
        rooms += " " + std::to_string(room);
        for (const EFloorTileGroup* group = floor->GetGroups(); group; group = group->m_next)
        {
            ++groups;
            strips += group->m_stripCount;
        }
    }
    int shells = 0;
    int pieces = 0;
    int trims = 0;
    if (const EIObjectMan* objects = house->GetObjectManager())
        for (ITavInstance* instance : objects->GetInstances())
            if (EStorable::IsDerivedFrom(instance, gpTypeInfo_IShellModel))
            {
                const auto* shell = static_cast<const IShellModel*>(instance);
                ++shells;
                pieces += static_cast<int>(shell->GetWalls().size());
                // Only the length of each attached list counts towards the trims; the key it is
                // filed under is not used.
                for (const auto& [at, list] : shell->GetAttachedShaders())
                    trims += static_cast<int>(list.size());
            }
    Emit("simulate: floors of rooms%s: %d groups, %d strips; %d shell models: %d wall pieces, %d trims attached\n",
         rooms.empty() ? " none" : rooms.c_str(), groups, strips, shells, pieces, trims);
}

// What a picture shows: the selected tav and where it stands, and what the
// player camera does (its mode, target zoom and look-at, the zoom it has
// eased to within its range, whether the director holds it, and how many
// of the house's wall runs its wall fade lowered).
std::string DescribeView()
{
    std::string text;
    // Both a missing registry and a selected object that is not a person end as a null person
    // here, which the text below reports as nobody selected.
    cXObject* selected = ObjectModule::Get() ? ObjectModule::Get()->GetSelectedPerson() : nullptr;
    auto* person = dynamic_cast<cXPerson*>(selected);
    const ETavsCam* camera = _globals.GetCam();
    // Where the camera sees the tav: the world's order of axes.
    EVec3 at;
    // The position is filled in by the camera, so it is read only after the call has returned
    // true. The tests before it guard the person and camera pointers.
    if (person && person->IsInWorld() && camera && camera->GetSelectedTavPosition(at))
    {
        char where[160];
        Snprintf(where, sizeof where, "of %s at %.2f %.2f", PersonName(person).c_str(), static_cast<double>(at.x),
                 static_cast<double>(at.y));
        text += where;
    }
    else
        text += person ? "of " + PersonName(person) + " out of the world" : std::string("of nobody selected");
    // Everything after this point reads the camera without a further check.
    if (!camera)
        return text + ", no camera";
    // The mode number indexes this table directly, so the names must stay in the order of the
    // camera's modes, with TavSwitch as the last one. A mode outside that range prints as
    // "unknown".
    static const char* const kModes[] = {"TavPointer", "DirectControl", "Ray",    "Blueprint", "Previous",
                                         "Static",     "TownView",      "Social", "Transport", "TavSwitch"};
    const int mode = camera->GetMode();
    const EVec3& target = camera->GetTarget();
    // The tuning record may be missing; the zoom range then prints as 0.00 to 0.00.
    const TavsCameraParameters* tuning = camera->GetParamsRecord();
    // The wall runs the frame's wall fade lowered (the shell hides its
    // pieces of the same runs).
    int runs = 0;
    int down = 0;
    const EHouse* house = _globals.GetCurHouse();
    // The loop stops before kFenceList, so the totals are smaller than those of ReportWalls
    // wherever the later lists hold runs.
    if (ERoom* walls = house ? house->GetActiveWallManager() : nullptr)
        for (int i = 0; i < ERoom::kFenceList; ++i)
            for (const ERoomWall* run : walls->GetList(i))
            {
                // A run counts once as soon as one of its parts is down: a run of five parts with
                // two lowered adds 1 to both totals.
                ++runs;
                const auto& parts = run->GetParts();
                down += std::any_of(parts.begin(), parts.end(), [](const EIWallPart* part) { return part->IsDown(); })
                            ? 1
                            : 0;
            }
    // The text opens with a comma because it is appended to the sentence part about the selected
    // tav.
    char view[256];
    Snprintf(view, sizeof view,
             ", camera %s zoom %.2f actual %.2f of %.2f to %.2f target %.2f %.2f %.2f eye %.2f %.2f %.2f, "
             "director %s, walls down in %d of %d runs, tav %s",
             mode >= 0 && mode <= ETavsCam::TavSwitch ? kModes[mode] : "unknown",
             static_cast<double>(camera->GetZoom()), static_cast<double>(camera->GetActualParams().m_zoom),
             static_cast<double>(tuning ? tuning->GetMinZoom() : 0.0f),
             static_cast<double>(tuning ? tuning->GetMaxZoom() : 0.0f), static_cast<double>(target.x),
             static_cast<double>(target.y), static_cast<double>(target.z), static_cast<double>(camera->GetEye().x),
             static_cast<double>(camera->GetEye().y), static_cast<double>(camera->GetEye().z),
             GetCameraDirector().IsInControl() ? "in control" : "free", down, runs,
             GameFrame::SelectedTavSight() == GameFrame::TavSight::kHidden ? "hidden by walls" : "in sight");
    return text + view;
}

// Where the house's persons stand against the level's ground below them.
void ReportGround()
{
    if (!GameHouse::GetLevel())
        return;
    // Every person listed counts in the total, but the height range covers only those found
    // standing on the ground.
    int standing = 0;
    int total = 0;
    float low = 0.0f;
    float high = 0.0f;
    for (cXPerson* person : PersonsInTheHouse())
    {
        ++total;
        const EVec3 at = person->GetLocationVec();
        float ground = 0.0f;
        // The ground height is valid only when the search succeeds, hence the order of the two
        // tests. A person at height 1.005 over ground at 1.0 counts as standing; one at 1.02 does
        // not.
        if (!GameHouse::FindGroundDown(at, 0.5f, ground) || std::fabs(at.z - ground) > 0.01f)
            continue;
        // The first standing person sets both ends of the range. Starting from the initial zeros
        // instead would turn grounds of 2.0 and 3.0 into a range of 0.00 to 3.00.
        low = standing == 0 ? ground : std::min(low, ground);
        high = standing == 0 ? ground : std::max(high, ground);
        ++standing;
    }
    // With nobody standing the heights print as 0.00 to 0.00, so the first number has to be read
    // along with them.
    Emit("simulate: %d of %d persons stand on the level's ground, at heights %.2f to %.2f\n", standing, total, low,
         high);
}

void ReportLots()
{
    const LotsLayout* layout = GetTownLayout();
    if (!layout)
        return;
    // Lot ids start at 1 and run up to and including the count, unlike the zero-based index used
    // in ReportStreet.
    for (int id = 1; id <= layout->GetNumLogicalLots(); ++id)
    {
        const LogicalLot* lot = layout->GetLogicalLotFromID(id);
        // The name, kind and parent come from the lot's owner node, so an id without a lot or
        // without an owner is passed over.
        const AbstractLot* node = lot ? lot->GetOwner() : nullptr;
        if (!node)
            continue;
        // A lot directly under the root, or without a parent, is reported as lying in "the town";
        // otherwise the parent's name shows the nesting.
        const AbstractLot* parent = node->GetParent();
        Emit("simulate: lot %d %s x %d..%d y %d..%d %s%s%s in %s\n", id, node->GetName(),
             static_cast<int>(lot->GetMinX()), static_cast<int>(lot->GetMaxX()), static_cast<int>(lot->GetMinY()),
             static_cast<int>(lot->GetMaxY()), node->IsRabbitHole() ? "rabbit hole" : "lot",
             node->IsPublic() ? " public" : "", lot == layout->GetPlayerLogicalLot() ? " player's" : "",
             parent && !parent->IsRoot() ? parent->GetName() : "the town");
    }
}

void ReportWalls()
{
    // The active walls are read as they stand; unlike TraceReport::ReportWallFade, nothing here
    // updates them.
    const ERoom* walls = ActiveWalls();
    if (!walls)
        return;
    std::string lists;
    int parts = 0;
    // Each list gives its runs and its wall parts, as in " 4/11". Empty lists print "0/0", so the
    // position in the line still tells which list is meant.
    for (int i = 0; i < ERoom::kListCount; ++i)
    {
        int listParts = 0;
        for (const ERoomWall* run : walls->GetList(i))
            listParts += run->CountWalls();
        parts += listParts;
        lists += " " + std::to_string(walls->GetList(i).size()) + "/" + std::to_string(listParts);
    }
    // A wall manager without a lot is reported as lot 0 with no house shell.
    const LogicalLot* lot = walls->GetLot();
    Emit("simulate: walls of lot %d (%s): runs/parts by list%s; %d parts\n", lot ? lot->GetLogicalLotID() : 0,
         lot && lot->GetShell() ? "house shell" : "no house shell", lists.c_str(), parts);
}

void ReportStreet()
{
    // This line is emitted even with no cars and no town layout; the lot lines below need the
    // layout.
    Emit("simulate: street traffic of %d cars\n", static_cast<int>(TrafficManager::GetInstance().GetVehicles().size()));
    if (const LotsLayout* layout = GetTownLayout())
        for (int i = 0; i < layout->GetNumLogicalLots(); ++i)
        {
            // Lots are fetched by zero-based index here, so the line prints the lot's own id
            // instead of the loop counter. A lot gets a line only if its shell is a cXShell, and
            // the storeys are the number of its level heights.
            const LogicalLot* lot = layout->GetLogicalLotFromIndex(static_cast<unsigned int>(i));
            if (const auto* shell = dynamic_cast<const cXShell*>(lot->GetShell()))
                Emit("simulate: lot %d has a shell of %d storeys\n", lot->GetLogicalLotID(),
                     static_cast<int>(shell->GetLevelHeights().size()));
        }
}

void ReportCars()
{
    // One line per car, so an empty street gives none. The position is the one the vehicle holds
    // at the time of the call.
    for (const TrafficManager::VehicleReference& car : TrafficManager::GetInstance().GetVehicles())
    {
        const EVec3 at = car.vehicle->GetPosition();
        Emit("simulate: street car %s at %.1f %.1f\n", car.vehicle->GetName(), static_cast<double>(at.x),
             static_cast<double>(at.y));
    }
}

void ReportAnimators()
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return;
    std::string line;
    for (SimObject* object : registry->GetPersonList())
    {
        auto* person = dynamic_cast<cXPerson*>(object);
        if (!person || !person->IsInWorld())
            continue;
        const SAnimator* animator = person->GetAnimator();
        // The first matching class names the animator. A null animator fails all the casts and
        // stays "none", while one of another class falls through to "headless".
        const char* kind = "none";
        if (dynamic_cast<const AdultMaleTavAnimator*>(animator))
            kind = "AdultMaleTavAnimator";
        else if (dynamic_cast<const AdultFemaleTavAnimator*>(animator))
            kind = "AdultFemaleTavAnimator";
        else if (dynamic_cast<const ChildAnimator*>(animator))
            kind = "ChildAnimator";
        else if (dynamic_cast<const BabyAnimator*>(animator))
            kind = "BabyAnimator";
        else if (animator)
            kind = "headless";
        const Neighbor* record = person->GetNeighbor();
        // Each entry ends in a comma, and the name comes from the neighbor record when the person
        // has one.
        line += std::string(" ") + (record ? NameOf(record) : person->GetName()) + " " + kind + ",";
    }
    // Drops the comma of the last entry. The test is needed because pop_back on an empty string is
    // undefined.
    if (!line.empty())
        line.pop_back();
    Emit("simulate: animators%s\n", line.c_str());
}

void ReportDisplays(const char* when)
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return;
    std::string line;
    for (SimObject* object : registry->GetPersonList())
    {
        auto* person = dynamic_cast<cXPerson*>(object);
        // Persons out of the world are kept here, unlike in ReportAnimators; what decides is
        // whether their display instance is an ETav.
        if (!person)
            continue;
        const auto* tav = dynamic_cast<const ETav*>(person->GetITavInstance());
        if (!tav)
            continue;
        const Neighbor* record = person->GetNeighbor();
        char entry[160];
        Snprintf(entry, sizeof entry, " %s %s state %d changes %d,", record ? NameOf(record) : person->GetName(),
                 tav->GetIsModelLoaded() ? "set up" : "not set up", tav->GetSkinChangeState(),
                 tav->GetClothingChanges());
        line += entry;
    }
    // The placeholder carries a comma like a real entry, so the removal below works for both cases
    // and never meets an empty string.
    if (line.empty())
        line = " none,";
    line.pop_back();
    Emit("simulate: displays %s:%s\n", when, line.c_str());
}

void ReportDemographics()
{
    using namespace Simulation::StoryProgression;
    // The demographics get a pointer to this tuning, so it is declared first and thereby outlives
    // them.
    const DemographicTuningTable tuning;
    Demographics demographics(&tuning);
    // The measurements have to be collected before the lookups and the total error below read
    // them.
    demographics.Collect();
    const cSimulator* simulator = GetSimulator();
    std::string line;
    for (const DemographicTableInfo& info : kDemographicTables)
    {
        // The table of known demographics drives the loop, so one that cannot be found still
        // appears, marked "untuned".
        const Demographic* measured = demographics.Find(info.key);
        line += std::string(" ") + info.key;
        if (!measured)
        {
            line += " untuned";
            continue;
        }
        char text[96];
        // A single value prints with its second counter before its first, as in " 0.250 (1/4)"; a
        // histogram prints its number of items, and another kind prints the error alone.
        if (const auto* single = dynamic_cast<const SingleValuedDemographic*>(measured))
            Snprintf(text, sizeof text, " %.3f (%u/%u)", static_cast<double>(single->GetValue()),
                     single->GetSecondCounter(), single->GetFirstCounter());
        else if (const auto* histogram = dynamic_cast<const HistogramDemographic*>(measured))
            Snprintf(text, sizeof text, " %d items", histogram->GetItemCount());
        else
            text[0] = 0;
        // The buffer is appended before the error text overwrites it.
        line += text;
        Snprintf(text, sizeof text, " error %.3f%s,", static_cast<double>(measured->GetError()),
                 measured->IsValid() ? "" : " (not counted)");
        line += text;
    }
    // An untuned last entry has no trailing comma, so the last character is checked before it is
    // removed.
    if (!line.empty() && line.back() == ',')
        line.pop_back();
    // Without a simulator the day and time print as zeros, and the measurements are still
    // reported.
    Emit("simulate: town day %d %02d:%02d:%s; total error %.3f, %s\n",
         simulator ? simulator->GetGlobal(cSimulator::kGlobalDay) : 0,
         simulator ? simulator->GetGlobal(cSimulator::kGlobalHour) : 0,
         simulator ? simulator->GetGlobal(cSimulator::kGlobalMinute) : 0, line.c_str(),
         static_cast<double>(demographics.GetTotalError()),
         demographics.AllowMoreStoryProgressionMoveIns() ? "room for more households" : "no room for more households");
}

void ReportTownProgression()
{
    // The event number indexes these names, so there must be one for every event up to
    // kEventCount, in the same order.
    static const char* const kBuildings[] = {"town hall", "supermarket",    "surf shop", "bookstore",
                                             "hotel",     "police station", "hospital"};
    const Simulation::TownProgressionManager* progression = GetTownProgressionManager();
    if (!progression)
        return;
    std::string line;
    char text[64];
    for (int event = 0; event < Simulation::TownProgressionManager::kEventCount; ++event)
    {
        // The separator goes in front of each entry but the first, which gives " town hall 1,
        // supermarket 0".
        Snprintf(text, sizeof text, "%s %s %d", event == 0 ? "" : ",", kBuildings[event],
                 progression->GetCounter(event));
        line += text;
    }
    line += ";";
    // The shown level's town buildings, as far as a level is shown.
    if (const ERLevel* level = GameHouse::GetLevel())
        for (const MidLotObject* object : level->GetMidLotObjects())
        {
            // The streaming priority identifies the building; an object whose priority has no name
            // is not one of these and is skipped.
            const char* name = GameStandIns::TownProgressionLevel::BuildingName(object->GetStreamingPriority());
            if (!name)
                continue;
            Snprintf(text, sizeof text, " %s at level %u,", name, object->GetCurrentProgressionLevel());
            line += text;
        }
    // The comma is there only if a building was listed. Otherwise the line ends in the semicolon,
    // which stays.
    if (!line.empty() && line.back() == ',')
        line.pop_back();
    Emit("simulate: town progression%s\n", line.c_str());
}

// How many tavs the population manager has in the world, waiting for a
// place and parked out of the world.
void ReportSpawner()
{
    // No line is emitted while the town has no spawner.
    if (const Simulation::SpawnerManager* spawner = Simulation::GetTownSpawner())
        Emit("simulate: tavs spawned %zu reserved %zu limbo %zu of %u\n", spawner->CountSpawned(),
             spawner->CountReserved(), spawner->CountLimbo(), spawner->GetTotalNumTavs());
}

} // namespace GameReport

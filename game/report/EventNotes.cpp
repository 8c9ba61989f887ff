/*
 * Turns what goes on in the simulation into trace lines by comparing the state found now with the
 * state kept from the last call, so that an unchanged state prints nothing. Events that queue up
 * elsewhere (weather notes, windows, story actions, social choices) are instead taken from their
 * owners and printed one by one. The notes on persons need Name to run first: it fills a list
 * whose entries point into mPersonNotes, and NoteMoodlets, NoteLooks and NoteQueuedActions follow
 * those pointers without a check. What they gather there is read again by ReportMoodlets and
 * ReportLooks at the end of the run.
 */
#include "game/report/EventNotes.h"

#include "anim/person/core/SAnimator2.h"
#include "anim/person/look/AwarenessManager.h"
#include "appearance/record/MakTavDescription.h"
#include "foundation/text/Printf.h"
#include "game/display/GameWeather.h"
#include "game/report/ReportText.h"
#include "level/weather/WeatherManager.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/story/StoryProgressionManager.h"
#include "simulation/objects/primitives/Fire.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/objects/services/ICameraDirector.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/social/manager/SocialManagerServices.h"
#include "simulation/town/services/TownServices.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace GameReport;

namespace
{

// A state without a case here still gets a line, with the word "unknown".
const char* CameraStateName(int state)
{
    switch (state)
    {
    case ICameraDirector::kIdle:
        return "idle";
    case ICameraDirector::kLocked:
        return "locked";
    case ICameraDirector::kHold:
        return "hold";
    case ICameraDirector::kCut:
        return "cut";
    case ICameraDirector::kEasingBack:
        return "easing back";
    case ICameraDirector::kEasingToShot:
        return "easing to shot";
    case ICameraDirector::kAnimating:
        return "animating";
    case ICameraDirector::kEasingBackAfterCancel:
        return "easing back after cancel";
    case ICameraDirector::kSocial:
        return "social";
    default:
        return "unknown";
    }
}

// Indexed by the species number, so the order is fixed: the four male ages at 0 to 3, the female
// ones at 4 to 7. Species 5 reads "child-female". LookWords checks the range against 8, which has
// to follow the length of this table.
const char* const kSpeciesNames[] = {"adult-male",   "child-male",   "teen-male",   "elder-male",
                                     "adult-female", "child-female", "teen-female", "elder-female"};

// A worn part as the tables name it: the clothing set and its texture.
std::string WornName(const MakTavDescription& look, int bodyPart)
{
    // A body part the look does not have gives "none", and so does a part with an empty set name
    // and no texture found, further down.
    const TavBodyPart* part = look.GetBodyPart(bodyPart);
    if (!part)
        return "none";
    std::string name = part->GetClothingSetName();
    // Geometry rows are asked for modeled parts only. For another kind the table stays empty, the
    // index test below fails and the set name stands alone.
    const auto* modeled = dynamic_cast<const TavModeledBodyPart*>(part);
    const VECTOR<Tav::BodyPartGeometryQLM6> rows =
        modeled ? look.GetBodyPartData(modeled) : VECTOR<Tav::BodyPartGeometryQLM6>();
    const unsigned char set = part->GetClothingSetIndex();
    // Both indices come from the part and are checked against the tables before use. With 3 rows,
    // set 3 is already out of range and the result has no "/texture" ending.
    if (set < rows.size())
    {
        const VECTOR<const char*> textures = rows[set].textureNames();
        if (part->GetTextureIndex() < textures.size())
            name += std::string("/") + textures[part->GetTextureIndex()];
    }
    return name.empty() ? "none" : name;
}

// The position matters: LookWords labels entry 0 as torso, 1 as lower and 2 as shoes, and
// NoteLooks stores the same three by the same index in LookInputs::worn. A part added here needs a
// place in both.
constexpr int kWornParts[] = {Character::kTorso, Character::kLowerBody, Character::kShoes};

// The look line's words after the name: species, skin, hair, eyes, the
// weight morph, what the dress set worn puts on and the values of the morph
// regions (the face's 0 to 3, the body's 4 to 6).
std::string LookWords(const MakTavDescription& look)
{
    // The species is tested before it indexes the name table, so a number outside 0 to 7 prints as
    // "unknown" rather than reading past the end.
    const int species = look.GetSpecies();
    char head[160];
    Snprintf(head, sizeof head, "%s skin %d tone %d hair %d eyes %d weight %.2f dress %u",
             species >= 0 && species < 8 ? kSpeciesNames[species] : "unknown", look.GetSkinColor(), look.GetSkinTone(),
             look.GetHairColor(), look.GetEyesColor(),
             static_cast<double>(look.GetMorphTargetValue(ITavDescription::kWeightRegion)), look.GetCurrentDressSet());
    std::string morphs;
    // The comma goes before each value but the first, and two decimals are kept: 0, 0.5 and 1 come
    // out as "0.00,0.50,1.00".
    for (int region = 0; region < Tav::kNumMorphTargetRegions; ++region)
    {
        char value[16];
        Snprintf(value, sizeof value, "%s%.2f", region == 0 ? "" : ",",
                 static_cast<double>(look.GetMorphTargetValue(region)));
        morphs += value;
    }
    return std::string(head) + " torso " + WornName(look, kWornParts[0]) + " lower " + WornName(look, kWornParts[1]) +
           " shoes " + WornName(look, kWornParts[2]) + " morphs " + morphs;
}

} // namespace

void EventNotes::NoteCamera()
{
    const int state = GetCameraDirector().GetState();
    // The remembered state starts at 0, so a run whose first state is numbered 0 prints no line
    // until the camera leaves it.
    if (state == mCameraState)
        return;
    mCameraState = state;
    Emit("simulate: %s camera %s\n", GameClock().c_str(), CameraStateName(state));
}
void EventNotes::NoteFires()
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return;
    // The scratch list is a member, not a local, so its memory is reused from tick to tick. It has
    // to be emptied first, or the tiles of an earlier scan would be counted again.
    mFireTilesNow.clear();
    for (cXObject* object = registry->GetFirstXObject(); object; object = object->GetNextObject())
        if (object->GetGUID() == Fire::kFireGUID && object->IsInWorld())
        {
            // The shift divides by 16 and drops the rest, which turns the finer location into a
            // whole tile: 83 gives tile 5. A fire's move within its tile therefore does not count
            // as a change.
            const FTilePt at = object->GetLocation();
            mFireTilesNow.emplace_back(at.x >> 4, at.y >> 4);
        }
    // The run starts with no fire noted, so a frame without any says nothing
    // until one has burned.
    if (mFireTilesNow == mFireTiles)
        return;
    // The lists are compared tile by tile, so a fire that dies while another starts elsewhere is
    // reported although the number is the same. The swap keeps the new tiles for GetFireTiles and
    // hands the old buffer to the next scan.
    mFireTiles.swap(mFireTilesNow);
    // The count comes first, then the tiles: two fires give "2 at 5 7 at 5 8". When the last one
    // goes out the line is "fires 0".
    std::string burning = std::to_string(mFireTiles.size());
    char text[48];
    for (const auto& [x, y] : mFireTiles)
    {
        Snprintf(text, sizeof text, " at %d %d", x, y);
        burning += text;
    }
    Emit("simulate: %s fires %s\n", GameClock().c_str(), burning.c_str());
}
void EventNotes::NoteServiceVisitors()
{
    // Indexed by the service type, 0 to 8. "none" only holds place 0, since type 0 is passed over
    // below.
    static const char* const kServices[] = {"none",       "maid",    "firefighter", "grim reaper", "repairman",
                                            "babysitter", "burglar", "policeman",   "repo man"};
    SpawnerManager& spawner = GetSpawnerManager();
    // An id of 0 both starts the walk and marks its end. An id may lead to no object, or to one
    // without a neighbor record; both count as type 0.
    for (short id = spawner.GetNextTavID(0); id != 0; id = spawner.GetNextTavID(id))
    {
        cXObject* person = cXObject::GetObjectFromID(id);
        const Neighbor* record = person ? person->GetNeighbor() : nullptr;
        const int type = record ? record->GetServiceNPCType() : 0;
        // The order of the tests matters: a missing record has type 0 and stops at the first one,
        // before record is dereferenced. The GUIDs noted are not removed, so a service person who
        // comes a second time gets no second line.
        if (type <= 0 || type > 8 ||
            std::find(mServiceVisitors.begin(), mServiceVisitors.end(), record->GetGUID()) != mServiceVisitors.end())
            continue;
        mServiceVisitors.push_back(record->GetGUID());
        // Without a description the visitor is still reported, with both names left blank.
        const ITavDescription* look = GetSelectorTavDescription(record->GetSelector());
        Emit("simulate: %s service visitor: %s %s %s called to lot %d\n", GameClock().c_str(), kServices[type],
             look ? Narrow(TavFirstName(*look)).c_str() : "", look ? Narrow(TavLastName(*look)).c_str() : "",
             record->GetServiceNPCAssignedLotID());
    }
}
// The weather's state and step when they change, its lightning,
// earthquakes and damage ticks as they come.
void EventNotes::NoteWeather()
{
    const WeatherManager* weather = WeatherManager::Get();
    if (!weather)
        return;
    const int state = weather->GetWeatherState();
    const int step = weather->GetWeatherSequence();
    // The state and step kept start at -1, so the first reading of the weather is normally printed
    // too. Wind, rain and fog are only shown along with such a change; a change in them alone
    // prints nothing.
    if (state != mWeatherState || step != mWeatherStep)
    {
        Emit("simulate: %s weather %s step %d: wind %d rain %d fog %d\n", GameClock().c_str(),
             WeatherControl::ms_szWeatherStateNames[state], step, weather->GetWindLevel(), weather->GetRainLevel(),
             weather->GetFogLevel());
        mWeatherState = state;
        mWeatherStep = step;
    }
    // Starts as not shown, so a run that begins without the effect says nothing until it is first
    // made.
    if (weather->HasRainEffect() != mRainShown)
    {
        mRainShown = weather->HasRainEffect();
        Emit("simulate: %s rain effect %s\n", GameClock().c_str(), mRainShown ? "made" : "removed");
    }
    // The remembered type starts at 4, outside the accepted 0 to 3, so the first type played is
    // reported whichever it is. The range test also keeps the index into the state names valid.
    if (const int played = weather->GetLastMidLotWeatherType(); played != mMidLotWeather && played >= 0 && played < 4)
    {
        mMidLotWeather = played;
        Emit("simulate: %s distant objects play their %s animations, %d of them changed\n", GameClock().c_str(),
             WeatherControl::ms_szWeatherStateNames[played], weather->GetMidLotAnimsChanged());
    }
    for (const GameWeather::WeatherNote& note : GameWeather::GetGameWeatherHost().TakeNotes())
        switch (note.kind)
        {
        case GameWeather::WeatherNote::kLightning:
            // A sound of 0 stands for lightning without thunder. Otherwise the time printed is the
            // note's delay plus 400: a delay of 250 reads "after 650 ms".
            if (note.sound != 0)
                Emit("simulate: %s lightning, thunder %08X after %d ms\n", GameClock().c_str(), note.sound,
                     note.delay + 400);
            else
                Emit("simulate: %s lightning, no thunder\n", GameClock().c_str());
            break;
        case GameWeather::WeatherNote::kEarthquake:
            Emit("simulate: %s earthquake\n", GameClock().c_str());
            break;
        case GameWeather::WeatherNote::kDamage:
            Emit("simulate: %s weather damage %d %d %d %d to %d objects, %d of them tavs\n", GameClock().c_str(),
                 note.amounts[0], note.amounts[1], note.amounts[2], note.amounts[3], note.objects, note.tavs);
            break;
        }
}
void EventNotes::ReportWindows()
{
    // Indexed by the window's kind, so the order must match the numbering of the kinds.
    static const char* const kKinds[] = {"message", "heads-up", "notification"};
    // Taken by reference, because the list is emptied below in the dialog services themselves and
    // not in a copy.
    std::vector<DialogServices::Shown>& shown = GetDialogServices().shown;
    for (; mWindowsReported < shown.size(); ++mWindowsReported)
    {
        const DialogServices::Shown& window = shown[mWindowsReported];
        // A window without a message shows its second text in the same place, so the line keeps
        // its form.
        Emit("simulate: %s \"%s\" buttons %d \"%s\" \"%s\"\n", kKinds[window.kind],
             Narrow(window.message.empty() ? window.secondText : window.message).c_str(), window.buttonCount,
             Narrow(window.button1).c_str(), Narrow(window.button2).c_str());
    }
    // Printed once, a window need not be kept: a long run would keep them all.
    shown.clear();
    // The index has to go back with the clearing: left at 3, it would skip the next three windows
    // put up.
    mWindowsReported = 0;
}
void EventNotes::ReportStory()
{
    using Simulation::StoryProgression::StoryProgressionManager;
    StoryProgressionManager* manager = StoryProgressionManager::Get();
    if (!manager)
        return;
    for (const StoryProgressionManager::LogEntry& entry : manager->TakeLog())
    {
        Emit("simulate: %s\n", entry.text.c_str());
        // Kept as well as printed, so that GetStoryLog can give the whole run's actions after the
        // manager's log has been taken.
        mStoryLog.push_back(entry.text);
    }
}
void EventNotes::Name(const std::vector<cXPerson*>& persons, std::vector<Noted>& noted)
{
    // Places kept from the last tick still hold their name and record, which is what the short cut
    // below relies on. New places start with a null record and go through the look-up.
    noted.resize(persons.size());
    for (std::size_t i = 0; i < persons.size(); ++i)
    {
        Noted& one = noted[i];
        // Set on each call, even where name and record are kept, since another person object may
        // now stand under the same name.
        one.person = persons[i];
        std::string name = PersonName(persons[i]);
        // The list is kept from tick to tick and the notes never let a name
        // go: a place that keeps its name keeps its record.
        if (one.notes && one.name == name)
            continue;
        one.name = std::move(name);
        // The look-up makes an empty record the first time a name appears. Map entries do not move
        // when others are added, so the pointer stays good across ticks. Records go by name alone:
        // two persons with the same name share one.
        one.notes = &mPersonNotes[one.name];
    }
}
void EventNotes::NoteMoodlets(const std::vector<Noted>& persons)
{
    // As in the report: the persons in the house.
    // Straight into the run's sets: a moodlet already noted costs a look-up,
    // and a tick makes no set of its own.
    for (const Noted& noted : persons)
    {
        const Neighbor* record = noted.person->GetNeighbor();
        // A person without a neighbor record is treated like one without a manager, and its set is
        // left as it was.
        const Simulation::Moodlets::MoodletManager* moodlets =
            record ? Simulation::Moodlets::GetMoodletManager(record) : nullptr;
        std::set<unsigned int>& held = noted.notes->moodletsHeld;
        if (!moodlets)
            continue;
        // Only an addition brings a moodlet not noted yet: a manager whose
        // stamp this name has seen holds nothing new.
        std::uint64_t& seen = noted.notes->moodletsSeen;
        // A new record's stamp is 0, so a manager whose stamp is still 0 is passed over as well.
        if (seen == moodlets->GetAdditionStamp())
            continue;
        seen = moodlets->GetAdditionStamp();
        // The set is only added to, so a moodlet that has since ended stays in it. That is how
        // ReportMoodlets can tell what a person had from what it holds.
        for (const Simulation::Moodlets::MoodletInstance* instance : moodlets->GetInstances())
            if (instance)
                held.insert(instance->mName);
    }
}
void EventNotes::NoteLooks(const std::vector<Noted>& persons)
{
    const cSimulator* simulator = GetSimulator();
    for (const Noted& noted : persons)
    {
        cXPerson* person = noted.person;
        const std::string& name = noted.name;
        PersonNotes& notes = *noted.notes;
        std::vector<int>& worn = notes.outfitsWorn;
        const int outfit = person->GetPersonData(kOutfitData);
        // An outfit is added only when it differs from the last one, so 3, 3, 5, 3 on four ticks
        // is kept as 3, 5, 3. The first is stored without a line, as it is no change; the other
        // two each print one.
        if (worn.empty() || worn.back() != outfit)
        {
            worn.push_back(outfit);
            if (worn.size() > 1)
                Emit("simulate: %02d-%02d %02d:%02d %s changes into outfit %d\n",
                     simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
                     simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
                     name.c_str(), outfit);
        }
        // A person without a description of this type has its outfits noted but no look line.
        const auto* look = dynamic_cast<const MakTavDescription*>(GetSelectorTavDescription(person->GetSelector()));
        if (!look)
            continue;
        LookInputs inputs;
        inputs.species = look->GetSpecies();
        inputs.skin = look->GetSkinColor();
        inputs.tone = look->GetSkinTone();
        inputs.hair = look->GetHairColor();
        inputs.eyes = look->GetEyesColor();
        // Ties the fixed array in LookInputs to the number of regions: should that number change,
        // the build stops here instead of the loop below writing past the array or leaving regions
        // out.
        static_assert(std::size(decltype(inputs.morphs){}) == Tav::kNumMorphTargetRegions);
        for (int region = 0; region < Tav::kNumMorphTargetRegions; ++region)
            inputs.morphs[region] = look->GetMorphTargetValue(region);
        inputs.dress = look->GetCurrentDressSet();
        // A missing part leaves the default entry (null part, index -1), so putting on or losing a
        // part counts as a difference.
        for (int i = 0; i < 3; ++i)
            if (const TavBodyPart* part = look->GetBodyPart(kWornParts[i]))
                inputs.worn[i] = {part, part->GetClothingSetName(), part->GetBodyPartIndex(),
                                  part->GetClothingSetIndex(), part->GetTextureIndex()};
        // The first test spares the costly words while nothing has moved. lookSeen covers a first
        // look whose inputs happen to equal the defaults, which must still be written.
        LookInputs& before = notes.lookInputs;
        if (before == inputs && notes.lookSeen)
            continue;
        before = inputs;
        std::string words = LookWords(*look);
        notes.lookSeen = true;
        std::string& seen = notes.look;
        // Inputs can move without changing the words: a morph going from 0.501 to 0.502 prints
        // 0.50 both times. A first look passes, because the stored words are still empty.
        if (seen == words)
            continue;
        seen = std::move(words);
        Emit("simulate: %02d-%02d %02d:%02d look %s %s\n", simulator->GetGlobal(cSimulator::kGlobalMonth),
             simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
             simulator->GetGlobal(cSimulator::kGlobalMinute), name.c_str(), seen.c_str());
    }
}
void EventNotes::NoteQueuedActions(const std::vector<Noted>& persons)
{
    // Autonomy's choices run at this priority; an interaction that starts at
    // another one came through the person's queue: a tree pushed it (or the
    // queue's own wind-down of a cancelled action).
    constexpr int kAutonomyPriority = 2;
    cSimulator* simulator = GetSimulator();
    if (!simulator)
        return;
    for (const Noted& noted : persons)
    {
        cXPerson* person = noted.person;
        // An idle person counts as running nothing, id 0, whatever its current action is.
        const Interaction* current = person->IsIdle() ? nullptr : person->GetCurrentAction();
        const unsigned int id = current ? current->GetUniqueID() : 0;
        unsigned int& last = noted.notes->running;
        if (id == last)
            continue;
        // Stored before the priority is looked at, so autonomy's interactions and idle spells
        // replace the last id too. Each interaction is thus judged once, on the first tick it is
        // seen; a later change of priority or a cancellation adds no line.
        last = id;
        if (!current || current->GetPriority() == kAutonomyPriority)
            continue;
        const cXObject* target = current->GetObject();
        Emit("simulate: %02d-%02d %02d:%02d %s runs entry %d of %s at priority %d%s\n",
             simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
             simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
             noted.name.c_str(), current->GetEntryIndex(), target ? target->GetName() : "nothing",
             current->GetPriority(), current->GetCancelled() ? " marked cancelled" : "");
    }
}
void EventNotes::NoteSocialChoices()
{
    // Leaving here comes before the lists are taken, so without a simulator the choices and
    // exchanges are not fetched.
    cSimulator* simulator = GetSimulator();
    if (!simulator)
        return;
    for (const Simulation::Socializing::SocialChoice& choice :
         Simulation::Socializing::SocialAutonomyServices::TakeChoices())
    {
        const char* actor = NameOf(GUIDToNeighbor(choice.actor));
        const char* target = NameOf(GUIDToNeighbor(choice.target));
        // The clock is read as the line is written, so a choice carries the time of this call and
        // not one stored with it.
        const int month = simulator->GetGlobal(cSimulator::kGlobalMonth);
        const int day = simulator->GetGlobal(cSimulator::kGlobalDay);
        const int hour = simulator->GetGlobal(cSimulator::kGlobalHour);
        const int minute = simulator->GetGlobal(cSimulator::kGlobalMinute);
        // Action 0 is no social but the walk up to the selected person, so it gets its own
        // wording.
        if (choice.action == 0)
            Emit("simulate: %02d-%02d %02d:%02d %s approaches the selected %s\n", month, day, hour, minute, actor,
                 target);
        else
            Emit("simulate: %02d-%02d %02d:%02d %s chooses social %d with %s\n", month, day, hour, minute, actor,
                 choice.action, target);
    }
    // Each exchange as it ended: who to whom, the action, the outcome
    // commodity and the pair's liking after it.
    for (const Simulation::Socializing::SocialAutonomyServices::Exchange& exchange :
         Simulation::Socializing::SocialAutonomyServices::TakeExchanges())
        Emit("simulate: %02d-%02d %02d:%02d %s socialises with %s: social %d, outcome %d, liking %d\n",
             simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
             simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
             NameOf(GUIDToNeighbor(exchange.actor)), NameOf(GUIDToNeighbor(exchange.target)), exchange.action,
             exchange.outcome, static_cast<int>(exchange.liking));
}
void EventNotes::ReportMoodlets() const
{
    // Goes by who is in the house at the end: a person noted earlier who is no longer there gets
    // no lines.
    for (cXPerson* person : PersonsInTheHouse())
    {
        const std::string name = PersonName(person);
        // Searched with find, since this method is const and must not add a record. A person never
        // named by Name gets the list of an empty set.
        const auto had = mPersonNotes.find(name);
        Emit("simulate: %s had %s\n", name.c_str(),
             MoodletList(had != mPersonNotes.end() ? had->second.moodletsHeld : std::set<unsigned int>{}).c_str());
        Emit("simulate: %s holds %s\n", name.c_str(), MoodletList(HeldMoodlets(person->GetNeighbor())).c_str());
        // The routes walked and how many were smoothed, and how often the
        // person turned its head towards the source of an influence.
        if (const auto* animator = dynamic_cast<const SAnimator2*>(person->GetAnimator()))
        {
            // An animator may have no awareness manager; the looks are then given as 0.
            const AwarenessManager* look = animator->GetAwarenessManager();
            Emit("simulate: %s walked %d routes, %d smoothed, and looked at an influence's source %d times\n",
                 name.c_str(), animator->GetRoutesBegun(), animator->GetRoutesSmoothed(),
                 look ? look->GetInfluenceLooksBegun() : 0);
        }
    }
}
void EventNotes::ReportLooks() const
{
    // Walks the records and not the house, so persons who have left are listed too, in the order
    // of their names.
    for (const auto& [name, notes] : mPersonNotes)
    {
        // A person the looks never noted (seen by the moodlets only) wore
        // nothing the report could list.
        const std::vector<int>& worn = notes.outfitsWorn;
        if (worn.empty())
            continue;
        std::string list;
        for (int outfit : worn)
            list += (list.empty() ? "" : ",") + std::to_string(outfit);
        // The first outfit is where the person started, so the changes are one fewer than the
        // entries: "4,7,4" is 2 changes.
        Emit("simulate: outfits %s %zu changes: %s\n", name.c_str(), worn.empty() ? 0 : worn.size() - 1, list.c_str());
    }
}

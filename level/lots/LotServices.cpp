/*
 * Fills the hooks of the lot tree, object placement and autonomy with three file-level service
 * objects, and builds, tunes and starts the lot layout. Objects reach the world chunks through
 * HouseAddObject or the placement move callback, and both go through File, which keeps a chunk's
 * list free of duplicates. Autonomy requests are answered from a lot's object map, or by the
 * careers' base class while no layout exists. The map answers depend on StartLiveMode having built
 * the maps of a layout that BuildLotsLayout made.
 */
#include "level/lots/LotServices.h"

#include "engine/formats/data/ERQuickdata.h"
#include "foundation/text/Printf.h"
#include "level/lots/HUTIO.h"
#include "level/lots/LotTables.h"
#include "level/lots/WorldLayout.h"
#include "simulation/base/common/ScratchList.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/life/careers/CareerServices.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/PlacementServices.h"
#include "simulation/person/autonomy/FBA.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/person/services/PersonServices.h"

#include <algorithm>

namespace LevelLots
{
namespace
{

// Zero is a valid coordinate; one negative axis is enough to count as off the world.
bool IsOffWorld(const FTilePt& at)
{
    return at.x < 0 || at.y < 0;
}

// Files a registered object under the chunk of its location once: the
// registry and the first placement may both announce it. An object the
// registry does not hold is not filed, since nothing would take it out.
bool IsRegistered(cXObject* object)
{
    // The pointers are compared as well as the id, so an object whose id now belongs to another
    // one does not pass.
    ObjectModule* registry = ObjectModule::Get();
    return registry && registry->GetXObjectFromID(object->GetID()) == object;
}

// Callers check first that the object's location is on the world, because the chunk found from it
// is used without a null test.
void File(cXObject* object)
{
    if (!IsRegistered(object))
        return;
    ELotChunk* chunk = WorldLayout::GetInstance().GetLotChunk(object);
    const std::vector<cXObject*>& listed = chunk->GetObjects();
    if (std::find(listed.begin(), listed.end(), object) == listed.end())
        chunk->AddObject(object);
}

// Answers the lot tree's questions from the chunks, the spawner manager and a person's commodity
// manager, and holds the played-tutorial bits itself.
class LevelLotTreeServices : public LotTreeServices
{
public:
    void GetChunkObjects(const EBound3& tileBound, std::vector<const std::vector<cXObject*>*>& out) override
    {
        // The member vector is scratch space reused between calls, so it must be emptied or the
        // last query's chunks would be returned again. The caller gets pointers to the chunks' own
        // lists, not copies, and sees later changes to them.
        mChunks.clear();
        WorldLayout::GetInstance().GetLotChunks(mChunks, tileBound);
        for (ELotChunk* chunk : mChunks)
            out.push_back(&chunk->GetObjects());
    }
    bool IsTavSpawned(const cXObject* person) override { return GetSpawnerManager().IsTavSpawned(person); }
    void GetTraits(cXObject* person, std::vector<unsigned>& out) override
    {
        // An object that is not a person, or a person without a commodity manager, adds nothing to
        // the list.
        auto* live = dynamic_cast<cXPerson*>(person);
        Simulation::CommodityManager* commodities = live ? live->GetCommodityManager() : nullptr;
        if (!commodities)
            return;
        std::vector<Simulation::CommodityKind> traits;
        commodities->GetTraits(traits);
        for (Simulation::CommodityKind trait : traits)
            out.push_back(static_cast<unsigned>(trait));
    }
    void ResetShellToRecipe(LogicalLot& lot, bool furnished) override { HUTIO::ResetShellToRecipe(&lot, furnished); }
    // The options record's shown tutorials, kept for the run.
    bool GetTutorialPlayed(int tutorial) override
    {
        // One bit per tutorial in a 64-bit word: number 5 reads bit 5, the value 32. The range
        // test comes first because a shift by a negative count or by 64 or more is undefined;
        // numbers outside read as not played.
        return tutorial >= 0 && tutorial < 64 && (mPlayed >> tutorial & 1u) != 0;
    }
    void SetTutorialPlayed(int tutorial, bool on) override
    {
        // A number outside 0..63 is ignored, which matches the false that GetTutorialPlayed gives
        // for it.
        if (tutorial >= 0 && tutorial < 64)
            mPlayed = on ? mPlayed | (1ull << tutorial) : mPlayed & ~(1ull << tutorial);
    }

private:
    std::vector<ELotChunk*> mChunks;
    unsigned long long mPlayed = 0;
};

// Keeps chunk lists and lot object maps in step with placement. Calls for a lot that cannot be
// found do nothing.
class LotPlacementServices : public PlacementServices
{
public:
    void OnInstancesMoveCB(cXObject* object, const EVec3& oldPosition) override
    {
        if (!object || !IsRegistered(object))
            return;
        WorldLayout& world = WorldLayout::GetInstance();
        // The old position comes in tile order; off the world it was in no
        // chunk, and an object leaving the world leaves its chunk.
        const EVec3 previous{oldPosition.y, oldPosition.x, oldPosition.z};
        const bool wasOff = oldPosition.x < 0.0f || oldPosition.y < 0.0f;
        // The object already stands at its new location here, so the old place is known from the
        // parameter alone.
        const bool isOff = IsOffWorld(object->GetLocation());
        if (wasOff && isOff)
            return;
        if (wasOff)
        {
            // Coming onto the world: there is no old chunk to leave, so the object is just filed
            // under its new one.
            File(object);
            object->UpdateAndRegisterLot(oldPosition, false);
        }
        else if (isOff)
        {
            // The chunk is looked up from the swapped old position, since the current location no
            // longer lies in the world.
            world.GetLotChunk(previous)->RemoveObject(object);
            object->UpdateAndRegisterLot(oldPosition, false);
        }
        else
            world.OnInstancesMoveCB(object, previous);
    }
    void RemoveObjectFromLOM(int lot, cXObject* object) override
    {
        if (AbstractLot* node = Node(lot))
            node->RemoveObjectFromLOM(object);
    }
    void AddObjectToLOM(int lot, cXObject* object) override
    {
        if (AbstractLot* node = Node(lot))
            node->AddObjectToLOM(object);
    }

private:
    static AbstractLot* Node(int lot)
    {
        LotsLayout* layout = LotsLayout::Instance();
        // Ids of 0 and below never reach the layout; they give null, as does a missing layout.
        return layout && lot > 0 ? layout->GetLot(lot) : nullptr;
    }
};

// Above the careers' answers, which it keeps: the level adds what its lot
// tree knows.
class LotAutonomyServices : public Simulation::Careers::CareerAutonomyServices
{
public:
    bool PoolLotInteractions(AbstractLot* lot, cXPerson* person, Simulation::CommodityKind need) override
    {
        // Without the level's tree the lot has no object map.
        if (!LotsLayout::Instance() || !lot)
            return CareerAutonomyServices::PoolLotInteractions(lot, person, need);
        return PoolFromMap(*lot, person, static_cast<unsigned>(need));
    }
    void GetLotObjects(AbstractLot* lot, std::vector<cXObject*>& out) override
    {
        if (!LotsLayout::Instance() || !lot)
        {
            CareerAutonomyServices::GetLotObjects(lot, out);
            return;
        }
        // The chunk lists are gathered as pointers first, then flattened into the caller's list.
        // Objects not in the world are passed over, and what the list already held stays.
        ScratchList<const std::vector<cXObject*>*> chunks;
        lot->GetObjects(*chunks);
        for (const std::vector<cXObject*>* chunk : *chunks)
            for (cXObject* object : *chunk)
                if (object->IsInWorld())
                    out.push_back(object);
    }
    bool IsPublicLot(AbstractLot* lot) override { return lot && lot->IsPublic(); }
    AbstractLot* FindBestLot(Simulation::CommodityKind need, cXPerson* person) override
    {
        LotsLayout* layout = LotsLayout::Instance();
        // The search starts at the root, which is asked for only once the layout is built; until
        // then no lot is found.
        return layout && layout->IsBuilt() ? layout->GetRoot()->FindBestLot(static_cast<unsigned>(need), person)
                                           : nullptr;
    }
    bool AddInvitationObject(AbstractLot* lot) override { return LevelLots::AddInvitationObject(lot); }

private:
    static bool PoolFromMap(const AbstractLot& lot, cXPerson* person, unsigned commodity);
};

// Tries one random object from each group of the commodity's map entry and reports whether at
// least one pooled an interaction. A person at home who should be in bed is sent to their own bed
// or sofa first, and success there ends the search before the map is read.
bool LotAutonomyServices::PoolFromMap(const AbstractLot& lot, cXPerson* person, unsigned commodity)
{
    if (!person)
        return false;
    cXObject* bed = nullptr;
    if (commodity == AbstractLot::kSleepCommodity && person->IsHome() && person->GetFBA().ShouldBeInBed())
    {
        bed = person->GetFBA().GetBestBedOrSofa();
        if (bed && bed->PoolInteractions(person, commodity))
            return true;
    }
    // No map entry means the lot offers nothing for this commodity.
    const tLOMEntry* entry = lot.GetLOMEntry(commodity);
    if (!entry)
        return false;
    ObjectModule* registry = ObjectModule::Get();
    const bool home = person->GetHomeLot() == &lot;
    bool found = false;
    for (const tLOData& group : entry->groups)
    {
        // An empty group must be skipped before the draw below, which would otherwise divide by
        // zero.
        if (group.ids.empty())
            continue;
        // The cast to unsigned keeps the remainder from being negative. With 5 ids and a draw of
        // 17 the index is 17 % 5 = 2.
        const int id = group.ids[static_cast<unsigned>(Rand()) % group.ids.size()];
        cXObject* object = registry ? registry->GetXObjectFromID(static_cast<short>(id)) : nullptr;
        // The map stores ids, not pointers, so an id may no longer lead to an object, or lead to
        // one that is being killed. The group is then passed over without a second draw.
        if (!object || object->IsBeingKilled())
            continue;
        // On the person's home lot a bed drawn at random is swapped for the one FBA picks for this
        // person. The lookup is kept in `bed` for later groups, and the drawn bed stands when
        // there is none.
        if (home && object->GetData(59) == AbstractLot::kBedCategory)
        {
            if (!bed)
                bed = person->GetFBA().GetBestBedOrSofa();
            if (bed)
                object = bed;
        }
        // Tested after the swap, so it is the substituted bed that must be reachable. Lots without
        // a logical lot skip the test.
        if (lot.IsLogicalLot() && lot.GetLogicalLot() && !lot.GetLogicalLot()->IsObjectReachable(person, object))
            continue;
        // The loop goes on after a success, so several groups can add their interactions to the
        // same pool.
        if (object->PoolInteractions(person, commodity))
            found = true;
    }
    return found;
}

LevelLotTreeServices gTree;
LotPlacementServices gPlacement;
LotAutonomyServices gAutonomy;
bool gInstalled = false;

} // namespace

std::unique_ptr<LotsLayout> BuildLotsLayout(int currentLotId, BuildReport& report, WorldLighting* lighting,
                                            LotTextLookup texts)
{
    // This reference is given back on each path below, including the one where the database exists
    // but is not loaded.
    auto* world = static_cast<ERQuickdata*>(_quickdataman.AddRef(LotDataLayout::kDatabase));
    if (!world || !world->IsLoaded())
    {
        report.reason = std::string("no \"") + LotDataLayout::kDatabase + "\" tables on the disc";
        if (world)
            _quickdataman.DelRef(world, kDelRefDefault);
        return nullptr;
    }
    std::vector<LotTableRow>& table = report.rows;
    const bool read = ReadLotTable(world->GetTables(), WorldLayout::GetInstance(), table, report.reason);
    // The rows hold their own copies of the strings by now, so the database can be released before
    // they are used.
    _quickdataman.DelRef(world, kDelRefDefault);
    if (!read)
        return nullptr;
    const std::vector<LotsLayout::LotRow> rows = ToLayoutRows(table, &report.skipped, texts);
    for (const std::string& line : report.skipped)
        Printf("lots: %s; the row is skipped\n", line.c_str());
    const WorldLayout& chunks = WorldLayout::GetInstance();
    auto layout = std::make_unique<LotsLayout>();
    if (!layout->InitializeLayout(lighting, chunks.GetRowExtent(), chunks.GetColExtent(), rows, currentLotId))
    {
        report.reason = LotsLayout::Instance()
                            ? "a lot layout exists already"
                            : "the \"LotData\" table of " + std::to_string(table.size()) + " rows makes no lot";
        return nullptr;
    }
    return layout;
}

void TuneLotsLayout(LotsLayout& layout, GameTime now, BuildReport* report)
{
    const ObjectFolder* folder = GetObjectFolder();
    const EQTableSet* objects = folder ? folder->GetObjectsDatabase() : nullptr;
    std::string ignored;
    std::vector<unsigned short> slices;
    // The reason of a failed read is dropped: these tables are optional, and the report carries
    // just whether each was found.
    const bool haveSlices = objects && ReadTimeSlices(*objects, slices, ignored);
    if (haveSlices)
        layout.SetTimeSlices(slices, now);
    std::vector<AbstractLot::TuningRow> tuning;
    const bool haveTuning = objects && ReadVenueTuning(*objects, tuning, ignored);
    // Called even when the read failed; the rows are then empty and the flag tells the layout so.
    layout.SetVenueTuning(std::move(tuning), haveTuning);
    if (report)
    {
        report->timeSlices = haveSlices;
        report->venueTuning = haveTuning;
    }
}

void HouseAddObject(cXObject* object)
{
    // Off-world objects are left out here and filed by the move callback once they are placed.
    if (object && !IsOffWorld(object->GetLocation()))
        File(object);
}

void HouseRemoveObject(cXObject* object)
{
    // Wherever it was filed: a location set without the move callback
    // leaves no dangling entry behind.
    if (object)
        WorldLayout::GetInstance().RemoveObjectEverywhere(object);
}

void ClearChunks()
{
    WorldLayout::GetInstance().ClearObjects();
}

void InstallLotServices()
{
    if (gInstalled)
        return;
    gInstalled = true;
    // The hooks receive plain pointers, which stay valid because the service objects have static
    // lifetime.
    SetLotTreeServices(&gTree);
    SetPlacementServices(&gPlacement);
}

void InstallLotAutonomyServices()
{
    SetAutonomyServices(&gAutonomy);
}

void StartLiveMode(LotsLayout& layout, GameTime now)
{
    // A layout that is not built has no root to map, but the modifiers call below is made all the
    // same.
    if (AbstractLot* root = layout.IsBuilt() ? layout.GetRoot() : nullptr)
        root->BuildTreeLOMs();
    layout.BuildTreeModifiersAt(now);
}

bool AddInvitationObject(AbstractLot* lot)
{
    if (!lot || !lot->GetLogicalLot())
        return false;
    // A lot that already serves invitations gets no second object.
    if (lot->CanSolveCommodity(AbstractLot::kInvitationCommodity))
        return true;
    // The invitation object is made out of the world and placed at the
    // lot's entrance; a catalogue without it leaves the lot as it is.
    ObjectFolder* folder = GetObjectFolder();
    ObjSelector* kind = folder ? folder->GetSelectorByGUID(static_cast<int>(AbstractLot::kInvitationGUID)) : nullptr;
    ObjectModule* registry = ObjectModule::Get();
    if (!kind || !registry)
        return true;
    // An id of 0 means that no object was made.
    const short id = registry->MakeNewOutOfWorldObject(kind, nullptr);
    cXObject* invitation = id != 0 ? registry->GetXObjectFromID(id) : nullptr;
    if (!invitation)
        return true;
    FTilePt entrance;
    entrance.SetFromWorldSpace(lot->GetLogicalLot()->GetEntrancePosition());
    // If the entrance cannot take the object it is killed again, so that no unplaced invitation
    // stays in the registry. The result is still true.
    if (!invitation->CanPlace(entrance, 1, nullptr, 0) || !invitation->Place(entrance, 1, nullptr, 0))
        registry->KillObject(id);
    return true;
}

} // namespace LevelLots

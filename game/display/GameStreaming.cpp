/*
 * Answers the streaming layer's questions from the globals, the level layout, the object registry
 * and the interactor, and runs the start, the frame update and the stop of the world streaming.
 * Where the layout, the registry or a person's record is missing, the queries that need it answer
 * null, false, 0, -1 or an empty list. StartWorldStreaming loads in a bounded loop and then sets a
 * shared state to running; UpdateWorldStreaming and GetTickedObjects act on that state until
 * StopWorldStreaming clears it. The services object itself keeps only a frame counter pointer and
 * the number of simulator pauses it holds.
 */
#include "game/display/GameStreaming.h"

#include "game/ETavsApp.h"
#include "game/GameHouse.h"
#include "game/GameStartup.h"
#include "game/display/GameOverhead.h"
#include "game/globals/EGlobal.h"
#include "interactors/build/ObjectManipulator.h"
#include "interactors/core/InteractorManager.h"
#include "level/instances/InstanceData.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/ERLevel.h"
#include "presentation/house/HouseServices.h"
#include "render/window/E3DWindow.h"
#include "render/window/EWindow.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/shells/cXShell.h"

namespace
{
// Null for no object, for an object that is no person and for a person without a record, so
// callers need only one test.
Neighbor* RecordOf(cXObject* object)
{
    return object && object->IsPerson() ? object->GetNeighbor() : nullptr;
}

// Only StartWorldStreaming sets kRunning and only StopWorldStreaming goes back.
enum class StreamingState
{
    kStopped,
    kRunning,
};
StreamingState sState = StreamingState::kStopped;
// Ten seconds of frames.
constexpr int kStartUpFrames = 240;

LogicalLot* ActiveLot()
{
    LotsLayout* layout = GameStartup::GetLevelLayout();
    return layout ? layout->GetActiveLogicalLot() : nullptr;
}
} // namespace

float GameStreamingServices::GetDefaultStreamingRadius()
{
    return _globals.streaming_radius;
}

bool GameStreamingServices::IsAuthorMode()
{
    return GetHouseServices().IsAuthorMode();
}

// With a counter set, time is frames times 0.042: frame 1000 reads 42 seconds however long the run
// really took, and two calls within a frame agree. The counter is read through the pointer at each
// call, so it must outlive its use here.
double GameStreamingServices::Now()
{
    return mpFrames ? static_cast<double>(*mpFrames) * kFrameSeconds : StreamingServices::Now();
}

// On false the output is left as the caller had it.
bool GameStreamingServices::GetInteractorPosition(EVec3& out)
{
    InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
    const InteractorModule::Interactor* active =
        manager ? manager->GetPlayerInteractor(0, InteractorModule::kAnyInteractor) : nullptr;
    if (!active)
        return false;
    out = active->GetPosition();
    return true;
}

cXObject* GameStreamingServices::GetPlacementObject()
{
    return InteractorModule::GetPlacementInteractorObject();
}

cXObject* GameStreamingServices::GetSelectedPerson()
{
    return GetObjectWorldServices().GetSelectedPerson();
}

void GameStreamingServices::ReselectPerson(cXObject* person)
{
    // The selection marker rides on the instance that was just switched in.
    GameOverhead::SelectionChanged(person);
}

bool GameStreamingServices::ShellHasLOD(cXObject* object)
{
    // The static_cast checks nothing, so IsShell has to be asked before it.
    return object && object->IsShell() && static_cast<cXShell*>(object)->HaveLOD();
}

bool GameStreamingServices::IsActiveServiceNPC(cXObject* object)
{
    const Neighbor* record = RecordOf(object);
    return record && record->IsActiveServiceNPC();
}

bool GameStreamingServices::IsTavSpawned(cXObject* object)
{
    return object && GetSpawnerManager().IsTavSpawned(object);
}

void GameStreamingServices::GetSpawnedTavs(std::vector<cXObject*>& out)
{
    out.clear();
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return;
    SpawnerManager& spawner = GetSpawnerManager();
    // Id 0 both starts the walk and ends it. An id the registry no longer knows is skipped, so the
    // list can be shorter than the spawner's own.
    for (short id = spawner.GetNextSpawnedTavID(0); id != 0; id = spawner.GetNextSpawnedTavID(id))
        if (cXObject* person = registry->GetXObjectFromID(id))
            out.push_back(person);
}

bool GameStreamingServices::HasPersonRecord(cXObject* object)
{
    return RecordOf(object) != nullptr;
}

// A field that holds 0 and an object that is no person give the same answer; HasPersonRecord or
// IsPerson tells them apart where it matters.
short GameStreamingServices::GetPersonData(cXObject* object, int field)
{
    return object && object->IsPerson() ? object->GetPersonDataField(field) : 0;
}

// Needs a record on both sides: two persons without records do not count as living together.
bool GameStreamingServices::LivesInSameHome(cXObject* a, cXObject* b)
{
    const Neighbor* first = RecordOf(a);
    const Neighbor* second = RecordOf(b);
    return first && second && first->LivesInSameHome(second);
}

int GameStreamingServices::GetLogicalLotIDFromPosition(const EVec3& point)
{
    LotsLayout* layout = GameStartup::GetLevelLayout();
    return layout ? layout->GetLogicalLotIDFromPosition(point) : -1;
}

bool GameStreamingServices::HasActiveLogicalLot()
{
    return ActiveLot() != nullptr;
}

bool GameStreamingServices::ActiveLotHasShell()
{
    const LogicalLot* lot = ActiveLot();
    return lot && lot->GetShell();
}

int GameStreamingServices::GetPlayerLogicalLotID()
{
    LotsLayout* layout = GameStartup::GetLevelLayout();
    return layout ? layout->GetPlayerLogicalLotId() : -1;
}

// Follows the lots' index order but skips lots without a shell, so a place in the list is not a
// lot index: with lots 0, 1 and 2 and no shell on 1, the second entry belongs to lot 2. The count
// of 0 without a layout keeps the loop from touching the null pointer.
void GameStreamingServices::GetLotShells(std::vector<cXObject*>& out)
{
    out.clear();
    LotsLayout* layout = GameStartup::GetLevelLayout();
    const int count = layout ? layout->GetNumLogicalLots() : 0;
    for (int index = 0; index < count; ++index)
        if (const LogicalLot* lot = layout->GetLogicalLotFromIndex(static_cast<unsigned int>(index)))
            if (cXObject* shell = lot->GetShell())
                out.push_back(shell);
}

void GameStreamingServices::ShowLoadingClock(bool on)
{
    GetDialogServices().ShowLoadingClock(on);
}

// The hold is counted only when a simulator was there to pause, so that the counter matches the
// pauses really taken.
void GameStreamingServices::IncSimulatorPause()
{
    if (cSimulator* simulator = GetSimulator())
    {
        simulator->IncPause();
        ++mHeldPauses;
    }
}

void GameStreamingServices::ReleaseSimulatorPause()
{
    // Only what this hold took is given back: a pause of the player's or a
    // simulator made anew since is not ours to release.
    if (mHeldPauses <= 0)
        return;
    // The hold is dropped even when the simulator has no pause left to release. With two holds and
    // a simulator made anew at pause count 0, two releases bring the counter from 2 to 0 without a
    // call to ReleasePause, and IsHoldingSimulator turns false.
    --mHeldPauses;
    if (cSimulator* simulator = GetSimulator(); simulator && simulator->GetPauseCount() > 0)
        simulator->ReleasePause();
}

// Null for no person, for an object that does not cast to one and for a person who is talking to
// nobody.
cXObject* GameStreamingServices::GetConversationPartner(cXObject* person)
{
    cXPerson* talker = person ? PersonCast(person) : nullptr;
    return talker ? GetAutonomyServices().GetConversationPartner(talker) : nullptr;
}

cXObject* GameStreamingServices::GetFirstLiveObject()
{
    ObjectModule* registry = ObjectModule::Get();
    return registry ? registry->GetFirstXObject() : nullptr;
}

// Walks the whole registry at each call, so the cost grows with the number of objects.
int GameStreamingServices::CountLiveObjects()
{
    int count = 0;
    for (cXObject* object = GetFirstLiveObject(); object; object = object->GetNextObject())
        ++count;
    return count;
}

void GameStreamingServices::GetMidLotObjects(std::vector<MidLotObject*>& out)
{
    if (ERLevel* level = GameHouse::GetLevel())
        out.assign(level->GetMidLotObjectListBegin(), level->GetMidLotObjectListEnd());
}

// An instance is registered only with a level, a current house and a model in its data; otherwise
// the call does nothing. RemoveMidLotInstanceInLevel does not repeat these tests, so it can be
// asked about an instance that was turned down here.
void GameStreamingServices::AddMidLotInstanceInLevel(EMidLotInstance* instance)
{
    ERLevel* level = GameHouse::GetLevel();
    InstanceData* data = instance ? instance->GetInstanceData() : nullptr;
    if (level && _globals.GetCurHouse() && data && data->model)
        level->RegisterMidLotInstance(instance);
}

void GameStreamingServices::RemoveMidLotInstanceInLevel(EMidLotInstance* instance)
{
    if (ERLevel* level = GameHouse::GetLevel(); level && instance)
        level->UnRegisterMidLotInstance(instance);
}

// Blocks until the start-up is in or the frames run out. Without a level or the application it
// returns with the state unchanged.
void StartWorldStreaming()
{
    ETavsApp* app = ETavsApp::Get();
    if (!GameHouse::GetLevel() || !app)
        return;
    // The start-up states hold the game while the house is set up: each time
    // the streamer is idle they take the next start-up step. The selected
    // person's step sweeps a share of the registry at a time, so it is
    // taken again until the person is in. A load that never finds room lets
    // the game go on after a while.
    ViewableRegionMgr& region = app->GetViewableRegionMgr();
    StreamerMgr& streamer = app->GetStreamerMgr();
    // These two flags make the shell and mid-lot steps run once each; the selected person's step
    // has no flag because it may have to repeat.
    bool shells = false;
    bool midLots = false;
    for (int frame = 0; frame < kStartUpFrames; ++frame)
    {
        // While the streamer is busy a pass only runs its frame. Typically the first idle pass
        // asks for the shells and the selected person, a later one finds the person loaded and
        // asks for the mid-lot objects, and the next idle one leaves the loop.
        if (!streamer.IsWorking())
        {
            // Read again at each idle pass, so a changed selection is followed. No selected person
            // counts as loaded: then shells and mid-lot objects are asked for in the same pass.
            cXObject* selected = app->GetGameStreamingServices().GetSelectedPerson();
            const bool selectedIn = !selected || selected->HasStreamFlag(StreamFlaggedObject::kLoaded);
            if (!shells)
            {
                region.InitStartupShells();
                shells = true;
            }
            if (!selectedIn)
                region.InitStartupObjects(ViewableRegionMgr::kFilterSelectedTav);
            else if (!midLots)
            {
                region.InitStartupMidLotObjects();
                midLots = true;
            }
            else
                break;
        }
        // Moves the requests along; without it the streamer would get no frame while this loop
        // holds the game.
        app->StreamingFrame();
    }
    // Reached both when all steps are done and when the 240 passes are used up, so the regular
    // update takes over whatever is still missing.
    sState = StreamingState::kRunning;
}

// Changes only the state and unloads nothing. From here on GetTickedObjects lists unloaded objects
// too.
void StopWorldStreaming()
{
    sState = StreamingState::kStopped;
}

bool IsWorldStreamingRunning()
{
    return sState == StreamingState::kRunning;
}

void UpdateWorldStreaming()
{
    ETavsApp* app = ETavsApp::Get();
    if (GameHouse::GetLevel() && app && sState == StreamingState::kRunning)
        app->GetViewableRegionMgr().Update();
}

// Appends to the list, so a caller who reuses one empties it first.
void GetTickedObjects(std::vector<cXObject*>& out)
{
    ObjectModule* registry = ObjectModule::Get();
    const bool streaming = IsWorldStreamingRunning();
    // The registry's order, not the loaded set's, so that a run ticks the
    // same objects in the same order on any machine.
    for (cXObject* object = registry ? registry->GetFirstXObject() : nullptr; object; object = object->GetNextObject())
        if (!streaming || object->HasStreamFlag(StreamFlaggedObject::kLoaded))
            out.push_back(object);
}

// Without the application the figures stay at their zero defaults.
WorldStreamingFigures GetWorldStreamingFigures()
{
    WorldStreamingFigures figures;
    ETavsApp* app = ETavsApp::Get();
    if (!app)
        return figures;
    ViewableRegionMgr& region = app->GetViewableRegionMgr();
    figures.radius = region.GetStreamingRadius(0.0f, false);
    StreamingServices& services = GetStreamingServices();
    for (cXObject* object : region.GetLoadedObjectList())
    {
        ++figures.objects;
        // Persons count in both figures: five loaded objects with two persons among them give
        // objects 5 and tavs 2.
        figures.tavs += services.IsPerson(object) ? 1 : 0;
    }
    return figures;
}

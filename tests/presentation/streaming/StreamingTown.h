// A small town for the streaming tests: objects made without a catalogue,
// whose kind, place and person status the town answers; display instances
// that count themselves; heaps, clock, lots, datasets and the background
// thread all set by the test. The region manager and the streamer are wired
// to it as the game wires them.
#pragma once

#include "engine/core/Background.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/MidLotObject.h"
#include "presentation/house/ITavInstance.h"
#include "presentation/streaming/StreamerMgr.h"
#include "presentation/streaming/StreamingServices.h"
#include "presentation/streaming/ViewableRegionMgr.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/ObjectWorldServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace streamtest
{

// Display instances alive now, in the whole process.
inline std::atomic<int> gInstancesAlive{0};

class FakeInstance : public ITavInstance
{
public:
    // Counting in the constructor and destructor lets a test find a leaked instance by comparing
    // the counter with the instances that still have an owner. The counter is atomic because
    // instances may be made on the background thread.
    FakeInstance() { ++gInstancesAlive; }
    ~FakeInstance() override { --gInstancesAlive; }
    bool CanDestroy() override { return canDestroy; }
    void Update() override { ++updates; }
    void SetupLights() override { ++lights; }
    bool canDestroy = true;
    int updates = 0;
    int lights = 0;
};

// Shares its counter with FakeInstance, so one number covers both kinds of display instance.
class FakeMidLotInstance : public EMidLotInstance
{
public:
    explicit FakeMidLotInstance(int lod) : level(lod) { ++gInstancesAlive; }
    ~FakeMidLotInstance() override { --gInstancesAlive; }
    void Update() override {}
    int level;
};

// An object of the town. The town knows what it is.
class Thing : public cXObject
{
public:
    Thing() : cXObject(nullptr) {}
    float GetStreamingRadius() override { return radius; }
    // The flag can only forbid destruction. When it is true the base class still has the last
    // word.
    bool CanDestroy() override { return destroyable && cXObject::CanDestroy(); }
    float radius = 0.0f;
    bool destroyable = true;
};

// The defaults describe an ordinary object that has finished its init. A test changes single
// fields through Town::Of, even after the object was added.
struct Info
{
    EVec3 position{0.0f, 0.0f, 0.0f};
    bool person = false;
    bool vehicle = false;
    bool shell = false;
    bool shellLOD = false;
    bool portal = false;
    bool initDone = true;
    bool spawned = true;
    bool service = false;
    // Set on the parts themselves, while the lead lists them in its own parts. The two are not
    // linked automatically, so a test must fill in both.
    bool nonLead = false;
    unsigned int guid = 0;
    std::vector<cXObject*> parts;
    // Data fields the streaming reads (25, 29, 59, 65, 72).
    std::map<int, short> data;
};

struct Lot
{
    float x0, y0, x1, y1; // tile-plane rectangle: x along world y
    int id;
};

// Answers the questions the region manager and the streamer ask of the game, from plain fields a
// test may change at any moment. It also owns both managers and the objects, so its teardown has
// to follow a fixed order.
class Town : public StreamingServices, public ObjectWorldServices
{
public:
    enum class Background
    {
        kInline, // the posted pass runs at once on this thread
        kManual, // nothing runs until the test says
        kThread, // the real background thread
    };

    Town()
    {
        // Both managers are members and already built here. Each needs the other, so they are
        // linked only now.
        streamer.SetViewableRegionMgr(&region);
        region.SetStreamerMgr(&streamer);
    }
    // Loads are cancelled and a waiting pass is run first, while the objects they refer to still
    // exist. Destroying the objects calls back into the town and the region manager, so the links
    // and the installed services are cleared last.
    ~Town() override
    {
        streamer.CancelAllLoadingRequest();
        YieldToBackground(); // a pass a test left waiting
        for (auto& thing : things)
        {
            // DestroyObject ends the object's life itself, so the unique_ptr must give it up first
            // or it would be freed twice. Slots emptied earlier by DestroySimObject are null and
            // skipped.
            if (thing && !gone.count(thing.get()))
                thing.release()->DestroyObject();
        }
        for (MidLotObject* object : midLots)
        {
            // The instance goes before the object that holds it, which brings the count of living
            // instances back down.
            object->DestroyMidLotInstance();
            delete object;
        }
        region.SetStreamerMgr(nullptr);
        streamer.SetViewableRegionMgr(nullptr);
        SetObjectWorldServices(nullptr);
        SetStreamingServices(nullptr);
    }
    Town(const Town&) = delete;
    Town& operator=(const Town&) = delete;

    // Objects.
    Thing* Add(EVec3 position, Info info = {})
    {
        // The position argument wins over whatever position the info carried.
        info.position = position;
        things.emplace_back(new Thing);
        Thing* thing = things.back().get();
        // The size is taken after the insertion, so IDs start at 1. Emptied slots stay in the
        // vector, so an ID is not given out twice.
        thing->SetID(static_cast<short>(things.size()));
        if (info.vehicle)
            thing->radius = 150.0f;
        // The entry must exist before the region manager sees the object, because the services
        // look it up through Of.
        infos[thing] = info;
        order.push_back(thing);
        return thing;
    }
    Thing* AddPerson(EVec3 position, bool spawned = true)
    {
        Info info;
        info.person = true;
        info.spawned = spawned;
        return Add(position, info);
    }
    // An object that was not added makes at() throw, so a stray pointer shows up at once instead
    // of getting default answers.
    Info& Of(cXObject* object) { return infos.at(object); }
    MidLotObject* AddMidLot(EVec3 position, bool high, float radius = 0.0f)
    {
        auto* object = new MidLotObject;
        object->m_position = position;
        object->m_streamingRadius = radius;
        object->SetNbProgressionLevel(1);
        object->SetIds(11, high ? 12 : 0, 0, 0);
        // The list owns these raw pointers, and the destructor deletes them.
        midLots.push_back(object);
        return object;
    }

    // One frame of the game: the region manager, then the streamer.
    void Frame()
    {
        region.Update();
        streamer.MainThreadUpdate();
        // The clock moves after both managers have run, so they see the same time within a frame.
        // A hundred frames make about 4.2 seconds.
        now = now + frameTime;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    bool Loaded(cXObject* object) const
    {
        // The object's flag and the region manager's list must agree, so a mismatch between them
        // counts as not loaded.
        return object->IsStreamLoaded() && region.GetLoadedObjectList().count(object);
    }

    // --- StreamingServices
    float GetDefaultStreamingRadius() override { return 64.0f; }
    bool IsAuthorMode() override { return author; }
    int GetHeapFreeMemory(HeapKind kind) override { return heapFree[kind]; }
    unsigned int GetHeapLargestFreeBlock(HeapKind kind) override { return largest[kind]; }
    double Now() override { return now; }
    float GetFrameTime() override { return frameTime; }
    bool IsBackgroundThread() override
    {
        // Without a real thread a pass runs on the test's own thread, so the test states through
        // onBackground which side it is playing.
        return background == Background::kThread ? StreamingServices::IsBackgroundThread() : onBackground;
    }
    bool HasBackgroundCommand() override
    {
        // Only kManual leaves a command in posted. With kInline it has already run, so nothing is
        // reported as waiting.
        return background == Background::kThread ? StreamingServices::HasBackgroundCommand() : posted != nullptr;
    }
    // Room in every heap for the radius to grow.
    void Roomy()
    {
        // 4 MB in each of the two heaps, 8 MB together, against the 2 MB they share by default.
        heapFree[kTextureHeap] = 4 << 20;
        heapFree[kModelHeap] = 4 << 20;
    }
    bool SendBackgroundCommand(BackgroundCmd* command) override
    {
        // Counted in every mode, before the command runs or is stored.
        ++passesPosted;
        if (background == Background::kThread)
            return StreamingServices::SendBackgroundCommand(command);
        if (background == Background::kInline)
            command->Execute();
        else
            posted = command;
        return true;
    }
    void SetBackgroundPriority(int index) override { priorities.push_back(index); }
    void YieldToBackground() override
    {
        if (background == Background::kThread)
            StreamingServices::YieldToBackground();
        else
            RunPosted();
    }
    void AwaitBackground(ESemaphore& passDone) override
    {
        // Without a thread the waiting pass runs to its end inside this call, so there is nothing
        // to wait for and passDone is left alone.
        if (background == Background::kThread)
            StreamingServices::AwaitBackground(passDone);
        else
            RunPosted();
    }
    void RunPosted()
    {
        if (!posted)
            return;
        BackgroundCmd* command = posted;
        // Cleared before the command runs, so that the pass does not see itself as still waiting
        // and anything it posts is not wiped afterwards.
        posted = nullptr;
        command->Execute();
    }
    bool GetInteractorPosition(EVec3& out) override
    {
        // On false the output keeps its old value, so the caller must check the result.
        if (!hasInteractor)
            return false;
        out = interactor;
        return true;
    }
    cXObject* GetPlacementObject() override { return placement; }
    cXObject* GetSelectedPerson() override { return selected; }
    EVec3 GetWorldPosition(cXObject* object) override { return Of(object).position; }
    EVec3 GetLocationVector(cXObject* object) override { return Of(object).position; }
    bool IsObjectInitDone(cXObject* object) override { return Of(object).initDone; }
    bool IsPerson(cXObject* object) override { return Of(object).person; }
    bool IsVehicle(cXObject* object) override { return Of(object).vehicle; }
    bool IsShell(cXObject* object) override { return Of(object).shell; }
    bool IsPortal(cXObject* object) override { return Of(object).portal; }
    bool ShellHasLOD(cXObject* object) override { return Of(object).shellLOD; }
    bool IsNonLeadGroupPart(cXObject* object) override { return Of(object).nonLead; }
    // Replaces what the vector held, whereas GetSpawnedTavs appends to it.
    void GetNonLeadGroupParts(cXObject* object, std::vector<cXObject*>& out) override { out = Of(object).parts; }
    unsigned int GetObjectGUID(cXObject* object) override { return Of(object).guid; }
    short GetObjectData(cXObject* object, int field) override
    {
        const auto& data = Of(object).data;
        const auto it = data.find(field);
        // A field that was not set reads as 0, and reading does not create an entry.
        return it == data.end() ? 0 : it->second;
    }
    void SetObjectData(cXObject* object, int field, short value) override { Of(object).data[field] = value; }
    void DestroySimObject(cXObject* object) override
    {
        for (auto& thing : things)
        {
            // The slot gives up ownership without deleting, since DestroyObject below ends the
            // object. The slot stays in the vector as null.
            if (thing.get() == object)
                thing.release();
        }
        object->DestroyObject();
    }
    bool IsActiveServiceNPC(cXObject* object) override { return Of(object).service; }
    bool IsTavSpawned(cXObject* object) override { return Of(object).spawned; }
    void GetSpawnedTavs(std::vector<cXObject*>& out) override
    {
        for (cXObject* object : order)
        {
            // Pointers of destroyed objects remain in order, so gone is asked before anything else
            // is looked up.
            if (!gone.count(object) && !removed.count(object) && Of(object).person && Of(object).spawned)
                out.push_back(object);
        }
    }
    bool HasPersonRecord(cXObject*) override { return true; }
    // Only field 47 has an answer, and it is the same for every person.
    short GetPersonData(cXObject*, int field) override { return field == 47 ? homeLot : 0; }
    cXObject* GetConversationPartner(cXObject*) override { return partner; }
    bool LivesInSameHome(cXObject*, cXObject* other) override { return housemates.count(other) != 0; }
    int GetLogicalLotIDFromPosition(const EVec3& p) override
    {
        for (const Lot& lot : lots)
        {
            // The upper edges are exclusive, so lots that share an edge do not overlap: with x
            // from 0 to 10 and from 10 to 20, a point at x = 10 is in the second. If lots do
            // overlap, the first in the list wins.
            if (p.x >= lot.x0 && p.x < lot.x1 && p.y >= lot.y0 && p.y < lot.y1)
                return lot.id;
        }
        return -1;
    }
    bool HasActiveLogicalLot() override { return activeLot; }
    bool ActiveLotHasShell() override { return activeLotShell; }
    int GetPlayerLogicalLotID() override { return playerLot; }
    void GetLotShells(std::vector<cXObject*>& out) override { out = shells; }
    unsigned int CalcResourceId(const char* name) override
    {
        // Skips eleven characters and reads the number after them, so a name ending in 7 after
        // such a prefix gives 1007. The name must have at least eleven characters.
        return 1000u + static_cast<unsigned int>(std::atoi(name + 11));
    }
    bool IsDatasetKnown(unsigned int id) override { return knownDatasets.count(id) != 0; }
    // References go into one signed log: taking 1007 adds 1007 and dropping it adds -1007, so a
    // test can check both balance and order. Taking one does not mark the dataset as loaded; the
    // test does that.
    void AddRefDatasetAsync(unsigned int id) override { datasetRefs.push_back(static_cast<int>(id)); }
    bool IsDatasetLoaded(unsigned int id) override { return loadedDatasets.count(id) != 0; }
    void DelRefDatasetAsync(unsigned int id) override { datasetRefs.push_back(-static_cast<int>(id)); }
    void ShowLoadingClock(bool on) override { clockShown = on; }
    void IncSimulatorPause() override { ++pauseCount; }
    // The count returns to 0 when every pause was released.
    void ReleaseSimulatorPause() override { --pauseCount; }
    cXObject* GetFirstLiveObject() override { return NextFrom(0); }
    cXObject* GetNextLiveObject(cXObject* object) override
    {
        for (std::size_t i = 0; i < order.size(); ++i)
        {
            // The search runs over the full order list, so a walk can go on from an object that
            // was deleted in the meantime. An unknown object ends the walk with null.
            if (order[i] == object)
                return NextFrom(i + 1);
        }
        return nullptr;
    }
    int CountLiveObjects() override
    {
        int count = 0;
        for (cXObject* object : order)
            count += gone.count(object) || removed.count(object) ? 0 : 1;
        return count;
    }
    void GetMidLotObjects(std::vector<MidLotObject*>& out) override { out = midLots; }
    EMidLotInstance* AllocMidLotInstance(MidLotObject*, int lod) override { return new FakeMidLotInstance(lod); }
    bool IsLowResModelLoaded(MidLotObject*) override { return false; }

    // --- ObjectWorldServices
    bool HasHouse() override { return true; }
    ITavInstance* AllocInstance(cXObject*, int lod) override
    {
        ++allocations;
        lastLevelOfDetail = lod;
        return new FakeInstance;
    }
    void RegisterInstance(ITavInstance* instance) override { inLevel.insert(instance); }
    void UnRegisterInstance(ITavInstance* instance) override { inLevel.erase(instance); }
    void AttachInstance(ITavInstance* instance, cXObject* object) override
    {
        if (instance)
            instance->SetXOb(object);
    }
    void DestroyInstance(ITavInstance* instance) override
    {
        // Erasing an instance that was not registered does nothing, so both kinds may be destroyed
        // here.
        inLevel.erase(instance);
        delete instance;
    }
    bool InstanceCanDestroy(ITavInstance* instance) override { return instance->CanDestroy(); }
    void ObjectBailingOut(cXObject* object) override
    {
        // Marked as gone before the region manager hears of it, so any walk over the live objects
        // it starts already leaves this one out.
        gone.insert(object);
        region.ObjectBailingOut(object);
    }

    // Index of the order list from which to find the next live object.
    cXObject* NextFrom(std::size_t i)
    {
        // The starting index itself is included, which is why GetNextLiveObject passes the one
        // after its object.
        for (; i < order.size(); ++i)
        {
            if (!gone.count(order[i]) && !removed.count(order[i]))
                return order[i];
        }
        return nullptr;
    }

    // Objects in the order of the registry's live list.
    std::vector<std::unique_ptr<Thing>> things;
    // Entries are not taken out when an object dies, so indexes stay stable. Check gone before
    // following a pointer from here.
    std::vector<cXObject*> order;
    std::map<cXObject*, Info> infos;
    std::set<cXObject*> gone;
    // Taken out of the live list by the registry (deleted), not yet destroyed.
    std::set<cXObject*> removed;
    std::vector<MidLotObject*> midLots;

    bool author = false;
    // Room for every request, but not for the radius to grow: the texture
    // and model heaps hold exactly 2 MB between them.
    int heapFree[3] = {1 << 20, 1 << 20, 4 << 20};
    unsigned int largest[3] = {1u << 20, 1u << 20, 1u << 20};
    // Atomic because the background thread reads the clock while the test moves it.
    std::atomic<double> now{100.0};
    float frameTime = 0.042f;
    Background background = Background::kInline;
    bool onBackground = false;
    BackgroundCmd* posted = nullptr;
    int passesPosted = 0;
    std::vector<int> priorities;
    bool hasInteractor = false;
    EVec3 interactor{0.0f, 0.0f, 0.0f};
    cXObject* placement = nullptr;
    cXObject* selected = nullptr;
    cXObject* partner = nullptr;
    std::set<cXObject*> housemates;
    short homeLot = 0;
    std::vector<Lot> lots;
    bool activeLot = false;
    bool activeLotShell = false;
    int playerLot = -1;
    std::vector<cXObject*> shells;
    std::set<unsigned int> knownDatasets;
    std::set<unsigned int> loadedDatasets;
    std::vector<int> datasetRefs;
    bool clockShown = false;
    int pauseCount = 0;
    std::atomic<int> allocations{0};
    std::atomic<int> lastLevelOfDetail{-1};
    std::set<ITavInstance*> inLevel;

    // Installs the town before the streaming is made, so that the region
    // manager's timers start on the town's clock.
    struct Installer
    {
        explicit Installer(Town* town)
        {
            SetStreamingServices(town);
            SetObjectWorldServices(town);
        }
    };
    // Members are initialised in the order they are declared, so this must stay below the clock
    // and the heap figures and above the two managers. Destruction runs the other way, and the
    // managers go while the fields above still exist.
    Installer installer{this};
    StreamerMgr streamer;
    ViewableRegionMgr region;
};

} // namespace streamtest

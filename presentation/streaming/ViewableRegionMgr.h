// Decides, frame by frame, which simulated objects, people, lot shells and
// mid-distance lot objects near the streaming centre are shown in full, at
// low detail or not at all, and hands the load and unload requests to the
// streamer. The objects whose full instance is in place form the loaded
// set that the simulator ticks and the UI queries.
#pragma once

#include "foundation/math/EVector.h"
#include "foundation/thread/ESyncObject.h"
#include "presentation/streaming/ShouldLoadObjectFtor.h"
#include "presentation/streaming/Streamable.h"
#include "presentation/streaming/StreamerMgr.h"

#include <atomic>
#include <memory>
#include <unordered_set>
#include <vector>

class cXObject;
class MidLotObject;

class ViewableRegionMgr : public StreamableHandle
{
public:
    static constexpr unsigned int kMaxPersonInstances = 12;
    static constexpr float kMinStreamingRadius = 8.0f;
    static constexpr float kDefaultMemoryFactor = 0.1f;
    static constexpr float kShrunkMemoryFactor = 0.25f;
    static constexpr float kMemoryFactorStep = 0.05f;
    static constexpr float kGrowthInterval = 2.0f;
    // The texture and model heaps together, and the resource heap, must have
    // more than this free for the radius to grow.
    static constexpr long long kGrowthFreeMemory = 0x200000;
    static constexpr int kGrowthResourceFree = 1835008;
    static constexpr unsigned int kNoFilter = 0xFFFF;
    // Filter flags of the start-up sweep: people, the selected Tav, others.
    static constexpr unsigned int kFilterPersons = 1u;
    static constexpr unsigned int kFilterSelectedTav = 2u;
    static constexpr unsigned int kFilterOthers = 4u;
    static constexpr int kInvalidLotID = -1;
    // The player's lot is given this long to load before anything else.
    static constexpr double kPlayerLotWait = 5.0;
    // The loading clock stays up at least this long.
    static constexpr double kLoadingClockMinimum = 1.0;

    ViewableRegionMgr();
    ~ViewableRegionMgr() override;
    ViewableRegionMgr(const ViewableRegionMgr&) = delete;
    ViewableRegionMgr& operator=(const ViewableRegionMgr&) = delete;

    void SetStreamerMgr(StreamerMgr* streamer) { mpStreamer = streamer; }

    void Update();
    void InitStartupShells();
    void InitStartupObjects(unsigned int filterFlags);
    void InitStartupMidLotObjects();
    // Hands the requests over and forgets what is loaded; true once both
    // request lists are empty.
    bool ShutDown();
    void ShrinkStreamingRadius() { mMemoryFactor = kShrunkMemoryFactor; }
    // While held the radius stays as it is (the Tav menu holds it small).
    void SetGrowthHeld(bool held) { mGrowthHeld = held; }
    bool IsGrowthHeld() const { return mGrowthHeld; }
    void SetDefaultMemoryStep() { mMemoryFactor = kDefaultMemoryFactor; }
    float GetMemoryFactor() const { return mMemoryFactor; }
    // The growth timer starts again on the clock the services read now: a
    // timer started on one clock and read on another waits for as long as
    // the two clocks lie apart.
    void RestartGrowthTimer();
    float GetStreamingRadius(float radius, bool raw);
    static bool IsInViewingRange(const EVec3& a, const EVec3& b, float radius);
    bool IsObjectInViewingRange(cXObject* object);
    // Takes ownership; the previous filter is deleted.
    void SetShouldLoadObjectFtor(ShouldLoadObjectFtor* filter) { mpFilter.reset(filter); }
    ShouldLoadObjectFtor* GetShouldLoadObjectFtor() const { return mpFilter.get(); }
    void ForceObjectLoading(cXObject* object);
    void RemoveForceObjectLoading(cXObject* object);
    void ForceUpdateMidLotObject(MidLotObject* object);
    // Either thread.
    void RemoveDeletedObject(cXObject* object);
    void CleanObjectDeletedList();
    void ObjectBailingOut(cXObject* object);
    const std::unordered_set<cXObject*>& GetLoadedObjectList() const { return mLoadedObjects; }

    void OnLoadCompleted(Streamable* streamable) override;
    void OnUnLoadCompleted(Streamable* streamable) override;

    // The centre and the lists, for the start-up states, the report and
    // the tests.
    const EVec3& GetStreamingCentre() const { return mCentre; }
    EVec3 UpdateTavsPosition();
    unsigned int GetPersonInstanceCount() const { return mPersonInstanceCount; }
    const StreamableList& GetLoadRequests() const { return mLoadRequests; }
    const StreamableList& GetUnloadRequests() const { return mUnloadRequests; }
    int GetSweepBudget() const { return mSweepBudget; }
    bool IsLoadingClockShown() const { return mLoadingIconShowed; }

    void UpdateObjects(const EVec3& centre, unsigned int filterFlags);
    void UpdateMidLotObjects(const EVec3& centre);
    void UpdateLoad();
    void UpdateUnLoad();

private:
    enum class Reconciled
    {
        kQueue,     // nothing matched, or the match lets the new request go
        kDropped,   // the new request is not queued
        kCancelled, // an opposite request not yet in work was taken back
    };

    void GrowMemoryFactor();
    void UpdateObject(cXObject* object, int lotId, const EVec3& centre, unsigned int filterFlags);
    bool PassesUpdateFilter(cXObject* object, bool isPerson, unsigned int filterFlags);
    void UpdateObjectForLoading(cXObject* object, const EVec3& centre);
    void UpdateObjectForUnloading(cXObject* object);
    void ForceUnloadFarthestTav(const EVec3& centre, cXObject* except);
    Reconciled UpdateStreamable(const StreamablePtr& request);
    bool NeedToWait(int lotId, const EVec3& centre);
    bool NeedToWaitForLogicalLotDataset(int lotId);
    bool NeedToWaitForPlayerLogicalLot(int lotId, const EVec3& centre);
    void DropLotDataset();
    void RegisterLoaded(cXObject* object);
    void UnregisterLoaded(cXObject* object);
    void RemoveDeletedObjectOnMainThread(cXObject* object);

    StreamableList mLoadRequests;
    StreamableList mUnloadRequests;
    std::unordered_set<cXObject*> mLoadedObjects;
    unsigned int mPersonInstanceCount = 0;
    EMutex mDeletedMutex;
    // In the order deleted, so that what a run destroys does not depend on
    // addresses.
    std::vector<cXObject*> mDeletedObjects;
    std::atomic<bool> mHasDeleted{false};
    double mGrowthTimerStart = 0.0;
    float mMemoryFactor = kDefaultMemoryFactor;
    bool mGrowthHeld = false;
    std::unique_ptr<ShouldLoadObjectFtor> mpFilter;
    EVec3 mCentre{-1.0f, -1.0f, -1.0f};
    cXObject* mpSweepCursor = nullptr;
    unsigned int mLotDatasetId = 0;
    int mLastLotId = -1;
    StreamerMgr* mpStreamer = nullptr;

    // State of the sweep and the waits that lasts the whole run.
    int mSweepBudget = 0;
    bool mLoadingIconShowed = false;
    double mWaitingDatasetTimerStart = 0.0;
    bool mFirstStepOnLot = true;
    double mPlayerLotTimerStart = 0.0;
};

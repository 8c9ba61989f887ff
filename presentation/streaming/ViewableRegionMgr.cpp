/*
 * Keeps a Loaded, Loading and Unloading flag on objects and mid-lot objects, and turns changes of
 * range into requests on two lists. Each frame updates the memory factor, settles background
 * deletions, moves the centre, sweeps a slice of the live objects and the mid-lot objects, then
 * passes both lists to the streamer. The streamer's answers come back through OnLoadCompleted and
 * OnUnLoadCompleted, which settle the flags, the loaded set and the count of people. A new request
 * that meets an opposite flag goes through UpdateStreamable first, so that a load and an unload of
 * one thing do not queue side by side.
 */
#include "presentation/streaming/ViewableRegionMgr.h"

#include "foundation/text/Printf.h"
#include "level/resource/MidLotObject.h"
#include "presentation/streaming/StreamingServices.h"
#include "simulation/objects/object/cXObject.h"

#include <algorithm>
#include <cfloat>

namespace
{
// Data field that ForceObjectLoading sets to 1 and RemoveForceObjectLoading sets back to 0.
constexpr int kForceLoadField = 65;
// Data field compared with a lot id to find the objects that belong to the player's lot.
constexpr int kLotIdField = 72;

StreamingServices& Services()
{
    return GetStreamingServices();
}

// Serves both cXObject and MidLotObject. The pointer is used without a test, so it must not be
// null.
template <class T>
bool Has(const T* object, StreamFlaggedObject::StreamFlag flag)
{
    return object->HasStreamFlag(flag);
}
} // namespace

ViewableRegionMgr::ViewableRegionMgr() : mpFilter(std::make_unique<InGameShouldLoadObjectFtor>())
{
    SetDefaultMemoryStep();
    mGrowthTimerStart = Services().Now();
}

ViewableRegionMgr::~ViewableRegionMgr() = default;

// ---------------------------------------------------------------------------
// The frame

void ViewableRegionMgr::Update()
{
    GrowMemoryFactor();
    // Deletions reported by the background thread are settled before the sweep, so that it works
    // on up-to-date flags and counts.
    CleanObjectDeletedList();
    UpdateObjects(UpdateTavsPosition(), kNoFilter);
    UpdateMidLotObjects(UpdateTavsPosition());
    UpdateLoad();
    UpdateUnLoad();
}

void ViewableRegionMgr::UpdateLoad()
{
    // Without a streamer the requests stay in the list until one is set.
    if (mpStreamer)
        mpStreamer->Load(mLoadRequests);
}

void ViewableRegionMgr::UpdateUnLoad()
{
    if (mpStreamer)
        mpStreamer->UnLoad(mUnloadRequests);
}

void ViewableRegionMgr::RestartGrowthTimer()
{
    mGrowthTimerStart = Services().Now();
}

// Raises the factor by 0.05 at a time while memory is plentiful. From 0.1 to full size takes about
// 18 steps, each more than 2 seconds after the last, so at least some 36 seconds; from the shrunk
// 0.25 it takes about 15 steps.
void ViewableRegionMgr::GrowMemoryFactor()
{
    if (mMemoryFactor >= 1.0f || mGrowthHeld)
        return;
    StreamingServices& services = Services();
    // The sum is made in 64 bits so that two large heaps cannot overflow it.
    const long long modelAndTexture =
        static_cast<long long>(services.GetHeapFreeMemory(StreamingServices::kTextureHeap)) +
        services.GetHeapFreeMemory(StreamingServices::kModelHeap);
    // Short memory returns before the timer is looked at and does not restart it. If the last step
    // is already more than 2 seconds old when memory comes free, the factor grows at once.
    if (modelAndTexture <= kGrowthFreeMemory ||
        services.GetHeapFreeMemory(StreamingServices::kResourceHeap) <= kGrowthResourceFree)
        return;
    const double now = services.Now();
    if (now - mGrowthTimerStart <= kGrowthInterval)
        return;
    mMemoryFactor += kMemoryFactorStep;
    mGrowthTimerStart = now;
}

// Turns an object's own radius into the one used for range tests; zero stands for the default
// radius. With the factor at 0.1, a radius of 100 gives 10, while 50 gives 5 and is raised to the
// floor of 8. A raw request skips both the factor and the floor.
float ViewableRegionMgr::GetStreamingRadius(float radius, bool raw)
{
    StreamingServices& services = Services();
    if (services.IsAuthorMode())
        return FLT_MAX;
    if (radius == 0.0f)
        radius = services.GetDefaultStreamingRadius();
    if (raw)
        return radius;
    return std::max(radius * mMemoryFactor, kMinStreamingRadius);
}

// Measures on the ground plane and leaves height out. A point exactly at the radius is out of
// range, so a radius of zero matches nothing.
bool ViewableRegionMgr::IsInViewingRange(const EVec3& a, const EVec3& b, float radius)
{
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    // Squaring in double keeps the FLT_MAX radius of author mode finite, which a float square
    // would not.
    const double r = radius;
    return dx * dx + dy * dy < r * r;
}

bool ViewableRegionMgr::IsObjectInViewingRange(cXObject* object)
{
    if (!object)
        return false;
    // The object's own radius is taken as it stands here, without the default for zero or the
    // memory factor that the sweep applies.
    return IsInViewingRange(Services().GetWorldPosition(object), mCentre, object->GetStreamingRadius());
}

// Follows the interactor when it has a position. Otherwise the selected person supplies the
// centre, but just while x is still negative, as it is at the start; after that the last known
// centre stays in force.
EVec3 ViewableRegionMgr::UpdateTavsPosition()
{
    StreamingServices& services = Services();
    EVec3 position;
    if (services.GetInteractorPosition(position))
        mCentre = position;
    else if (mCentre.x < 0.0f)
    {
        if (cXObject* selected = services.GetSelectedPerson())
            mCentre = services.GetAverageWorldPosition(selected);
    }
    return mCentre;
}

// ---------------------------------------------------------------------------
// The sweep

void ViewableRegionMgr::UpdateObjects(const EVec3& centre, unsigned int filterFlags)
{
    StreamingServices& services = Services();
    // The lot layout's first axis is the world's second.
    const int lotId = services.GetLogicalLotIDFromPosition(EVec3(centre.y, centre.x, 0.0f));
    // A null cursor means that the last pass reached the end or that its object went away, so a
    // new pass begins at the first live object.
    if (!mpSweepCursor)
    {
        mpSweepCursor = services.GetFirstLiveObject();
        // Counted afresh each pass, so that a town that was empty at the
        // first sweep or has grown since still takes about ten frames.
        mSweepBudget = std::max(1, services.CountLiveObjects() / 10);
    }
    for (int visited = 0; visited < mSweepBudget && mpSweepCursor; ++visited)
    {
        cXObject* object = mpSweepCursor;
        UpdateObject(object, lotId, centre, filterFlags);
        // The object may have bailed out meanwhile, and taken the cursor.
        if (mpSweepCursor == object)
            mpSweepCursor = services.GetNextLiveObject(object);
    }
}

bool ViewableRegionMgr::PassesUpdateFilter(cXObject* object, bool isPerson, unsigned int filterFlags)
{
    if (isPerson && (filterFlags & kFilterPersons))
        return true;
    if (object == Services().GetSelectedPerson() && (filterFlags & kFilterSelectedTav))
        return true;
    return !isPerson && (filterFlags & kFilterOthers);
}

// Judges one object: it is skipped if it has no usable place, is not set up, is filtered out or
// must wait for a lot; otherwise it goes to the loading or the unloading path. Both paths return
// early when the flags already agree, so calling this again for an unchanged object costs no new
// request.
void ViewableRegionMgr::UpdateObject(cXObject* object, int lotId, const EVec3& centre, unsigned int filterFlags)
{
    StreamingServices& services = Services();
    const EVec3 position = services.GetWorldPosition(object);
    // Both coordinates must be at -1 or below to skip the object; one alone is not enough.
    if (position.x <= -1.0f && position.y <= -1.0f)
        return;
    if (!services.IsObjectInitDone(object))
        return;
    const bool isPerson = services.IsPerson(object);
    if (filterFlags != kNoFilter && !PassesUpdateFilter(object, isPerson, filterFlags))
        return;
    // While a lot wait lasts nothing is decided, yet the sweep cursor still moves on. Objects
    // passed over now are looked at again in a later pass.
    if (NeedToWait(lotId, centre))
        return;
    // Reached just when no wait holds, so this is the last lot for which objects were really
    // judged.
    mLastLotId = lotId;
    // People seen from off every lot are judged at the full default radius.
    const bool raw = isPerson && lotId == kInvalidLotID;
    const bool inRange = IsInViewingRange(position, centre, GetStreamingRadius(object->GetStreamingRadius(), raw));
    // Vehicles take the loading path wherever they are, without asking the filter. For the rest
    // the filter has the last word, and the range is one of its inputs.
    if (services.IsVehicle(object) || (*mpFilter)(centre, object, isPerson, lotId, inRange))
        UpdateObjectForLoading(object, centre);
    else
        UpdateObjectForUnloading(object);
}

// Queues a load unless one is pending or the object is already in place. The Loading flag set at
// the end is what OnLoadCompleted looks for before it registers the object.
void ViewableRegionMgr::UpdateObjectForLoading(cXObject* object, const EVec3& centre)
{
    if ((Has(object, StreamFlaggedObject::kLoaded) || Has(object, StreamFlaggedObject::kLoading)) &&
        !Has(object, StreamFlaggedObject::kUnloading))
        return;
    StreamingServices& services = Services();
    // The other parts of a group make no requests of their own; the completion calls register and
    // unregister them together with their lead.
    if (services.IsNonLeadGroupPart(object))
        return;
    const bool isPerson = services.IsPerson(object);
    // People beyond the twelfth are refused, except an active service NPC. For it the farthest
    // person is sent away, but that place comes back only when the unload completes, so the count
    // can stand at 13 for a while.
    if (isPerson && mPersonInstanceCount >= kMaxPersonInstances)
    {
        if (!services.IsActiveServiceNPC(object))
            return;
        ForceUnloadFarthestTav(centre, object);
    }
    auto request = std::make_shared<ObjectStreamable>(object, Streamable::kLoad | Streamable::kFade |
                                                                  (isPerson ? Streamable::kPerson : 0u));
    // Adds this manager as a handle, the role through which it receives the completion calls.
    request->AddHandle(this);
    if (isPerson)
        ++mPersonInstanceCount;
    if (Has(object, StreamFlaggedObject::kUnloading))
    {
        // A person still unloading has not given its place back yet, so the increment above would
        // count it twice. With 7 people counted, the total goes to 8 and back to 7.
        if (isPerson)
            --mPersonInstanceCount;
        object->ClearStreamFlag(StreamFlaggedObject::kUnloading);
        const Reconciled result = UpdateStreamable(request);
        if (result == Reconciled::kQueue)
            mLoadRequests.push_back(request);
        else if (result == Reconciled::kCancelled)
            return; // still loaded, and nothing is in flight
    }
    else
    {
        if (Has(object, StreamFlaggedObject::kLoading))
            Printf("Streamer: Object is loading and we are adding it again!?\n");
        mLoadRequests.push_back(request);
    }
    object->SetStreamFlag(StreamFlaggedObject::kLoading);
}

// Queues an unload for an object that is loaded or on its way in. The person's place is not given
// back here but in OnUnLoadCompleted, once the unload is done.
void ViewableRegionMgr::UpdateObjectForUnloading(cXObject* object)
{
    const bool loading = Has(object, StreamFlaggedObject::kLoading);
    if (!((Has(object, StreamFlaggedObject::kLoaded) && !Has(object, StreamFlaggedObject::kUnloading)) || loading))
        return;
    StreamingServices& services = Services();
    if (services.IsNonLeadGroupPart(object))
        return;
    auto request = std::make_shared<ObjectStreamable>(
        object, Streamable::kUnload | Streamable::kFade | (services.IsPerson(object) ? Streamable::kPerson : 0u));
    request->AddHandle(this);
    if (loading)
    {
        object->ClearStreamFlag(StreamFlaggedObject::kLoading);
        // A load still waiting in the list is taken out, but the unload is queued all the same,
        // because its completion is what clears Unloading and frees a person's place. Only a
        // kDropped result keeps it out of the list.
        if (UpdateStreamable(request) != Reconciled::kDropped)
            mUnloadRequests.push_back(request);
    }
    else
    {
        mUnloadRequests.push_back(request);
    }
    object->SetStreamFlag(StreamFlaggedObject::kUnloading);
}

// Makes room for the person passed as except, who is not a candidate, nor are active service NPCs
// or people without an instance. If no one is left to choose, nothing happens.
void ViewableRegionMgr::ForceUnloadFarthestTav(const EVec3& centre, cXObject* except)
{
    StreamingServices& services = Services();
    std::vector<cXObject*> spawned;
    services.GetSpawnedTavs(spawned);
    cXObject* farthest = nullptr;
    // Starting below zero lets even a person standing exactly on the centre be chosen. Of two at
    // the same distance, the first in the list wins.
    float best = -1.0f;
    for (cXObject* person : spawned)
    {
        if (!person || person == except || !person->GetITavInstance() || services.IsActiveServiceNPC(person))
            continue;
        const EVec3 at = services.GetLocationVector(person);
        const float dx = at.x - centre.x;
        const float dy = at.y - centre.y;
        const float dz = at.z - centre.z;
        // Height counts here, unlike in the range test. The squares are enough for comparing, so
        // no root is taken.
        const float distance = dx * dx + dy * dy + dz * dz;
        if (distance > best)
        {
            best = distance;
            farthest = person;
        }
    }
    if (farthest)
        UpdateObjectForUnloading(farthest);
}

// Settles a new request against what is queued for the same key and tells the caller what to do;
// it removes old entries but does not queue the new one. A load that meets an untried unload gives
// kCancelled; one that meets a bounced unload gives kDropped while that work is streaming and
// kQueue once it has ended. Just the first match in each list is handled, so callers must not
// queue two requests of one kind for a key.
ViewableRegionMgr::Reconciled ViewableRegionMgr::UpdateStreamable(const StreamablePtr& request)
{
    Reconciled result = Reconciled::kQueue;
    const void* key = request->GetStreamKey();
    const bool loads = request->HasOperation(Streamable::kLoad);
    const auto same = [key](const StreamablePtr& entry) { return entry->GetStreamKey() == key; };
    // A bounced request waits on the work that bounced it, which ends on its
    // own and settles the thing's flags, the new request's way. Once that
    // work is done nothing would settle them: the new request must go.
    const auto waitsOnWork = [&](const StreamablePtr& entry) {
        return entry->GetDeleteTryCount() != 0 && mpStreamer && mpStreamer->IsStreaming(key);
    };
    auto unload = std::find_if(mUnloadRequests.begin(), mUnloadRequests.end(), same);
    if (unload != mUnloadRequests.end())
    {
        if (loads)
        {
            // The unload never reached the streamer: the thing keeps what
            // it shows.
            if ((*unload)->GetDeleteTryCount() == 0)
                result = Reconciled::kCancelled;
            else if (waitsOnWork(*unload))
                result = Reconciled::kDropped;
            mUnloadRequests.erase(unload);
        }
        else
        {
            result = Reconciled::kDropped; // already queued
        }
    }
    auto load = std::find_if(mLoadRequests.begin(), mLoadRequests.end(), same);
    if (load != mLoadRequests.end())
    {
        if (!loads)
        {
            if (waitsOnWork(*load))
                result = Reconciled::kDropped;
            // An untried load is simply removed and the result stays kQueue, so the unload takes
            // its place.
            mLoadRequests.erase(load);
        }
        else
        {
            // A load already queued makes the new one needless, whatever the unload list gave.
            result = Reconciled::kDropped;
        }
    }
    return result;
}

// ---------------------------------------------------------------------------
// Mid-lot objects

void ViewableRegionMgr::UpdateMidLotObjects(const EVec3& centre)
{
    std::vector<MidLotObject*> objects;
    Services().GetMidLotObjects(objects);
    for (MidLotObject* object : objects)
    {
        if (!object)
            continue;
        const bool inRange =
            IsInViewingRange(object->m_position, centre, GetStreamingRadius(object->m_streamingRadius, false));
        const bool loaded = Has(object, StreamFlaggedObject::kLoaded);
        const bool loading = Has(object, StreamFlaggedObject::kLoading);
        const bool unloading = Has(object, StreamFlaggedObject::kUnloading);
        if (inRange)
        {
            if ((loaded || loading) && !unloading)
                continue;
            auto request = std::make_shared<MidLotStreamable>(object, Streamable::kLoad | Streamable::kFade);
            request->AddHandle(this);
            if (unloading)
            {
                object->ClearStreamFlag(StreamFlaggedObject::kUnloading);
                const Reconciled result = UpdateStreamable(request);
                // The unload had not started, so the thing is still shown and needs neither a
                // request nor the Loading flag.
                if (result == Reconciled::kCancelled)
                    continue;
                if (result == Reconciled::kQueue)
                    mLoadRequests.push_back(request);
            }
            else
            {
                mLoadRequests.push_back(request);
            }
            object->SetStreamFlag(StreamFlaggedObject::kLoading);
        }
        else if ((loaded && !unloading) || loading)
        {
            auto request = std::make_shared<MidLotStreamable>(object, Streamable::kUnload | Streamable::kFade);
            request->AddHandle(this);
            if (loading)
            {
                object->ClearStreamFlag(StreamFlaggedObject::kLoading);
                if (UpdateStreamable(request) != Reconciled::kDropped)
                    mUnloadRequests.push_back(request);
            }
            else
            {
                mUnloadRequests.push_back(request);
            }
            object->SetStreamFlag(StreamFlaggedObject::kUnloading);
        }
    }
}

// Queues a load without testing the range or the Loaded flag. A later UpdateMidLotObjects applies
// the range again and may unload the object.
void ViewableRegionMgr::ForceUpdateMidLotObject(MidLotObject* object)
{
    if (!object || Has(object, StreamFlaggedObject::kLoading))
        return;
    auto request = std::make_shared<MidLotStreamable>(object, Streamable::kLoad | Streamable::kFade);
    request->AddHandle(this);
    if (Has(object, StreamFlaggedObject::kUnloading))
    {
        // An unload in flight would otherwise take this load out and leave
        // Loading set with nothing to clear it.
        object->ClearStreamFlag(StreamFlaggedObject::kUnloading);
        // Only kDropped stops here. After kCancelled the load is queued even though the thing is
        // still shown, unlike in the frame update.
        if (UpdateStreamable(request) == Reconciled::kDropped)
            return; // the unload in work ends it; the next frame streams it again
    }
    object->SetStreamFlag(StreamFlaggedObject::kLoading);
    mLoadRequests.push_back(request);
}

// ---------------------------------------------------------------------------
// Forced loading

void ViewableRegionMgr::ForceObjectLoading(cXObject* object)
{
    if (!object)
        return;
    // Written before UpdateObject so that the field is already set when the object is judged.
    GetStreamingServices().SetObjectData(object, kForceLoadField, 1);
    UpdateObject(object, 0, mCentre, kNoFilter);
}

// Clears the field and nothing more; what is loaded stays until a later sweep judges the object
// again.
void ViewableRegionMgr::RemoveForceObjectLoading(cXObject* object)
{
    if (object)
        GetStreamingServices().SetObjectData(object, kForceLoadField, 0);
}

// ---------------------------------------------------------------------------
// Waiting for a lot

bool ViewableRegionMgr::NeedToWait(int lotId, const EVec3& centre)
{
    StreamingServices& services = Services();
    // The first test can hold only for a lot other than the player's and the second only for the
    // player's own, so they do not both hold.
    const bool wait = NeedToWaitForLogicalLotDataset(lotId) || NeedToWaitForPlayerLogicalLot(lotId, centre);
    if (wait)
    {
        if (!mLoadingIconShowed)
        {
            services.ShowLoadingClock(true);
            services.IncSimulatorPause();
            mLoadingIconShowed = true;
            mWaitingDatasetTimerStart = services.Now();
        }
        return true;
    }
    if (mLoadingIconShowed)
    {
        // A clock that flashes up for a frame would only look like a fault.
        if (services.Now() - mWaitingDatasetTimerStart < kLoadingClockMinimum)
            return true;
        services.ReleaseSimulatorPause();
        services.ShowLoadingClock(false);
        mLoadingIconShowed = false;
    }
    return false;
}

// Gives back the reference taken with AddRefDatasetAsync. Zero means none is held, so calling this
// twice releases nothing twice.
void ViewableRegionMgr::DropLotDataset()
{
    if (mLotDatasetId != 0)
        Services().DelRefDatasetAsync(mLotDatasetId);
    mLotDatasetId = 0;
}

bool ViewableRegionMgr::NeedToWaitForLogicalLotDataset(int lotId)
{
    StreamingServices& services = Services();
    // No dataset is waited for off every lot, without an active lot that has a shell, or on the
    // player's own lot. A reference held from before is given back on the way out.
    if (lotId == kInvalidLotID || !services.HasActiveLogicalLot() || !services.ActiveLotHasShell() ||
        lotId == services.GetPlayerLogicalLotID())
    {
        DropLotDataset();
        return false;
    }
    char name[32];
    // Lot 12 gives "LogicalLot_12". Even the longest int leaves room to spare in the 32
    // characters.
    Snprintf(name, sizeof name, "LogicalLot_%d", lotId);
    const unsigned int id = services.CalcResourceId(name);
    if (!services.IsDatasetKnown(id))
        return false;
    if (mLotDatasetId == 0)
    {
        services.AddRefDatasetAsync(id);
        mLotDatasetId = id;
        return true;
    }
    if (services.IsDatasetLoaded(mLotDatasetId))
        return false;
    if (lotId == mLastLotId)
        return true;
    DropLotDataset();
    return false;
}

bool ViewableRegionMgr::NeedToWaitForPlayerLogicalLot(int lotId, const EVec3& centre)
{
    StreamingServices& services = Services();
    if (lotId == kInvalidLotID || !services.HasActiveLogicalLot() || !services.ActiveLotHasShell() ||
        lotId != services.GetPlayerLogicalLotID())
    {
        // Leaving the lot arms the flag again, so the next arrival queues its objects and starts
        // the wait afresh.
        mFirstStepOnLot = true;
        return false;
    }
    if (mFirstStepOnLot)
    {
        mFirstStepOnLot = false;
        // The first step on the lot asks for all its objects at once, whatever their distance and
        // without the filter. Later calls just wait until 5 seconds have passed since then.
        for (cXObject* object = services.GetFirstLiveObject(); object; object = services.GetNextLiveObject(object))
        {
            if (GetStreamingServices().GetObjectData(object, kLotIdField) == lotId)
                UpdateObjectForLoading(object, centre);
        }
        mPlayerLotTimerStart = services.Now();
        return true;
    }
    return services.Now() - mPlayerLotTimerStart < kPlayerLotWait;
}

// ---------------------------------------------------------------------------
// Completion

void ViewableRegionMgr::RegisterLoaded(cXObject* object)
{
    mLoadedObjects.insert(object);
    object->SetStreamFlag(StreamFlaggedObject::kLoaded);
}

void ViewableRegionMgr::UnregisterLoaded(cXObject* object)
{
    mLoadedObjects.erase(object);
    object->ClearStreamFlag(StreamFlaggedObject::kLoaded);
}

void ViewableRegionMgr::OnLoadCompleted(Streamable* streamable)
{
    StreamingServices& services = Services();
    // The set, the flags and the count are changed without a lock, so a call from the background
    // thread leaves them alone.
    if (services.IsBackgroundThread())
        return;
    if (streamable->GetType() == Streamable::kObject)
    {
        auto* object = static_cast<cXObject*>(streamable->GetStreamedObject());
        // Without Loading the load is out of date, because an unload or a deletion has come in
        // since, so the object must not be registered.
        if (!object || !Has(object, StreamFlaggedObject::kLoading))
            return;
        object->ClearStreamFlag(StreamFlaggedObject::kLoading);
        RegisterLoaded(object);
        std::vector<cXObject*> parts;
        services.GetNonLeadGroupParts(object, parts);
        for (cXObject* part : parts)
            RegisterLoaded(part);
    }
    else
    {
        auto* object = static_cast<MidLotObject*>(streamable->GetStreamedObject());
        object->SetStreamFlag(StreamFlaggedObject::kLoaded);
        object->ClearStreamFlag(StreamFlaggedObject::kLoading);
    }
}

void ViewableRegionMgr::OnUnLoadCompleted(Streamable* streamable)
{
    StreamingServices& services = Services();
    if (services.IsBackgroundThread())
        return;
    if (streamable->GetType() == Streamable::kObject)
    {
        auto* object = static_cast<cXObject*>(streamable->GetStreamedObject());
        if (!object) // destroyed with the request; it was settled then
            return;
        // Read before the next statement clears Loading; afterwards a cancelled load could not be
        // told from an ordinary unload and its person's place would stay taken.
        const bool cancelledLoad = streamable->WasCancelledLoad() && Has(object, StreamFlaggedObject::kLoading);
        if (streamable->WasCancelledLoad())
            object->ClearStreamFlag(StreamFlaggedObject::kLoading);
        // A person gives its place back only when this request is the one its
        // flags wait for: a load asked while the unload was in work keeps the
        // place (Loading), and a deletion gave it back already (no flags).
        if (streamable->HasOperation(Streamable::kPerson) && mPersonInstanceCount > 0 &&
            (Has(object, StreamFlaggedObject::kUnloading) || cancelledLoad))
            --mPersonInstanceCount;
        std::vector<cXObject*> parts;
        services.GetNonLeadGroupParts(object, parts);
        for (cXObject* part : parts)
            UnregisterLoaded(part);
        UnregisterLoaded(object);
        object->ClearStreamFlag(StreamFlaggedObject::kUnloading);
    }
    else
    {
        auto* object = static_cast<MidLotObject*>(streamable->GetStreamedObject());
        if (streamable->WasCancelledLoad())
            object->ClearStreamFlag(StreamFlaggedObject::kLoading);
        object->ClearStreamFlag(StreamFlaggedObject::kLoaded);
        object->ClearStreamFlag(StreamFlaggedObject::kUnloading);
    }
}

// ---------------------------------------------------------------------------
// Deletion

void ViewableRegionMgr::RemoveDeletedObject(cXObject* object)
{
    if (!object)
        return;
    if (Services().IsBackgroundThread())
    {
        EAutoMutex guard(mDeletedMutex);
        if (std::find(mDeletedObjects.begin(), mDeletedObjects.end(), object) == mDeletedObjects.end())
            mDeletedObjects.push_back(object);
        mHasDeleted = true;
        return;
    }
    RemoveDeletedObjectOnMainThread(object);
}

void ViewableRegionMgr::RemoveDeletedObjectOnMainThread(cXObject* object)
{
    // Only a person that holds or is getting an instance, or is losing one,
    // is counted: one that never streamed gives back no one's place. The
    // place goes now, and a request of its still in work, once done, finds
    // no flags and gives back nothing more.
    const bool isPerson = Services().IsPerson(object);
    // Must come before the flags are cleared, because they show whether the person holds a place.
    if (isPerson && object->GetStreamFlags() != 0 && mPersonInstanceCount > 0)
        --mPersonInstanceCount;
    object->ClearStreamFlag(StreamFlaggedObject::kLoading);
    object->ClearStreamFlag(StreamFlaggedObject::kUnloading);
    // The registry has taken it out of its list: the sweep must not walk on
    // from it.
    if (mpSweepCursor == object)
        mpSweepCursor = nullptr;
    auto queued = std::find_if(mUnloadRequests.begin(), mUnloadRequests.end(),
                               [object](const StreamablePtr& entry) { return entry->GetStreamKey() == object; });
    // Taken out first, so that the destroy request below replaces a plain unload instead of
    // joining it.
    if (queued != mUnloadRequests.end())
        mUnloadRequests.erase(queued);
    auto request = std::make_shared<ObjectStreamable>(object, Streamable::kUnload | Streamable::kDestroy |
                                                                  (isPerson ? Streamable::kPerson : 0u));
    // Called for its effect of removing a queued load. The result is ignored because the destroy
    // request has to be queued in any case.
    UpdateStreamable(request);
    // The object leaves the loaded set now and does not wait for the streamer, which is why the
    // request gets no handle. Loading and Unloading are already clear, so the person's place is
    // not given back a second time.
    OnUnLoadCompleted(request.get());
    mUnloadRequests.push_back(request);
}

void ViewableRegionMgr::CleanObjectDeletedList()
{
    // Reading the atomic flag first spares the lock in frames without deletions.
    if (!mHasDeleted.load())
        return;
    EAutoMutex guard(mDeletedMutex);
    for (cXObject* object : mDeletedObjects)
        RemoveDeletedObjectOnMainThread(object);
    mDeletedObjects.clear();
    // Cleared while the lock is still held, so a deletion noted afterwards sets it again and is
    // not lost.
    mHasDeleted = false;
}

// Works with the pointer's value alone and does not look inside the object. A sweep in progress
// ends here and begins again at the first object.
void ViewableRegionMgr::ObjectBailingOut(cXObject* object)
{
    if (mpSweepCursor == object)
        mpSweepCursor = nullptr;
    // Nothing may keep pointing at an object that is gone.
    mLoadedObjects.erase(object);
}

// ---------------------------------------------------------------------------
// Start-up and shutdown

void ViewableRegionMgr::InitStartupShells()
{
    std::vector<cXObject*> shells;
    Services().GetLotShells(shells);
    for (cXObject* shell : shells)
    {
        if (!shell)
            continue;
        auto request = std::make_shared<ObjectStreamable>(shell, Streamable::kUnload | Streamable::kFade);
        request->AddHandle(this);
        mUnloadRequests.push_back(request);
        shell->SetStreamFlag(StreamFlaggedObject::kUnloading);
    }
}

// One call covers a single slice of the sweep, about a tenth of the objects, so a full pass needs
// repeated calls. Only loads are handed over; unloads stay queued.
void ViewableRegionMgr::InitStartupObjects(unsigned int filterFlags)
{
    UpdateObjects(UpdateTavsPosition(), filterFlags);
    UpdateLoad();
}

void ViewableRegionMgr::InitStartupMidLotObjects()
{
    UpdateMidLotObjects(UpdateTavsPosition());
    UpdateLoad();
}

// Can be called again until it returns true. Without a streamer the lists are not handed over, so
// anything queued keeps the result false.
bool ViewableRegionMgr::ShutDown()
{
    UpdateLoad();
    UpdateUnLoad();
    // The next house loads everything afresh, so nothing may keep a Loaded
    // bit without being in the set.
    for (cXObject* object : mLoadedObjects)
        object->ClearStreamFlag(StreamFlaggedObject::kLoaded);
    mLoadedObjects.clear();
    mPersonInstanceCount = 0;
    SetDefaultMemoryStep();
    return mLoadRequests.empty() && mUnloadRequests.empty();
}

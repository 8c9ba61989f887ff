/*
 * Carries load and unload requests for simulated and mid-lot objects from allocation to the
 * finished swap of display instances. A request holds its prepared instance in mpInstance, fades
 * it in against the object's current one, and hands it over in SwitchObjectInstance, which clears
 * the pointer. The pre steps must come before the load and unload steps, or an instance left from
 * earlier work would be overwritten and lost. The post steps are repeated until they report
 * completion, and StreamableBudget decides whether memory allows a load to begin.
 */
#include "presentation/streaming/Streamable.h"

#include "engine/formats/graphics/ERModel.h"
#include "level/instances/InstanceData.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/MidLotObject.h"
#include "presentation/house/ITavInstance.h"
#include "presentation/streaming/StreamingServices.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/ObjectWorldServices.h"

#include <algorithm>
#include <atomic>

namespace
{
// Object data fields the requests read.
constexpr int kForceLoadField = 65;
constexpr int kUrgentField = 59;
constexpr short kUrgentValue = 68;

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}
} // namespace

// ---------------------------------------------------------------------------
// The request's own steps

bool Streamable::PostLoad()
{
    // False means call again: the step count rises with each unfinished try, so work tied to step
    // 0 happens once. The handles hear of the load only when it is complete.
    if (!DoPostLoad(mStepCount))
    {
        ++mStepCount;
        return false;
    }
    for (StreamableHandle* handle : mHandles)
        handle->OnLoadCompleted(this);
    return true;
}

bool Streamable::PostUnLoad()
{
    // Works like PostLoad, with the same step count, and tells the handles once the unload is
    // complete.
    if (!DoPostUnLoad(mStepCount))
    {
        ++mStepCount;
        return false;
    }
    for (StreamableHandle* handle : mHandles)
        handle->OnUnLoadCompleted(this);
    return true;
}

// Returns true when the fade is over. Either instance may be null: without an old one this is a
// plain fade in, without a new one a fade out.
bool Streamable::HandleFading(EBaseInstance* oldInstance, EBaseInstance* newInstance)
{
    if (!HasOperation(kFade))
    {
        if (newInstance)
        {
            mFade = 1.0f;
            newInstance->SetInstAlpha(1.0f);
        }
        return true;
    }
    // The clamp lets a long frame finish the fade at once instead of overshooting.
    mFade = Clamp01(mFade + GetStreamingServices().GetFrameTime() / kFadeTime);
    // The new instance comes in over the first half while the old one stays,
    // so that nothing shows the ground through both.
    const float newAlpha = Clamp01(2.0f * mFade);
    // At mFade 0.25 the new instance is at 0.5 and the old still at 1; at 0.75 the new is at 1 and
    // the old at 0.5.
    const float oldAlpha = Clamp01(2.0f * (1.0f - mFade));
    if (newInstance)
    {
        newInstance->SetInstAlpha(newAlpha);
        // Opaque, the fades come back on as far as the instance's model lets
        // them: a house shell the camera stands in keeps its front-plane
        // fade off, or it would fade away around the camera for good.
        const bool opaque = newAlpha >= 1.0f;
        const InstanceData* data = newInstance->GetInstanceData();
        const ERModel* model = data ? data->model : nullptr;
        newInstance->ShouldInterestFade(opaque && !(model && model->DontInterestFade()));
        newInstance->ShouldFrontPlaneFade(opaque && !(model && model->NoFrontPlaneFade()));
    }
    // When both are the same instance it is only fading in, and must not be faded out as well.
    if (oldInstance && oldInstance != newInstance)
    {
        oldInstance->ShouldInterestFade(false);
        oldInstance->ShouldFrontPlaneFade(false);
        // Scales the alpha the instance already has, so one that was partly transparent does not
        // jump back to opaque.
        oldInstance->SetInstAlpha(oldAlpha * oldInstance->GetInstAlpha());
    }
    // The exact comparison works because the clamp returns 1.0f itself once the sum reaches it.
    return mFade == 1.0f;
}

// Passes the prepared instance and the fade reached so far to another request, which can go on
// from there without a visible jump. Clearing this request's pointer keeps its destructor from
// destroying an instance it no longer holds. With nothing prepared, the other request keeps its
// own instance and fade.
void Streamable::SwitchInstanceForNewOwner(const std::shared_ptr<Streamable>& other)
{
    if (EBaseInstance* prepared = GetBaseInstance())
    {
        other->SetBaseInstance(prepared);
        SetBaseInstance(nullptr);
        other->mFade = mFade;
    }
    mDeleteTryCount = 0;
    other->mDeleteTryCount = 0;
    mFade = 1.0f;
}

// ---------------------------------------------------------------------------
// Simulated objects

ObjectStreamable::~ObjectStreamable()
{
    // A prepared instance nobody took (a request dropped with its work done)
    // would otherwise be lost; the object's own instance stays its own.
    if (mpInstance && (!mpObject || mpInstance != mpObject->GetITavInstance()))
    {
        // DoPostUnLoad clears mpObject when it destroys the object, so both cases can occur here.
        if (mpObject)
            GetObjectWorldServices().DestroyInstance(mpInstance);
        else
            mpInstance->SafeDelete();
    }
}

bool ObjectStreamable::IsLoadingReady()
{
    return HasOperation(kPerson) ? StreamableBudget::personBudget().IsBudgetValid()
                                 : StreamableBudget::objectBudget().IsBudgetValid();
}

// The order of the tests matters: a forced or urgent object gets 0 whatever it is, an unselected
// person gets 4 even while being placed, and a shell gets 1 even while being placed.
int ObjectStreamable::GetPriority()
{
    StreamingServices& services = GetStreamingServices();
    if (GetStreamingServices().GetObjectData(mpObject, kForceLoadField) == 1 ||
        GetStreamingServices().GetObjectData(mpObject, kUrgentField) == kUrgentValue)
        return 0;
    if (services.IsPerson(mpObject))
        return services.GetSelectedPerson() == mpObject ? 0 : 4;
    if (services.IsShell(mpObject))
        return 1;
    if (services.GetPlacementObject() == mpObject)
        return 0;
    return 2;
}

void ObjectStreamable::SetBaseInstance(EBaseInstance* instance)
{
    // Nothing is checked at run time, so the caller must pass an ITavInstance or null.
    mpInstance = static_cast<ITavInstance*>(static_cast<EInstance*>(instance));
}

EBaseInstance* ObjectStreamable::GetBaseInstance() const
{
    return mpInstance;
}

void ObjectStreamable::DoPreLoad()
{
    // An ordinary object that still has an instance reuses it. An instance prepared by earlier
    // work is put on the object first, which leaves mpInstance null or equal to the current one
    // for DoLoad.
    ITavInstance* current = mpObject->GetITavInstance();
    if (!mpInstance && current && !GetStreamingServices().IsShell(mpObject))
        mpInstance = current; // the object only fades back in
    else if (mpInstance)
        SwitchObjectInstance();
}

void ObjectStreamable::DoLoad()
{
    StreamingServices& services = GetStreamingServices();
    const bool shell = services.IsShell(mpObject);
    // The instance chosen in DoPreLoad is reused, so there is nothing to allocate. Shells go on,
    // since loading one means allocating another instance for it.
    if (mpInstance && mpInstance == mpObject->GetITavInstance() && !shell)
        return;
    // Level 1 is asked for only for shells that have levels of detail; everything else gets 0.
    mpInstance = mpObject->AllocInstance(shell && services.ShellHasLOD(mpObject) ? 1 : 0);
}

void ObjectStreamable::DoPreUnload()
{
    if (!mpInstance)
        return;
    SwitchObjectInstance();
    // Still needed after the switch, which returns early and leaves the pointer set when it
    // already equals the object's instance.
    mpInstance = nullptr;
}

void ObjectStreamable::DoUnLoad()
{
    StreamingServices& services = GetStreamingServices();
    // A shell with levels of detail is replaced by its level 0 instance rather than removed. In
    // the other cases mpInstance stays null, so the finishing step fades the current instance out
    // and leaves the object without one.
    if (!HasOperation(kDestroy) && services.IsShell(mpObject) && services.ShellHasLOD(mpObject))
        mpInstance = mpObject->AllocInstance(0);
}

bool ObjectStreamable::DoPostUnLoad(unsigned int stepCount)
{
    if (!mpObject) // destroyed on an earlier step
        return true;
    // Destruction waits for the fade and the swap, so the object does not vanish while its
    // instance is still shown.
    bool done = FinalizeStreamOperation(stepCount);
    if (done && HasOperation(kDestroy))
    {
        if (mpObject->CanDestroy())
        {
            GetStreamingServices().DestroySimObject(mpObject);
            // Later steps and the destructor test this pointer, so it must not outlive the object.
            mpObject = nullptr;
        }
        else
        {
            // The object cannot go yet, so the request stays open and asks again on the next step.
            done = false;
        }
    }
    return done;
}

bool ObjectStreamable::FinalizeStreamOperation(unsigned int stepCount)
{
    ITavInstance* current = mpObject->GetITavInstance();
    if (stepCount == 0 && mpInstance && mpInstance != current)
    {
        // Alpha goes to 0 before registering, so the new instance is not seen at full strength
        // beside the old one. Both stay registered during the fade.
        mpInstance->SetInstAlpha(0.0f);
        mpObject->RegisterInstance(mpInstance);
        mpInstance->Update();
    }
    if (!HandleFading(current, mpInstance))
        return false;
    // The fade stays at 1 from here on, so the following steps only wait for the old instance to
    // become destroyable.
    if (current && !current->CanDestroy())
        return false;
    SwitchObjectInstance();
    return true;
}

// Makes the prepared instance the object's own. A null mpInstance is valid and strips the object
// of its instance; if both are null or the same, nothing changes and mpInstance keeps its value.
void ObjectStreamable::SwitchObjectInstance()
{
    ITavInstance* current = mpObject->GetITavInstance();
    if ((!mpInstance && !current) || mpInstance == current)
        return;
    if (current)
        mpObject->UnRegisterInstance(current);
    mpObject->SetInstance(mpInstance);
    if (mpInstance)
        mpInstance->SetupLights();
    // The object now holds the instance; clearing the pointer ends this request's claim to it.
    mpInstance = nullptr;
    StreamingServices& services = GetStreamingServices();
    // The selected person has a different instance now, so the selection is made again.
    if (services.GetSelectedPerson() == mpObject)
        services.ReselectPerson(mpObject);
}

// ---------------------------------------------------------------------------
// Mid-lot objects

MidLotStreamable::~MidLotStreamable()
{
    // An instance already handed to the mid-lot object is left alone. The object must still exist
    // whenever an instance is held here.
    if (mpInstance && mpInstance != mpObject->GetInstance())
        mpInstance->SafeDelete();
}

bool MidLotStreamable::IsLoadingReady()
{
    // With a single level of detail and its model already in memory, the load does not have to
    // pass the budget.
    if (!mpObject->HasMultipleLODs() && GetStreamingServices().IsLowResModelLoaded(mpObject))
        return true;
    return mpObject->HasMultipleLODs() ? StreamableBudget::buildingBudget().IsBudgetValid()
                                       : StreamableBudget::smallMidLotBudget().IsBudgetValid();
}

int MidLotStreamable::GetPriority()
{
    return mpObject->HasMultipleLODs() ? 1 : 3;
}

void MidLotStreamable::SetBaseInstance(EBaseInstance* instance)
{
    mpInstance = static_cast<EMidLotInstance*>(instance);
}

EBaseInstance* MidLotStreamable::GetBaseInstance() const
{
    return mpInstance;
}

void MidLotStreamable::DoPreLoad()
{
    EMidLotInstance* current = mpObject->GetInstance();
    // Objects with several levels of detail are treated like shells: they do not reuse the current
    // instance, because DoLoad brings in the high-detail one.
    if (!mpInstance && current && !mpObject->HasMultipleLODs())
        mpInstance = current;
    else if (mpInstance)
        SwitchObjectInstance();
}

void MidLotStreamable::DoLoad()
{
    const bool high = mpObject->HasMultipleLODs();
    // After DoPreLoad an instance held here is the object's current one, so a single-level object
    // needs no new one.
    if (mpInstance && !high)
        return;
    mpInstance =
        GetStreamingServices().AllocMidLotInstance(mpObject, high ? MidLotObject::kHighLOD : MidLotObject::kLowLOD);
}

void MidLotStreamable::DoPreUnload()
{
    if (!mpInstance)
        return;
    SwitchObjectInstance();
    mpInstance = nullptr;
}

void MidLotStreamable::DoUnLoad()
{
    // Without a high-detail model the low-detail instance simply stays.
    if (mpObject->HasMultipleLODs())
        mpInstance = GetStreamingServices().AllocMidLotInstance(mpObject, MidLotObject::kLowLOD);
}

bool MidLotStreamable::FinalizeStreamOperation(unsigned int stepCount)
{
    EMidLotInstance* current = mpObject->GetInstance();
    if (stepCount == 0 && mpInstance && mpInstance != current)
    {
        // Made invisible before it enters the level, as for simulated objects, and only on step 0
        // so that it is added once.
        mpInstance->SetInstAlpha(0.0f);
        GetStreamingServices().AddMidLotInstanceInLevel(mpInstance);
        mpInstance->Update();
    }
    if (!HandleFading(current, mpInstance))
        return false;
    SwitchObjectInstance();
    return true;
}

void MidLotStreamable::SwitchObjectInstance()
{
    EMidLotInstance* current = mpObject->GetInstance();
    if ((!mpInstance && !current) || mpInstance == current)
        return;
    if (current)
        GetStreamingServices().RemoveMidLotInstanceInLevel(current);
    // The old instance has left the level by now, and from here the new one belongs to the mid-lot
    // object.
    mpObject->SetInstance(mpInstance);
    if (mpInstance)
        mpInstance->SetupLights();
    mpInstance = nullptr;
}

// ---------------------------------------------------------------------------
// The memory budget

namespace
{
// Written by the background thread, reset by it at each pass; atomics so a
// test or the main thread may read them too.
std::atomic<bool> s_needToMeasure{true};
// The sizes are 0 until first measured, and 0 cannot exceed a limit.
std::atomic<unsigned int> s_textureLargest{0};
std::atomic<unsigned int> s_modelLargest{0};
} // namespace

void StreamableBudget::ResetLargestFreeBlock()
{
    s_needToMeasure = true;
}

void StreamableBudget::UpdateLargestFreeBlock()
{
    // Between measurements the stored sizes are used again. The flag is not cleared here;
    // IsBudgetValid sets it from its result.
    if (!s_needToMeasure)
        return;
    StreamingServices& services = GetStreamingServices();
    s_textureLargest = services.GetHeapLargestFreeBlock(StreamingServices::kTextureHeap);
    s_modelLargest = services.GetHeapLargestFreeBlock(StreamingServices::kModelHeap);
}

// Free memory and the largest block must both be strictly above the limits, since a heap can have
// plenty free in pieces too small to use. The texture case calls this again with kModel, which
// returns from the first branch, so it nests only once. The stored model size must have been
// updated before.
bool StreamableBudget::IsBudgetValidInHeap(BudgetType type, unsigned int heapFree, unsigned int largestBlock) const
{
    if (type == kModel)
        return heapFree > mModel.freeMemory && largestBlock > mModel.largestBlock;
    if (heapFree > mTexture.freeMemory && largestBlock > mTexture.largestBlock)
        return true;
    // Textures may go to the model heap when it has the room.
    const int modelFree = GetStreamingServices().GetHeapFreeMemory(StreamingServices::kModelHeap);
    return IsBudgetValidInHeap(kModel, static_cast<unsigned int>(modelFree), s_modelLargest);
}

bool StreamableBudget::IsBudgetValid() const
{
    StreamingServices& services = GetStreamingServices();
    // The resource heap is tested first, so a shortage there skips the measuring and leaves the
    // flag as it was.
    if (services.GetHeapFreeMemory(StreamingServices::kResourceHeap) < kMinResourceFree)
        return false;
    UpdateLargestFreeBlock();
    const unsigned int textureFree =
        static_cast<unsigned int>(services.GetHeapFreeMemory(StreamingServices::kTextureHeap));
    const unsigned int modelFree = static_cast<unsigned int>(services.GetHeapFreeMemory(StreamingServices::kModelHeap));
    const bool valid = IsBudgetValidInHeap(kTexture, textureFree, s_textureLargest) &&
                       IsBudgetValidInHeap(kModel, modelFree, s_modelLargest);
    // A pass is followed by an allocation, so measure again; a failure need
    // not be measured again before the next background pass.
    s_needToMeasure = valid;
    return valid;
}

const StreamableBudget& StreamableBudget::personBudget()
{
    // Built on the first call and shared by all later ones; C++ makes this initialization
    // thread-safe.
    static const StreamableBudget budget(BudgetData(400, 256), BudgetData(450, 100));
    return budget;
}

const StreamableBudget& StreamableBudget::objectBudget()
{
    static const StreamableBudget budget(BudgetData(128, 128), BudgetData(64, 25));
    return budget;
}

const StreamableBudget& StreamableBudget::buildingBudget()
{
    static const StreamableBudget budget(BudgetData(256, 256), BudgetData(450, 100));
    return budget;
}

const StreamableBudget& StreamableBudget::smallMidLotBudget()
{
    // Has the same figures as objectBudget but is a separate object, so a change to one does not
    // affect the other.
    static const StreamableBudget budget(BudgetData(128, 128), BudgetData(64, 25));
    return budget;
}

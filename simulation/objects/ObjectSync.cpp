// The handshake by which two objects, usually two persons, wait for each
// other before a joint animation: each names the other as its partner and
// waits until the other has named it back, or gives up after three seconds.
#include "simulation/objects/ObjectPrimitiveServices.h"
#include "simulation/objects/cXObject.h"

namespace
{

constexpr float kGiveUpSeconds = 3.0f;

} // namespace

bool cXObject::SetSyncObject(signed char operand, cXObject* stackObject)
{
    short scope = 0;
    short index = 0;
    GetShortComboValue(static_cast<unsigned char>(operand), &scope, &index);
    short id = 0;
    cXObject* partner = nullptr;
    if (stackObject && stackObject->InterpValue(scope, index, nullptr, nullptr, &id, nullptr) == kPrimTrue)
        partner = GetObjectFromID(id);
    if (!partner || partner == this)
    {
        mpSyncObject = nullptr;
        mSyncWait = 0.0f;
        mWaitingForSync = false;
        return false;
    }
    if (partner != mpSyncObject)
    {
        mpSyncObject = partner;
        mSyncWait = 0.0f;
        mWaitingForSync = true;
    }
    return true;
}

int cXObject::SyncObjectIsReady(signed char operand, float* elapsed)
{
    if (elapsed)
        *elapsed = 0.0f;
    ObjectPrimitiveServices& services = GetObjectPrimitiveServices();
    const int frame = services.GetFrameCounter();
    short scope = 0;
    short index = 0;
    GetShortComboValue(static_cast<unsigned char>(operand), &scope, &index);
    short id = 0;
    cXObject* partner = nullptr;
    if (InterpValue(scope, index, nullptr, nullptr, &id, nullptr) == kPrimTrue)
        partner = GetObjectFromID(id);
    if (!partner || partner == this)
    {
        mpSyncObject = nullptr;
        mSyncWait = 0.0f;
        mWaitingForSync = false;
        mSyncStartFrame = frame;
        return kPrimError;
    }
    if (partner != mpSyncObject)
    {
        mpSyncObject = partner;
        mSyncWait = 0.0f;
        mWaitingForSync = true;
        mSyncStartFrame = frame;
    }
    else
        mSyncWait += services.GetFrameDuration();
    // The wait was counted above; the rest is the partner-set form's, with
    // waiting told as a wait of the tree.
    const int ready = FinishSync(elapsed);
    return ready == 0 ? kPrimWait : ready;
}

int cXObject::SyncObjectIsReady(float* elapsed)
{
    if (elapsed)
        *elapsed = 0.0f;
    mSyncWait += GetObjectPrimitiveServices().GetFrameDuration();
    return FinishSync(elapsed);
}

int cXObject::FinishSync(float* elapsed)
{
    ObjectPrimitiveServices& services = GetObjectPrimitiveServices();
    cXObject* partner = mpSyncObject;
    if (partner && partner->mpSyncObject == this)
    {
        mWaitingForSync = false;
        mSyncWait = 0.0f;
        const int frame = services.GetFrameCounter();
        if (partner->mWaitingForSync)
        {
            // The partner is released on its next check, counting from now.
            partner->mSyncStartFrame = frame;
            return 1;
        }
        for (cXObject* side : {this, partner})
        {
            side->mpSyncObject = nullptr;
            side->mSyncWait = 0.0f;
            side->mWaitingForSync = false;
        }
        if (elapsed && frame > mSyncStartFrame)
            *elapsed = static_cast<float>(frame - mSyncStartFrame) * services.GetFrameDuration();
        return 1;
    }
    if (mSyncWait >= kGiveUpSeconds)
    {
        mWaitingForSync = false;
        mSyncWait = 0.0f;
        return 1;
    }
    return 0;
}

// A director for the primitives' tests: it keeps only the states a shot
// goes through, one update at a time (a cut or blend takes control and
// holds on the next update, an animation locks on the next update, a
// release gives control up on the next update), and counts what it was
// asked.
#pragma once

#include "foundation/math/EMat4.h"
#include "foundation/math/ENCamera.h"
#include "simulation/objects/services/ICameraDirector.h"

class HeadlessCameraDirector : public ICameraDirector
{
public:
    int GetState() const override { return mState; }
    int GetCancelWord() const override { return mCancel; }
    bool GetLetterBox() const override { return mLetterBox; }
    void CancelEnable() override { mCancel = kCancelEnabled; }
    void CancelDisable() override { mCancel = kCancelDisabled; }
    // The player cancels the shot; only while cancelling is enabled.
    void TriggerCancel()
    {
        if (mCancel == kCancelEnabled)
            mCancel = kCancelTriggered;
    }

    void RegisterCurrentCamera(ETavsCam*, bool) override
    {
        mHasDummy = false;
        mAnim = 0;
    }
    void AttachDummy(ENDummy* dummy, EMat4* matrix) override
    {
        mHasDummy = dummy != nullptr;
        if (dummy && dummy->GetPointCount() > 0)
            mDummy = matrix ? dummy->GetPoint(0).transform * *matrix : dummy->GetPoint(0).transform;
    }
    void SetCameraCut(ENCamera*) override { TakeControl(); }
    bool SetCameraCutAnim(int anim) override
    {
        mAnim = static_cast<unsigned int>(anim);
        TakeControl();
        return true;
    }
    void SetCameraInterp(ENCamera*, float, int) override { TakeControl(); }
    bool SetCameraInterpAnim(int anim, float, int, float, const bool* flag) override
    {
        mAnim = static_cast<unsigned int>(anim);
        TakeControl();
        return flag && *flag;
    }
    bool ReleaseToGameCamera() override
    {
        mState = kEasingBack;
        mLetterBox = false;
        ++mReleases;
        return true;
    }
    bool InterpToGameCamera(float, int) override { return ReleaseToGameCamera(); }
    void LetterBox(bool on) override { mLetterBox = on; }
    bool StartAnim(int anim, bool, bool) override
    {
        mAnim = static_cast<unsigned int>(anim);
        mState = kAnimating;
        return true;
    }
    void Update() override
    {
        switch (mState)
        {
        case kCut:
            mState = kHold;
            break;
        case kAnimating:
            mState = kLocked;
            break;
        case kEasingBack:
            mState = kIdle;
            mCancel = kCancelDisabled;
            break;
        default:
            break;
        }
    }

    void SetState(int state) { mState = state; }
    void SetCancelWord(int word) { mCancel = word; }
    bool HasDummy() const { return mHasDummy; }
    const EMat4& GetDummy() const { return mDummy; }
    unsigned int GetAnim() const { return mAnim; }
    int GetShots() const { return mShots; }
    int GetReleases() const { return mReleases; }

private:
    void TakeControl()
    {
        mState = kCut;
        ++mShots;
    }

    int mState = kIdle;
    int mCancel = kCancelDisabled;
    bool mLetterBox = false;
    bool mHasDummy = false;
    EMat4 mDummy;
    unsigned int mAnim = 0;
    int mShots = 0;
    int mReleases = 0;
};

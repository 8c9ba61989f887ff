/*
 * Steps a scripted shot through its states without moving a real camera. Commands set the state at
 * once, and Update moves it on by one stage per call, so callers see a moving or releasing state
 * until the next Update. The getter falls back to a static director, which is built before hooks
 * can be set and so gets its effects later, from SetFrameEffectsHooks.
 */
#include "simulation/objects/services/CameraDirector.h"

namespace
{
CameraDirector::FrameEffectsMaker s_makeEffects = nullptr;
CameraDirector::FrameEffectsFreer s_freeEffects = nullptr;
CameraDirector s_headless;
CameraDirector* s_director = nullptr;
} // namespace

CameraDirector::CameraDirector()
{
    MakeFrameEffects();
}

CameraDirector::~CameraDirector()
{
    FreeFrameEffects();
}

void CameraDirector::MakeFrameEffects()
{
    if (!mpFrameEffects && s_makeEffects)
        mpFrameEffects = s_makeEffects();
}

void CameraDirector::FreeFrameEffects()
{
    if (mpFrameEffects && s_freeEffects)
        s_freeEffects(mpFrameEffects);
    mpFrameEffects = nullptr;
}

void CameraDirector::SetFrameEffectsHooks(FrameEffectsMaker make, FrameEffectsFreer free)
{
    CameraDirector& current = GetCameraDirector();
    // Free before the assignments below replace the freer that belongs to these effects. When
    // current is the headless director, the second call finds a null pointer and does nothing.
    if (!make)
    {
        current.FreeFrameEffects();
        s_headless.FreeFrameEffects();
    }
    s_makeEffects = make;
    s_freeEffects = free;
    s_headless.MakeFrameEffects();
    current.MakeFrameEffects();
}

CameraDirector& GetCameraDirector()
{
    return s_director ? *s_director : s_headless;
}

void SetCameraDirector(CameraDirector* director)
{
    s_director = director;
}

void CameraDirector::TriggerCancel()
{
    if (mCancel == kCancelEnabled)
        mCancel = kCancelTriggered;
}

void CameraDirector::TakeControl()
{
    mState = kMoving;
    ++mShots;
}

void CameraDirector::RegisterCurrentCamera(int, bool)
{
    mHasDummy = false;
    mAnim = 0;
}

void CameraDirector::AttachDummy(const EMat4* dummy, const EMat4* matrix)
{
    // A null dummy clears only the flag; mDummy keeps its last matrix.
    mHasDummy = dummy != nullptr;
    if (dummy)
        mDummy = matrix ? *dummy * *matrix : *dummy;
}

void CameraDirector::SetCameraCut(int)
{
    TakeControl();
}

void CameraDirector::SetCameraCutAnim(unsigned int anim)
{
    mAnim = anim;
    TakeControl();
}

void CameraDirector::SetCameraInterp(int, float, int)
{
    TakeControl();
}

bool CameraDirector::SetCameraInterpAnim(unsigned int anim, float, int, float, bool outFlag)
{
    mAnim = anim;
    TakeControl();
    return outFlag;
}

void CameraDirector::ReleaseToGameCamera()
{
    mState = kReleasing;
    mLetterBox = false;
    ++mReleases;
}

void CameraDirector::InterpToGameCamera(float, int)
{
    ReleaseToGameCamera();
}

void CameraDirector::StartAnim(unsigned int anim, bool, bool)
{
    mAnim = anim;
    mState = kAnimating;
}

void CameraDirector::Update()
{
    // An animation goes from 3 to 4 and stays there; held, locked and idle states wait for a
    // command.
    switch (mState)
    {
    case kMoving:
        mState = kHold;
        break;
    case kAnimating:
        mState = kLocked;
        break;
    case kReleasing:
        mState = kIdle;
        // The cancel word outlasts the release command and is reset here, so cancelling must be
        // enabled again for a later shot.
        mCancel = kCancelDisabled;
        break;
    default:
        break;
    }
}

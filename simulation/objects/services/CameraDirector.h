// The scripted camera director as the trees see it: it takes the camera from
// the player for a shot and gives it back. The presentation layer brings the
// real one; this headless director keeps only the states a shot goes
// through, one update at a time: a cut or blend takes control and holds on
// the next update, an animation started on a held shot locks on the next
// update, a release or blend back gives control up on the next update.
#pragma once

#include "foundation/math/EMat4.h"

class FrameEffectsManager;

class CameraDirector
{
public:
    // The director owns the frame effects from its construction to its
    // destruction. They belong to the renderer, which this library does not
    // link: the game hands in how to make and free them.
    using FrameEffectsMaker = FrameEffectsManager* (*)();
    using FrameEffectsFreer = void (*)(FrameEffectsManager*);
    // Also gives the headless director and the current one their effects
    // (or frees them, when the hooks are taken away).
    static void SetFrameEffectsHooks(FrameEffectsMaker make, FrameEffectsFreer free);

    enum State : int
    {
        kIdle = 0,
        kMoving = 1,
        kHold = 2,
        kAnimating = 3,
        kLocked = 4,
        kReleasing = 5,
        kGameCamera = 8,
    };
    // The cancel word.
    enum Cancel : int
    {
        kCancelDisabled = 0,
        kCancelEnabled = 1,
        kCancelTriggered = 2,
    };

    CameraDirector();
    virtual ~CameraDirector();
    CameraDirector(const CameraDirector&) = delete;
    CameraDirector& operator=(const CameraDirector&) = delete;

    // Null while the game has not handed in its hooks.
    FrameEffectsManager* GetFrameEffectsManager() const { return mpFrameEffects; }

    bool IsInControl() const { return mState != kIdle && mState != kGameCamera; }
    bool IsHoldState() const { return mState == kHold; }
    bool IsLockedState() const { return mState == kLocked; }
    bool GetLetterBox() const { return mLetterBox; }
    void CancelEnable() { mCancel = kCancelEnabled; }
    void CancelDisable() { mCancel = kCancelDisabled; }
    bool IsCancelTriggered() const { return mCancel == kCancelTriggered; }
    // The player cancels the shot; only while cancelling is enabled.
    void TriggerCancel();

    virtual void RegisterCurrentCamera(int camera, bool);
    virtual void AttachDummy(const EMat4* dummy, const EMat4* matrix);
    virtual void SetCameraCut(int camera);
    virtual void SetCameraCutAnim(unsigned int anim);
    virtual void SetCameraInterp(int camera, float time, int type);
    // True when the blend reported the flag the caller asked for.
    virtual bool SetCameraInterpAnim(unsigned int anim, float time, int type, float secondTime, bool outFlag);
    virtual void ReleaseToGameCamera();
    virtual void InterpToGameCamera(float time, int type);
    virtual void LetterBox(bool on) { mLetterBox = on; }
    virtual void StartAnim(unsigned int anim, bool, bool);
    // One step of the presentation: a moving shot holds, an animation locks
    // at its end, a release completes.
    virtual void Update();

    // For those who drive the director by hand.
    int GetState() const { return mState; }
    void SetState(int state) { mState = state; }
    int GetCancelWord() const { return mCancel; }
    void SetCancelWord(int word) { mCancel = word; }
    bool HasDummy() const { return mHasDummy; }
    unsigned int GetAnim() const { return mAnim; }
    int GetShots() const { return mShots; }
    int GetReleases() const { return mReleases; }

private:
    void TakeControl();
    void MakeFrameEffects();
    void FreeFrameEffects();

    FrameEffectsManager* mpFrameEffects = nullptr;

    int mState = kIdle;
    int mCancel = kCancelDisabled;
    bool mLetterBox = false;
    bool mHasDummy = false;
    EMat4 mDummy;
    unsigned int mAnim = 0;
    int mShots = 0;
    int mReleases = 0;
};

// The director the primitives use; null restores the headless one.
CameraDirector& GetCameraDirector();
void SetCameraDirector(CameraDirector* director);

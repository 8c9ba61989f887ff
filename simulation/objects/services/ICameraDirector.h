// The scripted camera director as the trees see it: it takes the camera from
// the player for a shot and gives it back. The presentation layer brings the
// director itself and installs it; until then (and in a run without a
// presentation) the director is idle: never in control, every command
// ignored.
#pragma once

class ETavsCam;
class ENCamera;
class ENDummy;
class EMat4;
class FrameEffectsManager;

class ICameraDirector
{
public:
    // The director's states.
    enum State : int
    {
        kIdle = 0,
        kLocked = 1,
        kHold = 2,
        kCut = 3,
        kEasingBack = 4,
        kEasingToShot = 5,
        kAnimating = 6,
        kEasingBackAfterCancel = 7,
        kSocial = 8,
    };
    // The cancel word.
    enum Cancel : int
    {
        kCancelDisabled = 0,
        kCancelEnabled = 1,
        kCancelTriggered = 2,
    };
    // How an easing's float is read.
    enum CamDirInterpType : int
    {
        CamDirInterpBySpeed = 0,
        CamDirInterpByTime = 1,
    };

    ICameraDirector() = default;
    virtual ~ICameraDirector();
    ICameraDirector(const ICameraDirector&) = delete;
    ICameraDirector& operator=(const ICameraDirector&) = delete;

    virtual int GetState() const { return kIdle; }
    virtual int GetCancelWord() const { return kCancelDisabled; }
    bool IsInControl() const { return GetState() != kIdle && GetState() != kSocial; }
    bool IsHoldState() const { return GetState() == kHold; }
    bool IsLockedState() const { return GetState() == kLocked; }
    bool IsCancelTriggered() const { return GetCancelWord() == kCancelTriggered; }

    // The console's frame effects; null without a presentation.
    virtual FrameEffectsManager* GetFrameEffectsManager() const { return nullptr; }
    virtual bool GetLetterBox() const { return false; }

    virtual void CancelEnable() {}
    virtual void CancelDisable() {}
    virtual void RegisterCurrentCamera(ETavsCam*, bool) {}
    virtual void AttachDummy(ENDummy*, EMat4*) {}
    virtual void SetCameraCut(ENCamera*) {}
    virtual bool SetCameraCutAnim(int) { return false; }
    virtual void SetCameraInterp(ENCamera*, float, int) {}
    virtual bool SetCameraInterpAnim(int, float, int, float, const bool*) { return false; }
    virtual bool ReleaseToGameCamera() { return false; }
    virtual bool InterpToGameCamera(float, int) { return false; }
    virtual void LetterBox(bool) {}
    virtual bool StartAnim(int, bool, bool) { return false; }
    // Once a frame.
    virtual void Update() {}
};

// The director the primitives use; null restores the idle one.
ICameraDirector& GetCameraDirector();
void SetCameraDirector(ICameraDirector* director);
// The one set, or null while the idle one answers.
ICameraDirector* GetInstalledCameraDirector();

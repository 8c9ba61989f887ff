// Live mode, the game mode in which a lot is played: each frame the lot's
// presentation, the simulator, the tutorials, the camera director, the
// rooms and sprites, the interactors and cameras move on; the saves, the
// change of house and the quit to the main menu that the game asks for are
// answered here; and the lot is drawn. Not started until the live-mode start
// (flow state 19) has run; a change of house runs flow state 20.
#pragma once

#include "game/states/level/EGameStateMan.h"

class CameraDirector;
class EResource;

// What live mode moves and draws of the lot's presentation. The game fills
// it from its displayed lot and the player's camera; without one nothing is
// shown and the lot's world only ticks.
class LiveModePresentation
{
public:
    virtual ~LiveModePresentation() = default;
    // Whether a lot is shown (the globals' current house).
    virtual bool HasHouse();
    // The director and the player camera become the game's.
    virtual void InstallCamera() {}
    virtual void UpdateHouse(float /*dt*/) {}
    virtual void UpdateDirector(float /*dt*/) {}
    virtual void UpdateRoomsAndSprites(float /*dt*/) {}
    virtual void UpdatePictureInPicture(float /*dt*/) {}
    // The camera manager's step; true when the first camera moved.
    virtual bool UpdateCameras(float /*dt*/) { return false; }
    // The sound player hears that the view changed.
    virtual void ViewChanged() {}
    virtual void CenterOnSelectedTav() {}
    // The lot through the player camera, and the frame while leaving.
    virtual void DrawMain(ERC* /*rc*/) {}
    virtual void DrawBlankFrame() {}
    virtual void DrawPauseOverlay(ERC* /*rc*/) {}
    virtual void DrawStoryModePrompt(ERC* /*rc*/) {}
    // The background takes the colour of the sun.
    virtual void TakeSunColour() {}
    // The selection markers come up with the lot's start and go when the
    // lot is left.
    virtual void StartMarkers();
    virtual void ShutdownMarkers();
};

class ELiveMode : public EGameState
{
public:
    // A quit tears the lot down over frames: no more objects are killed
    // in one.
    static constexpr int kKillsPerFrame = 51;
    // The loading screens live mode announces.
    static constexpr int kQuitLoading = 1;
    static constexpr int kSaveAndLeaveLoading = 7;
    // The flow states it calls.
    static constexpr int kStartState = 19;
    static constexpr int kChangeHouseState = 20;
    // Game seconds.
    static constexpr int kFirstTutorialDelay = 7200;
    static constexpr int kNextTutorialDelay = 600;
    static constexpr float kIntroSeconds = 10.0f;

    explicit ELiveMode(LiveModePresentation* presentation = nullptr);
    ~ELiveMode() override;

    void Init(int newId) override;
    void Update() override;
    void Draw(ERC* rc) override;
    void Reset(int newId) override;

    // Only when it answers true does the frame run.
    bool IsReadyForUpdate();
    void GotoStartMode();
    void QuitToMainMenu();
    void ChangeHouse();
    void UpdateTutorials();
    void TriggerIntroCamera(CameraDirector* director);
    // The selection markers, as the presentation keeps them.
    void StartMarkers() { mpPresentation->StartMarkers(); }
    void ShutdownMarkers() { mpPresentation->ShutdownMarkers(); }
    void UpdateIntroCamera();

    // The level's shaders and tables come and go with the lot.
    static void LoadLevelGlobalData();
    static void UnloadLevelGlobalData();

    // The game's presentation comes with the lot it shows; null: none.
    void SetPresentation(LiveModePresentation* presentation) { mpPresentation = presentation ? presentation : &mNone; }

    bool IsInitialized() const { return mInitialized; }
    void SetInitialized(bool on) { mInitialized = on; }
    bool IsCameraLocked() const { return mCameraLocked; }
    void SetCameraLocked(bool on) { mCameraLocked = on; }
    bool IsCameraHandedOff() const { return mCameraHandedOff; }
    void SetCameraHandedOff(bool on) { mCameraHandedOff = on; }
    bool IsGoingToNeighborhood() const { return mGoingToNeighborhood; }
    void SetGoingToNeighborhoodMode(bool on) { mGoingToNeighborhood = on; }
    void SetReleasePausePending(bool on) { mReleasePausePending = on; }
    bool IsReleasePausePending() const { return mReleasePausePending; }
    void SetPauseOverlay(bool on) { mPauseOverlay = on; }
    bool IsLit() const { return mLit; }
    int GetIntroStep() const { return mIntroStep; }
    void SetIntroStep(int step) { mIntroStep = step; }
    float GetIntroTimer() const { return mIntroTimer; }
    void SetIntroTimer(float seconds) { mIntroTimer = seconds; }
    // The frame's game time: 0 while the camera is handed off or the game
    // is paused.
    float GetGameDt() const { return mGameDt; }

private:
    void SaveRequests();
    void UpdateFreeWill();
    void EndIntro(bool finishLoading);
    // The intro's scripted shot starts (false when there is none to play),
    // and hands the camera back to the game.
    bool StartIntroCamera();
    bool EndIntroCamera();

    LiveModePresentation* mpPresentation;
    LiveModePresentation mNone;
    int mIntroStep = 0;
    float mIntroTimer = 0.0f;
    int mTutorialTime = 0;
    bool mReleasePausePending = false;
    bool mPauseOverlay = false;
    bool mGoingToNeighborhood = false;
    bool mCameraHandedOff = false;
    bool mInitialized = false;
    bool mCameraLocked = true;
    bool mLit = false;
    EResource* mpEmptyShader = nullptr;
    int mValue = -1;
    float mGameDt = 0.0f;
    // The story-mode prompt's blink.
    float mBlinkTime = 0.0f;
    bool mBlinkOn = false;
};

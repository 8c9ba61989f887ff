// A camera with a scripted world around it: the selected tav, its
// interactor, the director, the frame time and player 0's controller are
// whatever the test says, and the shared tuning is restored afterwards.
#pragma once

#include "engine/console/input/EControllerManager.h"
#include "presentation/camera/CameraServices.h"
#include "presentation/camera/ETavsCam.h"
#include "simulation/objects/services/ICameraDirector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

// The getters return the public fields, so a test moves the cursor or changes story by writing
// them, even between two frames.
class ScriptedInteractor : public InteractorModule::CameraInteractor
{
public:
    int GetType() const override { return type; }
    EVec3 GetPosition() const override { return cursor; }
    int GetActualStory() const override { return story; }

    int type = InteractorModule::kDirectControl;
    EVec3 cursor;
    int story = 1;
};

// Answers the camera's questions about the world from public fields. The defaults describe an
// empty one: no simulator, tav, interactor or ground. Questions with no field behind them get a
// fixed answer.
class ScriptedServices : public CameraServices
{
public:
    bool HasSimulator() override { return simulator; }
    bool IsSimulatorPaused() override { return pauses > 0; }
    int GetPauseCount() override { return pauses; }
    float GetFrameTime() override { return frameTime; }
    void IncPause() override
    {
        // The net count alone can't tell a balanced pair from no pause at all. After one pause and
        // its release, pauses is 0 while pausesTaken and pausesReleased are both 1.
        ++pauses;
        ++pausesTaken;
    }
    void ReleasePause() override
    {
        --pauses;
        ++pausesReleased;
    }
    bool IsSimulatorStalled() override { return false; }
    float GetSpeedMultiplier() override { return 1.0f; }
    int GetGameSeconds() override { return gameSeconds; }
    float GetSystemSeconds() override { return systemSeconds; }
    // A fixed walk through -1..1.
    float SignedRandom() override
    {
        // A fixed sequence makes shakes and noise repeatable, and it includes both extremes, -1
        // and 1. The eighth call starts over at 0.9.
        static constexpr float kValues[] = {0.9f, -0.7f, 0.3f, -1.0f, 0.5f, 1.0f, -0.2f};
        return kValues[randomIndex++ % 7];
    }
    bool IsAuthorMode() override { return authorMode; }
    bool IsTeleportPending() override { return teleportPending; }
    // The real director answers once a test installs one.
    bool IsDirectorInControl() override
    {
        // The flag lets a test claim control without a director. Otherwise the installed one is
        // asked, after the null check, because GetCameraDirector returns a reference.
        return director || (GetInstalledCameraDirector() && GetCameraDirector().IsInControl());
    }
    bool GetSelectedTav(CameraTav& out) override
    {
        // Without a tav `out` is left untouched, so callers must go by the result.
        if (!tav)
            return false;
        out = *tav;
        return true;
    }
    InteractorModule::CameraInteractor* GetPlayerInteractor(int player, int type) override
    {
        if (player != 0 || !hasInteractor)
            return nullptr;
        // A request for kAnyInteractor matches whatever type is scripted; other requests need the
        // exact type.
        return type == InteractorModule::kAnyInteractor || type == interactor.type ? &interactor : nullptr;
    }
    bool IsDirectOrSocialInteractorActive() override { return hasInteractor && interactor.type == 0; }
    bool IsDirectInteractorActive() override { return hasInteractor && interactor.type == 0; }
    // Stories count from 1 and are 3 units high: story 1 is at 0 and story 3 at 6.
    float GetElevatedHeightOfStory(int story) override { return (story - 1) * 3.0f; }
    int GetRoomID(const InteractorModule::CameraInteractor&) override { return room; }
    bool GetWorldSize(int& w, int& h) override
    {
        w = 64;
        h = 64;
        return true;
    }
    // A border of one unit inside the 64 by 64 world counts as outside. The lower edge is
    // inclusive and the upper exclusive, so 1 is inside and 63 is not.
    bool IsOutOfWorld(const EVec3& p) override { return p.x < 1.0f || p.y < 1.0f || p.x >= 63.0f || p.y >= 63.0f; }
    bool GetBuildableStoryHeight(const EVec3&, int, float&) override { return false; }
    bool FindGroundDown(const EVec3&, float, float& height, RaycastLastHit*) override
    {
        // The ground is flat and the same everywhere, whatever point is asked about; with none set
        // the search misses and leaves `height` alone.
        if (!ground)
            return false;
        height = *ground;
        return true;
    }
    bool FindGroundAlong(const EVec3&, const EVec3&, EVec3&, float&) override { return false; }
    void GetScreen(float& w, float& h, float& aspect) override
    {
        w = 640.0f;
        h = 480.0f;
        aspect = 640.0f / 480.0f;
    }

    bool simulator = false;
    int pauses = 0;
    int pausesTaken = 0;
    int pausesReleased = 0;
    int gameSeconds = 0;
    float systemSeconds = 0.0f;
    unsigned randomIndex = 0;
    bool authorMode = false;
    bool teleportPending = false;
    float frameTime = 0.1f;
    bool director = false;
    std::optional<CameraTav> tav;
    bool hasInteractor = false;
    ScriptedInteractor interactor;
    int room = 0;
    std::optional<float> ground;
};

class CameraTest : public testing::Test
{
protected:
    // The tuning is static and shared by all cameras, so each test starts from fresh values.
    // Services, manager and pad are installed before camera.Init, so that whatever it reads from
    // them is scripted.
    void SetUp() override
    {
        ETavsCam::s_params = TavsCameraParameters();
        ETavsCam::s_newControlParms = NewControlParms();
        SetCameraServices(&services);
        mSavedManager = _pCtrlMan;
        mSavedPad = EControllerManager::_ctrlPads[0];
        _pCtrlMan = &manager;
        EControllerManager::_ctrlPads[0] = &pad;
        camera.Init();
    }
    // The manager, pad and services are members that die with the fixture, so no global may still
    // point at them afterwards.
    void TearDown() override
    {
        SetCameraServices(nullptr);
        _pCtrlMan = mSavedManager;
        EControllerManager::_ctrlPads[0] = mSavedPad;
        ETavsCam::s_params = TavsCameraParameters();
        ETavsCam::s_newControlParms = NewControlParms();
    }

    // A selected tav standing at a point, with an animator, and the
    // stand-in interactor on it.
    CameraTav& SelectTav(const EVec3& at)
    {
        CameraTav tav;
        tav.position = at;
        // The centre of the tile under the tav, on the floor whatever its height: (10.2, 7.9, 3)
        // gives (10.5, 7.5, 0).
        tav.tilePosition = EVec3(std::floor(at.x) + 0.5f, std::floor(at.y) + 0.5f, 0.0f);
        tav.hasAnimator = true;
        services.tav = tav;
        services.hasInteractor = true;
        services.interactor.cursor = at;
        // Refers to the copy held by the services, not the local one, so a test can go on changing
        // the tav and the camera sees it.
        return *services.tav;
    }

    // One frame of player 0's controller: buttons held and stick 0.
    void Stick(std::uint32_t buttons, float x, float y)
    {
        // Each call describes the whole controller: old data is reset, the new fed in, and Update
        // comes last to process it.
        pad.ResetControllerData(true);
        pad.UpdateButtonData(buttons);
        pad.UpdateStickData(0, 0, x);
        pad.UpdateStickData(0, 1, y);
        pad.Update();
    }

    static constexpr std::uint32_t kCameraButton = 0x400;

    // Members are destroyed in reverse order, so the camera goes before the pad, manager and
    // services declared ahead of it.
    ScriptedServices services;
    EControllerManager manager;
    EController pad;
    ETavsCam camera;

private:
    EControllerManager* mSavedManager = nullptr;
    EController* mSavedPad = nullptr;
};

inline bool Near(const EVec3& a, const EVec3& b, float tolerance = 1e-4f)
{
    // A NaN in either vector makes a comparison false, so it never counts as near.
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

inline bool Finite(const EVec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

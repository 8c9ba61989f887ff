// The game as a test sets it up for the sound manager: a camera or none, an
// interactor or none, the flow state, the edited person, a house or none,
// live mode or none and the debug option "enable_sound"; installed for the
// test's life.
#pragma once

#include "audio/manager/AudioGameServices.h"

#include <cstring>

class FakeAudioGame : public AudioGameServices
{
public:
    FakeAudioGame() { SetAudioGameServices(this); }
    ~FakeAudioGame() override { SetAudioGameServices(nullptr); }
    FakeAudioGame(const FakeAudioGame&) = delete;
    FakeAudioGame& operator=(const FakeAudioGame&) = delete;

    bool GetPlayerCamera(EVec3& e, EVec3& t, EVec3& d) override
    {
        e = eye;
        t = target;
        d = toEye;
        return camera;
    }
    bool GetActiveInteractorPosition(EVec3& p) override
    {
        p = interactorAt;
        return interactor;
    }
    int GetFlowState() override { return flow; }
    unsigned int GetEditedPersonGender() override { return gender; }
    bool GetDebugOption(const char* name, bool fallback) override
    {
        return std::strcmp(name, "enable_sound") == 0 ? soundOn : fallback;
    }

    bool HasCurrentHouse() override { return house; }
    bool IsLiveModeRunning() override { return liveMode; }

    bool camera = false;
    bool house = false;
    bool liveMode = false;
    EVec3 eye{0.0f, 0.0f, 0.0f};
    EVec3 target{0.0f, 1.0f, 0.0f};
    EVec3 toEye{0.0f, -1.0f, 0.0f};
    bool interactor = false;
    EVec3 interactorAt{0.0f, 0.0f, 0.0f};
    int flow = 0;
    unsigned int gender = 0x1000;
    bool soundOn = true;
};

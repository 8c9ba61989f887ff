// Stands in for everything above the tav maker: records what the scene and
// the renderer ask of the room, the mirror, the lights and the sound, and
// answers the controller's commands from a set the test holds.
#pragma once

#include "appearance/mak/MakSceneHost.h"
#include "appearance/mak/MakViews.h"
#include "appearance/record/MakGameServices.h"
#include "engine/core/EScene.h"

#include <set>
#include <string>
#include <vector>

// Installs itself as the global host for as long as it lives, and clears the pointer on the way
// out. Only one should be alive at a time, and it has to be created before the scene's Init runs.
class RecordingSceneHost : public MakSceneHost
{
public:
    RecordingSceneHost() { SetMakSceneHost(this); }
    ~RecordingSceneHost() override { SetMakSceneHost(nullptr); }

    bool LoadRoom(unsigned int, float hours) override
    {
        // std::to_string prints a float with six decimals, so nine o'clock is logged as
        // "9.000000"; expected strings must be written that way.
        Log("load room at " + std::to_string(hours));
        return roomLoads;
    }
    void ReleaseRoom() override { Log("release room"); }
    void UpdateRoom(float hours, float) override { Log("update room at " + std::to_string(hours)); }
    void DrawRoomLevel(ERC*, const EMat4& model) override
    {
        // A negative first element means that the matrix flips the x axis, which is how the
        // mirror's pass is told from the plain one.
        Log(model.m[0][0] < 0.0f ? "draw room mirrored" : "draw room");
    }
    bool GetRoomLights(const EVec3&, ELights& lights) override
    {
        // A single light marks the lights as the room's, since a tav's own lighting uses four.
        lights.numDirLights = 1;
        return hasLevel;
    }
    // Keeps a copy instead of logging, because the caller's lights may be gone by the time a test
    // looks. Each call overwrites the last one.
    void SetLights(ERC*, ELights* lights) override { lastLights = *lights; }
    void StartWeather(float) override { Log("weather"); }
    void StartAmbientScore(const char* name) override { Log(std::string("score ") + name); }
    void PlaceAmbientListener(int, const EVec3& position, const EVec3&) override
    {
        Log("listener " + std::to_string(position.y));
    }
    void SetGameSoundMode(int mode) override { Log("sound mode " + std::to_string(mode)); }
    bool CreateMirror(const EVec3*, unsigned int) override
    {
        Log("mirror");
        return true;
    }
    void StartMirror(ERC*) override { Log("start mirror"); }
    void StopMirror(ERC*) override { Log("stop mirror"); }
    // Commands are compared by number only and the second argument is ignored, so a held command
    // counts for whoever asks.
    bool IsCommandHeld(unsigned int command, unsigned int) override { return held.count(command) != 0; }
    void RenderTav(ERC*, MakTavRenderer*, const EMat4*, int) override { Log("render tav"); }
    int GetCreateAFamilyTargetMode() override { return familyMode; }
    void PlaySound(const char* name, float) override { Log(std::string("sound ") + name); }

    void Log(const std::string& what) { log.push_back(what); }

    std::vector<std::string> log;
    std::set<unsigned int> held;
    bool roomLoads = true;
    bool hasLevel = true;
    int familyMode = -1;
    ELights lastLights;
};

// Answers the mode for its one key and 0 for all others. A test changes the mode by writing the
// field, with no event or notification.
class ModeServices : public MakGameServices
{
public:
    ModeServices() { SetMakGameServices(this); }
    ~ModeServices() override { SetMakGameServices(nullptr); }
    int UIDBGetInt(const char* key) override { return std::string(key) == "MAK_mode" ? mode : 0; }
    int mode = 0;
};

// Neither pointer is owned: a test points them at its own objects, and null stands for nobody
// being edited. States asked for are only recorded, so setting one has no further effect.
class TavView : public UI::CreateATavViewBase
{
public:
    MakTavDescription* GetTavDesc() const override { return record; }
    MakTavRenderer* GetTavRenderer() const override { return renderer; }
    void SetState(eCSViewStates state) override { states.push_back(state); }

    MakTavDescription* record = nullptr;
    MakTavRenderer* renderer = nullptr;
    std::vector<int> states;
};

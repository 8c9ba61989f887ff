// The running game as the HUD screens see it, held in plain fields: a
// simulator that counts its pauses and speeds, a selected tav that rests,
// kite-surfs and cancels as told, a pointer and a fast-forward button, the
// lot's objects and draws for a fire, the fire meter, and the dialogs and
// answers of the kick-out screen. And an arbiter that answers as told.
#pragma once

#include "tests/support/FakeInGameTarget.h"
#include "ui/core/menus/FlashPiMenu.h"
#include "ui/core/screens/InGameTarget.h"
#include "ui/screens/system/hud/HUDServices.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace hudtest
{

// Answers the HUD's questions from public fields and records its requests in counters and lists. A
// test sets a field, runs an update and compares the records, so the HUD's own logic is the only
// thing that moves between the two. The pie menu and live mode have small fakes of the same kind,
// which the arbiter hands out as shared pointers. Requests that the tests do not look at have
// empty bodies or fixed answers.
struct FakeHUDGame : HUDServices
{
    bool HasSimulator() override { return simulator; }
    // pauses is the balance and falls again on release, while pauseRequests only grows. Together
    // they tell a single pause that was released from several that were.
    void IncPause() override
    {
        ++pauses;
        ++pauseRequests;
    }
    void ReleasePause() override { --pauses; }
    // pausedElsewhere stands for a pause that the HUD did not ask for, so the balance stays
    // untouched.
    bool IsPaused() override { return pauses > 0 || pausedElsewhere; }
    int GetSpeed() override { return speed; }
    // Only speeds set through this call reach the list; a test that writes the field directly
    // leaves no trace there.
    void SetSpeed(int value) override
    {
        speed = value;
        speeds.push_back(value);
    }
    void NotifyTavOfCancel() override { ++cancelNotices; }
    // The range check matches the 48 globals held below; an index outside it reads as 0.
    short GetSimGlobal(int index) override { return index >= 0 && index < 48 ? globals[index] : 0; }
    bool IsAuthorMode() override { return false; }
    bool IsFastForwardEnabled() override { return fastForwardEnabled; }
    bool IsPointerReadingStopped() override { return false; }
    bool IsWideScreen() override { return false; }
    float FrameSeconds() override { return 1.0f / 30.0f; }
    bool HasSelectedTav() override { return tav; }
    bool IsTavResting() override { return resting; }
    bool IsTavKiteSurfing() override { return kiteSurfing; }
    bool CancelTavLastAction() override
    {
        // Counts the attempt whether or not it succeeds.
        ++cancels;
        return cancelSucceeds;
    }
    void AttachTavToHUD(bool attach) override { attached.push_back(attach); }
    void CloseObjectActionMenu() override { ++menuCloses; }
    Neighbor* GetSelectedRecord() override { return record; }
    Family* GetSelectedFamily() override { return family; }
    bool IsFastForwardHeld(unsigned int) override { return held; }
    bool ReadPointer(float& x, float& y) override
    {
        // The position is filled in even when the answer is false, so a test may set either
        // without the other.
        x = pointerX;
        y = pointerY;
        return pointer;
    }
    bool IsPointerInputBlocked() override { return false; }
    bool IsGenericDialogActive() override { return false; }
    void Rumble() override { ++rumbles; }
    void SetCursorAlpha(float) override {}
    // One fixed handle is enough, as removing a filter does nothing here.
    unsigned int AddPlayerFilter(const char*, unsigned int, const int*, int) override { return 7; }
    void RemovePlayerFilter(unsigned int) override {}
    void PlaySound(const char* name) override { sounds.emplace_back(name); }
    bool IsLiveModeShowing() override { return liveShowing; }
    float GetFireMeterUsage() override { return meter; }
    bool IsBuildPastFireCodeOn() override { return buildPast; }
    void SpawnFirecodeDialog(const char* key) override { warnings.emplace_back(key); }
    void ShowYesNoWindow(const char* key, const CBFunctor1<int>& callback, int caller) override
    {
        questions.emplace_back(key);
        // The callback is kept and not run, so a test can answer the question at a moment of its
        // choosing.
        answer = callback;
        questionCaller = caller;
    }
    void SetDialogReturnCode(int code) override { returnCodes.push_back(code); }
    void DespawnTav(short id) override { despawned.push_back(id); }
    ObjSelector* FindFireSelector(unsigned int guid) override
    {
        // Recorded before the answer, so the id asked for can be checked even when no fire object
        // is found.
        fireGuid = guid;
        return fireKind;
    }
    std::vector<FireCandidate> GetActiveLotObjects() override { return lot; }
    // Hands out the scripted rolls in order and 99 once they run out: with rolls {15, 2} three
    // calls give 15, 2, 99. Each call counts as a draw, so a test can tell how many objects were
    // tried.
    int Rand() override
    {
        ++draws;
        if (rolls.empty())
            return 99;
        const int roll = rolls.front();
        rolls.pop_front();
        return roll;
    }
    // Only the burning object is kept; the selector was already chosen through fireKind.
    void StartFireAt(cXObject* object, ObjSelector*) override { fires.push_back(object); }

    bool simulator = true;
    int pauses = 0;
    int pauseRequests = 0;
    bool pausedElsewhere = false;
    int speed = 0;
    std::vector<int> speeds;
    int cancelNotices = 0;
    short globals[48] = {};
    bool fastForwardEnabled = true;
    bool tav = true;
    bool resting = false;
    bool kiteSurfing = false;
    bool cancelSucceeds = true;
    int cancels = 0;
    int menuCloses = 0;
    std::vector<bool> attached;
    Neighbor* record = nullptr;
    Family* family = nullptr;
    bool held = false;
    bool pointer = true;
    float pointerX = 0.0f;
    float pointerY = 0.0f;
    int rumbles = 0;
    std::vector<std::string> sounds;
    bool liveShowing = true;
    float meter = 0.0f;
    bool buildPast = false;
    std::vector<std::string> warnings;
    std::vector<std::string> questions;
    CBFunctor1<int> answer;
    int questionCaller = 0;
    std::vector<int> returnCodes;
    std::vector<short> despawned;
    // Null by default, meaning the game has no fire object; a fire test has to set it.
    ObjSelector* fireKind = nullptr;
    unsigned int fireGuid = 0;
    std::vector<FireCandidate> lot;
    std::deque<int> rolls;
    int draws = 0;
    std::vector<cXObject*> fires;
};

// The pie menu as far as the HUD asks it.
struct FakePieMenu : UI::PieMenuView
{
    // The calls that build the menu are ignored, since the HUD tests look only at its state and at
    // how often it is closed.
    void AddMenu(cXObject*, const BString2&, unsigned int, ERShader*, bool) override {}
    void AddMenuItem(cXObject*, const Interaction&, const BString2&, unsigned int, ERShader*, bool, bool) override {}
    void CompleteMenu() override {}
    int ShowMenu(bool) override { return 1; }
    void Set2LineMoreEnable(bool) override {}
    bool IsObjectInMenu(cXObject*) override { return false; }
    bool IsMenuAvailable() override { return available; }
    bool IsMenuInvisibleLongEnough() override { return hiddenLongEnough; }
    // Counts the close whatever the flags say, and leaves available as it is.
    void CloseMenu(bool, bool, bool) override { ++closes; }
    bool available = true;
    bool hiddenLongEnough = true;
    int closes = 0;
};

// Keeps each speed state it is told, in order, so a repeated notice would show as a repeated
// entry.
struct FakeLiveMode : UI::LiveModeView
{
    float GetSuperMoodStartValue() override { return 0.8f; }
    void NotifySimulatorSpeedChanged(int state) override { shown.push_back(state); }
    std::vector<int> shown;
};

// The arbiter allows what it is told and holds the menu and live mode.
struct FakeArbiter : FakeInGameTarget
{
    // Returns a shared pointer, so a test can keep the menu after the arbiter lets go of it, or
    // reset the field to act as an arbiter without one.
    std::shared_ptr<UI::PieMenuView> GetPieMenu() override { return menu; }
    std::shared_ptr<UI::LiveModeView> GetLiveMode() override { return live; }

    std::shared_ptr<FakePieMenu> menu = std::make_shared<FakePieMenu>();
    std::shared_ptr<FakeLiveMode> live = std::make_shared<FakeLiveMode>();
};

} // namespace hudtest

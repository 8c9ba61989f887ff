// The town map against a game whose every answer the test sets: a camera
// that projects a world point to its offset from the camera's target (the
// target at the middle of the screen), a stick the test pushes, the weather
// and lighting switches noted, the message
// windows kept with their answers for the test to give, and a household
// whose inventory copies and moodlets are counted.
#pragma once

#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/record/Neighbor.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/live/town/TownFixture.h"
#include "ui/core/base/UIRouter.h"
#include "ui/screens/live/town/TownViewServices.h"
#include "ui/screens/live/town/TownViewTarget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace towntest
{

// Cuts each character to one byte, which is right only for plain ASCII text such as string keys.
inline std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// Setters store their argument and getters hand it back, so a test can prepare an answer through
// the fields below and afterwards read there what the view asked for.
struct FakeGame : UI::TownViewServices
{
    bool HasCamera() override { return camera; }
    CameraLimits GetCameraLimits() override { return limits; }
    void SetCameraLimits(const CameraLimits& to) override { limits = to; }
    int GetCameraMode() override { return mode; }
    void SetCameraMode(int to) override { mode = to; }
    CameraPose GetCameraPose() override { return pose; }
    void ForceCameraPosition(const CameraPose& to) override
    {
        pose = to;
        // Zoom is kept apart from the pose, so a forced pose has to bring its zoom along. SetZoom,
        // by contrast, changes only the separate value.
        zoom = to.zoom;
    }
    float GetZoom() override { return zoom; }
    // Clamped to the limits in force at the moment of the call, so the order of SetCameraLimits
    // and SetZoom matters.
    void SetZoom(float to) override { zoom = std::clamp(to, limits.minZoom, limits.maxZoom); }
    float GetActualZoomRatio() override { return 0.0f; }
    void UpdateCameraLookAtManually(const EVec3& target) override
    {
        pose.target = target;
        // Counted because a move to the same target would leave no trace in the pose.
        ++lookAtUpdates;
    }
    bool TransformToScreen(const EVec3& world, EVec2& screen) override
    {
        // One world unit is one pixel, and height is ignored. With the target at (256, 256), a lot
        // centred on (160, 120) lands at 160 - 256 + 320 = 224 and 120 - 256 + 240 = 104.
        screen = EVec2(world.x - pose.target.x + 320.0f, world.y - pose.target.y + 240.0f);
        return true;
    }
    // A square of 512 units, so its middle is (256, 256).
    EBound3 GetWorldBounds() override { return {EVec3{0, 0, 0}, EVec3{512, 512, 0}}; }

    void ForceDisableFog(bool disable) override { fogDisabled = disable; }
    int GetFogLevel() override { return fog; }
    void SetFogLevel(int level) override { fog = level; }
    void SetWeatherTimeOverride(bool on, GameTime) override { weatherOverride = on; }
    void SuspendWeather() override { weatherSuspended = true; }
    void ResumeWeather(GameTime) override { weatherSuspended = false; }
    void UseLightingOverride(bool on) override { lightingOverride = on; }
    void SetNormalSpeed() override {}
    Stick ReadStick(unsigned int) override { return stick; }
    // A fixed step makes movement depend on the number of updates alone: ten updates make one
    // second.
    float FrameSeconds() override { return 0.1f; }

    Neighbor* GetSelectedRecord() override { return tav; }
    bool GetTavPosition(EVec3& at) override
    {
        // Without a tav the position is left untouched, so the caller must look at the result
        // first.
        if (!tav)
            return false;
        at = tavAt;
        return true;
    }
    bool IsTavTiedDown() override { return tiedDown; }
    void GetFriends(std::vector<std::pair<Neighbor*, int>>& out) override { out = friends; }
    void GetOpportunityTargets(std::vector<OpportunityTarget>& out) override { out = opportunities; }
    std::u16string GetUserName(const Neighbor*, bool) override { return u"Moss"; }
    Family* GetPlayerFamily(Neighbor*& neighbour) override
    {
        // The neighbor is handed out even when it is null; the family is then null too.
        neighbour = tav;
        return tav ? tav->GetFamily() : nullptr;
    }
    void PrepareVehicle(short id) override { vehicles.push_back(id); }
    void PickUpAndGoto(const EVec3& to) override { trips.push_back(to); }
    bool HasArbiter() override { return true; }
    void EnableTarget(int id, bool on) override { enabled.emplace_back(id, on); }
    void SetTripResult(bool cancelled, const EVec3* to) override
    {
        // A destination and a cancel are noted separately: with a position given, the cancelled
        // flag is ignored and tripCancelled keeps its former value.
        if (to)
            destination = *to;
        else
            tripCancelled = cancelled;
    }
    EVec3 GetTripDestination() override { return destination; }
    void SetOverrideDialogReturnCode(int code) override { dialogCode = code; }
    void OpenSaveMenu(const CBFunctor0& onClose) override { saveClosed = onClose; }
    void CloseSaveMenu() override {}
    bool CanSave() override { return canSave; }
    void ClearTutorialFilter() override {}
    void QuitToFrontEnd() override { ++quitToFrontEnd; }

    void ShowYesNoWindow(const std::u16string& text, const CBFunctor1<int>& answer, int) override
    {
        // The text and its callback are pushed together. Answer later removes only the callback,
        // so windows stays a full log and its last entry is the newest question.
        windows.push_back(Narrow(text));
        answers.push_back(answer);
    }
    void SpawnDialog(unsigned int, const std::u16string& body, const std::u16string&, const std::u16string&,
                     const CBFunctor1<int>& answer, int) override
    {
        // Only the body is noted, in the same lists as the yes/no windows, so Answer serves both
        // kinds in the order they were opened.
        windows.push_back(Narrow(body));
        answers.push_back(answer);
    }
    void CleanupCallerScreenWindows(int) override {}
    // Returns the key as its own text, so what lands in windows is the key and the tests do not
    // depend on a language.
    std::u16string GetUIString(const char* key) override { return std::u16string(key, key + std::strlen(key)); }
    void SetUIDBInt(const char*, int) override {}
    void PlaySound(const char* name) override { sounds.emplace_back(name); }
    void SetScreenFocus(int, bool) override {}
    void LoadScreen(int) override {}
    void UnloadScreen(int) override {}
    bool IsFreeItems() override { return freeItems; }
    bool HasCurrentHouse() override { return true; }
    bool GetShellInfo(const cXObject*, ShellInfo& info) override
    {
        info.maxUpgrades = 2;
        return true;
    }
    int GetHutPrice(ObjSelector*, bool furnished, bool withShell) override
    {
        // The shell is added on top of either price: furnished with shell is 8000 + 1000 = 9000,
        // unfurnished without it 3000.
        return (furnished ? hutFurnished : hutUnfurnished) + (withShell ? shellPrice : 0);
    }
    int GetHutSize(ObjSelector*) override { return 0; }
    int GetObjectValue(const cXObject*) override { return shellValue; }
    std::u16string GetShellDescription(ObjSelector*) override { return u"shell"; }
    void ResetLotToDefault(LogicalLot*, bool furnished) override { resets.push_back(furnished); }
    // Replaces the former list, so it shows only the last call, unlike resets, which grows with
    // each one.
    void LeaveBehind(Family*, const std::vector<Neighbor*>& stayers) override { leftBehind = stayers; }

    // Answers the oldest window still waiting.
    void Answer(int index)
    {
        ASSERT_FALSE(answers.empty());
        CBFunctor1<int> answer = answers.front();
        // The callback is copied and removed before it runs, because it may open another window,
        // and that would push into the same vector.
        answers.erase(answers.begin());
        // A window may have been opened without a callback; it is then simply taken off the list.
        if (answer)
            answer(index);
    }

    bool camera = true;
    // Starting values that tests may overwrite before opening the map.
    CameraLimits limits{10.0f, 80.0f, 20.0f, 60.0f};
    int mode = 1;
    CameraPose pose{EVec3{100, 100, 0}, EVec3{90, 90, 40}, 40.0f, 1.5f, 30.0f};
    float zoom = 40.0f;
    int lookAtUpdates = 0;
    bool fogDisabled = false;
    int fog = 3;
    bool weatherOverride = false;
    bool weatherSuspended = false;
    bool lightingOverride = false;
    Stick stick;
    Neighbor* tav = nullptr;
    EVec3 tavAt{200, 200, 0};
    bool tiedDown = false;
    std::vector<std::pair<Neighbor*, int>> friends;
    std::vector<OpportunityTarget> opportunities;
    std::vector<short> vehicles;
    std::vector<EVec3> trips;
    std::vector<std::pair<int, bool>> enabled;
    EVec3 destination;
    bool tripCancelled = false;
    // Stays -1 until a return code is set, provided the code set is a different one.
    int dialogCode = -1;
    CBFunctor0 saveClosed;
    bool canSave = true;
    int quitToFrontEnd = 0;
    std::vector<std::string> windows;
    std::vector<CBFunctor1<int>> answers;
    std::vector<std::string> sounds;
    bool freeItems = false;
    int hutUnfurnished = 3000;
    int hutFurnished = 8000;
    int shellPrice = 1000;
    int shellValue = 700;
    std::vector<bool> resets;
    std::vector<Neighbor*> leftBehind;
};

// A household whose inventory copies and moodlets are counted.
class CountingFamily : public FamilyImpl
{
public:
    CountingFamily() : FamilyImpl(1) {}
    void CopyLotObjectsToInventory() override { ++copies; }
    bool CanCopyLotObjectsToInventory(int& movable, int& room) override
    {
        // Reports nothing to move and no room, yet answers true, so the copy itself is never
        // refused here.
        movable = room = 0;
        return true;
    }
    void AddMoodlet(int name, int origin) override { moodlets.emplace_back(name, origin); }

    int copies = 0;
    std::vector<std::pair<int, int>> moodlets;
};

// TownFixture is a base, so the town and layout are registered before the members below are built
// and stay until after they are gone.
class TownMap : public testing::Test, public TownFixture
{
protected:
    TownMap()
    {
        UI::SetTownViewServices(&game);
        tav.SetFamily(&family);
        game.tav = &tav;
        // Enough to pay the dearest default price, 9000 for a furnished house with its shell,
        // twice over.
        family.SetFunds(20000, nullptr);
    }
    ~TownMap() override
    {
        // The view goes first, while the game services it uses are still registered. The table is
        // a singleton and is destroyed last, so the next test does not inherit its contents.
        view.reset();
        UI::SetTownViewServices(nullptr);
        UI::TownViewTable::DestroySingleton();
    }

    UI::TownViewTarget& Open(UI::eTownViewModes mode, unsigned int kind = 4, short vehicle = 0)
    {
        // On a second call the new view is built before the assignment destroys the old one, so
        // both exist for a moment. References returned earlier are then dangling.
        view = std::make_unique<UI::TownViewTarget>(mode, kind, vehicle);
        return *view;
    }
    void Choose(const char* choice) { view->SetVariable("TV1_Choice", choice); }
    void ChooseInWindow(const char* choice) { view->GetWindow().SetVariable("TVW_Choice", choice); }
    // The lot ids of the flags, in flag-id order.
    std::vector<int> FlagLots() const
    {
        std::vector<int> ids(view->GetList().Size());
        // Flag ids are used as indexes, so they must run from 0 to the list's size less one
        // without gaps. If flag 0 stands on lot 7 and flag 1 on lot 3, the result is {7, 3}.
        for (auto at = view->GetList().Begin(); at != view->GetList().End(); ++at)
            ids[(*at)->flagId] = (*at)->lotId;
        return ids;
    }
    std::vector<std::string> Movie()
    {
        std::vector<std::string> calls = host.Calls("call");
        // Empties the whole recording, not just the "call" entries, so the next use returns only
        // what came after this one.
        host.calls.clear();
        return calls;
    }

    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    // Declared before the view, so the game outlives it even without the explicit reset in the
    // destructor.
    FakeGame game;
    CountingFamily family;
    Neighbor tav;
    std::unique_ptr<UI::TownViewTarget> view;
};

} // namespace towntest

// A build/buy screen over a game whose answers the test sets and whose
// requests it notes as lines ("flow 33", "tool 3 player 0"), with a
// catalogue folder the test fills.
#pragma once

#include "interactors/build/GrabManipulator.h"
#include "interactors/build/PlaceManipulator.h"
#include "interactors/build/ShellPreviewManipulator.h"
#include "interactors/tools/FloorPainter.h"
#include "interactors/tools/WallManipulator.h"
#include "interactors/tools/WallPainter.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "ui/core/base/UIRouter.h"
#include "ui/screens/buildbuy/catalog/BBCatalogTarget.h"
#include "ui/screens/buildbuy/mode/BuildBuyTarget.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace buildbuytest
{

using Lines = std::vector<std::string>;

// Stands in for everything the build/buy screen and its catalogue ask of the game, so that a test
// can drive the screen alone. Questions are answered from public fields that a test changes at
// will, and many requests are turned into text lines to compare. The fixture at the end installs
// both fakes as the global services, builds the screen on demand and hands out the movie's calls
// and the game's log in batches, each read emptying its record.
inline std::string Narrow(const std::u16string& text)
{
    // Each 16-bit unit is cut down to one char, so the result is faithful for ASCII text and no
    // more.
    return std::string(text.begin(), text.end());
}

inline std::string Number(float value)
{
    char text[32];
    // One decimal keeps the log lines stable: 30.0f gives "30.0" and 2.5f gives "2.5".
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Keeps three separate records: requests in log, sound names in sounds, and messages and questions
// in windows. A check on one is not disturbed by the others, but the order between them is lost.
struct FakeBuildBuy : UI::BuildBuyTarget::Services
{
    void SetBuildBuyMode(bool on) override
    {
        buildBuyMode = on;
        log.push_back(on ? "build buy mode on" : "build buy mode off");
    }
    void SetBuildBuyPlayer(int player) override { log.push_back("build buy player " + std::to_string(player)); }
    void SetFlowRequest(int request) override { log.push_back("flow " + std::to_string(request)); }
    void RequestDataSet(const char* name) override { log.push_back(std::string("data set ") + name); }
    void NotifyEvent(int event, int value) override
    {
        log.push_back("event " + std::to_string(event) + " " + std::to_string(value));
    }
    bool GetCamera(UI::BuildBuyTarget::CameraState& state) override
    {
        // On failure the caller's state is left as it was.
        if (!hasCamera)
            return false;
        state = camera;
        return true;
    }
    void SetCamera(const UI::BuildBuyTarget::CameraState& state) override
    {
        // Stored as well as logged, so the next GetCamera returns what the screen last set.
        camera = state;
        log.push_back("camera mode " + std::to_string(state.mode) + " zoom " + Number(state.zoom) + " tilt " +
                      Number(state.tilt) + " limits " + Number(state.minZoom) + "-" + Number(state.maxZoom) + " " +
                      Number(state.minTilt) + "-" + Number(state.maxTilt));
    }
    void ReleaseDirectorCamera() override {}
    void CenterOnSelectedTav() override { log.push_back("centre on tav"); }
    void InstallStreamingFilter(bool buildBuy) override
    {
        log.push_back(buildBuy ? "filter build buy" : "filter live mode");
    }
    void LoadScreen(int id) override { log.push_back("load " + std::to_string(id)); }
    void UnloadScreen(int id) override { log.push_back("unload " + std::to_string(id)); }
    // Not logged: the map holds the latest setting for each screen id, and an id never set has no
    // entry.
    void SetHandlesInput(int id, bool on) override { input[id] = on; }
    void PlaySound(const char* name) override { sounds.push_back(name); }
    void PlayMusic(UIObjectBase&) override { log.push_back("music"); }
    void StopMusic(UIObjectBase&) override { log.push_back("music off"); }
    void TakeControl(UIObjectBase&) override { log.push_back("control"); }
    void ReleaseControl(UIObjectBase&) override { log.push_back("control off"); }
    bool IsLoadingIconActivated() override { return loadingIcon; }
    bool IsAuthorMode() override { return authorMode; }
    bool CanPlaceWallOutside() override { return false; }
    int GetPlayerLotId() override { return lotId; }
    bool PlayerLotHasShell() override { return shell; }
    // Without a shell the stories field is ignored and the count is 0.
    int GetStoryCount() override { return shell ? stories : 0; }
    bool GetFunds(int& out) override
    {
        if (!household)
            return false;
        out = funds;
        return true;
    }
    bool GetInventoryState(bool& hasRecord, bool& hasInventory, bool& empty) override
    {
        // The three outputs are filled even when the answer is false, so a test can pair a missing
        // record with any inventory state.
        hasRecord = record;
        hasInventory = inventory;
        empty = inventoryEmpty;
        return record;
    }
    bool ChangeActiveInteractor(const InteractorModule::Interactor::InteractorParams& params) override
    {
        // The parameters belong to the caller, so a clone is kept, owned by the list, for tests to
        // inspect after the call returns. The log line holds just the type, the player and whether
        // a callback came along.
        tools.emplace_back(params.Clone());
        log.push_back("tool " + std::to_string(params.type) + " player " + std::to_string(params.player) +
                      (params.callback ? " with callback" : ""));
        return true;
    }
    bool SetInteractorToNull() override
    {
        log.push_back("no tool");
        return true;
    }
    int GetPlayerInteractorType() override { return activeType; }
    // Stays null even when activeType names a tool, so code under test has to cope with a type
    // that has no interactor behind it.
    InteractorModule::Interactor* GetPlayerInteractor(int) override { return nullptr; }
    void ShowGridOn(InteractorModule::Interactor&, bool) override {}
    void CancelCurrentGrab() override { log.push_back("cancel grab"); }
    void SellObjectInHand() override { log.push_back("sell"); }
    int GetCurrentTimeOfDay() override { return timeOfDay; }
    void SetTimeOfDayOverride(int value) override { log.push_back("time of day " + std::to_string(value)); }
    void NotifyBlueprintQuitting() override { log.push_back("blueprint quit"); }
    void InitHomeLotPortals() override { log.push_back("portals"); }
    void ComputeAndStoreLotData() override { log.push_back("lot data"); }
    const InteractorModule::FenceData* GetFenceDataFromWallStyle(int) override { return &fence; }
    const InteractorModule::FloorTile* GetFloorTile(int) override { return &floor; }
    int FloorAvailableCount(int) override { return 0x3FFFFFFF; }
    // Just a price of 50 gets a real count, 400; another price shows up as -1.
    int WallAvailableCount(int price) override { return price == 50 ? 400 : -1; }
    // With the default funds of 20000 a price of 50 gives 400. A price of zero or less takes the
    // largest int instead, which also avoids dividing by zero.
    int WallPaintAvailableCount(int price) override { return price > 0 ? funds / price : 0x7FFFFFFF; }
    std::u16string GetUIString(const char* key) override
    {
        // The key comes back in angle brackets, so a test can tell which text was asked for
        // without a string table.
        const std::string text = std::string("<") + key + ">";
        return std::u16string(text.begin(), text.end());
    }
    void SetUIDBInt(const char* name, int value) override { uidb[name] = value; }
    bool WillInventoryOverflow(int& inHouse, int& intoInventory) override
    {
        // The two counts are fixed and filled in either way; the overflow field alone decides the
        // answer.
        inHouse = 12;
        intoInventory = 4;
        return overflow;
    }
    bool DeletePlayerShell() override
    {
        // Logged even when there is no shell to delete. The shell field is not cleared, so later
        // questions still find one unless the test changes it.
        log.push_back("shell deleted");
        return shell;
    }
    void ShowMessage(const char* key) override { windows.push_back(std::string("message ") + key); }
    void ShowYesNoWindow(const std::u16string& text, const CBFunctor1<int>& answer) override
    {
        windows.push_back(Narrow(text));
        // The question is not answered here: the test calls pendingAnswer when it wants to reply.
        // A second question replaces the first one's callback.
        pendingAnswer = answer;
    }

    Lines log;
    Lines sounds;
    Lines windows;
    CBFunctor1<int> pendingAnswer;
    std::map<int, bool> input;
    std::map<std::string, int> uidb;
    std::vector<std::unique_ptr<InteractorModule::Interactor::InteractorParams>> tools;
    bool buildBuyMode = false;
    bool hasCamera = true;
    UI::BuildBuyTarget::CameraState camera{2, 30.0f, 10.0f, 2.5f, 40.0f, 5.0f, 80.0f};
    bool loadingIcon = false;
    bool authorMode = false;
    int lotId = 3;
    bool shell = true;
    int stories = 2;
    bool household = true;
    int funds = 20000;
    bool record = true;
    bool inventory = true;
    bool inventoryEmpty = false;
    int activeType = -1;
    int timeOfDay = 0;
    bool overflow = false;
    InteractorModule::FenceData fence;
    InteractorModule::FloorTile floor;
};

// The catalogue folder: the test adds the kinds.
struct FakeFolder : UI::BBCatalogTarget::Services
{
    // Assigns rather than appends, so whatever the caller's list held is replaced.
    void CollectItems(std::vector<UI::BBCatalogTarget::Item>& out) override { out = items; }
    void CollectInventory(std::vector<UI::BBCatalogTarget::Item>& out) override { out = inventory; }
    bool GetFunds(int& out) override
    {
        if (!household)
            return false;
        out = funds;
        return true;
    }
    std::u16string GetUIString(const char* key) override
    {
        const std::string text = std::string("<") + key + ">";
        return std::u16string(text.begin(), text.end());
    }
    const InteractorModule::FloorTile* GetFloorTile(int index) override
    {
        // Indexes outside the list, negative ones included, give null. The pointer goes into the
        // vector itself, so adding floors later can leave it dangling.
        return index >= 0 && index < static_cast<int>(floors.size()) ? &floors[static_cast<std::size_t>(index)]
                                                                     : nullptr;
    }
    const InteractorModule::WallTile* GetWallTile(int index) override
    {
        return index >= 0 && index < static_cast<int>(walls.size()) ? &walls[static_cast<std::size_t>(index)] : nullptr;
    }
    std::u16string GetUIStringById(unsigned int id) override
    {
        // The id is spelled out, so id 102 reads "#102" and a test can see which string was looked
        // up.
        const std::string text = "#" + std::to_string(id);
        return std::u16string(text.begin(), text.end());
    }
    // A plain buy object (type 0) of a catalogue type.
    void Add(unsigned int guid, short catalogType, short price, short objectType = 0, unsigned int colourParent = 0)
    {
        // Fields not set below keep the item's own defaults.
        UI::BBCatalogTarget::Item item;
        item.guid = guid;
        item.catalogType = catalogType;
        item.price = price;
        item.objectType = objectType;
        item.colourParent = colourParent;
        items.push_back(item);
    }

    std::vector<UI::BBCatalogTarget::Item> items;
    std::vector<UI::BBCatalogTarget::Item> inventory;
    std::vector<InteractorModule::FloorTile> floors;
    std::vector<InteractorModule::WallTile> walls;
    bool household = true;
    int funds = 20000;
};

// The fire code at a value the test sets.
struct FixedFireCode : InteractorModule::FireCodeCheck
{
    float GetCompositeFireValue() override { return value; }
    float value = 0.0f;
};

class BuildBuy : public testing::Test
{
protected:
    BuildBuy()
    {
        // Both fakes are installed before a screen can exist, as Open builds it later.
        UI::BuildBuyTarget::SetServices(&game);
        UI::BBCatalogTarget::SetServices(&folder);
    }
    ~BuildBuy() override
    {
        // The screen goes first, while the services are still installed, so calls made as it
        // closes reach the fakes and not a null pointer.
        screen.reset();
        UI::BBCatalogTarget::SetServices(nullptr);
        UI::BuildBuyTarget::SetServices(nullptr);
    }
    void Open(unsigned int item = 0)
    {
        // When a screen is already open, the new one is built before the old one is destroyed.
        screen = std::make_unique<UI::BuildBuyTarget>(item);
        // What opening itself logged is dropped, so a test sees just what follows. Sounds,
        // windows, input and uidb are not cleared and may hold entries from the opening.
        game.log.clear();
        game.tools.clear();
        host.calls.clear();
    }
    // The movie's calls since the last look.
    Lines Movie()
    {
        Lines calls = host.Calls("call");
        // Clears the host's whole record, not just the "call" entries returned, so entries of
        // other kinds must be read before this.
        host.calls.clear();
        return calls;
    }
    Lines Log()
    {
        Lines lines = std::move(game.log);
        // A moved-from vector has no promised contents, so it is cleared to start the next batch
        // empty.
        game.log.clear();
        return lines;
    }

    RecordingUIHost host;
    UIRouter router;
    // Bound to the router, so it has to be declared after it.
    MovieSide movie{router};
    FakeBuildBuy game;
    FakeFolder folder;
    std::unique_ptr<UI::BuildBuyTarget> screen;
};

} // namespace buildbuytest

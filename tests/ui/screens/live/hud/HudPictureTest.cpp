// The live-mode display drawn on the demo disc's shell: the mood bar with
// its super part, three moodlets (a bad one counting down its hours), two
// current wishes, the pending-wish bubble with its description, the funds,
// the lifetime happiness, the fast-forward mark, and the lifetime wish's name
// over its meter beside the portrait's tile.
#include "simulation/objects/services/ObjectShellServices.h"
#include "tests/support/WideText.h"
#include "tests/ui/screens/system/ShellScene.h"
#include "ui/screens/live/hud/LiveModeTarget.h"

#include <memory>
#include <string>

namespace
{

using UI::LiveModeTarget;

// Fixed answers to what the display asks of the game, so what is drawn follows from these values.
// The mood of 120 lies above 100, where the bar shows its super part. A service with no override
// here answers as the base class does.
struct PictureGame : LiveModeTarget::Services
{
    bool HasSimulator() override { return true; }
    bool HasSelectedRecord() override { return true; }
    int GetMood() override { return 120; }
    bool IsSelectedGhost() override { return false; }
    bool GetFunds(int& out) override
    {
        out = funds;
        return true;
    }
    float GetLifetimeHappiness() override { return 2500.0f; }
    bool IsFastForwardEnabled() override { return true; }
    bool CanTriggerPieMenu() override { return true; }
    void OpenPieMenuOn(unsigned int) override {}
    bool IsPieMenuIdle() override { return true; }
    bool IsStartupCamera() override { return false; }
    void SpawnNoPhoneWindow() override {}
    // The clock stands still, so frames drawn later bring no timed change in game seconds.
    GameTime Now() override { return GameTime(now); }
    void PlaySound(const char*) override {}
    unsigned int GetPictureId(const char*) override { return 1; }
    std::u16string GetUIString(const char* key) override
    {
        const std::string text = std::string(key) == "SM1_Hour" ? "h" : "pts";
        return std::u16string(text.begin(), text.end());
    }
    bool IsAuthorMode() override { return false; }
    bool HasWishesManager() override { return true; }
    bool PromoteWish(const Wishes::NodeIdentifier&) override { return true; }
    bool DropWish(const Wishes::NodeIdentifier&) override { return true; }
    bool IsLifetimeWishChosen() override { return true; }
    // The service speaks in percent and the movie takes a fraction: 40 reaches the meter as
    // "0.40".
    float GetLifetimeWishPercentage() override { return 40.0f; }
    std::u16string GetLifetimeWishDescription() override { return u"Become a Master Chef"; }
    bool OpenTavMenu(short, short) override { return true; }

    int funds = 18250;
    int now = 100000;
};

// The funds' templates the content's text tables give.
struct MoneyTemplates : ObjectShellServices
{
    // Two keys get templates and any other key comes back as its own text. Funds of 18250 are 1000
    // or more, so they go through "<1000s>,<100s>" and come out as "18,250".
    BString2 GetNewUIString(const char* key, bool) override
    {
        const std::string name = key;
        const std::vector<unsigned short> wide =
            widetest::Wide(name == "money_greater_than_999_no_symbol" ? "<1000s>,<100s>"
                           : name == "money_less_than_1000_no_symbol" ? "<100s>"
                                                                      : key);
        return BString2(wide.data());
    }
};

class HudPicture : public systemscreens::ShellScene
{
protected:
    void SetUp() override
    {
        // Both services are in place before the scene starts. The display itself is made in the
        // test body, so it finds them from its first call.
        LiveModeTarget::SetServices(&game);
        SetObjectShellServices(&money);
        ShellScene::SetUp();
    }
    void TearDown() override
    {
        // The display goes first, while the scene and its services still stand. The two service
        // pointers are cleared last because they point at members of this fixture, which end with
        // it and must not be reached by the next test.
        hud.reset();
        ShellScene::TearDown();
        SetObjectShellServices(nullptr);
        LiveModeTarget::SetServices(nullptr);
    }
    static Wishes::NodeIdentifier Id(unsigned short tree)
    {
        Wishes::NodeIdentifier id;
        id.treeId = tree;
        return id;
    }
    static BString2 Text(const char* text)
    {
        const std::vector<unsigned short> wide = widetest::Wide(text);
        return BString2(wide.data());
    }

    PictureGame game;
    MoneyTemplates money;
    std::unique_ptr<LiveModeTarget> hud;
};

TEST_F(HudPicture, MoodletsWishesFundsAndSpeed)
{
    hud = std::make_unique<LiveModeTarget>();
    // Frames run until the movie reports ready, 60 at most, so a movie that never gets there fails
    // at the assertion instead of looping for ever.
    for (int frame = 0; frame < 60 && !hud->IsFlashReady(); ++frame)
        Frame();
    ASSERT_TRUE(hud->IsFlashReady());

    const std::vector<unsigned short> comfy = widetest::Wide("Comfy");
    const std::vector<unsigned short> hungry = widetest::Wide("Hungry");
    const std::vector<unsigned short> rested = widetest::Wide("Rested");
    ASSERT_TRUE(hud->AddMoodlet(1, 1, 30, 0, comfy.data(), true));
    // The arguments are id, picture, effect, hours, name and whether it is a good one. This is the
    // only moodlet with hours other than 0, so it alone shows a countdown.
    ASSERT_TRUE(hud->AddMoodlet(2, 2, -20, 3, hungry.data(), false));
    ASSERT_TRUE(hud->AddMoodlet(3, 3, 10, 0, rested.data(), true));
    ASSERT_TRUE(hud->AddToCurrentWishList(new UI::WishNode(Id(1), 1, 500, Text("Cook a meal")), true));
    ASSERT_TRUE(hud->AddToCurrentWishList(new UI::WishNode(Id(2), 1, 250, Text("Read a book")), true));
    ASSERT_TRUE(hud->AddPendingWish(Id(3), 1, 1000, Text("Make a friend")));
    hud->NotifySimulatorSpeedChanged(1);
    hud->NotifyLTWishChanged();
    hud->Refresh(true);
    // Only the third frame passes true to Frame, and the golden picture is compared after it.
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    EXPECT_TRUE(WasTold("call Engine_setSpeed_Flash(\"1\")"));
    EXPECT_TRUE(WasTold("call Engine_setMoney_Flash(\"18,250\")"));
    EXPECT_TRUE(WasTold("call Engine_setLifeTimeWishMeter_Flash(\"0.40\")"));
    ExpectGolden("hud-live-mode.png");
}

} // namespace

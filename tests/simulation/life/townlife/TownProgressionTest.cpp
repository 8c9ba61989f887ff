/*
 * Sends town events to TownProgressionManager and checks its counters, the buildings it advances,
 * the notification it shows and the bytes it saves. In the marriage and wealth tests an event
 * starts in a neighbor or family, passes through the installed life services to Forward, and from
 * there reaches the manager. The manager then asks Level to advance the matching objects, while
 * Texts and DialogServices capture what the player would be told. Loaded counters take another
 * path: DoStream only fills them in, and PostLoad applies them to the buildings once there is a
 * house.
 */
#include "simulation/life/townlife/TownProgressionManager.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/services/LifeServices.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "tests/simulation/town/LifeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Simulation::TownProgressionManager;

// A level of mid-lot objects by progression id, and the reloads asked of
// each.
class Level : public Simulation::TownProgressionServices
{
public:
    struct Object
    {
        unsigned int progressionId;
        int level = 0;
        int reloads = 0;
    };
    bool HasCurrentHouse() override { return house; }
    // The returned count tells the manager whether the level has such a building at all. With the
    // fixture's ids 2, 2 and 5, a call for 2 returns 2, and a call for an id not in the list
    // returns 0.
    int AdvanceMidLotObjects(unsigned int progressionId, bool reload) override
    {
        int advanced = 0;
        for (Object& object : objects)
            if (object.progressionId == progressionId)
            {
                ++object.level;
                object.reloads += reload ? 1 : 0;
                ++advanced;
            }
        return advanced;
    }
    // A recognizable number that turns up again at the end of each notification text.
    unsigned int GetPlaceholderIconId() override { return 77; }

    bool house = true;
    std::vector<Object> objects;
};

// The keys as their texts.
class Texts : public ObjectShellServices
{
public:
    // Returning the key as the text lets a test name the expected message by its key. The zero is
    // added because BString2 is built from a bare pointer and needs the end marked.
    BString2 GetNewUIString(const char* key, bool) override
    {
        std::vector<unsigned short> wide(key, key + std::char_traits<char>::length(key));
        wide.push_back(0);
        return BString2(wide.data());
    }
};

class TownProgression : public lifetest::Life
{
protected:
    // The life rules reach this manager as the game's life services reach
    // the game's.
    struct Forward : lifetest::Upstairs
    {
        // Must be set before any event arrives, since the forwarding call uses it without a check;
        // the fixture's constructor does this first.
        TownProgressionManager* manager = nullptr;
        void NotifyTownProgression(int event) override
        {
            // The base still receives the event, so what it does with events goes on working
            // beside the manager.
            lifetest::Upstairs::NotifyTownProgression(event);
            manager->Notify(static_cast<TownProgressionManager::EEventType>(event));
        }
    };

    TownProgression()
    {
        forward.manager = &manager;
        SetLifeServices(&forward);
        Simulation::SetTownProgressionServices(&level);
        SetObjectShellServices(&texts);
        SetDialogServices(&dialogs);
        // Two objects share id 2 and one has id 5, so a test can see both that a whole kind
        // advances and that the other kind stays as it was.
        level.objects = {{2}, {2}, {5}};
    }
    ~TownProgression() override
    {
        SetDialogServices(nullptr);
        SetObjectShellServices(nullptr);
        Simulation::SetTownProgressionServices(nullptr);
    }

    // Writes each notification as category, message and icon, for example "20
    // TNS_townEvolvedActionResult_TownHall 77", and leaves out dialogs of other kinds.
    std::vector<std::string> Notifications() const
    {
        std::vector<std::string> out;
        for (const DialogServices::Shown& shown : dialogs.shown)
            if (shown.kind == DialogServices::Shown::kNotification)
                out.push_back(std::to_string(shown.category) + " " +
                              std::string(shown.message.begin(), shown.message.end()) + " " +
                              std::to_string(shown.icon));
        return out;
    }

    Forward forward;
    TownProgressionManager manager;
    Level level;
    Texts texts;
    DialogServices dialogs;
};

TEST_F(TownProgression, TheThirdMarriageUpgradesTheTownHallOnce)
{
    Neighbor* player = Person(lifetest::kAdultStart);
    Family* home = Household({player});
    households.controlled = home->GetFamilyNumber();
    for (int i = 0; i < 3; ++i)
        player->IncreaseNbTimeMarried();
    EXPECT_EQ(manager.GetCounter(TownProgressionManager::kTownHall), 1);
    EXPECT_EQ(level.objects[0].level, 1);
    EXPECT_EQ(level.objects[1].level, 1) << "every town hall of the level";
    // A live event asks for a reload of the object; applying a loaded counter does not.
    EXPECT_EQ(level.objects[0].reloads, 1);
    EXPECT_EQ(level.objects[2].level, 0);
    EXPECT_EQ(Notifications(), (std::vector<std::string>{"20 TNS_townEvolvedActionResult_TownHall 77"}));

    // The fourth marriage comes by way of the life rules, while the direct call goes around them.
    // As neither changes anything, the manager itself must turn down a repeated event.
    player->IncreaseNbTimeMarried();
    manager.Notify(TownProgressionManager::kTownHall);
    EXPECT_EQ(manager.GetCounter(TownProgressionManager::kTownHall), 1);
    EXPECT_EQ(level.objects[0].level, 1);
    EXPECT_EQ(Notifications().size(), 1u);
    home->RemoveAllMembers();
}

// The households tell their own events through the life services too, so
// the game's progression hears them.
TEST_F(TownProgression, APlayedHouseholdGrowingRichUpgradesTheHotel)
{
    Neighbor* player = Person(lifetest::kAdultStart);
    Family* home = Household({player});
    households.controlled = home->GetFamilyNumber();
    // One below the limit does nothing, and exactly 500000 is enough.
    home->SetFunds(499999, player);
    EXPECT_EQ(manager.GetCounter(TownProgressionManager::kHotel), 0);
    home->SetFunds(500000, player);
    EXPECT_EQ(manager.GetCounter(TownProgressionManager::kHotel), 1);
    EXPECT_EQ(level.objects[2].level, 1);
    home->RemoveAllMembers();
}

// Without a building of its kind, or without a house, an event changes
// nothing and may come again.
TEST_F(TownProgression, AnEventWithNothingToUpgradeStaysOpen)
{
    manager.Notify(TownProgressionManager::kSurfShop);
    EXPECT_EQ(manager.GetCounter(TownProgressionManager::kSurfShop), 0);
    EXPECT_TRUE(Notifications().empty());

    // The level does have a hotel here, so only the missing house stops the event. The same event
    // succeeds afterwards, which shows the refused one left no mark.
    level.house = false;
    manager.Notify(TownProgressionManager::kHotel);
    EXPECT_EQ(manager.GetCounter(TownProgressionManager::kHotel), 0);
    EXPECT_EQ(level.objects[2].level, 0);
    level.house = true;
    manager.Notify(TownProgressionManager::kHotel);
    EXPECT_EQ(manager.GetCounter(TownProgressionManager::kHotel), 1);
    EXPECT_EQ(level.objects[2].level, 1);
}

// The alarm's value names the event.
TEST_F(TownProgression, AnAlarmNotifiesItsEvent)
{
    // The alarm is handed over directly, so its times play no part; its last argument carries the
    // event.
    CodeAlarm alarm(false, GameTime(0), GameTime(0), &manager, TownProgressionManager::kHotel);
    manager.OnAlarmReceive(&alarm);
    EXPECT_EQ(manager.GetCounter(TownProgressionManager::kHotel), 1);
}

// The record: seven bytes in event order from version 226, nothing before.
TEST_F(TownProgression, TheRecordHoldsTheSevenCountersFrom226)
{
    manager.Notify(TownProgressionManager::kTownHall);
    manager.Notify(TownProgressionManager::kHotel);
    // The filler differs from both 0 and 1, so a counter written as zero can be told from a byte
    // that was never written.
    std::vector<unsigned char> bytes(16, 0xEE);
    ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
    manager.DoStream(&writer, 226);
    ASSERT_FALSE(writer.Failed());
    EXPECT_EQ(writer.GetPosition(), 7);
    // Town hall is the first event and hotel the fifth, hence the ones at index 0 and 4.
    const std::vector<unsigned char> expected = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00};
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 7), expected);

    // The buffer holds ones, yet version 225 must read none of them: in an older save these bytes
    // would belong to whatever comes next.
    TownProgressionManager old;
    ReconBuffer before(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    old.DoStream(&before, 225);
    EXPECT_EQ(before.GetPosition(), 0);
    for (int event = 0; event < TownProgressionManager::kEventCount; ++event)
        EXPECT_EQ(old.GetCounter(event), 0) << event;

    TownProgressionManager loaded;
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    loaded.DoStream(&reader, 226);
    for (int event = 0; event < TownProgressionManager::kEventCount; ++event)
        EXPECT_EQ(loaded.GetCounter(event), manager.GetCounter(event)) << event;
}

// A loaded hotel counter of 1 advances every hotel once when a house is
// set, without a reload or a notification, and only the first time.
TEST_F(TownProgression, ALoadedCounterIsAppliedOnceWhenAHouseIsSet)
{
    // The fifth byte is the hotel counter.
    std::vector<unsigned char> bytes = {0, 0, 0, 0, 1, 0, 0};
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    TownProgressionManager loaded;
    loaded.DoStream(&reader, 226);

    // Without a house PostLoad must not count as done, or the loaded hotel would never be advanced
    // later.
    level.house = false;
    loaded.PostLoad();
    EXPECT_FALSE(loaded.IsApplied());
    EXPECT_EQ(level.objects[2].level, 0);

    level.house = true;
    loaded.PostLoad();
    // The repeated call is deliberate: if the counter were applied again, the hotel would stand at
    // level 2.
    loaded.PostLoad();
    EXPECT_TRUE(loaded.IsApplied());
    EXPECT_EQ(level.objects[2].level, 1);
    EXPECT_EQ(level.objects[2].reloads, 0);
    EXPECT_EQ(level.objects[0].level, 0);
    EXPECT_TRUE(Notifications().empty());
}

// The life hooks make the game's manager and pass over its bytes even
// without one.
TEST(TownProgressionHooks, TheLifeHooksMakeAndStreamTheManager)
{
    Simulation::LifeGameHooks hooks;
    // The pointer comes back untyped, so it has to be destroyed through the hooks under the same
    // manager id.
    void* made = hooks.CreateManager(GameManager::kTownProgression);
    ASSERT_NE(made, nullptr);
    hooks.DestroyManager(GameManager::kTownProgression, made);

    // There is one byte more than the record needs, so position 7 shows that reading stops at the
    // record's end. The bytes are consumed even with a null manager, which keeps whatever follows
    // in the save aligned.
    std::vector<unsigned char> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    hooks.StreamManager(GameManager::kTownProgression, nullptr, &reader, 226);
    EXPECT_EQ(reader.GetPosition(), 7);
}

} // namespace

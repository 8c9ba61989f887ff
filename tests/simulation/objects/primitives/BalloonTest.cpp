// Icons by group and index, and balloons over objects and persons: who
// owns the balloon, what it shows, which request may replace it and how
// long it stays.
#include "simulation/base/tree/RandomUtil.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/catalog/IconGroup.h"
#include "tests/simulation/objects/PrimitiveFixture.h"
#include "tests/simulation/objects/SocialTestServices.h"

#include <gtest/gtest.h>

namespace
{

using namespace primtest;

struct IconCase
{
    const char* name;
    int group;
    int index;
    short sprite;
};

class IconTable : public testing::TestWithParam<IconCase>
{
};

TEST_P(IconTable, GivesTheSprite)
{
    EXPECT_EQ(IconGroup(GetParam().group).GetSpriteID(GetParam().index), GetParam().sprite);
}

INSTANTIATE_TEST_SUITE_P(Groups, IconTable,
                         testing::Values(IconCase{"OldStyleFirst", 0, 0, 200}, IconCase{"OldStyle5", 0, 5, 205},
                                         IconCase{"OldStyleSecondRun", 0, 14, 400},
                                         IconCase{"OldStyleLast", 0, 18, 404}, IconCase{"PastOldStyle", 0, 19, 0},
                                         IconCase{"NegativeIndex", 0, -1, 0}, IconCase{"PictureGroup", 7, 0, 0},
                                         IconCase{"ConversationGroup", 14, 3, 0},
                                         IconCase{"PastTheMapActsAsZero", 15, 5, 205},
                                         IconCase{"NegativeGroupActsAsZero", -2, 1, 201}, IconCase{"Based", 3, 7, 207},
                                         IconCase{"Alerts", 4, 0, 300}, IconCase{"Skills", 13, 2, 1202}),
                         [](const testing::TestParamInfo<IconCase>& row) { return row.param.name; });

TEST(IconGroupTest, BalloonFrames)
{
    EXPECT_EQ(IconGroup::GetBalloonSpriteID(IconGroup::kBalloonThought), 100);
    EXPECT_EQ(IconGroup::GetBalloonSpriteID(IconGroup::kBalloonSpeech), 101);
    EXPECT_EQ(IconGroup::GetBalloonSpriteID(IconGroup::kBalloonShout), 102);
    EXPECT_EQ(IconGroup::GetBalloonSpriteID(static_cast<IconGroup::BalloonType>(3)), 0);
    EXPECT_EQ(IconGroup::GetBalloonSpriteID(static_cast<IconGroup::BalloonType>(-1)), 0);
}

// The holder a group keeps its texts in: a new set is referenced before the
// old one is let go, and the same set again changes nothing.
TEST(IconGroupTest, StringSetHolderTakesAndDropsReferences)
{
    auto* first = dynamic_cast<QuickStringSet*>(StringSet::CreateInstance());
    auto* second = dynamic_cast<QuickStringSet*>(StringSet::CreateInstance());
    ASSERT_TRUE(first && second);
    first->AddRef();
    second->AddRef();
    {
        ConsoleAutoRefCount<StringSet> holder;
        holder = first;
        EXPECT_EQ(first->GetRefCount(), 2u);
        holder = first;
        EXPECT_EQ(first->GetRefCount(), 2u);
        holder = second;
        EXPECT_EQ(first->GetRefCount(), 1u);
        EXPECT_EQ(second->GetRefCount(), 2u);
    }
    EXPECT_EQ(second->GetRefCount(), 1u);
    first->Release();
    second->Release();
}

// A person made from the lamp's kind, which carries a sprite slot.
class SlottedPerson : public TestPerson
{
public:
    using TestPerson::TestPerson;
};

// The balloon operand record: over the stack object, the local number
// field, group and index, duration and the flags word.
XPrimParam Balloon(int group, int index, short duration, int flags = 0, short word0 = 0)
{
    return Words({word0, static_cast<short>((group << 8) | index), duration, static_cast<short>(flags)});
}

class BalloonTest : public Primitives
{
protected:
    BalloonTest()
    {
        lamp = Add(regtest::kLamp);
        lamp->TreeTav::Initialize(4, lamp->GetTemps());
        at = lamp->GetStack().GetNewFrame();
        at->SetNbLocals(20);
        slot = lamp->GetSpriteSlot(0);
        SetObjectSocialServices(&social);
    }
    ~BalloonTest() override { SetObjectSocialServices(nullptr); }
    int Show(const XPrimParam& block) { return Run(lamp, 41, block, at); }
    SlottedPerson* AddSlottedPerson()
    {
        auto* person = new SlottedPerson(KindOf(regtest::kLamp));
        EXPECT_NE(registry.AddObject(person, 0), 0);
        person->Initialize();
        person->TreeTav::Initialize(4, person->GetTemps());
        return person;
    }

    cXObject* lamp = nullptr;
    StackElem* at = nullptr;
    SpriteSlot* slot = nullptr;
    socialtest::Services social;
};

TEST_F(BalloonTest, ShowsTheGroupsSpriteInItsFrame)
{
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(Show(Balloon(3, 4, 30, 1 | 0x200)), 1);
    EXPECT_TRUE(slot->IsActive());
    EXPECT_EQ(slot->GetRemainingTicks(), 30);
    EXPECT_EQ(slot->GetSprite(), 204);
    EXPECT_EQ(slot->GetStyle(), 4u);
    EXPECT_EQ(slot->GetBalloonBackground(), 101);
    // The "not" sign is icon 3 of group 1.
    EXPECT_EQ(slot->GetBalloonValue(), 103);
    EXPECT_EQ(slot->GetPriority(), 1);
}

TEST_F(BalloonTest, ModeWordAndPopSizeByGroup)
{
    struct Case
    {
        int group;
        int index;
        unsigned int mode;
        float pop;
        int sprite;
    };
    for (const Case& c : {Case{6, 15, 13, 1.5f, 615}, Case{6, 14, 4, 1.5f, 614}, Case{2, 70, 13, 1.5f, 470},
                          Case{9, 5, 16, 1.2f, 5}, Case{9, 20, 13, 1.2f, 820}, Case{10, 1, 0, 1.2f, 901},
                          Case{11, 1, 0, 1.2f, 1001}, Case{13, 0, 13, 1.5f, 1200}, Case{5, 2, 4, 1.2f, 502}})
    {
        slot->Deactivate();
        ASSERT_EQ(Show(Balloon(c.group, c.index, 10)), 1) << c.group;
        EXPECT_EQ(slot->GetStyle(), c.mode) << c.group << " " << c.index;
        EXPECT_EQ(slot->GetSprite(), c.sprite) << c.group << " " << c.index;
        // The pop size shows in the size the slot pops to in its 7th tick.
        if ((c.mode & SpriteSlot::kPopIn) == 0)
            continue;
        for (int tick = 0; tick < 7; ++tick)
            slot->Tick();
        EXPECT_FLOAT_EQ(slot->GetSizeMultiplierX(), c.pop) << c.group;
    }
}

TEST_F(BalloonTest, AmbientNeverReplacesAnAlert)
{
    ASSERT_EQ(Show(Balloon(4, 2, -1)), 1);
    EXPECT_EQ(slot->GetSprite(), 302);
    EXPECT_EQ(Show(Balloon(10, 1, 50)), 1);
    EXPECT_EQ(slot->GetSprite(), 302);
    EXPECT_EQ(slot->GetPriority(), 2);
    // A higher claim does.
    EXPECT_EQ(Show(Balloon(9, 30, 50)), 1);
    EXPECT_EQ(slot->GetSprite(), 830);
}

TEST_F(BalloonTest, LowerClearLetsTheBalloonFadeAway)
{
    ASSERT_EQ(Show(Balloon(4, 2, -1)), 1);
    EXPECT_EQ(Show(Balloon(3, 0, 0)), 1);
    EXPECT_TRUE(slot->IsActive());
    EXPECT_EQ(slot->GetSprite(), 302);
    EXPECT_EQ(slot->GetStyle(), 4u + 0x28u);
    // An equal claim clears it.
    EXPECT_EQ(Show(Balloon(4, 0, 0)), 1);
    EXPECT_FALSE(slot->IsActive());
}

TEST_F(BalloonTest, ForeverUntilReplacedAndForTicksOrLoops)
{
    ASSERT_EQ(Show(Balloon(3, 1, -1)), 1);
    for (int i = 0; i < 500; ++i)
        slot->Tick();
    EXPECT_TRUE(slot->IsActive());
    EXPECT_EQ(slot->GetSprite(), 201);
    EXPECT_EQ(Show(Balloon(3, 2, 3)), 1);
    EXPECT_EQ(slot->GetSprite(), 202);
    for (int i = 0; i < 3; ++i)
        slot->Tick();
    EXPECT_FALSE(slot->IsActive());
    // Loops count the sprite's frames twelve ticks each.
    EXPECT_EQ(Show(Balloon(3, 2, 2, 0x800)), 1);
    EXPECT_EQ(slot->GetRemainingTicks(), 24);
}

TEST_F(BalloonTest, BlinkPeriodFromTemp0OrDefault)
{
    lamp->SetTemp(0, 0);
    ASSERT_EQ(Show(Balloon(3, 1, 10, 0x2000)), 1);
    EXPECT_TRUE(slot->GetStyle() & SpriteSlot::kAlternate);
    EXPECT_EQ(slot->GetAlternateSprite(), 0);
    struct Clock : SpriteSlotServices
    {
        float GetFrameDelta() override { return 0.25f; }
    } clock;
    SetSpriteSlotServices(&clock);
    // 250 ms a tick: the sprite swaps on the second tick of a 500 ms period.
    slot->Tick();
    EXPECT_EQ(slot->GetSprite(), 201);
    slot->Tick();
    EXPECT_EQ(slot->GetSprite(), 0);

    lamp->SetTemp(0, 250);
    ASSERT_EQ(Show(Balloon(3, 1, 10, 0x2000)), 1);
    slot->Tick();
    EXPECT_EQ(slot->GetSprite(), 0);
    SetSpriteSlotServices(nullptr);
}

TEST_F(BalloonTest, IndexOffsetReverseAndInactiveFlags)
{
    lamp->SetTemp(0, 3);
    ASSERT_EQ(Show(Balloon(4, 2, 10, 0x1000 | 0x400 | 0x100)), 1);
    EXPECT_EQ(slot->GetSprite(), 305);
    EXPECT_TRUE(slot->GetShowOverInactivePeople());
    EXPECT_EQ(slot->GetFrameCount(), 1);
}

TEST_F(BalloonTest, OwnerAndPicturedObject)
{
    cXObject* other = Add(regtest::kLamp);
    // Over the stack object, picturing it.
    at->stackObject = other->GetID();
    ASSERT_EQ(Show(Balloon(7, 0, 10, 0, 0x1)), 1);
    EXPECT_FALSE(slot->IsActive());
    SpriteSlot* over = other->GetSpriteSlot(0);
    EXPECT_TRUE(over->IsActive());
    EXPECT_EQ(over->GetSelector(), KindOf(regtest::kLamp));
    // Group 7 index 1 pictures the owner's own kind.
    ASSERT_EQ(Show(Balloon(7, 1, 10)), 1);
    EXPECT_EQ(slot->GetSelector(), KindOf(regtest::kLamp));
    // Index 2: the object named by local 16 (word 0 = 16 << 1 ... as decoded).
    cXObject* plate = Add(kPlate);
    at->locals[16] = plate->GetID();
    slot->Deactivate();
    ASSERT_EQ(Show(Balloon(7, 2, 10, 0, static_cast<short>(0x10 << 1))), 1);
    EXPECT_EQ(slot->GetSelector(), KindOf(kPlate));
    // Other indexes of group 7 show nothing.
    slot->Deactivate();
    EXPECT_EQ(Show(Balloon(7, 3, 10)), 1);
    EXPECT_FALSE(slot->IsActive());
}

TEST_F(BalloonTest, Errors)
{
    struct Case
    {
        const char* name;
        XPrimParam block;
        short stackObject;
        short error;
    };
    at->locals[0] = 0;
    const Case cases[] = {
        {"OverMissingStackObject", Balloon(3, 1, 10, 0, 0x1), 0, 21},
        {"PictureOfMissingStackObject", Balloon(7, 0, 10), 0, 21},
        {"LocalPastTheCount", Balloon(7, 2, 10, 0, static_cast<short>(0x20 << 1)), 0, 52},
        {"LocalNamesNoObject", Balloon(7, 2, 10), 0, 23},
        {"ConversationOverAnObject", Balloon(14, 0, 10), 0, 28},
    };
    for (const Case& c : cases)
    {
        at->stackObject = c.stackObject;
        g_bTreeAssert = false;
        EXPECT_EQ(Show(c.block), -1) << c.name;
        EXPECT_EQ(lamp->GetError(), c.error) << c.name;
        EXPECT_TRUE(g_bTreeAssert) << c.name;
    }
}

TEST_F(BalloonTest, NoSpriteSlotOrNoSpriteQuietlyDoesNothing)
{
    // The table has no sprite slot.
    EXPECT_EQ(Run(me, 41, Balloon(3, 1, 10)), 1);
    // Group 0 past the old icons has no sprite.
    EXPECT_EQ(Show(Balloon(0, 40, 10)), 1);
    EXPECT_FALSE(slot->IsActive());
}

TEST_F(BalloonTest, ConversationShowsTheActionsIcon)
{
    SlottedPerson* person = AddSlottedPerson();
    person->record = FakeRecord(1);
    StackElem* frameOfPerson = person->GetStack().GetNewFrame();
    // No conversation.
    EXPECT_EQ(Run(person, 41, Balloon(14, 0, 10), frameOfPerson), -1);
    EXPECT_EQ(person->GetError(), 128);

    socialtest::TestSocialManager manager;
    socialtest::TestConversation talk;
    manager.conversation = &talk;
    social.managers[FakeRecord(1)] = &manager;
    socialtest::TestActionSource data;
    // An action without data: the slot is reset.
    talk.hasAction = true;
    talk.action.action = 12;
    EXPECT_EQ(Run(person, 41, Balloon(14, 0, 10), frameOfPerson), 1);
    EXPECT_FALSE(person->GetSpriteSlot(0)->IsActive());

    data.actions[12] = {77, false};
    EXPECT_EQ(Run(person, 41, Balloon(14, 0, 10), frameOfPerson), 1);
    const SpriteSlot* shown = person->GetSpriteSlot(0);
    EXPECT_TRUE(shown->IsActive());
    EXPECT_EQ(shown->GetCustomSprite(), 77);
    EXPECT_EQ(shown->GetSprite(), 0);
    EXPECT_EQ(shown->GetStyle(), 4u + 0x100u);
}

TEST_F(BalloonTest, RandomConversationBalloon)
{
    SlottedPerson* person = AddSlottedPerson();
    SpriteSlot* over = person->GetSpriteSlot(0);
    // Nothing has an icon: the slot goes.
    over->ActivateForever();
    EXPECT_EQ(person->ShowRandomConversationBalloon(), 1);
    EXPECT_FALSE(over->IsActive());

    socialtest::TestActionSource data;
    for (int action = 1; action <= 362; ++action)
        data.actions[action] = {static_cast<unsigned int>(1000 + action), false};
    SeedRand(7);
    const int expected = Simulation::RandomUtil::GetInt(1, 362);
    SeedRand(7);
    EXPECT_EQ(person->ShowRandomConversationBalloon(), 1);
    EXPECT_EQ(over->GetCustomSprite(), 1000 + expected);
    EXPECT_EQ(over->GetRemainingTicks(), 10000);
    EXPECT_EQ(over->GetPriority(), 1);
    EXPECT_EQ(over->GetStyle(), 4u + 0x100u);
    EXPECT_EQ(over->GetBalloonValue(), -1);

    // Only a person may show one.
    EXPECT_EQ(lamp->ShowRandomConversationBalloon(), -1);
    EXPECT_EQ(lamp->GetError(), 28);
}

} // namespace

// The dialog primitive and its window against a window queue that records:
// when a dialog is shown, waited on, answered for the player or suppressed,
// how many buttons a window gets, and the two-step wait for the answer.
#include "simulation/objects/primitives/DialogParam.h"
#include "simulation/objects/primitives/OrvikDialogPrimitive.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/objects/services/TreeWalkServices.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/objects/PrimitiveFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

using namespace primtest;

// Opcode that Show hands to Run. DialogNode writes the same number into its tree nodes, so the two
// must agree.
constexpr short kDialog = 36;

// A household member awake and in sight unless told otherwise.
class Sighted : public regtest::World
{
public:
    // Ignores which object is asked about, so a single flag puts the whole household to sleep at
    // once.
    bool IsAwakeAndSelectable(cXObject*) override { return awake; }
    bool awake = true;
};

// Stands in for the interface: the three queries answer from plain flags that a test flips between
// runs, and each spawned dialog is kept so the test can play the player. Nothing answers a window
// by itself here; a test calls last.onSelect when it wants an answer.
class Windows : public DialogServices
{
public:
    void SpawnDialog(const UI::stTRCParams& params) override
    {
        // The base call has to stay, because it keeps the shown list that the tests count. The
        // copy in last adds the onSelect callback.
        DialogServices::SpawnDialog(params);
        last = params;
    }
    bool IsLetterBoxed() override { return letterbox; }
    bool IsFlowRequestPending() override { return flowPending; }
    bool IsDialogSuppressed() override { return suppressed; }

    UI::stTRCParams last;
    bool letterbox = false;
    bool flowPending = false;
    bool suppressed = false;
};

// A dialog node's record: kind, the string bytes and the result temp.
XPrimParam Dialog(int kind, std::uint8_t third = 254, std::uint8_t button2 = 254, int resultTemp = 0,
                  std::uint8_t button1 = 0)
{
    // Zeroed first, so the bytes not set below, such as the second text, the category and the icon
    // index, read as 0.
    XPrimParam block{};
    // In a button byte 254 stands for no string and so no button, 255 means the index comes from a
    // temp, and 0 leaves the label to its default. The defaults of this helper therefore give a
    // message with a single "ok".
    block.bytes[DialogParam::kThirdButton] = third;
    block.bytes[DialogParam::kMessage] = 1;
    block.bytes[DialogParam::kButton1] = button1;
    block.bytes[DialogParam::kButton2] = button2;
    // The kind sits in the upper four bits, so kind 4 is stored as 0x40 and the lower bits stay 0.
    block.bytes[DialogParam::kKind] = static_cast<std::uint8_t>(kind << 4);
    // The temp's number takes the upper four bits, so temp 5 is stored as 0x50. The icon kind
    // shares this byte from bit 1 upwards, and a test that assigns the whole byte for an icon
    // resets the temp to 0.
    block.bytes[DialogParam::kFlags] = static_cast<std::uint8_t>(resultTemp << 4);
    return block;
}

// Runs the primitive on a person with the recording window queue and the sleeping or waking
// household installed. The modal flag and the pending answer are statics of cXObject that outlive
// a test, so they are reset both before and after each one.
class DialogTest : public Primitives
{
protected:
    DialogTest()
    {
        SetObjectWorldServices(&sighted);
        SetDialogServices(&windows);
        AddPerson();
        cXObject::sbModalDialogDisplayed = false;
        cXObject::overrideDialogReturnCode = cXObject::kNoDialogAnswer;
    }
    ~DialogTest() override
    {
        cXObject::sbModalDialogDisplayed = false;
        cXObject::overrideDialogReturnCode = cXObject::kNoDialogAnswer;
        // The installed services point at members of this fixture, so they are replaced here, in
        // the destructor body, while those members still exist.
        SetDialogServices(nullptr);
        SetObjectWorldServices(&world);
    }
    int Show(const XPrimParam& block) { return Run(kDialog, block); }

    Sighted sighted;
    Windows windows;
};

// Follows one question through both steps: the first run opens the window and stops the tree, the
// callback stores an answer and lowers the modal flag, and the second run with the same record
// picks the answer up.
TEST_F(DialogTest, AMessageWaitsAndTheNextRunTakesTheAnswer)
{
    // Button byte 2 is 2 and the third is 254, which makes two buttons, and the answer goes to
    // temp 5. Button byte 1 is 0, so its label is the default "yes".
    const XPrimParam twoButtons = Dialog(0, 254, 2, 5);
    EXPECT_EQ(Show(twoButtons), TreeTav::kPrimStop);
    EXPECT_TRUE(cXObject::sbModalDialogDisplayed);
    ASSERT_EQ(windows.shown.size(), 1u);
    EXPECT_EQ(windows.shown[0].buttonCount, 2);
    EXPECT_EQ(windows.shown[0].button1, u"yes");
    EXPECT_EQ(windows.shown[0].button2, u"no");

    // Cancelling a two-button window is its last button.
    windows.last.onSelect(-1);
    EXPECT_FALSE(cXObject::sbModalDialogDisplayed);
    EXPECT_EQ(Show(twoButtons), TreeTav::kPrimTrue);
    // The -1 of the cancel arrives as 1, the index of the second and last button.
    EXPECT_EQ(me->GetTemp(5), 1);
    EXPECT_EQ(me->GetDialogValue(), 1);
    // Taking the answer also clears it, so a later dialog cannot pick it up again. The unchanged
    // count shows that the second run opened no new window.
    EXPECT_FALSE(cXObject::IsDialogAnswerPending());
    EXPECT_EQ(windows.shown.size(), 1u);
}

TEST_F(DialogTest, AnAnswerCodeOfZeroIsTheTrueBranch)
{
    EXPECT_EQ(Show(Dialog(0, 254, 254, 3)), TreeTav::kPrimStop);
    windows.last.onSelect(0);
    // The interface may deliver its own code over the window's.
    cXObject::sbModalDialogDisplayed = true;
    // A code is accepted only while the modal flag is up, and onSelect has just lowered it, which
    // is why the line above raises it again.
    cXObject::SetOverrideDialogReturnCode(0);
    // Starts the temp at a value that is no answer, so the 0 read afterwards must have been
    // written by the run.
    me->SetTemp(3, 9);
    EXPECT_EQ(Show(Dialog(0, 254, 254, 3)), TreeTav::kPrimTrue);
    EXPECT_EQ(me->GetTemp(3), 0);
}

// With the modal flag down the code 1 is dropped. The run that follows therefore opens its window
// and stops, where a stored answer would have made it return true at once.
TEST_F(DialogTest, AnAnswerWithoutAWindowUpIsIgnored)
{
    cXObject::SetOverrideDialogReturnCode(1);
    EXPECT_FALSE(cXObject::IsDialogAnswerPending());
    EXPECT_EQ(Show(Dialog(0)), TreeTav::kPrimStop);
    EXPECT_EQ(windows.shown.size(), 1u);
}

TEST_F(DialogTest, ButtonsOfAMessageFollowBytesFourAndZero)
{
    struct Case
    {
        int kind;
        std::uint8_t third;
        std::uint8_t button2;
        int buttons;
    };
    // For kind 0 a third button counts only beside a second: bytes 1 and 254 give one button, 3
    // and 2 give three. Kind 3 has one button whatever the bytes say, and kind 4 has two even when
    // the second byte is 0.
    const Case cases[] = {{0, 1, 254, 1}, {0, 254, 2, 2}, {0, 3, 2, 3}, {3, 3, 2, 1}, {4, 254, 0, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind * 1000 + c.third * 10 + c.button2);
        windows.shown.clear();
        // The window of the previous case was never answered, so its flag is lowered by hand to
        // let this case open its own.
        cXObject::sbModalDialogDisplayed = false;
        EXPECT_EQ(Show(Dialog(c.kind, c.third, c.button2)), TreeTav::kPrimStop);
        ASSERT_EQ(windows.shown.size(), 1u);
        EXPECT_EQ(windows.shown[0].buttonCount, c.buttons);
        // The first label depends on the count: a lone button says "ok", while with two or three
        // the first says "yes".
        EXPECT_EQ(windows.shown[0].button1, c.buttons == 1 ? u"ok" : u"yes");
        EXPECT_EQ(windows.shown[0].button2.empty(), c.buttons == 1);
    }
}

TEST_F(DialogTest, NobodyAwakeTakesTheFirstAnswerUnseen)
{
    sighted.awake = false;
    me->SetTemp(0, 5);
    // Kind 4 would normally stop and wait. With nobody to see it, it returns true at once and
    // writes 0, the first button, over the 5 in temp 0.
    EXPECT_EQ(Show(Dialog(4)), TreeTav::kPrimTrue);
    EXPECT_EQ(me->GetTemp(0), 0);
    // A message whose bytes 3 and 0 name no string, and a heads-up text,
    // are dropped unseen.
    me->SetTemp(0, 5);
    EXPECT_EQ(Show(Dialog(0, 254, 254, 0, 254)), TreeTav::kPrimTrue);
    EXPECT_EQ(Show(Dialog(1)), TreeTav::kPrimTrue);
    // The 5 is still there, so a dropped dialog, unlike one answered for the player, leaves its
    // result temp alone.
    EXPECT_EQ(me->GetTemp(0), 5);
    EXPECT_TRUE(windows.shown.empty());
    EXPECT_FALSE(cXObject::sbModalDialogDisplayed);

    sighted.awake = true;
    windows.letterbox = true;
    // Under the letterbox the question is again answered without a window, since it returns true
    // instead of stopping. The one entry counted below is thus the heads-up text, which is still
    // shown.
    EXPECT_EQ(Show(Dialog(4)), TreeTav::kPrimTrue);
    EXPECT_EQ(Show(Dialog(1)), TreeTav::kPrimTrue);
    EXPECT_EQ(windows.shown.size(), 1u);
}

TEST_F(DialogTest, FlowRequestsAndSuppressionShowNothing)
{
    // A pending flow request and suppression are raised one after the other, so each is seen to be
    // enough on its own.
    windows.flowPending = true;
    EXPECT_EQ(Show(Dialog(0)), TreeTav::kPrimTrue);
    windows.flowPending = false;
    windows.suppressed = true;
    EXPECT_EQ(Show(Dialog(4)), TreeTav::kPrimTrue);
    EXPECT_TRUE(windows.shown.empty());
    // A notification is past the suppression.
    EXPECT_EQ(Show(Dialog(6)), TreeTav::kPrimTrue);
    EXPECT_EQ(windows.shown.size(), 1u);
}

TEST_F(DialogTest, NotificationsAndHeadsUpTextsNeverWait)
{
    XPrimParam note = Dialog(6);
    note.bytes[DialogParam::kCategory] = 9;
    EXPECT_EQ(Show(note), TreeTav::kPrimTrue);
    EXPECT_EQ(Show(Dialog(5)), TreeTav::kPrimTrue);
    // Kind 7 goes through without waiting too, and carries a fixed warning as its second text.
    EXPECT_EQ(Show(Dialog(7)), TreeTav::kPrimTrue);
    EXPECT_FALSE(cXObject::sbModalDialogDisplayed);
    ASSERT_EQ(windows.shown.size(), 3u);
    EXPECT_EQ(windows.shown[0].kind, DialogServices::Shown::kNotification);
    EXPECT_EQ(windows.shown[0].category, 9);
    EXPECT_EQ(windows.shown[1].kind, DialogServices::Shown::kHeadsUp);
    EXPECT_EQ(windows.shown[1].timeout, 10000);
    EXPECT_EQ(windows.shown[1].buttonCount, 0);
    EXPECT_EQ(windows.shown[2].secondText, u"WARNING: DEPRECATED DIALOG");
    EXPECT_EQ(GetDialogWindow().GetButtonCount(), 0);
}

// A byte of 255 takes its string index from a temp: message, second text and the three buttons
// read temps 0 to 4 in that order. Temps count strings from 0 and the record from 1, so the 7 in
// temp 3 becomes 8.
TEST_F(DialogTest, StringIndexesFromTemps)
{
    XPrimParam block = Dialog(0, 255, 255);
    block.bytes[DialogParam::kMessage] = 255;
    block.bytes[DialogParam::kButton1] = 255;
    block.bytes[DialogParam::kSecondText] = 255;
    DialogParam record = DialogParam::From(block);
    const short temps[] = {0, 1, 2, 7, 255};
    for (int i = 0; i < 5; ++i)
        me->SetTemp(i, temps[i]);
    me->RewriteDialogParamIndices(record);
    EXPECT_EQ(record.bytes[DialogParam::kMessage], 1);
    EXPECT_EQ(record.bytes[DialogParam::kSecondText], 2);
    EXPECT_EQ(record.bytes[DialogParam::kButton1], 3);
    EXPECT_EQ(record.bytes[DialogParam::kButton2], 8);
    // Truncated to 8 bits before 1 is added.
    EXPECT_EQ(record.bytes[DialogParam::kThirdButton], 0);
}

TEST_F(DialogTest, TheHeadlessQueueAnswersTheFirstButtonOnTheNextTick)
{
    // With no services installed GetDialogServices hands out a default queue. It outlives the
    // test, so its shown list is emptied both at the start and at the end.
    SetDialogServices(nullptr);
    DialogServices& queue = GetDialogServices();
    queue.shown.clear();
    EXPECT_EQ(Show(Dialog(0, 3, 2, 4)), TreeTav::kPrimStop);
    EXPECT_FALSE(cXObject::IsDialogAnswerPending());
    queue.AnswerWindows();
    EXPECT_EQ(Show(Dialog(0, 3, 2, 4)), TreeTav::kPrimTrue);
    EXPECT_EQ(me->GetTemp(4), 0);
    // A second tick must leave nothing pending, which shows that an answered window has left the
    // queue.
    queue.AnswerWindows();
    EXPECT_FALSE(cXObject::IsDialogAnswerPending());
    EXPECT_EQ(queue.shown.size(), 1u);
    queue.shown.clear();
}

// Trees listed by class and index, as a kind's tree sets list them.
class ListedBehavior : public treetest::TestBehavior
{
public:
    bool GetTreeByIndex(int index, short treeClass, ObjectDataBehaviorTree** out) override
    {
        const std::vector<short>& ids = treeClass == kPrivateClass ? privateTrees : semiGlobalTrees;
        // Indexes count from 1, and one past the end of the list answers false. The lower bound is
        // tested first, so a negative index never reaches the cast to an unsigned type.
        if (index < 1 || static_cast<std::size_t>(index) > ids.size())
            return false;
        return GetTree(ids[static_cast<std::size_t>(index - 1)], out, true) != 0;
    }
    std::vector<short> privateTrees;
    std::vector<short> semiGlobalTrees;
};

treetest::NodeSpec DialogNode(int next, int kind, std::uint8_t message, std::uint8_t second = 0)
{
    XPrimParam block = Dialog(kind);
    block.bytes[DialogParam::kMessage] = message;
    block.bytes[DialogParam::kSecondText] = second;
    // Both exits lead to the same next node, so the order of the nodes does not depend on how a
    // dialog is answered.
    treetest::NodeSpec node{36, next, next, {}};
    std::copy(block.bytes, block.bytes + 16, node.operands.begin());
    return node;
}

// The walker shows each dialog text once, messages in a first pass and
// heads-up texts in a second, and starts again once it has been through.
TEST_F(DialogTest, TheWalkerShowsEveryDialogOnceInTwoPasses)
{
    using treetest::T;
    ListedBehavior behavior;
    // Nodes 1 and 4 give the two message windows and node 2 the heads-up text. Node 3 repeats the
    // text of node 1, and nodes 5 and 6 carry 0 and 254 as their message, so these three show
    // nothing.
    behavior.Add(4096, {{treetest::Node(26, 1, 1), DialogNode(2, 0, 1), DialogNode(3, 1, 2), DialogNode(4, 0, 1),
                         DialogNode(5, 4, 3), DialogNode(6, 0, 0), DialogNode(T, 3, 254)}});
    // An unreachable dialog: nothing leads to node 0.
    behavior.Add(8192, {{DialogNode(T, 0, 9)}});
    behavior.privateTrees = {4096};
    behavior.semiGlobalTrees = {8192};
    Behavior* saved = KindOf(kTable)->mpBehavior;
    // The kind borrows a local object, so the saved pointer must go back before this test returns.
    KindOf(kTable)->mpBehavior = &behavior;
    cXObject::ResetDialogWalk();
    auto walk = [&] {
        int calls = 0;
        // The walker returns stop as long as it has something to show. The cap of 100 turns a walk
        // that never ends into a failed check instead of a hang.
        while (Run(1, Words({33})) == TreeTav::kPrimStop && ++calls < 100)
        {
        }
        return calls;
    };
    EXPECT_LT(walk(), 100);
    std::vector<std::pair<DialogServices::Shown::Kind, int>> seen;
    for (const DialogServices::Shown& shown : windows.shown)
        seen.emplace_back(shown.kind, shown.buttonCount);
    EXPECT_EQ(seen,
              (std::vector<std::pair<DialogServices::Shown::Kind, int>>{{DialogServices::Shown::kMessageWindow, 1},
                                                                        {DialogServices::Shown::kMessageWindow, 2},
                                                                        {DialogServices::Shown::kHeadsUp, 0}}));
    // The shown keys are forgotten at the end: a second walk shows them again.
    windows.shown.clear();
    walk();
    EXPECT_EQ(windows.shown.size(), 3u);
    KindOf(kTable)->mpBehavior = saved;
    cXObject::ResetDialogWalk();
}

// The walker shows a dialog with placeholders: a person's icon is that of
// record 1, whatever the local holds.
TEST_F(DialogTest, PlaceholdersTakeRecordOneForAPersonsIcon)
{
    struct Records : TreeWalkServices
    {
        // Only id 1 has a record, so the 5 placed in the local finds none and gives icon 0.
        ObjSelector* GetNeighborSelector(short id) override { return id == 1 ? kind : nullptr; }
        ObjSelector* kind = nullptr;
    } records;
    records.kind = KindOf(kPerson);
    struct Thumbnails : Windows
    {
        bool AddRefTexture(unsigned int) override { return true; }
        unsigned int GetThumbnail(ObjSelector* selector) override { return selector ? 77 : 0; }
    } thumbnails;
    SetTreeWalkServices(&records);
    SetDialogServices(&thumbnails);
    XPrimParam block = Dialog(0);
    block.bytes[DialogParam::kFlags] = OrvikDialogPrimitive::kIconPerson << 1;
    const DialogParam record = DialogParam::From(block);
    frame->locals[0] = 5;
    OrvikDialogPrimitive window;
    EXPECT_TRUE(window.SetDialog(frame, &record, me, false));
    EXPECT_EQ(window.GetMessageIcon(), 0u);
    // The last argument asks for placeholders: the lookup then uses id 1, whose selector yields
    // thumbnail 77.
    EXPECT_TRUE(window.SetDialog(frame, &record, me, true));
    EXPECT_EQ(window.GetMessageIcon(), 77u);
    EXPECT_EQ(window.GetIconWidth(), 64);
    SetDialogServices(&windows);
    SetTreeWalkServices(nullptr);
}

TEST(OrvikDialogPrimitive, AssignStringFallsBackOrKeepsTheText)
{
    const BString2 ok = WidenText("ok");
    struct Case
    {
        int index;
        bool fallback;
        const char* expected;
    };
    // Index 0 and below take the fallback, or empty the text without one. 254 empties it even with
    // a fallback. Index 3 cannot be found without a behavior, so it takes the fallback or leaves
    // "before" untouched.
    for (const Case& c : {Case{0, true, "ok"}, Case{0, false, ""}, Case{-3, true, "ok"}, Case{254, true, ""},
                          Case{3, true, "ok"}, Case{3, false, "before"}})
    {
        SCOPED_TRACE(c.index * 10 + c.fallback);
        BString2 out = WidenText("before");
        OrvikDialogPrimitive::AssignString(nullptr, out, c.index, c.fallback ? ok.c_str() : nullptr, false, false);
        EXPECT_EQ(out, WidenText(c.expected));
    }
}

// ROWSIZE is replaced by each case before the text is parsed. The fields end at byte 6, within a
// row of 8.
const char* kIconTables = R"({"tables": [
    {"name": "DialogIconTable", "named": false, "rowSize": ROWSIZE,
     "fields": [{"name": "texture", "type": "u32", "offset": 0}, {"name": "width", "type": "i16", "offset": 4}],
     "rows": [{"texture": 17, "width": 32}, {"texture": 18, "width": 96}]}]})";

// Textures that any id names, with their references counted.
class Textures : public DialogServices
{
public:
    // Counts from zero, so taking a reference succeeds and a balanced pair of calls leaves 0.
    bool AddRefTexture(unsigned int id) override { return ++refs[id] > 0; }
    void DelRefTexture(unsigned int id) override { --refs[id]; }
    std::map<unsigned int, int> refs;
};

TEST(DialogIconTable, ARowGivesTheIconAndItsSizeWhileTheWindowHoldsIt)
{
    struct Case
    {
        const char* rowSize;
        int index;
        unsigned int icon;
        short width;
    };
    // Rows of 12 bytes are not the rows the window reads: the table is refused.
    for (const Case& c : {Case{"8", 1, 18, 96}, Case{"8", 2, 0, 0}, Case{"12", 1, 0, 0}})
    {
        SCOPED_TRACE(std::string(c.rowSize) + " " + std::to_string(c.index));
        std::string tables = kIconTables;
        tables.replace(tables.find("ROWSIZE"), 7, c.rowSize);
        cattest::Catalog catalog{cattest::Database(""), true, tables.c_str()};
        Textures textures;
        SetDialogServices(&textures);
        {
            XPrimParam block = Dialog(6);
            block.bytes[DialogParam::kNamespaceAndIcon] = static_cast<std::uint8_t>(c.index << 4);
            block.bytes[DialogParam::kFlags] = OrvikDialogPrimitive::kIconTable << 1;
            const DialogParam record = DialogParam::From(block);
            OrvikDialogPrimitive window;
            // The answer is false for this notification, where the kind 0 record of the
            // placeholder test gives true. The icon is set all the same.
            EXPECT_FALSE(window.SetDialog(nullptr, &record, nullptr, false));
            EXPECT_EQ(window.GetIcon(), c.icon);
            EXPECT_EQ(window.GetIconWidth(), c.width);
            EXPECT_EQ(textures.refs[c.icon], c.icon ? 1 : 0);
        }
        // The inner block has destroyed the window while the counting services were still
        // installed, so its reference must be back by now.
        EXPECT_EQ(textures.refs[c.icon], 0);
        SetDialogServices(nullptr);
    }
}

} // namespace

// The dollar tokens of player texts, their scanner and the money, time and
// grade texts they are built from.
#include "simulation/base/common/StringBuffer2.h"
#include "simulation/objects/catalog/NamedTableViews.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace regtest;

BString2 W(const char* text)
{
    return WidenText(text);
}

// Keeps one char of each character, which is enough for the ASCII texts compared here.
std::string N(const BString2& text)
{
    std::string out;
    for (std::uint32_t i = 0; i < text.length(); ++i)
        out.push_back(static_cast<char>(text[i]));
    return out;
}

// Money templates and a career of two jobs; everything else as the default.
class Shell : public ObjectShellServices
{
public:
    // Answers the keys these tests need with templates whose bracketed parts the text code fills
    // in. Other keys go to the base class, which hands the key itself back; that is why some
    // expected texts below are keys, such as month_June or day_7.
    BString2 GetNewUIString(const char* key, bool ui) override
    {
        const std::string k = key;
        if (k == "money_less_than_1000" || k == "money_less_than_1000_no_symbol")
            return W(k == "money_less_than_1000" ? "$<100s>" : "<100s>");
        if (k == "money_greater_than_999" || k == "money_greater_than_999_no_symbol")
            return W(k == "money_greater_than_999" ? "$<1000s>,<100s>" : "<1000s>,<100s>");
        if (k == "time format")
            return W(twelveHour ? "<hour><:><min> <am-pm>" : "<hours24><:><min>");
        if (k == "time seperator")
            return W(":");
        if (k == "month_January" || k == "month_December")
            return W(k == "month_January" ? "January" : "December");
        return ObjectShellServices::GetNewUIString(key, ui);
    }
    ObjSelector* GetPlayerSelectedNeighborSelector() override { return player; }
    bool GetCareerJob(short career, short job, CareerJobTexts* texts, int* count) override
    {
        // Career 4 is the only one that exists, so another number in a local makes the lookup
        // fail.
        if (career != 4)
            return false;
        // The bracketed mark must not reach the player: the job name is expected as plain Clerk.
        texts->maleTitle = W("Clerk<PartTime>");
        texts->femaleTitle = W("Clerkess");
        texts->workDays[0] = 1;
        texts->workDays[6] = 1;
        *count = 2;
        (void)job;
        return true;
    }
    ObjSelector* player = nullptr;
    bool twelveHour = false;
};

// Adds nothing but the inherited constructors, so the fixture can create a person with new and
// register it by itself.
class Person : public cXObject
{
public:
    using cXObject::cXObject;
};

// Sets up a shell, a runner, a stack object and a person for parsing texts. The tests put values
// into the locals of one frame and compare the parsed text. The person runs on that same frame
// when a test needs $Me to be a person's name.
class UIText : public Registry
{
protected:
    UIText()
    {
        SetObjectShellServices(&shell);
        me = Add(kVase);
        stack = Add(kVase);
        person = new Person(Kind(kVisitor));
        EXPECT_NE(registry.AddObject(person, 0), 0);
        person->Initialize();
        savedName = Kind(kVisitor)->mUserName;
        // The name contains a token itself, so a parser that scans its own replacements gives
        // itself away.
        Kind(kVisitor)->mUserName = u"Ann $Me";
        for (cXObject* runner : {me, static_cast<cXObject*>(person)})
            runner->TreeTav::Initialize(4, runner->GetTemps());
        frame = me->GetStack().GetNewFrame();
        frame->stackObject = stack->GetID();
        frame->SetNbLocals(2);
    }
    ~UIText() override
    {
        // The name belongs to the kind, not to the person, so it has to be put back by hand.
        Kind(kVisitor)->mUserName = savedName;
        // The shell is a member and is destroyed after this body, so the global pointer must be
        // dropped here first.
        SetObjectShellServices(nullptr);
    }
    std::string Parse(const char* text, bool placeholders = false, cXObject* runner = nullptr)
    {
        // ParseUIString changes the text in place. The frame is that of me even for another
        // runner, so locals and stack object stay the same whoever runs.
        BString2 value = W(text);
        (runner ? runner : me)->ParseUIString(value, frame, nullptr, nullptr, placeholders, false);
        return N(value);
    }

    Shell shell;
    cXObject* me = nullptr;
    cXObject* stack = nullptr;
    Person* person = nullptr;
    StackElem* frame = nullptr;
    std::u16string savedName;
};

TEST(ParseOneString, FindsATokenWithItsArguments)
{
    struct Case
    {
        const char* text;
        int from;
        int at;
        int length;
        int first;
        int second;
    };
    // The length covers the token and its arguments. A colon or a comma may part the two numbers:
    // $JobName:0,12x gives 8 + 2 + 3 = 13 and leaves the x. A colon with no number after it is
    // still counted, so $Local: has length 7. A missing number is -1.
    const Case cases[] = {
        {"a $Local:3 b", 0, 2, 8, 3, -1}, {"$JobName:0:1", 0, 0, 12, 0, 1}, {"$JobName:0,12x", 0, 0, 13, 0, 12},
        {"$Local: x", 0, 0, 7, -1, -1},   {"$Local", 0, 0, 6, -1, -1},      {"$Local $Local:2", 1, 7, 8, 2, -1},
        {"no token", 0, -1, 0, -1, -1},   {"$Local:4:", 0, 0, 9, 4, -1},
    };
    for (const Case& c : cases)
    {
        int length = 0;
        int first = 0;
        int second = 0;
        const BString2 token = W(std::string(c.text).find("$Job") == 0 ? "$JobName" : "$Local");
        EXPECT_EQ(ParseOneString(W(c.text), token, c.from, &length, &first, &second), c.at) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
}

TEST_F(UIText, LocalsNeedAValidIndex)
{
    // With one local, index 1 is out of range, and a token without an index names nothing. Both
    // stay in the text as written, and the same $Local:1 is replaced once a second local exists.
    frame->SetNbLocals(1);
    frame->locals[0] = -12;
    EXPECT_EQ(Parse("[$Local:1] [$Local] [$Local:0]"), "[$Local:1] [$Local] [-12]");
    frame->SetNbLocals(2);
    frame->locals[1] = 345;
    EXPECT_EQ(Parse("[$Local:1]"), "[345]");
    EXPECT_EQ(Parse("plain text"), "plain text");
}

TEST_F(UIText, MoneyAndFoodCost)
{
    frame->locals[0] = 0;
    frame->locals[1] = 1005;
    // A cost of 0 puts nothing in the text, with or without placeholders, while other costs get
    // brackets and a dollar sign.
    EXPECT_EQ(Parse("cost$FoodCostLocal:0."), "cost.");
    EXPECT_EQ(Parse("cost$FoodCostLocal:0.", true), "cost.");
    EXPECT_EQ(Parse("cost $FoodCostLocal:1"), "cost ($1,005)");
    EXPECT_EQ(Parse("$MoneyLocal:1"), "1,005");
    // The placeholder ignores the local and gives 999,999, the same figure at which large amounts
    // are capped.
    EXPECT_EQ(Parse("$MoneyLocal:1", true), "999,999");
}

TEST_F(UIText, MoneyTexts)
{
    struct Case
    {
        int amount;
        const char* text;
    };
    // The minus goes before the symbol, and amounts over 999,999 are capped. Behind the comma the
    // hundreds are padded to three digits, so 1005 gives 1 and 005, but 42 stays unpadded.
    for (const Case& c : {Case{1005, "$1,005"}, Case{42, "$42"}, Case{7, "$7"}, Case{-2500, "-$2,500"},
                          Case{5000000, "$999,999"}, Case{2000, "$2,000"}})
    {
        unsigned short buffer[256];
        StringBuffer2 out(buffer, 256);
        MakeMoneyString(out, c.amount, true);
        EXPECT_EQ(N(BString2(out.c_str())), c.text) << c.amount;
    }
}

TEST_F(UIText, TimeAndGradeTexts)
{
    struct Case
    {
        bool twelve;
        int hour;
        int minute;
        const char* text;
    };
    // Hours 0 and 24 are both midnight and show as 12 am. The 24-hour template pads the hour as
    // well as the minute, giving 07:09.
    for (const Case& c : {Case{true, 13, 5, "1:05 pm"}, Case{true, 0, 0, "12:00 am"}, Case{true, 24, 30, "12:30 am"},
                          Case{false, 7, 9, "07:09"}})
    {
        shell.twelveHour = c.twelve;
        BString2 out;
        GetTimeString(c.hour, c.minute, nullptr, out);
        EXPECT_EQ(N(out), c.text) << c.hour;
    }
    BString2 grade;
    GetGradeString(grade, 1, kGradeWithPrefix);
    EXPECT_EQ(N(grade), "DEF_Grade B");
    BString2 none;
    // Grade 1 is B; 5 has no letter and leaves the text empty.
    GetGradeString(none, 5, kGradeAlone);
    EXPECT_EQ(N(none), "");
}

TEST(SubstituteString, ReplacesTheFirstBracketedTokenOnly)
{
    struct Case
    {
        const char* text;
        const char* token;
        bool replaced;
        const char* out;
    };
    // The whole text between the brackets must equal the token, so neither <hours> nor <hou>
    // matches hour. A pair that does not match, even an empty one, is passed over and the search
    // goes on behind it.
    const Case cases[] = {
        {"at <hour> sharp", "hour", true, "at V sharp"},
        {"<hour>", "hour", true, "V"},
        {"<hour> and <hour>", "hour", true, "V and <hour>"},
        {"<hours> left", "hour", false, "<hours> left"},
        {"<hou> left", "hour", false, "<hou> left"},
        {"<min> then <hour>", "hour", true, "<min> then V"},
        {"> wrong <hour", "hour", false, "> wrong <hour"},
        {"<> <hour>", "hour", true, "<> V"},
        {"no token", "hour", false, "no token"},
    };
    for (const Case& c : cases)
    {
        // The output is overwritten even when nothing matches, in which case it becomes a copy of
        // the input.
        BString2 out = W("stale");
        EXPECT_EQ(SubstituteString(W(c.text), c.token, W("V"), out), c.replaced) << c.text;
        EXPECT_EQ(N(out), c.out) << c.text;
    }
}

TEST_F(UIText, MonthsAndMissingMoneyTemplates)
{
    struct Case
    {
        int month;
        const char* text;
    };
    // Months run from 1 to 12. A number outside that range empties the output instead of leaving
    // the old text.
    for (const Case& c : {Case{1, "January"}, Case{12, "December"}, Case{0, ""}, Case{13, ""}, Case{6, "month_June"}})
    {
        BString2 out = W("stale");
        GetMonthString(c.month, out);
        EXPECT_EQ(N(out), c.text) << c.month;
    }
    // The shell has no pet-point templates: the key comes back, which is
    // no template.
    BString2 out = W("kept");
    // Without a template the call fails and leaves the output as it was, unlike the month text
    // above.
    EXPECT_FALSE(GetMoneyString(42, out, kMoneyPetPoints));
    EXPECT_EQ(N(out), "kept");
    EXPECT_TRUE(GetMoneyString(42, out, kMoneyNoSymbol));
    EXPECT_EQ(N(out), "42");
    // Written as a difference because 2147483648 does not fit an int. This lowest int has no
    // positive counterpart.
    EXPECT_TRUE(GetMoneyString(-2147483647 - 1, out, kMoneySymbol));
    EXPECT_EQ(N(out), "-$0") << "an amount that stays negative when negated counts as 0";
}

TEST_F(UIText, PlayerNameTakesExactlyOne)
{
    shell.player = Kind(kVisitor);
    // Only the argument 1 is accepted; the token with 2 or with no argument stays. The $Me inside
    // the inserted name stays too.
    EXPECT_EQ(Parse("$PlayerName:1|$PlayerName:2|$PlayerName"), "Ann $Me|$PlayerName:2|$PlayerName");
}

TEST_F(UIText, ShortUIKeys)
{
    // Exactly two digits make a key. $GS07 is looked up, and the shell returns the key without its
    // dollar sign; $GS7x and $GS1 fall short and stay whole.
    EXPECT_EQ(Parse("$GS07 and $GS7x and $GS1"), "GS07 and $GS7x and $GS1");
}

TEST_F(UIText, PlaceholdersStandInForNamesButNotForMe)
{
    // The placeholder for a neighbor is nine letters long and the one for an object twenty, while
    // $Me keeps the real name.
    EXPECT_EQ(Parse("$Neighbor met $Me", true, person), "ABCDEFGHI met Ann $Me");
    EXPECT_EQ(Parse("$Object!", true), "ABCDEFGHIJKLMNOPQRST!");
    // An object that is no person goes by its kind's name.
    EXPECT_EQ(Parse("$Me and $Object"), "vase and vase");
}

TEST_F(UIText, AReplacedNameIsNotScannedAgain)
{
    // The scan goes on behind the inserted name. If it started again at the name, the $Me within
    // it would be replaced over and over.
    EXPECT_EQ(Parse("Hi $Me, $Me.", false, person), "Hi Ann $Me, Ann $Me.");
}

TEST_F(UIText, AFailedCareerKeepsEveryLaterJobName)
{
    frame->SetNbLocals(3);
    // Local 0 holds the career that does not exist and local 2 the one that does. The last token
    // equals the first, which worked, yet stays because a failure came between them. The next text
    // starts afresh.
    frame->locals[0] = 9;
    frame->locals[1] = 0;
    frame->locals[2] = 4;
    EXPECT_EQ(Parse("$JobName:2:1 / $JobName:0:1 / $JobName:2:1"), "Clerk / $JobName:0:1 / $JobName:2:1");
    // The fake career works on days 0 and 6, which gives two keys joined by a comma.
    EXPECT_EQ(Parse("$JobDays:2:1"), "dayLetter_2, dayLetter_1");
}

TEST_F(UIText, FishAttributesOfTheStackObject)
{
    struct Case
    {
        short weight;
        const char* text;
    };
    // The weight is stored in hundredths, and both decimals are always written: 7 gives 0.07 and
    // 300 gives 3.00.
    for (const Case& c : {Case{1205, "12.05"}, Case{7, "0.07"}, Case{300, "3.00"}})
    {
        stack->SetAttr(1, c.weight);
        EXPECT_EQ(Parse("$FishWeight"), c.text);
    }
    stack->SetAttr(2, 7);
    EXPECT_EQ(Parse("$FishQuality"), "$FishQuality");
    // Without a stack object there is no fish to read, so the token stays.
    frame->stackObject = 0;
    EXPECT_EQ(Parse("$FishWeight"), "$FishWeight");
}

TEST_F(UIText, DaysByTheirUIKeys)
{
    // Days count from 0 and their keys from 1: 6 gives day_7, while 7 is out of range and its
    // token stays.
    frame->locals[0] = 6;
    frame->locals[1] = 7;
    EXPECT_EQ(Parse("$DayLocal:0 $DayLocal:1"), "day_7 $DayLocal:1");
}

} // namespace

namespace
{

// The food names are strings four bytes apart from offset 68, one for each kind: kind 1 is at 72
// and kind 10 at 68 + 40 = 108. Row 5 gives only the plain name. The row size of the second table
// is wrong on purpose.
const char* kFoodTables = R"({"tables": [
    {"name": "FoodResult", "named": false, "rowSize": 120,
     "fields": [{"name": "id", "type": "i16", "offset": 0}, {"name": "plain", "type": "string", "offset": 68},
                {"name": "fancy", "type": "string", "offset": 72}, {"name": "last", "type": "string", "offset": 108}],
     "rows": [{"id": 3, "plain": "food_toast", "fancy": "food_toast_fancy", "last": "food_toast_10"},
              {"id": 5, "plain": "food_salad"}]},
    {"name": "CompositionsData", "named": false, "rowSize": 16,
     "fields": [{"name": "key", "type": "string", "offset": 8}], "rows": [{"key": "song_one"}]}]})";

TEST(NamedTableViews, FoodNamesAndARefusedRowSize)
{
    cattest::Catalog catalog{cattest::Database(""), true, kFoodTables};
    struct Case
    {
        short food;
        short kind;
        const char* text;
    };
    // Kinds run from 0 to 10. An unknown food or a kind outside that range leaves the output as it
    // was.
    for (const Case& c :
         {Case{3, 0, "food_toast"}, Case{3, 1, "food_toast_fancy"}, Case{3, 10, "food_toast_10"},
          Case{5, 0, "food_salad"}, Case{9, 0, "unchanged"}, Case{3, 11, "unchanged"}, Case{3, -1, "unchanged"}})
    {
        BString2 out = W("unchanged");
        get_food_replacement_string(c.food, c.kind, out);
        EXPECT_EQ(N(out), c.text) << c.food << " " << c.kind;
    }
    EXPECT_TRUE(FoodResultTable().IsValid());
    // Rows of 16 bytes are not what the composition reader expects.
    const CompositionsDataTable compositions;
    EXPECT_FALSE(compositions.IsValid());
    // A refused table counts as empty even though its data holds a row.
    EXPECT_EQ(compositions.Count(), 0u);
}

} // namespace

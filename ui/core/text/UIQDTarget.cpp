/*
 * Looks up UI texts by a table and a key and replaces the tags inside a text with live values. A
 * movie's read parses the name, checks that the table is open to movies, copies the text, runs the
 * substitution and returns it as UTF-8; the UI's own code can fetch the raw text instead. The
 * substitution picks one of two passes, brace forms or angle tags, and each writes through a
 * bounded output into a scratch buffer. The scratch is copied back over the text only when
 * something was replaced.
 */
#include "ui/core/text/UIQDTarget.h"

#include "foundation/text/ELocString.h"
#include "foundation/text/Printf.h"
#include "foundation/text/QZStdCString.h"
#include "game/globals/EGlobal.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/base/UIObjectLinks.h"
#include "ui/core/text/UIDB.h"

#include <cstdio>
#include <cstring>

namespace
{

enum class QuickdataSource
{
    None,
    UIStrings,
    PDAStrings,
    HouseData,
};

struct QuickdataTable
{
    const char* name;
    QuickdataSource source;
    // The movie's reads may ask for it; otherwise only the UI's own code.
    bool movie;
};

// Tables with the same source read the same texts: "HUDStrings" resolves as "NewUIStrings" does,
// but its false flag makes a movie's read come back empty.
constexpr QuickdataTable kTables[] = {
    {"NewUIStrings", QuickdataSource::UIStrings, true},
    {"PDAStrings", QuickdataSource::PDAStrings, true},
    {"HouseData", QuickdataSource::HouseData, true},
    {"HUDStrings", QuickdataSource::UIStrings, false},
};

struct QuickdataName
{
    char table[UIQDTarget::kPartSize] = {};
    char key[UIQDTarget::kPartSize] = {};
    bool tooLong = false;
};

// The table lies between the first and the second ':', the key after the
// third; what lies between the second and the third is not read.
QuickdataName ParseQuickdataName(const char* name)
{
    QuickdataName parsed;
    int separators = 0;
    int tableLength = 0;
    int keyLength = 0;
    for (const char* c = name; *c; ++c)
    {
        // "qd:NewUIStrings::some_key" gives table "NewUIStrings" and key "some_key". From the
        // fourth ':' on the test fails and the character is stored, so a key may itself contain
        // ':'.
        if (*c == ':' && ++separators <= 3)
            continue;
        char* part = separators == 1 ? parsed.table : separators >= 3 ? parsed.key : nullptr;
        if (!part)
            continue;
        int& length = separators == 1 ? tableLength : keyLength;
        if (length + 1 >= UIQDTarget::kPartSize)
        {
            parsed.tooLong = true;
            break;
        }
        part[length++] = *c;
    }
    return parsed;
}

const QuickdataTable* FindTable(const char* name)
{
    for (const QuickdataTable& table : kTables)
        if (std::strcmp(table.name, name) == 0)
            return &table;
    return nullptr;
}

const unsigned short* TableText(const QuickdataTable& table, const char* key)
{
    switch (table.source)
    {
    case QuickdataSource::UIStrings:
        return _globals.GetNewUIString(key, true, nullptr).text;
    case QuickdataSource::PDAStrings:
        return _globals.GetPDAString(key, true).text;
    case QuickdataSource::HouseData:
        return _globals.HouseNameText(key).text;
    case QuickdataSource::None:
        break;
    }
    return nullptr;
}

// The result of a substitution, cut at its last unit.
class SubstitutionOutput
{
public:
    SubstitutionOutput(unsigned short* units, int limit) : mUnits(units), mLimit(limit) {}

    void Put(unsigned short unit)
    {
        // With a limit of 4 three units are stored, and the fourth is refused and marks the output
        // full. A result that fits exactly is therefore not reported as full.
        if (mCount + 1 < mLimit)
            mUnits[mCount++] = unit;
        else
            mFull = true;
    }
    void Put(const unsigned short* text)
    {
        // A null text adds nothing, which is how a missing record or a null extra text leaves its
        // tag's place empty.
        for (; text && *text; ++text)
            Put(*text);
    }
    void Put(const char* text)
    {
        for (; *text; ++text)
            Put(static_cast<unsigned short>(static_cast<unsigned char>(*text)));
    }
    bool Full() const { return mFull; }
    // Terminates the result and answers its length.
    int End()
    {
        // Put never uses the last slot, so this index is inside the buffer as long as the limit is
        // at least 1.
        mUnits[mCount] = 0;
        return mCount;
    }

private:
    unsigned short* mUnits;
    int mLimit;
    int mCount = 0;
    bool mFull = false;
};

// The length of `prefix` when the text starts with it, else 0.
int StartsWith(const unsigned short* text, const char* prefix)
{
    int n = 0;
    // The text's terminator equals no prefix character, so the comparison stops there and never
    // reads past the end.
    for (; prefix[n]; ++n)
        if (text[n] != static_cast<unsigned char>(prefix[n]))
            return 0;
    return n;
}

bool Holds(const unsigned short* text, unsigned short unit)
{
    for (; *text; ++text)
        if (*text == unit)
            return true;
    return false;
}

constexpr char kFirstNameForm[] = "TavFirstName";
// The length of "{0.TavFirstName}" as a whole: 3 for "{0.", 12 for the name and 1 for the brace.
constexpr int kFirstNameFormLength = 16;

// Reads from `text` and writes to `out`, so inserted values are not scanned for further forms. The
// answer says whether a form was replaced; when it is false the caller drops the output.
bool ReplaceBraceForms(const unsigned short* text, SubstitutionOutput& out, const unsigned short* first,
                       const unsigned short* second)
{
    bool replaced = false;
    for (const unsigned short* at = text; *at && !out.Full();)
    {
        // The tests run from left to right, so at[2] is read only once at[1] is known not to be
        // the terminator.
        if (at[0] != '{' || at[1] == 0 || at[2] != '.')
        {
            out.Put(*at++);
            continue;
        }
        const unsigned short digit = at[1];
        if (digit == '0' && StartsWith(at + 3, kFirstNameForm))
        {
            out.Put(UIDB::UIDBGetString("Player1FirstName"));
            // The form's last character is taken as its closing brace
            // unread, but never past the end of the text.
            at += kFirstNameFormLength - 1;
            if (*at)
                ++at;
            replaced = true;
        }
        else if (digit == '1' || digit == '2')
        {
            out.Put(digit == '1' ? first : second);
            // Whatever name follows "{1." or "{2." is skipped up to the '}'. Without a '}' the
            // rest of the text goes with the form.
            for (at += 3; *at && *at != '}'; ++at)
            {
            }
            if (*at)
                ++at;
            replaced = true;
        }
        else
        {
            // Only the opening is copied here, such as "{3." or a "{0." before another name. The
            // rest follows as plain text, so an unknown form comes out unchanged.
            for (int i = 0; i < 3; ++i)
                out.Put(*at++);
        }
    }
    return replaced;
}

enum class TagValue
{
    Text,
    Keyboard,
    Number,
    TwoDigits,
};

// `record` must name a UIDB record of the kind that `value` reads, a text for Text and an integer
// for the two number kinds; it is null for Keyboard. Each tag includes its '>', so none is the
// start of another and "<money>" cannot match inside "<money2>".
struct AngleTag
{
    const char* tag;
    TagValue value;
    const char* record;
};

// Tried in this order at every '<'.
constexpr AngleTag kAngleTags[] = {
    {"<money2>", TagValue::Text, "tavoleonsP2"},
    {"<money>", TagValue::Text, "tavoleons"},
    {"<kb_first_name>", TagValue::Keyboard, nullptr},
    {"<kb_last_name>", TagValue::Text, "Player1LastName"},
    {"<kb_current>", TagValue::Keyboard, nullptr},
    {"<motive_name>", TagValue::Text, "Motive_Name"},
    {"<hour>", TagValue::Number, "hours"},
    {"<hours24>", TagValue::TwoDigits, "hours24"},
    {"<minutes>", TagValue::TwoDigits, "mins"},
    {"<seconds>", TagValue::TwoDigits, "secs"},
    {"<meridian>", TagValue::Text, "meridian"},
    {"<dayofweek>", TagValue::Text, "dayofweek"},
    {"<custom_subst_1>", TagValue::Text, "Custom_Subst_1"},
    {"<custom_subst_2>", TagValue::Text, "Custom_Subst_2"},
    {"<PartTime>", TagValue::Text, "PartTime"},
    {"<TavName>", TagValue::Text, "TavName"},
    {"<ChangingDays>", TagValue::Number, "ChangingDays"},
    {"<RewardsPts>", TagValue::Text, "RewardsPts"},
    {"<ObjectsInHouse>", TagValue::Number, "ObjectsInHouse"},
    {"<ObjectsIntoInventory>", TagValue::Number, "ObjectsIntoInventory"},
    {"<FishQuality>", TagValue::Text, "FishQuality"},
};

void PutValue(const AngleTag& tag, SubstitutionOutput& out)
{
    switch (tag.value)
    {
    case TagValue::Text:
        out.Put(UIDB::UIDBGetString(tag.record));
        break;
    case TagValue::Keyboard:
        // Without a keyboard entry the tag still disappears, with nothing in its place.
        if (UIKeyboardEntry* keyboard = GetUIKeyboardEntry())
            out.Put(keyboard->GetCurrentEntry());
        break;
    case TagValue::Number:
    case TagValue::TwoDigits:
    {
        // Holds the longest int, "-2147483648", with room to spare. A value of 5 prints as "5" for
        // Number and "05" for TwoDigits.
        char number[16];
        Snprintf(number, sizeof number, tag.value == TagValue::Number ? "%d" : "%02d", UIDB::UIDBGetInt(tag.record));
        out.Put(number);
        break;
    }
    }
}

// With the store's first values, "<hour>:<minutes> <meridian>" becomes "12:34 PM". A known tag
// counts as replaced even if its value is empty.
bool ReplaceAngleTags(const unsigned short* text, SubstitutionOutput& out)
{
    bool replaced = false;
    for (const unsigned short* at = text; *at && !out.Full();)
    {
        // Doubles as the match flag: it stays 0 when no tag fits, and the '<' is then copied like
        // any other character.
        int length = 0;
        if (*at == '<')
            for (const AngleTag& tag : kAngleTags)
                if ((length = StartsWith(at, tag.tag)) != 0)
                {
                    PutValue(tag, out);
                    break;
                }
        if (length == 0)
        {
            out.Put(*at++);
            continue;
        }
        at += length;
        replaced = true;
    }
    return replaced;
}

} // namespace

UIQDTarget::UIQDTarget()
{
    BindCallbacks();
    SetName("UIQDTarget");
    UIObjectBaseInit();
    InstallGetVariableCommand(kPrefix);
}

UIQDTarget::~UIQDTarget()
{
    UIObjectBaseClean();
}

char* UIQDTarget::GetVariable(const char* name)
{
    if (!name || std::strlen(name) < kShortestName)
        return nullptr;
    auto* text = static_cast<unsigned short*>(TavsVurMalloc(kAnswerSize));
    const int units = kAnswerSize / 2;
    // Starts the answer as an empty text, so a name that is too long, an unlisted or closed table
    // and a key without text all end as an empty string rather than null.
    text[0] = 0;
    const QuickdataName parsed = ParseQuickdataName(name);
    const QuickdataTable* table = parsed.tooLong ? nullptr : FindTable(parsed.table);
    if (table && table->movie)
        if (const unsigned short* found = TableText(*table, parsed.key))
            WideStrCopy(text, found, units);
    // A movie has no extra texts to give, so "{1.…}" and "{2.…}" forms vanish from its answer.
    UIQDSubstitutionStrings(text, units, nullptr, nullptr);
    auto* answer = static_cast<char*>(TavsVurMalloc(kAnswerSize));
    QZ::StdC::CopyUCS2ToUTF8(text, -1, answer, kAnswerSize);
    // Only the UTF-16 working copy is released; the UTF-8 buffer passes to the caller.
    TavsVurFreeFunc(text);
    return answer;
}

// Unlike a movie's read, this ignores the table's movie flag and leaves the tags in the text as
// they are.
const unsigned short* UIQDTarget::GetQuickdataText(const char* name)
{
    if (!name || std::strlen(name) < kShortestName)
        return nullptr;
    const QuickdataName parsed = ParseQuickdataName(name);
    const QuickdataTable* table = parsed.tooLong ? nullptr : FindTable(parsed.table);
    return table ? TableText(*table, parsed.key) : nullptr;
}

bool UIQDTarget::UIQDSubstitutionStrings(unsigned short* text, int capacity, const unsigned short* first,
                                         const unsigned short* second)
{
    if (!text || capacity <= 0)
        return false;
    // A value can be longer than its tag, so writing straight into `text` would overwrite units
    // not yet read.
    unsigned short scratch[kScratchUnits];
    SubstitutionOutput out(scratch, capacity < kScratchUnits ? capacity : kScratchUnits);
    bool replaced = false;
    // A single '{' anywhere selects the brace pass, even if no valid form follows; angle tags in
    // that text then stay as written.
    if (Holds(text, '{'))
        replaced = ReplaceBraceForms(text, out, first, second);
    else if (Holds(text, '<'))
        replaced = ReplaceAngleTags(text, out);
    // The scratch is dropped here even if it was cut, so a long text in which nothing was replaced
    // keeps its full length.
    if (!replaced)
        return false;
    const int length = out.End();
    // The output's limit never exceeds `capacity`, so the result and its terminator fit the
    // caller's buffer.
    std::memcpy(text, scratch, static_cast<std::size_t>(length + 1) * sizeof(unsigned short));
    return true;
}

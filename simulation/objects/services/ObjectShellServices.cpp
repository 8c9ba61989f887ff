/*
 * Builds the texts shown for time, months, money and grades. The time and money formatters fetch a
 * template by key from the active shell services, then replace its "<token>" parts one after
 * another, feeding each result into the next step. With the default services a text is its own
 * key, so the money formatter gives up and the time text keeps its key apart from any tokens.
 */
#include "simulation/objects/services/ObjectShellServices.h"

#include "simulation/base/tree/RandomUtil.h"
#include "simulation/objects/services/SubstitutionTokens.h"

#include <climits>

ObjectShellServices::~ObjectShellServices() = default;

namespace
{

ObjectShellServices s_defaultShell;
ObjectShellServices* s_shell = &s_defaultShell;

// Digits are stored lowest first and then appended in reverse. Zeros pad up to width, and the
// minus sign is not counted: 5 at width 2 gives "05", -7 gives "-07".
BString2 Digits(int value, int width)
{
    char text[16];
    int n = 0;
    // Negating in unsigned arithmetic keeps the most negative int from overflowing.
    unsigned int v = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    // The body runs once even for 0, which therefore gives "0" and not an empty text.
    do
    {
        text[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < 12);
    while (n < width && n < 12)
        text[n++] = '0';
    BString2 out;
    if (value < 0)
        out.append(static_cast<unsigned short>('-'), 1);
    while (n > 0)
        out.append(static_cast<unsigned short>(text[--n]), 1);
    return out;
}

} // namespace

ObjectShellServices& GetObjectShellServices()
{
    return *s_shell;
}

void SetObjectShellServices(ObjectShellServices* services)
{
    s_shell = services ? services : &s_defaultShell;
}

BString2 WidenText(const char* text)
{
    BString2 out;
    // Going through unsigned char stops sign extension where char is signed: byte 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    for (const char* c = text; c && *c; ++c)
        out.append(static_cast<unsigned short>(static_cast<unsigned char>(*c)), 1);
    return out;
}

BString2 ObjectShellServices::GetNewUIString(const char* key, bool)
{
    return WidenText(key);
}

bool SubstituteString(const BString2& text, const unsigned short* token, const BString2& value, BString2& out)
{
    const BString2 name = token ? BString2(token) : BString2();
    const unsigned short lt = '<';
    const unsigned short gt = '>';
    std::uint32_t open = text.find(lt, 0);
    std::uint32_t close = text.find(gt, 0);
    for (;;)
    {
        // The search ends when a bracket is missing or the pair is out of order; text beyond that
        // point is not examined.
        if (open == BString2::npos || close == BString2::npos || open >= close)
        {
            out = text;
            return false;
        }
        const std::uint32_t length = close - open - 1;
        // The length test keeps an empty or null token from matching "<>". In "<a>:<b>" with token
        // "b", the pair at 0 and 2 fails and the pair at 4 and 6 matches.
        if (length != 0 && length == name.length() && text.substr(open + 1, length) == name)
        {
            // The text is copied first: out may be the text itself.
            const BString2 whole = text;
            out = whole.substr(0, open);
            out += value;
            if (close + 1 < whole.length())
                out += whole.substr(close + 1);
            return true;
        }
        open = text.find(lt, close + 1);
        close = text.find(gt, close + 1);
    }
}

bool SubstituteString(const BString2& text, const char* token, const BString2& value, BString2& out)
{
    const BString2 name = WidenText(token);
    return SubstituteString(text, name.length() ? name.c_str() : nullptr, value, out);
}

bool GetTimeString(int hour, int minute, const unsigned short*, BString2& out)
{
    ObjectShellServices& shell = GetObjectShellServices();
    int h = hour % 24;
    const BString2 format = shell.GetNewUIString("time format", true);
    // The bare word is looked up here, without brackets, and decides the clock style.
    const bool twelve = format.find(BString2(_sAM_PMLookup)) != BString2::npos;
    bool pm = false;
    if (twelve)
    {
        // The half of the day must be read before the hour is reduced: 0 becomes 12 am, 12 stays
        // 12 pm and 13 becomes 1 pm.
        pm = h >= 12;
        h %= 12;
        if (h == 0)
            h = 12;
    }
    // Later steps read and write out itself, which works because the replacement copies its text
    // first. A token the format lacks leaves the text as it was.
    bool result = SubstituteString(format, _sMinLookup, Digits(minute, 2), out);
    result = twelve ? SubstituteString(out, _sHoursLookup, Digits(h, 0), out)
                    : SubstituteString(out, _sHours24Lookup, Digits(h, 2), out);
    result = SubstituteString(out, _sColon, shell.GetNewUIString("time seperator", true), out);
    if (twelve)
        result = SubstituteString(out, _sAM_PMLookup, WidenText(pm ? "pm" : "am"), out);
    return result;
}

void GetMonthString(int month, BString2& out)
{
    static const char* const kMonths[12] = {
        "month_January", "month_February", "month_March",     "month_April",   "month_May",      "month_June",
        "month_July",    "month_August",   "month_September", "month_October", "month_November", "month_December",
    };
    out = BString2();
    if (month >= 1 && month <= 12)
        out = GetObjectShellServices().GetNewUIString(kMonths[month - 1], true);
}

bool GetMoneyString(int amount, BString2& out, MoneyStringType type)
{
    const bool negative = amount < 0;
    // The most negative amount stays negative when negated: it counts as 0.
    int v = negative ? (amount == INT_MIN ? 0 : -amount) : amount;
    if (v > 999999)
        v = 999999;
    const char* key = nullptr;
    if (type == kMoneyNoSymbol)
        key = v < 1000 ? "money_less_than_1000_no_symbol" : "money_greater_than_999_no_symbol";
    else if (type == kMoneyPetPoints)
        key = v < 1000 ? "money_less_than_1000_as_petpoints" : "money_greater_than_999_as_petpoints";
    else
        key = v < 1000 ? "money_less_than_1000" : "money_greater_than_999";
    // A language without the template answers its key.
    const BString2 format = GetObjectShellServices().GetNewUIString(key, true);
    // Checked before anything is written to out.
    if (format.length() == 0 || format == WidenText(key))
        return false;
    const int thousands = v / 1000;
    const int rest = v % 1000;
    // The sign precedes the whole template, so it also comes before a symbol the template starts
    // with.
    BString2 text = negative ? WidenText("-") : BString2();
    text += format;
    SubstituteString(text, _s1000s, Digits(thousands, 0), out);
    // After a thousands part the rest needs all three digits: 5042 splits into "5" and "042",
    // while 42 alone stays "42".
    const int width = thousands != 0 || rest >= 100 ? 3 : rest >= 10 ? 2 : 1;
    return SubstituteString(out, _s100s, Digits(rest, width), out);
}

void GetGradeString(BString2& out, int grade, eGradeStringType type)
{
    if (grade < 0 || grade > 4 || (type != kGradeAlone && type != kGradeWithPrefix))
        return;
    ObjectShellServices& shell = GetObjectShellServices();
    if (type == kGradeWithPrefix)
    {
        // With the prefix, earlier contents of out are replaced; a grade alone is added to them.
        out = shell.GetNewUIString("DEF_Grade", true);
        out.append(static_cast<unsigned short>(' '), 1);
    }
    static const char kLetters[] = "ABCDF";
    switch (shell.GetLanguage())
    {
    case 3:
        out.append(static_cast<unsigned short>('1' + grade), 1);
        break;
    case 6:
        // The random draw means repeated calls can differ: grade 1 with a draw of 1 gives 7.
        out += Digits(10 - 2 * grade - Simulation::RandomUtil::GetInt(0, 1), 0);
        break;
    default:
        out.append(static_cast<unsigned short>(kLetters[grade]), 1);
        break;
    }
}

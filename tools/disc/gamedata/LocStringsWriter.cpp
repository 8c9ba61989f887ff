/*
 * Compiles lines of language text into a description and writes that description as binary
 * resources. CompileLocText splits the lines, turns keys into numbers with ParseLocKey and texts
 * into UTF-16 with Widen; WriteLocStrings and WriteLocGender then lay out the result with the high
 * byte first. The strings and keys outputs belong together, since the keys hold offsets into the
 * strings, so both have to come from the same call.
 */
#include "tools/disc/gamedata/LocStringsWriter.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/io/EChecksum.h"
#include "ui/core/text/LocStringsFormat.h"

#include <cctype>
#include <cstring>
#include <sstream>

namespace tavsdisc
{

namespace
{

constexpr char kUIPrefix[] = "ui:";

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    std::uint8_t word[4];
    WriteU32BE(word, value);
    out.insert(out.end(), word, word + 4);
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    // High byte first: 0x1234 is stored as 12 34.
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

std::string Trim(const std::string& s)
{
    std::size_t a = 0;
    std::size_t b = s.size();
    // The cast matters for UTF-8 bytes above 0x7F, which may be negative as char, and isspace is
    // undefined for those. A word of spaces alone ends with a equal to b and gives an empty
    // string.
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

} // namespace

bool ParseLocKey(const std::string& word, std::uint32_t& key)
{
    if (word.empty())
        return false;
    // A word of digits alone is a number and is not hashed as a name.
    if (word.find_first_not_of("0123456789") == std::string::npos)
    {
        // The length test comes first so that std::stoull cannot overflow and throw. 4294967296
        // has ten digits and passes it, but fails the comparison.
        if (word.size() > 10 || std::stoull(word) > UINT32_MAX)
            return false;
        key = static_cast<std::uint32_t>(std::stoull(word));
        return key != 0;
    }
    // A UI text's name is hashed on from the hash of its prefix, as the UI
    // looks it up.
    if (word.rfind(kUIPrefix, 0) == 0)
        key = EChecksum::ComputeSymbol(word.c_str() + std::strlen(kUIPrefix), EChecksum::ComputeSymbol(kUIPrefix, 0));
    else
        key = EChecksum::ComputeSymbol(word.c_str(), 0);
    return key != 0;
}

namespace
{

// UTF-8 to UTF-16; false on a malformed sequence or a zero character, which
// would end the text early.
bool Widen(const std::string& in, std::u16string& out)
{
    out.clear();
    for (std::size_t i = 0; i < in.size();)
    {
        const auto lead = static_cast<unsigned char>(in[i]);
        // The top bits of the first byte give the length: 110 means two bytes, 1110 three, 11110
        // four. A continuation byte in first place gives 0 and is refused.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > in.size())
            return false;
        // The mask drops the length bits. For E2 82 AC, 0x7F >> 3 is 0x0F and leaves 2; the loop
        // then adds six bits a byte and reaches 0x20AC.
        std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (int k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(in[i + static_cast<std::size_t>(k)]);
            if ((next >> 6) != 2)
                return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Indexed by length: the least code that needs so many bytes. C0 AF decodes to 0x2F, below
        // 0x80, and is refused as overlong.
        static const std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code == 0 || code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
            return false;
        if (code >= 0x10000)
        {
            // Codes above 0xFFFF become a surrogate pair: 0x1F600 leaves 0xF600, which gives D83D
            // DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        }
        else
            out.push_back(static_cast<char16_t>(code));
        i += static_cast<std::size_t>(length);
    }
    return true;
}

} // namespace

void WriteLocStrings(const LocStringsDesc& desc, std::vector<std::uint8_t>& strings, std::vector<std::uint8_t>& keys)
{
    strings.clear();
    keys.clear();
    PutU32(strings, locformat::kVersion);
    PutU32(keys, locformat::kVersion);
    for (const LocStringsDesc::Text& text : desc.texts)
    {
        PutU32(keys, text.key);
        // The offset counts bytes and must be taken before the text is appended. A text of two
        // units takes six bytes with its closing zero, so the next offset is six higher.
        PutU32(keys, static_cast<std::uint32_t>(strings.size() - locformat::kLeadSize));
        for (char16_t unit : text.text)
            PutU16(strings, static_cast<std::uint16_t>(unit));
        PutU16(strings, 0);
    }
}

std::vector<std::uint8_t> WriteLocGender(const LocStringsDesc& desc)
{
    std::vector<std::uint8_t> out;
    PutU32(out, 0);
    for (const auto& [key, female] : desc.female)
    {
        PutU32(out, key);
        PutU32(out, female);
    }
    return out;
}

bool CompileLocText(const std::string& text, LocStringsDesc& desc, std::string& error)
{
    desc = LocStringsDesc{};
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        // std::getline leaves the carriage return of a CRLF line, which would otherwise become
        // part of the text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        // The split is at the first '=', so a text may itself hold more of them.
        const std::size_t equals = line.find('=');
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (equals == std::string::npos)
            return fail("KEY = TEXT wanted");
        std::string left = Trim(line.substr(0, equals));
        // One space after '=' belongs to the syntax; the rest is the text.
        std::string right = line.substr(equals + 1);
        // Further spaces are kept, at the end of the line too.
        if (!right.empty() && right[0] == ' ')
            right.erase(0, 1);
        // The prefix includes a space, so the line "female = x" still defines an ordinary key
        // named female.
        if (left.rfind("female ", 0) == 0)
        {
            std::uint32_t key = 0;
            std::uint32_t female = 0;
            if (!ParseLocKey(Trim(left.substr(7)), key) || !ParseLocKey(Trim(right), female))
                return fail("female KEY = KEY wanted, each a name or a number above 0");
            desc.female.emplace_back(key, female);
            continue;
        }
        LocStringsDesc::Text entry;
        if (!ParseLocKey(left, entry.key))
            return fail("the key \"" + left + "\" is neither a name nor a number from 1 to 4294967295");
        if (!Widen(right, entry.text))
            return fail("the text is no UTF-8 or holds a zero character");
        desc.texts.push_back(std::move(entry));
    }
    return true;
}

} // namespace tavsdisc

// A language's texts read from any bytes, in sequences of reads, look-ups
// and rewrites. The data is the strings resource's length and the keys
// resource's length (32-bit big-endian each), then the strings, the keys and
// the gender map. A table that reads answers every key it lists with a
// terminated text inside what it read, and written back by the tools' writer
// reads to the same table; one that does not read is empty. Its texts go
// through the UI's tag substitution as the movies' texts do, in buffers of
// any size: the result ends inside the buffer, and a text nothing was
// replaced in is left as it was.
#include "fuzz/FuzzOps.h"

#include "foundation/io/ByteOrder.h"
#include "tools/disc/gamedata/LocStringsWriter.h"
#include "ui/core/text/LocStringTable.h"
#include "ui/core/text/UIQDTarget.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using fuzzops::Check;
using localization::StringTable;

struct Parts
{
    StringTable::Bytes strings;
    StringTable::Bytes keys;
    StringTable::Bytes gender;
};

Parts Divide(const std::vector<std::uint8_t>& data)
{
    Parts parts;
    if (data.size() < 8)
        return parts;
    std::size_t rest = data.size() - 8;
    const std::size_t stringsSize = ReadU32BE(data.data()) <= rest ? ReadU32BE(data.data()) : rest;
    rest -= stringsSize;
    const std::size_t keysSize = ReadU32BE(data.data() + 4) <= rest ? ReadU32BE(data.data() + 4) : rest;
    rest -= keysSize;
    const std::uint8_t* at = data.data() + 8;
    parts.strings = {at, stringsSize};
    parts.keys = {at + stringsSize, keysSize};
    parts.gender = {at + stringsSize + keysSize, rest};
    return parts;
}

tavsdisc::LocStringsDesc Describe(const StringTable& table)
{
    tavsdisc::LocStringsDesc desc;
    for (const auto& [key, text] : table.GetEntries())
    {
        tavsdisc::LocStringsDesc::Text entry;
        entry.key = static_cast<std::uint32_t>(key);
        for (const unsigned short* unit = text; *unit; ++unit)
            entry.text.push_back(static_cast<char16_t>(*unit));
        desc.texts.push_back(entry);
    }
    for (const auto& [key, female] : table.GetGenderMap())
        desc.female.emplace_back(key, female);
    return desc;
}

void CheckRead(const StringTable& table, bool read)
{
    if (!read)
    {
        Check(table.GetEntries().empty() && table.GetGenderMap().empty(), "a refused table is empty");
        Check(!table.GetReason().empty(), "a refusal says why");
        return;
    }
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < table.GetEntries().size(); ++i)
    {
        const int key = table.GetEntries()[i].first;
        Check(i == 0 || table.GetEntries()[i - 1].first <= key, "entries by key", static_cast<long long>(i));
        if (i == 0 || table.GetEntries()[i - 1].first != key)
            runStart = i;
        // Of equal keys the first is the one found.
        Check(table.Find(key) == table.GetEntries()[runStart].second, "a listed key finds its first text", key);
    }
}

void CheckRewrite(const StringTable& table)
{
    std::vector<std::uint8_t> strings;
    std::vector<std::uint8_t> keys;
    const tavsdisc::LocStringsDesc desc = Describe(table);
    tavsdisc::WriteLocStrings(desc, strings, keys);
    const std::vector<std::uint8_t> gender = tavsdisc::WriteLocGender(desc);
    StringTable copy;
    Check(copy.Load({strings.data(), strings.size()}, {keys.data(), keys.size()}, {gender.data(), gender.size()}),
          "a written table reads");
    Check(copy.GetEntries().size() == table.GetEntries().size(), "the same entries",
          static_cast<long long>(copy.GetEntries().size()), static_cast<long long>(table.GetEntries().size()));
    Check(copy.GetGenderMap() == table.GetGenderMap(), "the same female forms");
    for (std::size_t i = 0; i < table.GetEntries().size(); ++i)
    {
        const unsigned short* a = table.GetEntries()[i].second;
        const unsigned short* b = copy.GetEntries()[i].second;
        Check(table.GetEntries()[i].first == copy.GetEntries()[i].first, "the same key", static_cast<long long>(i));
        for (; *a && *a == *b; ++a, ++b)
        {
        }
        Check(*a == *b, "the same text", static_cast<long long>(i));
    }
}

// A guard unit past the buffer shows a write beyond it.
void CheckSubstitution(const unsigned short* text, int capacity, bool extras)
{
    constexpr unsigned short kGuard = 0xFEED;
    std::size_t length = 0;
    while (text[length])
        ++length;
    const std::size_t units = std::max(static_cast<std::size_t>(capacity), length + 1);
    std::vector<unsigned short> buffer(units + 1, kGuard);
    std::memcpy(buffer.data(), text, (length + 1) * sizeof(unsigned short));
    const std::vector<unsigned short> before(buffer);
    const unsigned short extra[] = {'x', '<', '{', 0};
    const bool replaced = UIQDTarget::UIQDSubstitutionStrings(buffer.data(), capacity, extras ? extra : nullptr,
                                                              extras ? extra : nullptr);
    Check(buffer[units] == kGuard, "nothing written past the buffer", capacity);
    if (!replaced)
    {
        Check(buffer == before, "a text without replacements is left alone", capacity);
        return;
    }
    bool ended = false;
    for (int i = 0; i < capacity && i < UIQDTarget::kScratchUnits && !ended; ++i)
        ended = buffer[static_cast<std::size_t>(i)] == 0;
    Check(ended, "a replaced text ends inside the buffer and the scratch", capacity);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    const Parts parts = Divide(input.data);
    StringTable table;
    CheckRead(table, table.Load(parts.strings, parts.keys, parts.gender));
    fuzzops::Ops ops(input.ops);
    while (!ops.Done())
    {
        switch (ops.Byte() % 5)
        {
        case 4: // a listed text through the substitution, in a buffer of any size
        {
            const std::size_t at = ops.U16();
            const int capacity = 1 + ops.U16() % (UIQDTarget::kScratchUnits + 64);
            if (!table.GetEntries().empty())
                CheckSubstitution(table.GetEntries()[at % table.GetEntries().size()].second, capacity,
                                  (ops.Byte() & 1) != 0);
            break;
        }
        case 0: // read again into the same table
            CheckRead(table, table.Load(parts.strings, parts.keys, parts.gender));
            break;
        case 1: // look a key up, both forms
        {
            const int key = static_cast<int>(static_cast<std::uint32_t>(ops.U16()) << 16 | ops.U16());
            const unsigned short* text = table.Find(key);
            const unsigned short* female = table.Find(key, true);
            Check(text != nullptr || female == nullptr ||
                      table.FemaleKey(static_cast<unsigned int>(key)) != static_cast<unsigned int>(key),
                  "a female form only through the map", key);
            break;
        }
        case 2:
            CheckRewrite(table);
            break;
        default:
            table.Clear();
            Check(table.GetEntries().empty() && table.Find(0) == nullptr, "a cleared table is empty");
            break;
        }
    }
    CheckRewrite(table);
    return 0;
}

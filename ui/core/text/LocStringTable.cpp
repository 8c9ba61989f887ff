/*
 * Checks the three big-endian resources completely, then copies them into a sorted key table that
 * is searched by bisection. The entries point into the one array of converted text units, so that
 * array is filled first and keeps its size until the next clear. A failed check goes through one
 * refusal path that empties the table and records the reason. Lookups change nothing, and a female
 * lookup first swaps the key through the gender map.
 */
#include "ui/core/text/LocStringTable.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/text/Printf.h"
#include "ui/core/text/LocStringsFormat.h"

#include <algorithm>
#include <cstdarg>

namespace localization
{

// The reason is stored after Clear because Clear wipes it as well. Returning false lets Load
// refuse in a single return statement. The message is built in a 256-byte buffer, which bounds its
// length.
bool StringTable::Refuse(const char* format, ...)
{
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    Vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    Clear();
    mReason = text;
    return false;
}

void StringTable::Clear()
{
    mUnits.clear();
    mEntries.clear();
    mGender.clear();
    mReason.clear();
}

bool StringTable::Load(Bytes strings, Bytes keys, Bytes gender)
{
    Clear();
    using locformat::kEntrySize;
    using locformat::kLeadSize;
    if (!strings.data || strings.size < kLeadSize)
        return Refuse("strings: %zu bytes hold no version word", strings.data ? strings.size : 0);
    if (!keys.data || keys.size < kLeadSize)
        return Refuse("keys: %zu bytes hold no version word", keys.data ? keys.size : 0);
    if (const unsigned int version = ReadU32BE(strings.data); version != locformat::kVersion)
        return Refuse("strings: version %u, not %u", version, locformat::kVersion);
    if (const unsigned int version = ReadU32BE(keys.data); version != locformat::kVersion)
        return Refuse("keys: version %u, not %u", version, locformat::kVersion);
    // The size checks above make this subtraction, and the one for the keys, unable to wrap below
    // zero.
    const std::size_t textBytes = strings.size - kLeadSize;
    // Every text is whole units and ends in a zero unit: an offset that is
    // even and inside the texts then always reads to a terminator.
    if (textBytes % 2 != 0)
        return Refuse("strings: the texts' %zu bytes are not whole 16-bit units", textBytes);
    if (textBytes != 0 && ReadU16BE(strings.data + strings.size - 2) != 0)
        return Refuse("strings: the last text of the %zu bytes has no terminating zero unit", textBytes);
    const std::size_t keyBytes = keys.size - kLeadSize;
    if (keyBytes % kEntrySize != 0)
        return Refuse("keys: %zu bytes after the version word are not whole %zu-byte entries", keyBytes, kEntrySize);
    if (gender.data && gender.size != 0)
    {
        if (gender.size < kLeadSize)
            return Refuse("gender map: %zu bytes hold no leading word", gender.size);
        if ((gender.size - kLeadSize) % kEntrySize != 0)
            return Refuse("gender map: %zu bytes after the leading word are not whole %zu-byte entries",
                          gender.size - kLeadSize, kEntrySize);
    }
    const std::size_t count = keyBytes / kEntrySize;
    // With 10 bytes of texts, offset 8 passes, 7 is refused as inside a unit and 10 as past the
    // end. With no text bytes at all, a single entry is enough to refuse the keys. Checking the
    // entries before anything is stored means the loops below need no checks of their own.
    for (std::size_t i = 0; i < count; ++i)
    {
        const unsigned char* entry = keys.data + kLeadSize + i * kEntrySize;
        const unsigned int offset = ReadU32BE(entry + 4);
        if (offset >= textBytes || offset % 2 != 0)
            return Refuse("keys: entry %zu (key %08x) points at byte %u, %s of %zu bytes of texts", i, ReadU32BE(entry),
                          offset, offset >= textBytes ? "past the end" : "inside a unit", textBytes);
    }
    // Sized once, before the entries take pointers into it; a later resize could move the units
    // and leave those pointers dangling.
    mUnits.resize(textBytes / 2);
    for (std::size_t i = 0; i < mUnits.size(); ++i)
        mUnits[i] = ReadU16BE(strings.data + kLeadSize + 2 * i);
    mEntries.reserve(count + 1);
    for (std::size_t i = 0; i < count; ++i)
    {
        const unsigned char* entry = keys.data + kLeadSize + i * kEntrySize;
        // Offsets count bytes and the array holds 16-bit units, so byte offset 6 becomes unit 3.
        mEntries.emplace_back(ReadS32BE(entry), mUnits.data() + ReadU32BE(entry + 4) / 2);
    }
    // Stability keeps equal keys in resource order, so the lower bound in Find lands on the first
    // of them. The comparison is signed, as in Find: key 80000000 sorts before key 0.
    std::stable_sort(mEntries.begin(), mEntries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Assignment through the index lets the last entry win when a key occurs twice here, unlike
    // the texts, where the first one is found.
    if (gender.data && gender.size != 0)
        for (std::size_t at = kLeadSize; at + kEntrySize <= gender.size; at += kEntrySize)
            mGender[ReadU32BE(gender.data + at)] = ReadU32BE(gender.data + at + 4);
    return true;
}

const unsigned short* StringTable::Find(int key) const
{
    const auto at = std::lower_bound(mEntries.begin(), mEntries.end(), key,
                                     [](const auto& entry, int value) { return entry.first < value; });
    return at != mEntries.end() && at->first == key ? at->second : nullptr;
}

const unsigned short* StringTable::Find(int key, bool female) const
{
    // The map is followed one step only. Once a female key is found the answer is that key's text
    // alone, null if it has none, without falling back to the first key.
    if (female)
        if (const auto at = mGender.find(static_cast<unsigned int>(key)); at != mGender.end())
            return Find(static_cast<int>(at->second));
    return Find(key);
}

unsigned int StringTable::FemaleKey(unsigned int key) const
{
    const auto at = mGender.find(key);
    return at != mGender.end() ? at->second : key;
}

} // namespace localization

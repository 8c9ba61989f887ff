/*
 * Builds archive directory headers byte by byte and checks what the reading functions make of
 * them: the kind, the header size, entries found by name or index, and an optional trailer.
 * MakeBig and MakeC0FB write two layouts, both with big-endian fields and zero-terminated names,
 * so the tests know the exact answers. The last test hands over cut or damaged headers to check
 * that lookups stay within the bytes passed in.
 */
#include "foundation/io/BigDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

// Writes the highest byte first and drops bits above the width: 0x100 in three bytes becomes 00 01
// 00. A width of zero writes nothing.
void PutBE(Bytes& out, std::uint64_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

struct Entry
{
    std::uint64_t offset;
    std::uint32_t size;
    std::string name;
};

// Builds a 'BIG?' header (kinds 2 and 3) with the given field widths.
Bytes MakeBig(char fourth, int offsetWidth, int sizeWidth, const std::vector<Entry>& entries, const Bytes& trailer = {})
{
    Bytes body;
    for (const Entry& e : entries)
    {
        PutBE(body, e.offset, offsetWidth);
        PutBE(body, e.size, sizeWidth);
        body.insert(body.end(), e.name.begin(), e.name.end());
        body.push_back(0);
    }
    body.insert(body.end(), trailer.begin(), trailer.end());
    // Bytes 4 to 7 stay zero. The count follows at 8 and the header size at 12, so the entries
    // start at 16.
    Bytes out = {'B', 'I', 'G', static_cast<unsigned char>(fourth), 0, 0, 0, 0};
    PutBE(out, entries.size(), 4);
    // Counts the whole header, trailer included.
    PutBE(out, 16 + body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes MakeC0FB(const std::vector<Entry>& entries)
{
    Bytes body;
    for (const Entry& e : entries)
    {
        PutBE(body, e.offset, 3);
        PutBE(body, e.size, 3);
        body.insert(body.end(), e.name.begin(), e.name.end());
        body.push_back(0);
    }
    Bytes out = {0xC0, 0xFB};
    // The stored length leaves out the first four bytes, the mark and the length itself. For
    // kEntries the body is 16 + 15 + 14 = 45 bytes, so 47 is stored in a header of 51.
    PutBE(out, 6 + body.size() - 4, 2);
    PutBE(out, entries.size(), 2);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

const std::vector<Entry> kEntries = {{0x100, 20, "shell.dat"}, {0x200, 30, "Menu.vur"}, {0x300, 40, "c.const"}};

TEST(BigDirectory, KindsAndFieldWidths)
{
    struct Row
    {
        const char* name;
        Bytes header;
        int kind;
        std::uint64_t expectOffset;
    };
    // The last two rows hold offsets wider than 32 bits, while the lookup answers through an int.
    // Only the low 32 bits are expected back: 0x0100000200 gives 0x200 and 0x100000300 gives
    // 0x300.
    const Row rows[] = {
        {"C0FB", MakeC0FB(kEntries), 1, 0x100},
        {"BIGF", MakeBig('F', 4, 4, kEntries), 2, 0x100},
        {"BIG4", MakeBig('4', 4, 4, kEntries), 3, 0x100},
        {"BIG3", MakeBig('3', 3, 3, kEntries), 3, 0x100},
        {"BIG5 has a five-byte offset", MakeBig('5', 5, 4, {{0x0100000200ull, 7, "a"}}), 3, 0x200},
        {"BIG8", MakeBig('8', 8, 4, {{0x0000000100000300ull, 9, "a"}}), 3, 0x300},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(BIG_typeofheader(row.header.data(), row.header.size()), row.kind);
        EXPECT_EQ(BIG_sizeofheader(row.header.data(), row.header.size()), row.header.size());
        int index = -1, offset = -1, size = -1;
        // A null name selects the entry by index, which is set to 0 inside the argument itself.
        const char* first =
            BIG_locateentryz(row.header.data(), row.header.size(), nullptr, &(index = 0), &offset, &size);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(row.expectOffset));
    }
}

TEST(BigDirectory, C0FBWinsOverOtherKinds)
{
    Bytes header = MakeBig('F', 4, 4, kEntries);
    // The third and fourth bytes still read 'G' and 'F', yet the two-byte mark at the front has to
    // decide.
    header[0] = 0xC0;
    header[1] = 0xFB;
    EXPECT_EQ(BIG_typeofheader(header.data(), header.size()), 1);
    // Sixteen bytes are enough for the fixed part, so it is the unknown mark that gets this
    // refused, not the length. The 'F' in fourth place is not enough alone.
    Bytes other = {'X', 'Y', 'Z', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(BIG_typeofheader(other.data(), other.size()), 0);
    EXPECT_EQ(BIG_count(other.data(), other.size()), 0);
}

TEST(BigDirectory, FindsByNameIgnoringCaseAndByIndex)
{
    Bytes header = MakeBig('F', 4, 4, kEntries);
    int index = -1, offset = 0, size = 0;
    const char* found = BIG_locateentryz(header.data(), header.size(), "Shell.DAT", &index, &offset, &size);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found, "shell.dat");
    // With a name given, index is an output; with a null name, as below, it is the input.
    EXPECT_EQ(index, 0);
    EXPECT_EQ(offset, 0x100);
    EXPECT_EQ(size, 20);

    index = 2;
    EXPECT_STREQ(BIG_locateentry(header.data(), header.size(), nullptr, &index, &offset, &size), "c.const");
    EXPECT_EQ(size, 40);

    index = 3; // equal to the count
    // A miss also clears offset and size, which still hold the values of entry 2 at this point.
    EXPECT_EQ(BIG_locateentryz(header.data(), header.size(), nullptr, &index, &offset, &size), nullptr);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(BIG_locateentryz(header.data(), header.size(), "missing", &index, &offset, &size), nullptr);
}

TEST(BigDirectory, TrailerIsReadAndEndsTheWalk)
{
    // The letter, three decimal digits that read as 42, and a four-byte big-endian value: eight
    // bytes, the length BIG_debuginfo answers.
    Bytes trailer = {'L', '0', '4', '2', 0xDE, 0xAD, 0xBE, 0xEF};
    Bytes header = MakeBig('F', 4, 4, kEntries, trailer);
    int version = 0;
    unsigned value = 0;
    EXPECT_EQ(BIG_debuginfo(header.data(), header.size(), &version, &value), 8);
    EXPECT_EQ(version, 42);
    EXPECT_EQ(value, 0xDEADBEEFu);
    // Index 3 is where the trailer begins, and it must not be taken for a fourth entry. The null
    // outputs must be accepted too.
    int index = 3;
    EXPECT_EQ(BIG_locateentryz(header.data(), header.size(), nullptr, &index, nullptr, nullptr), nullptr);

    trailer[0] = '#';
    Bytes noTrailer = MakeBig('F', 4, 4, kEntries, trailer);
    EXPECT_EQ(BIG_debuginfo(noTrailer.data(), noTrailer.size(), &version, &value), 0);
}

TEST(BigDirectory, NumberReaders)
{
    const unsigned char bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    EXPECT_EQ(getm(bytes, 3), 0x123456u);
    // A width of 5 or 0 gives 0, not part of a number; getm64 below reads six bytes.
    EXPECT_EQ(getm(bytes, 5), 0u);
    EXPECT_EQ(getm(bytes, 0), 0u);
    EXPECT_EQ(getm64(bytes, 6), 0x123456789ABCull);
    EXPECT_EQ(BIG_stricmp("ABC", "abc"), 0);
    EXPECT_LT(BIG_stricmp("abc", "abd"), 0);
}

TEST(BigDirectory, LiesInTheHeaderNeverReadPastWhatIsHeld)
{
    // Each header claims more than the caller holds, or holds a name without
    // its end; the sanitizer build catches any read past the vector.
    Bytes base = MakeBig('F', 4, 4, kEntries);
    struct Row
    {
        const char* name;
        Bytes header;
        std::size_t held;
    };
    Bytes hugeSize = base;
    hugeSize[12] = 0x7F; // header size far beyond the data
    Bytes unterminated = base;
    // The last byte is the terminator of "c.const", so that name now runs to the end of the data.
    unterminated.back() = 'x';
    Bytes zeroWidth = MakeBig('0', 0, 0, {});
    zeroWidth.push_back(1);
    // The cut at 21 leaves the 16 fixed bytes, the first entry's four-byte offset and a single
    // byte of its size.
    const Row rows[] = {
        {"HeaderSizeBeyondData", hugeSize, hugeSize.size()},
        {"UnterminatedLastName", unterminated, unterminated.size()},
        {"CutInsideAnEntry", base, 21},
        {"TooShortForAnyKind", Bytes{'B', 'I', 'G'}, 3},
        {"ZeroWidthFields", zeroWidth, zeroWidth.size()},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The copy holds just the bytes claimed as held, so a read past them leaves the vector.
        // Pointing into the longer header would hide it.
        Bytes exact(row.header.begin(), row.header.begin() + static_cast<long>(row.held));
        int index = 0, offset = -1, size = -1;
        // Results are not compared here, as these calls matter only for the bytes they read.
        // Indexes 0 to 3 cover the three entries and the position after them.
        for (int i = 0; i < 4; ++i)
        {
            index = i;
            BIG_locateentryz(exact.data(), exact.size(), nullptr, &index, &offset, &size);
        }
        EXPECT_EQ(BIG_locateentryz(exact.data(), exact.size(), "c.const-not-there", &index, &offset, &size), nullptr);
        BIG_debuginfo(exact.data(), exact.size(), nullptr, nullptr);
    }
    // The unterminated directory still finds the entries before the bad one.
    int index = 0, offset = 0, size = 0;
    EXPECT_NE(BIG_locateentryz(unterminated.data(), unterminated.size(), "Menu.vur", &index, &offset, &size), nullptr);
}

} // namespace

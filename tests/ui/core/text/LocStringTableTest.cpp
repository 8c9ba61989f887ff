/*
 * Writes texts into the bytes of a strings, a keys and a gender resource with the disc writer and
 * loads them back through StringTable. A description is filled in by hand or compiled from source
 * text by CompileLocText; Write turns it into three byte vectors, and View hands these to Load.
 * The refusal cases give Load spoiled bytes after a good load and look for part of the reason. The
 * last test needs no bytes: it checks which file names a language number leads to.
 */
#include "ui/core/text/LocStringTable.h"
#include "ui/core/text/LocStringsFormat.h"

#include "foundation/io/EChecksum.h"
#include "tools/disc/gamedata/LocStringsWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;
using localization::StringTable;

// Passes on a pointer and a length, so the vector has to stay alive and unchanged while the result
// is read. An empty vector gives length 0, which is how the NoStrings case reaches Load.
StringTable::Bytes View(const Bytes& bytes)
{
    return {bytes.data(), bytes.size()};
}

// Copies up to the terminating zero. A null pointer and an empty text both give an empty string,
// so a test that must tell a missing key from an empty text has to check the pointer itself.
std::u16string Text(const unsigned short* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<char16_t>(*text));
    return out;
}

struct Written
{
    Bytes strings;
    Bytes keys;
    Bytes gender;
};

Written Write(const tavsdisc::LocStringsDesc& desc)
{
    Written out;
    tavsdisc::WriteLocStrings(desc, out.strings, out.keys);
    out.gender = tavsdisc::WriteLocGender(desc);
    return out;
}

// The exact bytes of two texts and one female form, and the table they read
// back to.
TEST(LocStrings, WrittenBytesAndTheTableTheyRead)
{
    tavsdisc::LocStringsDesc desc;
    // The keys are out of order, 12 before 5. The writer keeps this order in both resources, and
    // the table must still find each key.
    desc.texts = {{12, u"Hi"}, {5, u"\u00e9"}};
    desc.female = {{12, 5}};
    const Written written = Write(desc);
    // A version word of 1, then big-endian 16-bit units, each text closed by a zero unit. "Hi"
    // takes three units, 6 bytes, so the second text starts at byte 6.
    EXPECT_EQ(written.strings, (Bytes{0, 0, 0, 1, 0, 'H', 0, 'i', 0, 0, 0x00, 0xE9, 0, 0}));
    // After the version word come entries of 8 bytes, a key and a byte offset. Offsets count from
    // the first byte after the version word of the strings: key 12 is at 0 and key 5 at 6.
    EXPECT_EQ(written.keys, (Bytes{0, 0, 0, 1, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 6}));
    // The leading word is 0 here, not 1 as in the other two resources. Then follows one pair, the
    // key 12 and the key of its female form, 5.
    EXPECT_EQ(written.gender, (Bytes{0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 5}));

    StringTable table;
    ASSERT_TRUE(table.Load(View(written.strings), View(written.keys), View(written.gender))) << table.GetReason();
    EXPECT_EQ(Text(table.Find(12)), u"Hi");
    EXPECT_EQ(Text(table.Find(5)), u"\u00e9");
    EXPECT_EQ(table.Find(7), nullptr);
    EXPECT_EQ(Text(table.Find(12, true)), u"\u00e9") << "the female form";
    EXPECT_EQ(Text(table.Find(5, true)), u"\u00e9") << "a key without a female form answers its own text";
    EXPECT_EQ(table.FemaleKey(12), 5u);
    EXPECT_EQ(table.FemaleKey(5), 5u);
}

// Keys order as signed numbers, and of two entries with one key the first
// the keys resource gives is found; a text at offset 0 and an empty text
// read as such.
TEST(LocStrings, SearchOrderAndEqualKeys)
{
    tavsdisc::LocStringsDesc desc;
    // Read as signed numbers, 0x80000000 is -2147483648 and 0xFFFFFFFF is -1, so the sorted order
    // is -2147483648, -1, 3, 7, 7. Unsigned sorting would put 3 first and fail the checks on the
    // front and back entries.
    desc.texts = {{7, u"first"}, {0x80000000u, u"negative"}, {7, u"second"}, {0xFFFFFFFFu, u""}, {3, u"three"}};
    const Written written = Write(desc);
    StringTable table;
    ASSERT_TRUE(table.Load(View(written.strings), View(written.keys), {})) << table.GetReason();
    EXPECT_EQ(Text(table.Find(7)), u"first");
    EXPECT_EQ(Text(table.Find(static_cast<int>(0x80000000u))), u"negative");
    // Text would give an empty string for a missing key too, so the pointer is checked first.
    ASSERT_NE(table.Find(-1), nullptr);
    EXPECT_EQ(Text(table.Find(-1)), u"");
    EXPECT_EQ(Text(table.Find(3)), u"three");
    // Both entries with key 7 stay in the table; the second is merely not the one found.
    ASSERT_EQ(table.GetEntries().size(), 5u);
    EXPECT_EQ(table.GetEntries().front().first, static_cast<int>(0x80000000u));
    EXPECT_EQ(table.GetEntries().back().first, 7);
}

struct Refusal
{
    const char* name;
    Bytes strings;
    Bytes keys;
    Bytes gender;
    // A part of the reason that is specific enough to show which check refused the bytes, not just
    // that one did.
    const char* reasonHas;
};

class LocStringsRefused : public testing::TestWithParam<Refusal>
{
};

// A refused language leaves an empty table, even after one that read, and a
// reason with the numbers.
TEST_P(LocStringsRefused, LeavesNoTableAndSaysWhy)
{
    const Refusal& row = GetParam();
    tavsdisc::LocStringsDesc desc;
    desc.texts = {{12, u"Hi"}};
    const Written good = Write(desc);
    StringTable table;
    // Puts key 12 into the table first. Without this load, the null that Find(12) gives below
    // would prove nothing about clearing.
    ASSERT_TRUE(table.Load(View(good.strings), View(good.keys), {}));
    EXPECT_FALSE(table.Load(View(row.strings), View(row.keys), View(row.gender)));
    EXPECT_TRUE(table.GetEntries().empty());
    EXPECT_EQ(table.Find(12), nullptr);
    EXPECT_NE(table.GetReason().find(row.reasonHas), std::string::npos) << table.GetReason();
}

// A good pair that the rows below start from: one text of 6 bytes, "Hi" with its zero unit, and
// one entry that points key 12 at byte 0. Each row spoils one resource and leaves the others good
// or empty.
const Bytes kStrings = {0, 0, 0, 1, 0, 'H', 0, 'i', 0, 0};
const Bytes kKeys = {0, 0, 0, 1, 0, 0, 0, 12, 0, 0, 0, 0};

// Sizes in the reasons leave out the 4-byte leading word. HalfAUnit has 7 - 4 = 3 bytes, an odd
// number; KeysPartEntry has 16 - 4 = 12, one and a half entries of 8; GenderPartEntry has 8 - 4 =
// 4, half a pair. Offset 6 is the first one refused as past the end, because the texts fill bytes
// 0 to 5, and offset 1 is refused because units start at even bytes. The row names become test
// names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, LocStringsRefused,
    testing::Values(
        Refusal{"NoStrings", {}, kKeys, {}, "strings: 0 bytes"},
        Refusal{"ShortKeys", kStrings, {0, 0, 1}, {}, "keys: 3 bytes"},
        Refusal{"StringsVersion", {0, 0, 0, 2, 0, 0}, kKeys, {}, "strings: version 2, not 1"},
        Refusal{"KeysVersion", kStrings, {0, 0, 0, 0}, {}, "keys: version 0, not 1"},
        Refusal{"HalfAUnit", {0, 0, 0, 1, 0, 'H', 0}, kKeys, {}, "3 bytes are not whole"},
        Refusal{"LastTextUnterminated", {0, 0, 0, 1, 0, 'H', 0, 'i'}, kKeys, {}, "no terminating zero"},
        Refusal{"KeysPartEntry",
                kStrings,
                {0, 0, 0, 1, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 13},
                {},
                "12 bytes after the version word"},
        Refusal{"OffsetPastTheTexts",
                kStrings,
                {0, 0, 0, 1, 0, 0, 0, 12, 0, 0, 0, 6},
                {},
                "entry 0 (key 0000000c) points at byte 6, past the end of 6 bytes"},
        Refusal{"OffsetInsideAUnit", kStrings, {0, 0, 0, 1, 0, 0, 0, 12, 0, 0, 0, 1}, {}, "byte 1, inside a unit"},
        Refusal{"GenderPartEntry", kStrings, kKeys, {0, 0, 0, 0, 0, 0, 0, 12}, "gender map: 4 bytes"}),
    [](const testing::TestParamInfo<Refusal>& row) { return row.param.name; });

// The source's keys: a number, a name hashed as resource names are, and a
// UI name hashed on from the hash of "ui:"; the written keys resource holds
// them in the source's order.
TEST(LocStrings, SourceKeysAndTheKeysResourceTheyWrite)
{
    tavsdisc::LocStringsDesc desc;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileLocText("# a comment\n"
                                         "7 = seven\n"
                                         "ui:hud_clock = <hour>\n"
                                         "day_1 =  Monday\n",
                                         desc, error))
        << error;
    ASSERT_EQ(desc.texts.size(), 3u);
    // The key is pinned as a number as well as recomputed. If ComputeSymbol itself changed, both
    // sides of the next check would move together and hide it.
    EXPECT_EQ(desc.texts[1].key, 0x800a2d16u);
    EXPECT_EQ(desc.texts[1].key, EChecksum::ComputeSymbol("hud_clock", EChecksum::ComputeSymbol("ui:", 0)));
    EXPECT_EQ(desc.texts[2].key, EChecksum::ComputeSymbol("day_1", 0));
    EXPECT_EQ(desc.texts[2].text, u" Monday") << "one space after '=' belongs to the syntax";
    const Written written = Write(desc);
    const std::uint32_t day = desc.texts[2].key;
    // Offsets follow from the text lengths: "seven" is 5 units and a zero, 12 bytes, so the second
    // text starts at 12. "<hour>" is 6 units and a zero, 14 bytes, so the third starts at 26.
    EXPECT_EQ(written.keys, (Bytes{0,
                                   0,
                                   0,
                                   1,
                                   0,
                                   0,
                                   0,
                                   7,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0x80,
                                   0x0a,
                                   0x2d,
                                   0x16,
                                   0,
                                   0,
                                   0,
                                   12,
                                   static_cast<std::uint8_t>(day >> 24),
                                   static_cast<std::uint8_t>(day >> 16),
                                   static_cast<std::uint8_t>(day >> 8),
                                   static_cast<std::uint8_t>(day),
                                   0,
                                   0,
                                   0,
                                   26}));

    struct Refused
    {
        const char* source;
        const char* error;
    };
    for (const Refused& row : {Refused{"no equals sign\n", "line 1: KEY = TEXT wanted"},
                               Refused{"\n0 = zero\n", "line 2: the key \"0\" is neither"},
                               Refused{"4294967296 = big\n", "line 1: the key \"4294967296\""},
                               Refused{"female 1 = \n", "line 1: female KEY = KEY wanted"}})
    {
        EXPECT_FALSE(tavsdisc::CompileLocText(row.source, desc, error)) << row.source;
        // The message must begin with the expected words. As error is reused from row to row, this
        // also shows that each failure replaces the last message instead of adding to it.
        EXPECT_EQ(error.rfind(row.error, 0), 0u) << error;
    }
}

// A language without files of its own reads the first language's.
TEST(LocStrings, LanguagesWithoutFilesReadTheFirst)
{
    // Language 3 has names of its own, while 1 and 20 answer with those of language 0. So does -1:
    // a number below the list is treated like a language without files.
    EXPECT_STREQ(locformat::FilesOf(0).strings, "loc_be_ENG_US.strings");
    EXPECT_STREQ(locformat::FilesOf(1).keys, "loc_be_ENG_US.keys");
    EXPECT_STREQ(locformat::FilesOf(3).strings, "loc_be_GER_DE.strings");
    EXPECT_STREQ(locformat::FilesOf(20).strings, "loc_be_ENG_US.strings");
    EXPECT_STREQ(locformat::FilesOf(-1).strings, "loc_be_ENG_US.strings");
}

} // namespace

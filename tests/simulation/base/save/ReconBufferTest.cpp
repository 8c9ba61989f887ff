/*
 * Tests ReconBuffer, which lets one streaming routine count, write or read a record depending on
 * how the buffer was constructed. A default-constructed buffer only advances its position, which
 * gives the size for a later write pass. The cases fix the exact bytes of raw and packed numbers,
 * texts and marks, then run generated records through all three modes. The last part checks how a
 * failed read reports its reason, position and message, and that the first failure stays.
 */
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/common/BString.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/common/StringBuffer2.h"
#include "tests/support/RecordWriter.h"
#include "tests/support/WideText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Runs one streaming routine in write mode over a buffer sized by a count
// pass, and checks that both passes agree.
Bytes Write(const std::function<void(ReconBuffer&)>& stream)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { stream(*buffer); }, 0xCD);
}

using widetest::Narrow;
using widetest::Wide;

TEST(ReconBuffer, NumbersAreStoredLeastSignificantByteFirst)
{
    const Bytes bytes = Write([](ReconBuffer& b) {
        int word = 0x01020304;
        short half = 0x0506;
        signed char byte = 7;
        b.Recon32(&word);
        b.Recon16(&half);
        b.Recon8(&byte);
    });
    // Raw values follow each other without padding: 4 + 2 + 1 = 7 bytes.
    EXPECT_EQ(bytes, (Bytes{0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x07}));
}

struct PackCase
{
    const char* name;
    int width; // 8, 16 or 32
    int value;
    Bytes bytes; // one value, padded to a byte with zero bits
    // The exact length before padding, which the byte vector alone can't show.
    int bits;
};

class PackedInteger : public testing::TestWithParam<PackCase>
{
};

// Routes an int through the overload of the wanted width, since the width decides the packing
// scheme. The narrow cases copy back through a signed local, so a value read from the buffer
// arrives sign-extended; a width other than 8 or 16 is handled as 32.
void StreamPacked(ReconBuffer& b, int width, int* value)
{
    if (width == 8)
    {
        signed char v = static_cast<signed char>(*value);
        b.Recon8(&v);
        *value = v;
    }
    else if (width == 16)
    {
        short v = static_cast<short>(*value);
        b.Recon16(&v);
        *value = v;
    }
    else
    {
        b.Recon32(value);
    }
}

TEST_P(PackedInteger, HasTheSchemesBitPatternAndSize)
{
    const PackCase& c = GetParam();
    const Bytes one = Write([&](ReconBuffer& b) {
        // Compression is a setting of the buffer, not something found in the data, so the counter
        // and the reader below have to enable it as well.
        b.EnableCompression();
        int v = c.value;
        StreamPacked(b, c.width, &v);
    });
    EXPECT_EQ(one, c.bytes);
    // Eight values take exactly eight times the bits.
    ReconBuffer counter;
    counter.EnableCompression();
    for (int i = 0; i < 8; ++i)
    {
        int v = c.value;
        StreamPacked(counter, c.width, &v);
    }
    // The position is in bytes. Eight values of n bits fill 8 * n bits, which is n bytes, so the
    // byte position equals the bit count of one value.
    EXPECT_EQ(counter.GetPosition(), c.bits);

    // The constructor takes a writable pointer for reading too, hence the const_cast.
    ReconBuffer reader(const_cast<std::uint8_t*>(one.data()), static_cast<int>(one.size()), ReconBuffer::kRead);
    reader.EnableCompression();
    // A start value that no case uses, so a read that leaves it untouched is noticed.
    int back = 12345;
    StreamPacked(reader, c.width, &back);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(back, c.value);
}

// Zero is a single 0 bit. Other values are a 1 bit, two bits choosing a width, and the value in
// two's complement, highest bit first. 100 under the 32-bit scheme is 1, 01, 00001100100: 3 + 11 =
// 14 bits, or A1 90 after padding. -1 under the 16-bit scheme is 1, 00, 11111, which is 9F.
// Selector 11 stores the full width, so the minimum int takes 3 + 32 = 35 bits.
INSTANTIATE_TEST_SUITE_P(Schemes, PackedInteger,
                         testing::Values(PackCase{"ZeroIsOneBit", 32, 0, {0x00}, 1},
                                         PackCase{"OneUnderScheme8", 8, 1, {0x88}, 5},
                                         PackCase{"MinusOneUnderScheme16", 16, -1, {0x9F}, 8},
                                         PackCase{"HundredUnderScheme32", 32, 100, {0xA1, 0x90}, 14},
                                         PackCase{"MinShortTakesWidestWidth", 16, -32768, {0xF0, 0x00, 0x00}, 19},
                                         PackCase{"MaxByte", 8, 127, {0xEF, 0xE0}, 11},
                                         PackCase{"MinInt", 32, INT32_MIN, {0xF0, 0x00, 0x00, 0x00, 0x00}, 35}),
                         [](const testing::TestParamInfo<PackCase>& row) { return std::string(row.param.name); });

TEST(ReconBuffer, UnsignedFieldsSurvivePackingAsTheirSignedForm)
{
    const Bytes bytes = Write([](ReconBuffer& b) {
        b.EnableCompression();
        unsigned short big = 65535;
        unsigned char byte = 200;
        bool yes = true;
        bool no = false;
        b.Recon16(&big);
        // As a signed byte 200 is -56, so the sign has to be dropped again on reading.
        b.Recon8(&byte);
        b.ReconBool(&yes);
        b.ReconBool(&no);
    });
    EXPECT_EQ(bytes[0], 0x9F); // 65535 packs as -1
    ReconBuffer reader(const_cast<std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    reader.EnableCompression();
    // The start values are the opposite of what was written, so each read has to change its
    // variable.
    unsigned short big = 0;
    unsigned char byte = 0;
    bool yes = false;
    bool no = true;
    reader.Recon16(&big);
    reader.Recon8(&byte);
    reader.ReconBool(&yes);
    reader.ReconBool(&no);
    EXPECT_EQ(big, 65535);
    EXPECT_EQ(byte, 200);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    // true is 5 bits, false 1.
    ReconBuffer counter;
    counter.EnableCompression();
    for (int i = 0; i < 8; ++i)
    {
        bool t = true;
        counter.ReconBool(&t);
    }
    // true packs like the signed byte 1, in five bits; eight of them take 40 bits, which is 5
    // bytes.
    EXPECT_EQ(counter.GetPosition(), 5);
}

TEST(ReconBuffer, TextSizes)
{
    // An 8-bit text is followed by its terminator and, if needed, one more zero to reach an even
    // position. The empty text therefore takes 2 bytes, and "abc" takes 4 without an extra zero.
    EXPECT_EQ(Write([](ReconBuffer& b) {
                  BString empty;
                  b.ReconString(empty);
              }),
              (Bytes{0x00, 0x00}));
    EXPECT_EQ(Write([](ReconBuffer& b) {
                  BString abc("abc");
                  b.ReconString(abc);
              }),
              (Bytes{'a', 'b', 'c', 0x00}));
    // After one byte the position rounds to even before the marker.
    EXPECT_EQ(Write([](ReconBuffer& b) {
                  signed char one = 1;
                  BString2 empty;
                  b.Recon8(&one);
                  b.ReconString(empty);
              }),
              (Bytes{0x01, 0x00, 0xFF, 0xFE, 0x00, 0x00}));
    const auto hi = Wide("hi");
    // A 16-bit text is the marker FF FE, then its units with the high byte first, then a zero
    // unit: 2 + 2 * 2 + 2 = 8 bytes.
    EXPECT_EQ(Write([&](ReconBuffer& b) {
                  BString2 text(hi.data());
                  b.ReconString(text);
              }),
              (Bytes{0xFF, 0xFE, 0x00, 'h', 0x00, 'i', 0x00, 0x00}));
}

struct TextCase
{
    const char* name;
    Bytes stored;
    const char* text;
    // The position expected after the text, including any padding, because the next field is read
    // from there.
    int end;
};

class StoredText16 : public testing::TestWithParam<TextCase>
{
};

// Each stored form is read twice, into a growing string and into a buffer over caller storage,
// since both have to agree on text and final position.
TEST_P(StoredText16, ReadsEveryStoredForm)
{
    const TextCase& c = GetParam();
    Bytes stored = c.stored;
    ReconBuffer reader(stored.data(), static_cast<int>(stored.size()), ReconBuffer::kRead);
    BString2 text;
    reader.ReconString(text);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(Narrow(text.c_str()), c.text);
    EXPECT_EQ(reader.GetPosition(), c.end);

    ReconBuffer again(stored.data(), static_cast<int>(stored.size()), ReconBuffer::kRead);
    unsigned short storage[16];
    StringBuffer2 buffer(storage, 16);
    again.ReconString(buffer);
    EXPECT_EQ(Narrow(buffer.c_str()), c.text);
    EXPECT_EQ(again.GetPosition(), c.end);
}

// FF FE stands before units with the high byte first, the reverse of the usual Unicode meaning of
// that marker, and FE FF before units with the low byte first. Without a marker the data is taken
// as 8-bit text: "ok" and its terminator are 3 bytes, rounded up to 4.
INSTANTIATE_TEST_SUITE_P(
    Forms, StoredText16,
    testing::Values(TextCase{"ThisPlatformsOrder", {0xFF, 0xFE, 0x00, 'o', 0x00, 'k', 0x00, 0x00}, "ok", 8},
                    TextCase{"OtherOrder", {0xFE, 0xFF, 'o', 0x00, 'k', 0x00, 0x00, 0x00}, "ok", 8},
                    TextCase{"Old8BitText", {'o', 'k', 0x00, 0x00}, "ok", 4},
                    TextCase{"Old8BitTextOddLength", {'a', 'b', 'c', 0x00}, "abc", 4}),
    [](const testing::TestParamInfo<TextCase>& row) { return std::string(row.param.name); });

TEST(ReconBuffer, MarksHoldThePositionOfTheNextMark)
{
    const Bytes bytes = Write([](ReconBuffer& b) {
        int filler[4] = {1, 2, 3, 4};
        b.Recon32(filler, 2);
        b.ReconMark(); // at 8
        b.Recon32(filler, 2);
        b.ReconMark(); // at 20
        b.Recon32(filler, 4);
        b.ReconMark(); // at 40
    });
    // Each mark takes 4 bytes and is filled in when the next one is written. The first at 8 is
    // followed by 8 bytes of data, so it holds 8 + 4 + 8 = 20. The last has no successor and keeps
    // 0.
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(bytes[8], 20);
    EXPECT_EQ(bytes[20], 40);
    EXPECT_EQ(bytes[40], 0);

    // A mark at position 0 is filled in like any other.
    const Bytes first = Write([](ReconBuffer& b) {
        int value = 9;
        b.ReconMark();
        b.Recon32(&value);
        b.ReconMark();
    });
    // Position 0 needs its own case because 0 is also the value of a mark without a successor.
    EXPECT_EQ(first, (Bytes{8, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}));
}

// A record whose later version appends fields that older readers skip.
struct Versioned
{
    int a = 0;
    int b = 0;
    BString2 extra;
    void DoStream(ReconBuffer& buffer, int version)
    {
        buffer.Recon32(&a);
        // Newer fields may only be added behind the older ones: an old reader takes the first part
        // and relies on the marks to pass over the rest.
        if (version >= 2)
        {
            buffer.Recon32(&b);
            buffer.ReconString(extra);
        }
    }
};

TEST(ReconBuffer, ReadToNextMarkSkipsWhatANewerWriterAppended)
{
    const auto note = Wide("note");
    std::vector<Versioned> written(3);
    for (int i = 0; i < 3; ++i)
        written[i] = Versioned{i + 1, 10 * (i + 1), BString2(note.data())};
    const Bytes bytes = Write([&](ReconBuffer& b) {
        int lead = 0;
        b.Recon32(&lead);
        // A mark precedes the first record and follows every record, so each record is enclosed by
        // two marks and its end can be found without knowing its fields.
        b.ReconMark();
        for (Versioned& v : written)
        {
            v.DoStream(b, 2);
            b.ReadToNextMark(); // no effect on a writer
            b.ReconMark();
        }
    });
    Bytes copy = bytes;
    ReconBuffer reader(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    int lead = -1;
    reader.Recon32(&lead);
    reader.ReconMark();
    for (int i = 0; i < 3; ++i)
    {
        Versioned old;
        // Version 1 reads only the first number. For the first record that means stopping at 12,
        // while b and the text reach up to 28; the mark at 4 holds 28, and ReadToNextMark jumps
        // there.
        old.DoStream(reader, 1);
        EXPECT_EQ(old.a, i + 1);
        reader.ReadToNextMark();
        // This reads the mark just reached and so prepares the next jump. Without it the following
        // record would start on the mark's own bytes.
        reader.ReconMark();
    }
    EXPECT_FALSE(reader.Failed());
    // The last mark holds 0, yet reading it isn't a failure, and it ends exactly at the end of the
    // data.
    EXPECT_EQ(reader.GetPosition(), static_cast<int>(copy.size()));
}

// ---------------------------------------------------------------------------
// Generated records: counting, writing and reading agree.

enum FieldKind
{
    kS8,
    kU8,
    kS16,
    kU16,
    kS32,
    kBool,
    kBits,
    kBString,
    kStringBuffer,
    kBString2,
    kStringBuffer2,
    kMark,
    kPad,
    // The number of kinds, used as the bound when one is drawn, so it has to stay last. A new kind
    // needs a case in GeneratedRecord::DoStream, or it is silently not streamed.
    kKinds
};

// Holds a value for every kind, of which one at most is used; the others keep their defaults and
// so compare equal after the round trip.
struct Field
{
    FieldKind kind = kS8;
    int number = 0;
    int bitCount = 0;
    bool flag = false;
    BString text8;
    StackString<24> buffer8;
    BString2 text16;
    // Has to be declared before buffer16: members are initialized in order, and the array must be
    // zeroed before the buffer is built over it.
    unsigned short storage16[24] = {};
    StringBuffer2 buffer16{storage16, 24};
};

struct GeneratedRecord
{
    bool packed = false;
    // Held by pointer so that a Field keeps its address while the vector grows, because buffer16
    // works on an array inside the same object.
    std::vector<std::unique_ptr<Field>> fields;

    void DoStream(ReconBuffer& b)
    {
        // The flag is streamed before compression is switched on, so it is stored raw. A reader
        // can then learn from the data itself whether the remaining fields are packed.
        b.ReconBool(&packed);
        if (packed)
            b.EnableCompression();
        for (auto& f : fields)
        {
            switch (f->kind)
            {
            case kS8:
            {
                // The number goes through a local of the exact type and back. When writing, the
                // value is already in range and doesn't change; when reading, the result is
                // widened to the int that the test compares.
                signed char v = static_cast<signed char>(f->number);
                b.Recon8(&v);
                f->number = v;
                break;
            }
            case kU8:
            {
                unsigned char v = static_cast<unsigned char>(f->number);
                b.Recon8(&v);
                f->number = v;
                break;
            }
            case kS16:
            {
                short v = static_cast<short>(f->number);
                b.Recon16(&v);
                f->number = v;
                break;
            }
            case kU16:
            {
                unsigned short v = static_cast<unsigned short>(f->number);
                b.Recon16(&v);
                f->number = v;
                break;
            }
            case kS32:
                b.Recon32(&f->number);
                break;
            case kBool:
                b.ReconBool(&f->flag);
                break;
            case kBits:
                // The width isn't stored in the data, so the record being read into has to know it
                // beforehand.
                b.ReconBits(f->bitCount, &f->number);
                break;
            case kBString:
                b.ReconString(f->text8);
                break;
            case kStringBuffer:
                b.ReconString(f->buffer8);
                break;
            case kBString2:
                b.ReconString(f->text16);
                break;
            case kStringBuffer2:
                b.ReconString(f->buffer16);
                break;
            case kMark:
                b.ReconMark();
                break;
            case kPad:
                b.PadBits();
                break;
            default:
                break;
            }
        }
    }
};

// Small numbers most of the time, so that every packing width is used.
int RandomNumber(std::uint32_t& state, int bits)
{
    state = state * 1664525u + 1013904223u;
    // Draws the width first, from 1 to bits, and then a value of that width. Drawing from the full
    // range directly would make short values rare.
    const int width = 1 + static_cast<int>((state >> 8) % static_cast<unsigned>(bits));
    state = state * 1664525u + 1013904223u;
    const std::uint64_t raw = (std::uint64_t{state} << 16) ^ state;
    // Keeps the low width bits and shifts the range to be signed: width 3 gives 0 to 7 minus 4,
    // which is -4 to 3. The 64-bit types are needed because 1 << 32 doesn't fit in 32 bits.
    const std::int64_t value =
        static_cast<std::int64_t>(raw & ((std::uint64_t{1} << width) - 1)) - (std::int64_t{1} << (width - 1));
    return static_cast<int>(value);
}

// Fills out with random values and blank with the same sequence of kinds but default values, ready
// to be read into. The same seed gives the same record, so a failing seed can be run again.
void MakeRecord(std::uint32_t seed, GeneratedRecord& out, GeneratedRecord& blank)
{
    std::uint32_t state = seed;
    // Shares its state with RandomNumber, so every draw affects the ones after it; adding or
    // reordering draws changes the record behind each seed.
    auto next = [&state](unsigned n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 12) % n;
    };
    out.packed = next(2) == 1;
    const unsigned count = next(40);
    for (unsigned i = 0; i < count; ++i)
    {
        auto f = std::make_unique<Field>();
        auto g = std::make_unique<Field>();
        f->kind = g->kind = static_cast<FieldKind>(next(kKinds));
        switch (f->kind)
        {
        case kS8:
            f->number = RandomNumber(state, 8);
            break;
        case kU8:
            // Negative draws turn into large unsigned values, -1 into 255, which covers the upper
            // half of the range.
            f->number = static_cast<unsigned char>(RandomNumber(state, 8));
            break;
        case kS16:
            f->number = RandomNumber(state, 16);
            break;
        case kU16:
            f->number = static_cast<unsigned short>(RandomNumber(state, 16));
            break;
        case kS32:
            f->number = RandomNumber(state, 32);
            break;
        case kBool:
            f->flag = next(2) == 1;
            break;
        case kBits:
            // Widths run from 0 to 32, both ends included, and are given to both records.
            f->bitCount = g->bitCount = static_cast<int>(next(33));
            // The value is masked to its width because higher bits would not come back. Width 32
            // is handled apart, since shifting a 32-bit value by 32 is undefined.
            f->number =
                f->bitCount == 0 ? 0
                : f->bitCount == 32
                    ? RandomNumber(state, 32)
                    : static_cast<int>(static_cast<unsigned>(RandomNumber(state, 32)) & ((1u << f->bitCount) - 1));
            break;
        // Marks and padding come here too: a text is drawn and then dropped, which leaves their
        // fields at the defaults. At most 19 characters are drawn, so the 24-element buffers have
        // room for the terminator.
        default:
        {
            char text[24] = {};
            const unsigned length = next(20);
            for (unsigned c = 0; c < length; ++c)
                text[c] = static_cast<char>('a' + next(26));
            if (f->kind == kBString)
                f->text8 = text;
            else if (f->kind == kStringBuffer)
                f->buffer8.copy(text);
            else if (f->kind == kBString2)
                f->text16.assignDebug(text);
            else if (f->kind == kStringBuffer2)
                f->buffer16.assignDebug(text);
            break;
        }
        }
        out.fields.push_back(std::move(f));
        blank.fields.push_back(std::move(g));
    }
}

TEST(ReconBuffer, GeneratedRecordsCountWriteAndReadBackAlike)
{
    for (std::uint32_t seed = 1; seed <= 400; ++seed)
    {
        GeneratedRecord record;
        GeneratedRecord readBack;
        MakeRecord(seed, record, readBack);
        // Names the seed and the mode in every failure message below.
        SCOPED_TRACE(testing::Message() << "seed " << seed << (record.packed ? " packed" : " raw"));

        ReconBuffer counter;
        record.DoStream(counter);
        // The buffer has exactly the counted size, so a count that is too small makes the writer
        // fail instead of going unnoticed.
        Bytes bytes(static_cast<std::size_t>(counter.GetPosition()));
        ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
        record.DoStream(writer);
        ASSERT_FALSE(writer.Failed());
        ASSERT_EQ(writer.GetPosition(), counter.GetPosition());

        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        readBack.DoStream(reader);
        ASSERT_FALSE(reader.Failed());
        // Equal end positions show that no field was read with a different size, even where the
        // values happen to match.
        EXPECT_EQ(reader.GetPosition(), writer.GetPosition());
        EXPECT_EQ(readBack.packed, record.packed);
        for (std::size_t i = 0; i < record.fields.size(); ++i)
        {
            const Field& a = *record.fields[i];
            const Field& b = *readBack.fields[i];
            SCOPED_TRACE(testing::Message() << "field " << i << " kind " << a.kind);
            // Every member is compared whatever the kind, which also catches a read that lands in
            // the wrong member.
            EXPECT_EQ(a.number, b.number);
            EXPECT_EQ(a.flag, b.flag);
            EXPECT_STREQ(a.text8.c_str(), b.text8.c_str());
            EXPECT_STREQ(a.buffer8.c_str(), b.buffer8.c_str());
            EXPECT_TRUE(a.text16 == b.text16);
            EXPECT_EQ(Narrow(a.buffer16.c_str()), Narrow(b.buffer16.c_str()));
        }
    }
}

TEST(ReconBuffer, ReadToNextMarkLeavesAWriterWhereItIs)
{
    // The buffer has room for 4 more bytes, so a wrong jump forward would be possible and would
    // show in the position.
    std::uint8_t bytes[8];
    ReconBuffer writer(bytes, 8, ReconBuffer::kWrite);
    int value = 1;
    writer.Recon32(&value);
    writer.ReadToNextMark();
    EXPECT_EQ(writer.GetPosition(), 4);
}

} // namespace

namespace
{

// Damaged saves: the first failure names its kind, where it happened and the
// numbers involved.
struct DamagedSave
{
    const char* name;
    Bytes bytes;
    std::function<void(ReconBuffer&)> read;
    EReadCode why;
    const char* text;
};

// Test names carry the case; the bytes are not worth printing.
void PrintTo(const DamagedSave& row, std::ostream* out)
{
    *out << row.name;
}

// The messages are compared word for word, so a change of wording in ReconBuffer has to be
// repeated here. The offset is the position at the time of the failure.
std::vector<DamagedSave> DamagedSaves()
{
    return {
        {"ShortNumber", Bytes{1, 2, 3},
         [](ReconBuffer& b) {
             int v = 0;
             b.Recon32(&v);
         },
         EReadCode::kTruncated, "save: 4 bytes wanted, 3 left in the data at offset 0x0"},
        {"CountBeyondTheData", Bytes{1, 0, 0, 0, 0, 0},
         [](ReconBuffer& b) {
             int v = 0;
             b.Recon32(&v);
             // Two of the six bytes are left after the number. The check allows one entry per
             // remaining byte, so 7 entries are refused with room for 2 before a caller could
             // allocate or loop over them.
             b.CheckCount(7);
         },
         EReadCode::kBadCount, "save: 7 entries stored, room for 2 at offset 0x4"},
        {"TextWithoutItsEnd", Bytes{'a', 'b', 'c'},
         [](ReconBuffer& b) {
             BString text;
             b.ReconString(text);
         },
         EReadCode::kTruncated, "save: a text has no terminator in its 3 bytes at offset 0x0"},
        {"MarkBehind", Bytes{0, 0, 0, 0, 2, 0, 0, 0},
         [](ReconBuffer& b) {
             int v = 0;
             b.Recon32(&v);
             // The mark at 4 holds 2, which lies behind the reader. It is refused once its 4 bytes
             // are consumed, hence offset 8; following it would send the reader backwards.
             b.ReconMark();
         },
         EReadCode::kBadOffset, "save: a mark points to 2, outside the data ahead (8 bytes) at offset 0x8"},
    };
}

class DamagedSaveRead : public testing::TestWithParam<DamagedSave>
{
};

TEST_P(DamagedSaveRead, FailsWithItsReason)
{
    // A copy, because the parameter is const and the reader takes a writable pointer.
    Bytes bytes = GetParam().bytes;
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    GetParam().read(reader);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.GetReason().GetCode(), GetParam().why);
    EXPECT_STREQ(reader.GetReason().GetText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSaveRead, testing::ValuesIn(DamagedSaves()),
                         [](const testing::TestParamInfo<DamagedSave>& row) { return std::string(row.param.name); });

// A record's own check refuses a value with its reason at the position it
// reached; the first reason stays and later reads change nothing.
TEST(ReconBuffer, ARecordsOwnRefusalIsStickyAndKeepsTheFirstReason)
{
    unsigned char bytes[6] = {1, 0, 2, 0, 3, 0};
    ReconBuffer reader(bytes, 6, ReconBuffer::kRead);
    short first = 0;
    reader.Recon16(&first);
    // The first read ended at 2, and that position is recorded with the reason. The arguments are
    // formatted as with printf.
    reader.Refuse(EReadCode::kBadValue, "item of kind %d", 9);
    reader.Refuse(EReadCode::kBadCount, "a later one");
    short second = 7;
    // Four bytes are still unread, so this read would succeed on a buffer that hadn't failed. The
    // variable has to keep its 7.
    reader.Recon16(&second);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(second, 7);
    EXPECT_EQ(reader.GetReason().GetCode(), EReadCode::kBadValue);
    EXPECT_EQ(reader.GetReason().GetOffset(), 2u);
    // GetMessage returns the bare message, while GetText in the cases above adds the "save: "
    // prefix and the offset.
    EXPECT_STREQ(reader.GetReason().GetMessage(), "item of kind 9");
}

} // namespace

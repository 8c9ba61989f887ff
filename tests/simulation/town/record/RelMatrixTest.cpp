// The relationship matrix: arrays of values per key, in the order they were
// made, and their save record.
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/town/record/RelMatrixImpl.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

// Checks RelMatrix, a set of int arrays by key, first through its own calls and then through
// DoStream in both directions. The save tests build bytes by hand with Append32, which puts the
// low byte first, so 300 becomes 2C 01 00 00, and compare them with what Write produces or feed
// them to a reading ReconBuffer. The version passed to DoStream picks the layout: 226 has a marker
// and slots, 83 an extra word, 70 a plain array count, and 0 arrays without keys.
void Append32(Bytes& bytes, int value)
{
    for (int b = 0; b < 4; ++b)
        bytes.push_back(static_cast<unsigned char>((static_cast<unsigned int>(value) >> (8 * b)) & 0xFF));
}

Bytes Write(RelMatrix& matrix, int version)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { matrix.DoStream(buffer, version); });
}

// A key without an array and a key whose array has length zero both give an empty vector, so tests
// that must tell them apart also check CountKeys.
std::vector<int> Values(const RelMatrix& matrix, int key)
{
    std::vector<int> values;
    for (int i = 0; i < matrix.GetArraySize(key); ++i)
        values.push_back(matrix.GetValue(key, i));
    return values;
}

TEST(RelMatrix, ValuesGrowTheirArrayAndSizesCutIt)
{
    std::unique_ptr<RelMatrix> matrix(RelMatrix::CreateInstance());
    EXPECT_EQ(matrix->CountKeys(), 0);
    matrix->SetValue(7, 4, 10);
    EXPECT_EQ(Values(*matrix, 7), (std::vector<int>{0, 0, 0, 0, 10}));
    matrix->SetArraySize(7, 2);
    EXPECT_EQ(Values(*matrix, 7), (std::vector<int>{0, 0}));
    matrix->SetValue(3, 0, -5);
    EXPECT_EQ(matrix->CountKeys(), 2);
    EXPECT_EQ(matrix->GetNthKey(0), 7);
    EXPECT_EQ(matrix->GetNthKey(1), 3);
    EXPECT_EQ(matrix->GetValue(9, 0), 0) << "a key without an array";
    EXPECT_EQ(matrix->GetValue(3, 1), 0) << "past the array";
    EXPECT_EQ(matrix->GetNthKey(2), 0);
    matrix->RemoveArray(7);
    EXPECT_EQ(matrix->CountKeys(), 1);
    EXPECT_EQ(matrix->GetNthKey(0), 3);
    // Key 7 is already gone; removing it again is allowed.
    matrix->RemoveArray(7);
    matrix->Clear();
    EXPECT_EQ(matrix->CountKeys(), 0);
}

TEST(RelMatrix, ACopyHasTheSameKeysLengthsAndValues)
{
    std::unique_ptr<RelMatrix> matrix(RelMatrix::CreateInstance());
    matrix->SetValue(5, 2, 40);
    // An array of length zero still counts as a key, so the copy must end up with three keys, not
    // two.
    matrix->SetArraySize(8, 0);
    matrix->SetValue(1, 0, -3);
    std::unique_ptr<RelMatrix> copy(RelMatrix::CreateInstance());
    matrix->CopyTo(*copy);
    ASSERT_EQ(copy->CountKeys(), 3);
    for (int n = 0; n < 3; ++n)
    {
        const int key = matrix->GetNthKey(n);
        EXPECT_EQ(copy->GetNthKey(n), key);
        EXPECT_EQ(Values(*copy, key), Values(*matrix, key)) << key;
    }
}

TEST(RelMatrix, ItsRecordHasItsExactBytes)
{
    RelMatrixImpl matrix;
    matrix.SetValue(7, 1, 300);
    matrix.SetArraySize(2, 0);
    Bytes expected;
    Append32(expected, -1); // the slots marker
    Append32(expected, 2);  // two slots
    Append32(expected, 1);  // present
    Append32(expected, 7);  // key
    Append32(expected, 2);  // two values
    Append32(expected, 0);
    Append32(expected, 300);
    Append32(expected, 1); // present
    Append32(expected, 2); // key
    Append32(expected, 0); // no values
    EXPECT_EQ(Write(matrix, 226), expected);
    // Saves before version 84 keep a word after the marker.
    Bytes old = Write(matrix, 83);
    // The extra word sits at offset 4, between the marker and the slot count, and is written as
    // zero.
    ASSERT_EQ(old.size(), expected.size() + 4);
    EXPECT_EQ(Bytes(old.begin() + 4, old.begin() + 8), (Bytes{0, 0, 0, 0}));

    RelMatrixImpl read;
    ReconBuffer reader(old.data(), static_cast<int>(old.size()), ReconBuffer::kRead);
    read.DoStream(&reader, 83);
    ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
    // Ending on the very last byte shows that the reader took the extra word as well and did not
    // mistake it for the slot count.
    EXPECT_EQ(reader.GetPosition(), static_cast<int>(old.size()));
    EXPECT_EQ(Values(read, 7), (std::vector<int>{0, 300}));
    EXPECT_EQ(read.CountKeys(), 2);
}

TEST(RelMatrix, EmptySlotsKeepTheirPlaceThroughASave)
{
    Bytes bytes;
    Append32(bytes, -1);
    Append32(bytes, 3);
    Append32(bytes, 0); // an empty slot
    Append32(bytes, 1);
    Append32(bytes, 4);
    Append32(bytes, 1);
    Append32(bytes, 9);
    Append32(bytes, 0); // another
    RelMatrixImpl matrix;
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    matrix.DoStream(&reader, 226);
    ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
    // Empty slots are counted too, so one array among three slots gives 3 and its key 4 sits at
    // index 1. Dropping the empties would move it to 0 and change the bytes written back.
    EXPECT_EQ(matrix.CountKeys(), 3);
    EXPECT_EQ(matrix.GetNthKey(1), 4);
    EXPECT_EQ(Values(matrix, 4), (std::vector<int>{9}));
    EXPECT_EQ(Write(matrix, 226), bytes);
}

TEST(RelMatrix, AnOldSaveCountsItsArraysInPlaceOfTheMarker)
{
    Bytes bytes;
    Append32(bytes, 2); // two arrays, no slots
    // Each array follows as key, length and values, with no present word before it: key 5 holds
    // one value, 11, and key 6 holds none.
    Append32(bytes, 5);
    Append32(bytes, 1);
    Append32(bytes, 11);
    Append32(bytes, 6);
    Append32(bytes, 0);
    RelMatrixImpl matrix;
    matrix.SetValue(99, 0, 1); // what the matrix held goes
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    matrix.DoStream(&reader, 70);
    ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
    EXPECT_EQ(matrix.CountKeys(), 2);
    EXPECT_EQ(Values(matrix, 5), (std::vector<int>{11}));
    EXPECT_EQ(matrix.GetArraySize(6), 0);
    EXPECT_EQ(matrix.GetArraySize(99), 0);
}

TEST(RelMatrix, TheOldestSavesHaveNoKeys)
{
    Bytes bytes;
    for (int word : {2, 0, 0}) // two empty arrays of four bytes each
        Append32(bytes, word);
    RelMatrixImpl matrix;
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    matrix.DoStream(&reader, 0);
    ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
    EXPECT_EQ(matrix.CountKeys(), 2);
    EXPECT_EQ(reader.GetPosition(), static_cast<int>(bytes.size()));
}

TEST(RelMatrix, CountsLargerThanTheSaveFailTheStream)
{
    // Words are numbered from 0, so word 4 comes after the marker, the slot count, the present
    // word and the key.
    for (const int at : {1, 4}) // the slot count, the value count
    {
        Bytes bytes;
        Append32(bytes, -1);
        Append32(bytes, 1);
        Append32(bytes, 1);
        Append32(bytes, 3);
        Append32(bytes, 2);
        Append32(bytes, 0);
        Append32(bytes, 0);
        Bytes damaged = bytes;
        // With the low byte first, 0, 0, 0, 0x40 makes 0x40000000, a positive count far beyond the
        // 28 bytes in the buffer.
        for (int b = 0; b < 4; ++b)
            damaged[static_cast<std::size_t>(4 * at + b)] = b == 3 ? 0x40 : 0;
        RelMatrixImpl matrix;
        ReconBuffer reader(damaged.data(), static_cast<int>(damaged.size()), ReconBuffer::kRead);
        matrix.DoStream(&reader, 226);
        EXPECT_TRUE(reader.Failed()) << at;
    }
}

} // namespace

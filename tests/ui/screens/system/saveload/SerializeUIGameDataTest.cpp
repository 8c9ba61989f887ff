/*
 * Feeds save records to the UI game data section through the registry of a real NghResFile and
 * reads back what its load buffers hold. SetUp registers the section with the fixture's file, Feed
 * splits a raw record into id, size and payload, and the tests ask for buffer contents and sizes
 * by index. The section's state is static and outlives a test, so teardown frees the buffers and
 * resets the registration.
 */
#include "ui/screens/system/saveload/SerializeUIGameData.h"

#include "foundation/io/ByteOrder.h"
#include "simulation/base/save/NghResFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

// A 'Uix2' record of 2000 bytes as the save stream carries it, little-endian:
// the record id, its byte count, then the bytes.
const std::uint8_t kUix2Head[] = {
    0x32, 0x78, 0x69, 0x55, // 'Uix2'
    0xD0, 0x07, 0x00, 0x00, // 2000 bytes
};

// Neighbouring bytes differ and the pattern wraps at 256, so a shifted copy shows: byte 0 is 3,
// byte 1 is 10, byte 36 is 255 and byte 37 is 6.
std::uint8_t PayloadByte(std::size_t i)
{
    return static_cast<std::uint8_t>((i * 7 + 3) & 0xFF);
}

std::vector<std::uint8_t> Uix2Record()
{
    std::vector<std::uint8_t> bytes(std::begin(kUix2Head), std::end(kUix2Head));
    for (std::size_t i = 0; i < 2000; ++i)
        bytes.push_back(PayloadByte(i));
    return bytes;
}

class UISection : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SerializeUIGameData::Init(file)); }
    void TearDown() override
    {
        SerializeUIGameData::FreeLoadBuffers();
        // Without the reset the next Init would still succeed but leave that test's new file
        // without the section.
        SerializeUIGameData::Reset();
    }
    // The record handed to the section as the save's reader hands it.
    void Feed(const std::vector<std::uint8_t>& bytes)
    {
        const std::uint32_t id = ReadU32LE(bytes.data());
        // The record points into the caller's vector, past the eight header bytes, so the vector
        // must live through the load call.
        NghResFile::SaveRecord record{ReadU32LE(bytes.data() + 4), const_cast<std::uint8_t*>(bytes.data() + 8)};
        ASSERT_EQ(record.size + 8, bytes.size());
        file.SectionLoadViaRegistry(UIGameDataSection::kRegistryId, id, record);
    }

    NghResFile file;
};

TEST_F(UISection, A2000ByteUix2RecordFillsTheSecondBufferWithItsFirst1024Bytes)
{
    const std::vector<std::uint8_t> record = Uix2Record();
    Feed(record);
    const std::uint8_t* buffer = SerializeUIGameData::GetLoadBuffer(1);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(SerializeUIGameData::GetLoadedSize(1), SerializeUIGameData::kLoadBufferSize);
    for (std::size_t i = 0; i < SerializeUIGameData::kLoadBufferSize; ++i)
        ASSERT_EQ(buffer[i], PayloadByte(i)) << "byte " << i;
    for (int other : {0, 2, 3})
        EXPECT_EQ(SerializeUIGameData::GetLoadedSize(other), 0u) << other;
}

TEST_F(UISection, OtherRecordsAreIgnoredAndTheSectionWritesNothing)
{
    std::vector<std::uint8_t> record = Uix2Record();
    record[0] = 0x35; // 'Uix5'
    Feed(record);
    for (int i = 0; i < SerializeUIGameData::kLoadBuffers; ++i)
        EXPECT_EQ(SerializeUIGameData::GetLoadedSize(i), 0u) << i;
    NghResFile::SaveRecord written;
    file.SectionSaveViaRegistry(UIGameDataSection::kRegistryId, 0x55697831u, written);
    EXPECT_EQ(written.size, 0u);
    EXPECT_EQ(written.data, nullptr);
}

TEST_F(UISection, TheSectionRegistersOnceARun)
{
    EXPECT_TRUE(SerializeUIGameData::IsInitialized());
    NghResFile other;
    EXPECT_TRUE(SerializeUIGameData::Init(other));
    // The second file was not asked: its registry is still free.
    EXPECT_TRUE(other.RegisterSection(UIGameDataSection::kRegistryId, nullptr, nullptr, nullptr));
    // Init in SetUp already took this id in the fixture's file, so a second registration is
    // refused.
    EXPECT_FALSE(file.RegisterSection(UIGameDataSection::kRegistryId, nullptr, nullptr, nullptr));
}

} // namespace

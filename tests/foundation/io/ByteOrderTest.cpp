#include "foundation/io/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

// A field read and written by its own type: its width and its sign come
// from the type, the most significant byte first.
template <typename T>
void ExpectField(T value, const std::vector<unsigned char>& bytes)
{
    std::vector<unsigned char> written(bytes.size() + 1, 0xEE);
    WriteBE(written.data(), value);
    EXPECT_EQ(std::vector<unsigned char>(written.begin(), written.end() - 1), bytes);
    EXPECT_EQ(written.back(), 0xEE) << "nothing past the field";
    EXPECT_EQ(ReadBE<T>(bytes.data()), value);
}

TEST(ByteOrder, AFieldTakesTheWidthAndSignOfItsType)
{
    ExpectField<std::uint8_t>(0xA5, {0xA5});
    ExpectField<std::int8_t>(-2, {0xFE});
    ExpectField<std::uint16_t>(0x1234, {0x12, 0x34});
    ExpectField<std::int16_t>(-2, {0xFF, 0xFE});
    ExpectField<std::uint32_t>(0x89ABCDEFu, {0x89, 0xAB, 0xCD, 0xEF});
    ExpectField<std::int32_t>(-65536, {0xFF, 0xFF, 0x00, 0x00});
    ExpectField<std::uint64_t>(0x0102030405060708ull, {1, 2, 3, 4, 5, 6, 7, 8});
    ExpectField<float>(1.5f, {0x3F, 0xC0, 0x00, 0x00});
}

} // namespace

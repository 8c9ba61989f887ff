/*
 * Writes a header of known field values, compares chosen bytes with literal big-endian ones, then
 * reads the header back and writes it again to compare the whole block.
 */
#include "engine/formats/audio/EAdpcmFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Each field a value of its own, so that a field at another's place shows.
EAdpcmHeaderFields Distinct()
{
    EAdpcmHeaderFields header;
    header.sampleCount = 0x01020304;
    header.nibbleCount = 0x05060708;
    header.sampleRate = 32000;
    header.loopFlag = 1;
    header.format = 0;
    header.loopStart = 0x11121314;
    header.loopEnd = 0x15161718;
    header.currentAddress = 2;
    for (int i = 0; i < 16; ++i)
        header.coefficients[i] = static_cast<std::int16_t>(-100 * (i + 1));
    header.gain = 0x2122;
    header.predScale = 0x2324;
    header.history1 = -3;
    header.history2 = 0x2728;
    header.loopPredScale = 0x292A;
    header.loopHistory1 = -5;
    header.loopHistory2 = 0x2D2E;
    header.loopMarker = 0x2F30;
    return header;
}

TEST(AdpcmHeader, EachFieldLiesAtItsOffsetAndTheRestIsZero)
{
    // The 0xEE fill exposes a byte that Write leaves untouched: the zero check from 0x4C to the
    // end of the header would fail on it.
    std::vector<unsigned char> bytes(EAdpcmFormat::kHeaderSize, 0xEE);
    EAdpcmFormat::Write(bytes.data(), Distinct());
    const struct
    {
        unsigned int offset;
        std::vector<unsigned char> bytes;
    } kFields[] = {
        {0x00, {0x01, 0x02, 0x03, 0x04}}, // samples
        {0x08, {0x00, 0x00, 0x7D, 0x00}}, // rate
        {0x0C, {0x00, 0x01}},             // loop flag
        {0x10, {0x11, 0x12, 0x13, 0x14}}, // loop start
        {0x1C, {0xFF, 0x9C}},             // the first coefficient, -100
        {0x3A, {0xF9, 0xC0}},             // the last, -1600
        {0x3C, {0x21, 0x22}},             // gain
        {0x40, {0xFF, 0xFD}},             // history, -3
        {0x46, {0xFF, 0xFB}},             // loop history, -5
        {0x4A, {0x2F, 0x30}},             // loop marker
    };
    // Sixteen coefficients of two bytes start at 0x1C, so the last lies at 0x1C + 30 = 0x3A.
    // Negative values are two's complement: -100 is 0xFF9C.
    for (const auto& field : kFields)
        EXPECT_EQ(
            std::vector<unsigned char>(bytes.begin() + field.offset, bytes.begin() + field.offset + field.bytes.size()),
            field.bytes)
            << std::hex << field.offset;
    for (unsigned int at = 0x4C; at < EAdpcmFormat::kHeaderSize; ++at)
        EXPECT_EQ(bytes[at], 0) << at;

    // The round trip reaches fields the table leaves out, such as the nibble count. If Read and
    // Write disagreed on a field's place, the second block would differ from the first.
    EAdpcmHeaderFields read;
    EAdpcmFormat::Read(bytes.data(), read);
    std::vector<unsigned char> again(EAdpcmFormat::kHeaderSize);
    EAdpcmFormat::Write(again.data(), read);
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(read.coefficients[15], -1600);
    EXPECT_EQ(read.loopHistory1, -5);
}

} // namespace

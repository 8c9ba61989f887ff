/*
 * Packs a thumbnail record behind a mode byte and unpacks it again. Encode chooses the form by
 * comparing the length with a threshold, while Decode goes by the mode byte alone. The palette
 * form loses detail: the first byte of each group returns as 0 or 255, and the last byte of the
 * record as 0.
 */
#include "simulation/base/save/ThumbnailCompresser.h"

#include "simulation/base/save/NghLayout.h"

#include <cstring>

int ThumbnailCompresser::Encode(const unsigned char* record, int length, unsigned char* out, int capacity)
{
    return Encode(record, length, out, capacity, static_cast<int>(NghLayout::Current()->GetSubSectionSize(4)));
}

int ThumbnailCompresser::Encode(const unsigned char* record, int length, unsigned char* out, int capacity,
                                int threshold)
{
    if (!record || !out || length <= 0)
        return 0;
    if (length < threshold)
    {
        if (capacity < length + 1)
            return 0;
        out[0] = kModeStored;
        std::memcpy(out + 1, record, static_cast<std::size_t>(length));
        return length + 1;
    }
    // The form reads 4108 + 4 * 256 = 5132 bytes and writes 1 + 4108 + 768 + 32 = 4909.
    if (capacity < kPalettePackedSize || length < kPaletteStart + 4 * 256)
        return 0;
    out[0] = kModePalette;
    std::memcpy(out + 1, record, kPaletteStart);
    unsigned char* triples = out + 1 + kPaletteStart;
    unsigned char* flags = triples + 3 * 256;
    // The loop only ever sets bits, so all 256 flags must start at zero.
    std::memset(flags, 0, 32);
    for (int j = 0; j < 256; ++j)
    {
        const unsigned char* group = record + kPaletteStart + 4 * j;
        // A group 80 01 02 03 is stored as 03 02 01 plus a set flag, and Decode returns FF 01 02
        // 03. The flag of group 10 is bit 2 of flags[1].
        triples[3 * j] = group[3];
        triples[3 * j + 1] = group[2];
        triples[3 * j + 2] = group[1];
        if (group[0] != 0)
            flags[j / 8] = static_cast<unsigned char>(flags[j / 8] | (1 << (j % 8)));
    }
    return kPalettePackedSize;
}

int ThumbnailCompresser::Decode(const unsigned char* packed, int length, unsigned char* out, int capacity)
{
    if (!packed || length <= 0)
        return 0;
    switch (packed[0])
    {
    case kModeStored:
        // A block of just the mode byte is an empty record: it needs no output buffer and gives 0.
        if (capacity < length - 1 || (length > 1 && !out))
            return 0;
        if (length > 1)
            std::memcpy(out, packed + 1, static_cast<std::size_t>(length - 1));
        return length - 1;
    case kModePalette:
    {
        // The palette form has one length; anything else is not one.
        if (length != kPalettePackedSize)
            return -1;
        if (!out || capacity < kRecordSize)
            return 0;
        std::memcpy(out, packed + 1, kPaletteStart);
        const unsigned char* triples = packed + 1 + kPaletteStart;
        const unsigned char* flags = triples + 3 * 256;
        for (int j = 0; j < 256; ++j)
        {
            unsigned char* group = out + kPaletteStart + 4 * j;
            group[0] = (flags[j / 8] >> (j % 8)) & 1 ? 0xFF : 0;
            group[1] = triples[3 * j + 2];
            group[2] = triples[3 * j + 1];
            group[3] = triples[3 * j];
        }
        // Not carried by the palette form.
        out[kRecordSize - 1] = 0;
        return kRecordSize;
    }
    default:
        return -1;
    }
}

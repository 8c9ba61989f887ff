/*
 * Builds a packed archive in memory in two passes. The first adds up the directory's size and
 * gives each file its offset, checking that the fields can hold the numbers; the second writes the
 * header, the entries, the optional trailer and the data. Both passes must agree on the size of
 * each part, or the stored offsets would miss their files.
 */
#include "tools/disc/BigWriter.h"

#include "foundation/io/BigLayout.h"

#include <cstdio>

namespace tavsdisc
{

namespace
{

// Writes the low `width` bytes, highest first: 0x1234 in 3 bytes is 00 12 34. Bytes beyond the
// eighth are zero, since shifting a 64-bit value by 64 or more is undefined. Higher bits are
// dropped silently, so the directory's fields go through Fits first.
void PutBE(Bytes& out, std::uint64_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(i < 8 ? value >> (8 * i) : 0));
}

bool Fits(std::uint64_t value, int width)
{
    // Three bytes hold values below 16777216. From 8 bytes on everything fits, and the shift,
    // which would be undefined, is not reached.
    return width >= 8 || value < (std::uint64_t{1} << (8 * width));
}

} // namespace

bool MakeBigArchive(const std::vector<BigEntry>& entries, BigKind kind, Bytes& out, std::string& error, int width,
                    std::optional<BigTrailer> trailer)
{
    int offsetWidth = kind == BigKind::kShort  ? BigLayout::kShortFieldWidth
                      : kind == BigKind::kBigF ? BigLayout::kBigFFieldWidth
                                               : width;
    // Only the digit kind can have offset and size fields of different widths: its sizes stop at
    // kMaxSizeWidth while its offsets may be wider.
    int sizeWidth =
        kind == BigKind::kBigWidth && width > BigLayout::kMaxSizeWidth ? BigLayout::kMaxSizeWidth : offsetWidth;
    if (kind == BigKind::kBigWidth && (width < 1 || width > 9))
    {
        error = "a 'BIG' digit kind has fields of 1 to 9 bytes";
        return false;
    }
    std::size_t first = kind == BigKind::kShort ? BigLayout::kShortFirstEntry : BigLayout::kBigFirstEntry;
    std::size_t headerSize = first + (trailer ? BigLayout::kTrailerSize : 0);
    // Each entry takes its two fields, its name and a zero byte: with 4-byte fields a five-letter
    // name needs 4 + 4 + 5 + 1 = 14 bytes.
    for (const BigEntry& entry : entries)
        headerSize += static_cast<std::size_t>(offsetWidth + sizeWidth) + entry.name.size() + 1;
    // Rounds up to a multiple of 4, so a directory of 45 bytes puts the first file at 48.
    std::size_t at = (headerSize + 3) & ~std::size_t{3};
    std::vector<std::uint64_t> offsets;
    for (const BigEntry& entry : entries)
    {
        offsets.push_back(at);
        if (!Fits(at, offsetWidth) || !Fits(entry.data.size(), sizeWidth))
        {
            error = "entry \"" + entry.name + "\" does not fit the directory's fields";
            return false;
        }
        // After the last entry this is the padded size of the whole archive.
        at = (at + entry.data.size() + 3) & ~std::size_t{3};
    }
    out.clear();
    switch (kind)
    {
    case BigKind::kShort:
        // The stored size leaves out the magic and the size field itself, 4 bytes together.
        if (headerSize - 4 > 0xFFFF || entries.size() > 0xFFFF)
        {
            error = "too many entries for a short directory";
            return false;
        }
        out = {BigLayout::kShortMagic[0], BigLayout::kShortMagic[1]};
        PutBE(out, headerSize - 4, 2);
        PutBE(out, entries.size(), 2);
        break;
    case BigKind::kBigF:
    case BigKind::kBigWidth:
        out = {'B', 'I', 'G', static_cast<std::uint8_t>(kind == BigKind::kBigF ? 'F' : '0' + width)};
        PutBE(out, at, 4); // the archive's size; the directory's reader skips it
        PutBE(out, entries.size(), 4);
        PutBE(out, headerSize, 4);
        break;
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        PutBE(out, offsets[i], offsetWidth);
        PutBE(out, entries[i].data.size(), sizeWidth);
        out.insert(out.end(), entries[i].name.begin(), entries[i].name.end());
        out.push_back(0);
    }
    if (trailer)
    {
        // Version 7 is written as "007", and only the last three digits of a longer number are
        // kept.
        char digits[8];
        std::snprintf(digits, sizeof(digits), "%03d", trailer->version % 1000);
        out.push_back(static_cast<std::uint8_t>(trailer->letter));
        out.insert(out.end(), digits, digits + 3);
        PutBE(out, trailer->value, 4);
    }
    // Fills the alignment gaps with zeros in one step; the files are then copied over their
    // places.
    out.resize(at, 0);
    for (std::size_t i = 0; i < entries.size(); ++i)
        std::copy(entries[i].data.begin(), entries[i].data.end(),
                  out.begin() + static_cast<std::ptrdiff_t>(offsets[i]));
    return true;
}

} // namespace tavsdisc

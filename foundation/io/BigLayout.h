// The directory of a packed archive as laid out in the file: the three header
// kinds, where their entries begin and how wide their fields are. The reader
// (BigDirectory) and the archive writer of the disc builder share these.
#pragma once

namespace BigLayout
{

// 0xC0 0xFB, a 16-bit header size (less 4) and a 16-bit count; 3-byte fields.
inline constexpr unsigned char kShortMagic[2] = {0xC0, 0xFB};
inline constexpr unsigned int kShortFirstEntry = 6;
inline constexpr int kShortFieldWidth = 3;
// 'BIG' and 'F' or a digit, the archive's size, the count and the header
// size, each 32-bit; 'F' has 4-byte fields, a digit fields of that many bytes.
inline constexpr unsigned int kBigFirstEntry = 16;
inline constexpr int kBigFFieldWidth = 4;
// A size field is never wider than this, whatever the digit.
inline constexpr int kMaxSizeWidth = 4;
// The optional trailer that ends the header: a letter, three digits and a
// 32-bit value.
inline constexpr unsigned int kTrailerSize = 8;

} // namespace BigLayout

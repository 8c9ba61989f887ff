// The packer of thumbnail records in the save file. A record is stored
// behind a one-byte mode: 0 the record unchanged; 2 a palette form that
// keeps the first 4,108 bytes and three bytes and one flag bit of each of the
// 256 four-byte groups after them (only for records at least as large as a
// thumbnail subsection of the save file's layout).
#pragma once

class ThumbnailCompresser
{
public:
    static constexpr int kModeStored = 0;
    static constexpr int kModePalette = 2;
    static constexpr int kRecordSize = 5133;   // a record as the game writes it
    static constexpr int kPaletteStart = 4108; // first byte of the 256 groups
    static constexpr int kPalettePackedSize = 4909;

    // Packed length, or 0 when nothing was packed (empty record, output too
    // small). `threshold` is the thumbnail subsection size of the layout in
    // use; the one-argument-less form reads the running save file's.
    static int Encode(const unsigned char* record, int length, unsigned char* out, int capacity, int threshold);
    static int Encode(const unsigned char* record, int length, unsigned char* out, int capacity);
    // The record length produced, 0 for an empty block or an output too
    // small, -1 for an unknown mode or a palette block of the wrong length.
    static int Decode(const unsigned char* packed, int length, unsigned char* out, int capacity);
};

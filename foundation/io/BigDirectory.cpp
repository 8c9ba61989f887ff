/*
 * Reads archive directories held in memory, in three header forms, with numbers stored high byte
 * first. Each query decodes the header afresh into a Layout, so no state passes between calls and
 * the caller's buffer is only read. Lookups walk variable-length entries from the first one, each
 * an offset, a size and a zero-ended name, and stop before an optional trailer.
 */
#include "foundation/io/BigDirectory.h"

#include "foundation/io/BigLayout.h"

namespace
{

// A kind of 0 means the header was not recognised; the other fields are then 0 too, which every
// query reports as an empty directory.
struct Layout
{
    int kind = 0;
    unsigned count = 0;
    unsigned headerSize = 0;
    unsigned firstEntry = 0;
    int offsetWidth = 0;
    int sizeWidth = 0;
};

const unsigned char* Bytes(const void* p)
{
    return static_cast<const unsigned char*>(p);
}

Layout ReadLayout(const void* header, unsigned long available)
{
    Layout layout;
    const unsigned char* b = Bytes(header);
    if (!header || available < BigLayout::kShortFirstEntry)
        return layout;
    if (b[0] == BigLayout::kShortMagic[0] && b[1] == BigLayout::kShortMagic[1])
    {
        layout.kind = 1;
        // The stored size leaves out the first four bytes, so a stored 96 means a header of 100.
        layout.headerSize = getm(b + 2, 2) + 4;
        layout.count = getm(b + 4, 2);
        layout.firstEntry = BigLayout::kShortFirstEntry;
        layout.offsetWidth = layout.sizeWidth = BigLayout::kShortFieldWidth;
        return layout;
    }
    if (available < BigLayout::kBigFirstEntry || b[0] != 'B' || b[1] != 'I' || b[2] != 'G')
        return layout;
    layout.count = getm(b + 8, 4);
    layout.headerSize = getm(b + 12, 4);
    layout.firstEntry = BigLayout::kBigFirstEntry;
    if (b[3] == 'F')
    {
        layout.kind = 2;
        layout.offsetWidth = layout.sizeWidth = BigLayout::kBigFFieldWidth;
        return layout;
    }
    // The fourth byte is a digit giving the field width: '5' means 5-byte offsets. Sizes take the
    // same width up to their own cap, so an entry's two fields may differ in width.
    int width = b[3] - '0';
    layout.kind = 3;
    // A fourth byte below '1' would give no field at all: such a directory
    // lists nothing.
    layout.offsetWidth = width > 0 ? width : 0;
    layout.sizeWidth = width > 0 ? (width <= BigLayout::kMaxSizeWidth ? width : BigLayout::kMaxSizeWidth) : 0;
    return layout;
}

// The bytes the directory may be read from: the header as it declares
// itself, cut to what the caller holds.
unsigned long Readable(const Layout& layout, unsigned long available)
{
    return layout.headerSize < available ? layout.headerSize : available;
}

bool IsLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

int TrailerSize(const Layout& layout, unsigned long readable, const void* header, int* version, unsigned* value)
{
    // The trailer sits at the very end of the declared header, so a buffer that holds only part of
    // the header counts as having none.
    if (layout.kind == 0 || readable < layout.firstEntry + BigLayout::kTrailerSize || readable != layout.headerSize)
        return 0;
    const unsigned char* t = Bytes(header) + readable - BigLayout::kTrailerSize;
    if (!IsLetter(t[0]) || !IsDigit(t[1]) || !IsDigit(t[2]) || !IsDigit(t[3]))
        return 0;
    // The three digits read as one decimal number: '1', '0', '7' gives 107. Outputs stay untouched
    // when there is no trailer.
    if (version)
        *version = (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0');
    if (value)
        *value = getm(t + 4, 4);
    return 8;
}

unsigned char Lower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

} // namespace

// High byte first: 01 02 with n = 2 gives 258. A width outside 1 to 4 gives 0 without reading p.
unsigned getm(const void* p, int n)
{
    if (n < 1 || n > 4)
        return 0;
    const unsigned char* b = Bytes(p);
    unsigned value = 0;
    for (int i = 0; i < n; ++i)
        value = (value << 8) | b[i];
    return value;
}

std::uint64_t getm64(const void* p, int n)
{
    if (n <= 4)
        return getm(p, n);
    const unsigned char* b = Bytes(p);
    // The last four bytes form the low half and those before them the high half; with n = 5 that
    // is one high byte. Beyond 8 bytes the high half comes back as 0.
    return (static_cast<std::uint64_t>(getm(b, n - 4)) << 32) | getm(b + n - 4, 4);
}

int BIG_typeofheader(const void* header, unsigned long available)
{
    return ReadLayout(header, available).kind;
}

// The size as declared, which may exceed what the caller holds.
unsigned BIG_sizeofheader(const void* header, unsigned long available)
{
    return ReadLayout(header, available).headerSize;
}

// The count as declared; the lookup walk neither checks nor uses it.
int BIG_count(const void* header, unsigned long available)
{
    return static_cast<int>(ReadLayout(header, available).count);
}

int BIG_debuginfo(const void* header, unsigned long available, int* version, unsigned* value)
{
    Layout layout = ReadLayout(header, available);
    return TrailerSize(layout, Readable(layout, available), header, version, value);
}

// Folds ASCII letters only. The result is the difference of the first unequal bytes, so "ab"
// against "abc" gives 0 - 99 = -99.
int BIG_stricmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        unsigned char ca = Lower(static_cast<unsigned char>(*a));
        unsigned char cb = Lower(static_cast<unsigned char>(*b));
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

// With a name, finds the first match ignoring case and writes its position to index; with a null
// name, index is the input position. The result points into the caller's header and lives as long
// as it does. On a miss offset and size become 0 and index is left alone.
const char* BIG_locateentryz(const void* header, unsigned long available, const char* name, int* index, int* offset,
                             int* size)
{
    Layout layout = ReadLayout(header, available);
    unsigned long readable = Readable(layout, available);
    unsigned long end = readable - static_cast<unsigned long>(TrailerSize(layout, readable, header, nullptr, nullptr));
    const unsigned char* b = Bytes(header);
    const unsigned fields = static_cast<unsigned>(layout.offsetWidth + layout.sizeWidth);
    // Positions start at 0, so -1 matches no entry when neither name nor index is given.
    int wanted = (!name && index) ? *index : -1;

    unsigned long at = layout.firstEntry;
    // Both fields and at least one name byte must lie before end, which keeps the reads below in
    // bounds.
    for (int i = 0; layout.kind != 0 && layout.offsetWidth > 0 && at + fields < end; ++i)
    {
        const unsigned long nameAt = at + fields;
        // The name must end inside the directory; an unterminated one ends
        // the walk rather than running off the header.
        unsigned long nameEnd = nameAt;
        while (nameEnd < end && b[nameEnd] != 0)
            ++nameEnd;
        if (nameEnd >= end)
            break;
        const char* entryName = reinterpret_cast<const char*>(b + nameAt);
        bool hit = name ? BIG_stricmp(entryName, name) == 0 : i == wanted;
        if (hit)
        {
            if (name && index)
                *index = i;
            // Only the low 32 bits of a wider offset are kept.
            if (offset)
                *offset = static_cast<int>(static_cast<std::uint32_t>(getm64(b + at, layout.offsetWidth)));
            if (size)
                *size = static_cast<int>(getm(b + at + layout.offsetWidth, layout.sizeWidth));
            return entryName;
        }
        // Entries are packed, so the next one starts right after this name's zero byte.
        at = nameEnd + 1;
    }
    if (offset)
        *offset = 0;
    if (size)
        *size = 0;
    return nullptr;
}

const char* BIG_locateentry(const void* header, unsigned long available, const char* name, int* index, int* offset,
                            int* size)
{
    return BIG_locateentryz(header, available, name, index, offset, size);
}

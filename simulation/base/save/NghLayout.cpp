/*
 * Computes where the sections of a save area lie and converts packed sections between their stored
 * form and a header with an unpacked body. The two layout objects fill in their tables once at
 * construction, and lookups and iterators then read those tables. For writing, NghSectionBuilder
 * collects entries, Build lays them out, and NghPackSection compresses the result and sets packed
 * size and CRC. NghUnpackSection goes the other way and checks header, CRC, sizes and entry table
 * before it answers kNghSectionOK. Byte order is a parameter throughout, because saves and disc
 * files differ in it.
 */
#include "simulation/base/save/NghLayout.h"
#include "foundation/io/EMagic.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/io/EChecksum.h"
#include "foundation/io/LZSSCompressor.h"
#include "foundation/text/Printf.h"
#include "simulation/base/save/ThumbnailCompresser.h"

#include <cstdio>
#include <cstring>

namespace
{

// Rows stand in the order of the section indices in NghLayout. Offset and total start at 0 and are
// filled in by the NghLayout constructor, which is why the tables are not const; the row with
// count 0 ends the walk.
NghSection s_nghSections17[] = {
    {1, 0xA000, 0, 0, 0, 0}, {1, 0x2000, 0, 0, 0, 0},  {1, 0x40000, 0, 0, 0, 0}, {1, 0x18000, 0, 0, 0, 0},
    {6, 0x1800, 0, 0, 0, 0}, {1, 0xD9800, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
};

NghSection s_nghSections16[] = {
    {1, 0x4000, 0, 0, 0, 0}, {1, 0x2000, 0, 0, 0, 0},  {1, 0x40000, 0, 0, 0, 0}, {1, 0x18000, 0, 0, 0, 0},
    {6, 0x800, 0, 0, 0, 0},  {1, 0xD9800, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
};

std::uint32_t Round4(std::uint64_t n)
{
    // The sum is taken in 64 bits, so adding 3 cannot wrap for a 32-bit length. For example 45
    // becomes 48 and 48 stays 48.
    return static_cast<std::uint32_t>((n + 3) & ~std::uint64_t{3});
}

// Answers false so that a caller can write `return Fail(...), kNghSectionBad`: the text is stored
// first, then the comma drops the false and the code is returned. A null `error` means that nobody
// wants the text.
bool Fail(std::string* error, const char* format, unsigned long long a = 0, unsigned long long b = 0,
          unsigned long long c = 0)
{
    if (error)
    {
        char text[256];
        Snprintf(text, sizeof(text), format, a, b, c);
        *error = text;
    }
    return false;
}

std::uint32_t ReadWord(const unsigned char* p, bool bigEndian)
{
    return bigEndian ? ReadU32BE(p) : ReadU32LE(p);
}

// LZSS never produces more than 144 bytes from 17 (a flag byte and eight
// 18-byte matches); a header claiming more is not a section we wrote.
constexpr std::uint64_t kMaxExpansion = 9;
// No section unpacks to more than this; a header saying otherwise is refused
// before anything is allocated.
constexpr std::uint64_t kMaxUnpacked = 16u << 20;

} // namespace

// The offsets work out as marker 40960, host 49152, both 311296, thumbnails 409600 and house
// 446464, with a total of 1337344 bytes. In version 16 they are 16384, 24576, 286720, 385024 and
// 397312, with a total of 1288192.
NghLayout s_nghLayout17(17, s_nghSections17, 1, 6, 6, 6);
NghLayout s_nghLayout16(16, s_nghSections16, 1, 6, 6, 6);

// Keeps the pointer to the table and writes into it, so a table has to outlive its layout and must
// not be shared by two of them. The counts and sizes build up from the zeros in the class
// definition.
NghLayout::NghLayout(unsigned version, NghSection* table, unsigned houses, unsigned thumbnails,
                     unsigned modifiableFamilies, unsigned personsPerFamily)
    : mVersion(version), mpTable(table), mNumHouses(houses), mNumThumbnails(thumbnails),
      mNumModifiableFamilies(modifiableFamilies), mNumPersonsPerFamily(personsPerFamily)
{
    unsigned offset = 0;
    for (NghSection* row = table; row->count != 0; ++row)
    {
        row->offset = offset;
        row->total = row->count * row->size;
        offset += row->total;
        ++mNumSections;
        mNumSubSections += row->count;
        if (row->size > mLargestSubSection)
            mLargestSubSection = row->size;
    }
    mTotalSize = offset;
}

unsigned NghLayout::GetSectionNumberForOffset(unsigned offset) const
{
    // Takes whole sections off the offset until the rest fits into one. For 300000 in version 16,
    // options, marker and host leave 13280, which is inside the third index, both. Past the end
    // the answer is the number of sections, which is no valid index.
    for (unsigned i = 0; i < mNumSections; ++i)
    {
        if (offset < mpTable[i].total)
            return i;
        offset -= mpTable[i].total;
    }
    return mNumSections;
}

unsigned NghLayout::GetSubSectionNumberForOffset(unsigned offset) const
{
    unsigned start = 0, size = 0, number = 0;
    FindSubSection(offset, start, size, number);
    return number;
}

// `number` counts subsections across the whole layout, not within the section. Offset 420000 in
// version 17 is 10400 into the thumbnails, so index 1 of 6144 bytes: start 415744, number 4 + 1 =
// 5. Past the end, start is the total size, size is 0 and number is the count of all subsections.
bool NghLayout::FindSubSection(unsigned offset, unsigned& start, unsigned& size, unsigned& number) const
{
    number = 0;
    for (unsigned i = 0; i < mNumSections; ++i)
    {
        const NghSection& row = mpTable[i];
        if (offset < row.offset + row.total)
        {
            unsigned index = (offset - row.offset) / row.size;
            start = row.offset + index * row.size;
            size = row.size;
            number += index;
            return true;
        }
        number += row.count;
    }
    start = mTotalSize;
    size = 0;
    return false;
}

bool NghLayout::IsOffsetARegistrySubSection(unsigned offset, std::uint32_t& registryID, std::uint32_t& sectionID) const
{
    unsigned section = GetSectionNumberForOffset(offset);
    if (section >= mNumSections || mpTable[section].registryID == 0)
        return false;
    const NghSection& row = mpTable[section];
    unsigned index = (offset - row.offset) / row.size;
    if ((row.sectionIDBase != MakeMagic("Uid1") && row.sectionIDBase != MakeMagic("Uix1")) || index >= 4)
        return false;
    registryID = row.registryID;
    sectionID = row.sectionIDBase + index;
    return true;
}

// The offset moves before the indices do, because the current size is looked up by the section
// index. After the last subsection the size reads 0, which is the end test of the loops here; the
// offset then stays at the total size.
void NghSubSectionIterator::Next()
{
    mOffset += GetCurrSubSectionSize();
    const NghSection* row = mpLayout->GetSection(mSection);
    if (row && mSubSection + 1 < row->count)
        ++mSubSection;
    else
    {
        ++mSection;
        mSubSection = 0;
    }
}

void NghResFileSectionHeader::EndianSwap()
{
    for (std::uint32_t* field : {&kind, &headerSize, &unpackedSize, &packedSize, &crc, &version, &countOrGUID})
        *field = __builtin_bswap32(*field);
}

void NghResFileSectionHeader::Read(const unsigned char* bytes, bool bigEndian)
{
    // The order of this list is the stored order of the fields and has to match the one in Write;
    // field i lies at byte 4 * i.
    std::uint32_t* fields[] = {&kind, &headerSize, &unpackedSize, &packedSize, &crc, &version, &countOrGUID};
    for (int i = 0; i < 7; ++i)
        *fields[i] = ReadWord(bytes + 4 * i, bigEndian);
}

void NghResFileSectionHeader::Write(unsigned char* bytes, bool bigEndian) const
{
    const std::uint32_t fields[] = {kind, headerSize, unpackedSize, packedSize, crc, version, countOrGUID};
    for (int i = 0; i < 7; ++i)
    {
        if (bigEndian)
            WriteU32BE(bytes + 4 * i, fields[i]);
        else
            WriteU32LE(bytes + 4 * i, fields[i]);
    }
}

std::uint32_t NghCrcUpdate(std::uint32_t crc, const unsigned char* data, std::size_t length)
{
    // The value is inverted on entry and again on exit. The two cancel between calls, so feeding
    // data in pieces gives the same CRC as feeding it whole.
    std::uint32_t c = ~crc;
    for (std::size_t i = 0; i < length; ++i)
        c = EChecksum::m_table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return ~c;
}

// Covers header bytes 0 to 15, four zeros in place of the CRC field, header bytes 20 to 27 and
// then the packed body. The zeros let writer and reader get the same value although the field is
// empty in one case and filled in the other.
std::uint32_t NghSectionCrc(const unsigned char* header, const unsigned char* body, std::size_t bodyLength)
{
    static const unsigned char zeros[4] = {};
    std::uint32_t crc = NghCrcUpdate(0, header, NghResFileSectionHeader::kCrcOffset);
    crc = NghCrcUpdate(crc, zeros, 4);
    crc = NghCrcUpdate(crc, header + 20, NghResFileSectionHeader::kSize - 20);
    return NghCrcUpdate(crc, body, bodyLength);
}

int NghUnpackSection(const unsigned char* stored, std::size_t available, bool bigEndian, NghUnpackedSection& out,
                     std::string* error)
{
    using Header = NghResFileSectionHeader;
    // A failure further down can leave `out` with a header and partly filled bytes, so callers go
    // by the result code. The entries are empty after any failure.
    out.bytes.clear();
    out.entries.clear();
    if (!stored || available < Header::kSize)
        return Fail(error, "section of %llu bytes is shorter than its header", available), kNghSectionBad;
    Header header;
    header.Read(stored, bigEndian);
    if (header.headerSize != Header::kSize)
        return Fail(error, "header size %llu, expected %llu", header.headerSize, Header::kSize), kNghSectionBad;
    // The subtraction cannot wrap, since fewer than 28 available bytes were refused above.
    if (header.packedSize > available - Header::kSize)
        return Fail(error, "packed size %llu exceeds the %llu bytes after the header", header.packedSize,
                    available - Header::kSize),
               kNghSectionBad;
    const unsigned char* body = stored + Header::kSize;
    // The CRC runs over the stored bytes as they lie, so it does not depend on the byte order; the
    // stored value it is compared with was read in that order.
    std::uint32_t crc = NghSectionCrc(stored, body, header.packedSize);
    if (crc != header.crc)
        return Fail(error, "CRC %08llx, stored %08llx", crc, header.crc), kNghSectionBad;
    if (header.version != 16 && header.version != 17)
        return Fail(error, "layout version %llu, expected 16 or 17", header.version), kNghSectionBad;
    if (header.kind > Header::kKindHouse)
        return Fail(error, "section kind %llu", header.kind), kNghSectionBad;
    bool thumbnail = header.kind == Header::kKindThumbnail;
    // Bounds the claimed size by what the packed bytes could yield: 1000 packed bytes of an
    // ordinary section allow at most 9000, and a thumbnail may exceed its packed size by at most
    // one record.
    std::uint64_t limit = thumbnail ? std::uint64_t{header.packedSize} + ThumbnailCompresser::kRecordSize
                                    : std::uint64_t{header.packedSize} * kMaxExpansion;
    if (header.unpackedSize > limit || header.unpackedSize > kMaxUnpacked)
        return Fail(error, "unpacked size %llu cannot come from %llu packed bytes", header.unpackedSize,
                    header.packedSize),
               kNghSectionBad;

    out.header = header;
    // The header is kept in front of the body because entry offsets count from its first byte. It
    // is copied as stored, so its byte order is the source's; out.header has the decoded values.
    out.bytes.assign(Header::kSize + std::size_t{header.unpackedSize}, 0);
    std::memcpy(out.bytes.data(), stored, Header::kSize);
    unsigned char* unpacked = out.bytes.data() + Header::kSize;
    if (header.packedSize == 0 || header.unpackedSize == 0)
    {
        // Only an empty thumbnail has nothing to unpack.
        if (header.packedSize != 0 || header.unpackedSize != 0 || !thumbnail)
            return Fail(error, "packed size %llu with unpacked size %llu", header.packedSize, header.unpackedSize),
                   kNghSectionBad;
        return kNghSectionOK;
    }
    int produced = thumbnail ? ThumbnailCompresser::Decode(body, static_cast<int>(header.packedSize), unpacked,
                                                           static_cast<int>(header.unpackedSize))
                             : LZSSCompressor::Decode(body, static_cast<int>(header.packedSize), unpacked,
                                                      static_cast<int>(header.unpackedSize));
    if (produced < 0 || static_cast<std::uint32_t>(produced) != header.unpackedSize)
        return Fail(error, "unpacked %lld bytes, header says %llu", static_cast<unsigned long long>(produced),
                    header.unpackedSize),
               kNghSectionBad;
    if (thumbnail)
        return kNghSectionOK;

    std::uint64_t n = header.countOrGUID;
    // An entry takes 4 + 4 + 4 + 2 bytes in the four arrays. Three entries make 42, rounded to 44,
    // so their data starts at 28 + 44 = 72 at the earliest. The 64-bit sum keeps a huge count from
    // wrapping past the test.
    std::uint64_t arrays = (14 * n + 3) & ~std::uint64_t{3};
    if (arrays > header.unpackedSize)
        return Fail(error, "%llu entries need %llu bytes of tables, the body has %llu", n, arrays, header.unpackedSize),
               kNghSectionBad;
    const unsigned char* types = unpacked;
    const unsigned char* offsets = types + 4 * n;
    const unsigned char* lengths = offsets + 4 * n;
    const unsigned char* ids = lengths + 4 * n;
    std::uint64_t dataStart = Header::kSize + arrays;
    std::uint64_t end = Header::kSize + std::uint64_t{header.unpackedSize};
    out.entries.reserve(static_cast<std::size_t>(n));
    for (std::uint64_t i = 0; i < n; ++i)
    {
        NghSectionEntry entry;
        entry.type = ReadWord(types + 4 * i, bigEndian);
        entry.offset = ReadWord(offsets + 4 * i, bigEndian);
        entry.length = ReadWord(lengths + 4 * i, bigEndian);
        entry.id = bigEndian ? ReadU16BE(ids + 2 * i) : ReadU16LE(ids + 2 * i);
        // The end is summed in 64 bits for the same reason. Data may touch the end of the section
        // but may not reach into the header or the arrays.
        if (entry.offset < dataStart || std::uint64_t{entry.offset} + entry.length > end)
        {
            out.entries.clear();
            return Fail(error, "entry %llu lies at %llu+%llu, outside the section's data", i, entry.offset,
                        entry.length),
                   kNghSectionBad;
        }
        out.entries.push_back(entry);
    }
    return kNghSectionOK;
}

void NghSectionBuilder::Add(std::uint32_t type, std::uint16_t id, const void* data, std::uint32_t length)
{
    if (length == 0 || !data)
        return;
    // The pointer is stored, not the bytes, so the data has to stay where it is until Build has
    // run.
    mItems.push_back({type, id, data, length});
}

std::uint32_t NghSectionBuilder::UnpackedSize() const
{
    std::uint64_t size = Round4(14 * std::uint64_t{mItems.size()});
    for (const Item& item : mItems)
        size += Round4(item.length);
    return static_cast<std::uint32_t>(size);
}

// With two entries of 5 and 8 bytes the arrays take 28, so the data starts at 56; the first fills
// 56 to 60, the second starts at 64 and the section ends at 72, which is 28 + UnpackedSize().
void NghSectionBuilder::Build(std::uint32_t kind, std::uint32_t version, unsigned char* out, bool bigEndian) const
{
    NghResFileSectionHeader header;
    header.kind = kind;
    header.unpackedSize = UnpackedSize();
    header.version = version;
    header.countOrGUID = Count();
    header.Write(out, bigEndian);
    // Clears the padding between blocks as well, so equal entries give equal bytes and hence an
    // equal CRC.
    std::memset(out + NghResFileSectionHeader::kSize, 0, header.unpackedSize);
    std::size_t n = mItems.size();
    unsigned char* types = out + NghResFileSectionHeader::kSize;
    unsigned char* offsets = types + 4 * n;
    unsigned char* lengths = offsets + 4 * n;
    unsigned char* ids = lengths + 4 * n;
    std::uint32_t position = NghResFileSectionHeader::kSize + Round4(14 * std::uint64_t{n});
    for (std::size_t i = 0; i < n; ++i)
    {
        const Item& item = mItems[i];
        position = Round4(position);
        if (bigEndian)
        {
            WriteU32BE(types + 4 * i, item.type);
            WriteU32BE(offsets + 4 * i, position);
            WriteU32BE(lengths + 4 * i, item.length);
            WriteU16BE(ids + 2 * i, item.id);
        }
        else
        {
            WriteU32LE(types + 4 * i, item.type);
            WriteU32LE(offsets + 4 * i, position);
            WriteU32LE(lengths + 4 * i, item.length);
            WriteU16LE(ids + 2 * i, item.id);
        }
        std::memcpy(out + position, item.data, item.length);
        position += item.length;
    }
}

std::uint32_t NghPackSection(const unsigned char* unpacked, unsigned char* out, std::uint32_t capacity, bool bigEndian,
                             int thumbThreshold)
{
    using Header = NghResFileSectionHeader;
    if (capacity < Header::kSize)
        return 0;
    Header header;
    header.Read(unpacked, bigEndian);
    std::memset(out, 0, capacity);
    int packed = 0;
    if (header.unpackedSize != 0)
    {
        packed = header.kind == Header::kKindThumbnail
                     ? ThumbnailCompresser::Encode(unpacked + Header::kSize, static_cast<int>(header.unpackedSize),
                                                   out + Header::kSize, static_cast<int>(capacity - Header::kSize),
                                                   thumbThreshold)
                     : LZSSCompressor::Encode(unpacked + Header::kSize, static_cast<int>(header.unpackedSize),
                                              out + Header::kSize, static_cast<int>(capacity - Header::kSize));
        // The output is cleared again so that no half-written body stays behind a failure.
        if (packed <= 0)
        {
            std::memset(out, 0, capacity);
            return 0;
        }
    }
    else if (header.kind != Header::kKindThumbnail)
        return 0; // the packer has nothing to pack, and a section without a body cannot be read back
    header.packedSize = static_cast<std::uint32_t>(packed);
    header.crc = 0;
    // Written twice: the CRC covers the stored header with its packed size, so that header has to
    // be in place before the CRC can be computed and added.
    header.Write(out, bigEndian);
    header.crc = NghSectionCrc(out, out + Header::kSize, header.packedSize);
    header.Write(out, bigEndian);
    return Header::kSize + header.packedSize;
}

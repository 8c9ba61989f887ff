// The save area of a neighbourhood: a fixed-size block cut into sections at
// fixed offsets (options, valid-save marker, host, both, thumbnails,
// houses). Four of them hold packed collections of resources behind a
// 28-byte header with a CRC-32, so that one damaged section is found alone.
// This header has the layouts and the one reader and writer of a packed
// section; the save file, the save-device copy, the inspector and the fuzz
// target all go through them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct NghSection
{
    std::uint32_t count = 0; // subsections; 0 ends a table
    std::uint32_t size = 0;  // bytes of each subsection
    std::uint32_t offset = 0;
    std::uint32_t total = 0;
    std::uint32_t registryID = 0;
    std::uint32_t sectionIDBase = 0;
};

class NghLayout
{
public:
    // Section indices of both layouts.
    enum : unsigned
    {
        kOptions = 0,
        kMarker = 1,
        kHost = 2,
        kBoth = 3,
        kThumbs = 4,
        kHouses = 5,
    };

    NghLayout(unsigned version, NghSection* table, unsigned houses, unsigned thumbnails, unsigned modifiableFamilies,
              unsigned personsPerFamily);

    unsigned GetVersion() const { return mVersion; }
    // Null beyond the table.
    const NghSection* GetSection(unsigned i) const { return i < mNumSections ? &mpTable[i] : nullptr; }
    unsigned GetSubSectionSize(unsigned i) const { return i < mNumSections ? mpTable[i].size : 0; }
    unsigned GetSectionOffset(unsigned i) const { return i < mNumSections ? mpTable[i].offset : mTotalSize; }
    unsigned GetSectionTotalSize(unsigned i) const { return i < mNumSections ? mpTable[i].total : 0; }
    unsigned GetSectionNumberForOffset(unsigned offset) const;
    unsigned GetSubSectionNumberForOffset(unsigned offset) const;
    unsigned GetNumSections() const { return mNumSections; }
    unsigned GetNumSubSections() const { return mNumSubSections; }
    unsigned GetTotalSize() const { return mTotalSize; }
    unsigned GetLargestSubSectionSize() const { return mLargestSubSection; }
    unsigned GetNumHouses() const { return mNumHouses; }
    unsigned GetNumThumbnails() const { return mNumThumbnails; }
    unsigned GetNumModifiableFamilies() const { return mNumModifiableFamilies; }
    unsigned GetNumPersonsPerFamily() const { return mNumPersonsPerFamily; }
    // The start of the subsection holding the offset, and its size.
    bool FindSubSection(unsigned offset, unsigned& start, unsigned& size, unsigned& number) const;
    // Whether the subsection at the offset belongs to a registered section;
    // neither layout names one.
    bool IsOffsetARegistrySubSection(unsigned offset, std::uint32_t& registryID, std::uint32_t& sectionID) const;

    // The layout of the running game's save file (version 17 without one).
    static const NghLayout* Current();

private:
    unsigned mVersion;
    NghSection* mpTable;
    unsigned mNumSections = 0;
    unsigned mNumSubSections = 0;
    unsigned mTotalSize = 0;
    unsigned mLargestSubSection = 0;
    unsigned mNumHouses;
    unsigned mNumThumbnails;
    unsigned mNumModifiableFamilies;
    unsigned mNumPersonsPerFamily;
};

extern NghLayout s_nghLayout17;
extern NghLayout s_nghLayout16;

class NghSubSectionIterator
{
public:
    explicit NghSubSectionIterator(const NghLayout* layout) : mpLayout(layout) {}
    unsigned GetCurrSubSectionSize() const { return mpLayout->GetSubSectionSize(mSection); }
    unsigned GetSection() const { return mSection; }
    unsigned GetSubSection() const { return mSubSection; }
    unsigned GetOffset() const { return mOffset; }
    void Next();

private:
    const NghLayout* mpLayout;
    unsigned mSection = 0;
    unsigned mSubSection = 0;
    unsigned mOffset = 0;
};

// The 28-byte header in front of a packed section: seven 32-bit fields,
// most significant byte first on the save device, least significant first
// in default neighbourhood files on disc.
struct NghResFileSectionHeader
{
    static constexpr unsigned kSize = 28;
    static constexpr unsigned kCrcOffset = 16;

    enum Kind : std::uint32_t
    {
        kKindHost = 0,
        kKindBoth = 1,
        kKindThumbnail = 2,
        kKindHouse = 3,
    };

    std::uint32_t kind = 0;
    std::uint32_t headerSize = kSize;
    std::uint32_t unpackedSize = 0;
    std::uint32_t packedSize = 0;
    std::uint32_t crc = 0;
    std::uint32_t version = 0;
    std::uint32_t countOrGUID = 0; // entries; for a thumbnail, the object's GUID

    std::uint64_t GetSize() const { return std::uint64_t{headerSize} + packedSize; }
    void EndianSwap();
    void Read(const unsigned char* bytes, bool bigEndian);
    void Write(unsigned char* bytes, bool bigEndian) const;
};

// One resource of a packed section: where its data lies in the unpacked
// section (offsets count from the header's start).
struct NghSectionEntry
{
    std::uint32_t type = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::uint16_t id = 0;
};

// An unpacked section: header, then the unpacked body at byte 28.
struct NghUnpackedSection
{
    NghResFileSectionHeader header;
    std::vector<unsigned char> bytes;
    std::vector<NghSectionEntry> entries; // none for a thumbnail

    const unsigned char* Data(const NghSectionEntry& entry) const { return bytes.data() + entry.offset; }
    // The thumbnail record (kind 2).
    const unsigned char* Body() const { return bytes.data() + NghResFileSectionHeader::kSize; }
};

// Result codes of the section codec.
enum NghSectionResult
{
    kNghSectionOK = 1,
    kNghSectionBad = -4,
};

// Unpacks the stored section at `stored`, of which `available` bytes are
// readable. Every size and offset the header and the entry table give is
// checked against the section before anything is read or allocated; the
// CRC is checked before anything is unpacked. `bigEndian` is the byte order
// of header and tables (the save device's) or not (a default file on disc).
// On failure `error` says what was wrong, with the numbers.
int NghUnpackSection(const unsigned char* stored, std::size_t available, bool bigEndian, NghUnpackedSection& out,
                     std::string* error = nullptr);

// Appends entries to a section body being built, in the layout the reader
// expects: the four arrays first, each data block at a multiple of 4.
class NghSectionBuilder
{
public:
    void Add(std::uint32_t type, std::uint16_t id, const void* data, std::uint32_t length);
    std::uint32_t Count() const { return static_cast<std::uint32_t>(mItems.size()); }
    // The unpacked body size: the arrays (14 bytes an entry, rounded to 4)
    // and every data block rounded up to 4.
    std::uint32_t UnpackedSize() const;
    // Header + body in console order (`bigEndian`) into `out`, which must
    // hold 28 + UnpackedSize() bytes; the header's packed size and CRC are 0.
    void Build(std::uint32_t kind, std::uint32_t version, unsigned char* out, bool bigEndian) const;

private:
    struct Item
    {
        std::uint32_t type;
        std::uint16_t id;
        const void* data;
        std::uint32_t length;
    };
    std::vector<Item> mItems;
};

// Packs header + unpacked body (as Build left them) into `out` of
// `capacity` bytes (zero-filled first): header, then the packed body; sets
// the packed size and the CRC. Thumbnails go through the thumbnail codec
// with `thumbThreshold`. Answers the bytes the section occupies, or 0 when
// packing failed or did not fit.
std::uint32_t NghPackSection(const unsigned char* unpacked, unsigned char* out, std::uint32_t capacity, bool bigEndian,
                             int thumbThreshold);

// CRC-32 continued over more bytes (start with 0).
std::uint32_t NghCrcUpdate(std::uint32_t crc, const unsigned char* data, std::size_t length);
// The CRC of a stored header (its CRC field taken as 0) and the packed body.
std::uint32_t NghSectionCrc(const unsigned char* header, const unsigned char* body, std::size_t bodyLength);

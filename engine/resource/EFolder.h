// The global index: a file of blocks (a count, an offset table, then pairs
// of blocks: a folder name and that folder's index of sorted resource ids
// with their archive positions and lengths). EFolder reads a loaded file;
// Validate checks one taken from outside before anything trusts it.
#pragma once

#include "foundation/io/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class EReadReason;
class EString;

// One folder's index block: a plain count, or a zero word, the count and
// three unused words (the header form); then the sorted ids, then a position
// and a length in the folder's archive for each. The loader, the disc writer
// and the dumper read and write it through this class only.
class EFolderIndex
{
public:
    static constexpr unsigned int kPlainHeaderSize = 4;
    static constexpr unsigned int kNewHeaderSize = 20;
    static constexpr unsigned int kEntrySize = 12;

    // The bytes a block of `count` entries takes.
    static constexpr std::uint64_t GetSize(bool headerForm, std::uint64_t count)
    {
        return (headerForm ? kNewHeaderSize : kPlainHeaderSize) + kEntrySize * count;
    }
    // Writes the block of `count` entries to `out`, which holds GetSize bytes.
    // A plain block of no entries would read as the header form.
    static void Write(unsigned char* out, bool headerForm, unsigned int count, const std::uint32_t* ids,
                      const std::uint32_t* positions, const std::uint32_t* lengths)
    {
        unsigned int at = 0;
        if (headerForm)
        {
            WriteU32BE(out, 0);
            WriteU32BE(out + 4, count);
            for (at = 8; at < kNewHeaderSize; at += 4)
                WriteU32BE(out + at, 0);
        }
        else
        {
            WriteU32BE(out, count);
            at = kPlainHeaderSize;
        }
        for (unsigned int i = 0; i < count; ++i)
        {
            WriteU32BE(out + at + 4 * i, ids[i]);
            WriteU32BE(out + at + 4 * count + 8 * i, positions[i]);
            WriteU32BE(out + at + 4 * count + 8 * i + 4, lengths[i]);
        }
    }

    EFolderIndex() = default;
    // A block that EFolder::Validate or ValidateFolderIndex accepted.
    explicit EFolderIndex(const unsigned char* block) : mpBlock(block) {}

    bool IsSet() const { return mpBlock != nullptr; }
    bool HasHeader() const { return mpBlock && ReadU32BE(mpBlock) == 0; }
    unsigned int GetHeaderSize() const { return HasHeader() ? kNewHeaderSize : kPlainHeaderSize; }
    unsigned int GetCount() const
    {
        if (!mpBlock)
            return 0;
        return HasHeader() ? ReadU32BE(mpBlock + 4) : ReadU32BE(mpBlock);
    }
    const unsigned char* GetIds() const { return mpBlock ? mpBlock + GetHeaderSize() : nullptr; }
    unsigned int GetId(unsigned int i) const { return ReadU32BE(GetIds() + 4 * i); }
    unsigned int GetPosition(unsigned int i) const { return ReadU32BE(GetIds() + 4 * GetCount() + 8 * i); }
    unsigned int GetLength(unsigned int i) const { return ReadU32BE(GetIds() + 4 * GetCount() + 8 * i + 4); }
    // The entry of `id`; -1 when none.
    int Find(unsigned int id) const { return Search(id, GetIds(), GetCount()); }
    // Binary search over `n` ascending big-endian ids.
    static int Search(unsigned int id, const unsigned char* ids, unsigned int n)
    {
        if (n == 0 || !ids)
            return -1;
        unsigned int lo = 0;
        unsigned int hi = n - 1;
        while (lo < hi)
        {
            unsigned int mid = lo + (hi - lo) / 2;
            if (ReadU32BE(ids + 4 * mid) < id)
                lo = mid + 1;
            else
                hi = mid;
        }
        return ReadU32BE(ids + 4 * lo) == id ? static_cast<int>(lo) : -1;
    }

private:
    const unsigned char* mpBlock = nullptr;
};

class EFolder
{
public:
    // The count and the offset table must fit this many bytes.
    static constexpr unsigned int kMaxIndexTableSize = 256;
    static constexpr unsigned int kMaxBlocks = kMaxIndexTableSize / 4 - 2;

    EFolder() = default;
    explicit EFolder(const void* data) { SetData(data); }
    void SetData(const void* data)
    {
        mpData = static_cast<const unsigned char*>(data);
        mpBase = mpData;
    }

    static unsigned int GetHeaderSize() { return 4; }
    unsigned int GetCount() const;
    unsigned int GetBlockOffset(int i) const;
    static constexpr unsigned int GetIndexSize(unsigned int n) { return 4 + 4 * (n + 1); }
    unsigned int GetIndexSize() const { return GetIndexSize(GetCount()); }
    unsigned int GetDataSize() const;
    const unsigned char* operator[](int i) const { return mpBase + GetBlockOffset(i); }
    // The folder index block after the name block that matches `folder`
    // ignoring case; null when none does.
    const unsigned char* FindFolderIndex(const char* folder) const;

    // Whether `size` bytes hold a well-formed index file: an even block count
    // within the table, ascending offsets inside the file, terminated folder
    // names, and folder indexes whose ids ascend and whose lists fit their
    // block. On false `reason` says what is wrong and where.
    static bool Validate(const void* data, std::size_t size, EReadReason& reason);
    // The same for one folder index block of `size` bytes that lies at `at`
    // in its file.
    static bool ValidateFolderIndex(const unsigned char* block, std::size_t size, EReadReason& reason,
                                    unsigned int at = 0);

    // The archive that holds a folder's resources: "DATA/", the first 8
    // characters of the folder's name and ".ARC", all upper-cased.
    static constexpr std::size_t kArchivePathSize = 18;
    static void ArchivePath(const char* folder, char (&path)[kArchivePathSize])
    {
        char* out = path;
        for (const char* c = "DATA/"; *c; ++c)
            *out++ = *c;
        for (int i = 0; i < 8 && folder && folder[i]; ++i)
        {
            const char c = folder[i];
            *out++ = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        for (const char* c = ".ARC"; *c; ++c)
            *out++ = *c;
        *out = 0;
    }

    // An archive's length in bytes; false when it cannot be opened, which
    // leaves its folder unchecked.
    using ArchiveLength = std::function<bool(const char* archivePath, std::uint64_t& length)>;
    // Told once for every entry taken out, with why.
    using EntryRefused = std::function<void(const EReadReason& reason)>;
    // Takes out of a validated index loaded at `data` every entry whose data
    // runs past the end of its folder's archive, so that the index holds only
    // what can be read. A folder left with no entries goes whole: its name is
    // emptied, which no folder matches. Answers how many entries went.
    static unsigned int RefuseEntriesPastArchives(unsigned char* data, const ArchiveLength& archiveLength,
                                                  const EntryRefused& refused);

private:
    const unsigned char* mpData = nullptr;
    const unsigned char* mpBase = nullptr;
};

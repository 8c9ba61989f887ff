/*
 * Reads the big-endian global index in place: a count, an offset table, then alternating name and
 * folder index blocks. Validate walks the whole layout once, and the accessors and FindFolderIndex
 * then follow offsets without bounds checks, so data from outside has to pass it first.
 * RefuseEntriesPastArchives runs after that and edits the same buffer, shrinking folder indexes to
 * the entries their archives can hold. Nothing here owns or copies the index, so the buffer must
 * outlive each EFolder and each block pointer taken from it.
 */
#include "engine/resource/EFolder.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/io/EReadReason.h"
#include "foundation/text/Printf.h"
#include "foundation/text/QZStdCString.h"

#include <cstdint>
#include <cstring>
#include <vector>

unsigned int EFolder::GetCount() const
{
    return ReadU32BE(mpData);
}

unsigned int EFolder::GetBlockOffset(int i) const
{
    // The table holds one offset more than there are blocks, so i may equal the count. With 2
    // blocks the offsets sit at bytes 4, 8 and 12, and the blocks can start at 16.
    return ReadU32BE(mpData + 4 * (i + 1));
}

unsigned int EFolder::GetDataSize() const
{
    // The extra last offset marks where the last block ends. Validate lets it lie before the end
    // of the file, so this can be less than the file's size.
    return GetBlockOffset(static_cast<int>(GetCount()));
}

namespace
{

// Folds ASCII letters only, whatever the locale. The walk stops at the first difference or at a
// terminator both share, so it relies on the block holding a terminated name.
bool EqualNoCase(const unsigned char* block, const char* name)
{
    for (;; ++block, ++name)
    {
        unsigned char a = *block;
        unsigned char b = static_cast<unsigned char>(*name);
        if (a >= 'A' && a <= 'Z')
            a = static_cast<unsigned char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<unsigned char>(b - 'A' + 'a');
        if (a != b)
            return false;
        if (a == 0)
            return true;
    }
}

} // namespace

const unsigned char* EFolder::FindFolderIndex(const char* folder) const
{
    if (!mpData || !folder)
        return nullptr;
    unsigned int n = GetCount();
    // Steps over name and index pairs; when two names match, the first pair wins.
    for (unsigned int i = 0; i + 1 < n; i += 2)
    {
        if (EqualNoCase((*this)[static_cast<int>(i)], folder))
            return (*this)[static_cast<int>(i + 1)];
    }
    return nullptr;
}

namespace
{

// `who` opens the reason: "index", or the index and the folder's name.
bool CheckFolderIndex(const unsigned char* block, std::size_t size, EReadReason& reason, unsigned int at,
                      const char* who)
{
    if (size < EFolderIndex::kPlainHeaderSize)
    {
        reason.Set(EReadCode::kTruncated, at, "%s: a folder index of %u bytes has no count", who,
                   static_cast<unsigned>(size));
        return false;
    }
    // A zero first word selects the header form, which is why a plain block cannot express an
    // empty folder.
    bool headerForm = ReadU32BE(block) == 0;
    if (headerForm && size < EFolderIndex::kNewHeaderSize)
    {
        reason.Set(EReadCode::kTruncated, at, "%s: a folder index of %u bytes is too short for its header", who,
                   static_cast<unsigned>(size));
        return false;
    }
    EFolderIndex index(block);
    // Kept in 64 bits so that a huge count cannot wrap: 0x15555556 entries of 12 bytes would come
    // to 8 in 32 bits and pass the size check.
    std::uint64_t count = index.GetCount();
    std::uint64_t needed = EFolderIndex::GetSize(headerForm, count);
    // Only too small a block is refused. Spare bytes after the lists are accepted, and a folder
    // index rewritten with fewer entries leaves some.
    if (needed > size)
    {
        reason.Set(EReadCode::kBadCount, at, "%s: a folder index of %u resources needs %llu bytes but its block has %u",
                   who, static_cast<unsigned>(count), static_cast<unsigned long long>(needed),
                   static_cast<unsigned>(size));
        return false;
    }
    // Ids must rise strictly, so duplicates fail too; the binary search in EFolderIndex depends on
    // this order.
    for (unsigned int i = 1; i < count; ++i)
    {
        unsigned int previous = index.GetId(i - 1);
        unsigned int id = index.GetId(i);
        if (id <= previous)
        {
            reason.Set(EReadCode::kBadValue, at + index.GetHeaderSize() + 4 * i,
                       "%s: resource ids out of order at entry %u (%08x after %08x)", who, i, id, previous);
            return false;
        }
    }
    return true;
}

} // namespace

bool EFolder::ValidateFolderIndex(const unsigned char* block, std::size_t size, EReadReason& reason, unsigned int at)
{
    return CheckFolderIndex(block, size, reason, at, "index");
}

bool EFolder::Validate(const void* data, std::size_t size, EReadReason& reason)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The smallest index is a zero count and its single end offset, 8 bytes.
    if (size < 8)
    {
        reason.Set(EReadCode::kTruncated, 0, "index: %u bytes hold no block table", static_cast<unsigned>(size));
        return false;
    }
    unsigned int n = ReadU32BE(bytes);
    // The limit is 62 blocks, whose table takes 4 + 4 * 63 = 256 bytes. Checking it first also
    // keeps the size arithmetic below small.
    if (n > kMaxBlocks)
    {
        reason.Set(EReadCode::kBadCount, 0, "index: %u blocks, at most %u fit the block table", n, kMaxBlocks);
        return false;
    }
    if (n % 2 != 0)
    {
        reason.Set(EReadCode::kBadCount, 0, "index: %u blocks, but names and folder indexes come in pairs", n);
        return false;
    }
    unsigned int tableSize = GetIndexSize(n);
    if (tableSize > size)
    {
        reason.Set(EReadCode::kTruncated, 0, "index: the block table needs %u bytes, the file has %u", tableSize,
                   static_cast<unsigned>(size));
        return false;
    }
    // Starting from the table's end keeps the first block from overlapping the table.
    unsigned int previous = tableSize;
    // Runs through n inclusive to cover the end offset. Equal neighbours pass here as an empty
    // block, which the checks on names and folder indexes then refuse.
    for (unsigned int i = 0; i <= n; ++i)
    {
        unsigned int offset = ReadU32BE(bytes + 4 * (i + 1));
        if (offset < previous || offset > size)
        {
            reason.Set(EReadCode::kBadOffset, 4 * (i + 1), "index: block offset %u is %u, outside %u..%u", i, offset,
                       previous, static_cast<unsigned>(size));
            return false;
        }
        previous = offset;
    }
    for (unsigned int i = 0; i < n; i += 2)
    {
        unsigned int nameStart = ReadU32BE(bytes + 4 * (i + 1));
        unsigned int nameEnd = ReadU32BE(bytes + 4 * (i + 2));
        // The terminator must lie inside the name's own block; the loop below and the printing of
        // the name stop at it.
        if (!std::memchr(bytes + nameStart, 0, nameEnd - nameStart))
        {
            reason.Set(EReadCode::kBadValue, nameStart, "index: folder name block %u has no terminator", i);
            return false;
        }
        // A folder's name becomes part of its archive's path: printable,
        // without a separator, not starting with a dot, and not empty.
        const auto* name = bytes + nameStart;
        // The test for c == 0 forces a look at the first byte even when it is the terminator, so
        // an empty name is refused.
        for (unsigned int c = 0; name[c] != 0 || c == 0; ++c)
        {
            const unsigned char ch = name[c];
            if (ch <= 0x20 || ch >= 0x7F || ch == '/' || ch == '\\' || (ch == '.' && c == 0))
            {
                reason.Set(EReadCode::kBadValue, nameStart + c,
                           "index: folder name block %u is not a name: byte %u of it is 0x%02x", i, c, ch);
                return false;
            }
        }
        // The offset after the index block's own start; for the last pair this is the table's end
        // offset.
        unsigned int blockEnd = ReadU32BE(bytes + 4 * (i + 3));
        char who[96];
        Snprintf(who, sizeof(who), "index: folder \"%s\"", reinterpret_cast<const char*>(bytes + nameStart));
        if (!CheckFolderIndex(bytes + nameEnd, blockEnd - nameEnd, reason, nameEnd, who))
            return false;
    }
    return true;
}

// Offsets and block sizes stay as they were; only the contents of blocks change. Run Validate
// before this, not after, since it refuses the emptied name of a folder that lost all its entries.
unsigned int EFolder::RefuseEntriesPastArchives(unsigned char* data, const ArchiveLength& archiveLength,
                                                const EntryRefused& refused)
{
    EFolder index(data);
    unsigned int taken = 0;
    for (unsigned int i = 0; i + 1 < index.GetCount(); i += 2)
    {
        unsigned char* name = data + index.GetBlockOffset(static_cast<int>(i));
        const unsigned int blockAt = index.GetBlockOffset(static_cast<int>(i + 1));
        unsigned char* block = data + blockAt;
        char path[kArchivePathSize];
        ArchivePath(reinterpret_cast<const char*>(name), path);
        std::uint64_t archiveSize = 0;
        if (!archiveLength(path, archiveSize))
            continue;
        const EFolderIndex folder(block);
        const bool headerForm = folder.HasHeader();
        const unsigned int count = folder.GetCount();
        // The kept entries are gathered before anything is written, because the folder reads the
        // live block and the lists move with the count: in a plain block, positions start at byte
        // 16 for 3 entries but at 12 for 2.
        std::vector<std::uint32_t> ids, positions, lengths;
        for (unsigned int e = 0; e < count; ++e)
        {
            const unsigned int position = folder.GetPosition(e);
            const unsigned int length = folder.GetLength(e);
            // The sum is taken in 64 bits, as 0xFFFFFFF0 + 0x20 would wrap to 0x10. An entry
            // ending exactly at the archive's end stays.
            if (static_cast<std::uint64_t>(position) + length <= archiveSize)
            {
                ids.push_back(folder.GetId(e));
                positions.push_back(position);
                lengths.push_back(length);
                continue;
            }
            EReadReason reason;
            // Points at the entry's length word in the block as loaded, which is still unchanged
            // here.
            reason.Set(EReadCode::kBadOffset, blockAt + folder.GetHeaderSize() + 4 * count + 8 * e + 4,
                       "index: resource %08x of folder \"%s\" lies at %u+%u, past the end of %s (%llu bytes)",
                       folder.GetId(e), reinterpret_cast<const char*>(name), position, length, path,
                       static_cast<unsigned long long>(archiveSize));
            refused(reason);
            ++taken;
        }
        // Nothing was refused, so the block stays untouched; this also covers a folder that was
        // empty from the start.
        if (ids.size() == count)
            continue;
        // Fewer entries fit the block they came from; a plain block of none
        // would read as the other form, so such a folder goes by its name.
        if (ids.empty())
            name[0] = 0;
        else
            EFolderIndex::Write(block, headerForm, static_cast<unsigned int>(ids.size()), ids.data(), positions.data(),
                                lengths.data());
    }
    return taken;
}

/*
 * Reads a payload of chunks into one block and builds a table of the tree chunks in it, sorted by
 * id for binary search. Load walks the chunks twice, first to check sizes and count trees, then to
 * fill the records, and sets the members only when everything has succeeded. The records hold
 * pointers into the block, not copies, so names and code are valid only until Deallocate or the
 * next Load. Block and table both come from _orviktreesetman and are freed to it.
 */
#include "engine/formats/data/EROrvikTreeSet.h"
#include "engine/resource/EResourceBytes.h"
#include "engine/resource/EResourceFactory.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/io/EDataHeader.h"
#include "foundation/io/EFile.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "foundation/text/QZStdCString.h"
#include "platform/os/OS.h"

#include <algorithm>

EROrvikTreeSet::~EROrvikTreeSet()
{
    Deallocate();
}

// Nulls what it frees, so Load and the destructor may call it in any state, also twice in a row.
void EROrvikTreeSet::Deallocate()
{
    if (mpData)
        _orviktreesetman.Free(mpData);
    if (mpTrees)
        _orviktreesetman.Free(mpTrees);
    mpData = nullptr;
    mDataSize = 0;
    mpTrees = nullptr;
    mTreeCount = 0;
}

void EROrvikTreeSet::Read(EStream&)
{
    OSPanic(__FILE__, __LINE__, "a tree set cannot be read from a stream");
}

void EROrvikTreeSet::Write(EStream&)
{
    OSPanic(__FILE__, __LINE__, "a tree set cannot be written to a stream");
}

namespace
{

// Walks the chunks, calling `visit(offset, size)` for each; false on a
// chunk whose size is below its header or runs past the data, with the
// reason in `reason` (the data lies at `base` in its file).
template <typename Visit>
bool WalkChunks(const unsigned char* data, unsigned int size, EReadReason& reason, unsigned int base, Visit visit)
{
    // A payload no longer than the file header has no chunks and still counts as well formed, as
    // do leftover bytes too few for a chunk header.
    unsigned int at = EROrvikTreeSet::kFileHeaderSize;
    while (at <= size && size - at >= EROrvikTreeSet::kChunkHeaderSize)
    {
        unsigned int chunkSize = ReadU32BE(data + at + EChunkFileLayout::kSizeAt);
        // The lower bound also guarantees that the walk advances, since a size of 0 would loop for
        // ever. The upper one keeps `at` from passing `size`, so the subtraction cannot wrap.
        if (chunkSize < EROrvikTreeSet::kChunkHeaderSize || chunkSize > size - at)
        {
            reason.Set(EReadCode::kBadCount, base + at + EChunkFileLayout::kSizeAt,
                       "tree set: a chunk of %u bytes announced, %u to %u expected", chunkSize,
                       EROrvikTreeSet::kChunkHeaderSize, size - at);
            return false;
        }
        visit(at, chunkSize);
        at += chunkSize;
    }
    return true;
}

} // namespace

bool EROrvikTreeSet::Load(EFile* file, unsigned int size)
{
    Deallocate();
    if (!file)
        return false;
    EDataHeader header;
    if (!ReadResourceHeader(*file, size, EFormats::kOrvikTreeSets, header, "behaviour trees"))
        return false;
    unsigned int payload = header.GetPayloadSize();
    const unsigned int base = file->Tell();
    EReadReason& reason = file->GetReason();
    // An empty payload still asks for one byte, so that a null result can only mean that memory
    // ran out.
    auto* data = static_cast<unsigned char*>(_orviktreesetman.Alloc(payload != 0 ? payload : 1, 8));
    if (!data)
    {
        reason.Set(EReadCode::kNoMemory, base, "tree set: no memory for %u bytes", payload);
        return false;
    }
    if (unsigned long got = file->Read(data, payload); got != payload)
    {
        reason.Set(EReadCode::kTruncated, base, "tree set: %u bytes announced, %lu present", payload, got);
        _orviktreesetman.Free(data);
        return false;
    }
    int count = 0;
    bool ok = WalkChunks(data, payload, reason, base, [&](unsigned int at, unsigned int) {
        if (ReadU32BE(data + at) == kTreeType)
            ++count;
    });
    TreeRecord* trees = nullptr;
    if (ok && count > 0)
    {
        trees = static_cast<TreeRecord*>(_orviktreesetman.Alloc(sizeof(TreeRecord) * count, 8));
        ok = trees != nullptr;
        if (!ok)
            reason.Set(EReadCode::kNoMemory, base, "tree set: no memory for %d trees", count);
    }
    // Only the block needs freeing: `trees` is null here, either never asked for or refused.
    if (!ok)
    {
        _orviktreesetman.Free(data);
        return false;
    }
    int n = 0;
    // Repeats the walk that has just succeeded. The visitor writes only inside the name field of
    // the current chunk's header, so the sizes read are the same and `n` ends at `count`.
    WalkChunks(data, payload, reason, base, [&](unsigned int at, unsigned int chunkSize) {
        unsigned char* chunk = data + at;
        if (ReadU32BE(chunk) != kTreeType)
            return;
        // The name field ends at the header's last byte, whatever the file says.
        chunk[kChunkHeaderSize - 1] = 0;
        char* name = reinterpret_cast<char*>(chunk + kNameOffset);
        QZ::StdC::Strlwr(name);
        // The id is a signed 16-bit value: bytes FF FF give -1, not 65535.
        trees[n++] = TreeRecord{static_cast<std::int16_t>(ReadU16BE(chunk + 8)), name, chunk + kChunkHeaderSize,
                                chunkSize - kChunkHeaderSize};
    });
    // Trees with equal ids keep their file order. With no trees the range is empty and `trees`
    // stays null.
    std::stable_sort(trees, trees + count, [](const TreeRecord& a, const TreeRecord& b) { return a.id < b.id; });
    mpData = data;
    mDataSize = payload;
    mpTrees = trees;
    mTreeCount = count;
    SetResSize(payload);
    return true;
}

const EROrvikTreeSet::TreeRecord* EROrvikTreeSet::GetTreeRecord(int id) const
{
    int lo = 0;
    int hi = mTreeCount - 1;
    while (lo <= hi)
    {
        // Among equal ids the one met first wins, not the first in the table: with ids 5, 5, 9 a
        // search for 5 returns the second record.
        int mid = lo + (hi - lo) / 2;
        if (mpTrees[mid].id == id)
            return &mpTrees[mid];
        if (id < mpTrees[mid].id)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return nullptr;
}

const unsigned char* EROrvikTreeSet::GetBehaviorTree(int id) const
{
    const TreeRecord* record = GetTreeRecord(id);
    return record ? record->code : nullptr;
}

int EROrvikTreeSet::GetTreeIDByIndex(int index) const
{
    return index >= 1 && index <= mTreeCount ? mpTrees[index - 1].id : 0;
}

int EROrvikTreeSet::GetTreeIDByName(const char* name) const
{
    if (!name)
        return 0;
    // The table is ordered by id, not by name, so every record may have to be compared.
    for (int i = 0; i < mTreeCount; ++i)
    {
        if (QZ::StdC::Stricmp(mpTrees[i].name, name) == 0)
            return mpTrees[i].id;
    }
    return 0;
}

QZHeap* EOrvikTreeSetMan::GetHeap()
{
    return ResourceHeap();
}

EResource* EOrvikTreeSetMan::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    // Load's result is not passed on; after a failure the set has no trees, and the lookups answer
    // null or 0.
    return NewKeptResource<EROrvikTreeSet>(file, size, id, EWithoutFile::kNull,
                                           [&](EROrvikTreeSet& r) { r.Load(file, size); });
}

/*
 * Stores typed, numbered and named resources as a chain of blocks in one file and keeps a
 * directory of nodes for them in memory. Opening checks the whole chain, then takes the directory
 * from the file or builds it from the chain. Get calls load a block's data into a handle on first
 * use, while added resources wait with offset -1 until Write, Detach, Update or Close gives them a
 * block. The first block header written after opening frees the saved directory, and Close writes
 * a new one. Callers of void methods such as Write or Remove learn of failure only from mError.
 */
#include "simulation/base/chunk/IFFResFile2.h"
#include "foundation/io/EMagic.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "simulation/base/save/ReconBuilder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_map>

namespace
{

constexpr int kVersionNoMap = 0x200;
constexpr int kVersionWithMap = 0x205;
constexpr int kVersionDigitMajor = 9;
constexpr int kVersionDigitMinor = 11;
constexpr int kMapOffsetField = 60;

// Types that only the behaviour form of the file shows.
constexpr unsigned int kHiddenTypes[] = {MakeMagic("BHAV"), MakeMagic("TREE"), MakeMagic("POSI"), MakeMagic("TPRP")};

// The two '*' of "*.*" hold the version digits and the final "****" the
// saved directory's offset.
constexpr char kTemplateText[] = "IFF FILE *.*:TYPE FOLLOWED BY SIZE\0 TOVIK MARRENDA & LUREL 1****";
// The text fills 64 bytes: the version digits sit at 9 and 11, the offset at 60 to 63. The extra 1
// is the literal's own terminating zero.
static_assert(sizeof kTemplateText == kIFFFileHeaderSize + 1);

void CopyName(char (&out)[64], const char* name)
{
    // Clearing all 64 bytes and copying at most 63 leaves the name terminated and puts no leftover
    // memory into the file.
    std::memset(out, 0, sizeof out);
    if (name)
        std::strncpy(out, name, sizeof out - 1);
}

} // namespace

const unsigned char* const sUniqueHeader = reinterpret_cast<const unsigned char*>(kTemplateText);

// --- IFFHeader -----------------------------------------------------------------

void IFFHeader::Read(const unsigned char* bytes)
{
    // The fields are big-endian: type at 0, size at 4, id at 8, flags at 10, name from 12. The
    // size counts the header too, so 100 data bytes give 176.
    type = ReadU32BE(bytes);
    size = ReadU32BE(bytes + 4);
    id = ReadS16BE(bytes + 8);
    flags = ReadS16BE(bytes + 10);
    std::memcpy(name, bytes + 12, sizeof name);
    // A stored name may fill its field without a zero; the last byte is given up so that the name
    // can be used as a C string.
    name[sizeof name - 1] = 0;
}

void IFFHeader::Write(unsigned char* bytes) const
{
    WriteU32BE(bytes, type);
    WriteU32BE(bytes + 4, size);
    WriteS16BE(bytes + 8, id);
    WriteS16BE(bytes + 10, flags);
    std::memcpy(bytes + 12, name, sizeof name);
    bytes[kIFFBlockHeaderSize - 1] = 0;
}

// --- plumbing ------------------------------------------------------------------

IFFResFile2::~IFFResFile2()
{
    // What Close returns is lost here, so a caller that must know whether pending changes reached
    // the file calls Close itself first.
    if (MemFile::ValidFile())
        IFFResFile2::Close();
}

int IFFResFile2::ReadAt(int offset, void* destination, int length)
{
    if (int r = SetPos(offset); r != 0)
        return r;
    return ReadBlock(destination, &length);
}

int IFFResFile2::WriteAt(int offset, const void* source, int length)
{
    if (int r = SetPos(offset); r != 0)
        return r;
    return WriteBlock(source, &length);
}

int IFFResFile2::FlushFile()
{
    return MemFile::Flush();
}

// Unlike Close this writes nothing, so resources still waiting for a block are given up.
void IFFResFile2::DropDirectory()
{
    if (mpMap)
        mpMap->FreeAllHandles();
    mpMap.reset();
    mSavedMapOffset = 0;
    mDirty = false;
}

// --- block primitives ----------------------------------------------------------

int IFFResFile2::GetBlockHeader(IFFHeader& header, int offset)
{
    unsigned char bytes[kIFFBlockHeaderSize];
    if (int r = ReadAt(offset, bytes, kIFFBlockHeaderSize); r != 0)
        return r;
    header.Read(bytes);
    return 0;
}

int IFFResFile2::SetBlockHeader(const IFFHeader& header, int offset)
{
    // A header write makes the saved directory out of date, so the file header stops naming it
    // before the block changes. WriteHeader leaves mSavedMapOffset at 0, so later calls skip this
    // step.
    mDirty = true;
    if (mSavedMapOffset != 0)
        if (int r = WriteHeader(*this, 0); r != 0)
            return r;
    unsigned char bytes[kIFFBlockHeaderSize];
    header.Write(bytes);
    return WriteAt(offset, bytes, kIFFBlockHeaderSize);
}

int IFFResFile2::InvalBlockHeader(int offset)
{
    IFFHeader header;
    if (int r = GetBlockHeader(header, offset); r != 0)
        return r;
    // The size stays as it was, since walking the chain depends on it.
    header.flags = static_cast<short>(header.flags | kResFlagFree);
    header.type = kIFFFreeType;
    // The free total includes block headers, as the block sizes do.
    if (mpMap)
        mpMap->AddToFragSize(static_cast<int>(header.size));
    return SetBlockHeader(header, offset);
}

void IFFResFile2::InvalidateSavedMap()
{
    if (mSavedMapOffset != 0)
        WriteHeader(*this, 0);
}

// Frees the saved directory block, if there is one, then writes a fresh header naming mapOffset,
// where 0 means no directory. The target is a parameter because Create writes through a separate
// MemFile; only a write to this object's own file marks it dirty.
int IFFResFile2::WriteHeader(MemFile& file, int mapOffset)
{
    if (mSavedMapOffset != 0)
    {
        // Freeing the map block writes a block header, which would come back
        // here while the offset is still recorded.
        const int saved = mSavedMapOffset;
        mSavedMapOffset = 0;
        const int r = InvalBlockHeader(saved);
        // Put back at once, so that a failed free still leaves the offset on record.
        mSavedMapOffset = saved;
        if (r != 0)
            return r;
    }
    unsigned char bytes[kIFFFileHeaderSize];
    std::memcpy(bytes, sUniqueHeader, kIFFFileHeaderSize);
    bytes[kVersionDigitMajor] = '2';
    bytes[kVersionDigitMinor] = '5';
    WriteS32BE(bytes + kMapOffsetField, mapOffset);
    int length = kIFFFileHeaderSize;
    int r = file.SetPos(0);
    if (r == 0)
        r = file.WriteBlock(bytes, &length);
    if (r != 0)
        return r;
    if (MemFile::ValidFile())
        if (int flushed = FlushFile(); flushed != 0)
            return flushed;
    mSavedMapOffset = mapOffset;
    if (&file == static_cast<MemFile*>(this))
        mDirty = true;
    return 0;
}

// Finds room for dataSize bytes plus a header, first in the free blocks from the hint on, else at
// the end of the file. The header handed back is still marked free; WriteNode fills in type, id,
// flags and name and stores it.
int IFFResFile2::NewBlockHeader(IFFHeader& header, int dataSize, int* offset)
{
    // The whole block must stay within kIFFMaxBlockSize, a limit that LoadNode and WalkChain
    // enforce again when reading.
    if (dataSize < 0 || static_cast<unsigned int>(dataSize) > kIFFMaxBlockSize - kIFFBlockHeaderSize)
        return kResErrBadBlock;
    const int need = dataSize + kIFFBlockHeaderSize;
    mDirty = true;
    // Dropping the saved directory before the search turns its block into free space.
    if (mSavedMapOffset != 0)
        if (int r = WriteHeader(*this, 0); r != 0)
            return r;
    int fileSize = 0;
    if (int r = GetFileSize(&fileSize); r != 0)
        return r;

    // A hint of 0 or less starts at the first block. Merging swallows only blocks after the hint,
    // so a positive hint keeps pointing at a block start.
    int at = mHint > 0 ? mHint : kIFFFileHeaderSize;
    while (at < fileSize)
    {
        IFFHeader block;
        if (fileSize - at < kIFFBlockHeaderSize)
            return kResErrBadBlock;
        if (int r = GetBlockHeader(block, at); r != 0)
            return r;
        // A size below one header would stall or misalign the walk, and a size past the end of the
        // file would carry it outside.
        if (block.size < static_cast<unsigned int>(kIFFBlockHeaderSize) ||
            block.size > static_cast<unsigned int>(fileSize - at))
            return kResErrBadBlock;
        mHint = at;
        if (block.IsFree())
        {
            bool absorbed = false;
            // Neighbouring free blocks are joined so that small ones can serve a larger request:
            // 100 and 120 become 220. The free total does not change by this. A damaged neighbour
            // just ends the joining.
            for (int next = at + static_cast<int>(block.size); fileSize - next >= kIFFBlockHeaderSize;)
            {
                IFFHeader following;
                if (int r = GetBlockHeader(following, next); r != 0)
                    return r;
                if (!following.IsFree() || following.size < static_cast<unsigned int>(kIFFBlockHeaderSize) ||
                    following.size > static_cast<unsigned int>(fileSize - next))
                    break;
                block.size += following.size;
                next += static_cast<int>(following.size);
                absorbed = true;
            }
            if (absorbed)
                if (int r = SetBlockHeader(block, at); r != 0)
                    return r;
            const unsigned int wanted = static_cast<unsigned int>(need);
            // A block is taken if it fits exactly or if the rest can hold a header of its own; a
            // smaller rest could not be a link in the chain. For a need of 176, a free block of
            // 200 is passed over, while one of 252 leaves a rest of 76.
            if (block.size == wanted || block.size >= wanted + kIFFBlockHeaderSize)
            {
                if (block.size != wanted)
                {
                    IFFHeader rest;
                    rest.type = kIFFFreeType;
                    rest.size = block.size - wanted;
                    rest.flags = kResFlagFree;
                    // The rest gets its header before the front block is shortened. Until then the
                    // old size spans both, so the chain can be walked at either point.
                    if (int r = SetBlockHeader(rest, at + need); r != 0)
                        return r;
                    block.size = wanted;
                    if (int r = SetBlockHeader(block, at); r != 0)
                        return r;
                }
                // Only the part used leaves the free total: taking 176 out of 300 leaves 124
                // counted.
                mpMap->AddToFragSize(-need);
                header = block;
                *offset = at;
                return 0;
            }
        }
        at += static_cast<int>(block.size);
    }

    if (fileSize > INT_MAX - need)
        return kMemFileCannotGrow;
    mHint = fileSize;
    // Only the header is written here; until WriteNode adds the data, the announced size reaches
    // past the end of the file.
    header = IFFHeader();
    header.type = kIFFFreeType;
    header.size = static_cast<unsigned int>(need);
    header.flags = kResFlagFree;
    *offset = fileSize;
    return SetBlockHeader(header, fileSize);
}

// Brings the block's data into memory once. Later calls return at once with the same handle,
// whatever callback they pass. On failure node->handle stays null.
int IFFResFile2::LoadNode(IFFResNode* node, ResConvertCallback callback, unsigned int type)
{
    if (node->handle)
        return 0;
    IFFHeader header;
    if (int r = GetBlockHeader(header, node->offset); r != 0)
        return r;
    int fileSize = 0;
    GetFileSize(&fileSize);
    // The size is checked before it decides an allocation and a read; a type mismatch means that
    // the offset names some other block.
    if (header.type != type || header.size < static_cast<unsigned int>(kIFFBlockHeaderSize) ||
        header.size > kIFFMaxBlockSize || header.size > static_cast<unsigned int>(fileSize - node->offset))
        return kResErrBadBlock;
    const int dataSize = static_cast<int>(header.size) - kIFFBlockHeaderSize;
    Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), dataSize);
    if (!handle)
        return kResErrNoMemory;
    if (int r = ReadAt(node->offset + kIFFBlockHeaderSize, handle->data, dataSize); r != 0)
    {
        Memory::HFree(handle);
        return r;
    }
    if ((node->storedFlags & kResFlagLittleEndian) && callback)
    {
        // Only flags loses the little-endian bit, since it describes the bytes in memory.
        // storedFlags goes on describing the block, which has not changed, and Detach relies on
        // that difference.
        callback(handle->data, dataSize);
        node->flags = static_cast<short>(node->flags & ~kResFlagLittleEndian);
    }
    node->handle = handle;
    return 0;
}

int IFFResFile2::LowLevelRemove(IFFResNode* node)
{
    // The block is freed first, so a failed write leaves the node with its offset and handle. A
    // node without a block skips this step.
    if (node->offset != -1)
    {
        if (int r = InvalBlockHeader(node->offset); r != 0)
            return r;
        node->offset = -1;
    }
    Memory::HFree(node->handle);
    node->handle = nullptr;
    return 0;
}

// Shifts a block towards the start of the file by delta bytes. Pieces go from front to back, so
// even when source and target overlap, a write covers only bytes already read.
int IFFResFile2::MoveBlock(int from, int delta, int length, unsigned char* buffer)
{
    if (delta == 0)
        return 0;
    for (int done = 0; done < length;)
    {
        const int piece = std::min(kIFFMoveBufferSize, length - done);
        if (int r = ReadAt(from + done, buffer, piece); r != 0)
            return r;
        if (int r = WriteAt(from + done - delta, buffer, piece); r != 0)
            return r;
        done += piece;
    }
    return 0;
}

int IFFResFile2::WriteNode(IFFResNode* node, unsigned int type)
{
    const int dataSize = Memory::HGetSize(node->handle);
    const unsigned int blockSize = static_cast<unsigned int>(dataSize) + kIFFBlockHeaderSize;
    IFFHeader header;
    int at = node->offset;
    if (at != -1)
    {
        if (int r = GetBlockHeader(header, at); r != 0)
            return r;
        // A block of the same size is overwritten in place. Otherwise the old one is freed before
        // room is sought: growing the data from 100 to 120 bytes gives up a block of 176 and asks
        // for 196.
        if (header.size != blockSize)
        {
            if (int r = InvalBlockHeader(at); r != 0)
                return r;
            // If no new room is found, the node counts as not yet stored, and Update tries it
            // again.
            node->offset = -1;
            at = -1;
        }
    }
    if (at == -1)
        if (int r = NewBlockHeader(header, dataSize, &at); r != 0)
            return r;
    header.type = type;
    header.id = static_cast<short>(node->id);
    // A used block never carries the free bit, whatever a saved directory
    // claimed for it.
    header.flags = static_cast<short>(node->flags & ~kResFlagFree);
    CopyName(header.name, node->name.c_str());
    if (int r = SetBlockHeader(header, at); r != 0)
        return r;
    if (dataSize > 0)
        if (int r = WriteAt(at + kIFFBlockHeaderSize, node->handle->data, dataSize); r != 0)
            return r;
    // Set only once header and data are both written, so a failed write to a new block leaves the
    // node pending.
    node->offset = at;
    node->storedFlags = header.flags;
    return 0;
}

// --- opening -----------------------------------------------------------------

int IFFResFile2::WalkChain(std::vector<BlockStart>& blocks, IFFResMap* walked)
{
    // Lists the block starts in ascending order, which the binary searches in MapMatchesChain and
    // ReadDirectory need. Entries are appended, so the caller clears the list before a second
    // walk.
    int fileSize = 0;
    if (int r = GetFileSize(&fileSize); r != 0)
        return r;
    for (int at = kIFFFileHeaderSize; at < fileSize;)
    {
        IFFHeader header;
        if (fileSize - at < kIFFBlockHeaderSize)
        {
            mReason.Set(EReadCode::kTruncated, static_cast<unsigned long long>(at),
                        "chunk file: %d stray bytes, too few for a block header of %d", fileSize - at,
                        kIFFBlockHeaderSize);
            Printf("IFFResFile2: %s\n", mReason.GetText());
            return kResErrBadBlock;
        }
        if (int r = GetBlockHeader(header, at); r != 0)
            return r;
        // An accepted block moves the walk on by at least one header, so the loop ends; the last
        // block must meet the end of the file exactly.
        if (header.size < static_cast<unsigned int>(kIFFBlockHeaderSize) || header.size > kIFFMaxBlockSize ||
            header.size > static_cast<unsigned int>(fileSize - at))
        {
            mReason.Set(EReadCode::kBadOffset, static_cast<unsigned long long>(at),
                        "chunk file: a block of %u bytes announced, %d remain", header.size, fileSize - at);
            Printf("IFFResFile2: %s\n", mReason.GetText());
            return kResErrBadBlock;
        }
        blocks.push_back({at, header.type, header.IsFree()});
        if (walked && header.IsFree())
        {
            // Free blocks get no node. Their bytes are counted for Close, which decides by them
            // whether to defragment.
            walked->AddToFragSize(static_cast<int>(header.size));
        }
        else if (walked)
        {
            IFFResNode* node = walked->MakeNewNode(header.type);
            node->offset = at;
            node->id = header.id;
            node->flags = header.flags;
            node->storedFlags = header.flags;
            node->name.copy(header.name);
        }
        at += static_cast<int>(header.size);
    }
    return 0;
}

// Accepts a saved directory only if each node names the start of a used block of its own type, no
// block is named twice and no type has two lists. Blocks that the directory leaves out do not fail
// the check.
bool IFFResFile2::MapMatchesChain(const IFFResMap& map, const std::vector<BlockStart>& blocks)
{
    std::vector<int> used;
    std::vector<unsigned int> types;
    for (const IFFResList& list : map.Lists())
    {
        if (std::find(types.begin(), types.end(), list.type) != types.end())
            return false;
        types.push_back(list.type);
        for (const IFFResNode& node : list.nodes)
        {
            auto at = std::lower_bound(blocks.begin(), blocks.end(), node.offset,
                                       [](const BlockStart& block, int offset) { return block.offset < offset; });
            // The search gives the first block at or after the offset, so equality must be tested
            // too: a node with offset -1 lands on the block at 64 and is refused.
            if (at == blocks.end() || at->offset != node.offset || at->free || at->type != list.type)
                return false;
            used.push_back(node.offset);
        }
    }
    std::sort(used.begin(), used.end());
    return std::adjacent_find(used.begin(), used.end()) == used.end();
}

int IFFResFile2::ReadSavedMap(IFFResMap& out)
{
    IFFHeader header;
    if (int r = GetBlockHeader(header, mSavedMapOffset); r != 0)
        return r;
    // A temporary node lets LoadNode make its usual checks on the directory block. No directory
    // holds this node, so the loaded handle is freed by hand below.
    IFFResNode node;
    node.offset = mSavedMapOffset;
    node.id = header.id;
    node.flags = header.flags;
    node.storedFlags = header.flags;
    if (int r = LoadNode(&node, nullptr, kIFFMapType); r != 0)
        return r;
    if (!node.handle || !node.handle->data)
    {
        Memory::HFree(node.handle);
        return kResErrBadBlock;
    }
    SimpleReconObject<IFFResMap> wrapped(&out, static_cast<int>(kIFFMapType));
    int version = 0;
    const int r = ReconBuilder::Reconstitute(&wrapped, node.handle, &version);
    Memory::HFree(node.handle);
    return r;
}

// Checks the file header and the chain, then sets up mpMap. The member is assigned only after
// everything has succeeded; on failure the MemFile is closed, so no open file is left without a
// directory.
int IFFResFile2::ReadDirectory(bool keepBehaviourTypes)
{
    mReason.Clear();
    unsigned char bytes[kIFFFileHeaderSize];
    int r = ReadAt(0, bytes, kIFFFileHeaderSize);
    int version = 0;
    int mapOffset = 0;
    if (r != 0)
        mReason.Set(EReadCode::kTruncated, 0, "chunk file: a header of %d bytes cannot be read", kIFFFileHeaderSize);
    if (r == 0)
    {
        // The bytes that are '*' in the template vary from file to file and are not compared.
        for (int i = 0; i < kIFFFileHeaderSize && r == 0; ++i)
            if (sUniqueHeader[i] != '*' && sUniqueHeader[i] != bytes[i])
            {
                mReason.Set(EReadCode::kBadMagic, static_cast<unsigned long long>(i),
                            "chunk file: header byte %d is %u, not the signature's", i, bytes[i]);
                r = kResErrNotChunkFile;
            }
        // The digits are packed one per byte: '2' and '5' give 0x205, '2' and '0' give 0x200. Only
        // the former has a directory offset to read.
        version = (bytes[kVersionDigitMajor] - '0') << 8 | (bytes[kVersionDigitMinor] - '0');
        if (r == 0 && version != kVersionNoMap && version != kVersionWithMap)
        {
            mReason.Set(EReadCode::kBadVersion, kVersionDigitMajor, "chunk file: version %d.%d",
                        bytes[kVersionDigitMajor] - '0', bytes[kVersionDigitMinor] - '0');
            r = kResErrNotChunkFile;
        }
        if (version == kVersionWithMap)
            mapOffset = ReadS32BE(bytes + kMapOffsetField);
    }

    // The chain is checked whole either way; its nodes are made only when no
    // usable saved directory spares that.
    std::vector<BlockStart> blocks;
    std::unique_ptr<IFFResMap> map;
    if (r == 0)
        r = WalkChain(blocks, nullptr);
    if (r == 0 && mapOffset != 0)
    {
        // A nonzero offset must be the start of a used directory block, or opening fails.
        auto at = std::lower_bound(blocks.begin(), blocks.end(), mapOffset,
                                   [](const BlockStart& block, int offset) { return block.offset < offset; });
        if (at == blocks.end() || at->offset != mapOffset || at->free || at->type != kIFFMapType)
        {
            mReason.Set(EReadCode::kBadOffset, kMapOffsetField,
                        "chunk file: the saved directory at %d is no directory block", mapOffset);
            Printf("IFFResFile2: %s\n", mReason.GetText());
            r = kResErrAlreadyOpen;
        }
        else
        {
            // ReadSavedMap takes the offset from this member, so it is set before the call.
            mSavedMapOffset = mapOffset;
            auto saved = std::make_unique<IFFResMap>();
            // A directory that cannot be decoded, lists itself or disagrees with the chain is no
            // error: map stays null and the nodes are made from the chain below.
            if (ReadSavedMap(*saved) == 0 && !saved->GetNode(kIFFMapType, 0, nullptr) &&
                MapMatchesChain(*saved, blocks))
                map = std::move(saved);
        }
    }
    if (r == 0 && !map)
    {
        map = std::make_unique<IFFResMap>();
        blocks.clear();
        r = WalkChain(blocks, map.get());
    }
    if (r != 0)
    {
        mSavedMapOffset = 0;
        MemFile::Close();
        return r;
    }

    // The walk gives the directory block a node as well. It must not show up as a resource;
    // mSavedMapOffset alone keeps track of it.
    map->RemoveAllNodesOfType(kIFFMapType);
    // Only the nodes go; the hidden blocks stay in the file and in the chain.
    if (!keepBehaviourTypes)
        for (unsigned int type : kHiddenTypes)
            map->RemoveAllNodesOfType(type);
    mpMap = std::move(map);
    // Kept even when the saved directory was not used, because its block is still there and has to
    // be freed with the first change.
    mSavedMapOffset = mapOffset;
    mHint = -1;
    mDirty = false;
    return 0;
}

int IFFResFile2::Open(const StringBuffer& path)
{
    if (MemFile::ValidFile())
        return mError = kResErrAlreadyOpen;
    if (int r = MemFile::Open(path); r != 0)
        return mError = r;
    return mError = ReadDirectory(false);
}

int IFFResFile2::Create(const StringBuffer& path)
{
    if (MemFile::ValidFile())
        return mError = kResErrAlreadyOpen;
    if (int r = MemFile::Create(path); r != 0)
        return mError = r;
    MemFile fresh;
    int r = fresh.Open(path);
    // With this object closed, mSavedMapOffset is 0, so WriteHeader frees no directory block and
    // just writes the 64 bytes.
    if (r == 0)
        r = WriteHeader(fresh, 0);
    if (fresh.ValidFile())
    {
        const int closed = fresh.Close();
        if (r == 0)
            r = closed;
    }
    return mError = r;
}

int IFFResFile2::Delete(const StringBuffer& path)
{
    if (MemFile::ValidFile())
        return mError = kResErrAlreadyOpen;
    return mError = MemFile::Delete(path);
}

// --- closing -------------------------------------------------------------------

int IFFResFile2::Close()
{
    // Pending resources are written first, then free space is squeezed out if there is enough of
    // it, and the directory is saved last because both earlier steps change offsets. A clean or
    // read-only file skips all three. The MemFile is closed even after a failed step.
    if (!MemFile::ValidFile())
        return mError = kResErrNotOpen;
    int result = 0;
    const bool writable = Writable();
    if (writable && mDirty)
    {
        // Update leaves its result in mError. It does not clear mDirty, which the steps below
        // still test.
        Update();
        result = mError;
    }
    if (result == 0 && writable && mSavedMapOffset == 0 && mDirty && mpMap->GetFragSize() >= kIFFDefragThreshold)
        result = Defrag();
    if (result == 0 && writable && mDirty)
    {
        // The directory is packed before it gets a node of its own, since ReadDirectory refuses
        // one that lists itself.
        mpMap->RemoveAllNodesOfType(kIFFMapType);
        SimpleReconObject<IFFResMap> wrapped(mpMap.get(), static_cast<int>(kIFFMapType));
        Memory::HandleNode* handle = ReconBuilder::Compact(&wrapped, 0);
        if (!handle)
        {
            result = kResErrNoMemory;
        }
        else
        {
            char empty[1];
            StringBuffer noName(empty, sizeof empty);
            // Once added, the handle belongs to the node and goes with FreeAllHandles; only a
            // failed Add leaves it to be freed here.
            Add(handle, static_cast<int>(kIFFMapType), 0, noName, true);
            if (mError != 0)
                Memory::HFree(handle);
            else
                Write(handle);
            result = mError;
            IFFResNode* node = mpMap->GetNode(handle, nullptr);
            // The file header names the directory last, when its block has been written and its
            // offset is known.
            if (result == 0 && node && node->offset != -1)
                result = WriteHeader(*this, node->offset);
        }
    }
    mpMap->FreeAllHandles();
    mpMap.reset();
    mSavedMapOffset = 0;
    mDirty = false;
    // A failure before the memory file's own close is the one to report.
    const int closed = MemFile::Close();
    return mError = result != 0 ? result : closed;
}

int IFFResFile2::Defrag()
{
    if (!MemFile::ValidFile())
        return mError = kResErrNotOpen;
    if (!Writable())
        return mError = kResErrNotWritable;
    // The saved directory is moved over like free space, so the header must
    // stop naming it first.
    if (mSavedMapOffset != 0)
        if (int r = WriteHeader(*this, 0); r != 0)
            return mError = r;
    auto* buffer = static_cast<unsigned char*>(MainHeap()->MallocWrapper(kIFFMoveBufferSize, 0));
    if (!buffer)
        return mError = kResErrNoMemory;
    // Built from the offsets before any move. The walk below also advances by old offsets, so the
    // keys stay valid throughout.
    std::unordered_map<int, IFFResNode*> byOffset;
    if (mpMap)
        for (IFFResList& list : mpMap->Lists())
            for (IFFResNode& node : list.nodes)
                if (node.offset != -1)
                    byOffset[node.offset] = &node;

    int result = 0;
    int fileSize = 0;
    result = GetFileSize(&fileSize);
    int gap = 0;
    for (int at = kIFFFileHeaderSize; result == 0 && at < fileSize;)
    {
        IFFHeader header;
        if (fileSize - at < kIFFBlockHeaderSize)
        {
            result = kResErrBadBlock;
            break;
        }
        result = GetBlockHeader(header, at);
        if (result != 0)
            break;
        if (header.size < static_cast<unsigned int>(kIFFBlockHeaderSize) ||
            header.size > static_cast<unsigned int>(fileSize - at))
        {
            result = kResErrBadBlock;
            break;
        }
        const int size = static_cast<int>(header.size);
        // The gap grows with each dropped block, and used blocks after it move down by that much.
        // With a free block of 100 at 64 and a used one of 200 at 164, the used block lands at 64
        // and the file becomes 100 bytes shorter.
        if (header.IsFree() || header.type == kIFFMapType)
        {
            gap += size;
        }
        else if (gap != 0)
        {
            result = MoveBlock(at, gap, size, buffer);
            if (result != 0)
                break;
            mDirty = true;
            // Blocks of hidden types have no node; they are moved all the same.
            if (auto found = byOffset.find(at); found != byOffset.end())
                found->second->offset = at - gap;
        }
        at += size;
    }
    if (result == 0 && gap != 0)
        result = SetFileSize(fileSize - gap);
    if (result == 0)
    {
        // After the moves an old hint could point into the middle of a block.
        mHint = -1;
        if (mpMap)
            mpMap->SetFragSize(0);
    }
    MainHeap()->Free(buffer);
    return mError = result;
}

int IFFResFile2::CloseForReopen()
{
    // The name is taken while the file is still open, and it is kept even if Close fails.
    mpReopenPath = std::make_unique<StackString<1024>>();
    MemFile::GetFileName(*mpReopenPath);
    return Close();
}

int IFFResFile2::Reopen()
{
    // Moving the path out makes it good for one use; a second Reopen needs another CloseForReopen.
    std::unique_ptr<StackString<1024>> path = std::move(mpReopenPath);
    if (!path || path->length() == 0)
        return mError = kResErrNoReopenPath;
    // Open is virtual, so the behaviour form reopens in its own way.
    const int r = Open(*path);
    mHint = 0;
    return r;
}

void IFFResFile2::Update()
{
    if (!MemFile::ValidFile())
    {
        mError = kResErrNotOpen;
        return;
    }
    int first = 0;
    auto& lists = mpMap->Lists();
    for (auto list = lists.rbegin(); list != lists.rend(); ++list)
    {
        for (auto node = list->nodes.rbegin(); node != list->nodes.rend(); ++node)
        {
            // Only nodes without a block are written. Data changed in the handle of a stored
            // resource goes unnoticed here and needs Write.
            if (node->offset != -1 || !node->handle)
                continue;
            const int r = WriteNode(&*node, list->type);
            // A failure does not stop the remaining nodes. The first error is the one reported,
            // and the flush is then left out.
            if (r != 0 && first == 0)
                first = r;
        }
    }
    if (first == 0)
        first = FlushFile();
    mError = first;
}

// --- queries -------------------------------------------------------------------

bool IFFResFile2::Writable()
{
    return MemFile::ValidFile() && IsWritable();
}

void IFFResFile2::GetFileName(StringBuffer& out)
{
    MemFile::GetFileName(out);
}

bool IFFResFile2::ValidFile()
{
    return MemFile::ValidFile();
}

short IFFResFile2::CountTypes()
{
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        return 0;
    }
    mError = 0;
    return mpMap->CountTypes();
}

int IFFResFile2::GetIndType(short index)
{
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        return 0;
    }
    const unsigned int type = mpMap->GetIndexedType(index);
    mError = type == 0 ? kResErrTypeIndexRange : 0;
    return static_cast<int>(type);
}

short IFFResFile2::Count(int type)
{
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        return 0;
    }
    mError = 0;
    return mpMap->CountNodes(static_cast<unsigned int>(type));
}

Memory::HandleNode* IFFResFile2::GetByID(int type, short id, ResConvertCallback callback)
{
    return GetByIDAndLanguage(type, id, 0, callback);
}

Memory::HandleNode* IFFResFile2::GetByIDAndLanguage(int type, short id, char language, ResConvertCallback callback)
{
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        return nullptr;
    }
    IFFResNode* node = mpMap->GetNodeWithLanguage(static_cast<unsigned int>(type), id, language, callback);
    if (!node)
    {
        mError = kResErrNoSuchResource;
        return nullptr;
    }
    // After a failed load the node has no handle, so null is returned along with the error. A
    // returned handle still belongs to the node; Detach is the way to take it over.
    mError = LoadNode(node, callback, static_cast<unsigned int>(type));
    return node->handle;
}

Memory::HandleNode* IFFResFile2::GetByName(int type, const StringBuffer& name, ResConvertCallback callback)
{
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        return nullptr;
    }
    // An empty name finds nothing, even if the file holds resources without a name.
    IFFResNode* node = name.length() > 0 ? mpMap->GetNode(static_cast<unsigned int>(type), name, callback) : nullptr;
    if (!node)
    {
        mError = kResErrUnknownHandle;
        return nullptr;
    }
    mError = LoadNode(node, callback, static_cast<unsigned int>(type));
    return node->handle;
}

Memory::HandleNode* IFFResFile2::GetByIndex(int type, short index, ResConvertCallback callback)
{
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        return nullptr;
    }
    IFFResNode* node = mpMap->GetIndNode(static_cast<unsigned int>(type), index, callback);
    if (!node)
    {
        mError = kResErrNoSuchResource;
        return nullptr;
    }
    mError = LoadNode(node, callback, static_cast<unsigned int>(type));
    return node->handle;
}

void IFFResFile2::GetName(Memory::HandleNode* handle, StringBuffer& out)
{
    out.erase();
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        return;
    }
    IFFResNode* node = mpMap->GetNode(handle, nullptr);
    mError = node ? 0 : kResErrNoSuchResource;
    if (node)
        out.copy(node->name);
}

int IFFResFile2::GetResType(Memory::HandleNode* handle)
{
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        return 0;
    }
    unsigned int type = 0;
    mError = mpMap->GetNode(handle, &type) ? 0 : kResErrNoSuchResource;
    return static_cast<int>(type);
}

void IFFResFile2::GetID(Memory::HandleNode* handle, short* id)
{
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        return;
    }
    IFFResNode* node = mpMap->GetNode(handle, nullptr);
    // For an unknown handle *id is left untouched.
    mError = node ? 0 : kResErrNoSuchResource;
    if (node)
        *id = static_cast<short>(node->id);
}

void IFFResFile2::GetIndex(Memory::HandleNode*, short* index)
{
    *index = 0;
    mError = kResErrUnsupported;
}

char IFFResFile2::GetLanguage(Memory::HandleNode* handle)
{
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        return 0;
    }
    IFFResNode* node = mpMap->GetNode(handle, nullptr);
    // 0 is also an ordinary language value, so only mError tells a failure from it.
    mError = node ? 0 : kResErrNoSuchResource;
    return node ? ::GetLanguage(node->flags) : 0;
}

void IFFResFile2::FindUniqueName(int type, StringBuffer& name)
{
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        return;
    }
    mError = 0;
    // The candidates must fit both a stored name and the caller's buffer, or
    // a cut-off suffix would hand back a name already taken.
    const int room = std::min(63, static_cast<int>(name.capacity()) - 1);
    if (room <= 0)
        return;
    StackString<64> base;
    base.append(name, room);
    const auto taken = [&](const StringBuffer& candidate) {
        return mpMap->GetNode(static_cast<unsigned int>(type), candidate, nullptr) != nullptr;
    };
    if (!taken(base))
    {
        name.copy(base);
        return;
    }
    // With three resources of the type, i runs from 0 to 4, so a taken "Chair" is tried as
    // "Chair0" up to "Chair4". The base is shortened where the digits would not fit: with room for
    // 63, a name of 63 characters gives up its last one to a single digit.
    const int tries = mpMap->CountNodes(static_cast<unsigned int>(type)) + 1;
    for (int i = 0; i <= tries; ++i)
    {
        StackString<16> digits;
        digits.appendNum(i);
        if (digits.length() > room)
            break;
        StackString<64> candidate;
        candidate.append(base, std::min(base.length(), room - digits.length()));
        candidate.append(digits);
        if (!taken(candidate))
        {
            name.copy(candidate);
            return;
        }
    }
}

short IFFResFile2::FindUniqueID(int type)
{
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        return 0;
    }
    mError = 0;
    return static_cast<short>(mpMap->GetHighestID(static_cast<unsigned int>(type), 128) + 1);
}

bool IFFResFile2::IsLittleEndian(Memory::HandleNode* handle)
{
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        // True is also the answer on failure; mError tells the cases apart.
        return true;
    }
    IFFResNode* node = mpMap->GetNode(handle, nullptr);
    if (!node)
    {
        mError = kResErrUnknownHandle;
        return true;
    }
    mError = 0;
    // Describes the bytes in memory: once a callback has converted them this is false, even if the
    // stored block is little-endian.
    return (node->flags & kResFlagLittleEndian) != 0;
}

void IFFResFile2::Load(Memory::HandleNode*)
{
    mError = kResErrUnsupported;
}

// --- changes -------------------------------------------------------------------

void IFFResFile2::Add(Memory::HandleNode* handle, int type, short id, const StringBuffer& name, bool littleEndian)
{
    AddWithLanguage(handle, type, id, name, 0, littleEndian);
}

void IFFResFile2::AddWithLanguage(Memory::HandleNode* handle, int type, short id, const StringBuffer& name,
                                  char language, bool littleEndian)
{
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        return;
    }
    if (!Writable())
    {
        mError = kResErrNotWritable;
        return;
    }
    const auto code = static_cast<unsigned int>(type);
    // A resource with the same type, id and language is replaced: its block is freed, its old data
    // released and its node used again.
    IFFResNode* node = mpMap->GetNodeWithLanguage(code, id, language, nullptr);
    if (node)
    {
        // Adding the very handle that the node already holds must not let LowLevelRemove free it.
        if (node->handle == handle)
            node->handle = nullptr;
        if (int r = LowLevelRemove(node); r != 0)
        {
            mError = r;
            return;
        }
        if (int r = FlushFile(); r != 0)
        {
            mError = r;
            return;
        }
    }
    else
    {
        node = mpMap->MakeNewNode(code);
    }
    node->id = id;
    short flags = littleEndian ? kResFlagLittleEndian : 0;
    ::SetLanguage(&flags, language);
    node->flags = flags;
    node->storedFlags = 0;
    // From here on the node owns the handle; after the error returns above it is still the
    // caller's.
    node->handle = handle;
    node->name.copy(name);
    node->offset = -1;
    // Close writes what is pending only in a changed file; a resource added
    // to a clean file would otherwise never reach it.
    mDirty = true;
    mError = 0;
}

void IFFResFile2::Write(Memory::HandleNode* handle)
{
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        return;
    }
    if (!Writable())
    {
        mError = kResErrNotWritable;
        return;
    }
    unsigned int type = 0;
    IFFResNode* node = mpMap->GetNode(handle, &type);
    if (!node)
    {
        mError = kResErrUnknownHandle;
        return;
    }
    // This is also how changes made in the handle of an already stored resource reach the file.
    int r = WriteNode(node, type);
    if (r == 0)
        r = FlushFile();
    mError = r;
}

void IFFResFile2::Remove(Memory::HandleNode* handle)
{
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        return;
    }
    if (!Writable())
    {
        mError = kResErrNotWritable;
        return;
    }
    IFFResNode* node = mpMap->GetNode(handle, nullptr);
    if (!node)
    {
        mError = kResErrUnknownHandle;
        return;
    }
    // This frees the handle as well, so the caller must not use it afterwards. The node is removed
    // only when its block has been freed.
    if (int r = LowLevelRemove(node); r != 0)
    {
        mError = r;
        return;
    }
    mpMap->RemoveNode(node);
    mError = FlushFile();
}

void IFFResFile2::SetInfo(Memory::HandleNode* handle, short id, const StringBuffer& name, char)
{
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        return;
    }
    IFFResNode* node = mpMap->GetNode(handle, nullptr);
    if (!node)
    {
        mError = kResErrUnknownHandle;
        return;
    }
    bool changed = false;
    if (static_cast<short>(node->id) != id)
    {
        node->id = id;
        changed = true;
    }
    if (node->name.compare(name) != 0)
    {
        node->name.copy(name);
        changed = true;
    }
    int r = 0;
    // The block's size does not depend on id or name, so the header is rewritten in place and the
    // data stays untouched. A node without a block just keeps the new values until WriteNode
    // stores them.
    if (changed && node->offset != -1)
    {
        IFFHeader header;
        r = GetBlockHeader(header, node->offset);
        if (r == 0)
        {
            header.id = id;
            CopyName(header.name, node->name.c_str());
            r = SetBlockHeader(header, node->offset);
        }
    }
    const int flushed = FlushFile();
    mError = r != 0 ? r : flushed;
}

void IFFResFile2::SetID(Memory::HandleNode* handle, short id)
{
    // SetInfo sets id and name together, so the present name is fetched and passed back unchanged.
    StackString<64> name;
    GetName(handle, name);
    if (mError != 0)
        return;
    const char language = GetLanguage(handle);
    if (mError != 0)
        return;
    SetInfo(handle, id, name, language);
}

void IFFResFile2::Detach(Memory::HandleNode* handle)
{
    if (!mpMap)
    {
        mError = kResErrNotOpen;
        return;
    }
    unsigned int type = 0;
    IFFResNode* node = mpMap->GetNode(handle, &type);
    if (!node)
    {
        mError = kResErrUnknownHandle;
        return;
    }
    // A resource without a block is stored first. For one that has a block nothing is written, so
    // changes made in its handle go only to the caller.
    if (node->offset == -1)
    {
        int r = Writable() ? WriteNode(node, type) : kResErrNotWritable;
        if (r == 0)
            r = FlushFile();
        if (r != 0)
        {
            // Handing the handle over now would leave a resource with
            // neither data nor a stored block.
            mError = r;
            return;
        }
    }
    // The caller now owns the handle; the next Get call loads a fresh copy from the block.
    node->handle = nullptr;
    // Conversion had cleared the little-endian bit in flags. The next load starts from the
    // unconverted block, so flags must match what is stored again.
    node->flags = node->storedFlags;
    mError = 0;
}

/*
 * Opens a chunk file with its behaviour chunks visible and, where only the sibling was found and
 * is writable, rewrites that file. Open reads the directory through the base class;
 * RefreshBufferWithBehavior then builds the whole new image in memory, replaces the file's
 * contents, closes it and calls Open again. That second Open finds the file at the path it is
 * given, so it does not rewrite once more.
 */
#include "simulation/base/chunk/IFFBehResFile.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/memory/QZHeap.h"
#include "simulation/base/chunk/FileHelpers.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace
{

bool IsKept(unsigned int type)
{
    return std::find(std::begin(IFFBehResFile::kKeptTypes), std::end(IFFBehResFile::kKeptTypes), type) !=
           std::end(IFFBehResFile::kKeptTypes);
}

} // namespace

IFFBehResFile::~IFFBehResFile() = default;

void IFFBehResFile::SiblingName(const StringBuffer& path, StringBuffer& out)
{
    StackString<1024> base;
    StackString<1024> extension;
    ExtractExtension(path, base, extension);
    out.copy(base);
    out.append(".xml");
}

bool IFFBehResFile::TryCatExtension(StackString<1024>& path, const SeqResFile::OpenSpec* spec)
{
    return SeqResFile::TryCatExtension(path, spec);
}

int IFFBehResFile::Open(const StringBuffer& path)
{
    if (MemFile::ValidFile())
        return mError = kResErrAlreadyOpen;
    const bool direct = MemFile::Open(path) == 0;
    if (!direct)
    {
        StackString<1024> sibling;
        SiblingName(path, sibling);
        if (int r = MemFile::Open(sibling); r != 0)
            return mError = r;
    }
    if (int r = ReadDirectory(true); r != 0)
        return mError = r;
    if (!direct && Writable())
        return mError = RefreshBufferWithBehavior();
    return mError = 0;
}

unsigned int IFFBehResFile::IFFNodeSize(unsigned short count, unsigned int type)
{
    if (!mpMap)
        return 0;
    unsigned int total = 0;
    for (int i = 1; i <= count; ++i)
    {
        // Indexes start at 1. A node whose offset is -1 has no stored block, so it adds nothing to
        // the sum.
        IFFResNode* node = mpMap->GetIndNode(type, static_cast<short>(i), nullptr);
        IFFHeader header;
        if (node && node->offset != -1 && GetBlockHeader(header, node->offset) == 0)
            total += header.size;
    }
    return total;
}

int IFFBehResFile::RefreshBufferWithBehavior()
{
    if (!mpMap)
        return mError = kResErrNotOpen;
    std::erase_if(mpMap->Lists(), [](IFFResList& list) {
        if (IsKept(list.type))
            return false;
        for (IFFResNode& node : list.nodes)
            Memory::HFree(node.handle);
        return true;
    });

    unsigned long total = 0;
    for (unsigned int type : kKeptTypes)
        total += IFFNodeSize(static_cast<unsigned short>(mpMap->CountNodes(type)), type);
    // File offsets are int, so the image with its file header must stay within INT_MAX.
    if (total > static_cast<unsigned long>(INT_MAX - kIFFFileHeaderSize))
        return mError = kResErrBadBlock;
    const unsigned long capacity = total + kIFFFileHeaderSize;
    auto* image = static_cast<unsigned char*>(MainHeap()->MallocAlignedWrapper(capacity, 64, 0, 0));
    if (!image)
        return mError = kResErrNoMemory;

    std::memcpy(image, sUniqueHeader, kIFFFileHeaderSize);
    // Version 2.5 with a directory offset of 0 makes the next ReadDirectory build its nodes by
    // walking the blocks.
    image[9] = '2';
    image[11] = '5';
    WriteS32BE(image + 60, 0);
    unsigned long at = kIFFFileHeaderSize;
    for (unsigned int type : kKeptTypes)
    {
        IFFResList* list = mpMap->GetResList(type, false);
        if (!list)
            continue;
        for (IFFResNode& node : list->nodes)
        {
            unsigned char header[kIFFBlockHeaderSize];
            // The loads still read the old file contents, so this loop has to finish before the
            // file is emptied below.
            if (node.offset == -1 || ReadAt(node.offset, header, kIFFBlockHeaderSize) != 0 ||
                LoadNode(&node, nullptr, type) != 0 || !node.handle)
                continue;
            // With 100 data bytes a block takes 76 + 100 = 176, so a first block at 64 puts the
            // next at 240.
            const unsigned long size = kIFFBlockHeaderSize + static_cast<unsigned long>(node.handle->size);
            // The sizes were summed from these same headers; a node whose
            // block would not fit the image is left out like an unreadable one.
            if (at + size > capacity)
                continue;
            std::memcpy(image + at, header, kIFFBlockHeaderSize);
            if (node.handle->size > 0)
                std::memcpy(image + at + kIFFBlockHeaderSize, node.handle->data,
                            static_cast<std::size_t>(node.handle->size));
            node.offset = static_cast<int>(at);
            at += size;
        }
    }

    // Emptying the file first keeps old blocks from trailing a shorter image, where the chain walk
    // would read them.
    int r = SetFileSize(0);
    if (r == 0)
        r = WriteAt(0, image, static_cast<int>(at));
    MainHeap()->Free(image);
    StackString<1024> current;
    StackString<1024> sibling;
    MemFile::GetFileName(current);
    SiblingName(current, sibling);
    if (r == 0)
        r = Rename(sibling);
    if (r == 0)
        r = FlushFile();
    // The base class's Close would save a directory into the file; dropping the directory and
    // closing only the MemFile avoids that.
    DropDirectory();
    const int closed = MemFile::Close();
    if (r == 0)
        r = closed;
    if (r != 0)
        return mError = r;
    return Open(sibling);
}

iResFile* MakeChunkMember(int kind)
{
    // Null also comes back when memory runs out, because of the nothrow new.
    switch (kind)
    {
    case 2:
        return new (std::nothrow) IFFResFile2;
    case 3:
    case 4:
        return new (std::nothrow) IFFBehResFile;
    default:
        return nullptr;
    }
}

// Hand-built chunk file images and a reader of their block chains, for the
// tests of the chunk files: the layouts a test needs, damaged ones included,
// stated block by block.
#pragma once

#include "foundation/io/ByteOrder.h"
#include "foundation/memory/QZHeap.h"
#include "simulation/base/chunk/IFFResFile2.h"

#include "tests/support/MemoryFileManager.h"

#include <cstring>
#include <ostream>
#include <vector>

namespace chunk_image
{

using Bytes = MemoryFileManager::Bytes;

// Packs four characters with the first in the highest byte: "OBJD" gives 0x4F424A44. The parameter
// type accepts only literals of four characters plus the terminator. The casts to unsigned char
// keep a character above 127 from spreading its sign into the higher bytes.
constexpr unsigned int Code(const char (&text)[5])
{
    return static_cast<unsigned int>(static_cast<unsigned char>(text[0])) << 24 |
           static_cast<unsigned int>(static_cast<unsigned char>(text[1])) << 16 |
           static_cast<unsigned int>(static_cast<unsigned char>(text[2])) << 8 |
           static_cast<unsigned int>(static_cast<unsigned char>(text[3]));
}

constexpr int kOBJD = static_cast<int>(Code("OBJD"));
constexpr int kSTR = static_cast<int>(Code("STR#"));
constexpr int kBHAV = static_cast<int>(Code("BHAV"));
constexpr int kTREE = static_cast<int>(Code("TREE"));
constexpr int kTPRP = static_cast<int>(Code("TPRP"));
constexpr unsigned int kFree = kIFFFreeType;

inline StackString<1024> Path(const char* text)
{
    return StackString<1024>(text);
}

// One block of a hand-built file. A claimed size other than -1 is written in
// place of the true one.
struct Block
{
    unsigned int type;
    // Bytes of data after the block header, the header itself not counted.
    int dataSize;
    short id = 0;
    short flags = 0;
    const char* name = "";
    long claimed = -1;
};

// Starts from the standard header and overwrites the two version digits, which are characters and
// not numbers, and the big-endian map offset at byte 60.
inline Bytes FileHeader(char major = '2', char minor = '5', int mapOffset = 0)
{
    Bytes bytes(sUniqueHeader, sUniqueHeader + kIFFFileHeaderSize);
    bytes[9] = static_cast<unsigned char>(major);
    bytes[11] = static_cast<unsigned char>(minor);
    WriteS32BE(bytes.data() + 60, mapOffset);
    return bytes;
}

inline void AppendBlock(Bytes& file, const Block& block)
{
    IFFHeader header;
    header.type = block.type;
    // The stored size includes the block header: 10 data bytes after a 76-byte header give 86. A
    // claimed size changes only this field, while the data appended below still follows dataSize,
    // which is how a broken chain is made.
    header.size = static_cast<unsigned int>(block.claimed >= 0 ? block.claimed : block.dataSize + kIFFBlockHeaderSize);
    header.id = block.id;
    // Free blocks get the free flag whatever flags the test gave.
    header.flags = block.type == kFree ? static_cast<short>(block.flags | kResFlagFree) : block.flags;
    std::strncpy(header.name, block.name, sizeof header.name - 1);
    unsigned char bytes[kIFFBlockHeaderSize];
    header.Write(bytes);
    file.insert(file.end(), bytes, bytes + kIFFBlockHeaderSize);
    // The data is filled with the low byte of the id, so a test can tell from the bytes which
    // block it is reading.
    file.insert(file.end(), static_cast<std::size_t>(block.dataSize), static_cast<unsigned char>(block.id));
}

inline Bytes Image(const std::vector<Block>& blocks, char major = '2', char minor = '5', int mapOffset = 0)
{
    Bytes file = FileHeader(major, minor, mapOffset);
    for (const Block& block : blocks)
        AppendBlock(file, block);
    return file;
}

// One block header as found in a file, with the offset of that header from the start of the file.
// The defaulted comparison lets whole chains be compared with EXPECT_EQ.
struct Seen
{
    int offset;
    unsigned int type;
    unsigned int size;
    short id;
    bool operator==(const Seen&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    // std::hex stays in force on a stream, so std::dec must follow before the size and id are
    // printed.
    return out << "{" << seen.offset << ", " << std::hex << seen.type << std::dec << ", " << seen.size << ", "
               << seen.id << "}";
}

// The block chain of a stored file, as its headers say.
inline std::vector<Seen> Chain(const Bytes& file)
{
    std::vector<Seen> seen;
    for (std::size_t at = kIFFFileHeaderSize; at + kIFFBlockHeaderSize <= file.size();)
    {
        IFFHeader header;
        header.Read(file.data() + at);
        seen.push_back({static_cast<int>(at), header.type, header.size, header.id});
        // A size smaller than the header cannot lead to the next block, and 0 would loop forever.
        // The block is still recorded, so a test sees the bad size.
        if (header.size < static_cast<unsigned int>(kIFFBlockHeaderSize))
            break;
        at += header.size;
    }
    return seen;
}

// An empty handle is returned without touching its data. The caller owns the result until it is
// passed to a file's Add.
inline Memory::HandleNode* Data(int size, unsigned char fill)
{
    Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), size);
    if (size > 0)
        std::memset(handle->data, fill, static_cast<std::size_t>(size));
    return handle;
}

} // namespace chunk_image

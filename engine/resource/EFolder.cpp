#include "engine/resource/EFolder.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/text/Printf.h"
#include "foundation/text/QZStdCString.h"

#include <cstdint>
#include <cstring>

unsigned int EFolder::GetCount() const
{
    return ReadU32BE(mpData);
}

unsigned int EFolder::GetBlockOffset(int i) const
{
    return ReadU32BE(mpData + 4 * (i + 1));
}

unsigned int EFolder::GetDataSize() const
{
    return GetBlockOffset(static_cast<int>(GetCount()));
}

namespace
{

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
    for (unsigned int i = 0; i + 1 < n; i += 2)
    {
        if (EqualNoCase((*this)[static_cast<int>(i)], folder))
            return (*this)[static_cast<int>(i + 1)];
    }
    return nullptr;
}

bool EFolder::ValidateFolderIndex(const unsigned char* block, std::size_t size, char* error, std::size_t errorSize)
{
    if (size < 4)
    {
        Snprintf(error, errorSize, "a folder index of %u bytes has no count", static_cast<unsigned>(size));
        return false;
    }
    std::uint64_t header = 4;
    std::uint64_t count = ReadU32BE(block);
    if (count == 0)
    {
        if (size < 20)
        {
            Snprintf(error, errorSize, "a folder index of %u bytes is too short for its header",
                     static_cast<unsigned>(size));
            return false;
        }
        header = 20;
        count = ReadU32BE(block + 4);
    }
    std::uint64_t needed = header + 12 * count;
    if (needed > size)
    {
        Snprintf(error, errorSize, "a folder index of %u resources needs %llu bytes but its block has %u",
                 static_cast<unsigned>(count), static_cast<unsigned long long>(needed), static_cast<unsigned>(size));
        return false;
    }
    const unsigned char* ids = block + header;
    for (std::uint64_t i = 1; i < count; ++i)
    {
        unsigned int previous = ReadU32BE(ids + 4 * (i - 1));
        unsigned int id = ReadU32BE(ids + 4 * i);
        if (id <= previous)
        {
            Snprintf(error, errorSize, "resource ids out of order at entry %u (%08x after %08x)",
                     static_cast<unsigned>(i), id, previous);
            return false;
        }
    }
    return true;
}

bool EFolder::Validate(const void* data, std::size_t size, char* error, std::size_t errorSize)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size < 8)
    {
        Snprintf(error, errorSize, "%u bytes hold no block table", static_cast<unsigned>(size));
        return false;
    }
    unsigned int n = ReadU32BE(bytes);
    if (n > kMaxBlocks)
    {
        Snprintf(error, errorSize, "%u blocks, at most %u fit the block table", n, kMaxBlocks);
        return false;
    }
    if (n % 2 != 0)
    {
        Snprintf(error, errorSize, "%u blocks: names and folder indexes must come in pairs", n);
        return false;
    }
    unsigned int tableSize = GetIndexSize(n);
    if (tableSize > size)
    {
        Snprintf(error, errorSize, "the block table needs %u bytes, the file has %u", tableSize,
                 static_cast<unsigned>(size));
        return false;
    }
    unsigned int previous = tableSize;
    for (unsigned int i = 0; i <= n; ++i)
    {
        unsigned int offset = ReadU32BE(bytes + 4 * (i + 1));
        if (offset < previous || offset > size)
        {
            Snprintf(error, errorSize, "block offset %u is %u, outside %u..%u", i, offset, previous,
                     static_cast<unsigned>(size));
            return false;
        }
        previous = offset;
    }
    for (unsigned int i = 0; i < n; i += 2)
    {
        unsigned int nameStart = ReadU32BE(bytes + 4 * (i + 1));
        unsigned int nameEnd = ReadU32BE(bytes + 4 * (i + 2));
        if (!std::memchr(bytes + nameStart, 0, nameEnd - nameStart))
        {
            Snprintf(error, errorSize, "folder name block %u has no terminator", i);
            return false;
        }
        unsigned int blockEnd = ReadU32BE(bytes + 4 * (i + 3));
        char inner[160];
        if (!ValidateFolderIndex(bytes + nameEnd, blockEnd - nameEnd, inner, sizeof(inner)))
        {
            Snprintf(error, errorSize, "folder \"%s\": %s", reinterpret_cast<const char*>(bytes + nameStart), inner);
            return false;
        }
    }
    return true;
}

// The global index: a file of blocks (a count, an offset table, then pairs
// of blocks: a folder name and that folder's index of sorted resource ids
// with their archive positions and lengths). EFolder reads a loaded file;
// Validate checks one taken from outside before anything trusts it.
#pragma once

#include <cstddef>

class EString;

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
    static unsigned int GetIndexSize(unsigned int n) { return 4 + 4 * (n + 1); }
    unsigned int GetIndexSize() const { return GetIndexSize(GetCount()); }
    unsigned int GetDataSize() const;
    const unsigned char* operator[](int i) const { return mpBase + GetBlockOffset(i); }
    // The folder index block after the name block that matches `folder`
    // ignoring case; null when none does.
    const unsigned char* FindFolderIndex(const char* folder) const;

    // Whether `size` bytes hold a well-formed index file: an even block count
    // within the table, ascending offsets inside the file, terminated folder
    // names, and folder indexes whose ids ascend and whose lists fit their
    // block. On false `error` (of `errorSize` bytes) says what is wrong.
    static bool Validate(const void* data, std::size_t size, char* error, std::size_t errorSize);
    // The same for one folder index block of `size` bytes.
    static bool ValidateFolderIndex(const unsigned char* block, std::size_t size, char* error, std::size_t errorSize);

private:
    const unsigned char* mpData = nullptr;
    const unsigned char* mpBase = nullptr;
};

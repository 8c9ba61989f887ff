// A named rectangular array of fixed-size cells, the untyped base of the
// typed per-tile layers of the world grid. Every live array is in one list
// so that it can be found by its name; names are unique among live arrays.
// An array saves itself into a resource file through the save stream,
// optionally run-length packed, and reads that form and an older raw memory
// image back.
#pragma once

#include "simulation/base/chunk/iResFile.h"
#include "simulation/base/common/BString.h"

class ReconBuffer;

class _c2DArray
{
public:
    using AllocFn = void* (*)(unsigned long size);
    using FreeFn = void (*)(void* block);

    _c2DArray(int cellSize, int rows, int cellsPerRow, const BString& name);
    virtual ~_c2DArray();
    _c2DArray(const _c2DArray&) = delete;
    _c2DArray& operator=(const _c2DArray&) = delete;

    // The old cells are not kept. True for a count of 0 or less (no block).
    // A refused or failed sizing keeps the new counts without a block.
    bool SetSize(int rows, int cellsPerRow);
    void ClearBytes(signed char value);
    void CopyFrom(const _c2DArray* other);
    void SetName(const BString& name);
    const BString& GetName() const { return mName; }

    int GetRows() const { return mRows; }
    int GetCellsPerRow() const { return mCellsPerRow; }
    int GetCellSize() const { return mCellSize; }
    // Row i's first cell; null for an empty array or a row out of range.
    // Inline: every tile look-up of the world's layers comes through here.
    unsigned char* GetRow(int row) const
    {
        if (!mpData || row < 0 || row >= mRows)
            return nullptr;
        return static_cast<unsigned char**>(mpData)[row];
    }
    // The block: the table of row pointers, then the cells row after row.
    void* GetBlock() const { return mpData; }
    unsigned long GetBlockSize() const;
    unsigned long GetCellBytes() const;

    void DoStream(ReconBuffer* buffer, bool packed);
    int WriteToDisk(iResFile* file, int type, short id, bool packed);
    int ReadFromDisk(iResFile* file, int type, short id, ResConvertCallback callback);

    static _c2DArray* GetArray(const BString& name);
    static void AddArray(_c2DArray* array);
    static void RemoveArray(const _c2DArray* array);
    static AllocFn GetAllocFn() { return m_pfnAlloc; }
    static FreeFn GetFreeFn() { return m_pfnFree; }

    static _c2DArray* sArrayList;
    static AllocFn m_pfnAlloc;
    static FreeFn m_pfnFree;

private:
    void FreeBlock();
    void TakeCellSize(int cellSize);
    void StreamPacked(ReconBuffer* buffer);

    _c2DArray* mpNext = nullptr;
    int mCellsPerRow = -1;
    int mRows = -1;
    void* mpData = nullptr;
    BString mName;
    int mCellSize;
};

template <typename T>
class c2DArray : public _c2DArray
{
public:
    c2DArray(int rows, int cellsPerRow, const BString& name) : _c2DArray(sizeof(T), rows, cellsPerRow, name) {}
    T* operator[](int row) const { return reinterpret_cast<T*>(GetRow(row)); }
};

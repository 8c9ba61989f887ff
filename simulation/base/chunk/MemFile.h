// A whole file held in one growable memory buffer: read completely when
// opened, written back completely when flushed; reads, writes and seeks work
// on the buffer. Chunk files keep their data in one.
#pragma once

#include "foundation/text/StringBuffer.h"
#include "simulation/base/common/StackString.h"

enum MemFileError
{
    kMemFileOK = 0,
    kMemFileDeleteFailed = -39,
    kMemFileDeleteMissing = -40,
    kMemFileCreateFailed = -42,
    kMemFileCreateExists = -43,
    kMemFileNotWritable = -45,
    kMemFileCannotGrow = -46, // the write was shortened
    kMemFileAlreadyOpen = -47,
    kMemFileEndOfFile = -48, // the read was shortened
    kMemFileNotOpen = -49,
    kMemFileBadOpenOrPos = -50, // cannot be opened, or a negative position or size
    kMemFileFlushFailed = -51,  // the file could not be written back
};

class MemFile
{
public:
    MemFile() = default;
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;
    virtual ~MemFile();

    int Create(const StringBuffer& name);
    int Delete(const StringBuffer& name);
    int Open(const StringBuffer& name);
    // Writes back a dirty file first; when that fails the buffer is still
    // released and the answer is the flush's error, so the loss is seen.
    int Close();
    int ReadBlock(void* destination, int* length);
    int WriteBlock(const void* source, int* length);
    int SetPos(int position);
    int GetPos() const { return mPosition; }
    int GetFileSize(int* out) const;
    // Shrinks (or grows) the content; the position moves to the new end.
    int SetFileSize(int size);
    // Writes a dirty file back; kMemFileFlushFailed when it could not be
    // written (the file then stays dirty).
    int Flush();
    int GetFileName(StringBuffer& out) const;
    // The image is written back under the new name from now on, whole.
    int Rename(const StringBuffer& name);
    bool ValidFile() const { return mpBuffer != nullptr; }

    bool IsWritable() const { return mWritable; }
    bool IsDirty() const { return mDirty; }
    unsigned int GetCapacity() const { return mCapacity; }

private:
    static unsigned int CapacityFor(unsigned long content);
    bool Grow(unsigned long needed);

    StackString<1024> mName;
    bool mWritable = false;
    bool mDirty = false;
    unsigned char* mpBuffer = nullptr;
    unsigned int mCapacity = 0;
    int mPosition = 0;
    int mSize = 0;
};

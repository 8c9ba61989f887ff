// The engine file: the interface every file type of the program offers,
// with the parts of the path it was opened by, and the typed readers that
// take engine data (most significant byte first) from it.
#pragma once

#include "foundation/io/EReadReason.h"
#include "foundation/io/ETypedRead.h"
#include "foundation/math/EBound.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

class EStorable;
class EString;

struct StructureGraph;
class ETypeInfo;

class EFile
{
public:
    enum SeekType : unsigned int
    {
        eSeekStart = 0,
        eSeekCurrent = 1,
        // The offset counts back from the length.
        eSeekEnd = 2,
    };

    // Bits, from a mode text (see EFileSystem::ParseMode).
    enum IOMode : unsigned int
    {
        eIORead = 1,
        eIOWrite = 2,
        eIOAppend = 4,
        eIOTruncate = 0x10000, // set only by "w"
        eIOAny = 0x80000000u,
    };

    enum DeviceType : unsigned int
    {
        eDeviceHardDisk = 0,
        eDeviceDisc = 2,
        eDeviceAny = 0x80000000u,
    };

    // Values other than any are passed through to the creator; Access asks
    // for 2.
    enum AccessMode : unsigned int
    {
        eAccessProbe = 2,
        eAccessAny = 0x80000000u,
    };

    EFile() = default;
    virtual ~EFile();
    EFile(const EFile&) = delete;
    EFile& operator=(const EFile&) = delete;

    // Closes the file and deletes the object.
    virtual void Destroy() = 0;
    virtual unsigned long Read(void* buffer, unsigned long size) = 0;
    virtual unsigned long Write(const void* data, unsigned long size) = 0;
    // Answers the new position.
    virtual unsigned int Seek(unsigned int offset, SeekType type) = 0;
    virtual unsigned int Tell() = 0;
    // 0 when the last operation went well; efseek answers it.
    virtual int GetError() { return 0; }
    // The platform's record of the file, or null.
    virtual void* GetSystemHandle() { return nullptr; }

    unsigned int GetLength() const { return mLength; }
    IOMode GetIOMode() const { return mIOMode; }
    AccessMode GetAccessMode() const { return mAccessMode; }
    DeviceType GetDeviceType() const { return mDeviceType; }
    const char* GetDrive() const { return mDrive; }
    const char* GetDirectory() const { return mpDirectory ? mpDirectory : ""; }
    const char* GetName() const { return mpName ? mpName : ""; }
    const char* GetExtension() const { return mExtension; }

    // Keeps the path's parts: drive and extension (without its dot) cut to
    // three characters, directory and name as main-heap copies.
    void SetName(const char* path);

    // Reads a structure of count storable objects written for this file's
    // byte order and answers its root. Null, with every object made so far
    // destroyed, when the data is short, names a type no record answers, or
    // is otherwise inconsistent.
    EStorable* ReadStructure(unsigned int count);
    bool IsReadingStructure() const { return mReadingStructure; }
    // The type the root of the next structure read must have; a structure
    // whose root is of another type is refused whole. Null: any type.
    void ExpectStructureRoot(const ETypeInfo* type) { mpExpectedRoot = type; }

    // Reads exactly size bytes; otherwise zero-fills the buffer and sets the
    // sticky read error that the typed readers below leave for a parser to
    // check once per record.
    bool ReadExact(void* buffer, unsigned long size);
    bool HasReadError() const { return mReadError; }
    void ClearReadError()
    {
        mReadError = false;
        mReason.Clear();
    }
    void SetReadError() { mReadError = true; }
    // Why the last reader refused the file (a short read sets one too); the
    // first reason stays until ClearReadError.
    EReadReason& GetReason() { return mReason; }
    const EReadReason& GetReason() const { return mReason; }

protected:
    bool mReadingStructure = false;
    EStorable** mppObjectTable = nullptr;
    unsigned int mObjectCount = 0;
    StructureGraph* mpStructureGraph = nullptr;
    const ETypeInfo* mpExpectedRoot = nullptr;
    IOMode mIOMode = eIOAny;
    AccessMode mAccessMode = eAccessAny;
    DeviceType mDeviceType = eDeviceAny;
    unsigned int mLength = 0;
    char mDrive[4] = {};
    char* mpDirectory = nullptr;
    char* mpName = nullptr;
    char mExtension[4] = {};
    bool mReadError = false;
    EReadReason mReason;

    friend EFile& operator>>(EFile& file, EStorable*& object);
};

// Numbers and math types: foundation/io/ETypedRead.h.
// Reads up to a zero byte. A text that the end of the file or the length
// limit of the typed streams cuts short ends there, and sets the read error.
EFile& operator>>(EFile& file, EString& value);

// Splits a path; each output may be null. The drive is the first two
// characters when the second is ':' (3 bytes with the terminator); the
// directory runs to the last '/' or '\\'; the extension from the last '.'
// after it, dot included. Directory, name and extension are cut to 255
// characters (each buffer holds 256 bytes).
void SplitPath(const char* path, char* drive, char* directory, char* name, char* extension);

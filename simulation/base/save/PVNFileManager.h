// The game's file manager, through which the memory files reach the host or
// disc file system, and the typed view of one file it opens. The UI core
// installs the manager over the disc folder at start-up; until then there is
// none and every file operation that needs one fails.
#pragma once

class PVNFile
{
public:
    // The length field of a stored string: 0..254 as one byte; longer ones
    // are this byte and a 32-bit big-endian length.
    static constexpr unsigned char kLongStringLength = 255;

    virtual ~PVNFile() = default;
    // Bytes read from the position on, or a negative value on failure.
    virtual int Read(void* destination, int bytes) = 0;
    // Bytes written at the position, or a negative value on failure.
    virtual int Write(const void* source, int bytes) = 0;
    // Whether the position moved to `position` (from the start).
    virtual bool Seek(int position) = 0;
    virtual int Tell() = 0;
    virtual int GetSize() = 0;
    // Sets the file's length (a memory file's write-back cuts the old tail
    // off with it); 0 on success. Files that cannot change length answer 0
    // and change nothing.
    virtual int SetSize(int) { return 0; }
    // The name the file was opened by.
    virtual const char* GetName() = 0;

    // Whole reads and writes: false unless every byte went. Numbers are
    // stored big-endian.
    bool ReadBytes(unsigned char* buffer, int bytes);
    bool WriteBytes(const unsigned char* buffer, int bytes);
    bool ReadByte(unsigned char* value);
    bool WriteByte(unsigned char value);
    bool ReadInteger(int* value);
    bool WriteInteger(int value);
    bool ReadFloat(float* value);
    bool WriteFloat(float value);
    // A stored string into `buffer` of `size` bytes, terminated. A stored
    // length that does not fit with its terminator is refused (false) and
    // nothing is written into the buffer.
    bool ReadString(char* buffer, int size);
    bool WriteString(const char* text);
};

class PVNFileManager
{
public:
    virtual ~PVNFileManager() = default;
    // For reading, or for reading and writing; null when it cannot be opened.
    virtual PVNFile* OpenFile(const char* name, bool write) = 0;
    virtual bool FileExists(const char* name) = 0;
    virtual bool CreateFile(const char* name) = 0;
    virtual bool DeleteFile(const char* name) = 0;
    // Releases a file object that OpenFile answered.
    virtual void CloseFile(PVNFile* file) = 0;
};

// The installed manager, or null.
PVNFileManager* GetPVNFileManager();
// Installs a manager (null removes it) and answers the previous one.
PVNFileManager* SetPVNFileManager(PVNFileManager* manager);

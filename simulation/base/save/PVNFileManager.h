// The game's file manager, through which the memory files reach the host or
// disc file system. The game bridge installs the manager; until then there is
// none and every file operation that needs one fails.
#pragma once

class PVNFile
{
public:
    virtual ~PVNFile() = default;
    virtual int GetSize() = 0;
    // Bytes read, or a negative value on failure.
    virtual int Read(void* destination, int bytes) = 0;
    // Bytes written, or a negative value on failure.
    virtual int WriteBytes(unsigned char* source, int bytes) = 0;
    // Sets the file's length (a memory file's write-back cuts the old tail
    // off with it); 0 on success. Files that cannot change length answer 0
    // and change nothing.
    virtual int SetSize(int) { return 0; }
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

// The simulator's abstract container of typed resources: blocks of bytes in
// memory handles, named by a four-character type, a signed 16-bit id, an
// optional name of up to 63 characters and an 8-bit language tag. Chunk
// files, chained files, sequence and quick files, the neighbourhood save
// file and the behaviour chunk file implement it.
//
// Every operation that can fail records its outcome in the error field
// (0 success, negative codes below) and those that answer an int answer the
// same code. A handle answered by a lookup belongs to the file (which caches
// and later frees it) until the caller Detaches it.
#pragma once

#include "foundation/text/StringBuffer.h"
#include "simulation/base/chunk/MemoryHandle.h"

struct ResFile; // the object file record of the compiled object database

using SCID = unsigned int;

// Flags word of a stored resource.
inline constexpr short kResFlagFree = 0x0004;         // a free block (chunk files)
inline constexpr short kResFlagLittleEndian = 0x0010; // data still least significant byte first
// The language tag is the high byte, taken as a signed 8-bit value.
char GetLanguage(short flags);
void SetLanguage(short* flags, char language);

// Converts freshly read data stored least significant byte first.
using ResConvertCallback = void (*)(void* data, int size);

enum ResFileError
{
    kResErrNone = 0,
    kResErrBadBlock = -1,
    kResErrDeleteMissing = -40,
    kResErrCreateExists = -43,
    kResErrNotWritable = -45,
    kResErrAlreadyOpen = -47,
    kResErrNotOpen = -49,
    kResErrNoReopenPath = -50,
    kResErrNoLanguages = -91,
    kResErrTypeProhibited = -92,
    kResErrNotChunkFile = -93,
    kResErrNoMemberTakesType = -94,
    kResErrUnsupported = -95,
    kResErrNoSuchResource = -98,
    kResErrUnknownHandle = -99,
    kResErrTypeIndexRange = -100,
    kResErrNoMemory = -200,
    kResErrNoMemberFile = -250,
};

class iResFile
{
public:
    static constexpr SCID kClassID = 16;

    // Bit 0: create the file when it cannot be opened; bit 1: start from a
    // new, empty file.
    enum OpenFlags
    {
        kOpenPlain = 0,
        kOpenCreateIfMissing = 1,
        kOpenTruncate = 2,
    };

    // Every live file, newest first.
    static iResFile* sFileList;

    iResFile();
    iResFile(const iResFile&) = delete;
    iResFile& operator=(const iResFile&) = delete;
    virtual ~iResFile();

    virtual iResFile* _dyncastimpl(SCID id);
    virtual int Create(const StringBuffer& path) = 0;
    virtual int Delete(const StringBuffer& path) = 0;
    virtual int Open(const StringBuffer& path) = 0;
    virtual int CloseForReopen() = 0;
    virtual int Reopen() = 0;
    virtual int Close() = 0;
    virtual void Update() = 0;
    virtual bool Writable() = 0;
    virtual void GetFileName(StringBuffer& out) = 0;
    virtual bool ValidFile() = 0;
    virtual short CountTypes() = 0;
    virtual int GetIndType(short index) = 0;
    virtual short Count(int type) = 0;
    virtual Memory::HandleNode* GetByID(int type, short id, ResConvertCallback callback) = 0;
    virtual Memory::HandleNode* GetByName(int type, const StringBuffer& name, ResConvertCallback callback) = 0;
    virtual Memory::HandleNode* GetByIndex(int type, short index, ResConvertCallback callback) = 0;
    virtual Memory::HandleNode* GetByIDAndLanguage(int type, short id, char language, ResConvertCallback callback);
    virtual void GetName(Memory::HandleNode* handle, StringBuffer& out) = 0;
    virtual int GetResType(Memory::HandleNode* handle) = 0;
    virtual void GetID(Memory::HandleNode* handle, short* id) = 0;
    virtual void GetIndex(Memory::HandleNode* handle, short* index) = 0;
    virtual char GetLanguage(Memory::HandleNode* handle);
    virtual void FindUniqueName(int type, StringBuffer& name) = 0;
    virtual short FindUniqueID(int type) = 0;
    virtual void Detach(Memory::HandleNode* handle) = 0;
    virtual void Load(Memory::HandleNode* handle) = 0;
    virtual bool IsLittleEndian(Memory::HandleNode* handle) = 0;
    virtual void SetID(Memory::HandleNode* handle, short id) = 0;
    virtual void Add(Memory::HandleNode* handle, int type, short id, const StringBuffer& name, bool littleEndian) = 0;
    virtual void AddWithLanguage(Memory::HandleNode* handle, int type, short id, const StringBuffer& name,
                                 char language, bool littleEndian);
    virtual void Write(Memory::HandleNode* handle) = 0;
    virtual void Remove(Memory::HandleNode* handle) = 0;
    virtual void SetInfo(Memory::HandleNode* handle, short id, const StringBuffer& name, char language) = 0;

    int Open(const StringBuffer& path, OpenFlags flags);
    // Detaches the handle and, when the file knew it, frees it.
    void Release(Memory::HandleNode* handle);

    int GetError() const { return mError; }
    void SetError(int error) { mError = error; }
    const ResFile* GetData() const { return mpData; }
    void SetData(const ResFile* data) { mpData = data; }
    iResFile* GetLink() const { return mpLink; }

protected:
    void Link();
    void Unlink();

    iResFile* mpLink = nullptr;
    int mError = 0;
    const ResFile* mpData = nullptr;
};

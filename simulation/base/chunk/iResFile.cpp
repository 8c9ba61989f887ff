/*
 * Supplies the behaviour that resource file classes share: a list of live files, fallbacks for
 * files without languages, and opening with flags. Construction links a file at the head of the
 * list and destruction takes it out. The rest is built on the virtual operations of the derived
 * class and on the error code they leave.
 */
#include "simulation/base/chunk/iResFile.h"

#include "foundation/text/QZStdCString.h"

iResFile* iResFile::sFileList = nullptr;

char GetLanguage(short flags)
{
    return static_cast<char>(flags >> 8);
}

void SetLanguage(short* flags, char language)
{
    // The unsigned step keeps a negative tag from spilling into other bits: tag 2 on flags 0x0010
    // gives 0x0210.
    const int value = (static_cast<int>(static_cast<unsigned char>(language)) << 8) | (*flags & 0xFF);
    *flags = static_cast<short>(value);
}

iResFile::iResFile()
{
    Link();
}

iResFile::~iResFile()
{
    Unlink();
}

void iResFile::Link()
{
    mpLink = sFileList;
    sFileList = this;
}

void iResFile::Unlink()
{
    // Walking the addresses of the links lets the head be removed like any other entry.
    for (iResFile** at = &sFileList; *at; at = &(*at)->mpLink)
    {
        if (*at == this)
        {
            *at = mpLink;
            mpLink = nullptr;
            return;
        }
    }
}

iResFile* iResFile::_dyncastimpl(SCID id)
{
    return id == kClassID ? this : nullptr;
}

Memory::HandleNode* iResFile::GetByIDAndLanguage(int type, short id, char language, ResConvertCallback callback)
{
    if (language != 0)
    {
        mError = kResErrNoLanguages;
        return nullptr;
    }
    return GetByID(type, id, callback);
}

char iResFile::GetLanguage(Memory::HandleNode* handle)
{
    short scratch = 0;
    // The call is made for the outcome it records; the id is dropped.
    GetID(handle, &scratch);
    return 0;
}

void iResFile::AddWithLanguage(Memory::HandleNode* handle, int type, short id, const StringBuffer&, char,
                               bool littleEndian)
{
    char empty[1];
    StringBuffer noName(empty, sizeof empty);
    Add(handle, type, id, noName, littleEndian);
}

int iResFile::Open(const StringBuffer& path, OpenFlags flags)
{
    int result = 0;
    if (flags & kOpenTruncate)
    {
        // A file that was not there to delete is no failure when starting afresh.
        result = Delete(path);
        if (result != 0 && result != kResErrDeleteMissing)
            return result;
        result = Create(path);
        if (result != 0)
            return result;
    }
    result = Open(path);
    if (result != 0 && (flags & kOpenCreateIfMissing))
    {
        result = Create(path);
        if (result == 0)
            result = Open(path);
    }
    return result;
}

void iResFile::Release(Memory::HandleNode* handle)
{
    Detach(handle);
    // Relies on Detach recording 0 on success; after an error the handle is not freed.
    if (mError == 0)
        Memory::HFree(handle);
}

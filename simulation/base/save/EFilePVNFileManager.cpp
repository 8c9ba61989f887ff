#include "simulation/base/save/EFilePVNFileManager.h"

#include "foundation/EHostFile.h"
#include "foundation/io/ENgcFileSystem.h"

#include <climits>
#include <new>

namespace
{

class EnginePVNFile : public PVNFile
{
public:
    explicit EnginePVNFile(EFile* file) : mpFile(file) {}
    ~EnginePVNFile() override { _eorFileSys.Destroy(mpFile); }
    EnginePVNFile(const EnginePVNFile&) = delete;
    EnginePVNFile& operator=(const EnginePVNFile&) = delete;

    int GetSize() override
    {
        const unsigned int length = mpFile->GetLength();
        return length > static_cast<unsigned int>(INT_MAX) ? -1 : static_cast<int>(length);
    }
    int Read(void* destination, int bytes) override
    {
        return bytes < 0 ? -1 : static_cast<int>(mpFile->Read(destination, static_cast<unsigned long>(bytes)));
    }
    int WriteBytes(unsigned char* source, int bytes) override
    {
        return bytes < 0 ? -1 : static_cast<int>(mpFile->Write(source, static_cast<unsigned long>(bytes)));
    }
    int SetSize(int size) override
    {
        auto* host = dynamic_cast<EHostFile*>(mpFile);
        return host && size >= 0 && host->SetLength(static_cast<unsigned int>(size)) ? 0 : -1;
    }

private:
    EFile* mpFile;
};

EFile* OpenEngineFile(const char* name, const char* mode)
{
    EHostFile::Register(_eorFileSys);
    EFile* file = nullptr;
    _eorFileSys.Create(file, name, mode, EFile::eDeviceHardDisk, EFile::eAccessAny, 0, 0);
    return file;
}

} // namespace

PVNFile* EFilePVNFileManager::OpenFile(const char* name, bool write)
{
    EFile* file = OpenEngineFile(name, write ? "r+" : "r");
    if (!file)
        return nullptr;
    auto* wrapped = new (std::nothrow) EnginePVNFile(file);
    if (!wrapped)
        _eorFileSys.Destroy(file);
    return wrapped;
}

bool EFilePVNFileManager::FileExists(const char* name)
{
    EFile* file = OpenEngineFile(name, "r");
    const bool opened = file != nullptr;
    _eorFileSys.Destroy(file);
    return opened;
}

bool EFilePVNFileManager::CreateFile(const char* name)
{
    EFile* file = OpenEngineFile(name, "w");
    const bool created = file != nullptr;
    _eorFileSys.Destroy(file);
    return created;
}

bool EFilePVNFileManager::DeleteFile(const char* name)
{
    return EHostFile::Remove(name);
}

void EFilePVNFileManager::CloseFile(PVNFile* file)
{
    delete file;
}

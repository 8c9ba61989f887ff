// Chunk files: the header, the block chain and the saved directory, read by
// both forms of the file, then changed and closed so that the writers run on
// whatever the readers accepted.
#include "foundation/QZHeap.h"
#include "simulation/base/IFFBehResFile.h"
#include "simulation/base/PVNFileManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

// The one file, in memory.
class OneFile : public PVNFileManager
{
public:
    // Each open handle refers to the manager's one vector instead of holding a copy, so whatever
    // one handle writes is what the next one opened reads, whichever path was asked for.
    class File : public PVNFile
    {
    public:
        explicit File(std::vector<unsigned char>& bytes) : mBytes(bytes) {}
        int GetSize() override { return static_cast<int>(mBytes.size()); }
        int Read(void* destination, int bytes) override
        {
            // There is no read position: each call copies from the front of the vector. A request
            // beyond the end is cut, so asking 100 bytes of a 12-byte file copies 12 and returns
            // 12.
            const int n = std::min(bytes, GetSize());
            std::memcpy(destination, mBytes.data(), static_cast<std::size_t>(n));
            return n;
        }
        int WriteBytes(unsigned char* source, int bytes) override
        {
            // Replaces the whole content, so a shorter write also shrinks the file.
            mBytes.assign(source, source + bytes);
            return bytes;
        }

    private:
        std::vector<unsigned char>& mBytes;
    };

    PVNFile* OpenFile(const char*, bool) override { return new File(mBytes); }
    bool FileExists(const char*) override { return true; }
    bool CreateFile(const char*) override { return true; }
    bool DeleteFile(const char*) override { return false; }
    void CloseFile(PVNFile* file) override { delete file; }

    std::vector<unsigned char> mBytes;
};

void Exercise(IFFResFile2& file)
{
    StackString<1024> path("fuzz.iff");
    if (file.Open(path) != 0)
        return;
    // Types and the entries within a type are numbered from 1, so both loops include the count
    // itself.
    for (short t = 1; t <= file.CountTypes(); ++t)
    {
        const int type = file.GetIndType(t);
        for (short i = 1; i <= file.Count(type); ++i)
            file.GetByIndex(type, i, nullptr);
    }
    if (file.CountTypes() > 0)
    {
        const int type = file.GetIndType(1);
        file.Remove(file.GetByIndex(type, 1, nullptr));
    }
    Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), 40);
    std::memset(handle->data, 0x5A, 40);
    file.Add(handle, 0x4F424A44, 7, StackString<64>("fuzz"), false);
    file.Close();
    // Opens what the first pass left in the vector, so written bytes go back through the reader; a
    // refusal here is accepted quietly.
    if (file.Open(path) == 0)
        file.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    OneFile files;
    PVNFileManager* previous = SetPVNFileManager(&files);
    {
        files.mBytes.assign(data, data + size);
        IFFResFile2 plain;
        Exercise(plain);
        // The first pass may have rewritten the vector, so the input is put back for the second
        // form to start from the same bytes.
        files.mBytes.assign(data, data + size);
        IFFBehResFile behaviour;
        Exercise(behaviour);
    }
    // Runs after the inner scope has destroyed both resource files and before the local manager
    // goes, so the global pointer never outlives its target.
    SetPVNFileManager(previous);
    return 0;
}

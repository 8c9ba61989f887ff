/*
 * Picks the function that makes each requested file and gives callers a stdio-like way to use the
 * result. Create runs Init on demand, turns the mode text into flags with ParseMode, has
 * FindCreator score the registered creators and calls the winner. A derived Init fills that list
 * through RegisterFileCreator, and ManagedShutdown empties it again. The ef functions open and
 * close through the global _eorFileSys, but read, seek and tell on the EFile itself.
 */
#include "foundation/io/EFileSystem.h"

#include "foundation/io/ENgcFileSystem.h"
#include "foundation/text/EFixedString.h"
#include "foundation/text/Printf.h"
#include "platform/os/OS.h"

#include <climits>
#include <cstring>

namespace
{

// Requests are cut to these eight bits but a creator's ioMode is not, so a creator registered with
// a higher bit matches no request unless its value is eIOAny.
constexpr unsigned int kModeMatchMask = 0xFF;

} // namespace

// --- EFileSystem -------------------------------------------------------------

bool EFileSystem::FileCreator::operator==(const FileCreator& other) const
{
    // Comparing all four bytes works because the array starts as zeros and strncpy pads short text
    // with zeros, so equal extensions have equal tails.
    return function == other.function && device == other.device && ioMode == other.ioMode && access == other.access &&
           std::memcmp(extension, other.extension, sizeof(extension)) == 0;
}

EFileSystem::EFileSystem() : EGlobalManagerClient(kPriority) {}

EFileSystem::~EFileSystem()
{
    // The registry may still hold this client as started; shut down while
    // this object is whole.
    Shutdown();
}

void EFileSystem::ManagedShutdown()
{
    mCreators.RemoveAll();
    // Without creators the file system cannot serve; the next request
    // initialises it again instead of halting.
    mInitialized = false;
}

bool EFileSystem::Init(EFile::DeviceType device)
{
    if (mInitialized)
        return false;
    // The qualified name is needed: this class's own Startup override only answers true.
    EGlobalManagerClient::Startup();
    mInitialized = true;
    mDefaultDevice = device;
    return true;
}

EFileSystem::FileCreator EFileSystem::RegisterFileCreator(EFile::DeviceType device, unsigned int ioMode,
                                                          EFile::AccessMode access, const char* extension,
                                                          CreatorFunction function)
{
    FileCreator creator;
    creator.function = function;
    creator.device = device;
    creator.ioMode = ioMode;
    creator.access = access;
    if (extension)
    {
        if (*extension == '.')
            ++extension;
        // At most three characters are kept, so the fourth byte stays zero and ends the text:
        // ".jpeg" is stored as "jpe".
        std::strncpy(creator.extension, extension, 3);
    }
    for (int i = 0; i < mCreators.GetSize(); ++i)
    {
        if (mCreators[i] == creator)
            return mCreators[i];
    }
    if (!mCreators.Add(creator))
        Printf("EFileSystem: no room to register a file creator\n");
    return creator;
}

bool EFileSystem::ParseMode(const char* text, unsigned int& mode)
{
    mode = 0;
    // Letters add flags in any order: "r+" gives read and write, "w+" gives write, truncate and
    // read, and the b of "rb" changes nothing. A null text leaves the mode 0.
    for (const char* p = text; p && *p; ++p)
    {
        switch (*p)
        {
        case 'r':
            mode |= EFile::eIORead;
            break;
        case 'w':
            mode |= EFile::eIOWrite | EFile::eIOTruncate;
            break;
        case 'a':
            mode |= EFile::eIOWrite | EFile::eIOAppend;
            break;
        case '+':
            mode |= EFile::eIORead | EFile::eIOWrite;
            break;
        default:
            break;
        }
    }
    return true;
}

// A wrong device or mode rules a creator out unless it was registered for any; a different access
// or extension only costs points. The weights 8, 4, 2 and 1 make each match outweigh all lesser
// ones together: exact device and mode score 12 and beat an any-device creator that matches mode,
// access and extension with 7.
EFileSystem::CreatorFunction EFileSystem::FindCreator(EFile::DeviceType device, unsigned int ioMode,
                                                      EFile::AccessMode access, const char* extension) const
{
    unsigned int mode = ioMode & kModeMatchMask;
    const char* wanted = extension ? extension : "";
    if (*wanted == '.')
        ++wanted;
    int bestScore = -1;
    CreatorFunction best = nullptr;
    for (int i = 0; i < mCreators.GetSize(); ++i)
    {
        const FileCreator& creator = mCreators[i];
        int score = 0;
        if (creator.device == device)
            score += 8;
        else if (creator.device != EFile::eDeviceAny)
            continue;
        if (creator.ioMode == mode)
            score += 4;
        else if (creator.ioMode != EFile::eIOAny)
            continue;
        if (creator.access == access)
            score += 2;
        // Only three characters are compared, so a request for "jpeg" meets the stored "jpe". Case
        // counts.
        if (*wanted && creator.extension[0] && std::strncmp(wanted, creator.extension, 3) == 0)
            score += 1;
        if (score > bestScore)
        {
            bestScore = score;
            best = creator.function;
        }
    }
    // Create calls the answer without testing it for null, so it depends on the halt here.
    if (!best)
        OSPanic("e_filesystem", 240, "QZ_DEBUG_BREAK");
    return best;
}

bool EFileSystem::Create(EFile*& out, const char* path, const char* mode, EFile::DeviceType device,
                         EFile::AccessMode access, unsigned int first, unsigned int second)
{
    out = nullptr;
    if (!path || !mode)
        return false;
    // Init is virtual, so a derived version registers its creators here. It must run before
    // mDefaultDevice is read below, because it sets that value.
    if (!mInitialized)
        Init(EFile::eDeviceAny);
    unsigned int ioMode;
    ParseMode(mode, ioMode);
    if (device == EFile::eDeviceAny)
        device = mDefaultDevice;
    // Modes are compared whole, so append is taken out to let "a" match a creator registered for
    // plain eIOWrite. The creator still receives the mode text.
    ioMode &= ~static_cast<unsigned int>(EFile::eIOAppend);
    TString<260> pathText(path);
    TString<260> extension;
    pathText.ExtractExtension(extension);
    CreatorFunction creator = FindCreator(device, ioMode, access, extension.c_str());
    out = creator(nullptr, path, mode, device, access, first, second);
    return out != nullptr;
}

bool EFileSystem::Access(const char* path, const char* mode, EFile::DeviceType device, EFile::AccessMode)
{
    // The probe really opens the file, so the creator's side effects happen: a capture file uses
    // up a channel number and prints its open line.
    EFile* file = nullptr;
    if (!Create(file, path, mode, device, EFile::eAccessProbe, 0, 0))
        return false;
    Destroy(file);
    return true;
}

void EFileSystem::Destroy(EFile*& file)
{
    if (file)
        file->Destroy();
    file = nullptr;
}

// --- stdio-like wrappers -----------------------------------------------------

EFile* efopen(const char* path, const char* mode)
{
    EFile* file = nullptr;
    _eorFileSys.Create(file, path, mode, EFile::eDeviceAny, EFile::eAccessAny, 0, 0);
    return file;
}

// Destroy clears only this function's copy of the pointer; the caller's own still holds the old
// address and must not be used again.
void efclose(EFile* file)
{
    _eorFileSys.Destroy(file);
}

unsigned long efread(void* buffer, unsigned long size, unsigned long count, EFile* file)
{
    // The division finds an overflow before size * count can wrap, and the count test keeps it
    // from dividing by zero. The answer below is in bytes, not items: ten items of 4 bytes read in
    // full give 40.
    if (!file || !buffer || (count != 0 && size > ULONG_MAX / count))
        return 0;
    return file->Read(buffer, size * count);
}

int efseek(EFile* file, long offset, int whence)
{
    static constexpr EFile::SeekType kSeekTypes[3] = {EFile::eSeekStart, EFile::eSeekCurrent, EFile::eSeekEnd};
    if (!file || whence < 0 || whence > 2)
        return -1;
    // A negative offset wraps here, -16 to 4294967280; the disc and memory files cast it back to
    // -16 for a seek from the current position.
    file->Seek(static_cast<unsigned int>(offset), kSeekTypes[whence]);
    return file->GetError();
}

long eftell(EFile* file)
{
    return file ? static_cast<long>(file->Tell()) : -1;
}

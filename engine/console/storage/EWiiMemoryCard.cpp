/*
 * Keeps save files and the save banner in the console's NAND storage. The file methods build a
 * path from a name and a slot, open it through NandFile, do their transfer and translate the
 * library's result into a device status, where 1 means success. CreateFileS makes a file of zeros,
 * SaveDataChunkS writes into an existing file, and CheckIfSpaceIsReservedS tells whether a file
 * still holds only zeros. The banner is read from the disc into _nandBanner, given its title and
 * subtitle, and then written out or compared with the stored one.
 */
#include "engine/console/storage/EWiiMemoryCard.h"

#include "foundation/text/Printf.h"
#include "platform/dvd/DVD.h"
#include "platform/nand/NAND.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

EWiiMemoryCard _wiiMemoryCard;
// A count rather than a flag, so that nested or overlapping operations keep it above zero until
// the last one ends.
std::atomic<int> EWiiMemoryCard::sOperationCount{0};

namespace
{

constexpr unsigned kPieceSize = 1024;
constexpr std::uint8_t kOwnerReadWrite = NAND_PERM_OWNER_READ | NAND_PERM_OWNER_WRITE;

// Repeats the call without a pause until the answer is something other than busy, so it blocks the
// caller for that long. A result that passed through here does not map to EMC_OPSTATUS_BUSY.
template <typename Call>
std::int32_t Retry(Call call)
{
    std::int32_t result;
    do
        result = call();
    while (EWiiMemoryCard::NandIsBusy(result));
    return result;
}

// The platform's file record with the result of its last operation; closed
// on every way out of the scope.
class NandFile
{
public:
    NandFile() = default;
    NandFile(const NandFile&) = delete;
    NandFile& operator=(const NandFile&) = delete;
    ~NandFile() { Close(); }

    std::int32_t Open(const char* path, std::uint8_t access)
    {
        mResult = Retry([&] { return NANDOpen(path, &mInfo, access); });
        mOpened = mResult == NAND_RESULT_OK;
        return mResult;
    }
    // A failed flush or rename of a written file is the write's failure.
    std::int32_t Close()
    {
        if (!mOpened)
            return mResult;
        mOpened = false;
        std::int32_t result = Retry([&] { return NANDClose(&mInfo); });
        // A close error replaces only a good result, so an earlier failure stays the one reported.
        if (result != NAND_RESULT_OK && mResult >= 0)
            mResult = result;
        return mResult;
    }
    std::int32_t Seek(unsigned offset)
    {
        std::int32_t result = Retry([&] { return NANDSeek(&mInfo, static_cast<std::int32_t>(offset), NAND_SEEK_SET); });
        mResult = result < 0 ? result : NAND_RESULT_OK;
        return mResult;
    }
    // A short file reads as success with fewer bytes, as the library answers.
    std::int32_t Read(void* buffer, unsigned size)
    {
        auto* bytes = static_cast<unsigned char*>(buffer);
        unsigned total = 0;
        std::int32_t result = NAND_RESULT_OK;
        // Continues after the bytes already received: if 1000 bytes are asked for and 600 arrive,
        // the next call asks for 400 at bytes + 600. A busy answer repeats the same request; 0 or
        // an error ends the loop.
        while (total < size)
        {
            result = NANDRead(&mInfo, bytes + total, size - total);
            if (EWiiMemoryCard::NandIsBusy(result))
                continue;
            if (result <= 0)
                break;
            total += static_cast<unsigned>(result);
        }
        mResult = total == size ? NAND_RESULT_OK : result;
        return mResult;
    }
    // A write that stores fewer bytes than asked fails: a short count would
    // otherwise pass for success and leave the save cut short.
    std::int32_t Write(const void* data, unsigned size)
    {
        std::int32_t result = Retry([&] { return NANDWrite(&mInfo, data, size); });
        if (result >= 0 && static_cast<unsigned>(result) != size)
        {
            Printf("EWiiMemoryCard: wrote %d of %u bytes\n", result, size);
            result = NAND_RESULT_MAXBLOCKS;
        }
        mResult = result < 0 ? result : NAND_RESULT_OK;
        return mResult;
    }
    std::int32_t GetLength(std::uint32_t& length)
    {
        mResult = Retry([&] { return NANDGetLength(&mInfo, &length); });
        return mResult;
    }
    std::int32_t Result() const { return mResult; }

private:
    NANDFileInfo mInfo;
    bool mOpened = false;
    std::int32_t mResult = NAND_RESULT_OK;
};

const char* const kBannerDiscFiles[] = {"/banner_ENG.bin", "/banner_FRE.bin", "/banner_GER.bin",
                                        "/banner_ITA.bin", "/banner_SPA.bin", "/banner_DUT.bin"};

// Opens a slot's file by its name: the device status of the opening, 1 when
// it is open.
int OpenSlotFile(NandFile& file, const char* name, const MemoryDevicePort_t& port, std::uint8_t access)
{
    char path[260];
    if (!EWiiMemoryCard::BuildFileName(name, port, path))
        return EMC_OPSTATUS_FAILURE;
    return EWiiMemoryCard::NandResultToOpStatus(file.Open(path, access));
}

} // namespace

EWiiMemoryCard::EWiiMemoryCard()
{
    _pMemoryCard = this;
}

EWiiMemoryCard::~EWiiMemoryCard()
{
    // Cleared only if it still points here, so destroying an older card does not drop a newer one.
    if (_pMemoryCard == this)
        _pMemoryCard = nullptr;
}

bool EWiiMemoryCard::IsNandOperationInProgress()
{
    return sOperationCount.load() != 0;
}

void EWiiMemoryCard::BeginNandOperation()
{
    sOperationCount.fetch_add(1);
}

void EWiiMemoryCard::EndNandOperation()
{
    sOperationCount.fetch_sub(1);
}

bool EWiiMemoryCard::NandIsBusy(std::int32_t result)
{
    return result == NAND_RESULT_ALLOC_FAILED || result == NAND_RESULT_BUSY;
}

int EWiiMemoryCard::NandResultToOpStatus(std::int32_t result)
{
    if (result >= 0)
        return EMC_OPSTATUS_SUCCESS;
    switch (result)
    {
    case NAND_RESULT_ACCESS:
    case NAND_RESULT_EXISTS:
    case NAND_RESULT_INVALID:
    case NAND_RESULT_OPENFD:
    case NAND_RESULT_AUTHENTICATION:
    case NAND_RESULT_UNKNOWN:
        return EMC_OPSTATUS_FAILURE;
    case NAND_RESULT_ALLOC_FAILED:
    case NAND_RESULT_BUSY:
        return EMC_OPSTATUS_BUSY;
    case NAND_RESULT_CORRUPT:
    case NAND_RESULT_ECC_CRIT:
        return EMC_OPSTATUS_CORRUPT;
    case NAND_RESULT_MAXBLOCKS:
    case NAND_RESULT_MAXFD:
    case NAND_RESULT_MAXFILES:
        return EMC_OPSTATUS_NO_SPACE;
    case NAND_RESULT_NOEXISTS:
        return EMC_OPSTATUS_NO_FILE;
    case NAND_RESULT_NOTEMPTY:
        return EMC_OPSTATUS_SUCCESS;
    case NAND_RESULT_FATAL_ERROR:
        return EMC_OPSTATUS_FATAL;
    default:
        return EMC_OPSTATUS_SUCCESS;
    }
}

bool EWiiMemoryCard::BuildFileName(const char* name, const MemoryDevicePort_t& port, char (&out)[260])
{
    if (!name)
        return false;
    // Slots 0 to 2 get a suffix, so "save" in slot 1 becomes "save-1"; for other slots the name is
    // used as it stands.
    int n = port.slot >= 0 && port.slot < 3 ? Snprintf(out, sizeof(out), "%s-%d", name, port.slot)
                                            : Snprintf(out, sizeof(out), "%s", name);
    // A length of 260 or more leaves no room for the closing zero, and a cut path could name
    // another file.
    return n >= 0 && static_cast<std::size_t>(n) < sizeof(out);
}

int EWiiMemoryCard::InitMemoryCard()
{
    OperationLock lock(this);
    NANDInit();
    return 1;
}

bool EWiiMemoryCard::OpenForIO(const char*, const MemoryDevicePort_t& port)
{
    // Nothing is opened here: each load or save opens and closes its own file, so this only tells
    // whether the device is the flash.
    return port.device == kMemoryDeviceFlash;
}

bool EWiiMemoryCard::CloseForIO(const char*, const MemoryDevicePort_t& port)
{
    return port.device == kMemoryDeviceFlash;
}

int EWiiMemoryCard::LoadDataChunkS(const char* name, const MemoryDevicePort_t& port, unsigned size, unsigned offset,
                                   void* buffer)
{
    OperationLock lock(this);
    // Declared after the lock, so it is destroyed first and the file is closed before the lock
    // goes.
    NandFile file;
    int status = OpenSlotFile(file, name, port, NAND_ACCESS_READ);
    if (status != 1)
        return status;
    if (offset != 0 && (status = NandResultToOpStatus(file.Seek(offset))) != 1)
        return status;
    return NandResultToOpStatus(file.Read(buffer, size));
}

int EWiiMemoryCard::LoadDataS(const char* name, const MemoryDevicePort_t& port, unsigned size, void* buffer)
{
    return LoadDataChunkS(name, port, size, 0, buffer);
}

int EWiiMemoryCard::SaveDataChunkS(const char* name, const MemoryDevicePort_t& port, unsigned size, unsigned offset,
                                   const void* data)
{
    OperationLock lock(this);
    NandFile file;
    // Opening does not create a file: a missing one gives EMC_OPSTATUS_NO_FILE, so CreateFileS has
    // to come first.
    int status = OpenSlotFile(file, name, port, NAND_ACCESS_RW);
    if (status != 1)
        return status;
    if (offset != 0 && (status = NandResultToOpStatus(file.Seek(offset))) != 1)
        return status;
    if ((status = NandResultToOpStatus(file.Write(data, size))) != 1)
        return status;
    // The explicit close brings a failure on closing into the returned status; the destructor
    // would drop it.
    return NandResultToOpStatus(file.Close());
}

int EWiiMemoryCard::SaveDataS(const char* name, const MemoryDevicePort_t& port, unsigned size, const void* data)
{
    return SaveDataChunkS(name, port, size, 0, data);
}

int EWiiMemoryCard::CreateFileS(const char* name, const MemoryDevicePort_t& port, unsigned size)
{
    // Rounds up to whole 32-byte units: 100 gives (100 + 31) / 32 * 32 = 128, and 128 stays 128.
    size = (size + 31) / 32 * 32;
    OperationLock lock(this);
    char path[260];
    if (!BuildFileName(name, port, path))
        return EMC_OPSTATUS_FAILURE;
    std::uint32_t answer = 0;
    std::int32_t result = Retry([&] { return NANDCheck((size + kSectorSize - 1) / kSectorSize, 1, &answer); });
    // Any bit in the answer refuses the file before anything is created. The full size is asked
    // for even when the file already exists.
    if (result != NAND_RESULT_OK || answer != 0)
        return EMC_OPSTATUS_FAILURE;
    result = Retry([&] { return NANDCreate(path, kOwnerReadWrite, 0); });
    // An existing file is accepted and overwritten with zeros from its start; DeleteDataS relies
    // on this.
    if (result != NAND_RESULT_OK && result != NAND_RESULT_EXISTS)
        return EMC_OPSTATUS_FAILURE;
    NandFile file;
    int status = NandResultToOpStatus(file.Open(path, NAND_ACCESS_RW));
    if (status != 1)
        return status;
    // The zeros take up the space now and are what CheckIfSpaceIsReservedS looks for later. A size
    // of 2528 is written as pieces of 1024, 1024 and 480 bytes.
    static const unsigned char zeros[kPieceSize] = {};
    for (unsigned written = 0; written < size;)
    {
        unsigned piece = std::min(kPieceSize, size - written);
        if ((status = NandResultToOpStatus(file.Write(zeros, piece))) != 1)
            return status;
        written += piece;
    }
    status = NandResultToOpStatus(file.Close());
    return status == 1 ? 1 : status;
}

int EWiiMemoryCard::DeleteDataS(const char* name, const MemoryDevicePort_t& port, unsigned size)
{
    OperationLock lock(this);
    // The file is blanked instead of removed, so its space stays claimed for the next save.
    return CreateFileS(name, port, size);
}

int EWiiMemoryCard::CheckIfSpaceIsReservedS(const char* name, const MemoryDevicePort_t& port, unsigned size,
                                            bool& reserved)
{
    reserved = false;
    OperationLock lock(this);
    NandFile file;
    int status = OpenSlotFile(file, name, port, NAND_ACCESS_READ);
    if (status != 1)
        return status;
    unsigned char piece[kPieceSize];
    for (unsigned done = 0; done < size;)
    {
        unsigned n = std::min(kPieceSize, size - done);
        // Read answers success for a short file, so the piece is first filled with 0xFF: bytes the
        // file does not supply stay non-zero, and the space counts as not reserved.
        std::memset(piece, 0xFF, n);
        if ((status = NandResultToOpStatus(file.Read(piece, n))) != 1)
            return status;
        if (std::any_of(piece, piece + n, [](unsigned char b) { return b != 0; }))
            return status;
        done += n;
    }
    reserved = true;
    return status;
}

int EWiiMemoryCard::IsSpaceAvailable(MemoryDevice_t, unsigned bytes, bool& available)
{
    OperationLock lock(this);
    std::uint32_t answer = 0;
    std::int32_t result = Retry([&] { return NANDCheck((bytes + kSectorSize - 1) / kSectorSize, 2, &answer); });
    int status = NandResultToOpStatus(result);
    if (status != 1)
    {
        available = false;
        return status;
    }
    available = (answer & (NAND_CHECK_HOME_NO_SPACE | NAND_CHECK_SYS_NO_SPACE)) == 0;
    return 1;
}

int EWiiMemoryCard::IsEnoughFiles(MemoryDevice_t, unsigned count, bool& enough)
{
    OperationLock lock(this);
    std::uint32_t answer = 0;
    std::int32_t result = Retry([&] { return NANDCheck(5, count + 1, &answer); });
    enough = (answer & (NAND_CHECK_HOME_NO_INODES | NAND_CHECK_SYS_NO_INODES)) == 0;
    return NandResultToOpStatus(result);
}

int EWiiMemoryCard::IsSpaceAvailable(MemoryDevice_t, EMC_SaveType, bool& available)
{
    available = false;
    return 1;
}

bool EWiiMemoryCard::IsCardAvailable(MemoryDevice_t device)
{
    return device == kMemoryDeviceFlash;
}

int EWiiMemoryCard::IsCardFormated(MemoryDevice_t device, bool& formatted)
{
    // For another device formatted is left as the caller had it, so it has a meaning only when the
    // answer is 1.
    if (device != kMemoryDeviceFlash)
        return 0;
    formatted = true;
    return 1;
}

int EWiiMemoryCard::DoesFileExist(const char* name, const MemoryDevicePort_t& port, bool& exists)
{
    OperationLock lock(this);
    exists = false;
    char path[260];
    if (!BuildFileName(name, port, path))
        return 1;
    std::uint8_t type = 0;
    std::int32_t result = Retry([&] { return NANDGetType(path, &type); });
    // A directory of that name, a missing file and a failed query all read as not existing, and
    // the return value is 1 for each of them.
    exists = result == NAND_RESULT_OK && type == NAND_TYPE_FILE;
    return 1;
}

int EWiiMemoryCard::GetFileLengthS(const char* name, const MemoryDevicePort_t& port, unsigned& length)
{
    OperationLock lock(this);
    length = 0;
    NandFile file;
    int status = OpenSlotFile(file, name, port, NAND_ACCESS_READ);
    if (status != 1)
        return status;
    std::uint32_t bytes = 0;
    status = NandResultToOpStatus(file.GetLength(bytes));
    if (status == 1)
        length = bytes;
    return status;
}

bool EWiiMemoryCard::ValidatePort(const MemoryDevicePort_t& port)
{
    return IsCardAvailable(port.device) && ((port.slot >= 0 && port.slot <= 2) || port.slot == kMemoryCardSlotShared ||
                                            port.slot == kMemoryCardSlotSystem);
}

int EWiiMemoryCard::GetSectorSize(MemoryDevice_t, unsigned& size)
{
    size = kSectorSize;
    return 1;
}

int EWiiMemoryCard::ReplaceFileS(const char* staged, const char* name, const MemoryDevicePort_t& port)
{
    OperationLock lock(this);
    char from[260], to[260];
    if (!BuildFileName(staged, port, from) || !BuildFileName(name, port, to))
        return EMC_OPSTATUS_FAILURE;
    // The move keeps the staged name; it must be the file's own.
    const char* stagedBase = std::strrchr(from, '/');
    const char* nameBase = std::strrchr(to, '/');
    // The slot suffix is part of both names: "/tmp/save" and "save" in slot 0 become "/tmp/save-0"
    // and "save-0", whose last parts match.
    if (std::strcmp(stagedBase ? stagedBase + 1 : from, nameBase ? nameBase + 1 : to) != 0)
        return EMC_OPSTATUS_FAILURE;
    char directory[NAND_MAX_PATH];
    std::int32_t result = Retry([&] { return NANDGetHomeDir(directory); });
    if (result != NAND_RESULT_OK)
        return NandResultToOpStatus(result);
    // A name with a slash chooses its own target instead of the home directory: "/a/b/save-1" has
    // its last slash at index 4, so "/a/b" is copied.
    if (nameBase)
    {
        std::size_t length = static_cast<std::size_t>(nameBase - to);
        if (length >= sizeof(directory))
            return EMC_OPSTATUS_FAILURE;
        std::memcpy(directory, to, length);
        directory[length] = 0;
    }
    return NandResultToOpStatus(Retry([&] { return NANDMove(from, directory); }));
}

bool EWiiMemoryCard::LoadExpectedNandBanner()
{
    int index = 0;
    // Languages 2 to 6 take entries 1 to 5; other numbers, such as 0 or 13, fall back to entry 0.
    switch (mLanguage)
    {
    case 2:
        index = 1;
        break;
    case 3:
        index = 2;
        break;
    case 4:
        index = 3;
        break;
    case 5:
        index = 4;
        break;
    case 6:
        index = 5;
        break;
    default:
        break;
    }
    DVDFileInfo info;
    if (!DVDOpen(kBannerDiscFiles[index], &info))
        return false;
    // A banner larger than its buffer is not the console's format. Disc
    // reads come in 32-byte units, and the buffer's size is one of those.
    static_assert(kBannerSize % 32 == 0);
    unsigned length = info.length;
    // The read size is rounded up, so a 100-byte file asks for 128. The length is at most
    // kBannerSize, itself a multiple of 32, so the rounded size still fits the buffer.
    bool ok = length > 0 && length <= kBannerSize &&
              DVDReadPrio(&info, _nandBanner, static_cast<std::int32_t>((length + 31) / 32 * 32), 0, 2) >=
                  static_cast<std::int32_t>(length);
    DVDClose(&info);
    if (!ok)
    {
        Printf("EWiiMemoryCard: the banner %s cannot be used (%u bytes)\n", kBannerDiscFiles[index], length);
        return false;
    }
    // A non-zero size marks the banner as loaded, so it is set only after a good read; from then
    // on SetComments writes into the banner itself.
    _nandBannerSize = length;
    if (_nandBannerComments[0][0] != 0)
        for (int line = 0; line < 2; ++line)
            for (int unit = 0; unit < 32 && 0x20 + 0x40 * line + 2 * unit + 1 < static_cast<int>(length); ++unit)
                WriteU16BE(_nandBanner + 0x20 + 0x40 * line + 2 * unit, _nandBannerComments[line][unit]);
    return true;
}

void EWiiMemoryCard::SetComments(const unsigned short* title, const unsigned short* subtitle)
{
    const unsigned short* lines[2] = {title, subtitle};
    for (int line = 0; line < 2; ++line)
    {
        bool ended = !lines[line];
        for (int unit = 0; unit < 32; ++unit)
        {
            unsigned short value = ended ? 0 : lines[line][unit];
            // After the zero the source is not read again and the rest of the 32 units is cleared,
            // so no tail of a longer earlier text remains. A null text clears its line; a text of
            // 32 or more units fills it with no zero at the end.
            ended = ended || value == 0;
            if (_nandBannerSize == 0)
                _nandBannerComments[line][unit] = value;
            else
                WriteU16BE(_nandBanner + 0x20 + 0x40 * line + 2 * unit, value);
        }
    }
}

int EWiiMemoryCard::CreateBannerFileS()
{
    if (_nandBannerSize == 0)
        LoadExpectedNandBanner();
    if (_nandBannerSize == 0)
        return 0;
    // The result is not looked at: an existing file will do, and without a file the open below
    // fails.
    Retry([] { return NANDCreate("/tmp/banner.bin", kOwnerReadWrite, 0); });
    {
        NandFile file;
        int status = NandResultToOpStatus(file.Open("/tmp/banner.bin", NAND_ACCESS_RW));
        if (status != 1)
            return status;
        if ((status = NandResultToOpStatus(file.Write(_nandBanner, _nandBannerSize))) != 1)
            return status;
        if ((status = NandResultToOpStatus(file.Close())) != 1)
            return status;
    }
    char home[NAND_MAX_PATH];
    std::int32_t result = Retry([&] { return NANDGetHomeDir(home); });
    if (result != NAND_RESULT_OK)
        return NandResultToOpStatus(result);
    // The move comes after the write and the close have succeeded, so a failed write does not
    // touch the banner in the home directory.
    return NandResultToOpStatus(Retry([&] { return NANDMove("/tmp/banner.bin", home); }));
}

int EWiiMemoryCard::HasABannerFileS()
{
    NandFile file;
    return NandResultToOpStatus(file.Open("banner.bin", NAND_ACCESS_RW));
}

int EWiiMemoryCard::CheckForValidBannerFileS()
{
    NandFile file;
    int status = NandResultToOpStatus(file.Open("banner.bin", NAND_ACCESS_READ));
    if (status != 1)
        return status;
    if (_nandBannerSize == 0 && !LoadExpectedNandBanner())
        return 0;
    std::uint32_t length = 0;
    if ((status = NandResultToOpStatus(file.GetLength(length))) != 1)
        return status;
    // Both sizes must match before anything is read, which keeps the read inside stored and the
    // comparison inside the loaded banner.
    if (length != kBannerSize || length != _nandBannerSize)
        return 0;
    static unsigned char stored[kBannerSize];
    if ((status = NandResultToOpStatus(file.Read(stored, length))) != 1)
        return status;
    // The loaded banner includes the title and subtitle, so a stored banner with different texts
    // gives 0 too.
    return std::memcmp(stored, _nandBanner, length) == 0 ? 1 : 0;
}

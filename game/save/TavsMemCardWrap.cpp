/*
 * Answers the game's questions about the save device and moves the save between the neighbourhood
 * file, the memory cache and that device. Loading fills the cache from the device, checks the
 * options block in a temporary record and then unpacks the neighbourhood; saving runs the other
 * way, from the town through the file and the cache. The queries put their answer in a reference
 * argument and return a separate status, so a caller has to look at both.
 */
#include "game/save/TavsMemCardWrap.h"

#include "engine/console/storage/EWiiMemoryCard.h"
#include "engine/core/EApp.h"
#include "engine/core/EEngine.h"
#include "foundation/text/Printf.h"
#include "game/save/HoodManager.h"
#include "game/save/OptionsBlock.h"
#include "game/save/OptionsRecon.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/neighborhood/SharedOptionsManager.h"
#include "simulation/town/services/HouseholdServices.h"

#include <memory>

bool TavsMemCardWrap::s_loadedGame = false;

namespace
{

unsigned s_spaceRequired = 0;

// The flash device's own questions; other devices answer them as a device
// without them would.
EWiiMemoryCard* Flash()
{
    // A null device also casts to null, so callers need only the one test.
    return dynamic_cast<EWiiMemoryCard*>(_pMemoryCard);
}

// The callers compare only the status, so the formatted flag is dropped; without a device the 0
// matches neither the corrupted code nor the damaged one.
int FormatCheck(MemoryDevice_t device)
{
    bool formatted = false;
    return _pMemoryCard ? _pMemoryCard->IsCardFormated(device, formatted) : 0;
}

unsigned Blocks(unsigned bytes)
{
    return EWiiMemoryCard::RoundUpNandBlockSize(bytes);
}

bool IsAuthorMode()
{
    return GetHouseholdServices().IsAuthorMode();
}

} // namespace

void TavsMemCardWrap::Init()
{
    // The product code and the two file sizes go to the device, which
    // needs none of them on this console.
    s_spaceRequired = GetSpaceRequiredForSave();
}

int TavsMemCardWrap::IsCardInSlot(MemoryDevice_t device, bool& present)
{
    present = _pMemoryCard && _pMemoryCard->IsCardAvailable(device);
    return 1;
}

int TavsMemCardWrap::IsWrongDevice(MemoryDevice_t, bool& wrong)
{
    wrong = false;
    return 1;
}

int TavsMemCardWrap::IsCardFormatted(MemoryDevice_t device, bool& formatted)
{
    formatted = false;
    return _pMemoryCard ? _pMemoryCard->IsCardFormated(device, formatted) : 0;
}

int TavsMemCardWrap::IsCardCorrupted(const MemoryDevicePort_t& port, bool& corrupted)
{
    corrupted = FormatCheck(port.device) == kStatusCorrupted;
    return 1;
}

int TavsMemCardWrap::IsCardDamaged(const MemoryDevicePort_t& port, bool& damaged)
{
    damaged = FormatCheck(port.device) == kStatusDamaged;
    return 1;
}

int TavsMemCardWrap::HasSavedGame(const MemoryDevicePort_t& port, bool& exists)
{
    exists = false;
    return _pMemoryCard ? _pMemoryCard->DoesFileExist(NghResFile::s_saveFileName, port, exists) : 0;
}

int TavsMemCardWrap::HasValidSavedGame(const MemoryDevicePort_t& port, bool& valid)
{
    valid = true;
    NghResFile* file = GetNghResFile();
    if (!file)
    {
        valid = false;
        return 0;
    }
    return file->IsSaveGameValid(NghResFile::s_saveFileName, port, valid);
}

// Invalid means that the validity check itself succeeded, found the save bad, and no space of the
// full save size is reserved under its name. With status 1, valid false and reserved true the
// answer is still false. A status other than 1 leaves it false too, so false alone does not prove
// a good save.
int TavsMemCardWrap::HasInvalidGame(const MemoryDevicePort_t& port, bool& invalid)
{
    invalid = false;
    bool valid = false;
    int status = HasValidSavedGame(port, valid);
    if (status != 1 || valid)
        return status;
    bool reserved = false;
    if (EWiiMemoryCard* flash = Flash())
        status = flash->CheckIfSpaceIsReservedS(NghResFile::s_saveFileName, port,
                                                MemoryCardCache::GetTotalSaveGameSize(), reserved);
    invalid = !reserved;
    return status;
}

int TavsMemCardWrap::CheckSavedGame(const MemoryDevicePort_t& port, std::string& why)
{
    return MemoryCardCache::CheckSaveOnMemoryCard(port, why);
}

unsigned TavsMemCardWrap::GetSpaceRequiredForSave(unsigned saveSize)
{
    // Each part is rounded up before adding: with 16384-byte blocks the 1024-byte dictionary still
    // takes a whole block, while the 65536-byte banner fills exactly four. Rounding only the total
    // could come out too small.
    return 3 * Blocks(saveSize + OptionsBlock::kSize) + Blocks(kOptionsDictionarySize) + Blocks(kBannerAllowance);
}

unsigned TavsMemCardWrap::GetSpaceRequiredForSave()
{
    return GetSpaceRequiredForSave(MemoryCardCache::GetTotalSaveGameSize());
}

int TavsMemCardWrap::HasSpaceForSave(MemoryDevice_t device, bool& ok, unsigned* reasons)
{
    // Cleared before the device test, so without a device the caller gets 0, ok false and no
    // reason bits. Otherwise the bits combine: too few files and too little space together give 3.
    if (reasons)
        *reasons = 0;
    ok = false;
    if (!_pMemoryCard)
        return 0;
    bool files = false;
    if (EWiiMemoryCard* flash = Flash())
        flash->IsEnoughFiles(device, 4, files);
    if (!files && reasons)
        *reasons |= kReasonFiles;
    bool space = false;
    const int status = _pMemoryCard->IsSpaceAvailable(device, GetSpaceRequiredForSave(), space);
    if (!space && reasons)
        *reasons |= kReasonSpace;
    ok = files && space;
    return status;
}

int TavsMemCardWrap::LoadConfigFile(const MemoryDevicePort_t& port, OptionsRecon* record)
{
    return record ? record->ReadIn(port, false) : GetOptionsRecon().ReadIn(port, true);
}

int TavsMemCardWrap::SaveConfigFile(const MemoryDevicePort_t&)
{
    return GetOptionsRecon().WriteOut();
}

int TavsMemCardWrap::FormatCard(MemoryDevice_t)
{
    return 1;
}

int TavsMemCardWrap::DeleteFile(const MemoryDevicePort_t& port)
{
    return _pMemoryCard
               ? _pMemoryCard->DeleteDataS(NghResFile::s_saveFileName, port, MemoryCardCache::GetTotalSaveGameSize())
               : 0;
}

int TavsMemCardWrap::LoadGame(const MemoryDevicePort_t& port)
{
    s_loadedGame = true;
    int status = MemoryCardCache::LoadMemoryCardToCache(port);
    if (status != 1)
        return status;
    // Read into a record of its own, so that a failure here or in the unpacking does not replace
    // the game's options. A failed read is reported as -4, whatever status ReadIn gave.
    auto loaded = std::make_unique<OptionsRecon>();
    if (!IsConfigFileValid(port, *loaded))
        status = kStatusCorrupted;
    else
    {
        NghResFile* file = GetNghResFile();
        status = file ? file->LoadFromMemoryCardCache() : 0;
        if (status == 1)
            ReplaceOptionsRecon(*loaded);
    }
    CheckForFileDescriptorLeaks(NghResFile::s_saveFileName, port);
    return status;
}

int TavsMemCardWrap::SaveGame(const MemoryDevicePort_t& port, bool reset)
{
    const bool toDevice = port.device != kCacheOnlyDevice;
    NghResFile* file = GetNghResFile();
    if (!file)
        return 0;
    // The town's Save answers 0 for success, the reverse of the statuses here, where 0 is a
    // failure. With no neighbourhood the step is passed over.
    if (Neighborhood* town = GetNeighborhood())
        if (const int result = town->Save(file, Globs::iSaveFileVersion); result != 0)
        {
            Printf("TavsMemCardWrap: the town cannot be saved (%d); the device keeps the previous save\n", result);
            return 0;
        }
    // Has to stand between the town's save and the cache's, so that the cache takes up the
    // pristine state.
    if ((IsAuthorMode() || reset) && !HoodManager::ResetToPristine())
        return 0;
    int status = file->SaveToMemoryCardCache();
    if (status != 1)
        return status;
    status = SaveConfigFile(port);
    CheckForFileDescriptorLeaks(NghResFile::s_saveFileName, port);
    if (toDevice)
        return MemoryCardCache::SaveMemoryCardCacheToCard(port);
    return status;
}

int TavsMemCardWrap::LoadHouse(int house)
{
    int status = 0;
    NghResFile* file = GetNghResFile();
    if (file && _pApp && _pApp->GetGameState() == 0)
    {
        // Author mode skips the flush and keeps the house contents already held.
        if (!IsAuthorMode())
            file->FlushAllHouseContents();
        status = file->LoadHouseContents(static_cast<unsigned>(house), nullptr, false);
    }
    if (_pEngine)
        _pEngine->SetResetAllowed(true);
    return status;
}

bool IsConfigFileValid(const MemoryDevicePort_t& port, OptionsRecon& record)
{
    // Passes true, as LoadConfigFile does for the game's own record, since a record accepted here
    // may take that one's place in LoadGame.
    return record.ReadIn(port, true) == 1;
}

int CheckForFileDescriptorLeaks(const char*, const MemoryDevicePort_t&)
{
    return 0;
}

// The player's options record: the settings of the options and pause menus,
// the tutorials already shown with the time each was shown, and a preview of
// the saved game (the household's members with their portraits, its name,
// funds and the date of the save) that the load screens show before a game
// is loaded. It is kept in the options block beside the save.
#pragma once

#include "engine/core/EMemoryCard.h"
#include "platform/os/OS.h"
#include "simulation/base/common/BString.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Family;
class ReconBuffer;

// Tutorials are numbered 0 to 62.
enum Tutorial : int
{
    kTutorialSwitchPerson = 3,
    kTutorialCount = 63,
};

// A member's portrait as the save keeps it: 8-bit palette indexes of the
// top level, then the 256 palette entries of 4 bytes.
struct OptionsThumbnail
{
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<std::uint8_t> indexes;
    std::array<std::uint8_t, 1024> palette{};

    bool operator==(const OptionsThumbnail&) const = default;
};

// The save preview.
class LoadGameData
{
public:
    LoadGameData() = default;
    ~LoadGameData() { Destroy(); }
    LoadGameData(const LoadGameData&) = default;
    LoadGameData& operator=(const LoadGameData&) = default;

    // Everything cleared, then Destroy().
    void Reset();
    // Releases the portraits.
    void Destroy() { thumbnails.clear(); }

    std::vector<BString2> memberNames;
    // Filled when saving; not stored.
    std::vector<std::uint32_t> memberGUIDs;
    // One for each member whose portrait was stored, in member order.
    std::vector<OptionsThumbnail> thumbnails;
    BString2 householdName;
    std::int32_t funds = 0;
    std::uint8_t houseNumber = 0; // not stored
    std::uint8_t dayOfMonth = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint16_t dayOfYear = 0;
};

// What the record reads of the running game when it saves; tests and the
// headless run stand in for parts of it.
class OptionsRecordServices
{
public:
    virtual ~OptionsRecordServices();
    // The household the player plays: the selected person's, else the one
    // living in the save file's current house; null when none.
    virtual Family* PlayerHousehold();
    // A member's user name; false when the town has no record of the GUID.
    virtual bool MemberName(std::uint32_t guid, BString2& name);
    // A member's portrait: 0 when the town has no record or kind for the
    // GUID, 1 when its kind has no portrait, 2 with `out` filled.
    virtual int MemberThumbnail(std::uint32_t guid, OptionsThumbnail& out);
    // The console's local date and time.
    virtual void LocalTime(OSCalendarTime& out);
    // Whether a block of another build is read all the same (a debug option).
    virtual bool IgnoreBuildVersion();
};

OptionsRecordServices& GetOptionsRecordServices();
// Null restores the game's.
void SetOptionsRecordServices(OptionsRecordServices* services);

class OptionsRecon
{
public:
    OptionsRecon() { ResetToDefaults(); }
    ~OptionsRecon() { loadGameData.Destroy(); }
    OptionsRecon(const OptionsRecon&) = default;
    OptionsRecon& operator=(const OptionsRecon&) = default;

    void ResetToDefaults();
    // The record, both ways, as `version` stores it; reading clamps the
    // volumes and settings into their ranges.
    void DoStream(ReconBuffer* stream, int version);
    // One portrait, both ways; false when reading found no room for the
    // size it announces (the stream then fails).
    bool DoStreamTexture(ReconBuffer* stream, int version, OptionsThumbnail& texture);

    // Writes the options block into the save file's cache: 1, or 0 when the
    // record does not fit the block or the cache refuses it (the previous
    // block stays).
    int WriteOut();
    // Reads the options block of the save on `port`: 1; -4 when its CRC or
    // build does not match or the record inside is damaged (this record is
    // then left as it was); otherwise 0, the cache's failure.
    int ReadIn(const MemoryDevicePort_t& port, bool withSharedOptions);

    // The block, built in `block` (kSize bytes): 1, or 0 with the reason in
    // `why` when the record does not fit.
    int BuildBlock(unsigned char* block, std::string* why);
    // A block read from outside: 1 and this record replaced, or -4 with the
    // reason in `why` and this record as it was.
    int TakeBlock(const unsigned char* block, unsigned size, std::string* why);

    void CollectLoadGameData();

    void SetTutorialPlayed(Tutorial t, unsigned char on);
    bool GetTutorialPlayed(Tutorial t) const;
    bool WasTutorialDisplayedSince(Tutorial t, int seconds) const;
    void SetTutorialFilter(unsigned long long filter) { tutorialFilter = filter; }

    // In declaration order of the record.
    bool freeWill = true;
    bool freeWillClassic = true;
    // Cleared after every stream of the record.
    bool rumbleEnabled = false;
    bool setting3 = true;
    bool setting4 = false;
    bool setting5 = false;
    bool setting6 = true;
    bool cameraRotationInversionA = false;
    std::int8_t sfxVolume = 100;
    std::int8_t musicVolume = 100;
    std::int8_t setting10 = 100;
    std::int8_t screenOffsetX = 0;
    std::int8_t screenOffsetY = 0;
    bool cameraRotationInversionB = false;
    std::int8_t voxVolume = 100;
    std::int8_t ambientVolume = 100;
    std::int8_t directControlSetting = 10;
    // Written, never read back.
    std::uint8_t streamOnlyByte = 255;
    std::int8_t setting22 = 10;
    bool setting23 = false;
    std::int32_t setting24 = 0;
    bool setting28 = false;
    bool setting29 = false;
    unsigned long long tutorialsPlayed = 0;
    unsigned long long tutorialFilter = 0;
    std::array<std::uint32_t, kTutorialCount> tutorialTimes{};
    LoadGameData loadGameData;
};

// The game's record: its defaults until a saved game's replaces it.
OptionsRecon& GetOptionsRecon();
// A loaded game's record takes the place of the game's.
void ReplaceOptionsRecon(const OptionsRecon& loaded);
// The options manager's volumes come from the game's record from now on.
void InstallOptionsVolumes();

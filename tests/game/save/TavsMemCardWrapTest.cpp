/*
 * Exercises the save wrapper against an NGH file built in memory and a flash kept in a host
 * folder, so saved bytes can be read, altered and put back between calls. Most cases share a
 * fixture that swaps in global state (the current NGH file, the options record) and restores it
 * afterwards. A typical case changes an option, saves, disturbs the record or the file, then loads
 * and compares. Calls return a status, with 1 for success, while yes-or-no answers come back
 * through reference arguments.
 */
#include "game/save/TavsMemCardWrap.h"

#include "engine/console/storage/EWiiMemoryCard.h"
#include "engine/core/EApp.h"
#include "engine/core/EEngine.h"
#include "foundation/io/ByteOrder.h"
#include "game/save/OptionsBlock.h"
#include "game/save/OptionsRecon.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"
#include "tests/support/NandFolder.h"
#include "tests/support/SyntheticNgh.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

const MemoryDevicePort_t kSlot0{kMemoryDeviceFlash, 0};
// The cast is needed because the cache-only device is a value of the wrapper, not of the device
// enum. A save sent to this port stops at the memory card cache.
const MemoryDevicePort_t kInMemory{static_cast<MemoryDevice_t>(TavsMemCardWrap::kCacheOnlyDevice), 333};

// A flash with the game's save file set up from a synthetic neighbourhood,
// and the game's options record back at its defaults afterwards.
class SaveDevice : public ::testing::Test
{
protected:
    SaveDevice()
    {
        // EXPECT is used because a fatal ASSERT returns from the function, which gtest does not
        // allow in a constructor. The members are built before this body runs, so the NAND folder
        // already exists here.
        EXPECT_EQ(_wiiMemoryCard.InitMemoryCard(), 1);
        // Must be read before SetNghResFile below replaces it, or the destructor would restore the
        // wrong file.
        mPrevious = GetNghResFile();
        FillNghResFile(*mFile, MakeSyntheticNgh(7));
        SetNghResFile(mFile.get());
        GetOptionsRecon().ResetToDefaults();
    }
    ~SaveDevice() override
    {
        // Has to happen in the body: mFile is freed once the body ends, and the global would be
        // left pointing at it.
        SetNghResFile(mPrevious);
        GetOptionsRecon().ResetToDefaults();
        // Devices made on a test's stack are gone by now, so the global pointer must name the
        // permanent card again.
        _pMemoryCard = &_wiiMemoryCard;
    }

    std::filesystem::path SaveFile() const { return mNand.Home() / "SaveGame-0"; }

    // Declared first, so it is built before the NGH file and destroyed after it.
    NandFolder mNand;
    std::unique_ptr<NghResFile> mFile = std::make_unique<NghResFile>();
    NghResFile* mPrevious = nullptr;
};

TEST(TavsMemCardWrap, TheSpaceForASaveIsThreeCopiesTheDictionaryAndTheBanner)
{
    // Worked through: 1337344 + 40960 = 1378304 bytes, which rounds up to 85 blocks of 16384, or
    // 1392640. Three of those plus 16384 and 65536 make 4259840, exactly 260 blocks.
    EXPECT_EQ(TavsMemCardWrap::GetSpaceRequiredForSave(1337344), 4259840u);
    // One byte over a block boundary takes a block more for each copy.
    EXPECT_EQ(TavsMemCardWrap::GetSpaceRequiredForSave(1392640 - 40960 + 1), 3u * 1409024 + 16384 + 65536);
    EXPECT_EQ(MemoryCardCache::GetTotalSaveGameSize(), 1337344u);
    EXPECT_EQ(TavsMemCardWrap::GetSpaceRequiredForSave(), 4259840u);
}

TEST_F(SaveDevice, ASaveLoadsBackWithThePlayersOptions)
{
    GetOptionsRecon().sfxVolume = 33;
    ASSERT_EQ(TavsMemCardWrap::SaveGame(kSlot0, false), 1);
    bool exists = false, valid = false;
    EXPECT_EQ(TavsMemCardWrap::HasSavedGame(kSlot0, exists), 1);
    EXPECT_TRUE(exists);
    EXPECT_EQ(TavsMemCardWrap::HasValidSavedGame(kSlot0, valid), 1);
    EXPECT_TRUE(valid);
    // The block on the device carries its CRC and this build.
    const std::string bytes = NandFolder::ReadHost(SaveFile());
    // Fatal on purpose, since the checks below read the block through a raw pointer.
    ASSERT_GE(bytes.size(), OptionsBlock::kSize);
    const auto* block = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_EQ(OptionsBlock::CheckCrc(block), OptionsBlock::Layout::kCurrent);
    EXPECT_EQ(ReadU32BE(block + 4), 0x42080900u);

    GetOptionsRecon().sfxVolume = 90;
    // Cleared first so that the true seen below can come from nothing but this load.
    TavsMemCardWrap::s_loadedGame = false;
    EXPECT_EQ(TavsMemCardWrap::LoadGame(kSlot0), 1);
    EXPECT_TRUE(TavsMemCardWrap::s_loadedGame);
    EXPECT_EQ(GetOptionsRecon().sfxVolume, 33);
    // A separate record shows that the value is read from the file and not taken from the game's
    // own options.
    OptionsRecon other;
    EXPECT_TRUE(IsConfigFileValid(kSlot0, other));
    EXPECT_EQ(other.sfxVolume, 33);
}

TEST_F(SaveDevice, AnOptionsBlockOfAnotherBuildRefusesTheLoadAndKeepsTheOptions)
{
    ASSERT_EQ(TavsMemCardWrap::SaveGame(kSlot0, false), 1);
    std::string bytes = NandFolder::ReadHost(SaveFile());
    // Byte 7 is the low byte of the big-endian build word at offset 4, so 0x42080900 becomes
    // 0x42080901.
    bytes[7] = 1;
    NandFolder::WriteHost(SaveFile(), bytes);
    // Changed after the save, so a refused load that still copied options would overwrite the 41.
    GetOptionsRecon().musicVolume = 41;
    EXPECT_EQ(TavsMemCardWrap::LoadGame(kSlot0), TavsMemCardWrap::kStatusCorrupted);
    EXPECT_EQ(GetOptionsRecon().musicVolume, 41);
    OptionsRecon other;
    EXPECT_FALSE(IsConfigFileValid(kSlot0, other));
    EXPECT_EQ(TavsMemCardWrap::LoadConfigFile(kSlot0, &other), TavsMemCardWrap::kStatusCorrupted);
}

TEST_F(SaveDevice, TheInMemoryPortBuildsTheSaveWithoutWritingTheDevice)
{
    GetOptionsRecon().voxVolume = 12;
    EXPECT_EQ(TavsMemCardWrap::SaveGame(kInMemory, false), 1);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_TRUE(mFile->GetMemoryCardCache()->HasOptions());
    // The block it left in the cache is the one the next real save writes.
    ASSERT_EQ(MemoryCardCache::SaveMemoryCardCacheToCard(kSlot0), 1);
    OptionsRecon read;
    EXPECT_EQ(TavsMemCardWrap::LoadConfigFile(kSlot0, &read), 1);
    EXPECT_EQ(read.voxVolume, 12);
}

TEST_F(SaveDevice, AFailingWriteLeavesThePreviousSaveWhole)
{
    ASSERT_EQ(TavsMemCardWrap::SaveGame(kSlot0, false), 1);
    const std::string before = NandFolder::ReadHost(SaveFile());
    // Differs from the saved value, so a write that got through would show in the load at the end.
    GetOptionsRecon().sfxVolume = 5;
    for (NANDHostFault fault : {NANDHostFault::ShortWrite, NANDHostFault::NoSpace, NANDHostFault::FailedWrite})
    {
        NANDHostInjectFault(fault, -1);
        EXPECT_NE(TavsMemCardWrap::SaveGame(kSlot0, false), 1);
        // The fault is lifted before the next one is set, and the final load needs a working
        // device.
        NANDHostInjectFault(NANDHostFault::None, 0);
        EXPECT_TRUE(NandFolder::ReadHost(SaveFile()) == before);
    }
    EXPECT_EQ(TavsMemCardWrap::LoadGame(kSlot0), 1);
    // The first save was made with the fixture's defaults, so 100 comes back and not the 5 that
    // failed to be written.
    EXPECT_EQ(GetOptionsRecon().sfxVolume, 100);
}

TEST_F(SaveDevice, AResetSaveThatCannotResetTheTownWritesNothing)
{
    // The synthetic town has no person records to reset.
    EXPECT_EQ(TavsMemCardWrap::SaveGame(kSlot0, true), 0);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    // The refused reset leaves nothing behind that blocks an ordinary save.
    EXPECT_EQ(TavsMemCardWrap::SaveGame(kSlot0, false), 1);
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
}

TEST_F(SaveDevice, HasSpaceForSaveNamesWhatIsMissing)
{
    bool ok = false;
    // Starts at a value that is not a valid answer here, so the 0 below proves the call wrote it.
    unsigned reasons = 99;
    // A save needs 260 blocks and 4 files more.
    NANDHostSetCapacity(32768, 6000, 260, 5);
    EXPECT_EQ(TavsMemCardWrap::HasSpaceForSave(kMemoryDeviceFlash, ok, &reasons), 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(reasons, 0u);
    // 100 blocks fall short of 260 and 1 file short of 4, so both reason bits are expected
    // together.
    NANDHostSetCapacity(32768, 6000, 100, 1);
    TavsMemCardWrap::HasSpaceForSave(kMemoryDeviceFlash, ok, &reasons);
    EXPECT_FALSE(ok);
    EXPECT_EQ(reasons, TavsMemCardWrap::kReasonFiles | TavsMemCardWrap::kReasonSpace);
    // The reasons pointer is optional; the verdict is still given without it.
    TavsMemCardWrap::HasSpaceForSave(kMemoryDeviceFlash, ok, nullptr);
    EXPECT_FALSE(ok);
}

// A device whose format check answers what the test says.
class CheckedDevice : public EWiiMemoryCard
{
public:
    explicit CheckedDevice(int answer) : mAnswer(answer) {}
    int IsCardFormated(MemoryDevice_t, bool& formatted) override
    {
        formatted = mAnswer == 1;
        return mAnswer;
    }

private:
    int mAnswer;
};

TEST_F(SaveDevice, TheFormatCheckTellsADamagedFromACorruptedDevice)
{
    struct Row
    {
        int answer;
        bool damaged, corrupted;
    } rows[] = {{-8, true, false}, {-4, false, true}, {1, false, false}, {0, false, false}};
    for (const Row& row : rows)
    {
        CheckedDevice device(row.answer);
        // Both start as the opposite of the expected answer, so a call that leaves its argument
        // untouched fails the row.
        bool damaged = !row.damaged, corrupted = !row.corrupted;
        // The status is 1 even when the format check answers -8 or -4: the question was answered,
        // and the finding is in the flag.
        EXPECT_EQ(TavsMemCardWrap::IsCardDamaged(kSlot0, damaged), 1);
        EXPECT_EQ(TavsMemCardWrap::IsCardCorrupted(kSlot0, corrupted), 1);
        EXPECT_EQ(damaged, row.damaged) << row.answer;
        EXPECT_EQ(corrupted, row.corrupted) << row.answer;
    }
}

TEST_F(SaveDevice, ASaveThatIsNotMarkedValidAndHoldsDataIsInvalid)
{
    ASSERT_EQ(TavsMemCardWrap::SaveGame(kSlot0, false), 1);
    bool invalid = true;
    EXPECT_EQ(TavsMemCardWrap::HasInvalidGame(kSlot0, invalid), 1);
    EXPECT_FALSE(invalid);
    std::string bytes = NandFolder::ReadHost(SaveFile());
    // Flipping a bit changes the byte whatever it held, so the stored data no longer matches what
    // was saved.
    bytes[40960] ^= 1;
    NandFolder::WriteHost(SaveFile(), bytes);
    EXPECT_EQ(TavsMemCardWrap::HasInvalidGame(kSlot0, invalid), 1);
    EXPECT_TRUE(invalid);
    // A file of zeros is space reserved for a save, not a broken one.
    NandFolder::WriteHost(SaveFile(), std::string(bytes.size(), '\0'));
    // The flag is still true from the check above, so this call has to clear it itself.
    TavsMemCardWrap::HasInvalidGame(kSlot0, invalid);
    EXPECT_FALSE(invalid);
    // Deleting keeps the save's space reserved: no save, and none broken.
    NandFolder::WriteHost(SaveFile(), bytes);
    // The broken bytes were put back first, so the clean answer below is due to the deletion and
    // not to the zeros written earlier.
    EXPECT_EQ(TavsMemCardWrap::DeleteFile(kSlot0), 1);
    bool valid = true;
    TavsMemCardWrap::HasValidSavedGame(kSlot0, valid);
    EXPECT_FALSE(valid);
    invalid = true;
    TavsMemCardWrap::HasInvalidGame(kSlot0, invalid);
    EXPECT_FALSE(invalid);
}

TEST_F(SaveDevice, AHouseLoadsOnlyInTheFirstGameStateAndResetIsAllowedAfterwards)
{
    // Without an application there is no first game state.
    EXPECT_EQ(TavsMemCardWrap::LoadHouse(1), 0);
    // The house's contents are in the save image in memory.
    ASSERT_EQ(TavsMemCardWrap::SaveGame(kInMemory, false), 1);
    EEngine engine;
    EEngine* previous = _pEngine;
    // The last ASSERT comes before this swap, so no early return can leave the global pointing at
    // a local engine.
    _pEngine = &engine;
    {
        // Scoped so that the application is destroyed while the engine is still installed.
        EApp app;
        struct Row
        {
            int state, result;
        } rows[] = {{0, 1}, {1, 0}, {3, 0}};
        for (const Row& row : rows)
        {
            app.SetGameState(row.state);
            // Withdrawn before each load, because the flag must come back even for states 1 and 3,
            // where the load is refused with 0.
            engine.SetResetAllowed(false);
            EXPECT_EQ(TavsMemCardWrap::LoadHouse(1), row.result) << row.state;
            EXPECT_TRUE(engine.IsResetAllowed()) << row.state;
        }
        EXPECT_TRUE(mFile->AreHouseContentsLoaded(1));
    }
    _pEngine = previous;
}

} // namespace

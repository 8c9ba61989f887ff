// Recording stand-ins for the subsystems above the town, installed for one
// test and removed after it, with the game layer torn down.
#pragma once

#include "foundation/io/EMagic.h"
#include "foundation/memory/QZHeap.h"
#include "simulation/base/chunk/iResFile.h"
#include "simulation/base/common/StackString.h"
#include "simulation/town/household/House.h"
#include "simulation/town/neighborhood/Globs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace globstest
{

// The enum value is the index, so the strings must stand in the order of the enumerators; a new
// manager needs its string at the same place.
inline const char* Name(GameManager which)
{
    static const char* const names[] = {"sound",      "careerData",  "relationship", "reward",      "conversation",
                                        "socialRule", "spawner",     "weather",      "progression", "event",
                                        "socialData", "socialTests", "callbacks",    "topicTests",  "communityEvent"};
    return names[static_cast<int>(which)];
}

inline const char* Name(GameTable table)
{
    static const char* const names[] = {"moodlets", "opportunities", "skills", "socialRules"};
    return names[static_cast<int>(table)];
}

inline const char* Name(GameTuning tuning)
{
    static const char* const names[] = {"commodity", "passiveInfluence", "traits"};
    return names[static_cast<int>(tuning)];
}

// One log for every subsystem, so orders across subsystems show.
class Recorder : public HouseWorld
{
public:
    // Keeps a reference to the log and the bare tag pointer, so both must outlive the recorder.
    Recorder(std::vector<std::string>& log, const char* tag) : mLog(log), mTag(tag) {}

    // Hands out the address of one cell per manager: never null and different for each, but with
    // no manager behind it. Callers may store, compare or return the pointer, not use it as a
    // manager.
    void* CreateManager(GameManager which) override
    {
        mLog.push_back(std::string("new ") + Name(which));
        return &mCells[static_cast<int>(which)];
    }
    void DestroyManager(GameManager which, void*) override { mLog.push_back(std::string("delete ") + Name(which)); }
    void BuildTable(GameTable table) override { mLog.push_back(std::string("build ") + Name(table)); }
    void ReleaseTable(GameTable table) override { mLog.push_back(std::string("release ") + Name(table)); }
    void LoadTuning(GameTuning tuning) override { mLog.push_back(std::string("tuning ") + Name(tuning)); }
    // The one entry that carries the tag. Every subsystem gets this call, and the tag shows whose
    // turn it was.
    void DestroySingletons() override { mLog.push_back(std::string("singletons ") + mTag); }
    // The result tells both arguments: object 7 and index 3 give 703, unambiguous while the index
    // stays between 0 and 99.
    int GetObjectData(int objectId, int index) override { return objectId * 100 + index; }

    void CreateTheWorld() override { mLog.push_back("world"); }
    void DestroyTheWorld() override { mLog.push_back("no world"); }
    int LoadWorld(iResFile* file, int version) override
    {
        // Noted before anything can fail, so a refused load still leaves its version in the list.
        loadedVersions.push_back(version);
        if (!worldRecord.empty())
        {
            Memory::HandleNode* record = file->GetByID(kWorldType, 1, nullptr);
            // A missing or empty record is a failure even when loadResult is 0; a loadResult set
            // by the test takes precedence over the -1.
            if (!record || record->size <= 0 || !record->data)
                return loadResult != 0 ? loadResult : -1;
            const auto* bytes = static_cast<const unsigned char*>(record->data);
            // The bytes read replace the ones the test put in, so after a load worldRecord shows
            // what the file really held.
            worldRecord.assign(bytes, bytes + record->size);
        }
        return loadResult;
    }
    int SaveWorld(iResFile* file, int version) override
    {
        savedVersions.push_back(version);
        // Without bytes to save, the world adds no record and still reports success.
        if (worldRecord.empty())
            return 0;
        // The world keeps its tiles as one record of the house, as the real
        // one does.
        Memory::HandleNode* record = Memory::HAlloc_nodbg(MainHeap(), static_cast<int>(worldRecord.size()));
        if (!record)
            return -1;
        std::memcpy(record->data, worldRecord.data(), worldRecord.size());
        StackString<64> name;
        // Type and number must match those LoadWorld asks for, or the record is not found again.
        file->Add(record, kWorldType, 1, name, true);
        return 0;
    }
    int ComputeArchValue() override { return archValue; }
    void RoomScoreChanged(int room) override { scoredRooms.push_back(room); }
    void AllRoomsLightingChanged() override { ++lightingChanges; }

    static constexpr int kWorldType = static_cast<int>(MakeMagic("Arry"));

    // When not empty, the world saves these bytes as its record and loads
    // them back.
    std::vector<unsigned char> worldRecord;
    std::vector<int> loadedVersions;
    std::vector<int> savedVersions;
    std::vector<int> scoredRooms;
    int lightingChanges = 0;
    // What LoadWorld returns; set it to a non-zero value to play a failing load.
    int loadResult = 0;
    int archValue = 0;

private:
    std::vector<std::string>& mLog;
    const char* mTag;
    char mCells[static_cast<int>(GameManager::kCount)] = {};
};

// Installs one recorder per subsystem, all writing to the same log, and uses the one for the world
// as the house's world too.
class GameLayer : public ::testing::Test
{
protected:
    static constexpr int kSubsystems = static_cast<int>(GameSubsystem::kCount);

    GameLayer()
    {
        static const char* const tags[] = {"world", "person", "social", "life", "level", "audio", "buildBuy", "game"};
        // Guards the number of tags only; their order must follow GameSubsystem by hand.
        static_assert(std::size(tags) == kSubsystems);
        for (int i = 0; i < kSubsystems; ++i)
        {
            hooks.emplace_back(log, tags[i]);
        }
        // A second loop, because growing the vector in the first can move the recorders. Addresses
        // taken there would dangle.
        for (int i = 0; i < kSubsystems; ++i)
            SetGameHooks(static_cast<GameSubsystem>(i), &hooks[static_cast<std::size_t>(i)]);
        SetHouseWorld(&World());
    }

    ~GameLayer() override
    {
        // Must come first: the teardown calls the hooks, which therefore still have to be
        // installed. Only then are the global pointers cleared, before the recorders they point to
        // are destroyed.
        Globs::ResetGameSingletons();
        SetHouseWorld(nullptr);
        for (int i = 0; i < kSubsystems; ++i)
            SetGameHooks(static_cast<GameSubsystem>(i), nullptr);
    }

    Recorder& World() { return hooks[static_cast<std::size_t>(GameSubsystem::kWorld)]; }

    // Declared before the recorders, which hold a reference to it, so it is built first and
    // destroyed last.
    std::vector<std::string> log;
    // Must not grow or shrink after the constructor, since the installed hooks point into it.
    std::vector<Recorder> hooks;
};

} // namespace globstest

// Recording stand-ins for the subsystems above the town, installed for one
// test and removed after it, with the game layer torn down.
#pragma once

#include "simulation/town/Globs.h"
#include "simulation/town/House.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace globstest
{

inline const char* Name(GameManager which)
{
    static const char* const names[] = {"sound",       "careerData",   "relationship",  "reward",
                                        "conversation", "socialRule",  "spawner",       "weather",
                                        "progression", "event",        "socialData",    "socialTests",
                                        "callbacks",   "topicTests",   "communityEvent"};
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
    Recorder(std::vector<std::string>& log, const char* tag) : mLog(log), mTag(tag) {}

    void* CreateManager(GameManager which) override
    {
        mLog.push_back(std::string("new ") + Name(which));
        return &mCells[static_cast<int>(which)];
    }
    void DestroyManager(GameManager which, void*) override { mLog.push_back(std::string("delete ") + Name(which)); }
    void BuildTable(GameTable table) override { mLog.push_back(std::string("build ") + Name(table)); }
    void ReleaseTable(GameTable table) override { mLog.push_back(std::string("release ") + Name(table)); }
    void LoadTuning(GameTuning tuning) override { mLog.push_back(std::string("tuning ") + Name(tuning)); }
    void DestroySingletons() override { mLog.push_back(std::string("singletons ") + mTag); }
    int GetObjectData(int objectId, int index) override { return objectId * 100 + index; }

    void CreateTheWorld() override { mLog.push_back("world"); }
    void DestroyTheWorld() override { mLog.push_back("no world"); }
    int LoadWorld(iResFile*, int version) override
    {
        loadedVersions.push_back(version);
        return loadResult;
    }
    int SaveWorld(iResFile*, int version) override
    {
        savedVersions.push_back(version);
        return 0;
    }
    int ComputeArchValue() override { return archValue; }
    void RoomScoreChanged(int room) override { scoredRooms.push_back(room); }
    void AllRoomsLightingChanged() override { ++lightingChanges; }

    std::vector<int> loadedVersions;
    std::vector<int> savedVersions;
    std::vector<int> scoredRooms;
    int lightingChanges = 0;
    int loadResult = 0;
    int archValue = 0;

private:
    std::vector<std::string>& mLog;
    const char* mTag;
    char mCells[static_cast<int>(GameManager::kCount)] = {};
};

class GameLayer : public ::testing::Test
{
protected:
    static constexpr int kSubsystems = static_cast<int>(GameSubsystem::kCount);

    GameLayer()
    {
        static const char* const tags[] = {"world", "person", "social", "life", "level", "audio", "buildBuy"};
        for (int i = 0; i < kSubsystems; ++i)
        {
            hooks.emplace_back(log, tags[i]);
        }
        for (int i = 0; i < kSubsystems; ++i)
            SetGameHooks(static_cast<GameSubsystem>(i), &hooks[static_cast<std::size_t>(i)]);
        SetHouseWorld(&World());
    }

    ~GameLayer() override
    {
        Globs::ResetGameSingletons();
        SetHouseWorld(nullptr);
        for (int i = 0; i < kSubsystems; ++i)
            SetGameHooks(static_cast<GameSubsystem>(i), nullptr);
    }

    Recorder& World() { return hooks[static_cast<std::size_t>(GameSubsystem::kWorld)]; }

    std::vector<std::string> log;
    std::vector<Recorder> hooks;
};

} // namespace globstest

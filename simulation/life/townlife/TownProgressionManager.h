// The island's public buildings grow with the player's tavs: each of seven
// buildings is upgraded once, the first time its life achievement is
// reached, and the player is told. The counters live in the town record and
// are applied again to the level each time a house is loaded.
#pragma once

#include "simulation/base/tree/AlarmManager.h"

#include <array>
#include <cstddef>

class ReconBuffer;

namespace Simulation
{

// What the upgrades need of the displayed house and its level: the level's
// mid-lot objects and the screen that shows notifications. The presentation
// installs it; without it there is no current house and nothing changes.
class TownProgressionServices
{
public:
    virtual ~TownProgressionServices();
    virtual bool HasCurrentHouse() { return false; }
    // Advances every mid-lot object of the current level whose progression
    // id is `progressionId` one level, reloading each at once when asked;
    // answers how many were advanced.
    virtual int AdvanceMidLotObjects(unsigned int /*progressionId*/, bool /*reload*/) { return 0; }
    // The icon notifications show while no better one exists.
    virtual unsigned int GetPlaceholderIconId() { return 0; }
};

TownProgressionServices& GetTownProgressionServices();
// Null restores the default.
void SetTownProgressionServices(TownProgressionServices* services);

class TownProgressionManager : public AlarmListener
{
public:
    enum EEventType
    {
        kTownHall = 0,
        kSupermarket = 1,
        kSurfShop = 2,
        kBookstore = 3,
        kHotel = 4,
        kPoliceStation = 5,
        kHospital = 6,
        kEventCount = 7,
    };

    struct ProgressionData
    {
        int eventType;
        unsigned int progressionId;
        const char* notificationKey;
    };
    static const ProgressionData gTownProgressionData[kEventCount];

    // The notification type of an upgraded building.
    static constexpr int kNotificationType = 20;
    // The first town record that holds the counters.
    static constexpr int kFirstStreamedVersion = 226;

    TownProgressionManager() = default;

    void Notify(EEventType event);
    // The alarm's user value is the event.
    void OnAlarmReceive(Alarm* alarm) override;
    void DoStream(ReconBuffer* stream, int version);
    // Applies the loaded counters to the level once, when a house is set.
    void PostLoad();

    unsigned char GetCounter(int event) const { return mCounters.at(static_cast<std::size_t>(event)); }
    bool IsApplied() const { return mApplied; }

private:
    std::array<unsigned char, kEventCount> mCounters{};
    bool mApplied = false;
};

} // namespace Simulation

// What the displayed lot asks of the game shell and the interface above it:
// the house's day/night table, the neighbourhood's house count, the debug
// options by name, author mode, the lot tree the house builds over its world
// lighting, the memory meter and the world streaming. The game installs its
// own; the defaults answer for a shell without those: no table, no houses,
// options off, not author mode, an empty lot tree, nothing streamed.
#pragma once

#include <memory>

class LotsLayout;
class WorldLighting;

namespace Level
{
struct LightingSequence;
}

class HouseServices
{
public:
    virtual ~HouseServices();

    // The day/night table of a house (1-based); null leaves the world
    // lighting on its weather curves.
    virtual const Level::LightingSequence* GetHouseLightingSequence(int /*houseIndex*/) { return nullptr; }
    virtual int GetNumHouses() { return 0; }
    virtual bool GetDebugOption(const char* /*name*/) { return false; }
    virtual bool IsAuthorMode() { return false; }
    // The lot tree of the island over the house's world lighting; null when
    // it cannot be built.
    virtual std::unique_ptr<LotsLayout> CreateLotsLayout(int houseIndex, WorldLighting* lighting);
    virtual void PollMemoryLevels() {}
    // The world streaming, which lies above the lot: its region manager's
    // frame, and the streamer's cancelling of everything in flight, which
    // returns once nothing streams into the level any more.
    virtual void UpdateViewableRegion() {}
    virtual void CancelAllLoadingRequests() {}
};

HouseServices& GetHouseServices();
// Null restores the defaults.
void SetHouseServices(HouseServices* services);

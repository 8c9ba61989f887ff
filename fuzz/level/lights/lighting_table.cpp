// A house's day/night lighting table from any compact table image: the
// reader refuses rows it cannot take with a reason and leaves what it was
// given; a table it takes has entries, and a world lighting interpolates it
// at any hour without reading outside it.
#include "fuzz/TableImage.h"
#include "level/lights/WorldLighting.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzztables::WithTableImage(data, size, [](EQTableSet& tables) {
        Level::LightingSequence table;
        table.entries.resize(3);
        EReadReason reason;
        if (!Level::ReadLightingSequence(&tables, lightingformat::kDefaultSequence, table, reason))
        {
            if (!reason.IsSet() || table.entries.size() != 3)
                __builtin_trap();
            return;
        }
        if (table.entries.empty())
            __builtin_trap();
        // Read again into the filled sequence: the same entries.
        Level::LightingSequence again = table;
        if (!Level::ReadLightingSequence(&tables, lightingformat::kDefaultSequence, again, reason) ||
            again.entries.size() != table.entries.size())
            __builtin_trap();
        WorldLighting lighting;
        lighting.EnableSunMoonLightingData(false);
        lighting.SetDayNightLightTable(&table);
        for (float hours : {-1.0f, 0.0f, 6.5f, 12.25f, 23.99f, 24.0f, 29.0f, 30.5f, 1.0e9f})
        {
            Level::LightingEntry out;
            lighting.OutsideLightsUpdate(hours, out, true);
        }
    });
    return 0;
}

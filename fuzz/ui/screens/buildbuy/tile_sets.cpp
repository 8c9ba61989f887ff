// The build catalogue's floors, wall coverings and fences from any compact
// table image: tables missing or too short are refused whole, a second read
// replaces what the first left, and the tools' look-ups by index and style
// stay inside what was read.
#include "foundation/io/EReadReason.h"
#include "fuzz/FuzzOps.h"
#include "fuzz/TableImage.h"
#include "ui/screens/buildbuy/catalog/TileSets.h"

#include <cstdint>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzztables::WithTableImage(data, size, [](EQTableSet& tables) {
        UI::BuildTileSets sets;
        sets.floors.resize(3);
        sets.fences.resize(2);
        EReadReason reason;
        const bool read = UI::ReadBuildTileSets(&tables, sets, &reason);
        fuzzops::Check(read || (sets.floors.empty() && sets.walls.empty() && sets.fences.empty()),
                       "a refused read leaves every set empty");
        // Read again into what the first read left: the same sets.
        UI::BuildTileSets again = sets;
        fuzzops::Check(UI::ReadBuildTileSets(&tables, again, nullptr) == read, "a second read answers alike");
        fuzzops::Check(again.floors.size() == sets.floors.size(), "floors read again",
                       static_cast<long long>(again.floors.size()), static_cast<long long>(sets.floors.size()));
        fuzzops::Check(again.walls.size() == sets.walls.size() && again.fences.size() == sets.fences.size(),
                       "coverings and fences read again");
        UI::TileSetCatalogs catalogs(std::move(sets));
        catalogs.Install();
        // Unsigned: the prices are any words the tables hold.
        volatile unsigned int sink = 0;
        for (int index : {-1, 0, 1, 2, 255, 0x7FFFFFFF})
        {
            if (const auto* floor = InteractorModule::GetFloorCatalog().GetFloorTile(index))
                sink = sink + static_cast<unsigned int>(floor->price);
            if (const auto* wall = InteractorModule::GetWallpaperCatalog().GetWallTile(index))
                sink = sink + static_cast<unsigned int>(wall->price);
            if (const auto* fence = InteractorModule::GetFenceCatalog().GetFenceDataFromWallStyle(index))
                sink = sink + static_cast<unsigned int>(fence->price);
        }
        sink = sink + static_cast<unsigned int>(InteractorModule::GetFloorCatalog().GetFloorSetSize());
    });
    return 0;
}

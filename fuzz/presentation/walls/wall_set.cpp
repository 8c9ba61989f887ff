// The wall set from any compact table image: rows too short or running past
// the image are refused, and what is read feeds the wallpaper look-up of a
// saved pattern, inside the set or not.
#include "foundation/io/EReadReason.h"
#include "fuzz/TableImage.h"
#include "presentation/walls/WallRemap.h"
#include "presentation/walls/WallServices.h"
#include "presentation/walls/WallSet.h"

#include <cstdint>
#include <vector>

namespace
{

class SetServices : public WallServices
{
public:
    const std::vector<unsigned int>* GetWallSetWallpapers() override { return have ? &wallpapers : nullptr; }
    bool have = false;
    std::vector<unsigned int> wallpapers;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzztables::WithTableImage(data, size, [](EQTableSet& tables) {
        SetServices services;
        EReadReason reason;
        services.have = ReadWallSetWallpapers(&tables, services.wallpapers, &reason);
        SetWallServices(&services);
        volatile unsigned int sink = 0;
        for (unsigned int index : {0u, 1u, 2u, 255u, 0xFFFFFFFFu})
            sink = sink + RemapWallpaperId(index);
        SetWallServices(nullptr);
    });
    return 0;
}

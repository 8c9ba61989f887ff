// A whole town read from a save: the town record, the person list and the
// households. A damaged save must neither crash the reader nor leave a town
// that cannot read back its own save.
#include "fuzz/TownSave.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/town/neighborhood/Neighborhood.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NghResFile file;
    townsave::Fill(file, data, size);
    Neighborhood town;
    if (town.Load(&file) != 0)
        return 0;
    NghResFile again;
    if (town.Save(&again, 226) != 0)
    {
        std::fprintf(stderr, "town save: a loaded town cannot be saved\n");
        std::abort();
    }
    Neighborhood reread;
    if (reread.Load(&again) != 0)
    {
        std::fprintf(stderr, "town save: a town's own save cannot be read back\n");
        std::abort();
    }
    return 0;
}

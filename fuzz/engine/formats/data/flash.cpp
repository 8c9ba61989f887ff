// UI movies: the packed archive directory and every file it lists, with
// their textures.
#include "engine/formats/data/ERFlash.h"
#include "tests/support/MemoryFile.h"

#include <cstdint>
#include <vector>

// Loads the input as one movie and, if that succeeds, asks its archive for each listed entry by
// name, both as geometry and as texture.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto* flash = new ERFlash;
    MemoryFile file(std::vector<unsigned char>(data, data + size));
    if (flash->LoadSized(file, static_cast<unsigned int>(size)))
    {
        const FlashBigFile* big = flash->PeekFlashBigData();
        for (int i = 0; i < big->GetCount(); ++i)
        {
            const char* name = big->GetEntryName(i);
            if (!name)
                continue;
            big->GetGeometry(name);
            int a = 0;
            int b = 0;
            // A texture that is found comes with a reference, which is dropped here.
            if (ERTexture* texture = big->GetTexture(name, a, b))
                texture->DelRef();
        }
        big->GetFlashName();
    }
    // Released after a refused load as well.
    flash->SafeDelete();
    return 0;
}

// Texture files and the memory form of UI movie textures.
#include "engine/formats/graphics/ERTexture.h"
#include "engine/formats/graphics/ETexture.h"
#include "tests/support/MemoryFile.h"

#include <cstdint>
#include <vector>

// Loads the input into one texture object twice, first through a file, decoding each level of any
// texture that results, then from memory over the same object.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    auto* texture = new ERTexture;
    MemoryFile file(bytes);
    texture->LoadSized(file, static_cast<unsigned int>(size));
    if (ETexture* loaded = texture->GetTexture())
    {
        // Shared by all levels, so each later decode receives a vector already used by the
        // previous one.
        std::vector<unsigned char> rgba;
        for (int level = 0; level < loaded->GetLevelCount(); ++level)
            loaded->DecodeRGBA(level, rgba);
    }
    texture->Load(bytes.data(), static_cast<unsigned int>(size));
    texture->SafeDelete();
    return 0;
}

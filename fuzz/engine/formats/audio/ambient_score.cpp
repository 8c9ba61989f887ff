// Ambient scores as they lie in their archive.
#include "engine/formats/audio/ERAmbientScore.h"
#include "tests/support/MemoryFile.h"

#include <cstdint>

// Loads the input as one ambient score through its manager and releases the result; a null result
// means there is nothing to release.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryFile file(std::vector<unsigned char>(data, data + size));
    EResource* score = g_ambientscoreman.AllocateAndLoadResource(&file, static_cast<unsigned int>(size), 1);
    if (score)
        score->SafeDelete();
    return 0;
}

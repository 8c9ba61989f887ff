// Skeleton files, in both forms, with the mirror map built from their names.
#include "engine/resource/EResourceTypes.h"
#include "tests/support/MemoryFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryFile file(std::vector<unsigned char>(data, data + size));
    auto* character = new ERCharacter;
    if (character->LoadCharacter(file, static_cast<unsigned int>(size)))
        character->InitializeMirrorBones();
    character->SafeDelete();
    return 0;
}

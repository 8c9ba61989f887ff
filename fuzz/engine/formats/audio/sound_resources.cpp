// The sound resources: the first input byte picks the reader (sound event,
// sound-track program, social animation set, sample), the rest is the
// resource as it lies in its archive.
#include "engine/console/audio/ENgcAudioSampleManager.h"
#include "engine/formats/audio/ERSoundResources.h"
#include "tests/support/MemoryFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    MemoryFile file(std::vector<unsigned char>(data + 1, data + size));
    auto length = static_cast<unsigned int>(size - 1);
    EResource* resource = nullptr;
    switch (data[0] % 4)
    {
    case 0:
        resource = g_soundeventman.AllocateAndLoadResource(&file, length, 1);
        break;
    case 1:
        resource = g_soundtrackdataman.AllocateAndLoadResource(&file, length, 1);
        break;
    case 2:
        resource = g_socialanimationsetman.AllocateAndLoadResource(&file, length, 1);
        break;
    default:
        resource = _ngcAudioSampleMan.AllocateAndLoadResource(&file, length, 1);
        break;
    }
    if (resource)
        resource->SafeDelete();
    return 0;
}

// The sound tool's readers: a WAV file, and an encoded sound decoded back.
#include "tools/audio/DspAdpcm.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tavsaudio::Bytes bytes(data, data + size);
    tavsaudio::Pcm pcm;
    std::string error;
    tavsaudio::ReadWav(bytes, pcm, error);
    // Bounded: the fuzzer's inputs are small, but a header may count
    // billions of samples.
    tavsaudio::Header header;
    if (tavsaudio::ParseHeader(bytes, header, error) && header.sampleCount < (1u << 20))
        tavsaudio::Decode(bytes, pcm, error);
    return 0;
}

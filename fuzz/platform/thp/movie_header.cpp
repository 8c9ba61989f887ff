// The movie reader: the header and component table, then every frame the
// header leads to, its components parsed and its sound decoded.
#include "platform/thp/THP.h"

#include <cstdint>
#include <vector>

// Follows the movie as a chain of frames: the header gives the first frame's offset and size, and
// each parsed frame gives the size of the next. A frame is parsed only if it fits both the
// header's buffer size and the input, and at most 64 are followed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    THPMovieInfo info;
    THPReadError error;
    if (!THPReadMovieInfo(data, size, static_cast<std::uint32_t>(size), info, error))
        return 0;
    // Room for two channels of the largest frame: 100 samples need 200 values.
    std::vector<std::int16_t> sound(2 * std::size_t{info.header.audioMaxSamples});
    std::uint64_t at = info.header.movieDataOffsets;
    std::uint64_t length = info.header.firstFrameSize;
    for (std::uint32_t frame = 0; frame < info.header.numFrames && frame < 64; ++frame)
    {
        if (length > info.header.bufSize || at + length > size)
            break;
        THPFrameView view;
        if (!THPParseFrame(data + at, length, info.components, view))
            break;
        for (std::uint32_t c = 0; c < info.components.numComponents; ++c)
        {
            if (info.components.frameComp[c] == THP_AUDIO_COMP)
                THPAudioDecode(view.data[c], view.size[c], info.audio.sndChannels, sound.data(),
                               info.header.audioMaxSamples);
        }
        at += length;
        length = view.nextFrameSize;
    }
    return 0;
}

#include "platform/ai/AI.h"
#include "platform/host/AudioSink.h"

#include <SDL.h>

namespace
{

constexpr std::uint32_t kFrameBytes = AI_FRAME_SAMPLES * 2 * sizeof(std::int16_t);
// A tenth of a second: a device that has not taken that much yet has fallen
// behind the game's clock, and what it still holds is dropped.
constexpr std::uint32_t kMostQueued = AI_SAMPLE_RATE / 10 * 2 * sizeof(std::int16_t);

} // namespace

std::unique_ptr<AudioSink> SdlAudioSink::Open(std::string& reason)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        reason = std::string("no audio driver: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(AI_SAMPLE_RATE);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 512;
    SDL_AudioSpec have{};
    // The device plays exactly the mixer's format; SDL converts where the
    // hardware wants another.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0)
    {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<AudioSink>(new SdlAudioSink(device));
}

SdlAudioSink::~SdlAudioSink()
{
    Close();
}

void SdlAudioSink::Write(const std::int16_t* interleaved)
{
    if (mDevice == 0)
        return;
    if (SDL_GetQueuedAudioSize(mDevice) > kMostQueued)
        SDL_ClearQueuedAudio(mDevice);
    SDL_QueueAudio(mDevice, interleaved, kFrameBytes);
}

void SdlAudioSink::Close()
{
    if (mDevice == 0)
        return;
    SDL_CloseAudioDevice(mDevice);
    mDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

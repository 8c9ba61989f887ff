// The sample player: 62 voices of the console's mixer, each playing one
// sample resource from memory. Handles are record numbers (0..61). Its
// Update runs in the audio interrupt; every other operation holds
// interrupts off.
#pragma once

#include <cstdint>

struct AXVPB;
class ERSampledata;
struct ENgcAdpcmHeader;

class ENgcSFXStreamer
{
public:
    static constexpr int kVoices = 62;
    static constexpr std::uint8_t kPlaying = 0x80;
    static constexpr std::uint8_t kPaused = 0x40;
    static constexpr std::uint8_t kLooping = 0x20;
    static constexpr std::uint8_t kCleared = 0x10;

    struct Voice
    {
        AXVPB* voice = nullptr;
        const ENgcAdpcmHeader* header = nullptr;
        const unsigned char* data = nullptr;
        std::uint32_t nibbles = 0;
        std::uint8_t volume = 127;
        std::uint8_t pan = 64;
        std::uint8_t span = 127;
        Voice* partners[2] = {};
        std::uint8_t flags = 0;
        // Where the voice goes when it ends (the zero buffer for one-shots).
        std::uint64_t loopAddress = 0;
    };

    ENgcSFXStreamer();
    ~ENgcSFXStreamer();
    ENgcSFXStreamer(const ENgcSFXStreamer&) = delete;
    ENgcSFXStreamer& operator=(const ENgcSFXStreamer&) = delete;

    // -1 when every record is taken.
    int Allocate(ERSampledata* sample, unsigned char volume);
    void Play(int handle, ERSampledata* sample);
    void Pause(int handle);
    void Free(int handle);
    void SetVolume(int handle, float volume);
    void SetPan(int handle, float pan);
    void SetSpan(int handle, float span);
    void SetPitchBend(int handle, float ratio);
    bool IsPlaying(int handle);
    bool IsPaused(int handle);
    // Once per audio frame: one-shot samples that ran into the zero buffer
    // stop.
    void Update();

    const Voice& GetVoice(int handle) const { return mVoices[handle]; }

private:
    static void DropCallback(AXVPB* voice);
    Voice* Find(int handle);

    Voice mVoices[kVoices];
};

extern ENgcSFXStreamer* gpSFX;

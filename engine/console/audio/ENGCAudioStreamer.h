// The disc streamer: plays long DSP-ADPCM sounds (the music) from the audio
// stream archive without holding them in memory. Each of its two slots owns
// a voice that loops over a ring buffer of two halves; when the voice has
// finished a half, the next chunk is read from the disc into a staging
// buffer and copied into that half.
//
// Update and the disc completions run in interrupt context; the game-side
// operations hold interrupts off for their whole body.
#pragma once

#include "platform/dvd/DVD.h"

#include <cstdint>

struct AXVPB;
struct NGCStreamInfo;

class ENGCAudioStreamer
{
public:
    static constexpr int kStreams = 2;
    static constexpr std::uint32_t kBufferBytes = 82304;
    static constexpr std::uint32_t kHalfBytes = kBufferBytes / 2;
    static constexpr std::uint32_t kBufferSamples = kBufferBytes / 8 * 14;
    static constexpr std::uint32_t kLoopStartBytes = 27456;

    enum State : std::int32_t
    {
        kFree = 0,
        kReserved = 1,
        kReadingFirst = 2,
        kWaitingPartnerFirst = 3,
        kWaitingPartnerStart = 4,
        kPlaying = 5,
    };

    static constexpr std::uint8_t kFirstEndPending = 0x80;
    static constexpr std::uint8_t kPausedFlag = 0x40;
    static constexpr std::uint8_t kStopping = 0x20;
    static constexpr std::uint8_t kReadInFlight = 0x10;
    static constexpr std::uint8_t kCleanupDeferred = 0x08;

    struct Stream
    {
        std::int32_t state = kFree;
        std::int32_t handle = -1;
        Stream* partners[2] = {};
        NGCStreamInfo* info = nullptr;
        std::uint8_t volume = 127;
        std::uint8_t pan = 63;
        std::uint8_t span = 127;
        unsigned char* buffer = nullptr;
        AXVPB* voice = nullptr;
        std::uint64_t lastPosition = 0;
        DVDFileInfo file;
        std::uint32_t readPosition = 0;
        std::uint32_t dataLength = 0;
        unsigned char* staging = nullptr;
        unsigned char* loopStart = nullptr;
        std::uint8_t fillToggle = 0;
        std::uint8_t flags = 0;
    };

    explicit ENGCAudioStreamer(bool surround);
    ~ENGCAudioStreamer();
    ENGCAudioStreamer(const ENGCAudioStreamer&) = delete;
    ENGCAudioStreamer& operator=(const ENGCAudioStreamer&) = delete;

    // The handle (also stored in the description), -1 when both slots are
    // taken.
    int Allocate(NGCStreamInfo* info, unsigned char volume, unsigned char pan);
    bool Free(int handle);
    bool IsActive(int handle);
    bool AnyIsActive();
    void Pause(int handle);
    void Resume(int handle);
    void SetVolume(int handle, unsigned char volume);
    void SetPan(int handle, unsigned char pan);
    void SetSpan(int handle, unsigned char span);
    // Once per audio frame.
    void Update();

    // For tests and the dumper: the slot of a handle, or null.
    const Stream* FindStream(int handle) const;

private:
    static void DropCallback(AXVPB* voice);
    static void DvdCallback(std::int32_t result, DVDFileInfo* file);
    Stream* Find(int handle);
    Stream* GetFree();
    void InitStream(Stream& s);
    void ActivateStream(Stream& s);
    void StartStream(Stream& s);
    void StreamData(Stream& s);
    void ShutdownStream(Stream& s);
    void CleanUp(Stream& s);
    void LoadStream(Stream& s, bool secondHalf);
    void FreeLoopStart(Stream& s);

    bool mSurround;
};

extern ENGCAudioStreamer* gpStreamer;

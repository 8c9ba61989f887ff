// Where the audio interface's mixed frames go. The audio interface hands
// every finished frame to the one sink installed (AIHostSetAudioSink);
// headless runs have none or a WAV file, and a sound device is one more sink.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class AudioSink
{
public:
    virtual ~AudioSink() = default;
    // One frame of AI_FRAME_SAMPLES stereo samples, left then right. Called
    // with interrupts disabled, on the thread that runs the audio clock.
    virtual void Write(const std::int16_t* interleaved) = 0;
    // Finishes the output; nothing is written after.
    virtual void Close() {}
};

// Hears nothing.
class NullAudioSink : public AudioSink
{
public:
    void Write(const std::int16_t*) override {}
};

// A 16-bit stereo WAV file at AI_SAMPLE_RATE. Its header is brought up to
// date about once a second, so that a run that ends without closing still
// leaves a playable file.
class WavAudioSink : public AudioSink
{
public:
    ~WavAudioSink() override;
    // Creates (or empties) the file; false with the reason when it cannot.
    bool Open(const std::string& path, std::string& error);
    void Write(const std::int16_t* interleaved) override;
    void Close() override;

private:
    std::FILE* mFile = nullptr;
    std::uint64_t mFrames = 0;
    std::uint64_t mFramesSinceHeader = 0;
};

// The machine's sound device through SDL2. Frames are queued to the device
// as the audio clock makes them; a device that falls behind loses the oldest
// rather than letting the delay grow. Only the program links SDL, so the
// program hands its opener to the host (HostSetAudioDevice).
class SdlAudioSink : public AudioSink
{
public:
    // The default output device; null, with SDL's reason, when there is none.
    static std::unique_ptr<AudioSink> Open(std::string& reason);
    ~SdlAudioSink() override;
    void Write(const std::int16_t* interleaved) override;
    void Close() override;

private:
    explicit SdlAudioSink(std::uint32_t device) : mDevice(device) {}
    std::uint32_t mDevice = 0;
};

// How "device" finds the sound device, and what to do when there is none;
// without an opener there is never a device.
using AudioDeviceOpener = std::unique_ptr<AudioSink> (*)(std::string& reason);
using AudioDeviceMissing = void (*)(const std::string& reason);
void HostSetAudioDevice(AudioDeviceOpener opener, AudioDeviceMissing missing);

// The run's sound output by name: "none" discards it; "wav:PATH" writes a
// WAV file, created (or emptied) now; "device" plays it on the machine's
// sound device, and where there is none tells the reason to the missing
// handler (once a run) and discards it. False with a reason for any other
// text or a file that cannot be written; the previous output then stays.
bool HostSetAudioOutput(const std::string& spec, std::string& error);
// Completes and closes the output; the output is "none" after. Safe to call
// at any time, also from an exit handler.
void HostCloseAudioOutput();

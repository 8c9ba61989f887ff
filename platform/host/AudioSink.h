// Where the audio interface's mixed frames go. The audio interface hands
// every finished frame to the one sink installed (AIHostSetAudioSink);
// headless runs have none or a WAV file, and a sound device is one more sink.
#pragma once

#include <cstdint>
#include <cstdio>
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

// The run's sound output by name: "none" discards it; "wav:PATH" writes a
// WAV file, created (or emptied) now. False with a reason for any other text
// or a file that cannot be written; the previous output then stays.
bool HostSetAudioOutput(const std::string& spec, std::string& error);
// Completes and closes the output; the output is "none" after. Safe to call
// at any time, also from an exit handler.
void HostCloseAudioOutput();

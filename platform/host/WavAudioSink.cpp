/*
 * Selects where the run's sound goes and writes it to a WAV file when asked to. HostSetAudioOutput
 * reads the spec, builds the new sink, closes the old one and hands the new one to the audio
 * interface. Installed() keeps the same pointer, as the owner, so that HostCloseAudioOutput can
 * finish and delete it. A device sink comes from the opener given to HostSetAudioDevice, which has
 * to be registered before "device" is asked for.
 */
#include "platform/host/AudioSink.h"

#include "platform/ai/AI.h"

#include <cstring>

namespace
{

// Two channels of two bytes each for every sample.
constexpr std::uint32_t kBytesPerFrame = AI_FRAME_SAMPLES * 2 * 2;
// The number of audio frames in about one second of sound.
constexpr std::uint64_t kHeaderRefreshFrames = AI_SAMPLE_RATE / AI_FRAME_SAMPLES;

// Stores the lowest byte first whatever the host's own order: 0x0102 with width 2 becomes 02 01.
void PutLE(unsigned char* out, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

void WriteWavHeader(std::FILE* file, std::uint64_t frames)
{
    std::uint64_t bytes64 = frames * kBytesPerFrame;
    // The sizes in the header are 32 bits wide. The cap leaves room for the 36 added below:
    // 0xFFFFFFD0 + 36 is 0xFFFFFFF4, which still fits.
    auto bytes = static_cast<std::uint32_t>(bytes64 > 0xFFFFFFD0u ? 0xFFFFFFD0u : bytes64);
    unsigned char header[44];
    std::memcpy(header, "RIFF", 4);
    PutLE(header + 4, 36 + bytes, 4);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutLE(header + 16, 16, 4);
    PutLE(header + 20, 1, 2); // integer PCM
    PutLE(header + 22, 2, 2);
    PutLE(header + 24, AI_SAMPLE_RATE, 4);
    PutLE(header + 28, AI_SAMPLE_RATE * 4, 4);
    PutLE(header + 32, 4, 2);
    PutLE(header + 34, 16, 2);
    std::memcpy(header + 36, "data", 4);
    PutLE(header + 40, bytes, 4);
    // The header is rewritten in the middle of a run, so the place where samples go on is kept and
    // restored. In a new file it is 0 and there is nothing to restore.
    long position = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof(header), file);
    if (position > 0)
        std::fseek(file, position, SEEK_SET);
    // Flushing here means that a run which ends without Close leaves a header that covers the
    // sound up to the last refresh.
    std::fflush(file);
}

// The run's output; never destroyed, since an exit handler may close it
// while statics are torn down.
AudioSink*& Installed()
{
    static AudioSink* sink = nullptr;
    return sink;
}

AudioDeviceOpener sDeviceOpener = nullptr;
AudioDeviceMissing sDeviceMissing = nullptr;
bool sToldNoDevice = false;

} // namespace

WavAudioSink::~WavAudioSink()
{
    Close();
}

bool WavAudioSink::Open(const std::string& path, std::string& error)
{
    Close();
    mFile = std::fopen(path.c_str(), "wb");
    if (!mFile)
    {
        error = "cannot write the audio file '" + path + "'";
        return false;
    }
    WriteWavHeader(mFile, 0);
    std::fseek(mFile, 44, SEEK_SET);
    mFrames = 0;
    mFramesSinceHeader = 0;
    return true;
}

void WavAudioSink::Write(const std::int16_t* interleaved)
{
    if (!mFile)
        return;
    unsigned char bytes[kBytesPerFrame];
    for (std::uint32_t i = 0; i < AI_FRAME_SAMPLES * 2; ++i)
        PutLE(bytes + 2 * i, static_cast<std::uint16_t>(interleaved[i]), 2);
    std::fwrite(bytes, 1, sizeof(bytes), mFile);
    ++mFrames;
    if (++mFramesSinceHeader >= kHeaderRefreshFrames)
    {
        mFramesSinceHeader = 0;
        WriteWavHeader(mFile, mFrames);
    }
}

void WavAudioSink::Close()
{
    if (!mFile)
        return;
    // Counts in the frames written since the last refresh.
    WriteWavHeader(mFile, mFrames);
    std::fclose(mFile);
    mFile = nullptr;
}

bool HostSetAudioOutput(const std::string& spec, std::string& error)
{
    AudioSink* sink = nullptr;
    if (spec.rfind("wav:", 0) == 0)
    {
        std::string path = spec.substr(4);
        if (path.empty())
        {
            error = "audio output 'wav:' needs a file name";
            return false;
        }
        auto* wav = new WavAudioSink;
        if (!wav->Open(path, error))
        {
            delete wav;
            return false;
        }
        sink = wav;
    }
    else if (spec == "device")
    {
        std::string reason = "this program has no sound device support";
        std::unique_ptr<AudioSink> device = sDeviceOpener ? sDeviceOpener(reason) : nullptr;
        if (device)
        {
            sink = device.release();
        }
        else if (!sToldNoDevice)
        {
            // Like a run without graphics, a run without a sound device goes
            // on; the player is told why once.
            sToldNoDevice = true;
            if (sDeviceMissing)
                sDeviceMissing(reason);
        }
    }
    else if (spec != "none")
    {
        error = "audio output must be wav:FILE, device or none, not '" + spec + "'";
        return false;
    }
    // The old output is closed once the new one is known to work, so a bad spec or a file that
    // cannot be opened returns above and leaves the current sink installed. "none" and a missing
    // device arrive here with a null sink and count as success.
    HostCloseAudioOutput();
    Installed() = sink;
    AIHostSetAudioSink(sink);
    return true;
}

void HostSetAudioDevice(AudioDeviceOpener opener, AudioDeviceMissing missing)
{
    sDeviceOpener = opener;
    sDeviceMissing = missing;
}

void HostCloseAudioOutput()
{
    // Taken out of the audio interface first: no frame is written while
    // the file is finished.
    AIHostSetAudioSink(nullptr);
    AudioSink* sink = Installed();
    Installed() = nullptr;
    if (!sink)
        return;
    sink->Close();
    delete sink;
}

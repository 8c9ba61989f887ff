/*
 * Turns a WAV file or the name of a synthesised sound into PCM, then encodes it in place of the
 * payload. Both kinds share the error report, the naming and the encoding. Files of other folders
 * or extensions return true untouched.
 */
#include "tools/disc/media/SoundContent.h"

#include "tools/audio/DspAdpcm.h"

namespace tavsdisc
{

bool CompileSoundContent(const std::string& folder, const std::filesystem::path& file, Bytes& payload,
                         std::string& name, std::string& error)
{
    if (folder != "samples" && folder != "audiostreams")
        return true;
    std::string extension = file.extension().string();
    if (extension != ".wav" && extension != ".synth")
        return true;
    tavsaudio::Pcm pcm;
    std::string reason;
    bool ok = false;
    if (extension == ".wav")
    {
        ok = tavsaudio::ReadWav(payload, pcm, reason);
    }
    else
    {
        std::string kind(payload.begin(), payload.end());
        // A line end after the sound's name would otherwise become part of the name looked up.
        while (!kind.empty() && (kind.back() == '\n' || kind.back() == '\r' || kind.back() == ' '))
            kind.pop_back();
        ok = tavsaudio::Synthesise(kind, pcm, reason);
    }
    if (!ok)
    {
        error = file.string() + ": " + reason;
        return false;
    }
    name = file.stem().string();
    bool loop = false;
    const std::string loopEnding = ".loop";
    // "rain.loop.wav" has the stem "rain.loop" and becomes the looping sample "rain". The size
    // must be strictly greater, so a stem of just ".loop" is not cut down to an empty name.
    if (name.size() > loopEnding.size() && name.ends_with(loopEnding))
    {
        name.resize(name.size() - loopEnding.size());
        loop = true;
    }
    // The payload is the input of both branches above, so it may be overwritten only now.
    payload = tavsaudio::Encode(pcm, loop);
    return true;
}

} // namespace tavsdisc

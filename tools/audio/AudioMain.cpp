// tavs-audio: encodes WAV files to the sample and stream format, decodes
// them back, and writes the synthesised sounds of the demo disc.
#include "tools/audio/DspAdpcm.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

const char* const kUsage = "usage: tavs-audio encode [--loop] IN.wav OUT\n"
                           "       tavs-audio decode IN OUT.wav\n"
                           "       tavs-audio synth music|chime|click|pop OUT.wav\n";

bool Load(const char* path, tavsaudio::Bytes& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool Save(const char* path, const tavsaudio::Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "tavs-audio: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string command = argv[1];
    std::string error;
    tavsaudio::Bytes bytes;
    tavsaudio::Pcm pcm;
    if (command == "encode" && (argc == 4 || (argc == 5 && std::strcmp(argv[2], "--loop") == 0)))
    {
        bool loop = argc == 5;
        const char* in = argv[argc - 2];
        if (!Load(in, bytes))
            return Fail(std::string("cannot read ") + in);
        if (!tavsaudio::ReadWav(bytes, pcm, error))
            return Fail(std::string(in) + ": " + error);
        if (!Save(argv[argc - 1], tavsaudio::Encode(pcm, loop)))
            return Fail(std::string("cannot write ") + argv[argc - 1]);
        return 0;
    }
    if (command == "decode" && argc == 4)
    {
        if (!Load(argv[2], bytes))
            return Fail(std::string("cannot read ") + argv[2]);
        if (!tavsaudio::Decode(bytes, pcm, error))
            return Fail(std::string(argv[2]) + ": " + error);
        if (!Save(argv[3], tavsaudio::WriteWav(pcm.samples, pcm.sampleRate, 1)))
            return Fail(std::string("cannot write ") + argv[3]);
        return 0;
    }
    if (command == "synth" && argc == 4)
    {
        if (!tavsaudio::Synthesise(argv[2], pcm, error))
            return Fail(error);
        if (!Save(argv[3], tavsaudio::WriteWav(pcm.samples, pcm.sampleRate, 1)))
            return Fail(std::string("cannot write ") + argv[3]);
        return 0;
    }
    std::fputs(kUsage, stderr);
    return 2;
}

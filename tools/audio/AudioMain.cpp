// tavs-audio: encodes WAV files to the sample and stream format, decodes
// them back, and writes the synthesised sounds of the demo disc.
#include "tools/audio/DspAdpcm.h"
#include "tools/common/CommandLine.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

const char* const kUsage = "usage: tavs-audio encode [--loop] IN.wav OUT\n"
                           "       tavs-audio decode IN OUT.wav\n"
                           "       tavs-audio synth music|chime|click|pop OUT.wav\n";

// Status 1 stands for a file or sound that could not be processed; wrong arguments end with 2 and
// the usage text.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "tavs-audio: %s\n", message.c_str());
    return 1;
}

// Each command tests its name and its argument count together. A known command with the wrong
// count therefore matches no branch and falls through to the messages at the end, which pick the
// most specific complaint.
int Run(int argc, char** argv)
{
    if (argc == 2 && tavscli::IsHelp(argv[1]))
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 2)
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string command = argv[1];
    std::string error;
    tavsaudio::Bytes bytes;
    tavsaudio::Pcm pcm;
    // `--loop` is accepted only straight after `encode`. Counting the paths from the end suits
    // both forms: with five arguments the input is argv[3], with four it is argv[2].
    if (command == "encode" && (argc == 4 || (argc == 5 && std::strcmp(argv[2], "--loop") == 0)))
    {
        bool loop = argc == 5;
        const char* in = argv[argc - 2];
        if (!tavscli::ReadFile(in, bytes, error))
            return Fail(error);
        if (!tavsaudio::ReadWav(bytes, pcm, error))
            return Fail(std::string(in) + ": " + error);
        if (!tavscli::WriteFile(argv[argc - 1], tavsaudio::Encode(pcm, loop), error))
            return Fail(error);
        return 0;
    }
    if (command == "decode" && argc == 4)
    {
        if (!tavscli::ReadFile(argv[2], bytes, error))
            return Fail(error);
        if (!tavsaudio::Decode(bytes, pcm, error))
            return Fail(std::string(argv[2]) + ": " + error);
        // Decoding yields a single channel, hence the 1.
        if (!tavscli::WriteFile(argv[3], tavsaudio::WriteWav(pcm.samples, pcm.sampleRate, 1), error))
            return Fail(error);
        return 0;
    }
    if (command == "synth" && argc == 4)
    {
        if (!tavsaudio::Synthesise(argv[2], pcm, error))
            return Fail(error);
        if (!tavscli::WriteFile(argv[3], tavsaudio::WriteWav(pcm.samples, pcm.sampleRate, 1), error))
            return Fail(error);
        return 0;
    }
    // An empty command is allowed here: index 0 of an empty std::string reads its terminator. It
    // then ends up as an unknown command.
    if (command[0] == '-')
        std::fprintf(stderr, "tavs-audio: unknown option '%s'\n", command.c_str());
    else if (command != "encode" && command != "decode" && command != "synth")
        std::fprintf(stderr, "tavs-audio: unknown command '%s'\n", command.c_str());
    else if (argc >= 3 && argv[2][0] == '-' && std::strcmp(argv[2], "--loop") != 0)
        std::fprintf(stderr, "tavs-audio: unknown option '%s'\n", argv[2]);
    else
        std::fprintf(stderr, "tavs-audio: %s takes other arguments\n", command.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    return tavscli::GuardedMain("tavs-audio", Run, argc, argv);
}

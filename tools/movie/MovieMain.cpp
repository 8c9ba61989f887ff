// tavs-movie: makes a movie from PNG pictures and a WAV sound.
#include "tools/common/CommandLine.h"
#include "tools/movie/MovieWriter.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// Goes to stdout when help is asked for, and to stderr after a mistake in the arguments.
const char* const kUsage = "usage: tavs-movie [--rate FPS] [--quality Q] [--wav FILE] OUT FRAME.png...\n"
                           "       tavs-movie [--rate FPS] [--wav FILE] --logo FRAMES WIDTH HEIGHT OUT\n"
                           "  --rate FPS     frames a second (30 by default)\n"
                           "  --quality Q    JPEG quality 1 to 100 (85 by default)\n"
                           "  --wav FILE     the movie's sound (mixed to one channel)\n"
                           "  --logo         draw the demo logo instead of reading pictures\n";

int Run(int argc, char** argv);

} // namespace

int main(int argc, char** argv)
{
    return tavscli::GuardedMain("tavs-movie", Run, argc, argv);
}

namespace
{

// Returns 2 for a mistake on the command line, 1 when reading, building or writing fails, and 0
// for success or help. Words that are not options are collected first and interpreted after the
// loop, because --logo changes their meaning and may stand anywhere among them.
int Run(int argc, char** argv)
{
    using tavscli::ParseReal;
    tavsmovie::MovieSource source;
    std::string wav;
    bool logo = false;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        double number = 0;
        long long whole = 0;
        const char* value = nullptr;
        std::string error;
        const bool takesValue = arg == "--rate" || arg == "--quality" || arg == "--wav";
        // A missing value is caught once here for all three options, so their branches below can
        // use value directly.
        if (takesValue && !tavscli::TakeValue(argc, argv, i, value, error))
        {
            std::fprintf(stderr, "tavs-movie: %s\n%s", error.c_str(), kUsage);
            return 2;
        }
        if (arg == "--rate")
        {
            // The upper limit matches the one BuildMovie enforces; the lower one keeps out zero,
            // by which the sound positions would be divided.
            if (!ParseReal(value, 0.001, 120, number))
            {
                std::fprintf(stderr, "tavs-movie: --rate needs a number above 0 and at most 120, not '%s'\n", value);
                return 2;
            }
            source.frameRate = static_cast<float>(number);
        }
        else if (arg == "--quality")
        {
            if (!tavscli::ParseInteger(value, 1, 100, whole))
            {
                std::fprintf(stderr, "tavs-movie: %s\n", tavscli::NumberError("--quality", value, 1, 100).c_str());
                return 2;
            }
            source.quality = static_cast<int>(whole);
        }
        else if (arg == "--wav")
            wav = value;
        else if (arg == "--logo")
            logo = true;
        else if (tavscli::IsHelp(arg.c_str()))
        {
            // Help ends the run at once, so arguments after it are not examined.
            std::fputs(kUsage, stdout);
            return 0;
        }
        else if (arg.starts_with("-") && arg.size() > 1)
        {
            // A lone "-" does not get here; it is kept with the positional words.
            std::fprintf(stderr, "tavs-movie: unknown option %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
        else
            rest.push_back(arg);
    }
    std::string error;
    std::string output;
    if (logo)
    {
        long long frames = 0, width = 0, height = 0;
        // OUT comes last in this form but first when pictures are given, so the two forms pick the
        // output from opposite ends of rest.
        if (rest.size() != 4)
        {
            std::fprintf(stderr, "tavs-movie: --logo takes FRAMES WIDTH HEIGHT OUT\n%s", kUsage);
            return 2;
        }
        // Each row describes the word at the same index in rest. The out member is a reference, so
        // parsing fills frames, width and height directly.
        const struct
        {
            const char* what;
            long long low;
            long long high;
            long long& out;
        } kNumbers[] = {{"FRAMES", 1, 10000, frames}, {"WIDTH", 2, 2048, width}, {"HEIGHT", 2, 2048, height}};
        for (std::size_t n = 0; n < 3; ++n)
            if (!tavscli::ParseInteger(rest[n].c_str(), kNumbers[n].low, kNumbers[n].high, kNumbers[n].out))
            {
                std::fprintf(
                    stderr, "tavs-movie: %s\n",
                    tavscli::NumberError(kNumbers[n].what, rest[n].c_str(), kNumbers[n].low, kNumbers[n].high).c_str());
                return 2;
            }
        // The limits above make these casts lossless. An odd size such as 101 passes them, but
        // BuildMovie refuses it later.
        source.frames = tavsmovie::SynthesiseLogo(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                                  static_cast<int>(frames));
        output = rest[3];
    }
    else
    {
        if (rest.size() < 2)
        {
            std::fprintf(stderr, "tavs-movie: needs OUT and at least one FRAME.png\n%s", kUsage);
            return 2;
        }
        output = rest[0];
        // rest[0] is the output, so pictures start at 1 and play in the order given. All of them
        // are held in memory before encoding starts, and their sizes are first compared in
        // BuildMovie.
        for (std::size_t i = 1; i < rest.size(); ++i)
        {
            tavsmovie::Picture picture;
            if (!tavsmovie::ReadPng(rest[i], picture, error))
            {
                std::fprintf(stderr, "tavs-movie: %s\n", error.c_str());
                return 1;
            }
            source.frames.push_back(std::move(picture));
        }
    }
    if (!wav.empty())
    {
        tavsaudio::Bytes bytes;
        if (!tavscli::ReadFile(wav, bytes, error))
        {
            std::fprintf(stderr, "tavs-movie: %s\n", error.c_str());
            return 1;
        }
        if (!tavsaudio::ReadWav(bytes, source.sound, error))
        {
            std::fprintf(stderr, "tavs-movie: %s: %s\n", wav.c_str(), error.c_str());
            return 1;
        }
        // Set only once the sound is decoded. BuildMovie goes by this flag and not by the number
        // of samples, so a WAV without samples but with a valid rate still gives a silent track.
        source.hasSound = true;
    }
    tavsmovie::Bytes movie;
    if (!tavsmovie::BuildMovie(source, movie, error))
    {
        std::fprintf(stderr, "tavs-movie: %s\n", error.c_str());
        return 1;
    }
    // The output is written only after the whole movie is built, so a bad picture or sound leaves
    // an existing file as it was.
    if (!tavscli::WriteFile(output, movie, error))
    {
        std::fprintf(stderr, "tavs-movie: %s\n", error.c_str());
        return 1;
    }
    std::printf("tavs-movie: %zu frames, %zu bytes written to %s\n", source.frames.size(), movie.size(),
                output.c_str());
    return 0;
}

} // namespace

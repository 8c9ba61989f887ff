// tavs-movie: makes a movie from PNG pictures and a WAV sound.
#include "tools/movie/MovieWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

const char* const kUsage = "usage: tavs-movie [--rate FPS] [--quality Q] [--wav FILE] OUT FRAME.png...\n"
                           "       tavs-movie [--rate FPS] [--wav FILE] --logo FRAMES WIDTH HEIGHT OUT\n"
                           "  --rate FPS     frames a second (30 by default)\n"
                           "  --quality Q    JPEG quality 1 to 100 (85 by default)\n"
                           "  --wav FILE     the movie's sound (mixed to one channel)\n"
                           "  --logo         draw the demo logo instead of reading pictures\n";

bool ParseNumber(const char* text, double low, double high, double& out)
{
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != 0 || !(value >= low && value <= high))
        return false;
    out = value;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    tavsmovie::MovieSource source;
    std::string wav;
    bool logo = false;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        double number = 0;
        if ((arg == "--rate" || arg == "--quality" || arg == "--wav") && i + 1 >= argc)
        {
            std::fprintf(stderr, "tavs-movie: %s needs a value\n%s", arg.c_str(), kUsage);
            return 2;
        }
        if (arg == "--rate")
        {
            if (!ParseNumber(argv[++i], 0.001, 120, number))
            {
                std::fprintf(stderr, "tavs-movie: --rate needs a number above 0 and at most 120\n");
                return 2;
            }
            source.frameRate = static_cast<float>(number);
        }
        else if (arg == "--quality")
        {
            if (!ParseNumber(argv[++i], 1, 100, number))
            {
                std::fprintf(stderr, "tavs-movie: --quality needs a number from 1 to 100\n");
                return 2;
            }
            source.quality = static_cast<int>(number);
        }
        else if (arg == "--wav")
            wav = argv[++i];
        else if (arg == "--logo")
            logo = true;
        else if (arg == "--help")
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        else if (arg.starts_with("--"))
        {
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
        double frames = 0, width = 0, height = 0;
        if (rest.size() != 4 || !ParseNumber(rest[0].c_str(), 1, 10000, frames) ||
            !ParseNumber(rest[1].c_str(), 2, 2048, width) || !ParseNumber(rest[2].c_str(), 2, 2048, height))
        {
            std::fputs(kUsage, stderr);
            return 2;
        }
        source.frames = tavsmovie::SynthesiseLogo(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                                  static_cast<int>(frames));
        output = rest[3];
    }
    else
    {
        if (rest.size() < 2)
        {
            std::fputs(kUsage, stderr);
            return 2;
        }
        output = rest[0];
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
        std::ifstream in(wav, std::ios::binary);
        tavsaudio::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
        {
            std::fprintf(stderr, "tavs-movie: cannot read %s\n", wav.c_str());
            return 1;
        }
        if (!tavsaudio::ReadWav(bytes, source.sound, error))
        {
            std::fprintf(stderr, "tavs-movie: %s: %s\n", wav.c_str(), error.c_str());
            return 1;
        }
        source.hasSound = true;
    }
    tavsmovie::Bytes movie;
    if (!tavsmovie::BuildMovie(source, movie, error))
    {
        std::fprintf(stderr, "tavs-movie: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(output, std::ios::binary);
    out.write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
    if (!out)
    {
        std::fprintf(stderr, "tavs-movie: cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("tavs-movie: %zu frames, %zu bytes written to %s\n", source.frames.size(), movie.size(),
                output.c_str());
    return 0;
}

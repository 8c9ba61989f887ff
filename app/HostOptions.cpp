#include "app/HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace
{

bool ParseCount(const char* text, int& out)
{
    if (!text || !*text)
        return false;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != 0 || value < 1 || value > 100000000)
        return false;
    out = static_cast<int>(value);
    return true;
}

} // namespace

bool TakeHostOptions(int& argc, char** argv, HostOptions& options, std::string& error)
{
    int kept = argc > 0 ? 1 : 0;
    for (int i = kept; i < argc; ++i)
    {
        const char* arg = argv[i];
        if (std::strncmp(arg, "--", 2) != 0)
        {
            argv[kept++] = argv[i];
            continue;
        }
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc)
            {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (std::strcmp(arg, "--frames") == 0)
        {
            const char* text = value("--frames");
            if (!text)
                return false;
            if (!ParseCount(text, options.frames))
            {
                error = std::string("--frames needs a positive count, not '") + text + "'";
                return false;
            }
        }
        else if (std::strcmp(arg, "--disc") == 0)
        {
            const char* text = value("--disc");
            if (!text)
                return false;
            options.discFolder = text;
        }
        else if (std::strcmp(arg, "--nand") == 0)
        {
            const char* text = value("--nand");
            if (!text)
                return false;
            options.nandFolder = text;
        }
        else if (std::strcmp(arg, "--input") == 0)
        {
            const char* text = value("--input");
            if (!text)
                return false;
            options.inputFile = text;
        }
        else if (std::strcmp(arg, "--audio") == 0)
        {
            const char* text = value("--audio");
            if (!text)
                return false;
            if (std::strcmp(text, "none") != 0 && (std::strncmp(text, "wav:", 4) != 0 || text[4] == 0))
            {
                error = std::string("--audio needs wav:FILE or none, not '") + text + "'";
                return false;
            }
            options.audio = text;
        }
        else if (std::strcmp(arg, "--screens") == 0)
        {
            const char* text = value("--screens");
            if (!text)
                return false;
            options.screensFolder = text;
        }
        else if (std::strcmp(arg, "--screens-every") == 0)
        {
            const char* text = value("--screens-every");
            if (!text)
                return false;
            if (!ParseCount(text, options.screensEvery))
            {
                error = std::string("--screens-every needs a positive count, not '") + text + "'";
                return false;
            }
        }
        else if (std::strcmp(arg, "--fast") == 0)
        {
            options.fast = true;
        }
        else if (std::strcmp(arg, "--help") == 0)
        {
            options.help = true;
        }
        else
        {
            error = std::string("unknown host option '") + arg + "'";
            return false;
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return true;
}

/*
 * Takes the program's own switches out of argv in two passes, so that the game's start-up sees
 * what is left. TakeSimulateOptions has to run first: it passes over options it does not know,
 * while TakeHostOptions refuses unknown ones that begin with two dashes, "--ticks" among them.
 * Both passes slide the arguments they keep towards the front, then shorten argc and end the list
 * with a null pointer. On failure they return early with a message in error and argc not yet
 * shortened, though argv may already be rearranged, so the caller should stop there.
 */
#include "app/HostOptions.h"

#include "tools/common/CommandLine.h"

#include <cstring>

namespace
{

// Upper bound for frames and ticks alike; it fits an int, which makes the casts after parsing
// lossless.
constexpr long long kMostFrames = 100000000;
constexpr long long kTicksPerDay = 43200;

// Accepts 1 to kMostFrames. Zero is refused, so a frames value of 0 in the options still means
// that none was given.
bool ParseCount(const char* name, const char* text, int& out, std::string& error)
{
    long long value = 0;
    if (!tavscli::ParseInteger(text, 1, kMostFrames, value))
    {
        error = tavscli::NumberError(name, text, 1, kMostFrames);
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

} // namespace

bool TakeHostOptions(int& argc, char** argv, HostOptions& options, std::string& error)
{
    // The program's name stays in place; an empty command line keeps nothing. kept never runs
    // ahead of i, so writing to argv[kept] cannot overwrite an argument that is still to be read.
    int kept = argc > 0 ? 1 : 0;
    bool screensEveryGiven = false;
    for (int i = kept; i < argc; ++i)
    {
        const char* arg = argv[i];
        // "-h" is no game switch; it is taken as the host's help like "--help".
        if (std::strncmp(arg, "--", 2) != 0 && std::strcmp(arg, "-h") != 0)
        {
            argv[kept++] = argv[i];
            continue;
        }
        // Null means that the option has no usable value and that the caller must return false,
        // with the message already in error.
        auto value = [&](const char*) -> const char* {
            const char* text = nullptr;
            return tavscli::TakeValue(argc, argv, i, text, error) ? text : nullptr;
        };
        if (std::strcmp(arg, "--frames") == 0)
        {
            const char* text = value("--frames");
            if (!text)
                return false;
            if (!ParseCount("--frames", text, options.frames, error))
                return false;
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
            // "wav:" alone is refused because no file name follows it. text[4] is read only after
            // the first four characters matched, so it is at worst the closing zero.
            if (std::strcmp(text, "none") != 0 && std::strcmp(text, "device") != 0 &&
                (std::strncmp(text, "wav:", 4) != 0 || text[4] == 0))
            {
                error = std::string("--audio needs wav:FILE, device or none, not '") + text + "'";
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
            if (!ParseCount("--screens-every", text, options.screensEvery, error))
                return false;
            // A given 1 looks the same as the default 1, so the check after the loop needs this
            // flag to know that the option was there.
            screensEveryGiven = true;
        }
        else if (std::strcmp(arg, "--frame-times") == 0)
        {
            const char* text = value("--frame-times");
            if (!text)
                return false;
            options.frameTimesFile = text;
        }
        else if (std::strcmp(arg, "--fast") == 0)
        {
            options.fast = true;
        }
        else if (std::strcmp(arg, "--window") == 0)
        {
            options.window = true;
        }
        else if (std::strcmp(arg, "--window-events") == 0)
        {
            options.windowEvents = true;
        }
        else if (std::strcmp(arg, "--no-ui") == 0)
        {
            options.noUi = true;
        }
        else if (tavscli::IsHelp(arg))
        {
            // Parsing goes on after a help request, so a wrong option later in the line still
            // fails.
            options.help = true;
        }
        else
        {
            error = std::string("unknown host option '") + arg + "'";
            return false;
        }
    }
    // Checked after the loop so that the options may come in any order.
    if (options.windowEvents && (!options.window || options.inputFile.empty()))
    {
        error = "--window-events needs --window and --input FILE";
        return false;
    }
    if (screensEveryGiven && options.screensFolder.empty())
    {
        error = "--screens-every needs --screens DIR";
        return false;
    }
    argc = kept;
    // Keeps the rule that argv[argc] is null, now at the shortened length.
    argv[argc] = nullptr;
    return true;
}

bool TakeSimulateOptions(int& argc, char** argv, bool& simulate, HeadlessRunOptions& options, std::string& error)
{
    // The word counts only as the first argument. It is set before anything can fail, as main
    // picks the usage text by it even after an error. Without the word, argv is left untouched.
    simulate = argc > 1 && std::strcmp(argv[1], "simulate") == 0;
    if (!simulate)
        return true;
    // Starts at 1 to keep the program's name; the loop starts at 2, which drops the word
    // "simulate".
    int kept = 1;
    // A run's length is given once: as ticks or as game days.
    const char* length = nullptr;
    // Repeating the same option is allowed and the last value wins; mixing the two fails. "--ticks
    // 10 --days 1" is refused when "--days" is reached.
    auto oneLength = [&](const char* name) {
        if (length && std::strcmp(length, name) != 0)
        {
            error = std::string(name) + " and " + length + " both give the run's length; give one";
            return false;
        }
        length = name;
        return true;
    };
    for (int i = 2; i < argc; ++i)
    {
        const char* arg = argv[i];
        // Reads the option's value and checks it against both bounds, which are themselves
        // allowed.
        auto number = [&](const char* name, long long lowest, long long highest, long long& out) {
            const char* text = nullptr;
            if (!tavscli::TakeValue(argc, argv, i, text, error))
                return false;
            if (!tavscli::ParseInteger(text, lowest, highest, out))
            {
                error = tavscli::NumberError(name, text, lowest, highest);
                return false;
            }
            return true;
        };
        long long value = 0;
        if (std::strcmp(arg, "--ticks") == 0)
        {
            if (!oneLength("--ticks") || !number("--ticks", 0, kMostFrames, value))
                return false;
            options.ticks = static_cast<int>(value);
        }
        else if (std::strcmp(arg, "--days") == 0)
        {
            // A game day is 43,200 ticks of two game seconds.
            if (!oneLength("--days") || !number("--days", 0, kMostFrames / kTicksPerDay, value))
                return false;
            options.ticks = static_cast<int>(value * kTicksPerDay);
        }
        else if (std::strcmp(arg, "--seed") == 0)
        {
            // The full range of a 32-bit unsigned number, which is why values are parsed as long
            // long.
            if (!number("--seed", 0, 0xFFFFFFFFll, value))
                return false;
            options.seed = static_cast<unsigned int>(value);
        }
        else if (std::strcmp(arg, "--house") == 0)
        {
            if (!number("--house", 1, 75, value))
                return false;
            options.house = static_cast<int>(value);
        }
        else if (std::strcmp(arg, "--report-every") == 0)
        {
            // At most 8064 hours; 0 is allowed and still turns the trace on.
            if (!number("--report-every", 0, 24 * 28 * 12, value))
                return false;
            options.reportEveryHours = static_cast<int>(value);
            options.trace = true;
        }
        else if (std::strcmp(arg, "--trace") == 0)
            options.trace = true;
        else if (std::strcmp(arg, "--save") == 0)
            options.save = true;
        else if (std::strcmp(arg, "--new-game") == 0)
            options.newGame = true;
        else if (std::strcmp(arg, "--promise") == 0)
            options.promise = true;
        else if (std::strcmp(arg, "--select") == 0)
        {
            const char* text = nullptr;
            if (!tavscli::TakeValue(argc, argv, i, text, error))
                return false;
            options.select = text;
        }
        else
            argv[kept++] = argv[i];
    }
    // What is left, the host's options and their values included, goes on to TakeHostOptions in
    // its old order.
    argc = kept;
    argv[argc] = nullptr;
    return true;
}

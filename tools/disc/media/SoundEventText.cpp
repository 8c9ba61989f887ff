/*
 * Compiles sound-event text into event fields and an optional track program, and a folder of such
 * files into resources. CompileSoundEventText reads one field a line until "program", then hands
 * all the remaining text to AssembleTrack. CompileSoundFolder runs it on each ".sound" file and
 * adds one event resource, plus a track resource when the program isn't empty. The two resources
 * are tied only by the id hashed from NAME.track, which both functions must form alike.
 */
#include "tools/disc/media/SoundEventText.h"

#include "tools/disc/media/TrackAssembler.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tavsdisc
{

namespace
{

// Ties a text key to its largest value and to the member that receives it, so a plain one-byte
// field needs only a row in the table.
struct Field
{
    const char* key;
    long long most;
    std::uint8_t ESoundEventFields::*byte;
};

// The one-byte fields at the widths the event keeps of them.
const Field kFields[] = {
    {"args", 2, &ESoundEventFields::argumentType},  {"priority", 31, &ESoundEventFields::duckingPriority},
    {"group", 3, &ESoundEventFields::controlGroup}, {"chance", 100, &ESoundEventFields::playChance},
    {"loop", 1, &ESoundEventFields::looping},       {"duck", 3, &ESoundEventFields::duckedGroups},
    {"noretrigger", 1, &ESoundEventFields::option}, {"superduck", 255, &ESoundEventFields::silenceWhenDucking},
};

// Accepts decimal, "0x" hexadecimal and leading-zero octal, and only when the whole token is used.
// `out` may be written even when the range check fails, so use it only after true.
bool Number(const std::string& s, long long most, long long& out)
{
    std::size_t used = 0;
    try
    {
        out = std::stoll(s, &used, 0);
    }
    catch (...)
    {
        return false;
    }
    return used == s.size() && out >= 0 && out <= most;
}

} // namespace

bool CompileSoundEventText(const std::string& name, const std::string& text, SoundEventSource& event,
                           std::vector<std::uint32_t>& program, std::string& error)
{
    event = SoundEventSource{};
    program.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        // Blank and comment lines count too, so the number matches the file as an editor shows it.
        ++number;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        // Without a '#', find gives npos and substr keeps the whole line.
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> tokens;
        for (std::string w; words >> w;)
            tokens.push_back(w);
        if (tokens.empty())
            continue;
        const std::string& key = tokens[0];
        if (key == "program")
        {
            if (tokens.size() != 1)
                return fail("the program starts on the next line");
            // Takes everything after the "program" line, later "#" comments included, and leaves
            // the stream empty. That is why the loop ends with the break below.
            std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string why;
            if (!AssembleTrack(rest, program, why))
            {
                // The assembler counts from the program's first line.
                long long at = 0;
                if (why.rfind("line ", 0) == 0 && Number(why.substr(5, why.find(':') - 5), 1LL << 40, at))
                    why = "line " + std::to_string(number + at) + why.substr(why.find(':'));
                error = why;
                return false;
            }
            if (program.empty())
                return fail("a program of no instructions");
            // CompileSoundFolder gives the track resource its id from the same string; change one
            // and the event points at nothing.
            event.soundTrackId = ResourceId(name + ".track");
            break;
        }
        if (key == "list")
        {
            std::vector<SoundEventSource::Patch> patches;
            for (std::size_t i = 1; i < tokens.size(); ++i)
            {
                // "stream:wind" fills the stream id and leaves the sample id 0; a plain name does
                // the reverse. The 7 is the length of "stream:". With nothing after it, the token
                // still holds a colon and falls through to the error.
                const std::string& p = tokens[i];
                if (p.rfind("stream:", 0) == 0 && p.size() > 7)
                    patches.push_back({ResourceId(p.substr(7)), 0});
                else if (p.find(':') == std::string::npos)
                    patches.push_back({0, ResourceId(p)});
                else
                    return fail("'" + p + "' is neither a sample nor stream:NAME");
            }
            event.hitLists.push_back(std::move(patches));
            continue;
        }
        long long a = 0;
        long long b = 0;
        if (key == "type")
        {
            if (tokens.size() != 2 || !Number(tokens[1], 31, a))
                return fail("type takes a number 0 to 31");
            event.eventType = static_cast<std::uint8_t>(a);
            continue;
        }
        if (key == "volume")
        {
            if (tokens.size() != 2 || !Number(tokens[1], 0xFFFF, a))
                return fail("volume takes a number 0 to 65535 (1024 is full)");
            event.volume = static_cast<std::uint16_t>(a);
            continue;
        }
        if (key == "range")
        {
            if (tokens.size() != 3 || !Number(tokens[1], 255, a) || !Number(tokens[2], 255, b))
                return fail("range takes two numbers 0 to 255");
            event.minRange = static_cast<std::uint8_t>(a);
            event.maxRange = static_cast<std::uint8_t>(b);
            continue;
        }
        // Keys with their own shape were handled above, so a name not found here is unknown.
        const Field* field =
            std::find_if(std::begin(kFields), std::end(kFields), [&](const Field& f) { return key == f.key; });
        if (field == std::end(kFields))
            return fail("unknown field '" + key + "'");
        if (tokens.size() != 2 || !Number(tokens[1], field->most, a))
            return fail(key + " takes a number 0 to " + std::to_string(field->most));
        // No row's limit exceeds 255, so the cast loses nothing.
        event.*(field->byte) = static_cast<std::uint8_t>(a);
    }
    return true;
}

bool CompileSoundFolder(const std::filesystem::path& folder, std::vector<CompanionResource>& out, std::string& error)
{
    std::vector<std::filesystem::path> files;
    // With the error_code form, a missing folder gives an empty range instead of an exception, so
    // it compiles to no resources and returns true.
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".sound")
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the order of the resources, and which error
    // comes first, repeatable.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that couldn't be opened has its fail bit set without end-of-file, which tells it
        // apart from an empty one.
        if (!in && !in.eof())
        {
            error = "cannot read " + file.string();
            return false;
        }
        const std::string name = file.stem().string();
        SoundEventSource event;
        std::vector<std::uint32_t> program;
        if (!CompileSoundEventText(name, text, event, program, error))
        {
            // Puts the path in front of the line and reason. Resources of the files before this
            // one stay in `out`.
            error = file.string() + ": " + error;
            return false;
        }
        out.push_back({"soundevents", Resource{ResourceId(name), MakeResourceData(*FindTypeFormat("soundevents"),
                                                                                  SoundEventPayload(event))}});
        if (!program.empty())
            out.push_back({"soundtrackdatas",
                           Resource{ResourceId(name + ".track"),
                                    MakeResourceData(*FindTypeFormat("soundtrackdatas"), SoundTrackPayload(program))}});
    }
    return true;
}

} // namespace tavsdisc

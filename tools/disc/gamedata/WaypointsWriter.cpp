/*
 * Two separate steps: CompileWaypointsText reads statements into a WaypointsDesc, and
 * WriteWaypoints turns such a description into bytes. The text is read in one pass, so a link can
 * name only waypoints made on earlier lines. The binary form holds the count, then all positions,
 * then all link lists, with both blocks in the order of the records. The limit on links is checked
 * in both steps, as a description need not come from the text.
 */
#include "tools/disc/gamedata/WaypointsWriter.h"

#include "foundation/io/ByteOrder.h"
#include "simulation/world/traffic/WaypointsFormat.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <sstream>

namespace tavsdisc
{

namespace
{

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    std::uint8_t word[4];
    WriteU32LE(word, value);
    out.insert(out.end(), word, word + 4);
}

// Stores the float's bit pattern unchanged, in the same byte order as the integers.
void PutF32(std::vector<std::uint8_t>& out, float value)
{
    PutU32(out, std::bit_cast<std::uint32_t>(value));
}

bool ParseKind(const std::string& word, std::uint8_t& code)
{
    static const std::map<std::string, int> kNames = {
        {"street", 0}, {"entrance", 1}, {"sidewalk", 3}, {"path", 4}, {"main", 8}};
    if (const auto at = kNames.find(word); at != kNames.end())
    {
        code = static_cast<std::uint8_t>(at->second);
        return true;
    }
    // A kind without a name can be given as a decimal number: "3" means the same as "sidewalk".
    // The end-of-input test refuses words such as "3x", where reading stops early.
    std::istringstream in(word);
    unsigned int value = 0;
    if (!(in >> value) || !in.eof() || value > 255)
        return false;
    code = static_cast<std::uint8_t>(value);
    return true;
}

} // namespace

// A record takes 17 bytes in the first block and 5 plus 4 for each link in the second, so two
// waypoints linked both ways give 4 + 34 + 18 = 56 bytes. On failure the buffer keeps the part
// already written.
bool WriteWaypoints(const WaypointsDesc& desc, std::vector<std::uint8_t>& out, std::string& error)
{
    out.clear();
    PutU32(out, static_cast<std::uint32_t>(desc.records.size()));
    for (const WaypointRecord& record : desc.records)
    {
        PutU32(out, record.name);
        // The tile y is stored before the tile x.
        PutF32(out, record.y);
        PutF32(out, record.x);
        PutF32(out, record.height);
        out.push_back(record.code);
    }
    for (const WaypointRecord& record : desc.records)
    {
        // The link count is stored in a single byte, so a longer list would be cut to a wrong
        // count and shift everything read after it.
        if (record.links.size() > static_cast<std::size_t>(waypointsformat::kMaxLinks))
        {
            error = "waypoint " + std::to_string(record.name) + " has " + std::to_string(record.links.size()) +
                    " links, at most 255 fit";
            return false;
        }
        PutU32(out, record.name);
        out.push_back(static_cast<std::uint8_t>(record.links.size()));
        for (std::uint32_t to : record.links)
            PutU32(out, to);
    }
    return true;
}

bool CompileWaypointsText(const std::string& text, WaypointsDesc& desc, std::string& error)
{
    desc = WaypointsDesc();
    // Maps a name to its index in desc.records; an index stays valid when the vector grows and
    // moves its elements, which a pointer would not.
    std::map<std::uint32_t, std::size_t> byName;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    const auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    // Returns false for a name already taken and leaves the first waypoint unchanged.
    const auto add = [&](std::uint32_t name, float x, float y, float h, std::uint8_t code) {
        if (byName.count(name))
            return false;
        byName[name] = desc.records.size();
        WaypointRecord record;
        record.name = name;
        record.x = x;
        record.y = y;
        record.height = h;
        record.code = code;
        desc.records.push_back(record);
        return true;
    };
    // Makes one direction only and fails if either end is unknown. A repeated link counts as
    // success but is stored once, so overlapping statements do no harm.
    const auto connect = [&](std::uint32_t from, std::uint32_t to) {
        const auto a = byName.find(from);
        if (a == byName.end() || !byName.count(to))
            return false;
        auto& links = desc.records[a->second].links;
        if (std::find(links.begin(), links.end(), to) == links.end())
            links.push_back(to);
        return true;
    };
    while (std::getline(lines, line))
    {
        // Counted before blank and comment lines are skipped, so that messages give the true line
        // of the text.
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word))
            continue;
        std::string kind;
        if (word == "point")
        {
            std::uint32_t name = 0;
            float x = 0, y = 0, h = 0;
            std::uint8_t code = 0;
            if (!(in >> name >> x >> y >> h >> kind) || !ParseKind(kind, code))
                return fail("point takes NAME X Y H KIND");
            if (!add(name, x, y, h, code))
                return fail("waypoint " + std::to_string(name) + " is named twice");
        }
        else if (word == "row")
        {
            std::uint32_t name = 0;
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0, h = 0;
            int count = 0;
            std::uint8_t code = 0;
            // At least two points are needed because the spacing below divides by count - 1.
            if (!(in >> name >> x0 >> y0 >> x1 >> y1 >> h >> count >> kind) || !ParseKind(kind, code) || count < 2 ||
                count > 10000)
                return fail("row takes NAME X0 Y0 X1 Y1 H COUNT KIND, COUNT 2 to 10000");
            for (int i = 0; i < count; ++i)
            {
                // Runs from exactly 0 to exactly 1, so both ends are included: a row named 100
                // with COUNT 5 from x 0 to x 8 makes waypoints 100 to 104 at 0, 2, 4, 6 and 8.
                const float t = static_cast<float>(i) / static_cast<float>(count - 1);
                const std::uint32_t at = name + static_cast<std::uint32_t>(i);
                if (!add(at, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, h, code))
                    return fail("waypoint " + std::to_string(at) + " is named twice");
                if (i > 0)
                {
                    // The results can be ignored, since both waypoints were added just before.
                    connect(at - 1, at);
                    connect(at, at - 1);
                }
            }
        }
        else if (word == "link" || word == "oneway")
        {
            std::vector<std::uint32_t> chain;
            std::uint32_t name = 0;
            while (in >> name)
                chain.push_back(name);
            // The loop above stops at the end of the line or at a word that isn't a number; only
            // the first sets eof, so "link 1 2 x" is refused.
            if (!in.eof() || chain.size() < 2 || (word == "oneway" && chain.size() != 2))
                return fail(word == "link" ? "link takes two names or more" : "oneway takes two names");
            // Joins neighbours only: "link 1 2 3" ties 1 with 2 and 2 with 3, both ways, but not 3
            // with 1.
            for (std::size_t i = 1; i < chain.size(); ++i)
            {
                if (!connect(chain[i - 1], chain[i]) || (word == "link" && !connect(chain[i], chain[i - 1])))
                    return fail("a link names a waypoint not yet made");
            }
        }
        else
            return fail("unknown statement '" + word + "'");
        // Catches words left over after a complete point or row.
        if (in >> word)
            return fail("unexpected '" + word + "'");
    }
    // Links to one waypoint's list can come from many lines, so the total is known only here; the
    // message then carries the number of the last line read.
    for (const WaypointRecord& record : desc.records)
        if (record.links.size() > static_cast<std::size_t>(waypointsformat::kMaxLinks))
            return fail("waypoint " + std::to_string(record.name) + " has more than 255 links");
    return true;
}

} // namespace tavsdisc

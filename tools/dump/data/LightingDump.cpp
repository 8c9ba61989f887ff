/*
 * Reads one lighting sequence through the level's own reader and appends it to the caller's text,
 * with a block of five lines for each entry in table order. When the reader refuses the table, its
 * reason is the whole result and no entry is printed. The helpers return strings, so that several
 * colours and flag names can be joined into one line.
 */
#include "tools/dump/data/LightingDump.h"

#include "level/lights/LightingSequence.h"

#include <cstdarg>
#include <cstdio>

namespace lightingdump
{
namespace
{

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...)
{
    // The text is cut at 511 characters and still terminated, so a long name costs the end of its
    // line and cannot overrun the buffer.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    return line;
}

std::string Colour(const char* name, const EVec3& c, float intensity)
{
    return Format(" %s %g %g %g x %g", name, static_cast<double>(c.x), static_cast<double>(c.y),
                  static_cast<double>(c.z), static_cast<double>(intensity));
}

// Bits 0 to 2 have names, and the rest goes out as one hex number so that an unnamed bit still
// shows. For example, 0xB gives "sun-lit,after-sunrise,0x8" and 0 gives "-".
std::string Flags(unsigned flags)
{
    std::string out;
    const char* const names[] = {"sun-lit", "after-sunrise", "after-sunset"};
    for (unsigned bit = 0; bit < 3; ++bit)
        if (flags & (1u << bit))
            out += std::string(out.empty() ? "" : ",") + names[bit];
    if (flags & ~7u)
        out += Format("%s0x%X", out.empty() ? "" : ",", flags & ~7u);
    return out.empty() ? "-" : out;
}

} // namespace

bool DescribeLighting(const EQTableSet& world, const char* sequence, std::string& out)
{
    Level::LightingSequence table;
    EReadReason reason;
    if (!Level::ReadLightingSequence(&world, sequence, table, reason))
    {
        out += std::string(reason.GetText()) + "\n";
        return false;
    }
    out += Format("\"%s\" row \"%s\": %zu entries\n", lightingformat::kSequenceTable, sequence, table.entries.size());
    for (std::size_t i = 0; i < table.entries.size(); ++i)
    {
        const Level::LightingEntry& e = table.entries[i];
        out += Format("  entry %zu at %g hours flags %s dimmer %g\n", i, static_cast<double>(e.time),
                      Flags(e.flags).c_str(), static_cast<double>(e.pointLightDimmer));
        // Colour begins with a space of its own, so three spaces here line up with the four that
        // start the next lines.
        out += "   " + Colour("ambient", e.ambientColour, e.ambientIntensity) +
               Colour("ambient2", e.ambient2Colour, e.ambient2Intensity) + "\n";
        out += Format("    sun elevation %g azimuth %g", static_cast<double>(e.sunElevation),
                      static_cast<double>(e.sunAzimuth)) +
               Colour("colour", e.sunColour, e.sunIntensity) + "\n";
        out += Format("    moon elevation %g azimuth %g", static_cast<double>(e.moonElevation),
                      static_cast<double>(e.moonAzimuth)) +
               Colour("colour", e.moonColour, e.moonIntensity) + "\n";
        out += "   " + Colour("sky", e.sky.directionalColour, e.sky.directionalIntensity) +
               Colour("sky-ambient", e.sky.ambientColour, e.sky.ambientIntensity) + "\n";
    }
    return true;
}

} // namespace lightingdump

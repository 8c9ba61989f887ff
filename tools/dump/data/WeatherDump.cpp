/*
 * Renders weather data as text from two sources: the raw bytes of the effects file, and a record
 * already read from a save. The two functions share no state.
 */
#include "tools/dump/data/WeatherDump.h"

#include "level/weather/WeatherData.h"
#include "tools/disc/level/WeatherWriter.h"

#include <cstdio>

namespace weatherdump
{

bool DescribeWeatherEffects(const std::vector<unsigned char>& bytes, std::string& out, std::string& error)
{
    std::vector<Weather::TimeOfDaySequence> read;
    EReadReason reason;
    // This read decides refusal and supplies the state count; the entries' text comes from a
    // second pass over the same bytes by the writer's describer.
    if (!Weather::ReadWeatherEffects(bytes.data(), bytes.size(), read, reason))
    {
        error = reason.GetText();
        return false;
    }
    char line[96];
    std::snprintf(line, sizeof line, "weather effects: %zu bytes, %zu states\n", bytes.size(), read.size());
    out = line;
    out += tavsdisc::DescribeWeatherEffects(bytes.data(), bytes.size());
    return true;
}

std::string DescribeWeatherRecord(const Weather::WeatherRecord& record, int version)
{
    static const char* const kKinds[] = {"change", "same wind", "earthquake"};
    std::string out;
    char line[128];
    int held = 0;
    // Counts with the same four-field test that the loop below uses to skip, so the heading agrees
    // with the lines printed. Change both together.
    for (const Weather::WeatherEvent& event : record.events)
        held += event.time != 0 || event.kind != 0 || event.windLevel != 0 || event.rainLevel != 0 ? 1 : 0;
    std::snprintf(line, sizeof line, "  weather: %d events besides zero records\n", held);
    out += line;
    for (const Weather::WeatherEvent& event : record.events)
    {
        if (event.time == 0 && event.kind == 0 && event.windLevel == 0 && event.rainLevel == 0)
            continue;
        // The range test guards the index into kKinds: kinds 0 to 2 are named, 3 prints "unknown
        // kind".
        std::snprintf(line, sizeof line, "    at %d: %s, wind %u, rain %u\n", event.time,
                      event.kind >= 0 && event.kind <= 2 ? kKinds[event.kind] : "unknown kind", event.windLevel,
                      event.rainLevel);
        out += line;
    }
    // For a version below kStateVersion the state, step and damage are left out of the text.
    if (version >= weatherformat::kStateVersion)
    {
        std::snprintf(line, sizeof line, "    state type %d step %d, damage held %g %g %g %g\n", record.stateType,
                      record.stepIndex, static_cast<double>(record.accumulators[0]),
                      static_cast<double>(record.accumulators[1]), static_cast<double>(record.accumulators[2]),
                      static_cast<double>(record.accumulators[3]));
        out += line;
    }
    return out;
}

} // namespace weatherdump

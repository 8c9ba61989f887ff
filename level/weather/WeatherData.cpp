/*
 * Turns the two weather files into tables and samples the time-of-day curves. ReadWeatherEffects
 * parses binary blocks and hands them over only when the four are complete, while
 * ReadMidLotWeather goes line by line and keeps what it can. Sample finds the neighbouring entries
 * with GetEntries, gets the fraction from wrapTimeAndCalcInterp and blends them with Interpolate.
 * Entries are expected in ascending time, as the search stops at the first later one.
 */
#include "level/weather/WeatherData.h"

#include "engine/resource/EResourceManager.h"
#include "foundation/io/ByteOrder.h"
#include "level/weather/WeatherFormat.h"

#include <cstring>

namespace Weather
{

namespace
{

float FloatAt(const unsigned char* entry, unsigned word)
{
    // The index counts 32-bit words, hence the factor 4. Copying the bits with memcpy reinterprets
    // them as a float without breaking the aliasing rules.
    const unsigned int bits = ReadU32LE(entry + 4 * word);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

TimeOfDayEffectEntry TimeOfDayEffectEntry::Interpolate(const TimeOfDayEffectEntry& a, const TimeOfDayEffectEntry& b,
                                                       float f)
{
    auto mix = [f](float x, float y) { return x + (y - x) * f; };
    // Starting from a copy of a keeps a's time in the result. The fraction is not clamped, so
    // values outside 0 to 1 extrapolate.
    TimeOfDayEffectEntry out = a;
    out.fogColour = EVec4(mix(a.fogColour.x, b.fogColour.x), mix(a.fogColour.y, b.fogColour.y),
                          mix(a.fogColour.z, b.fogColour.z), mix(a.fogColour.w, b.fogColour.w));
    out.fogIntensity = mix(a.fogIntensity, b.fogIntensity);
    out.fogStart = mix(a.fogStart, b.fogStart);
    out.fogEnd = mix(a.fogEnd, b.fogEnd);
    out.frameAmp = mix(a.frameAmp, b.frameAmp);
    out.bloomThreshold = mix(a.bloomThreshold, b.bloomThreshold);
    out.bloomAmp = mix(a.bloomAmp, b.bloomAmp);
    return out;
}

float wrapTimeAndCalcInterp(float& t0, float& t1, float& t)
{
    if (t1 <= t0)
    {
        // t is tested before t1 moves, or evening times would be shifted too. From 72000 to 21600
        // at t = 3600, t becomes 90000 and t1 108000, giving 18000 / 36000 = 0.5; at t = 80000, t
        // stays and the result is 8000 / 36000, about 0.22.
        if (t < t1)
            t += 86400.0f;
        t1 += 86400.0f;
    }
    // A pair of one time (a one-entry curve) has no span to divide.
    return t1 > t0 ? (t - t0) / (t1 - t0) : 0.0f;
}

void TimeOfDaySequence::GetEntries(unsigned int t, int& previous, int& next) const
{
    const std::size_t n = entries.size();
    previous = next = 0;
    if (n == 0)
        return;
    std::size_t i = 0;
    while (i < n && entries[i].time <= t)
        ++i;
    // Adding n - 1 instead of subtracting 1 avoids unsigned underflow at i = 0. With times 21600,
    // 43200 and 72000, t = 50000 gives 1 and 2, while t = 3600 (i = 0) and t = 80000 (i = 3) both
    // give 2 and 0, the pair across midnight.
    previous = static_cast<int>((i + n - 1) % n);
    next = static_cast<int>(i % n);
}

TimeOfDayEffectEntry TimeOfDaySequence::Sample(float t) const
{
    if (entries.empty())
        return TimeOfDayEffectEntry();
    int p = 0;
    int q = 0;
    // Entry times are whole seconds, so dropping the fraction does not change the pair; the full t
    // still goes into the interpolation below. The test also keeps a negative value out of the
    // unsigned cast.
    GetEntries(t > 0.0f ? static_cast<unsigned int>(t) : 0u, p, q);
    const TimeOfDayEffectEntry& a = entries[static_cast<std::size_t>(p)];
    const TimeOfDayEffectEntry& b = entries[static_cast<std::size_t>(q)];
    float t0 = static_cast<float>(a.time);
    float t1 = static_cast<float>(b.time);
    const float f = wrapTimeAndCalcInterp(t0, t1, t);
    return TimeOfDayEffectEntry::Interpolate(a, b, f);
}

bool ReadWeatherEffects(const unsigned char* data, std::size_t size, std::vector<TimeOfDaySequence>& out,
                        EReadReason& reason)
{
    using namespace weatherformat;
    // Blocks gather in a local list, so a refusal in a later block leaves the caller's list
    // untouched.
    std::vector<TimeOfDaySequence> read;
    std::size_t at = 0;
    for (int block = 0; block < kBlockCount; ++block)
    {
        // The subtraction cannot wrap, since at moves only over bytes already checked against
        // size.
        if (size - at < kBlockHeadWords * 4)
        {
            reason.Set(EReadCode::kTruncated, at, "weather effects: %zu bytes hold %d of the %d blocks", size, block,
                       kBlockCount);
            return false;
        }
        TimeOfDaySequence sequence;
        sequence.type = static_cast<int>(ReadU32LE(data + at));
        const unsigned int count = ReadU32LE(data + at + 4);
        at += kBlockHeadWords * 4;
        // The count is checked against the bytes that are left before
        // anything is sized by it.
        const std::size_t room = (size - at) / kEntryBytes;
        // Comparing with a quotient avoids the overflow that count times the entry size could
        // have. With 400 bytes left and 180 per entry, room is 2 and a count of 3 is refused.
        if (count > room)
        {
            // The reader is already past the block head, so at - 4 is the offset of the count word
            // itself.
            reason.Set(EReadCode::kBadCount, at - 4,
                       "weather effects: block %d counts %u entries of %u bytes, the %zu bytes left hold %zu", block,
                       count, kEntryBytes, size - at, room);
            return false;
        }
        sequence.entries.reserve(count);
        for (unsigned int i = 0; i < count; ++i, at += kEntryBytes)
        {
            const unsigned char* entry = data + at;
            TimeOfDayEffectEntry e;
            e.time = ReadU32LE(entry + 4 * kTime);
            e.fogIntensity = FloatAt(entry, kFogIntensity);
            // The file stores three colour words; the fourth component is fixed at 1. The sun,
            // moon, sky and other lighting words of the entry are skipped.
            e.fogColour =
                EVec4(FloatAt(entry, kFogColour), FloatAt(entry, kFogColour + 1), FloatAt(entry, kFogColour + 2), 1.0f);
            e.fogStart = FloatAt(entry, kFogStart);
            e.fogEnd = FloatAt(entry, kFogEnd);
            e.bloomAmp = FloatAt(entry, kBloomAmp);
            e.bloomThreshold = FloatAt(entry, kBloomThreshold);
            e.frameAmp = FloatAt(entry, kFrameAmp);
            sequence.entries.push_back(e);
        }
        read.push_back(std::move(sequence));
    }
    out = std::move(read);
    return true;
}

std::vector<TimeOfDaySequence> DefaultWeatherEffects()
{
    std::vector<TimeOfDaySequence> sequences(weatherformat::kBlockCount);
    for (int type = 0; type < weatherformat::kBlockCount; ++type)
    {
        sequences[static_cast<std::size_t>(type)].type = type;
        // A single entry is its own neighbour on both sides, so Sample gives these default values
        // at any time of day.
        sequences[static_cast<std::size_t>(type)].entries.push_back(TimeOfDayEffectEntry{});
    }
    return sequences;
}

int ReadMidLotWeather(const char* text, std::size_t size, std::map<unsigned int, MidLotAnim>& out,
                      std::vector<std::string>* dropped)
{
    if (!text)
        return 0;
    if (const void* nul = std::memchr(text, 0, size))
        size = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
    int added = 0;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at < size)
    {
        const std::size_t start = at;
        while (at < size && text[at] != '\r' && text[at] != '\n')
            ++at;
        const std::size_t length = at - start;
        // A run of line ends is one line end.
        while (at < size && (text[at] == '\r' || text[at] == '\n'))
            ++at;
        ++lineNumber;
        if (length >= weatherformat::kMaxLineLength)
        {
            if (dropped)
                dropped->push_back("line " + std::to_string(lineNumber) + ": " + std::to_string(length) +
                                   " characters, at most " + std::to_string(weatherformat::kMaxLineLength - 1) +
                                   " are read; the line is dropped");
            continue;
        }
        std::vector<std::string> fields;
        std::string field;
        for (std::size_t i = start; i < start + length; ++i)
        {
            if (text[i] == ';')
            {
                fields.push_back(field);
                field.clear();
            }
            else
                field += text[i];
        }
        // The last field has no semicolon after it and is added here. Empty fields are kept so
        // that later ones hold their place: "m;;b" leaves animIds[0] at 0 and puts b's id in
        // animIds[1].
        fields.push_back(field);
        if (fields.size() < 2)
            continue;
        MidLotAnim anim;
        // An empty name stands for no model and no animation.
        auto id = [](const std::string& name) { return name.empty() ? 0u : EResourceManager::CalcId(name.c_str()); };
        anim.modelId = id(fields[0]);
        // The bound stops at the fields present: three fields fill two animations and leave the
        // other two at 0. Fields past the fifth are ignored.
        for (std::size_t i = 0; i < 4 && i + 2 <= fields.size(); ++i)
            anim.animIds[i] = id(fields[i + 1]);
        // The first line for a model wins, also over later calls, because out is not cleared here.
        // Such repeats, and lines without a model name, are skipped without a note in dropped.
        if (anim.modelId == 0 || out.count(anim.modelId) != 0)
            continue;
        out.emplace(anim.modelId, anim);
        ++added;
    }
    return added;
}

} // namespace Weather

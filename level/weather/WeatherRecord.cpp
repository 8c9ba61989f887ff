/*
 * Carries the weather's part of a save through one routine, in the same field order for reading
 * and writing, and gives its length by version; a field added to one function has to be counted in
 * the other.
 */
#include "level/weather/WeatherRecord.h"

#include "simulation/base/save/ReconBuffer.h"

#include <cmath>
#include <cstring>

namespace Weather
{

void WeatherRecord::DoStream(ReconBuffer* stream, int version)
{
    for (WeatherEvent& event : events)
    {
        stream->Recon32(&event.time);
        stream->Recon16(&event.kind);
        stream->Recon8(&event.windLevel);
        stream->Recon8(&event.rainLevel);
    }
    // Records below this version end after the events, so the members that follow keep the values
    // they already had.
    if (version < weatherformat::kStateVersion)
        return;
    stream->Recon32(&stateType);
    stream->Recon32(&stepIndex);
    for (int t = 0; t < 4; ++t)
    {
        int bits = 0;
        std::memcpy(&bits, &accumulators[t], sizeof bits);
        stream->Recon32(&bits);
        // Only a healthy read goes on to store the word; when writing, the member stays as it is.
        if (stream->Failed() || !stream->IsReading())
            continue;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
        {
            stream->Refuse(EReadCode::kBadValue,
                           "weather: damage accumulator %d holds the word %08X, not a finite number", t,
                           static_cast<unsigned>(bits));
            return;
        }
        accumulators[t] = value;
    }
}

int WeatherRecord::Size(int version)
{
    using namespace weatherformat;
    return kEventCount * kEventSize + (version >= kStateVersion ? kStateSize : 0);
}

} // namespace Weather

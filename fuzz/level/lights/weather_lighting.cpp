// The world lighting's day curves from any "WEATHER_BIN" bytes: a file read
// whole gives four states of at least one key each, a refused one the four
// default states; a lighting read again holds the same keys, and whatever
// was read answers every hour and every state without reading outside its
// keys. The operations read again, read a prefix, raise the first block's
// count, and interpolate at an hour in a state.
#include "fuzz/FuzzOps.h"
#include "level/lights/WorldLighting.h"

#include <cstdint>
#include <vector>

namespace
{

std::size_t Keys(const WorldLighting& lighting)
{
    std::size_t n = 0;
    for (const auto& sequence : lighting.GetSunMoonSequences())
    {
        fuzzops::Check(!sequence->entries.empty(), "every state has a key");
        n += sequence->entries.size();
    }
    return n;
}

bool Read(WorldLighting& lighting, const std::uint8_t* data, std::size_t size)
{
    EReadReason reason;
    const bool ok = lighting.ReadSunMoonLightingData(data, size, reason);
    fuzzops::Check(ok || reason.IsSet(), "a refusal says why");
    fuzzops::Check(lighting.GetSunMoonSequences().size() == 4, "four states",
                   static_cast<long long>(lighting.GetSunMoonSequences().size()), 4);
    Keys(lighting);
    return ok;
}

class Weather : public WorldLightingWeather
{
public:
    int GetWeatherStateType() override { return state; }
    void GetClock(short& h, short& m) override
    {
        h = 12;
        m = 0;
    }
    int state = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    const std::uint8_t* data = input.data.data();
    const std::size_t length = input.data.size();
    Weather weather;
    WorldLighting::SetWeather(&weather);
    Level::LightingSequence table;
    table.entries.resize(2);
    table.entries[1].time = 20.0f;
    {
        WorldLighting held;
        held.SetDayNightLightTable(&table);
        const bool whole = Read(held, data, length);
        const std::size_t keys = Keys(held);
        while (!ops.Done())
        {
            switch (ops.Byte() % 4)
            {
            case 0:
            {
                const bool ok = Read(held, data, length);
                fuzzops::Check(ok == whole, "the same bytes read the same way");
                fuzzops::Check(Keys(held) == keys, "the same keys", static_cast<long long>(Keys(held)),
                               static_cast<long long>(keys));
                break;
            }
            case 1:
            {
                WorldLighting prefix;
                Read(prefix, data, ops.U16() % (length + 1));
                break;
            }
            case 2:
            {
                std::vector<std::uint8_t> raised(input.data);
                if (raised.size() >= 8)
                    raised[7] = static_cast<std::uint8_t>(raised[7] + 1 + ops.Byte());
                WorldLighting other;
                Read(other, raised.data(), raised.size());
                break;
            }
            default:
            {
                weather.state = ops.Byte() % 6 - 1;
                Level::LightingEntry out;
                held.OutsideLightsUpdate(static_cast<float>(ops.U16()) / 1000.0f, out, true);
                break;
            }
            }
        }
        // The held lighting goes with its reads again.
        Read(held, data, length);
    }
    WorldLighting::SetWeather(nullptr);
    return 0;
}

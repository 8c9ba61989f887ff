// The weather's saved record from any bytes, at a version the first
// operation byte chooses: a record read whole writes back to the same
// bytes; read into a weather that holds other events, it leaves a hundred
// events, or, refused, the weather as it was; the weather saves the record
// again to the same bytes, and reading that again changes nothing.
#include "fuzz/FuzzOps.h"
#include "level/weather/WeatherManager.h"
#include "level/weather/WeatherRecord.h"
#include "simulation/base/save/ReconBuffer.h"

#include <cstdint>
#include <vector>

namespace
{

std::vector<std::uint8_t> Write(WeatherManager& weather, int version)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(Weather::WeatherRecord::Size(version)));
    ReconBuffer writer(out.data(), static_cast<int>(out.size()), ReconBuffer::kWrite);
    weather.DoStream(&writer, version);
    fuzzops::Check(!writer.Failed() && writer.GetPosition() == static_cast<int>(out.size()), "the record writes whole",
                   writer.GetPosition(), static_cast<long long>(out.size()));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    const int version = ops.Byte() % 2 == 0 ? weatherformat::kFirstVersion : weatherformat::kStateVersion;
    std::vector<std::uint8_t> data(input.data);

    Weather::WeatherRecord record;
    ReconBuffer reader(data.data(), static_cast<int>(data.size()), ReconBuffer::kRead);
    record.DoStream(&reader, version);
    const bool read = !reader.Failed();

    WeatherManager weather;
    weather.AddWeatherEvent({7, 1, 2, 3});
    ReconBuffer into(data.data(), static_cast<int>(data.size()), ReconBuffer::kRead);
    weather.DoStream(&into, version);
    fuzzops::Check(into.Failed() == !read, "the weather reads as the record does");
    if (!read)
    {
        fuzzops::Check(weather.GetNumWeatherEvents() == 1 && weather.GetWeatherEvent(0).time == 7,
                       "a refused record leaves the weather", weather.GetNumWeatherEvents(), 1);
        return 0;
    }
    fuzzops::Check(weather.GetNumWeatherEvents() == weatherformat::kEventCount, "a loaded weather holds a hundred",
                   weather.GetNumWeatherEvents(), weatherformat::kEventCount);
    const std::size_t used = static_cast<std::size_t>(Weather::WeatherRecord::Size(version));
    const std::vector<std::uint8_t> saved = Write(weather, version);
    while (!ops.Done())
    {
        switch (ops.Byte() % 2)
        {
        case 0:
        {
            // The bytes read are the bytes saved, but for the state type: a
            // weather without tables has no state of that type to enter.
            const std::size_t typeAt = weatherformat::kEventCount * weatherformat::kEventSize;
            for (std::size_t i = 0; i < used && i < saved.size(); ++i)
                if (i < typeAt || i >= typeAt + 4)
                    fuzzops::Check(saved[i] == data[i], "saved as read", static_cast<long long>(i), data[i]);
            break;
        }
        default:
        {
            std::vector<std::uint8_t> copy(saved);
            ReconBuffer again(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
            weather.DoStream(&again, version);
            fuzzops::Check(!again.Failed(), "a saved record reads back");
            fuzzops::Check(Write(weather, version) == saved, "read again, saved the same");
            break;
        }
        }
    }
    return 0;
}

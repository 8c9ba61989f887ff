// The weather's time-of-day file from any bytes: a file read whole gives
// exactly four states, a refused one leaves what was read before, and
// reading again into a filled list gives the same list. The operations read
// again, read a prefix, and read with the first block's count raised.
#include "fuzz/FuzzOps.h"
#include "level/weather/WeatherData.h"

#include <cstdint>
#include <vector>

namespace
{

std::size_t Entries(const std::vector<Weather::TimeOfDaySequence>& sequences)
{
    std::size_t n = 0;
    for (const auto& sequence : sequences)
        n += sequence.entries.size();
    return n;
}

bool Read(const std::uint8_t* data, std::size_t size, std::vector<Weather::TimeOfDaySequence>& out)
{
    const std::size_t before = out.size();
    EReadReason reason;
    const bool ok = Weather::ReadWeatherEffects(data, size, out, reason);
    if (ok)
        fuzzops::Check(out.size() == 4, "a file read whole holds four states", static_cast<long long>(out.size()), 4);
    else
    {
        fuzzops::Check(reason.IsSet(), "a refusal says why");
        fuzzops::Check(out.size() == before, "a refusal leaves the list", static_cast<long long>(out.size()),
                       static_cast<long long>(before));
    }
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    const std::uint8_t* data = input.data.data();
    const std::size_t length = input.data.size();
    std::vector<Weather::TimeOfDaySequence> held(1);
    const bool whole = Read(data, length, held);
    while (!ops.Done())
    {
        switch (ops.Byte() % 3)
        {
        case 0:
        {
            std::vector<Weather::TimeOfDaySequence> again = held;
            const bool ok = Read(data, length, again);
            fuzzops::Check(ok == whole, "the same bytes read the same way");
            fuzzops::Check(Entries(again) == Entries(held), "the same entries", static_cast<long long>(Entries(again)),
                           static_cast<long long>(Entries(held)));
            break;
        }
        case 1:
        {
            std::vector<Weather::TimeOfDaySequence> prefix;
            Read(data, ops.U16() % (length + 1), prefix);
            break;
        }
        default:
        {
            // A count raised past the bytes is refused, never read past.
            std::vector<std::uint8_t> raised(input.data);
            if (raised.size() >= 8)
                raised[7] = static_cast<std::uint8_t>(raised[7] + 1 + ops.Byte());
            std::vector<Weather::TimeOfDaySequence> out;
            Read(raised.data(), raised.size(), out);
            break;
        }
        }
    }
    return 0;
}

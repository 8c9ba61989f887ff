// The mid-lot weather text from any bytes: no entry has model id 0, a
// second read into the filled map adds nothing, and no line of the buffer's
// length or longer is taken. The operations read again, read a prefix, and
// read the text with its line ends turned into NULs (one line at most).
#include "fuzz/FuzzOps.h"
#include "level/weather/WeatherData.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace
{

int Read(const std::vector<std::uint8_t>& text, std::size_t size, std::map<unsigned int, Weather::MidLotAnim>& out)
{
    std::vector<std::string> dropped;
    const std::size_t before = out.size();
    const int added = Weather::ReadMidLotWeather(reinterpret_cast<const char*>(text.data()), size, out, &dropped);
    fuzzops::Check(out.size() == before + static_cast<std::size_t>(added), "the map grows by what was added",
                   static_cast<long long>(out.size()), static_cast<long long>(before + added));
    fuzzops::Check(out.count(0) == 0, "no entry without a model");
    for (const auto& [id, anim] : out)
        fuzzops::Check(id == anim.modelId, "an entry is kept under its model");
    return added;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    std::map<unsigned int, Weather::MidLotAnim> held;
    Read(input.data, input.data.size(), held);
    while (!ops.Done())
    {
        switch (ops.Byte() % 3)
        {
        case 0:
        {
            const int added = Read(input.data, input.data.size(), held);
            fuzzops::Check(added == 0, "a second read adds nothing", added, 0);
            break;
        }
        case 1:
        {
            std::map<unsigned int, Weather::MidLotAnim> prefix;
            Read(input.data, ops.U16() % (input.data.size() + 1), prefix);
            break;
        }
        default:
        {
            std::vector<std::uint8_t> cut(input.data);
            for (std::uint8_t& c : cut)
                if (c == '\n' || c == '\r')
                    c = 0;
            std::map<unsigned int, Weather::MidLotAnim> first;
            fuzzops::Check(Read(cut, cut.size(), first) <= 1, "the text ends at its first NUL");
            break;
        }
        }
    }
    return 0;
}

// UI movies, stateful: the data is a movie image and its constant file (a
// big-endian u32 length of the image, the image, then the constants). The
// operations check, resolve into the same movie object again and again, and
// unresolve it; after every unresolve both blocks are byte for byte as they
// came, and every resolve of the same bytes answers the same values.
#include "fuzz/FuzzOps.h"

#include "foundation/io/ByteOrder.h"
#include "uiplayer/format/VurMovie.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using fuzzops::Check;

// Reads every answer of a resolved movie, so that the sanitizers see each
// value's bytes.
std::size_t Touch(const vurformat::ResolvedMovie& movie)
{
    std::size_t sum = 0;
    for (const vurformat::ItemList& list : movie.Movie().lists)
    {
        auto values = movie.ListValues(list.at);
        Check(values.size() == list.count, "a list's values", static_cast<long long>(values.size()), list.count);
        for (const vurformat::DecodedItem& item : values)
            sum += item.type + item.word + item.text.size();
    }
    for (std::uint32_t j = 0; j < movie.Movie().characters.size(); ++j)
        sum += static_cast<std::size_t>(movie.FrameOfLabel(j, "a") + 1);
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzops::Input input = fuzzops::Split(data, size);
    if (input.data.size() < 4)
        return 0;
    std::size_t length = ReadU32BE(input.data.data());
    if (length > input.data.size() - 4)
        length = input.data.size() - 4;
    const std::vector<std::uint8_t> image(input.data.begin() + 4, input.data.begin() + 4 + static_cast<long>(length));
    const std::vector<std::uint8_t> constants(input.data.begin() + 4 + static_cast<long>(length), input.data.end());
    // The movie works on copies, compared with the input after each step.
    std::vector<std::uint8_t> imageBlock = image;
    std::vector<std::uint8_t> constBlock = constants;

    vurformat::ResolvedMovie movie;
    std::string reason;
    bool first = true;
    bool resolvedOnce = false;
    std::vector<vurformat::DecodedItem> values;
    fuzzops::Ops ops(input.ops);
    volatile std::size_t sink = 0;
    do
    {
        switch (first ? 1 : ops.Byte() % 4)
        {
        case 0:
        {
            vurformat::CheckedMovie checked;
            const bool ok = vurformat::CheckMovie(imageBlock, constBlock, checked, reason);
            Check(ok || !reason.empty(), "a refusal says why");
            break;
        }
        case 1:
        case 3:
        {
            const bool ok = movie.Resolve(imageBlock, constBlock, reason);
            Check(ok == movie.IsResolved(), "a refused resolve leaves nothing resolved");
            if (!ok)
                break;
            Check(movie.Counter() == static_cast<std::int32_t>(movie.Movie().itemNumbers.size()),
                  "the running count ends at the number of list words", movie.Counter(),
                  static_cast<long long>(movie.Movie().itemNumbers.size()));
            if (resolvedOnce)
            {
                Check(movie.Values().size() == values.size(), "a resolve again gives as many values",
                      static_cast<long long>(movie.Values().size()), static_cast<long long>(values.size()));
                for (std::size_t k = 0; k < values.size(); ++k)
                    Check(movie.Values()[k].type == values[k].type && movie.Values()[k].word == values[k].word &&
                              movie.Values()[k].text == values[k].text,
                          "a resolve again gives the same values", static_cast<long long>(k), 0);
            }
            values = movie.Values();
            resolvedOnce = true;
            sink = sink + Touch(movie);
            break;
        }
        case 2:
            movie.Unresolve();
            Check(!movie.IsResolved() && movie.Counter() == 0 && movie.Values().empty(), "unresolve clears the movie");
            Check(imageBlock == image, "the image is as it came after unresolve");
            Check(constBlock == constants, "the constant file is as it came after unresolve");
            break;
        }
        first = false;
    } while (!ops.Done());
    movie.Unresolve();
    Check(imageBlock == image && constBlock == constants, "both blocks are as they came");
    return 0;
}

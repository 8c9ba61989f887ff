// A movie's geometry entry read from any bytes: an entry that reads gives
// whole triangles only and written back by the layout's writer reads to the
// same shapes; one that does not read leaves nothing behind and says why.
#include "ui/core/host/VurGeoLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact copy, so that a read past the entry leaves the buffer.
    const std::vector<std::uint8_t> entry(data, data + size);
    vurgeo::Geometry geometry;
    std::string why;
    if (!vurgeo::Read(entry.data(), entry.size(), geometry, why))
    {
        if (why.empty() || !geometry.characters.empty() || !geometry.textures.empty())
            std::abort();
        return 0;
    }
    for (const vurgeo::Character& character : geometry.characters)
        for (const vurgeo::Unit& unit : character.units)
            if (unit.vertices.size() % 6 != 0)
                std::abort();
    const std::vector<std::uint8_t> again = vurgeo::Write(geometry);
    vurgeo::Geometry reread;
    if (!vurgeo::Read(again.data(), again.size(), reread, why) ||
        reread.characters.size() != geometry.characters.size() || reread.textures.size() != geometry.textures.size())
        std::abort();
    for (std::size_t c = 0; c < geometry.characters.size(); ++c)
        if (reread.characters[c].units.size() != geometry.characters[c].units.size())
            std::abort();
    return 0;
}

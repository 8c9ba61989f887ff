// The compact table image an input makes, as the game's loaders take it: a
// copy with an end byte after it, fixed up and checked.
#pragma once

#include "engine/formats/data/ERQuickdata.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzztables
{

// Calls use(tables) with the image's table set when the image is sound.
template <typename Use>
void WithTableImage(const std::uint8_t* data, std::size_t size, Use&& use)
{
    std::vector<unsigned char> blob(data, data + size);
    blob.push_back(0);
    EQImage image(blob.data(), static_cast<unsigned int>(size));
    if (!ERQuickdata::FixupExQuickdata(image, blob.data()))
        return;
    EQTableSet tables(&image, 16);
    if (tables.Check())
        use(tables);
}

} // namespace fuzztables

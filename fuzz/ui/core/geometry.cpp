// A UI movie's geometry entry as the host reads it when the movie loads: any
// bytes are either refused with a reason or read into units whose vertex
// arrays hold whole triangles, and no read goes past the entry (a copy of
// exactly its size, so that the sanitiser sees any).
#include "fuzz/FuzzOps.h"

#include "ui/core/host/VurAuxGeometry.h"
#include "ui/core/host/VurGeoLayout.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const std::vector<std::uint8_t> entry(bytes, bytes + size);
    VurAuxGeometry geometry;
    std::string reason;
    if (!ReadVurAuxGeometry(entry, geometry, reason))
    {
        fuzzops::Check(!reason.empty(), "a refusal gives its reason");
        fuzzops::Check(geometry.characters.empty() && geometry.textures.empty(), "a refusal keeps nothing");
        return 0;
    }
    fuzzops::Check(geometry.textureCache.size() == geometry.textures.size(), "a cache entry a texture record",
                   static_cast<long long>(geometry.textureCache.size()),
                   static_cast<long long>(geometry.textures.size()));
    for (const VurAuxCharacter& c : geometry.characters)
    {
        fuzzops::Check(c.id <= vurgeo::kMaxCharacterId, "character id in range", c.id, vurgeo::kMaxCharacterId);
        fuzzops::Check(c.present.size() == c.units.size(), "a presence flag a unit");
        for (const VurAuxUnit& unit : c.units)
        {
            fuzzops::Check(unit.vertices.size() % 6 == 0, "whole triangles",
                           static_cast<long long>(unit.vertices.size()));
            fuzzops::Check(unit.IsDrawn() || unit.vertices.empty(), "a skipped unit has no vertices");
        }
    }
    fuzzops::Check(geometry.characters.size() * vurgeo::kCharacterSize <= size, "character records inside the entry");
    return 0;
}

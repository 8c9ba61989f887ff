// A prefab house recipe from any bytes: the reader must take only words
// that lie within the data, drop a record that runs past it, and answer the
// same recipe when it reads into a recipe that holds another. The operations
// read again into the filled recipe, read the header alone, read a prefix of
// the data, and turn the footprint about the origin.
#include "fuzz/FuzzOps.h"
#include "level/lots/HUTIO.h"

#include <cstdint>

namespace
{

void Same(const HutRecipe& a, const HutRecipe& b)
{
    fuzzops::Check(a.floors.size() == b.floors.size(), "floors", static_cast<long long>(a.floors.size()),
                   static_cast<long long>(b.floors.size()));
    fuzzops::Check(a.walls.size() == b.walls.size(), "walls");
    fuzzops::Check(a.objects.size() == b.objects.size(), "objects");
    fuzzops::Check(a.objectFloors.size() == b.objectFloors.size(), "object floors");
    fuzzops::Check(a.footprint.size() == b.footprint.size(), "footprint");
    fuzzops::Check(a.sizeX == b.sizeX && a.sizeY == b.sizeY && a.levels == b.levels, "extent");
}

std::size_t Records(const HutRecipe& r)
{
    return r.floors.size() + r.walls.size() + r.objects.size() + r.objectFloors.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    const unsigned char* data = input.data.data();
    const std::size_t length = input.data.size();
    HutRecipe recipe;
    HUTIO::ReadHutRecipeData(&recipe, data, length);
    fuzzops::Check(recipe.loaded && !recipe.footprint.empty(), "a read recipe has a footprint");
    fuzzops::Check(recipe.sizeX >= 1 && recipe.sizeY >= 1 && recipe.levels >= 1, "extent at least 1");
    while (!ops.Done())
    {
        switch (ops.Byte() % 4)
        {
        case 0:
        {
            HutRecipe fresh;
            HUTIO::ReadHutRecipeData(&fresh, data, length);
            HUTIO::ReadHutRecipeData(&recipe, data, length);
            Same(recipe, fresh);
            break;
        }
        case 1:
        {
            HRHeader header;
            header.size = -7;
            if (!HUTIO::TryReadHutHeaderData(header, data, length))
                fuzzops::Check(header.size == -7, "a failed header read changes nothing", header.size, -7);
            break;
        }
        case 2:
        {
            const std::size_t cut = ops.U16() % (length + 1);
            HutRecipe prefix;
            HUTIO::ReadHutRecipeData(&prefix, data, cut);
            HutRecipe whole;
            HUTIO::ReadHutRecipeData(&whole, data, length);
            fuzzops::Check(Records(prefix) <= Records(whole), "a prefix holds no more records",
                           static_cast<long long>(Records(prefix)), static_cast<long long>(Records(whole)));
            break;
        }
        default:
        {
            const unsigned direction = ops.Byte();
            for (const CTilePt& tile : recipe.footprint)
            {
                CTilePt turned;
                HUTIO::RotatePoint(tile, turned, 0, 0, direction);
                CTilePt back;
                HUTIO::RotatePoint(turned, back, 0, 0, (8 - (direction & 6)) & 6);
                // -32768 has no opposite in 16 bits.
                const bool small = tile.GetX() > -32768 && tile.GetY() > -32768;
                fuzzops::Check(!small || back == tile, "a turn and its inverse");
            }
            break;
        }
        }
    }
    return 0;
}

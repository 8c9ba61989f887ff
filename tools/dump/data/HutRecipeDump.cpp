/*
 * Walks a recipe twice: first word by word, printing each record as stored, then through
 * HUTIO::ReadHutRecipeData, printing what the game's reader builds. The raw walk judges nothing,
 * so it also shows records the reader skips or refuses.
 */
#include "tools/dump/data/HutRecipeDump.h"

#include "level/lots/HUTIO.h"
#include "level/lots/HutRecipeFormat.h"

#include <cstdio>

namespace hutrecipedump
{

namespace
{

const char* TypeName(char type)
{
    using namespace hutformat;
    switch (type)
    {
    case kHeader:
        return "header";
    case kFloor:
        return "floor";
    case kObjectFloor:
        return "footprint";
    case kShortWall:
        return "wall";
    case kLongWall:
        return "long wall";
    default:
        return IsObjectType(type) ? "object" : "skipped";
    }
}

void Appendf(std::string& out, const char* format, auto... args)
{
    char line[256];
    std::snprintf(line, sizeof line, format, args...);
    out += line;
}

} // namespace

bool DescribeHutRecipe(const std::vector<unsigned char>& bytes, std::string& out, std::string& error)
{
    using namespace hutformat;
    // Rounds down to whole words, which works because the word size is a power of two; with
    // four-byte words, 10 bytes give 8.
    const std::size_t end = bytes.size() & ~(kWordSize - 1);
    Appendf(out, "recipe: %zu bytes\n", bytes.size());
    for (std::size_t offset = 0; offset + kWordSize <= end;)
    {
        const std::uint32_t head = ReadWord(bytes.data() + offset);
        const char type = HeaderType(head);
        const unsigned count = HeaderCount(head);
        // Bytes outside printable ASCII show as a question mark, also where char is signed and
        // high bytes are negative.
        const char shown = type >= 0x20 && type < 0x7F ? type : '?';
        Appendf(out, "  @%zu '%c' %s v%u n=%u:", offset, shown, TypeName(type), HeaderSubVersion(head), count);
        // The count comes from the data, so the second test stops at the last whole word.
        for (unsigned i = 1; i <= count && offset + kWordSize * (i + 1) <= end; ++i)
            Appendf(out, " %d", static_cast<int>(ReadWord(bytes.data() + offset + kWordSize * i)));
        out += "\n";
        // Steps over the header word too, so a count of 0 still advances and the loop ends.
        offset += kWordSize * (std::size_t{count} + 1);
    }
    HutRecipe recipe;
    HUTIO::ReadHutRecipeData(&recipe, bytes.data(), bytes.size());
    Appendf(out, "floors %zu, walls %zu, objects %zu, extra tiles %zu\n", recipe.floors.size(), recipe.walls.size(),
            recipe.objects.size(), recipe.objectFloors.size());
    Appendf(out, "extent %d x %d, %d levels; size %d, price %d\n", recipe.sizeX, recipe.sizeY, recipe.levels,
            recipe.header.size, recipe.header.price);
    out += "footprint:";
    for (const CTilePt& tile : recipe.footprint)
        Appendf(out, " (%d, %d)", tile.GetX(), tile.GetY());
    out += "\n";
    // Tested last, so the totals of what was read before the error are already in out.
    if (!recipe.readError.empty())
    {
        error = recipe.readError;
        return false;
    }
    return true;
}

} // namespace hutrecipedump

// The prefab house recipes: written from a description, and compiled from a
// short text. One statement a line; '#' starts a comment; numbers are
// decimal or 0x hexadecimal; tiles are recipe-relative x, y and a level.
//
//   shell NAME furnished|unfurnished|plain [up LEVEL]
//                          the catalogue shell the recipe is for; names the
//                          resource (NAME_unfur_bin, NAME_up02_fur_bin, ...)
//   header SIZE PRICE [VERSION]   the header record (sub-version 3 unless
//                          given; below 3 the reader prices the objects)
//   floor X Y LEVEL PATTERN
//   wall X Y LEVEL MASK STYLE THIS OTHER
//   wall X Y LEVEL MASK STYLE THIS OTHER SIDE1 SIDE2 FLOOR1 FLOOR2
//                          a wall: the short form without diagonal sides
//   object X Y LEVEL DIRECTION KIND   KIND is an object's name or its GUID
//   footprint X Y LEVEL    an extra tile the building covers
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tavsdisc
{

struct HutRecipeRecord
{
    char type = 0;
    unsigned subVersion = 0;
    std::vector<std::uint32_t> payload;
};

struct HutRecipeDesc
{
    // The resource the recipe is stored as.
    std::string resourceName;
    std::vector<HutRecipeRecord> records;
};

// The records in order, each its header word and payload, little-endian.
std::vector<std::uint8_t> WriteHutRecipe(const HutRecipeDesc& desc);
// `guids` names the objects a recipe may place by name. False with a
// message naming the line.
bool CompileHutRecipeText(const std::string& text, const std::map<std::string, std::uint32_t>& guids,
                          HutRecipeDesc& desc, std::string& error);

} // namespace tavsdisc

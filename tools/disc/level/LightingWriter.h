// The compiler source of a house's day/night lighting table: the record
// "LightingEntry" and the table "LightingSequence" of the "WORLD" tables,
// every field at the offset of the game's layout (LightingSequence.h).
#pragma once

#include "level/lights/LightingSequence.h"

#include <string>
#include <vector>

namespace tavsdisc
{

struct LightingRowSource
{
    std::string name = lightingformat::kDefaultSequence;
    std::vector<Level::LightingEntry> entries;
    // A colour list of another length, for a test's refused table: the sun's
    // colour is written with this many values when it is not 3.
    unsigned sunColourValues = 3;
};

std::string LightingTablesJson(const std::vector<LightingRowSource>& rows);

} // namespace tavsdisc

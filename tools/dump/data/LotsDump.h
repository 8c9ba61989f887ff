// The island's lot layout as the game builds it from the "WORLD" tables: the
// table's rows with their chunks and rectangles, the rows skipped and why,
// the lots by id, and the tree's nesting.
#pragma once

#include <string>

class EQTableSet;

namespace lotsdump
{

// False, with the reason in the text, when the table cannot be read or
// makes no lot.
bool DescribeLots(const EQTableSet& world, std::string& out);

} // namespace lotsdump

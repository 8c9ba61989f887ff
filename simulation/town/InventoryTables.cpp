/*
 * Counts the names in one string set of an object's file, or 0 without a file.
 */
#include "simulation/town/InventoryTables.h"

#include "simulation/base/objectdata/ObjectDataTables.h"

#include <algorithm>

namespace
{
constexpr short kSemiAttrNamesID = 256;
} // namespace

int CountSemiAttributeNames(unsigned int nameSpace)
{
    if (nameSpace == kNoObjectFile)
        return 0;
    ConsoleAutoRefCount<QuickStringSet> names(new QuickStringSet);
    // A nonzero LoadRes result counts as no names.
    return names->LoadRes(nameSpace, kSemiAttrNamesID) == 0 ? std::max(names->size(), 0) : 0;
}

// The trees the buy and build catalogues browse: a top list (rooms or
// functions to buy from, kinds of building material), then for most entries
// a list of object types, then the objects of the chosen type. Constant
// data; only the icon ids are filled in, once, from their names.
#pragma once

#include <cstddef>

namespace UI::BBLayouts
{

// One entry of a list.
struct stLevelLayout
{
    // The resource id of `iconName`, 0 until StartupLayouts has run.
    unsigned int icon;
    const char* key;
    // The catalogue object type of the objects listed under the entry.
    int type;
    const stLevelLayout* subList;
    unsigned int count;
    const char* iconName;
};

// The buy catalogue's two top lists and the build catalogue's one.
extern stLevelLayout kLayoutByRoomType[8];
extern stLevelLayout kLayoutByCategory[11];
extern stLevelLayout kLayoutByType[5];

// Fills every icon id of every list; later calls do nothing.
void StartupLayouts();

} // namespace UI::BBLayouts

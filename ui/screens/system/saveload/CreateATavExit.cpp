// Alone in its unit: the appearance records and the level menus both name
// a BitFlags of their own.
#include "ui/screens/system/saveload/CreateATavExit.h"

#include "appearance/record/MakUtils.h"

int CreateATavExitRequest()
{
    return MakUtils::UseArchetype() ? 7 : 10;
}

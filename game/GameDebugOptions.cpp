/*
 * Holds the one set of debug options that callers share.
 */
#include "game/GameDebugOptions.h"

namespace
{
GameDebugOptions sOptions;
}

GameDebugOptions& GetGameDebugOptions()
{
    return sOptions;
}

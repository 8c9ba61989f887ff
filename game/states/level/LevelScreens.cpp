/*
 * Keeps the makers and the value table the UI installs, and builds the flow's screens through
 * them. When no maker is installed, or the maker answers null, the plain base class is made
 * instead, so callers get a screen either way.
 */
#include "game/states/level/LevelScreens.h"

namespace
{
LevelDialogScreenMaker sMaker = nullptr;
// Only the pointer is kept, so the table must outlive its use.
const LevelUIValues* sValues = nullptr;
LevelHUDScreenMaker sHUDMaker = nullptr;
} // namespace

LevelDialogScreenMaker GetLevelDialogScreenMaker()
{
    return sMaker;
}

void SetLevelUIValues(const LevelUIValues* values)
{
    sValues = values;
}

const LevelUIValues* GetLevelUIValues()
{
    return sValues;
}

void SetLevelDialogScreenMaker(LevelDialogScreenMaker maker)
{
    sMaker = maker;
}

std::unique_ptr<LevelDialogScreen> MakeLevelDialogScreen(const std::string& kind)
{
    if (sMaker)
        if (std::unique_ptr<LevelDialogScreen> screen = sMaker(kind))
            return screen;
    return std::make_unique<LevelDialogScreen>(kind);
}

void SetLevelHUDScreenMaker(LevelHUDScreenMaker maker)
{
    sHUDMaker = maker;
}

std::unique_ptr<LevelHUDScreen> MakeLevelHUDScreen()
{
    if (sHUDMaker)
        if (std::unique_ptr<LevelHUDScreen> screen = sHUDMaker())
            return screen;
    return std::make_unique<LevelHUDScreen>();
}

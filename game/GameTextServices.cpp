/*
 * Callers reach the texts through one unowned pointer, which falls back to gNoTexts, never null.
 */
#include "game/GameTextServices.h"

namespace
{
GameTextServices gNoTexts;
GameTextServices* gTexts = &gNoTexts;
} // namespace

GameTextServices& GetGameTextServices()
{
    return *gTexts;
}

void SetGameTextServices(GameTextServices* services)
{
    gTexts = services ? services : &gNoTexts;
}

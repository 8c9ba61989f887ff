/*
 * Keeps a borrowed host pointer that is never null, so callers need no check.
 */
#include "game/GameUIHost.h"

namespace
{
GameUIHost gNoHost;
GameUIHost* gHost = &gNoHost;
} // namespace

GameUIHost& GetGameUIHost()
{
    return *gHost;
}

void SetGameUIHost(GameUIHost* host)
{
    gHost = host ? host : &gNoHost;
}

// The UI player host as the game's flow makes it: the UI core installs the
// maker at start-up; until it does, and in programs without it (the headless
// simulation, the game's own tests), there is no host and the globals answer
// the viewer stand-in that reads and draws nothing.
#pragma once

class GameVurViewer;

class GameUIHost
{
public:
    virtual ~GameUIHost() = default;

    // The UI player host, made and started, which lives as long as the
    // program; null when there is none.
    virtual GameVurViewer* CreateViewer() { return nullptr; }
};

GameUIHost& GetGameUIHost();
// Null restores the default, which makes no host.
void SetGameUIHost(GameUIHost* host);

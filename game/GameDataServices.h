// The UI's game data as the game below the UI reaches it: the simulation's
// hooks into it (the selected neighbour the lot transitions keep, the full-
// screen UI modes the trees open) come here, and the UI core installs its
// game data at start-up. Until it does, and in programs without it, nothing
// is kept and no mode opens.
#pragma once

#include "simulation/objects/services/ScreenServices.h"

class GameDataServices
{
public:
    virtual ~GameDataServices() = default;

    virtual void SetSelectedNeighborID(int /*id*/) {}
    // False when no mode opens.
    virtual bool CustomUiMode(int /*kind*/) { return false; }
    virtual bool GotoXamMode(int /*mode*/, int /*lot*/, int /*unused*/) { return false; }
    // The person the next naming dialog names; null for none.
    virtual void SetNeighborToBeNamed(Neighbor* /*record*/) {}
};

GameDataServices& GetGameDataServices();
// Null restores the default, which keeps nothing.
void SetGameDataServices(GameDataServices* services);

// The trees' full-screen UI modes open through the game data, and the person
// they name is found by its id; the HUD and the in-game screens are still
// none.
class GameScreenServices : public ScreenServices
{
public:
    bool GotoXamMode(int mode, short lot, short unused) override
    {
        return GetGameDataServices().GotoXamMode(mode, lot, unused);
    }
    bool CustomUiMode(int kind) override { return GetGameDataServices().CustomUiMode(kind); }
    void SetNeighborToBeNamed(short id) override;
    void SetRecordToBeNamed(Neighbor* record) override { GetGameDataServices().SetNeighborToBeNamed(record); }
};

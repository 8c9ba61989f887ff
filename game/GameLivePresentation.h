// Live mode's view of the game's displayed lot: the house and what floats
// over it move on through GameHouse and GameOverhead, the director and the
// player camera through GamePlayer, and the lot draws through GameFrame with
// the player camera's window.
#pragma once

#include "game/states/level/ELiveMode.h"

class GameLivePresentation : public LiveModePresentation
{
public:
    void InstallCamera() override;
    void UpdateHouse(float dt) override;
    void UpdateDirector(float dt) override;
    void UpdateRoomsAndSprites(float dt) override;
    bool UpdateCameras(float dt) override;
    void CenterOnSelectedTav() override;
    void DrawMain(ERC* rc) override;
    void TakeSunColour() override;
    void StartMarkers() override;
    void ShutdownMarkers() override;
};

// Live mode over a lot that a program entered itself (the benches), with no
// flow to start it: it is ready at once, and its frame is live mode's
// update, the simulator's tick in it.
class EnteredLiveMode
{
public:
    // `presentation` null: the game's own.
    explicit EnteredLiveMode(GameLivePresentation* presentation = nullptr);
    void Update() { mLive.Update(); }
    ELiveMode& Get() { return mLive; }

private:
    GameLivePresentation mOwn;
    ELiveMode mLive;
};

// The game's application object. The game's own start-up, frame and shutdown
// come with the game shell; until then it plays the logo movie and its frame
// only marks the frame's activity.
#pragma once

#include "engine/EApp.h"

class ETavsApp : public EApp
{
public:
    ETavsApp() = default;

    void ShowInitialDisplay() override {}
    void PreEngineInit() override {}
    // Until the front end exists, start-up shows the logo movie (unless
    // "-nomovies" is given).
    void Init() override;
    void Update() override { ResetFrameActivity(); }
    void PostFrameUpdate() override {}
    void Shutdown() override {}
    void SetGameState(OVERALL_GAME_STATE state) override { EApp::SetGameState(state); }
    const char* GetAppName() override { return "Tavs"; }
    QZHeap* GetMovieHeap() override;
    int GetEventTableSize() override { return 0; }
};

extern ETavsApp _tavsApp;

// The game's application object. The game's own start-up, frame and shutdown
// come with the game shell; until then its frame only marks the frame's
// activity.
#pragma once

#include "engine/EApp.h"

class ETavsApp : public EApp
{
public:
    ETavsApp() = default;

    void ShowInitialDisplay() override {}
    void PreEngineInit() override {}
    void Init() override {}
    void Update() override { ResetFrameActivity(); }
    void PostFrameUpdate() override {}
    void Shutdown() override {}
    void SetGameState(OVERALL_GAME_STATE state) override { EApp::SetGameState(state); }
    const char* GetAppName() override { return "Tavs"; }
    QZHeap* GetMovieHeap() override;
    int GetEventTableSize() override { return 0; }
};

extern ETavsApp _tavsApp;

// A renderer that draws nothing: the base for the tests' renderers, which
// override only what they look at.
#pragma once

#include "engine/core/ERenderServices.h"

class QuietRenderer : public ERenderServices
{
public:
    bool InitGraphics() override { return true; }
    void BeginFrame() override {}
    void DrawTiming() override {}
    void EndFrame() override {}
    void Flush() override {}
    void LoadSystemFont() override {}
    void DeleteSystemFont() override {}
    void QueueCompletionEvent(EEvent&) override {}
    void CheckRenderFIFOError() override {}
    void EffectsSetSeed2(int) override {}
    void EffectsPreComputeRand32Table() override {}
    void EffectsInitialize() override {}
    void EffectsShutdown() override {}
};

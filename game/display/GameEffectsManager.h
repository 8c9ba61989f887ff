// The game's hook between the effects and the level's sorted draw: before
// the level sorts its entries, every emitter that asks for it is entered
// into the level's order table (or its depth-of-field foreground list) with
// a callback that draws the emitter when its turn comes.
#pragma once

#include "render/effects/Effect.h"

class ELevelDrawData;
struct EOrderTableData;

class EffectsPreRenderVisitor : public Effects::EffectsVisitor
{
public:
    // False only when no level is current: the walk stops.
    bool Visit(Effects::FastParticleEmitter& emitter) override;
};

class GameEffectsManager
{
public:
    // Entries of foreground emitters sort in this layer.
    static constexpr unsigned int kForegroundLayer = 0x8000;

    static GameEffectsManager& GetSingleton();

    void PreRender() const;
    static void RenderCB(ELevelDrawData& data, EOrderTableData* entry);
};

/*
 * Enters visible particle emitters into the current level's sorted draw and draws them when their
 * entry's turn comes. PreRender walks the active effects with a visitor, which builds one entry
 * per emitter carrying RenderCB as callback, and RenderCB later recovers the emitter from that
 * entry. The entry holds a bare pointer, so an emitter must live until the level has drawn.
 */
#include "game/display/GameEffectsManager.h"

#include "engine/core/EEngine.h"
#include "level/draw/ELevelDrawData.h"
#include "level/resource/ERLevel.h"
#include "render/effects/EffectsManager.h"
#include "render/effects/FastParticleEmitter.h"

GameEffectsManager& GameEffectsManager::GetSingleton()
{
    static GameEffectsManager s_singleton;
    return s_singleton;
}

void GameEffectsManager::PreRender() const
{
    Effects::EffectsManager& manager = Effects::EffectsManager::GetSingleton();
    EffectsPreRenderVisitor visitor;
    manager.ForEachActiveEffect(visitor);
}

void GameEffectsManager::RenderCB(ELevelDrawData& data, EOrderTableData* entry)
{
    auto* emitter = entry ? static_cast<Effects::FastParticleEmitter*>(entry->displayList) : nullptr;
    if (!emitter)
        return;
    emitter->Render(data.GetRC());
    // The next entry selects its own shader again.
    data.DirtyShader();
}

bool EffectsPreRenderVisitor::Visit(Effects::FastParticleEmitter& emitter)
{
    // Hidden emitters are passed over, yet the walk goes on to the next one.
    if (!emitter.GetEffectFlag(Effects::Effect::kVisible))
        return true;
    const Effects::Effect::ClientParams& params = emitter.GetClientParams();
    EOrderTableData entry;
    entry.SetDefaults();
    entry.sortKey = params.orderValue;
    // The emitter's own world position is the fallback when no sort position was given.
    entry.position = params.sortPos && !params.sortByOwnPosition ? params.sortPos : &emitter.GetWorldPos();
    entry.callback = GameEffectsManager::RenderCB;
    // The emitter rides where a display list would.
    entry.displayList = &emitter;
    ERLevel* level = _pEngine ? _pEngine->GetCurrentLevel() : nullptr;
    if (!level)
        return false;
    if (params.foreground)
    {
        entry.flags = GameEffectsManager::kForegroundLayer;
        level->InsertInDOFForegroundObjectList(entry);
    }
    else
        level->InsertInOrderTable(entry);
    return true;
}

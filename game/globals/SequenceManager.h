// The end-game picture sequences. Nothing starts one yet: the manager is
// the home of the six cached person renderers that a sequence poses, and
// answers where a bone-rendered person's root stands.
#pragma once

#include "game/globals/CachedTavRenderer.h"

#include <cstdint>

class EAnimController;
class EMat4;

class SequenceManager
{
public:
    // Made on first use.
    static SequenceManager& GetSingleton();

    SequenceManager() = default;
    SequenceManager(const SequenceManager&) = delete;
    SequenceManager& operator=(const SequenceManager&) = delete;

    CachedTavRenderManager& GetCachedTavRenderManager() { return m_tavRenderManager; }

    // Node 0 of the catamaran while its model is loaded, else the identity.
    void GetTavOrientationForBoneRendering(std::uint32_t id, EMat4& out) const;
    // The posed catamaran model's controller; null while it is not loaded.
    void SetCatamaran(EAnimController* controller) { m_catamaran = controller; }

private:
    CachedTavRenderManager m_tavRenderManager;
    EAnimController* m_catamaran = nullptr;
};

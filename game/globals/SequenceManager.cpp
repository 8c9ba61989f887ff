/*
 * Hands out one shared manager and answers root orientations from a borrowed controller, which
 * must be cleared here before it is destroyed.
 */
#include "game/globals/SequenceManager.h"

#include "anim/controller/EAnimController.h"
#include "foundation/math/EMat4.h"

SequenceManager& SequenceManager::GetSingleton()
{
    static SequenceManager s_singleton;
    return s_singleton;
}

void SequenceManager::GetTavOrientationForBoneRendering(std::uint32_t, EMat4& out) const
{
    out = EMat4();
    if (m_catamaran && m_catamaran->GetNodeCount() > 0)
        m_catamaran->CalcNodeOrient(0, out);
}

/*
 * Poses and draws people from a model and an animation controller, singly and through a manager
 * with a fixed set of slots. Update builds the root matrix and has the controller compute its node
 * matrices under it; Render draws with the matrices of that last pose, so Update has to come first
 * in a frame. The manager passes both calls on to the slots that are toggled on and filled.
 */
#include "game/globals/CachedTavRenderer.h"

#include "game/globals/SequenceManager.h"
#include "presentation/tav/TavRenderer.h"
#include "render/context/ERC.h"

namespace
{

constexpr eTrackFlags kMainTrack = 1;

} // namespace

void CachedTavRenderer::SetAnim(const char* name)
{
    m_animName = name;
    m_controller.SetTrackAnim(kMainTrack, name);
}

void CachedTavRenderer::Update()
{
    m_root = EMat4();
    // In bone rendering the sequence supplies the root for this renderer's id; m_position and
    // m_angle keep their values and count again once it is turned off.
    if (m_boneRendering)
        SequenceManager::GetSingleton().GetTavOrientationForBoneRendering(m_boneRenderingId, m_root);
    else
        EAnimController::CalcOrientMatrix(m_position, EVec3(0.0f, 0.0f, m_angle), EVec3(1.0f, 1.0f, 1.0f), m_root);
    m_controller.Update(nullptr, nullptr, EVec3(1.0f, 1.0f, 1.0f));
    m_controller.Compute(m_root);
}

void CachedTavRenderer::Render(ERC* rc)
{
    const int count = m_controller.GetNodeCount();
    const EMat4* matrices = m_controller.GetMatrices();
    rc->ModelMatrixList(matrices, count);
    TavRenderer::Render(rc, m_model, m_controller, nullptr, matrices, static_cast<unsigned int>(count), true, true);
}

void CachedTavRenderer::GetBoneOrientation(int node, EMat4& out) const
{
    if (node >= 0 && node < m_controller.GetNodeCount())
        m_controller.CalcNodeOrient(node, out);
}

void CachedTavRenderManager::TurnOffAllTavs()
{
    // The toggles alone are cleared; the renderers stay in their slots and can be toggled on
    // again.
    for (bool& on : m_toggles)
        on = false;
}

void CachedTavRenderManager::SetTavPosition(unsigned int slot, EVec3 position)
{
    if (CachedTavRenderer* renderer = m_renderers[slot])
        renderer->SetPos(position);
}

void CachedTavRenderManager::SetTavAnimation(unsigned int slot, const char* name)
{
    if (CachedTavRenderer* renderer = m_renderers[slot])
        renderer->SetAnim(name);
}

void CachedTavRenderManager::GetTavBoneOrientation(unsigned int slot, int node, EMat4& out) const
{
    // Set before the lookup because the renderer leaves the matrix alone for a node outside the
    // skeleton, and the caller's old contents would come back.
    out = EMat4();
    if (const CachedTavRenderer* renderer = m_renderers[slot])
        renderer->GetBoneOrientation(node, out);
}

void CachedTavRenderManager::Update()
{
    for (unsigned int slot = 0; slot < kSlotCount; ++slot)
    {
        if (m_toggles[slot] && m_renderers[slot])
            m_renderers[slot]->Update();
    }
}

void CachedTavRenderManager::Render(ERC* rc)
{
    for (unsigned int slot = 0; slot < kSlotCount; ++slot)
    {
        if (m_toggles[slot] && m_renderers[slot])
            m_renderers[slot]->Render(rc);
    }
}

void CachedTavRenderManager::TurnOnBoneRendering()
{
    for (CachedTavRenderer* renderer : m_renderers)
    {
        if (renderer)
            renderer->TurnOnBoneRendering();
    }
}

void CachedTavRenderManager::TurnOffBoneRendering()
{
    for (CachedTavRenderer* renderer : m_renderers)
    {
        if (renderer)
            renderer->TurnOffBoneRendering();
    }
}

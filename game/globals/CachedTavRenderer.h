// People drawn without a simulated person behind them: an assembled model
// posed at a place by an animation controller of its own, and the six of
// them that the end-game picture sequences switch on stage by stage.
#pragma once

#include "anim/controller/EAnimController.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

#include <cstdint>

class ERC;
class TavModelQLM6;

class CachedTavRenderer
{
public:
    CachedTavRenderer() = default;
    CachedTavRenderer(const CachedTavRenderer&) = delete;
    CachedTavRenderer& operator=(const CachedTavRenderer&) = delete;

    // Whoever attaches the renderer gives it its model (not owned) and binds
    // the controller to the model's skeleton; Update and Render need both.
    void SetModel(TavModelQLM6* model) { m_model = model; }
    TavModelQLM6* GetModel() const { return m_model; }
    EAnimController& GetController() { return m_controller; }

    void SetPos(const EVec3& position) { m_position = position; }
    // About the vertical axis, in radians.
    void SetAngle(float angle) { m_angle = angle; }
    void SetBoneRenderingId(std::uint32_t id) { m_boneRenderingId = id; }
    // The name is kept, not copied.
    void SetAnim(const char* name);
    const char* GetAnim() const { return m_animName; }

    // Advances the animation and poses it under the root matrix.
    void Update();
    void Render(ERC* rc);
    // Left as it was for a node the skeleton does not have.
    void GetBoneOrientation(int node, EMat4& out) const;

    // With bone rendering on the root comes from the sequence, not from the
    // position and angle.
    void TurnOnBoneRendering() { m_boneRendering = true; }
    void TurnOffBoneRendering() { m_boneRendering = false; }
    bool IsBoneRendering() const { return m_boneRendering; }
    // The root matrix of the last pose.
    const EMat4& GetRootMatrix() const { return m_root; }

private:
    TavModelQLM6* m_model = nullptr;
    EAnimController m_controller;
    EVec3 m_position;
    float m_angle = 0.0f;
    const char* m_animName = nullptr;
    std::uint32_t m_boneRenderingId = 0;
    bool m_boneRendering = false;
    EMat4 m_root;
};

class CachedTavRenderManager
{
public:
    static constexpr unsigned int kSlotCount = 6;

    CachedTavRenderManager() = default;
    CachedTavRenderManager(const CachedTavRenderManager&) = delete;
    CachedTavRenderManager& operator=(const CachedTavRenderManager&) = delete;

    // Slots hold renderers they do not own; the caller keeps the slot index
    // below kSlotCount. An empty slot makes every slot operation do nothing.
    void SetTavRenderer(unsigned int slot, CachedTavRenderer* renderer) { m_renderers[slot] = renderer; }
    CachedTavRenderer* GetTavRenderer(unsigned int slot) const { return m_renderers[slot]; }

    void TurnOffAllTavs();
    void SetTavRenderToggle(unsigned int slot, bool on) { m_toggles[slot] = on; }
    bool GetTavRenderToggle(unsigned int slot) const { return m_toggles[slot]; }
    void SetTavPosition(unsigned int slot, EVec3 position);
    void SetTavAnimation(unsigned int slot, const char* name);
    // Identity for an empty slot or a node the skeleton does not have.
    void GetTavBoneOrientation(unsigned int slot, int node, EMat4& out) const;

    // The toggled slots that hold a renderer, in slot order.
    void Update();
    void Render(ERC* rc);
    // Every renderer held, toggled or not.
    void TurnOnBoneRendering();
    void TurnOffBoneRendering();

private:
    CachedTavRenderer* m_renderers[kSlotCount] = {};
    bool m_toggles[kSlotCount] = {};
};

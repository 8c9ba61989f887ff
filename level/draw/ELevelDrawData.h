// What every instance's draw is handed: the frame's render context and
// window, and the state already sent to the context so that an instance
// that sets the same matrix, lights or controller again costs nothing. And
// one entry of the level's order table: a piece drawn later, sorted, by its
// callback.
#pragma once

#include "engine/core/EScene.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

#include <cstdint>

class ERC;
class E3DWindow;
class ERShader;
class EInstance;
class EAnimController;
class ELevelDrawData;
struct EOrderTableData;

using EOrderTableCallback = void (*)(ELevelDrawData&, EOrderTableData*);

struct EOrderTableData
{
    // The draw layer: the only flag bits an entry keeps in the frame list.
    static constexpr unsigned int kLayerMask = 0x7E00;
    static constexpr unsigned int kDefaultFlags = 0x2000;
    // The callback runs alone; also sorts after every other entry.
    static constexpr unsigned int kKindAlone = 0x4;

    EOrderTableData() = default;
    EOrderTableData(const EOrderTableData&) = default;
    EOrderTableData& operator=(const EOrderTableData&) = default;

    // The constructor's values, keeping the float key and the distance.
    void SetDefaults();

    EOrderTableData* next = nullptr;
    unsigned int flags = kDefaultFlags;
    int sortKey = 0;
    float floatKey = 0.0f;
    float cameraDistance = 0.0f;
    const EVec3* position = nullptr;
    const EMat4* modelMatrix = nullptr;
    ELights* lights = nullptr;
    EInstance* instance = nullptr;
    float alpha = 1.0f;
    EOrderTableCallback callback = nullptr;
    void* displayList = nullptr;
    // Bit 0 says the controller's matrices live in the display lists.
    std::uintptr_t animController = 0;
    ERShader* shader = nullptr;
    unsigned int kind = 0;
};

class ELevelDrawData
{
public:
    // An animation controller's evaluated matrix palette: false when it has
    // none or is not enabled. The animation library installs it; without
    // one no controller sends matrices.
    using PaletteFn = bool (*)(EAnimController* controller, const EMat4*& matrices, int& count);
    static void SetPaletteFn(PaletteFn fn) { s_paletteFn = fn; }
    static bool GetPalette(EAnimController* controller, const EMat4*& matrices, int& count);

    ELevelDrawData() = default;
    ELevelDrawData(const ELevelDrawData&) = delete;
    ELevelDrawData& operator=(const ELevelDrawData&) = delete;

    // The frame's context and window; forgets everything sent before.
    void Setup(ERC* rc, E3DWindow* window, const EVec3& lightDirection);

    void Lights(ELights* lights);
    void ForceLights(ELights* lights);
    void ModelMatrix(const EMat4* matrix);
    void ForceModelMatrix(const EMat4* matrix);
    void ViewMatrix(const EMat4* matrix);
    void AnimController(EAnimController* controller, int inLists);
    void DirtyLights() { m_lastLights = kLightsUnknown; }
    void DirtyModelMatrix()
    {
        m_lastModelMatrix = nullptr;
        m_lastController = nullptr;
    }
    void DirtyViewMatrix() { m_lastViewMatrix = nullptr; }
    void DirtyShader();
    bool ChangeShader(ERShader* shader, unsigned int colour);
    bool ChangeShaderShadow(ERShader* shader);

    // The renderer's fog, switched off around pieces drawn without it.
    static void FogOff();
    static void FogOn();

    bool IsSortEnabled() const { return m_sortDisabled == 0; }
    void SetSortDisabled(int disabled) { m_sortDisabled = disabled; }
    ERC* GetRC() const { return m_rc; }
    E3DWindow* GetWindow() const { return m_window; }
    const EVec3& GetEye() const { return m_eye; }
    const EVec3& GetLightDirection() const { return m_lightDirection; }
    const EMat4& GetIdentity() const { return m_identity; }
    const EMat4& GetShadowProjection() const { return m_shadowProjection; }
    EMat4& GetShadowProjection() { return m_shadowProjection; }
    const EMat4* GetLastModelMatrix() const { return m_lastModelMatrix; }
    const EMat4* GetLastViewMatrix() const { return m_lastViewMatrix; }
    void SetLastViewMatrix(const EMat4* matrix) { m_lastViewMatrix = matrix; }
    EAnimController* GetLastController() const { return m_lastController; }
    // Null while nothing has been sent since the last dirty mark: null is
    // also a light set of its own, "no lights".
    ELights* GetLastLights() const { return m_lastLights == kLightsUnknown ? nullptr : m_lastLights; }

private:
    EMat4 m_identity;
    EMat4 m_shadowProjection;
    EVec3 m_eye;
    EVec3 m_lightDirection;
    ERC* m_rc = nullptr;
    E3DWindow* m_window = nullptr;
    int m_sortDisabled = 0;
    const EMat4* m_lastModelMatrix = nullptr;
    const EMat4* m_lastViewMatrix = nullptr;
    EAnimController* m_lastController = nullptr;
    // What the context holds after a dirty mark: not known, so that any set,
    // null ("no lights") included, is sent again. A null mark would keep the
    // lights an earlier piece or frame left for an entry that has none.
    static inline ELights s_lightsUnknown{};
    static constexpr ELights* kLightsUnknown = &s_lightsUnknown;
    ELights* m_lastLights = kLightsUnknown;

    static PaletteFn s_paletteFn;
};

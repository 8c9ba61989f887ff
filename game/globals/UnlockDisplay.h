// The unlock showcase: a few 3-D models shown inside a rectangle of a UI
// movie. Each object loads its model (and animation), is measured, and
// waits; once every object is ready they all appear together, spin and play
// their animation once or in a loop. The camera either frames the objects
// or looks from a fixed place.
#pragma once

#include "engine/core/EScene.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"
#include "render/window/E3DWindow.h"

#include <cstdint>

class EAnimController;
class EInstance;
class ERC;
class ERModel;

class CUnlockDisplayObject
{
public:
    enum State : std::int32_t
    {
        kLoading = 0,
        kMeasuring = 1,
        kWaiting = 2,
        kShowing = 3,
        kDone = 4,
    };
    // The model whose box is narrowed before it is measured.
    static constexpr std::uint32_t kNarrowedModelId = 0xEA3318BC;
    static constexpr float kHeldPosition = 0.999f;

    // An object without animation is static; an animated one needs its
    // character and animation ids.
    CUnlockDisplayObject(std::uint32_t modelId, std::uint32_t characterId, std::uint32_t animationId);
    virtual ~CUnlockDisplayObject();
    CUnlockDisplayObject(const CUnlockDisplayObject&) = delete;
    CUnlockDisplayObject& operator=(const CUnlockDisplayObject&) = delete;

    // The model drawn under the world matrix turned by the rotation.
    virtual void Draw(ERC* rc);
    // Takes the loaded model and, for an animated object, binds a
    // controller to the character.
    virtual void OnResourcesLoaded();
    virtual bool AreResourcesLoaded();

    void Update();
    bool IsDone() const { return m_done; }
    bool IsReady() const { return m_ready; }
    bool IsActive() const { return m_active && !m_done; }
    void SetTrigger() { m_triggered = true; }
    EVec3 GetPos() const { return m_position; }
    EVec3 GetRot() const { return m_rotation; }
    EVec3 GetCenter() const { return m_center; }
    float GetRadius() const { return m_radius; }
    std::int32_t GetState() const { return m_state; }
    void SetMultiColorIndex(int index);

    CUnlockDisplayObject* GetNext() const { return m_next; }
    void SetNext(CUnlockDisplayObject* next) { m_next = next; }
    // Not owned; null stands the object at the origin.
    void SetWorldMatrix(EMat4* world) { m_world = world; }
    void SetPos(const EVec3& position) { m_position = position; }
    void SetRot(const EVec3& rotation) { m_rotation = rotation; }
    void SetSpin(const EVec3& spin) { m_spin = spin; }
    void SetLoop(bool loop) { m_loop = loop ? 1 : 0; }
    void SetHoldLastFrame(bool hold) { m_holdLastFrame = hold; }
    EAnimController* GetController() const { return m_controller; }

protected:
    CUnlockDisplayObject* m_next = nullptr;
    std::int32_t m_state = kLoading;
    bool m_active = false;
    EAnimController* m_controller = nullptr;
    ERModel* m_model = nullptr;
    std::int32_t m_pendingColour = -1;
    EInstance* m_instance = nullptr;
    EMat4* m_world = nullptr;
    float m_radius = 0.0f;
    std::uint32_t m_modelId = 0;
    std::uint32_t m_characterId = 0;
    std::uint32_t m_animationId = 0;
    std::int32_t m_loop = 0;
    EVec3 m_position;
    EVec3 m_rotation;
    EVec3 m_spin;
    EVec3 m_center;
    bool m_holdLastFrame = false;
    bool m_triggered = false;
    bool m_ready = false;
    bool m_done = false;
    bool m_static = false;

private:
    void Measure();
    // The resources asked for in state 0, given back on destruction.
    bool m_modelAsked = false;
    bool m_animationAsked = false;
    bool m_ownsController = false;
};

class CUnlockDisplay
{
public:
    enum State : std::int32_t
    {
        kIdle = 0,
        kStarting = 1,
        kWaitingForObjects = 2,
        kTriggering = 3,
        kShowing = 4,
        kClosing = 5,
    };
    enum Mode : std::int32_t
    {
        kNotStarted = 0,
        kFraming = 1,
        kFixed = 2,
    };
    static constexpr float kFieldOfView = 55.0f;
    static constexpr float kSmallestBox = 0.01f;

    CUnlockDisplay() = default;
    virtual ~CUnlockDisplay();
    CUnlockDisplay(const CUnlockDisplay&) = delete;
    CUnlockDisplay& operator=(const CUnlockDisplay&) = delete;

    void Update();
    void SetDisplayBox(float x0, float y0, float x1, float y1);
    void Draw(ERC* rc);

    // The display owns its objects; the first added is the first shown.
    void AddObject(CUnlockDisplayObject* object);
    CUnlockDisplayObject* GetObjects() const { return m_objects; }
    void SetMode(std::int32_t mode) { m_mode = mode; }
    void SetState(std::int32_t state) { m_state = state; }
    void SetFrozen(bool frozen) { m_frozen = frozen; }
    void SetFramingDivisor(float divisor) { m_framingDivisor = divisor; }
    void SetViewDirection(const EVec3& direction) { m_viewDirection = direction; }
    // A light that follows the view turns the view direction by its vector
    // read as angles; any other shines along its vector in the first
    // object's frame.
    void SetLight(int light, bool followsView, const EVec3& vector);
    void SetLightCount(int count) { m_lights.numDirLights = count; }
    // The colours of the light set; the draw fills in the directions.
    ELights& GetLightSet() { return m_lights; }

    std::int32_t GetState() const { return m_state; }
    bool IsAllShown() const { return m_allShown; }
    bool IsVisible() const { return m_visible; }
    bool IsClosed() const { return m_closed; }
    float GetFramingRadius() const { return m_framingRadius; }
    const float* GetBox() const { return m_box; }
    const E3DWindow& GetWindow() const { return m_window; }
    const ELights& GetLights() const { return m_lights; }
    // The eye and target of the last draw.
    const EVec3& GetEye() const { return m_eye; }
    const EVec3& GetTarget() const { return m_target; }

private:
    void FrameObjects(float fov, float screenW, float screenH);

    E3DWindow m_window;
    ELights m_lights;
    std::int32_t m_state = kIdle;
    std::int32_t m_mode = kNotStarted;
    bool m_allShown = false;
    bool m_visible = false;
    bool m_frozen = false;
    bool m_closed = false;
    float m_framingRadius = 0.0f;
    CUnlockDisplayObject* m_objects = nullptr;
    float m_box[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float m_framingDivisor = 1.0f;
    EVec3 m_viewDirection{0.0f, 1.0f, 0.0f};
    bool m_lightFollowsView[ELights::kMaxDirLights] = {};
    EVec3 m_lightVector[ELights::kMaxDirLights];
    EVec3 m_eye;
    EVec3 m_target;
};

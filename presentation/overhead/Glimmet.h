// The selection marker: one spinning, bobbing gem for the whole game over
// the selected tav, lit in the player's or the mood's colour. It exists
// while live mode runs and belongs to one owner (a tav's display instance)
// at a time; the player's interactors drive it once a frame.
#pragma once

#include "engine/core/EScene.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"
#include "level/draw/ELevelDrawData.h"

class ERC;
class ERModel;
class GlimmetOwner;

// A point that the interactors may move by its velocity and acceleration.
class Physics
{
public:
    virtual ~Physics() = default;

    EVec3 m_position;
    EVec3 m_velocity;
    EVec3 m_acceleration;
    float m_drag = 0.0f;
    // SetState puts the fall scalar into the first element when a fall begins.
    float m_further[2] = {0.0f, 0.0f};
};

// One static set of these is shared by the marker and its model. Most are read when used, so
// changes take effect on the next update, but m_baseHeight is copied into the model.
class GlimmetParms
{
public:
    virtual ~GlimmetParms() = default;
    // The inverse bob half period from the half period.
    void Calculate() { m_invBobHalfPeriod = 1.0f / m_bobHalfPeriod; }

    EVec3 m_color{0.51f, 1.99f, 0.72f};
    // Offsets added to the base height. The gem moves from one to the other and back, so by
    // default it stays between 0.59 and 0.65 above its position.
    float m_bobRange[2] = {-0.03f, 0.03f};
    float m_baseHeight = 0.62f;
    float m_ambientFactor = 0.8f;
    // How bright the ground squares of the pointer light their colour.
    float m_lightScale = 1.0f;
    // After changing this, call Calculate, or the bob will be timed by one value and placed by the
    // other. It must not be 0, as it is divided by.
    float m_bobHalfPeriod = 0.5f;
    float m_spinSpeed = 3.0f;
    // The scale reached at zoom ratio 1; smaller ratios blend between 1 and this.
    float m_zoomScale = 2.25f;
    float m_fallVelocity = -3.0f;
    float m_fallScalar = 25.0f;
    float m_fallAcceleration = -9.0f;
    float m_invBobHalfPeriod = 2.0f;
};

// The marker's model and transform: spin, bob, scale and the raise that
// keeps a larger gem from sinking.
class GlimmetModel
{
public:
    // Seven quarters of pi, so the range up to kTwoPi spans an eighth of a circle.
    static constexpr float kSpinLow = 5.49779f;
    static constexpr float kTwoPi = 6.28319f;

    GlimmetModel();
    ~GlimmetModel();
    // A copy would release the same model references a second time in its destructor.
    GlimmetModel(const GlimmetModel&) = delete;
    GlimmetModel& operator=(const GlimmetModel&) = delete;

    void SetModel(unsigned int id);
    void SetShadow(unsigned int id);
    void Update(float frameTime);
    void Draw(ERC* rc);
    void DrawShadow(ERC* rc);
    void GetExtents(EVec2& e) const;

    ERModel* GetModel() const { return m_model; }
    ERModel* GetShadowModel() const { return m_shadow; }
    void SetScale(float scale) { m_scale = scale; }
    float GetScale() const { return m_scale; }
    // Stretches the gem along z only, on top of the overall scale.
    void SetHeightFactor(float factor) { m_heightFactor = factor; }
    void SetTilt(float tilt) { m_tilt = tilt; }
    // Keeps w, which is not a coordinate here but an extra height that GetExtents adds to the top
    // edge.
    void SetPosition(const EVec3& p) { m_position = EVec4(p.x, p.y, p.z, m_position.w); }
    const EVec4& GetPosition() const { return m_position; }
    void SetBaseHeight(float height) { m_baseHeight = height; }
    // Includes the bob and the raise for large scales, and is as fresh as the last Update.
    float GetCurrentHeight() const { return m_currentHeight; }
    void SetBobbing(bool on) { m_bobbing = on; }
    void SetRotating(bool on) { m_rotating = on; }
    bool IsBobbing() const { return m_bobbing; }
    bool IsRotating() const { return m_rotating; }
    float GetSpinAngle() const { return m_spinAngle; }
    int GetBobIndex() const { return m_bobIndex; }
    const EMat4& GetMatrix() const { return m_matrix; }

private:
    float m_scale = 1.0f;
    float m_heightFactor = 1.0f;
    float m_tilt = 0.0f;
    EVec4 m_position;
    float m_baseHeight = 0.0f;
    float m_currentHeight = 0.0f;
    bool m_bobbing = false;
    bool m_rotating = false;
    ERModel* m_model = nullptr;
    ERModel* m_shadow = nullptr;
    float m_bobTimer = 0.0f;
    float m_spinAngle = 0.0f;
    // Names the end of m_bobRange the present pass starts from: 0 rises with the default range, 1
    // sinks.
    int m_bobIndex = 0;
    EMat4 m_matrix;
};

// SetState gives the two fall states a starting velocity and acceleration; the others leave the
// motion values as they are.
enum Glimmet_MotionState : int
{
    kGlimmetMotionFollow = 0,
    // Where the live interactors put it each frame.
    kGlimmetMotionInteractor = 3,
    kGlimmetMotionFall = 5,
    kGlimmetMotionFallAway = 6,
};

class Glimmet : public Physics
{
public:
    static constexpr unsigned int kFlagVisible = 1u << 0;
    static constexpr unsigned int kFlagUpdated = 1u << 1;
    static constexpr unsigned int kFlagParticles = 1u << 4;
    static constexpr int kSortKey = 0x800;
    static constexpr const char* kModelName = "ACCESSORYGLIMMET";
    static constexpr const char* kArrowModelName = "ARROW_DOWN";
    static constexpr const char* kStarModelName = "REP_STAR";

    Glimmet();
    // Deletes the model, which in turn drops the model references.
    ~Glimmet() override;
    Glimmet(const Glimmet&) = delete;
    Glimmet& operator=(const Glimmet&) = delete;

    static void StartupAll();
    static void CreateInstance();
    static void ShutdownAll();
    // Returns null before creation and after ShutdownAll. Instance, SetOwner and GetCreateOwner
    // differ in that they create the marker when there is none.
    static Glimmet* GetGlimmet() { return s_pGlimmet; }
    static Glimmet* Instance(const GlimmetOwner* owner);
    static void SetOwner(GlimmetOwner* owner);
    static GlimmetOwner* GetCreateOwner();
    static GlimmetParms s_glimmetParms;

    void Startup();
    void Shutdown();

    void SetState(Glimmet_MotionState state);
    Glimmet_MotionState GetState() const { return m_motionState; }
    // Copies the point, which becomes the position in the next Update that does its work. The
    // pointer must not be null.
    void SetTargetPos(const EVec3* target) { m_targetPos = *target; }
    void SetModel(unsigned int id);
    void SetShadow(unsigned int id);
    void SetColor(const EVec3* colour);
    void SetPlayerColor() { SetColor(&s_glimmetParms.m_color); }
    void SetScaleFromTween(float zoomRatio);
    void SetScale(float scale);
    float GetScale() const;
    void SetRotating(bool on);
    void SetBobbing(bool on);
    void GetExtents(EVec2& e) const;
    bool GetParticleVisibility() const { return (m_flags & kFlagParticles) != 0; }
    // Kind 1 asks for the arrow for one update, 2 and 3 for the star for about 3 seconds, and
    // other values for the gem.
    void SetModelKind(int kind) { m_modelKind = kind; }
    // Holds only until the model swap has settled, after which Update picks the mode itself.
    void SetPulseMode(int mode) { m_pulseMode = mode; }

    void Update(int playerIndex);
    void Draw(ERC* rc);
    void DrawShadow(ERC* rc);
    static void GlimmetOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry);
    // Has to be called once a frame: until the count is back at 0, Update returns early and the
    // marker stands still.
    void ClearFrameUpdateCount() { m_frameUpdates = 0; }

    GlimmetOwner* GetOwner() const { return m_owner; }
    GlimmetModel* GetModel() const { return m_model; }
    const ELights& GetLights() const { return m_lights; }
    const EVec3& GetPosition() const { return m_position; }
    unsigned int GetFlags() const { return m_flags; }
    void SetVisible(bool on) { m_flags = on ? (m_flags | kFlagVisible) : (m_flags & ~kFlagVisible); }
    float GetSwapScale() const { return m_swapScale; }
    float GetPulseScale() const { return m_pulseScale; }
    int GetFrameUpdates() const { return m_frameUpdates; }
    const EOrderTableData& GetEntry() const { return m_entry; }

private:
    static Glimmet* s_pGlimmet;

    ELights m_lights;
    EVec3 m_targetPos;
    // Multiplies the scale during a model change; exactly 1 means no change is running.
    float m_swapScale = 1.0f;
    float m_pulseScale = 1.0f;
    int m_pulseDir = 0;
    int m_swapDir = 1;
    float m_kindTimer = 0.0f;
    unsigned int m_flags = kFlagVisible | kFlagParticles;
    Glimmet_MotionState m_motionState = kGlimmetMotionFollow;
    int m_pulseMode = 0;
    int m_modelKind = 0;
    GlimmetModel* m_model = nullptr;
    // Not owned: an owner that goes away must first be replaced through SetOwner, or this pointer
    // outlives it.
    GlimmetOwner* m_owner = nullptr;
    EOrderTableData m_entry;
    int m_frameUpdates = 0;
};

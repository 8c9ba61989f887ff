// Light instances: the base light and its six kinds (ambient, directional,
// point, point-ambient, portal point and spot). Each answers the lighting
// queries the light grid evaluates; point and portal lights raise a shared
// flag whenever a move takes them to another tile or room.
#pragma once

#include "engine/formats/graphics/ERModel.h"
#include "level/instances/EInstance.h"

// Base of the light kinds and the interface the light grid works through. The grid asks
// GetLightType which table a light belongs in, then calls LightingParameters to fill that light's
// slot. The base versions of these queries are neutral, so a kind overrides just the ones it can
// answer.
class EILight : public EInstance
{
    ESTORABLE_DECLARE(EILight)

public:
    // The grid's rebuild switches on this value. kLightNone matches no case there, so a light that
    // reports it takes no slot in the table.
    enum LightType : int
    {
        kLightNone = 0,
        kLightAmbient = 1,
        kLightDirectional = 2,
        kLightPoint = 3,
        kLightPortal = 4,
    };

    EILight();

    void Read(EStream& stream) override;
    void Write(EStream& stream) override;
    // The instance's Init, then Setup.
    void Init() override;

    // Outputs are direction, range, position and colour, in that order. This base version writes
    // none of them, so a caller keeps whatever its variables held before the call.
    virtual void LightingParameters(EVec3&, float&, EVec3&, EVec3&) {}
    virtual void CalcFullIntensityLightOnPoint(const EVec3&, float&) {}
    virtual void Setup() {}
    virtual int GetLightType() { return kLightNone; }
    virtual void GetPosition(EVec3& position) { position = EVec3(0.0f, 0.0f, 0.0f); }
    // Virtual so that a kind can add its own conditions, as the portal light does. GetEnabledField
    // returns the raw member, without such conditions.
    virtual bool IsEnabled() { return m_enabled; }
    virtual float GetFalloffEnd() { return 0.0f; }

    // A light from a model's light record and its placement; null for a
    // type no light answers.
    static EILight* CreateLight(const TavsLightInfo& info, const TavsLightInfoEx& placement);

    float GetIntensity() const { return m_intensity; }
    const EVec3& GetColor() const { return m_color; }
    // Returns x, y and z; the fourth component of the stored vector is left out here and is not
    // touched by SetIntensityScale either.
    EVec3 GetIntensityScale() const { return EVec3(m_intensityScale.x, m_intensityScale.y, m_intensityScale.z); }
    // The plain setters do not raise the shared changed flag. A new colour or intensity therefore
    // reaches the grid when it next evaluates the light in its present slot, without a rebuild.
    void SetColor(const EVec3& color) { m_color = color; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
    void SetIntensityScale(const EVec3& scale)
    {
        m_intensityScale.x = scale.x;
        m_intensityScale.y = scale.y;
        m_intensityScale.z = scale.z;
    }
    void Enable(bool enabled) { m_enabled = enabled; }
    bool GetEnabledField() const { return m_enabled; }
    void UseScaleIntensity(bool use) { m_useScaleIntensity = use; }
    bool GetUseScaleIntensity() const { return m_useScaleIntensity; }
    // There is one saved value, so a second SaveState overwrites the first and the pairs cannot be
    // nested.
    void SaveState() { m_savedEnabled = m_enabled; }
    // The saved value starts as false: calling this before any SaveState switches the light off.
    void RestoreState() { m_enabled = m_savedEnabled; }
    bool GetFirstFlag() const { return m_firstFlag; }
    bool GetSecondFlag() const { return m_secondFlag; }
    void SetLightFlags(bool first, bool second)
    {
        m_firstFlag = first;
        m_secondFlag = second;
    }
    EStorable* GetRelatedObject() const { return m_related; }
    void SetRelatedObject(EStorable* related) { m_related = related; }

    // One flag shared by the lights of every kind. The grid reads it at the start of its Update
    // and resets it when it begins a rebuild, so a single raised flag is enough however many
    // lights have moved.
    static bool HaveLightsChanged() { return m_haveLightsChanged; }
    static void SetHaveLightsChanged(bool changed) { m_haveLightsChanged = changed; }
    static bool m_haveLightsChanged;

protected:
    // The bounds of lights that reach everywhere.
    void SetUnbounded();
    // Whether this class's own part of the stream record is stored.
    template <typename Light>
    static bool HasOwnRecord()
    {
        // The test uses the type info of the class given as Light, so each level of the hierarchy
        // is checked against its own read version and not against that of the most derived class.
        return Light::m_typeInfo.GetReadVersion() == 0;
    }

    bool m_firstFlag = true;
    bool m_secondFlag = false;
    EStorable* m_related = nullptr;
    bool m_enabled = true;
    bool m_savedEnabled = false;
    float m_intensity = 1.0f;
    EVec3 m_color{1.0f, 1.0f, 1.0f};
    // Held as four floats although the accessors deal in three; w starts at 0.
    EVec4 m_intensityScale{1.0f, 1.0f, 1.0f, 0.0f};
    bool m_useScaleIntensity = true;
};

// Lights a whole room evenly, without a position of its own. The grid keeps one ambient slot per
// room, so the last ambient light listed for a room is the one used.
class EIAmbLight : public EILight
{
    ESTORABLE_DECLARE(EIAmbLight)

public:
    void LightingParameters(EVec3& direction, float& range, EVec3& position, EVec3& colour) override;
    void Setup() override { SetUnbounded(); }
    int GetLightType() override { return kLightAmbient; }
    virtual void CalcLightOnPoint(const EVec3& point, EVec3& colour);
};

// Light from one direction for a whole room. A room's table holds up to kMaxDirLights of these,
// and lookups that need a single one take the light with the highest intensity.
class EIDirLight : public EILight
{
    ESTORABLE_DECLARE(EIDirLight)

public:
    void Read(EStream& stream) override;
    void Write(EStream& stream) override;
    void LightingParameters(EVec3& direction, float& range, EVec3& position, EVec3& colour) override;
    void Setup() override { SetUnbounded(); }
    int GetLightType() override { return kLightDirectional; }

    void SetDir(const EVec3& direction) { m_direction = direction; }
    const EVec3& GetDir() const { return m_direction; }

private:
    // Starts pointing straight down the z axis.
    EVec3 m_direction{0.0f, 0.0f, -1.0f};
};

// A light with a position and a falloff range. The grid ranks these by ground distance to decide
// which ones light a spot, which is why a move to another tile or room has to be reported through
// the shared flag.
class EIPointLight : public EILight
{
    ESTORABLE_DECLARE(EIPointLight)

public:
    void Read(EStream& stream) override;
    void Write(EStream& stream) override;
    void LightingParameters(EVec3& direction, float& range, EVec3& position, EVec3& colour) override;
    void CalcFullIntensityLightOnPoint(const EVec3& point, float& intensity) override;
    void Setup() override;
    int GetLightType() override { return kLightPoint; }
    void GetPosition(EVec3& position) override { position = m_position; }
    float GetFalloffEnd() override { return m_falloffEnd; }

    void SetLocalTransform(const EMat4& transform) { m_localTransform = transform; }
    const EMat4& GetLocalTransform() const { return m_localTransform; }
    // Moves the light; a new tile or room raises the shared changed flag.
    void SetPosition(const EVec3& position);
    float GetFalloffStart() const { return m_falloffStart; }
    bool IsFalloffUsed() const { return m_falloffUsed; }
    // Stores the values as given: no check that start is below end, and no raising of the changed
    // flag. The grid's ranked lists stay as they are until its next rebuild.
    void SetFalloff(float start, float end, bool used)
    {
        m_falloffStart = start;
        m_falloffEnd = end;
        m_falloffUsed = used;
    }
    // The room cached in the light, -1 until one has been set. The grid compares it with 0 to tell
    // whether a portal light stands outdoors.
    int GetRoomId() const { return m_cachedRoom; }

protected:
    template <typename Source>
    void ReadFalloff(Source& source);

    EVec3 m_position;
    // Tile and room last recorded for the light, kept so that a move can be compared with them.
    // The room starts at -1, which matches no index in the grid's room table.
    int m_cachedTileX = 0;
    int m_cachedTileY = 0;
    int m_cachedRoom = -1;
    EMat4 m_localTransform;
    float m_falloffStart = 10.0f;
    float m_falloffEnd = 20.0f;
    bool m_falloffUsed = true;
};

// Has a position and falloff like a point light but derives straight from EILight. It keeps the
// base answer to GetLightType, kLightNone, so the grid's rebuild gives it no slot.
class EIPointAmbLight : public EILight
{
    ESTORABLE_DECLARE(EIPointAmbLight)

public:
    void Read(EStream& stream) override;
    void Write(EStream& stream) override;
    void Setup() override;

    const EVec3& GetPositionField() const { return m_position; }
    void SetPositionField(const EVec3& position) { m_position = position; }
    float GetFalloffStart() const { return m_falloffStart; }
    float GetFalloffEndField() const { return m_falloffEnd; }
    bool IsFalloffUsed() const { return m_falloffUsed; }
    void SetFalloff(float start, float end, bool used)
    {
        m_falloffStart = start;
        m_falloffEnd = end;
        m_falloffUsed = used;
    }

private:
    EVec3 m_position;
    float m_falloffStart = 10.0f;
    float m_falloffEnd = 20.0f;
    bool m_falloffUsed = true;
};

// A light a little way from a portal (a door or window), lighting one side
// with the size of the portal.
class EIPortalPointLight : public EIPointLight
{
    ESTORABLE_DECLARE(EIPortalPointLight)

public:
    static constexpr float c_outerRegular[2] = {7.0f, 14.0f};
    static constexpr float c_intensityRegular[2] = {0.24f, 0.4f};
    static constexpr float c_outerSmall[2] = {6.0f, 8.0f};
    static constexpr float c_intensitySmall[2] = {0.22f, 0.4f};
    static constexpr float c_outerLarge[2] = {12.0f, 24.0f};
    static constexpr float c_intensityLarge[2] = {0.28f, 0.4f};
    static constexpr float _portalOffset = 0.8f;

    EIPortalPointLight();

    void Read(EStream& stream) override;
    void Write(EStream& stream) override;
    void Update() override;
    void LightingParameters(EVec3& direction, float& range, EVec3& position, EVec3& colour) override;
    void Setup() override;
    int GetLightType() override { return kLightPortal; }
    // Overrides the plain flag test of the base, so the result can differ from GetEnabledField.
    bool IsEnabled() override;
    virtual bool IsPortalLight() { return true; }

    // The portal is kept as a raw pointer that starts as null.
    void SetPortal(EInstance* portal, bool flipped);
    // A quarter of the falloff end, squared, times the intensity. With a falloff end of 20 and an
    // intensity of 0.4 this is 5 * 5 * 0.4 = 10.
    float GetLumina() const { return m_falloffEnd * 0.25f * (m_falloffEnd * 0.25f) * m_intensity; }
    bool IsFlipped() const { return m_flipped; }
    EInstance* GetPortal() const { return m_portal; }

private:
    bool m_flipped = false;
    EInstance* m_portal = nullptr;
};

// A cone of light with position, direction and falloff. Like the point-ambient light it leaves
// GetLightType at kLightNone, and so takes no slot in the grid.
class EISpotLight : public EILight
{
    ESTORABLE_DECLARE(EISpotLight)

public:
    void Read(EStream& stream) override;
    void Write(EStream& stream) override;
    void Setup() override;

    const EVec3& GetPositionField() const { return m_position; }
    void SetPositionField(const EVec3& position) { m_position = position; }
    const EVec3& GetDirection() const { return m_direction; }
    void SetDirection(const EVec3& direction) { m_direction = direction; }
    // Stores the two angles alone. The cosines returned by GetCosInner and GetCosOuter are
    // separate members that this call leaves as they were.
    void SetCone(float inner, float outer)
    {
        m_innerAngle = inner;
        m_outerAngle = outer;
    }
    float GetInnerAngle() const { return m_innerAngle; }
    float GetOuterAngle() const { return m_outerAngle; }
    float GetCosInner() const { return m_cosInner; }
    float GetCosOuter() const { return m_cosOuter; }
    float GetFalloffStart() const { return m_falloffStart; }
    float GetFalloffEndField() const { return m_falloffEnd; }
    bool IsFalloffUsed() const { return m_falloffUsed; }
    void SetFalloff(float start, float end, bool used)
    {
        m_falloffStart = start;
        m_falloffEnd = end;
        m_falloffUsed = used;
    }

private:
    EVec3 m_position;
    EVec3 m_direction{0.0f, 0.0f, -1.0f};
    float m_falloffStart = 10.0f;
    float m_falloffEnd = 20.0f;
    float m_innerAngle;
    float m_outerAngle;
    bool m_falloffUsed = true;
    float m_cosInner = 0.0f;
    float m_cosOuter = 0.0f;

public:
    EISpotLight();
};

extern ETypeInfo* gpTypeInfo_EILight;
extern ETypeInfo* gpTypeInfo_EIAmbLight;
extern ETypeInfo* gpTypeInfo_EIDirLight;
extern ETypeInfo* gpTypeInfo_EIPointLight;
extern ETypeInfo* gpTypeInfo_EIPointAmbLight;
extern ETypeInfo* gpTypeInfo_EIPortalPointLight;
extern ETypeInfo* gpTypeInfo_EISpotLight;

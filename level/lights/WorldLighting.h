// The lighting of the displayed world: every light instance of the level in
// one list, the light grid over the displayed house, the sun, the moon, the
// outdoor ambient light and a light for shadows, the sky's and the clouds'
// light sets, and a light plane put into the level at night. Each frame it
// takes the hour, interpolates the house's day/night table or, by default,
// the current weather state's day curve of "WEATHER_BIN" (blending over ten
// game minutes when the state changes), sets the outdoor lights from the
// result and switches the outdoor lamps by night. Instances ask it, as the
// level's light queries, for the lights that reach them.
#pragma once

#include "foundation/containers/ENodeList.h"
#include "foundation/io/EReadReason.h"
#include "level/instances/ELightQueries.h"
#include "level/lights/EILight.h"
#include "level/lights/ELightGrid.h"
#include "level/lights/LightingSequence.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class EIStaticModel;
class ERLevel;

// The one tuning block of the level's lighting. Only the two yaw overrides
// and the use-overrides flag are read; the rest are its defaults.
struct LevelLightingTuning
{
    float value0 = 0.5f;
    EVec3 sunYaw{0.0f, 0.0f, 0.0f};
    EVec4 colour0{1.0f, 1.0f, 1.0f, 1.0f};
    EVec3 moonYaw{0.0f, 0.0f, 0.0f};
    EVec4 colours1[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    float value1 = 0.3f;
    EVec4 colour2{1.0f, 1.0f, 1.0f, 1.0f};
    float value2 = 0.5f;
    EVec3 vector0{0.0f, 0.0f, 0.0f};
    float value3 = 0.5f;
    EVec4 colour3{1.0f, 1.0f, 1.0f, 1.0f};
    EVec3 fixedDirection0{1.0f, 1.0f, -1.0f};
    EVec3 fixedDirection1{-1.0f, -1.0f, 0.0f};
    float portalLightScale = 0.2f;
    float value4 = 0.0f;
    bool flag0 = false;
    bool useOverrides = false;
    bool flag2 = false;
    bool flag3 = true;
    bool flag4 = false;

    // With overrides on the tuned value replaces the value; otherwise the
    // value is recorded into the block.
    template <typename T>
    void ProcessOverride(T& value, T& tuned)
    {
        if (useOverrides)
            value = tuned;
        else
            tuned = value;
    }
    void ProcessSunYawOffsetOverride(float& value) { ProcessOverride(value, sunYaw.z); }
    void ProcessMoonYawOffsetOverride(float& value) { ProcessOverride(value, moonYaw.z); }
};

extern LevelLightingTuning g_levelLightingTuning;

// What the world lighting asks of the weather: the current state type and
// the hour and minute of its clock as the game time's parts give them
// (06:30 is 6 and 30; the next midnight 24 and 0). The weather installs it.
class WorldLightingWeather
{
public:
    virtual ~WorldLightingWeather() = default;
    virtual int GetWeatherStateType() = 0;
    virtual void GetClock(short& hour, short& minute) = 0;
};

class WorldLighting : public ELightQueries
{
public:
    static constexpr float kOverrideIntensity = 2.0f;
    static constexpr float kDaySeconds = 86400.0f;
    static constexpr float kTransitionSeconds = 600.0f;
    static constexpr char kLightPlaneName[] = "GLOBALLIGHTPLANE";

    // One time key of a weather state's day curve.
    struct SunMoonLightingEntry
    {
        unsigned int time = 0;
        float sunElevation = 34.5f;
        float sunAzimuth = 17.3f;
        EVec3 sunColour{1.0f, 1.0f, 0.52f};
        float sunIntensity = 0.52f;
        float moonElevation = -47.2f;
        float moonAzimuth = 202.6f;
        EVec3 moonColour{0.71f, 0.81f, 1.0f};
        float moonIntensity = 0.21f;
        EVec3 ambientColour{1.0f, 1.0f, 0.75f};
        float ambientIntensity = 0.75f;
        EVec3 ambient2Colour{1.0f, 1.0f, 1.0f};
        float ambient2Intensity = 1.0f;
        EVec3 cloudColour{1.0f, 1.0f, 1.0f};
        float cloudIntensity = 1.0f;
        EVec3 skyColour{1.0f, 1.0f, 0.8f};
        float skyIntensity = 1.0f;
        EVec3 skyAmbientColour{0.7f, 0.7f, 1.0f};
        float skyAmbientIntensity = 0.7f;
        float shadowElevation = 34.5f;
        float shadowAzimuth = 17.3f;
        float shadowAlpha = 0.08f;

        // Every field but the time := w a + (1 - w) b.
        void Interpolate(const SunMoonLightingEntry& a, const SunMoonLightingEntry& b, float w);
    };

    struct SunMoonLightingSequence
    {
        int type = 0;
        std::vector<SunMoonLightingEntry> entries;
        // The key past `time` and the one before it, wrapping; the
        // sequence is never empty.
        void GetEntries(unsigned int time, int& prev, int& next) const;
        // The curve at a second of the day.
        SunMoonLightingEntry At(unsigned int seconds) const;
    };

    WorldLighting();
    ~WorldLighting() override;
    WorldLighting(const WorldLighting&) = delete;
    WorldLighting& operator=(const WorldLighting&) = delete;

    static void SetWeather(WorldLightingWeather* weather);
    static WorldLightingWeather* GetWeather();

    void InitializeLightingGrid() { m_grid.Flush(); }
    void SetDayNightLightTable(const Level::LightingSequence* table) { m_dayNightTable = table; }
    const Level::LightingSequence* GetDayNightLightTable() const { return m_dayNightTable; }
    void SetSunYawOffset(float offset) { m_sunYawOffset = offset; }
    void SetMoonYawOffset(float offset) { m_moonYawOffset = offset; }
    void SetSunTimes(float sunrise, float sunset)
    {
        m_sunriseOffset = sunrise;
        m_sunsetOffset = sunset;
    }
    float GetSunriseOffset() const { return m_sunriseOffset; }
    float GetSunsetOffset() const { return m_sunsetOffset; }
    void UseOverrideSumAmbiantIntensity(bool on) { m_overrideAmbient = on; }
    bool EnableSunMoonLightingData(bool on)
    {
        const bool was = m_useSunMoonData;
        m_useSunMoonData = on;
        return was;
    }

    EIDirLight* GetSun() { return &m_sun; }
    EIDirLight* GetMoon() { return &m_moon; }
    EIDirLight* GetShadowLight() { return &m_shadowLight; }
    EIAmbLight* GetAmbient() { return &m_ambient; }
    float GetPointLightDimmer() const { return m_pointLightDimmer; }
    float GetShadowAlpha() const { return m_shadowAlpha; }
    ELightGrid& GetLightGrid() { return m_grid; }
    const TNodeList<EILight*>& GetLights() const { return m_lights; }
    EIStaticModel* GetLightPlane() const { return m_lightPlane; }
    bool AreOutdoorLightsOn() const { return m_outdoorLightsOn; }
    int GetLastRoomCount() const { return m_lastRoomCount; }
    bool IsTransitioning() const { return m_transitioning; }
    int GetLastWeatherState() const { return m_lastWeatherState; }
    const std::vector<std::shared_ptr<SunMoonLightingSequence>>& GetSunMoonSequences() const { return m_sequences; }

    void OutsideLightsInit(float hours, Level::LightingEntry& out) { InterpolateLevelLighting(hours, out); }
    void OutsideLightsUpdate(float hours, Level::LightingEntry& out, bool unused);
    void InterpolateLevelLighting(float hours, Level::LightingEntry& out);
    void UpdateLightingEtc(int roomCount);
    // The outdoor lamps and the light plane switched by the clock, as the
    // frame's update does before its cull; when they switched, the grid is
    // rebuilt over the room count. True when they did.
    bool UpdateOutdoorLights(int roomCount);
    void UpdatePerRoomData() { m_grid.EvaluateLamps(); }
    void SwitchOutdoorLights(bool on);
    void InsertLight(EILight* light);
    void RemoveLight(EILight* light);
    void ResetLightLocations();
    void GetSunLight(EVec3& ambient, EDirLight& dir);
    void GetLightsAtLocation(const EVec3& pos, float radius, int group, ELights& out);
    void GetLightsAtLocation(const EVec3& pos, const EVec3& gridPos, float radius, int group, ELights& out);

    // The day curves from "WEATHER_BIN" (the binary resource), or the
    // defaults when it is missing or refused.
    void ReadSunMoonLightingData();
    // The same from the file's bytes; false, with the reason, for a refused
    // file, which leaves the defaults.
    bool ReadSunMoonLightingData(const unsigned char* data, std::size_t size, EReadReason& reason);
    // Where a house's world position lies on the light grid. The game
    // installs the conversion to the active lot's tiles; without one the
    // position is the grid position.
    using GridPositionFn = EVec3 (*)(const EVec3& world);
    static void SetGridPositionFn(GridPositionFn fn);
    static EVec3 GridPosition(const EVec3& world);
    // The lighting group of the house's room 0, which the outdoors' lights
    // report; the game installs it. False while there is no room 0.
    using OutsideGroupFn = bool (*)(short& group);
    static void SetOutsideGroupFn(OutsideGroupFn fn);

    // The level's light queries.
    const ELightRoomData* GetRoomData(int room) override;
    int GetLightsAtLocation(const EVec3& p, int room, int* out, int max) override;
    void GetLightWeightsAtLocation(const EVec3& p, int room, ELightWeight (&weights)[kMaxWeights]) override;
    bool GetLightSlot(int index, ELightSlot& slot) override;
    void GetPointLightsAtLocation(const EVec3& pos, float radius, int room, ELights& out) override;
    ELights* GetOuterLotLights() override { return &m_grid.GetOuterLotLights(); }
    ELights* GetSkyLights() override { return &m_skyLights; }
    ELights* GetCloudLights() override { return &m_cloudLights; }

private:
    void RefreshGrid();
    bool SwitchOutdoorLightsByClock(ERLevel& level);
    void InterpolateSunMoon(float hours, Level::LightingEntry& out);
    static EVec3 Direction(float elevation, float azimuth);

    TNodeList<EILight*> m_lights;
    ELightGrid m_grid;
    ELights m_skyLights;
    ELights m_cloudLights;
    EIDirLight m_sun;
    EIAmbLight m_ambient;
    EIDirLight m_moon;
    EIDirLight m_shadowLight;
    const Level::LightingSequence* m_dayNightTable = nullptr;
    float m_sunriseOffset = 0.0f;
    float m_sunsetOffset = 0.0f;
    float m_sunYawOffset = 0.0f;
    float m_moonYawOffset = 0.0f;
    float m_pointLightDimmer = 0.0f;
    float m_shadowAlpha = 0.0f;
    bool m_overrideAmbient = false;
    float m_overrideIntensity = kOverrideIntensity;
    std::vector<std::shared_ptr<SunMoonLightingSequence>> m_sequences;
    bool m_useSunMoonData = true;
    int m_lastWeatherState = 0;
    bool m_transitioning = false;
    float m_transitionStart = 0.0f;
    SunMoonLightingEntry m_transitionFrom;
    SunMoonLightingEntry m_transitionTo;
    EIStaticModel* m_lightPlane = nullptr;
    short m_nightStartMinute = 21 * 60;
    short m_nightEndMinute = 4 * 60;
    bool m_outdoorLightsOn = false;
    EVec3 m_fixedDirections[2] = {{1.0f, 1.0f, -1.0f}, {-1.0f, -1.0f, 0.0f}};
    float m_fixedFactors[2] = {0.3f, 0.5f};
    int m_lastRoomCount = 0;
    ELightRoomData m_roomDataAnswer;
};

// The sun's, the moon's and the outdoor ambient's location: the outdoors.
void Outside(unsigned int id, bool recompute, short& location, short& group);

// The first key's weight between keys t0 and t1 at t; a pair that wraps
// past the end of the period moves t1 (and t when it is before t1) on by a
// period.
float wrapTimeAndCalcInterp(float& t0, float& t1, float& t, float period);

/*
 * Works out the outdoor light for the time of day and answers which lights reach a position. Each
 * update blends two neighbouring keys of the house's table, or of the weather's day curves when
 * those are in use, into a LightingEntry and pushes it into the sun, moon, ambient, sky and cloud
 * lights. The same object keeps the list of light instances, switches those of group 0 at dusk and
 * dawn, and has the light grid rebuilt whenever the list or a switch changes. The queries at the
 * end read that grid and copy from its slots.
 */
#include "level/lights/WorldLighting.h"

#include "engine/core/EEngine.h"
#include "engine/formats/data/ERBinary.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/text/Printf.h"
#include "level/instances/EIStaticModel.h"
#include "level/resource/ERLevel.h"
#include "level/weather/WeatherFormat.h"

#include <cmath>
#include <cstring>

LevelLightingTuning g_levelLightingTuning;

namespace
{

constexpr float kPi = 3.14159265358979f;
// These three hooks belong to the process, not to one WorldLighting: setting one changes the
// answer for each instance. They are plain pointers that nothing here frees, and each use copes
// with null.
WorldLightingWeather* gWeather = nullptr;
WorldLighting::GridPositionFn gGridPosition = nullptr;
WorldLighting::OutsideGroupFn gOutsideGroup = nullptr;

float Radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

// The weight belongs to the first argument: 1 gives a, 0 gives b. All callers pass the earlier key
// as a, so the weight falls from 1 to 0 as time runs towards the next key.
template <typename T>
T Mix(const T& a, const T& b, float w)
{
    return a * w + b * (1.0f - w);
}

short GroupOf(EILight* light)
{
    short location = 0;
    short group = 0;
    light->GetLocationId(location, group);
    return group;
}

// A time of day taken into one day: the keys of the tables hold one day, so
// a clock that runs past midnight (the game day ends at 06:30) is looked up
// where it stands in the day rather than extrapolated past the last key.
float WrapInto(float value, float period)
{
    // Infinity and NaN would pass through fmod as NaN and match no key, so they count as the start
    // of the period.
    if (!std::isfinite(value))
        return 0.0f;
    float wrapped = std::fmod(value, period);
    // fmod keeps the sign of its input: with a period of 24, 26.5 becomes 2.5, while -1 stays -1
    // and needs the period added to become 23.
    if (wrapped < 0.0f)
        wrapped += period;
    return wrapped;
}

// The index counts 32-bit words from the start of the entry, so word 3 is read at byte 12. The
// bits are read as little-endian and copied into the float, which keeps the value exact and avoids
// an aliasing cast.
float WordFloat(const unsigned char* entry, unsigned word)
{
    const unsigned int bits = ReadU32LE(entry + 4 * word);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

EVec3 WordVec3(const unsigned char* entry, unsigned word)
{
    return EVec3(WordFloat(entry, word), WordFloat(entry, word + 1), WordFloat(entry, word + 2));
}

// The light plane: the lighting's own, but a level that is destroyed with
// the plane inside frees it, so the plane tells the lighting when it goes.
class LightPlane : public EIStaticModel
{
public:
    // Only the address of the holder is kept, so the plane can be built before the holder has been
    // assigned. The holder must outlive the plane and stay at that address.
    explicit LightPlane(EIStaticModel** holder) : mHolder(holder) {}
    ~LightPlane() override
    {
        // The comparison keeps a plane from clearing a holder that has since been emptied or given
        // another plane.
        if (mHolder && *mHolder == this)
            *mHolder = nullptr;
    }
    LightPlane(const LightPlane&) = delete;
    LightPlane& operator=(const LightPlane&) = delete;

private:
    EIStaticModel** mHolder;
};

} // namespace

// Returns the weight of the key at t0 for a time t between two keys on a circular clock, changing
// the arguments as it unwraps them. With a period of 86400, t0 = 79200, t1 = 21600 and t = 7200, t
// becomes 93600 and t1 becomes 108000, so the weight is 14400 / 28800 = 0.5.
float wrapTimeAndCalcInterp(float& t0, float& t1, float& t, float period)
{
    if (!(t1 > t0))
    {
        // This test needs t1 before it is moved: a time below it lies after midnight and has to
        // move along with it.
        if (t < t1)
            t += period;
        t1 += period;
    }
    if (t1 == t0)
        return 1.0f;
    return (t1 - t) / (t1 - t0);
}

// The side function given to the sun, moon and ambient light. The location is always 0; the group
// is 0 too unless the registered hook returns true, when the value in roomZero is taken.
void Outside(unsigned int, bool, short& location, short& group)
{
    location = 0;
    group = 0;
    short roomZero = 0;
    if (gOutsideGroup && gOutsideGroup(roomZero))
        group = roomZero;
}

// --- the day curves ----------------------------------------------------------

void WorldLighting::SunMoonLightingEntry::Interpolate(const SunMoonLightingEntry& a, const SunMoonLightingEntry& b,
                                                      float w)
{
    // The time is the one field not mixed, since a blended entry stands for a moment between keys;
    // the caller's value of it stays.
    sunElevation = Mix(a.sunElevation, b.sunElevation, w);
    sunAzimuth = Mix(a.sunAzimuth, b.sunAzimuth, w);
    sunColour = Mix(a.sunColour, b.sunColour, w);
    sunIntensity = Mix(a.sunIntensity, b.sunIntensity, w);
    moonElevation = Mix(a.moonElevation, b.moonElevation, w);
    moonAzimuth = Mix(a.moonAzimuth, b.moonAzimuth, w);
    moonColour = Mix(a.moonColour, b.moonColour, w);
    moonIntensity = Mix(a.moonIntensity, b.moonIntensity, w);
    ambientColour = Mix(a.ambientColour, b.ambientColour, w);
    ambientIntensity = Mix(a.ambientIntensity, b.ambientIntensity, w);
    ambient2Colour = Mix(a.ambient2Colour, b.ambient2Colour, w);
    ambient2Intensity = Mix(a.ambient2Intensity, b.ambient2Intensity, w);
    cloudColour = Mix(a.cloudColour, b.cloudColour, w);
    cloudIntensity = Mix(a.cloudIntensity, b.cloudIntensity, w);
    skyColour = Mix(a.skyColour, b.skyColour, w);
    skyIntensity = Mix(a.skyIntensity, b.skyIntensity, w);
    skyAmbientColour = Mix(a.skyAmbientColour, b.skyAmbientColour, w);
    skyAmbientIntensity = Mix(a.skyAmbientIntensity, b.skyAmbientIntensity, w);
    shadowElevation = Mix(a.shadowElevation, b.shadowElevation, w);
    shadowAzimuth = Mix(a.shadowAzimuth, b.shadowAzimuth, w);
    shadowAlpha = Mix(a.shadowAlpha, b.shadowAlpha, w);
}

// Finds the keys around a time by a linear scan, which relies on ascending times. A time equal to
// a key makes that key the previous one. With no later key, i equals n and the indices wrap to the
// last and the first, as they do before the first key. The list must not be empty, because its
// size is the divisor; the reader puts a default key into empty blocks for this.
void WorldLighting::SunMoonLightingSequence::GetEntries(unsigned int time, int& prev, int& next) const
{
    const int n = static_cast<int>(entries.size());
    int i = 0;
    while (i < n && !(entries[static_cast<std::size_t>(i)].time > time))
        ++i;
    prev = (i + n - 1) % n;
    next = i % n;
}

WorldLighting::SunMoonLightingEntry WorldLighting::SunMoonLightingSequence::At(unsigned int seconds) const
{
    int prev = 0;
    int next = 0;
    GetEntries(seconds, prev, next);
    const SunMoonLightingEntry& a = entries[static_cast<std::size_t>(prev)];
    const SunMoonLightingEntry& b = entries[static_cast<std::size_t>(next)];
    float t0 = static_cast<float>(a.time);
    float t1 = static_cast<float>(b.time);
    float t = static_cast<float>(seconds);
    const float w = wrapTimeAndCalcInterp(t0, t1, t, kDaySeconds);
    // Starting from a copy of the earlier key gives the result that key's time, which Interpolate
    // does not write.
    SunMoonLightingEntry result = a;
    result.Interpolate(a, b, w);
    return result;
}

// Parses the weather blocks, each a head followed by its entries, into a local list that replaces
// the member only when all blocks were read. On damaged data one default key per block is
// installed instead and false is returned. Null data installs the same defaults but returns true,
// so a missing file is not reported as an error.
bool WorldLighting::ReadSunMoonLightingData(const unsigned char* data, std::size_t size, EReadReason& reason)
{
    using namespace weatherformat;
    std::vector<std::shared_ptr<SunMoonLightingSequence>> read;
    std::size_t at = 0;
    bool ok = data != nullptr;
    for (int block = 0; ok && block < kBlockCount; ++block)
    {
        // The subtraction cannot wrap, because the position only advances by amounts already
        // checked against the bytes left.
        if (size - at < kBlockHeadWords * 4)
        {
            reason.Set(EReadCode::kTruncated, at, "weather lighting: %zu bytes hold %d of the %d blocks", size, block,
                       kBlockCount);
            ok = false;
            break;
        }
        auto sequence = std::make_shared<SunMoonLightingSequence>();
        sequence->type = static_cast<int>(ReadU32LE(data + at));
        const unsigned int count = ReadU32LE(data + at + 4);
        at += kBlockHeadWords * 4;
        const std::size_t room = (size - at) / kEntryBytes;
        // The count comes from the file, so it is compared with the number of whole entries that
        // still fit before it is used to reserve memory. Dividing the bytes left, rather than
        // multiplying the count, rules out an overflow.
        if (count > room)
        {
            reason.Set(EReadCode::kBadCount, at - 4,
                       "weather lighting: block %d counts %u entries of %u bytes, the %zu bytes left hold %zu", block,
                       count, kEntryBytes, size - at, room);
            ok = false;
            break;
        }
        sequence->entries.reserve(count);
        for (unsigned int i = 0; i < count; ++i, at += kEntryBytes)
        {
            const unsigned char* e = data + at;
            SunMoonLightingEntry entry;
            entry.time = ReadU32LE(e + 4 * kTime);
            entry.sunElevation = WordFloat(e, kSunElevation);
            entry.sunAzimuth = WordFloat(e, kSunAzimuth);
            entry.sunColour = WordVec3(e, kSunColour);
            entry.sunIntensity = WordFloat(e, kSunIntensity);
            entry.moonElevation = WordFloat(e, kMoonElevation);
            entry.moonAzimuth = WordFloat(e, kMoonAzimuth);
            entry.moonColour = WordVec3(e, kMoonColour);
            entry.moonIntensity = WordFloat(e, kMoonIntensity);
            entry.ambientColour = WordVec3(e, kAmbientColour);
            entry.ambientIntensity = WordFloat(e, kAmbientIntensity);
            entry.ambient2Colour = WordVec3(e, kAmbient2Colour);
            entry.ambient2Intensity = WordFloat(e, kAmbient2Intensity);
            entry.cloudColour = WordVec3(e, kCloudColour);
            entry.cloudIntensity = WordFloat(e, kCloudIntensity);
            entry.skyColour = WordVec3(e, kSkyColour);
            entry.skyIntensity = WordFloat(e, kSkyIntensity);
            entry.skyAmbientColour = WordVec3(e, kSkyAmbientColour);
            entry.skyAmbientIntensity = WordFloat(e, kSkyAmbientIntensity);
            entry.shadowElevation = WordFloat(e, kShadowElevation);
            entry.shadowAzimuth = WordFloat(e, kShadowAzimuth);
            entry.shadowAlpha = WordFloat(e, kLightingLast);
            sequence->entries.push_back(entry);
        }
        // A state without keys would have nothing to interpolate between:
        // it keeps the default key.
        if (sequence->entries.empty())
            sequence->entries.emplace_back();
        read.push_back(std::move(sequence));
    }
    if (!ok)
    {
        // Sequences from an earlier read go as well, so the list holds either one complete read or
        // nothing but defaults.
        m_sequences.clear();
        for (int type = 0; type < kBlockCount; ++type)
        {
            auto sequence = std::make_shared<SunMoonLightingSequence>();
            sequence->type = type;
            sequence->entries.emplace_back();
            m_sequences.push_back(std::move(sequence));
        }
        return data == nullptr;
    }
    m_sequences = std::move(read);
    return true;
}

void WorldLighting::ReadSunMoonLightingData()
{
    auto* file = static_cast<ERBinary*>(_binaryman.AddRef(weatherformat::kEffectsName));
    EReadReason reason;
    if (!ReadSunMoonLightingData(file ? file->GetData() : nullptr, file ? file->GetSize() : 0, reason))
        FaultPrintf("World lighting: %s; the default lighting applies\n", reason.GetText());
    // The reference can go now, because the parser has copied its values out of the file's bytes.
    if (file)
        _binaryman.DelRef(file, kDelRefDefault);
}

// --- the house's table -------------------------------------------------------

namespace Level
{

namespace
{

// The flags are tested in this order, so an entry carrying both counts as keyed to sunrise.
float AdjustedTime(const LightingEntry& e, float sunrise, float sunset)
{
    if ((e.flags & LightingEntry::kSunriseRelative) != 0)
        return e.time + sunrise;
    if ((e.flags & LightingEntry::kSunsetRelative) != 0)
        return e.time + sunset;
    return e.time;
}

float FirstFlaggedTime(const std::vector<LightingEntry>& entries, unsigned flag)
{
    for (const LightingEntry& e : entries)
        if ((e.flags & flag) != 0)
            return e.time;
    return 0.0f;
}

} // namespace

// The entries must ascend by adjusted time. With keys at 6, 12 and 18, hour 12 gives 12 and 18,
// since an equal key counts as passed, and hour 20 gives 18 and 6 by wrapping. An empty table
// yields 0 and 0, which index nothing, so callers must check for entries first.
void LightingSequence::GetIndices(float hours, float sunrise, float sunset, int& prev, int& next) const
{
    const int n = static_cast<int>(entries.size());
    int i = 0;
    while (i < n && !(AdjustedTime(entries[static_cast<std::size_t>(i)], sunrise, sunset) > hours))
        ++i;
    prev = n > 0 ? (i + n - 1) % n : 0;
    next = n > 0 ? i % n : 0;
}

float LightingSequence::GetSunriseEntryOffset() const
{
    return FirstFlaggedTime(entries, LightingEntry::kSunriseRelative);
}

float LightingSequence::GetSunsetEntryOffset() const
{
    return FirstFlaggedTime(entries, LightingEntry::kSunsetRelative);
}

} // namespace Level

// --- the world lighting ------------------------------------------------------

WorldLighting::WorldLighting()
{
    for (EILight* light :
         {static_cast<EILight*>(&m_sun), static_cast<EILight*>(&m_ambient), static_cast<EILight*>(&m_moon)})
    {
        // The side function goes in before InsertLight, which asks the light for its group
        // straight away.
        light->RegisterThisSideFn(0, &Outside);
        InsertLight(light);
    }
    // The plane gets the address of this member so that it can null it on destruction. Code that
    // uses the plane later therefore has to test the pointer each time.
    m_lightPlane = new LightPlane(&m_lightPlane);
    m_lightPlane->SetModel(EResourceManager::CalcId(kLightPlaneName, true), false, nullptr, nullptr);
    m_lightPlane->Init();
    m_lightPlane->ShouldFrontPlaneFade(false);
    m_lightPlane->ShouldInterestFade(false);
}

WorldLighting::~WorldLighting()
{
    // A plane still in its level is taken out first: the level must not
    // keep an instance this lighting frees.
    if (m_lightPlane)
    {
        if (ERLevel* level = m_lightPlane->GetLevel())
            level->RemoveInstance(m_lightPlane);
        // The member is cleared before the delete, so the plane's destructor finds that the holder
        // no longer names it and leaves it alone.
        EIStaticModel* plane = m_lightPlane;
        m_lightPlane = nullptr;
        delete plane;
    }
    // These lights are members and die with this object, so they leave the list while it and the
    // grid still exist.
    RemoveLight(&m_sun);
    RemoveLight(&m_ambient);
    RemoveLight(&m_moon);
    ERLevel* level = _pEngine ? _pEngine->GetCurrentLevel() : nullptr;
    // The current level may already point to another lighting, so each link is cut only if it
    // leads here.
    if (level && level->GetLightQueries() == this)
        level->SetLightQueries(nullptr);
    if (level && level->GetWorldLighting() == this)
        level->SetWorldLighting(nullptr);
}

void WorldLighting::SetWeather(WorldLightingWeather* weather)
{
    gWeather = weather;
}

WorldLightingWeather* WorldLighting::GetWeather()
{
    return gWeather;
}

void WorldLighting::SetGridPositionFn(GridPositionFn fn)
{
    gGridPosition = fn;
}

// Without a registered mapping, world and grid coordinates are taken to be the same.
EVec3 WorldLighting::GridPosition(const EVec3& world)
{
    return gGridPosition ? gGridPosition(world) : world;
}

void WorldLighting::SetOutsideGroupFn(OutsideGroupFn fn)
{
    gOutsideGroup = fn;
}

// Turns angles in degrees into a unit vector with z up: elevation 0 and azimuth 0 give (1, 0, 0),
// azimuth 90 gives (0, 1, 0), and elevation 90 gives (0, 0, 1) whatever the azimuth.
EVec3 WorldLighting::Direction(float elevation, float azimuth)
{
    const float e = Radians(elevation);
    const float a = Radians(azimuth);
    return EVec3(std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e));
}

void WorldLighting::InterpolateLevelLighting(float hours, Level::LightingEntry& out)
{
    // Loaded on first use. A failed read still fills the list with defaults, so the file is not
    // tried again on the next update.
    if (m_useSunMoonData && m_sequences.empty())
        ReadSunMoonLightingData();
    // Without table rows nothing is written, from the weather curves either, and the caller's
    // entry keeps its values.
    if (!m_dayNightTable || m_dayNightTable->entries.empty())
        return;
    const std::vector<Level::LightingEntry>& rows = m_dayNightTable->entries;
    const float t = WrapInto(hours, 24.0f);
    int prevIndex = 0;
    int nextIndex = 0;
    m_dayNightTable->GetIndices(t, m_sunriseOffset, m_sunsetOffset, prevIndex, nextIndex);
    const Level::LightingEntry& prev = rows[static_cast<std::size_t>(prevIndex)];
    const Level::LightingEntry& next = rows[static_cast<std::size_t>(nextIndex)];
    float tn = next.time;
    float at = t;
    if (tn < prev.time)
    {
        tn += 24.0f;
        // Past midnight, between the day's last key and its first.
        if (at < prev.time)
            at += 24.0f;
    }
    // The weight of the earlier key. Between keys at 22 and 6, hour 2 is treated as 26 and the
    // next key as 30, giving (30 - 26) / (30 - 22) = 0.5. Equal times, as with a single row, would
    // divide by zero, so the earlier key is taken whole.
    const float w = tn != prev.time ? (tn - at) / (tn - prev.time) : 1.0f;
    if (!m_useSunMoonData)
    {
        out.ambientColour = Mix(prev.ambientColour, next.ambientColour, w);
        out.ambientIntensity = Mix(prev.ambientIntensity, next.ambientIntensity, w);
        out.sunColour = Mix(prev.sunColour, next.sunColour, w);
        out.sunIntensity = Mix(prev.sunIntensity, next.sunIntensity, w);
        out.sunElevation = Mix(prev.sunElevation, next.sunElevation, w);
        out.sunAzimuth = Mix(prev.sunAzimuth, next.sunAzimuth, w);
        out.moonColour = Mix(prev.moonColour, next.moonColour, w);
        out.moonIntensity = Mix(prev.moonIntensity, next.moonIntensity, w);
        out.moonElevation = Mix(prev.moonElevation, next.moonElevation, w);
        out.moonAzimuth = Mix(prev.moonAzimuth, next.moonAzimuth, w);
        out.ambient2Colour = Mix(prev.ambient2Colour, next.ambient2Colour, w);
        out.ambient2Intensity = Mix(prev.ambient2Intensity, next.ambient2Intensity, w);
        out.sky.directionalColour = Mix(prev.sky.directionalColour, next.sky.directionalColour, w);
        out.sky.directionalIntensity = Mix(prev.sky.directionalIntensity, next.sky.directionalIntensity, w);
        out.sky.ambientColour = Mix(prev.sky.ambientColour, next.sky.ambientColour, w);
        out.sky.ambientIntensity = Mix(prev.sky.ambientIntensity, next.sky.ambientIntensity, w);
    }
    // The dimmer comes from the house's table in both modes, as the weather curves carry none.
    out.pointLightDimmer = Mix(prev.pointLightDimmer, next.pointLightDimmer, w);
    m_pointLightDimmer = out.pointLightDimmer;
    if (m_useSunMoonData)
        InterpolateSunMoon(hours, out);
}

// Fills the entry from the curve of the current weather state. When the state changes, it blends
// over kTransitionSeconds from the old curve to the new one instead of jumping. The time, flags
// and dimmer of the entry are left alone.
void WorldLighting::InterpolateSunMoon(float hours, Level::LightingEntry& out)
{
    if (m_sequences.empty())
        return;
    int state = gWeather ? gWeather->GetWeatherStateType() : 0;
    const int count = static_cast<int>(m_sequences.size());
    // The state is an index into the blocks; a value outside them falls back to the first block.
    if (state < 0 || state >= count)
        state = 0;
    // With no valid earlier state there is nothing to blend from, so the current one is adopted
    // without a transition.
    if (m_lastWeatherState < 0 || m_lastWeatherState >= count)
        m_lastWeatherState = state;
    const float now = 3600.0f * hours;
    auto secondsOfDay = [](float seconds) {
        return static_cast<unsigned int>(WrapInto(std::floor(seconds), kDaySeconds));
    };
    SunMoonLightingEntry result;
    bool done = false;
    if (state != m_lastWeatherState)
    {
        if (!m_transitioning)
        {
            m_transitioning = true;
            m_transitionStart = now;
            m_transitionFrom = m_sequences[static_cast<std::size_t>(m_lastWeatherState)]->At(secondsOfDay(now));
            // Both ends are sampled once, when the transition starts. The target is taken at the
            // time the blend will end, so that it arrives where the new curve will be by then.
            m_transitionTo = m_sequences[static_cast<std::size_t>(state)]->At(secondsOfDay(now + kTransitionSeconds));
        }
        const float d = now - m_transitionStart;
        // A clock set back makes d negative, which ends the transition just as running out of time
        // does. The plain lookup below then answers in the same call.
        if (d >= 0.0f && d < kTransitionSeconds)
        {
            result.Interpolate(m_transitionFrom, m_transitionTo, 1.0f - d / kTransitionSeconds);
            done = true;
        }
        else
        {
            m_transitioning = false;
            m_lastWeatherState = state;
        }
    }
    if (!done)
        result = m_sequences[static_cast<std::size_t>(state)]->At(secondsOfDay(now));
    out.sunElevation = result.sunElevation;
    out.sunAzimuth = result.sunAzimuth;
    out.sunColour = result.sunColour;
    out.sunIntensity = result.sunIntensity;
    out.moonElevation = result.moonElevation;
    out.moonAzimuth = result.moonAzimuth;
    out.moonColour = result.moonColour;
    out.moonIntensity = result.moonIntensity;
    out.ambientColour = result.ambientColour;
    out.ambientIntensity = result.ambientIntensity;
    out.ambient2Colour = result.ambient2Colour;
    out.ambient2Intensity = result.ambient2Intensity;
    for (int i = 0; i < 2; ++i)
    {
        // The fixed directions and factors are not part of the curves; they come from this
        // object's own settings.
        out.fixedDirections[i] = m_fixedDirections[i];
        out.fixedFactors[i] = m_fixedFactors[i];
    }
    out.cloudColour = result.cloudColour;
    out.cloudIntensity = result.cloudIntensity;
    out.sky.directionalColour = result.skyColour;
    out.sky.directionalIntensity = result.skyIntensity;
    out.sky.ambientColour = result.skyAmbientColour;
    out.sky.ambientIntensity = result.skyAmbientIntensity;
    out.shadowElevation = result.shadowElevation;
    out.shadowAzimuth = result.shadowAzimuth;
    out.shadowAlpha = result.shadowAlpha;
}

// Applies the time of day to the light objects. The interpolation has to run first, since all that
// follows reads its result.
void WorldLighting::OutsideLightsUpdate(float hours, Level::LightingEntry& out, bool)
{
    InterpolateLevelLighting(hours, out);
    float sunYaw = 0.0f;
    float moonYaw = 0.0f;
    // The yaw offsets and their tuning overrides turn the house table's azimuths only; the weather
    // curves' azimuths are used as they are.
    if (!m_useSunMoonData)
    {
        sunYaw = m_sunYawOffset;
        g_levelLightingTuning.ProcessSunYawOffsetOverride(sunYaw);
        moonYaw = m_moonYawOffset;
        g_levelLightingTuning.ProcessMoonYawOffsetOverride(moonYaw);
    }
    EVec3 sunDir = Direction(out.sunElevation, sunYaw + out.sunAzimuth);
    EVec3 moonDir = Direction(out.moonElevation, moonYaw + out.moonAzimuth);
    if (m_useSunMoonData)
    {
        sunDir.Normalize();
        moonDir.Normalize();
    }
    m_sun.SetDir(sunDir);
    m_sun.SetColor(out.sunColour);
    m_sun.SetIntensity(out.sunIntensity);
    m_ambient.SetColor(out.ambientColour);
    // The override replaces the intensity only; the ambient colour still follows the time of day.
    m_ambient.SetIntensity(m_overrideAmbient ? m_overrideIntensity : out.ambientIntensity);
    m_moon.SetDir(moonDir);
    m_moon.SetColor(out.moonColour);
    m_moon.SetIntensity(out.moonIntensity);
    m_shadowAlpha = out.shadowAlpha;

    m_skyLights.ambient.colour = out.sky.ambientColour * out.sky.ambientIntensity;
    m_skyLights.dirLights[0].colour = out.sky.directionalColour * out.sky.directionalIntensity;
    m_skyLights.dirLights[0].direction = sunDir;
    m_skyLights.numDirLights = 0;
    m_skyLights.numPointLights = 0;
    m_cloudLights.ambient.colour = out.cloudColour * out.cloudIntensity;
    m_cloudLights.numDirLights = 0;
    m_cloudLights.numPointLights = 0;

    // Only the weather curves supply shadow angles here, so in the other mode the shadow light
    // keeps its direction.
    if (m_useSunMoonData)
    {
        EVec3 shadowDir = Direction(out.shadowElevation, out.shadowAzimuth);
        shadowDir.Normalize();
        m_shadowLight.SetDir(shadowDir);
    }
}

void WorldLighting::UpdateLightingEtc(int roomCount)
{
    ERLevel* level = _pEngine ? _pEngine->GetCurrentLevel() : nullptr;
    if (!level)
        return;
    // The switch comes before the grid update, so that lights turned on or off now, and the
    // outdated mark set with them, count in this same update.
    SwitchOutdoorLightsByClock(*level);
    m_lastRoomCount = roomCount;
    m_grid.Update(m_lights, roomCount);
    UpdatePerRoomData();
}

bool WorldLighting::UpdateOutdoorLights(int roomCount)
{
    ERLevel* level = _pEngine ? _pEngine->GetCurrentLevel() : nullptr;
    if (!level || !SwitchOutdoorLightsByClock(*level))
        return false;
    // The frame's cull and the instances' lights that follow it read the
    // grid before the draw would bring it up to date.
    m_lastRoomCount = roomCount;
    RefreshGrid();
    return true;
}

// Acts only when night begins or ends, comparing the clock with the remembered state, and returns
// true only then. Without a weather object there is no clock and nothing changes.
bool WorldLighting::SwitchOutdoorLightsByClock(ERLevel& level)
{
    if (!gWeather)
        return false;
    short hour = 0;
    short minute = 0;
    gWeather->GetClock(hour, minute);
    const int minuteOfDay = hour * 60 + minute;
    // Night spans midnight, hence the "or", and both bounds themselves count as day. With bounds
    // of 390 and 1140, 06:29 is night, 06:30 and 19:00 are day, and 19:01 is night again.
    const bool night = minuteOfDay < m_nightEndMinute || minuteOfDay > m_nightStartMinute;
    if (night && !m_outdoorLightsOn)
    {
        SwitchOutdoorLights(true);
        if (m_lightPlane && !m_lightPlane->GetLevel())
            level.InsertInstance(m_lightPlane, nullptr);
        m_outdoorLightsOn = true;
        return true;
    }
    if (!night && m_outdoorLightsOn)
    {
        SwitchOutdoorLights(false);
        // The plane is taken out of the level it is actually in, which need not be the one passed
        // in.
        if (m_lightPlane && m_lightPlane->GetLevel())
            m_lightPlane->GetLevel()->RemoveInstance(m_lightPlane);
        m_outdoorLightsOn = false;
        return true;
    }
    return false;
}

// Enables or disables the lights in group 0 and marks the grid outdated. It does not rebuild the
// grid or record the new state; both are left to the callers.
void WorldLighting::SwitchOutdoorLights(bool on)
{
    for (ENodeListNode* it = m_lights.Head(); it; it = ENodeList::Next(it))
    {
        EILight* light = TNodeList<EILight*>::GetData(it);
        if (light && GroupOf(light) == 0)
            light->Enable(on);
    }
    m_grid.SetOutdated(true);
}

// Forces an update with the last known room count. Without an engine or a current level it does
// nothing, so lights can be inserted and removed before a level exists.
void WorldLighting::RefreshGrid()
{
    if (!_pEngine || !_pEngine->GetCurrentLevel())
        return;
    m_grid.SetOutdated(true);
    m_grid.Update(m_lights, m_lastRoomCount);
    UpdatePerRoomData();
}

// Null and lights already listed are ignored. The list does not own the light, so whoever inserted
// it must remove it before freeing it.
void WorldLighting::InsertLight(EILight* light)
{
    if (!light || m_lights.Search(light))
        return;
    m_lights.AddTail(light);
    // The clock switch touches lights only when day and night change, so a lamp added in the
    // middle of the night has to take the current state here.
    if (GroupOf(light) == 0)
        light->Enable(m_outdoorLightsOn);
    RefreshGrid();
}

void WorldLighting::RemoveLight(EILight* light)
{
    if (ENodeListNode* node = light ? m_lights.Search(light) : nullptr)
        m_lights.Remove(node);
    // The grid's slots hold pointers to lights, so it is refreshed at once rather than at the next
    // frame.
    RefreshGrid();
}

// Resets each light's location only; the grid is not marked outdated here.
void WorldLighting::ResetLightLocations()
{
    for (ENodeListNode* it = m_lights.Head(); it; it = ENodeList::Next(it))
        if (EILight* light = TNodeList<EILight*>::GetData(it))
            light->ResetLocation();
}

void WorldLighting::GetSunLight(EVec3& ambient, EDirLight& dir)
{
    m_grid.GetAmbient(ambient, 0);
    m_grid.GetDirectional(dir, 0);
}

// Takes a world position and maps it to the grid for the lookup; the distance test still uses the
// world position.
void WorldLighting::GetLightsAtLocation(const EVec3& pos, float radius, int group, ELights& out)
{
    GetLightsAtLocation(pos, GridPosition(pos), radius, group, out);
}

// Collects the enabled lights whose spheres touch the sphere around the position, in the order of
// the grid's list, until the output is full. Only the point lights of the output are written; its
// ambient and directional lights stay as they were.
void WorldLighting::GetLightsAtLocation(const EVec3& pos, const EVec3& gridPos, float radius, int group, ELights& out)
{
    out.numPointLights = 0;
    for (unsigned short index : m_grid.GetLightsAtLocation(gridPos, group))
    {
        if (index >= ELightGrid::kLightSlots)
            continue;
        const ELightGrid::LightData& slot = m_grid.GetLightData(index);
        if (!slot.light || !slot.light->IsEnabled())
            continue;
        const EVec3 d = pos - slot.position;
        const float reach = slot.radius + radius;
        // Squared lengths save a square root. Touching counts as reached: a light of radius 5 and
        // an object of radius 1 at distance 6 compare 36 with 36, and the light is kept.
        if (d * d > reach * reach)
            continue;
        EPointLight& light = out.pointLights[out.numPointLights++];
        light.colour = slot.colour;
        light.value = slot.radius;
        light.position = slot.position;
        // The light object is a host pointer, wider than the slot's word.
        light.word = 0;
        if (out.numPointLights == ELights::kMaxPointLights)
            break;
    }
}

// --- the level's light queries -----------------------------------------------

const ELightRoomData* WorldLighting::GetRoomData(int room)
{
    const ELightGrid::RoomData& data = m_grid.GetRoomData(room);
    ELightRoomData& answer = m_roomDataAnswer;
    answer.hasAmbient = data.ambient.light != nullptr;
    answer.ambient = data.ambient.colour;
    answer.numDirLights = data.dirCount;
    for (int i = 0; i < data.dirCount && i < ELightRoomData::kMaxDirLights; ++i)
    {
        answer.dirLights[i].colour = data.directional[i].colour;
        answer.dirLights[i].direction = data.directional[i].position;
        answer.dirIntensities[i] = data.directional[i].light ? data.directional[i].light->GetIntensity() : 0.0f;
    }
    answer.strongestDirLight = data.GetStrongestDirectionalLightIndex();
    return &answer;
}

// The position is already in grid coordinates and is not mapped again. The numbers written are
// slot indices that GetLightSlot resolves; no distance or enabled test is made here.
int WorldLighting::GetLightsAtLocation(const EVec3& p, int room, int* out, int max)
{
    int n = 0;
    for (unsigned short index : m_grid.GetLightsAtLocation(p, room))
    {
        if (n >= max)
            break;
        out[n++] = index;
    }
    return n;
}

void WorldLighting::GetLightWeightsAtLocation(const EVec3& p, int room, ELightWeight (&weights)[kMaxWeights])
{
    ELightGrid::LightWeight grid[ELightGrid::kMaxWeights];
    m_grid.GetLightWeightsAtLocation(p, room, grid);
    for (int i = 0; i < kMaxWeights && i < ELightGrid::kMaxWeights; ++i)
    {
        // A negative index marks the end of the grid's answer. Entries of the output from there on
        // are not written, so the caller must have set them to something it recognises as unused.
        if (grid[i].index < 0)
            break;
        weights[i].index = grid[i].index;
        weights[i].weight = grid[i].weight;
    }
}

bool WorldLighting::GetLightSlot(int index, ELightSlot& slot)
{
    if (index < 0 || index >= ELightGrid::kLightSlots)
        return false;
    const ELightGrid::LightData& data = m_grid.GetLightData(index);
    // An empty slot answers false like an index out of range, and the output is untouched in both
    // cases.
    if (!data.light)
        return false;
    slot.position = data.position;
    slot.radius = data.radius;
    slot.colour = data.colour;
    return true;
}

// Unlike the two index queries above, this one takes a world position, which the call below maps
// to the grid.
void WorldLighting::GetPointLightsAtLocation(const EVec3& pos, float radius, int room, ELights& out)
{
    GetLightsAtLocation(pos, radius, room, out);
}

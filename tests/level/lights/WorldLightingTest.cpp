/*
 * Drives WorldLighting through a fixture that supplies an empty level, a scripted clock and a
 * scripted weather state, then checks the lights, the light plane and the light grid that come
 * out. A test first loads day curves, a two-key table or both, then sets the clock or passes an
 * hour and reads the results back. Hours run past 24 because a game day carries on into the next
 * morning. The engine pointer, the weather and the group and grid conversion functions are set
 * globally, so whatever sets one also has to clear it before the next test.
 */
#include "level/lights/WorldLighting.h"
#include "engine/core/EEngine.h"
#include "level/instances/EIStaticModel.h"
#include "level/resource/ERLevel.h"
#include "tools/disc/level/WeatherWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Tells a light where it stands: the group is the context number given at registration and the
// location is 0. The context has to fit a short, or the cast changes it.
void GroupSide(unsigned int context, bool, short& location, short& group)
{
    location = 0;
    group = static_cast<short>(context);
}

// A test writes the public fields and the lighting picks them up the next time it asks. The
// defaults are state 0 at noon, so a test that sets nothing runs by day.
class FakeWeather : public WorldLightingWeather
{
public:
    int GetWeatherStateType() override { return state; }
    void GetClock(short& h, short& m) override
    {
        h = hour;
        m = minute;
    }
    int state = 0;
    short hour = 12;
    short minute = 0;
};

struct LevelDeleter
{
    // A level is given back through EStorable::SafeDelete, which a unique_ptr would not call by
    // itself.
    void operator()(ERLevel* level) const { EStorable::SafeDelete(level); }
};

// An engine whose current level is an empty level, the weather of a test
// and a world lighting made after both.
class WorldLightingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mLevel.reset(new ERLevel);
        mLevel->Init();
        _pEngine = &mEngine;
        mEngine.SetCurrentLevel(mLevel.get());
        WorldLighting::SetWeather(&mWeather);
        mLighting = std::make_unique<WorldLighting>();
    }
    // Takes down what SetUp built, the lighting first, while the level, the weather and the lamps
    // it may point to still exist. Left to the members' destructors, mTable would go before
    // mLighting, because members are destroyed in reverse order.
    void TearDown() override
    {
        mLighting.reset();
        WorldLighting::SetWeather(nullptr);
        // The engine lets go of the level before it is deleted, so its current level never points
        // to freed memory.
        mEngine.SetCurrentLevel(nullptr);
        mLevel.reset();
        _pEngine = nullptr;
        for (EILight* light : mOwned)
            delete light;
    }

    // The lamp is only made here; the test inserts it into the lighting itself. The fixture keeps
    // ownership, so a test may remove a lamp from the lighting but must not delete it.
    EIPointLight* Lamp(int group, const EVec3& at, float radius)
    {
        auto* light = new EIPointLight;
        mOwned.push_back(light);
        light->RegisterThisSideFn(static_cast<unsigned>(group), GroupSide);
        light->SetPosition(at);
        // The falloff ends at four times the radius. A radius of 2 gives 8, and the lookups below
        // then report a value of 2 and count a reach of 2 plus the radius of the query.
        light->SetFalloff(0.0f, radius * 4.0f, true);
        return light;
    }

    // The day curves from the compiler's text.
    void UseCurves(const std::string& text)
    {
        tavsdisc::WeatherEffectsDesc desc;
        std::string error;
        // A failed ASSERT leaves this helper but not the test that called it, so later failures in
        // that test may only follow from the first one.
        ASSERT_TRUE(tavsdisc::CompileWeatherEffectsText(text, desc, error)) << error;
        // The curves go through the written bytes instead of straight from the description, so
        // each test that uses them also checks that the reader accepts what the writer produces.
        const auto bytes = tavsdisc::WriteWeatherEffects(desc);
        EReadReason reason;
        ASSERT_TRUE(mLighting->ReadSunMoonLightingData(bytes.data(), bytes.size(), reason)) << reason.GetText();
    }

    // A table of two keys whose point-light dimmers are 0 and 1.
    void UseTable(float first, float second)
    {
        mTable.entries.assign(2, Level::LightingEntry{});
        mTable.entries[0].time = first;
        mTable.entries[0].pointLightDimmer = 0.0f;
        mTable.entries[1].time = second;
        mTable.entries[1].pointLightDimmer = 1.0f;
        // The lighting works from a pointer to mTable, so a test may still change the entries
        // after this call. The table therefore has to outlive the lighting.
        mLighting->SetDayNightLightTable(&mTable);
    }

    EEngine mEngine;
    std::unique_ptr<ERLevel, LevelDeleter> mLevel;
    FakeWeather mWeather;
    std::unique_ptr<WorldLighting> mLighting;
    Level::LightingSequence mTable;
    std::vector<EILight*> mOwned;
};

// The order of the states is the order of the weather's numbers: state 0 gives a sun of 1, state 2
// gives 0 and state 3 gives 0.25. With one key each the curves are flat, so the sun can change
// only when the state does.
const char* const kSteadyStates = R"(
state clear
at 00:00
  sunIntensity 1
state hurricane
at 00:00
  sunIntensity 0.5
state rainy
at 00:00
  sunIntensity 0
state stormy
at 00:00
  sunIntensity 0.25
)";

} // namespace

TEST_F(WorldLightingTest, TheOutdoorLampsAreLitFromOneMinutePast21UntilTheGameDayEnds)
{
    EIPointLight* outdoor = Lamp(0, EVec3(5, 5, 0), 2.0f);
    EIPointLight* indoor = Lamp(1, EVec3(5, 5, 0), 2.0f);
    mLighting->InsertLight(outdoor);
    mLighting->InsertLight(indoor);
    // By day a lamp outdoors goes in switched off.
    EXPECT_FALSE(outdoor->GetEnabledField());
    EXPECT_TRUE(indoor->GetEnabledField());

    // The steps sit on both sides of each switch: 21:00 is still day and 21:01 is night. 24:00,
    // 28:00 and 30:29 are midnight, 04:00 and 06:29 of the same game day, and 06:30 is day again.
    struct Step
    {
        short hour, minute;
        bool on;
    } const steps[] = {
        {12, 0, false}, {21, 0, false}, {21, 1, true}, {24, 0, true}, {28, 0, true}, {30, 29, true}, {6, 30, false},
    };
    for (const Step& s : steps)
    {
        mWeather.hour = s.hour;
        mWeather.minute = s.minute;
        mLighting->UpdateLightingEtc(2);
        const std::string at = std::to_string(s.hour) + ":" + std::to_string(s.minute);
        EXPECT_EQ(mLighting->AreOutdoorLightsOn(), s.on) << at;
        EXPECT_EQ(outdoor->GetEnabledField(), s.on) << at;
        EXPECT_TRUE(indoor->GetEnabledField()) << at;
        // The light plane belongs to the level only while the outdoor lamps are on; by day it
        // exists but has no level.
        EXPECT_EQ(mLighting->GetLightPlane()->GetLevel(), s.on ? mLevel.get() : nullptr) << at;
    }

    // At night a lamp outdoors goes in lit.
    mWeather.hour = 23;
    mLighting->UpdateLightingEtc(2);
    EIPointLight* late = Lamp(0, EVec3(6, 6, 0), 2.0f);
    mLighting->InsertLight(late);
    EXPECT_TRUE(late->GetEnabledField());
    mLighting->RemoveLight(late);
    mLighting->RemoveLight(outdoor);
    mLighting->RemoveLight(indoor);
}

TEST_F(WorldLightingTest, TheDayNightTableInterpolatesWithinOneDay)
{
    // With the curves off, the entry is worked out from the table alone.
    mLighting->EnableSunMoonLightingData(false);
    UseTable(2.0f, 22.0f);
    struct Case
    {
        float hours;
        float dimmer;
    } const cases[] = {
        {12.0f, 0.5f},
        // Between 22.0 and the next day's 2.0 (26.0): the 22.0 key weighs 0.625.
        {23.5f, 0.625f},
        // 01:00 of the next day, still between the same two keys.
        {25.0f, 0.25f},
        // 05:00 of the game day, between 2.0 and 22.0 again.
        {29.0f, 0.15f},
    };
    // From 2.0 to 22.0 the dimmer rises by 1 in 20 hours, so 12.0 gives 10 / 20. Over the wrap it
    // falls by 1 in 4 hours, so 23.5 gives 1 - 1.5 / 4 and 25.0 gives 1 - 3 / 4. 29.0 counts as
    // 5.0, which gives 3 / 20.
    for (const Case& c : cases)
    {
        Level::LightingEntry out;
        mLighting->InterpolateLevelLighting(c.hours, out);
        EXPECT_NEAR(out.pointLightDimmer, c.dimmer, 1e-5f) << c.hours;
        EXPECT_NEAR(mLighting->GetPointLightDimmer(), c.dimmer, 1e-5f) << c.hours;
    }
    int prev = -1;
    int next = -1;
    // After the last key the next index wraps to 0 instead of running past the end.
    mTable.GetIndices(23.5f, 0.0f, 0.0f, prev, next);
    EXPECT_EQ(prev, 1);
    EXPECT_EQ(next, 0);
}

TEST_F(WorldLightingTest, WithoutATableTheEntryIsLeftAlone)
{
    Level::LightingEntry out;
    // These values were put in by the caller and have to come back unchanged, so whoever passes an
    // entry without a table must fill it beforehand.
    out.sunIntensity = 7.0f;
    out.pointLightDimmer = 3.0f;
    mLighting->InterpolateLevelLighting(12.0f, out);
    EXPECT_FLOAT_EQ(out.sunIntensity, 7.0f);
    EXPECT_FLOAT_EQ(out.pointLightDimmer, 3.0f);
}

TEST_F(WorldLightingTest, AWeatherChangeBlendsOverTenGameMinutes)
{
    UseCurves(kSteadyStates);
    UseTable(2.0f, 22.0f);
    // The blend lasts 1/6 hour. After 1/12 the sun is halfway from 1 to 0. After 1/8 it is 1 -
    // 0.75 = 0.25, still heading for state 2 although the weather already says 3. Once the time is
    // up, state 3 applies directly with its own 0.25, without a second blend.
    struct Step
    {
        int state;
        float hours;
        float sun;
        bool transitioning;
    } const steps[] = {
        {0, 10.0f, 1.0f, false},
        {2, 10.0f, 1.0f, true},
        {2, 10.0f + 1.0f / 12.0f, 0.5f, true},
        // A change seen during the blend does not restart it.
        {3, 10.0f + 1.0f / 8.0f, 0.25f, true},
        {3, 10.0f + 1.0f / 6.0f, 0.25f, false},
        {3, 10.5f, 0.25f, false},
    };
    for (const Step& s : steps)
    {
        mWeather.state = s.state;
        Level::LightingEntry out;
        mLighting->OutsideLightsUpdate(s.hours, out, true);
        EXPECT_NEAR(out.sunIntensity, s.sun, 1e-4f) << s.hours;
        EXPECT_NEAR(mLighting->GetSun()->GetIntensity(), s.sun, 1e-4f) << s.hours;
        EXPECT_EQ(mLighting->IsTransitioning(), s.transitioning) << s.hours;
    }
    EXPECT_EQ(mLighting->GetLastWeatherState(), 3);
}

TEST_F(WorldLightingTest, TheDayCurveWrapsFromTheLastKeyToTheFirst)
{
    // The three other states have no keys but are still named, since the reader refuses data with
    // fewer than four states.
    UseCurves(R"(
state clear
at 01:00
  sunIntensity 1
at 20:00
  sunIntensity 0
state hurricane
state rainy
state stormy
)");
    UseTable(2.0f, 22.0f);
    // From 20:00 to the next 01:00 is 5 hours, in which the sun climbs from 0 to 1: 23:00 is 3
    // hours in and gives 0.6, and 24.5 is 4.5 hours in and gives 0.9.
    struct Case
    {
        float hours;
        float sun;
    } const cases[] = {
        {12.0f, 28800.0f / 68400.0f},              // the 01:00 key weighs (72,000 - 43,200) / 68,400
        {23.0f, 0.6f},                             // between 20:00 and the next 01:00
        {24.5f, 0.9f},                             // 00:30 of the next day
        {29.0f, (72000.0f - 18000.0f) / 68400.0f}, // 05:00 of the game day interpolates
    };
    for (const Case& c : cases)
    {
        Level::LightingEntry out;
        mLighting->InterpolateLevelLighting(c.hours, out);
        EXPECT_NEAR(out.sunIntensity, c.sun, 1e-4f) << c.hours;
    }
}

TEST_F(WorldLightingTest, TheOverrideGivesTheOutdoorAmbientAnIntensityOfTwo)
{
    // The override has to win in both modes, and switching it off has to bring back the ambient of
    // the entry at the next update.
    for (bool sunMoon : {true, false})
    {
        mLighting->EnableSunMoonLightingData(sunMoon);
        UseCurves(kSteadyStates);
        UseTable(2.0f, 22.0f);
        mLighting->UseOverrideSumAmbiantIntensity(true);
        Level::LightingEntry out;
        mLighting->OutsideLightsUpdate(12.0f, out, true);
        EXPECT_FLOAT_EQ(mLighting->GetAmbient()->GetIntensity(), 2.0f) << sunMoon;
        mLighting->UseOverrideSumAmbiantIntensity(false);
        mLighting->OutsideLightsUpdate(12.0f, out, true);
        EXPECT_FLOAT_EQ(mLighting->GetAmbient()->GetIntensity(), out.ambientIntensity) << sunMoon;
    }
}

TEST_F(WorldLightingTest, InTableModeTheShadowLightKeepsItsDirectionAndTheSunTakesTheYaw)
{
    mLighting->EnableSunMoonLightingData(false);
    UseTable(2.0f, 22.0f);
    for (Level::LightingEntry& e : mTable.entries)
    {
        e.sunElevation = 30.0f;
        e.sunAzimuth = 45.0f;
    }
    // The offset is added to the azimuth, so the expected angle below is 45 + 15 = 60 degrees.
    // With an elevation of 30 the sun points to about (0.433, 0.75, 0.5).
    mLighting->SetSunYawOffset(15.0f);
    // A length of 3 makes any write to this direction visible, even one that only normalises it.
    mLighting->GetShadowLight()->SetDir(EVec3(0, 0, -3));
    Level::LightingEntry out;
    mLighting->OutsideLightsUpdate(12.0f, out, true);
    const EVec3 sun = mLighting->GetSun()->GetDir();
    const float e = 30.0f * 3.14159265f / 180.0f;
    const float a = 60.0f * 3.14159265f / 180.0f;
    EXPECT_NEAR(sun.x, std::cos(e) * std::cos(a), 1e-5f);
    EXPECT_NEAR(sun.y, std::cos(e) * std::sin(a), 1e-5f);
    EXPECT_NEAR(sun.z, std::sin(e), 1e-5f);
    EXPECT_FLOAT_EQ(mLighting->GetShadowLight()->GetDir().z, -3.0f);

    // The curves set the shadow light's direction.
    mLighting->EnableSunMoonLightingData(true);
    UseCurves(kSteadyStates);
    mLighting->OutsideLightsUpdate(12.0f, out, true);
    EXPECT_NEAR(mLighting->GetShadowLight()->GetDir().Mag(), 1.0f, 1e-5f);
}

TEST_F(WorldLightingTest, APointAsksForTheFirstFourEligibleLightsInTheGridsOrder)
{
    // It has to be night before the lamps go in, because outdoor lamps inserted by day are
    // switched off and none would be eligible.
    mWeather.hour = 23;
    mLighting->UpdateLightingEtc(1);
    const EVec3 here(10, 10, 0);
    std::vector<EIPointLight*> lamps = {
        Lamp(0, EVec3(10, 11, 0), 2.0f), // switched off
        Lamp(0, EVec3(40, 40, 0), 2.0f), // out of reach
        Lamp(0, EVec3(13, 10, 0), 2.0f), // 3 away, reach 2 + 1.5
        Lamp(0, EVec3(10, 12, 0), 2.0f), //
        Lamp(0, EVec3(11, 10, 0), 2.0f), //
        Lamp(0, EVec3(10, 13, 0), 2.0f), //
        Lamp(0, EVec3(10, 10, 0), 2.0f), // the nearest, but fifth
    };
    for (EIPointLight* lamp : lamps)
        mLighting->InsertLight(lamp);
    // The lamp is switched off after insertion, since inserting it at night lights it.
    lamps[0]->Enable(false);
    mLighting->UpdateLightingEtc(1);

    ELights out;
    mLighting->GetLightsAtLocation(here, 1.5f, 0, out);
    ASSERT_EQ(out.numPointLights, 4);
    for (int i = 0; i < 4; ++i)
    {
        EVec3 expected;
        // The first two lamps are the switched-off one and the distant one, so the four results
        // start at index 2.
        lamps[static_cast<std::size_t>(i) + 2]->GetPosition(expected);
        EXPECT_FLOAT_EQ(out.pointLights[i].position.x, expected.x) << i;
        EXPECT_FLOAT_EQ(out.pointLights[i].position.y, expected.y) << i;
        EXPECT_FLOAT_EQ(out.pointLights[i].value, 2.0f) << i;
    }
    for (EIPointLight* lamp : lamps)
        mLighting->RemoveLight(lamp);
}

TEST_F(WorldLightingTest, TheLevelsInstancesFindTheGridThroughItsQueries)
{
    // The house's set-up flushes the grid; the next update sorts it.
    mLighting->InitializeLightingGrid();
    // The level gets a plain pointer to the lighting. It is cleared at the end of the test, before
    // TearDown destroys the lighting.
    mLevel->SetLightQueries(mLighting.get());
    Level::LightingEntry out;
    UseCurves(kSteadyStates);
    UseTable(2.0f, 22.0f);
    mLighting->OutsideLightsUpdate(12.0f, out, true);
    mLighting->UpdateLightingEtc(1);

    const ELightRoomData* outdoors = mLighting->GetRoomData(0);
    ASSERT_NE(outdoors, nullptr);
    EXPECT_TRUE(outdoors->hasAmbient);
    // The sun and the moon, in the order they were put in.
    ASSERT_EQ(outdoors->numDirLights, 2);
    // Slot 0 is the sun, with the clear state's intensity of 1.
    EXPECT_FLOAT_EQ(outdoors->dirIntensities[0], 1.0f);
    EXPECT_EQ(mLighting->GetOuterLotLights()->numDirLights, 2);
    EVec3 ambient;
    EDirLight sun;
    mLighting->GetSunLight(ambient, sun);
    EXPECT_FLOAT_EQ(sun.colour.x, mLighting->GetSun()->GetColor().x * 1.0f);
    mLevel->SetLightQueries(nullptr);
}

TEST_F(WorldLightingTest, ARefusedCurveFileLeavesOneDefaultKeyAState)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* reason;
    } const cases[] = {
        {"three blocks", {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}, "hold 3 of the 4"},
        {"a count past the bytes", {0, 0, 0, 0, 9, 0, 0, 0}, "counts 9 entries"},
    };
    // A refused read must not leave the lighting without data: it still holds four sequences of
    // one key each. The second case runs on the same object, so this also holds after an earlier
    // refusal.
    for (const Case& c : cases)
    {
        EReadReason reason;
        EXPECT_FALSE(mLighting->ReadSunMoonLightingData(c.bytes.data(), c.bytes.size(), reason)) << c.name;
        EXPECT_NE(std::string(reason.GetText()).find(c.reason), std::string::npos) << reason.GetText();
        ASSERT_EQ(mLighting->GetSunMoonSequences().size(), 4u) << c.name;
        for (const auto& sequence : mLighting->GetSunMoonSequences())
        {
            ASSERT_EQ(sequence->entries.size(), 1u);
            EXPECT_FLOAT_EQ(sequence->entries[0].sunIntensity, 0.52f);
        }
    }
}

TEST_F(WorldLightingTest, ALevelThatGoesWithTheLightPlaneInsideLeavesNoPlaneBehind)
{
    mWeather.hour = 23;
    mLighting->UpdateLightingEtc(1);
    ASSERT_NE(mLighting->GetLightPlane(), nullptr);
    ASSERT_EQ(mLighting->GetLightPlane()->GetLevel(), mLevel.get());
    // The level is deleted while it still holds the plane, so the plane goes with it and the
    // lighting has to forget its pointer.
    mEngine.SetCurrentLevel(nullptr);
    mLevel.reset();
    EXPECT_EQ(mLighting->GetLightPlane(), nullptr);
    // Day comes without a level: nothing is switched.
    mWeather.hour = 12;
    // The clock says day, but without a level the switch is skipped and the lamps still count as
    // on.
    mLighting->UpdateLightingEtc(1);
    EXPECT_TRUE(mLighting->AreOutdoorLightsOn());
}

bool RoomZeroInGroupThree(short& group)
{
    group = 3;
    return true;
}

TEST_F(WorldLightingTest, TheOutdoorsLightsStandInTheGroupOfRoomZero)
{
    // Starting at -1 shows that the query really writes both values.
    short location = -1;
    short group = -1;
    mLighting->GetSun()->GetLocationId(location, group);
    EXPECT_EQ(group, 0);
    WorldLighting::SetOutsideGroupFn(RoomZeroInGroupThree);
    mLighting->GetMoon()->GetLocationId(location, group);
    EXPECT_EQ(location, 0);
    EXPECT_EQ(group, 3);
    // The function is static, so leaving it set would move the outdoor lights of later tests to
    // group 3.
    WorldLighting::SetOutsideGroupFn(nullptr);
}

// A house 100 tiles along x and 200 along y, world positions tile y first.
EVec3 HouseGrid(const EVec3& world)
{
    // Swaps the axes and takes off half the house's size: world (220, 110) becomes (110 - 100, 220
    // - 200) = (10, 20).
    return EVec3(world.y - 100.0f, world.x - 200.0f, 0.0f);
}

TEST_F(WorldLightingTest, APositionIsLookedUpWhereItLiesOnTheHousesGrid)
{
    // A lamp of room 1 at the house's tile corner (10, 20).
    EIPointLight* lamp = Lamp(1, EVec3(10, 20, 0), 3.0f);
    mLighting->InsertLight(lamp);
    // The vertex has to list room 1, because a lookup starts from the rooms at its grid position.
    mLighting->GetLightGrid().AddRoomToVertex(10, 20, 1);
    mLighting->UpdateLightingEtc(2);
    ELights out;
    // Without the house's conversion the world position is the grid's.
    mLighting->GetLightsAtLocation(EVec3(10, 20, 0), 1.0f, 1, out);
    EXPECT_EQ(out.numPointLights, 1);
    WorldLighting::SetGridPositionFn(HouseGrid);
    // The same point now converts to (20 - 100, 10 - 200) = (-80, -190), where room 1 is not
    // listed.
    mLighting->GetLightsAtLocation(EVec3(10, 20, 0), 1.0f, 1, out);
    EXPECT_EQ(out.numPointLights, 0);
    // World (220, 110): tile y 220, tile x 110, the house's corner (10, 20);
    // the lamp itself is 210 away and out of reach of that point.
    mLighting->GetLightsAtLocation(EVec3(220, 110, 0), 1.0f, 1, out);
    EXPECT_EQ(out.numPointLights, 0);
    // This overload takes the grid position from the caller, so the installed conversion does not
    // apply and the lamp is found again.
    mLighting->GetLightsAtLocation(EVec3(10, 20, 0), EVec3(10, 20, 0), 1.0f, 1, out);
    EXPECT_EQ(out.numPointLights, 1);
    WorldLighting::SetGridPositionFn(nullptr);
    mLighting->RemoveLight(lamp);
}

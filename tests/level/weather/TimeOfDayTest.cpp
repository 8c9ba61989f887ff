// The day-long fog and bloom curves of the weather states, their cross-fade
// when the state changes, and the distant objects' weather animations.
#include "tests/level/weather/WeatherFixture.h"

#include "engine/resource/EResourceManager.h"
#include "level/resource/ERLevel.h"
#include "level/resource/MidLotObject.h"
#include "render/context/ERC.h"
#include "render/effects/FrameEffects.h"
#include "simulation/objects/services/ICameraDirector.h"

namespace
{

using Weather::TimeOfDayEffectEntry;
using Weather::TimeOfDaySequence;
using weathertest::BlankTables;
using weathertest::WeatherTest;

// Fog and bloom get the same number, so one expected value can check that both are blended alike.
// The other fields keep their defaults.
TimeOfDayEffectEntry Entry(unsigned int time, float fog)
{
    TimeOfDayEffectEntry e;
    e.time = time;
    e.fogIntensity = fog;
    e.bloomAmp = fog;
    return e;
}

// The time t is in seconds from midnight, and the expected fog also stands for the bloom.
struct SampleCase
{
    const char* name;
    std::vector<TimeOfDayEffectEntry> entries;
    float t;
    float fog;
};

class TimeOfDaySample : public testing::TestWithParam<SampleCase>
{
};

TEST_P(TimeOfDaySample, LiesOnTheCurve)
{
    TimeOfDaySequence sequence;
    sequence.entries = GetParam().entries;
    const TimeOfDayEffectEntry got = sequence.Sample(GetParam().t);
    EXPECT_NEAR(got.fogIntensity, GetParam().fog, 1e-5f);
    EXPECT_NEAR(got.bloomAmp, GetParam().fog, 1e-5f);
}

// The curve closes over midnight: from 79,200 round to 3,600 is a gap of 10,800 seconds. At 82,800
// a third of it has passed, so the fog has risen from 0 to 1/3. 41,400 is the middle of the long
// stretch, 37,800 of 75,600 seconds, and gives 0.5. A single entry holds for the whole day.
INSTANTIATE_TEST_SUITE_P(
    Curves, TimeOfDaySample,
    testing::Values(
        SampleCase{"OneEntryAtItsTime", {Entry(40000, 0.3f)}, 40000.0f, 0.3f},
        SampleCase{"OneEntryBeforeIt", {Entry(40000, 0.3f)}, 10.0f, 0.3f},
        SampleCase{"OneEntryAfterIt", {Entry(40000, 0.3f)}, 86000.0f, 0.3f},
        // (500 + 86,400 - 79,200) / (3,600 + 86,400 - 79,200)
        SampleCase{
            "AfterMidnightFromTheLastEntry", {Entry(3600, 1.0f), Entry(79200, 0.0f)}, 500.0f, 7700.0f / 10800.0f},
        SampleCase{
            "BeforeMidnightTowardsTheFirst", {Entry(3600, 1.0f), Entry(79200, 0.0f)}, 82800.0f, 3600.0f / 10800.0f},
        SampleCase{"BetweenTwoEntries", {Entry(3600, 1.0f), Entry(79200, 0.0f)}, 41400.0f, 0.5f},
        SampleCase{"OnAnEntry", {Entry(3600, 1.0f), Entry(79200, 0.0f)}, 79200.0f, 0.0f},
        SampleCase{"EmptyGivesTheDefault", {}, 500.0f, TimeOfDayEffectEntry().fogIntensity}),
    [](const testing::TestParamInfo<SampleCase>& row) { return std::string(row.param.name); });

TEST(TimeOfDay, TheGameClockCountsFromMidnight)
{
    // 6 hours and 30 minutes are 21,600 + 1,800 seconds. The values run from 0 to 86,399 and start
    // again at midnight.
    EXPECT_EQ(WeatherManager::TimeOfDaySeconds(GameTime(2010, 1, 1, 6, 30, 0)), 23400u);
    EXPECT_EQ(WeatherManager::TimeOfDaySeconds(GameTime(2010, 1, 1, 0, 0, 0)), 0u);
    EXPECT_EQ(WeatherManager::TimeOfDaySeconds(GameTime(2010, 1, 1, 18, 0, 5)), 64805u);
    EXPECT_EQ(WeatherManager::TimeOfDaySeconds(GameTime(2010, 1, 1, 23, 59, 59)), 86399u);
}

// Clear keeps its fog at 0 all day, stormy (type 3) at 1.
class TimeOfDayWeather : public WeatherTest
{
protected:
    // Builds a weather whose curves are flat, with fog 0 for types 0 to 2 and 1 for type 3. In a
    // fade from clear to stormy the fog read back is therefore the weight of the fade itself.
    void MakeWithCurves()
    {
        auto source = BlankTables();
        source.states.push_back({"stormy", 3, {{86400, 0, 0, 0}}, std::vector<int>(12, 0)});
        ASSERT_TRUE(tables.Compile(tavsdisc::WeatherTablesJson(source))) << tables.Error();
        tavsdisc::WeatherEffectsDesc desc;
        // Each type gets a single entry, which holds all day, so the time of a test cannot alter
        // the fog. The 0.5, 0.9 and 1 at the end are the bloom values that the bloom test reads
        // back.
        for (int type = 0; type < 4; ++type)
            desc.blocks.push_back(
                {type, {tavsdisc::WeatherEntry(0, type == 3 ? 1.0f : 0.0f, 10.0f, 500.0f, 0.5f, 0.9f, 1.0f)}});
        effects = tavsdisc::WriteWeatherEffects(desc);
        // After the model's name comes one animation for each weather type from 0 to 3, so type 3
        // gives the mill m3. The shed has one for type 0 only and its other places are empty.
        const std::string midlot = "mill;m0;m1;m2;m3\nshed;s0;;;\n";
        midlotBytes = tavsdisc::WriteMidLotWeather(midlot);
        weather = std::make_unique<WeatherManager>();
        weather->Init(&tables.Tables(), effects.data(), effects.size(),
                      reinterpret_cast<const char*>(midlotBytes.data()), midlotBytes.size());
        // One sequence for each of the four types; the tests below rely on type 3 having its own.
        ASSERT_EQ(weather->GetTimeOfDaySequences().size(), 4u);
    }
    GameTime Clock(short hour, short minute, short second = 0) { return GameTime(2010, 1, 1, hour, minute, second); }

    tavsdisc::Bytes effects;
    tavsdisc::Bytes midlotBytes;
};

TEST_F(TimeOfDayWeather, AStateChangeCrossFadesOverTenMinutes)
{
    MakeWithCurves();
    weather->SetCurrentTime(Clock(12, 0));
    weather->SetWeatherState("clear", 0, true);
    weather->Update(Clock(12, 0));
    EXPECT_EQ(weather->GetTimeOfDayEntry().fogIntensity, 0.0f);
    weather->SetWeatherState("stormy", 0, true);
    // The fade is timed from the first update that sees the new state, 12:01, and not from the
    // call that set it. Its weight is still 0 here, and the old type stays the followed one until
    // the fade ends.
    weather->Update(Clock(12, 1));
    EXPECT_TRUE(weather->IsCrossFading());
    EXPECT_EQ(weather->GetFollowedStateType(), 0);
    EXPECT_EQ(weather->GetTimeOfDayEntry().fogIntensity, 0.0f);
    // 300 of the fade's 600 seconds have passed, which gives 0.5.
    weather->Update(Clock(12, 6));
    EXPECT_NEAR(weather->GetTimeOfDayEntry().fogIntensity, 0.5f, 1e-5f);
    // One second before the end the weight is 599 / 600 and the fade still runs; at 12:11 the new
    // type takes over whole.
    weather->Update(Clock(12, 10, 59));
    EXPECT_NEAR(weather->GetTimeOfDayEntry().fogIntensity, 599.0f / 600.0f, 1e-5f);
    weather->Update(Clock(12, 11));
    EXPECT_FALSE(weather->IsCrossFading());
    EXPECT_EQ(weather->GetFollowedStateType(), 3);
    EXPECT_EQ(weather->GetTimeOfDayEntry().fogIntensity, 1.0f);
}

TEST_F(TimeOfDayWeather, ACrossFadeOverMidnightEndsWhenTheClockWraps)
{
    MakeWithCurves();
    weather->SetCurrentTime(Clock(23, 58));
    weather->SetWeatherState("stormy", 0, true);
    weather->Update(Clock(23, 58));
    ASSERT_TRUE(weather->IsCrossFading());
    // 60 of 600 seconds since the start at 23:58 give 0.1.
    weather->Update(Clock(23, 59));
    EXPECT_NEAR(weather->GetTimeOfDayEntry().fogIntensity, 0.1f, 1e-5f);
    // Only three minutes have passed, yet the fade is over. The time of day has fallen from 86,340
    // to 60, and a clock behind the start ends the fade at once with the new state's full fog.
    weather->Update(GameTime(2010, 1, 2, 0, 1, 0));
    EXPECT_FALSE(weather->IsCrossFading());
    EXPECT_EQ(weather->GetTimeOfDayEntry().fogIntensity, 1.0f);
}

TEST_F(TimeOfDayWeather, TheLevelsFogOffsetIsAddedAndClamped)
{
    auto source = BlankTables();
    source.levels[0].fogOffset = 0.25f;
    Make(source);
    weather->Resume(GameTime(100000));
    weather->Update(GameTime(100000));
    // The expected value is read from the default effects, so the test holds if their fog is
    // changed, as long as the sum needs no clamping.
    EXPECT_NEAR(weather->GetTimeOfDayEntry().fogIntensity,
                Weather::DefaultWeatherEffects()[0].entries[0].fogIntensity + 0.25f, 1e-5f);
}

// What the weather's draw gives the context's fog.
class FogContext : public ERC
{
public:
    void SetFogType(int fogType, float fogStart, float fogEnd) override
    {
        type = fogType;
        start = fogStart;
        end = fogEnd;
    }
    void SetFogValues(float fogValue, const EVec4&) override { value = fogValue; }
    // The -1 in each field marks a value that no call has set, which lets a test tell a fog never
    // given from one given as 0.
    int type = -1;
    float start = -1.0f;
    float end = -1.0f;
    float value = -1.0f;
};

// The sample of the update is the fog of the draw, linear; a level that
// wants no fog gets none.
TEST_F(TimeOfDayWeather, TheDrawSetsTheSamplesFogUnlessTheLevelHasNone)
{
    // The same steps run for a level without flags and for one that refuses fog. The cast gives
    // both values one type, which a braced list in a loop needs.
    for (const unsigned flags : {0u, static_cast<unsigned>(WeatherManager::kLevelNoFog)})
    {
        auto source = BlankTables();
        source.levels[0].flags = flags;
        Make(source);
        weather->Resume(GameTime(100000));
        weather->Update(GameTime(100000));
        FogContext rc;
        weather->Draw(&rc);
        const Weather::TimeOfDayEffectEntry& sample = weather->GetTimeOfDayEntry();
        // Both marks are still in place, so neither of the context's fog calls was made.
        if (flags != 0)
        {
            EXPECT_EQ(rc.type, -1);
            EXPECT_EQ(rc.value, -1.0f);
            continue;
        }
        EXPECT_EQ(rc.type, 1);
        EXPECT_EQ(rc.start, sample.fogStart);
        EXPECT_EQ(rc.end, sample.fogEnd);
        EXPECT_EQ(rc.value, sample.fogIntensity);
    }
}

// A director that only owns frame effects, as the presentation's does.
class EffectsDirector : public ICameraDirector
{
public:
    // Registers itself as the global director once its effects are ready, and the destructor takes
    // it out again. A test thus needs only a local one for as long as it wants bloom.
    EffectsDirector()
    {
        mEffects.Init();
        SetCameraDirector(this);
    }
    ~EffectsDirector() override { SetCameraDirector(nullptr); }
    FrameEffectsManager* GetFrameEffectsManager() const override { return &mEffects; }

private:
    // Mutable because the getter is const and yet hands out a pointer through which the effects
    // are changed.
    mutable FrameEffectsManager mEffects;
};

TEST_F(TimeOfDayWeather, TheBloomTakesTheSamplesValues)
{
    // The director has to be there before the update, which hands the sample's bloom values to the
    // effects it finds through it.
    EffectsDirector director;
    MakeWithCurves();
    weather->SetCurrentTime(Clock(12, 0));
    weather->SetWeatherState("clear", 0, true);
    weather->Update(Clock(12, 0));
    Bloom* bloom = GetCameraDirector().GetFrameEffectsManager()->GetBloom();
    const BloomSettings& target = bloom->GetTarget();
    EXPECT_FLOAT_EQ(target.frameAmp, 1.0f);
    EXPECT_FLOAT_EQ(target.bloomThreshold, 0.9f);
    EXPECT_FLOAT_EQ(target.bloomAmp, 0.5f);
    // The blends keep their defaults.
    EXPECT_FLOAT_EQ(target.bloomFrameBlends31, 1.0f);
    EXPECT_TRUE(bloom->IsEffectRunning());
    // Without force nothing changes.
    Weather::TimeOfDayEffectEntry other;
    // 0.1 differs from the 0.5 already set, so a value taken by mistake would show.
    other.bloomAmp = 0.1f;
    weather->UpdateFrameEffects(other, false);
    EXPECT_FLOAT_EQ(bloom->GetTarget().bloomAmp, 0.5f);
}

// Starts without a level, so a test can first see what the weather does when there is none, and
// set one later.
class LevelHost : public weathertest::RecordingHost
{
public:
    ERLevel* GetLevel() override { return level; }
    ERLevel* level = nullptr;
};

TEST_F(TimeOfDayWeather, DistantObjectsPlayTheirWeathersAnimation)
{
    MakeWithCurves();
    LevelHost levelHost;
    SetWeatherHost(&levelHost);
    // Without a level nothing is played and nothing remembered.
    weather->PlayMidLotWeatherAnim(3);
    // 4 lies outside the types 0 to 3 used here. It stays in place because the request for type 3
    // found no level to play on.
    EXPECT_EQ(weather->GetLastMidLotWeatherType(), 4);

    ERLevel level;
    levelHost.level = &level;
    struct Row
    {
        const char* model;
        unsigned int before;
        unsigned int after;
    };
    // An id given by hand and different from 0, so that an animation left alone can be told from
    // one that was cleared.
    const unsigned int keep = 77;
    // Only the mill is both listed and given an animation for type 3. The barn is not in the list
    // at all, and the last object has the model id 0.
    const Row rows[] = {{"mill", keep, EResourceManager::CalcId("m3")},
                        // Listed, but no animation in storms.
                        {"shed", keep, keep},
                        {"barn", keep, keep},
                        {nullptr, keep, keep}};
    for (const Row& row : rows)
    {
        auto* object = new MidLotObject;
        // The objects get no other model id, so it is the low-res one that the weather looks up in
        // its list.
        object->SetLowResModelId(row.model ? EResourceManager::CalcId(row.model) : 0, 0);
        object->SetAnimId(row.before);
        level.AddMidLotObject(object);
    }
    weather->PlayMidLotWeatherAnim(3);
    EXPECT_EQ(weather->GetLastMidLotWeatherType(), 3);
    EXPECT_EQ(weather->GetMidLotAnimsChanged(), 1) << "only the mill's";
    // The level returns its objects in the order they were added, so the index also finds the row.
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(level.GetMidLotObjects()[i]->GetAnimId(), rows[i].after) << i;
    // A state of another type plays through the state change.
    weather->SetWeatherState("clear", 0, true);
    EXPECT_EQ(weather->GetLastMidLotWeatherType(), 0);
    EXPECT_EQ(level.GetMidLotObjects()[0]->GetAnimId(), EResourceManager::CalcId("m0"));
    // The level and this host are locals, so the pointer is cleared and the fixture's own host put
    // back before they go.
    levelHost.level = nullptr;
    SetWeatherHost(&host);
}

} // namespace

// Frame-effect notes against small tables of the three effects.
#include "presentation/camera/FrameEffectNotes.h"

#include "render/effects/FrameEffects.h"
#include "tests/support/CheckedTables.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

namespace
{

// Sends note texts to the bloom, motion blur and depth of field handlers and reads the outcome
// back from the effects manager. A text is a row name, optionally followed by colon-separated keys
// and values, or the word disable. The handlers look the row up in the tables they are given, so
// the fixture pairs one manager with one parsed copy of this JSON. Each manager is initialised
// before its first note and shut down when its test is done. The last test reads the demo's own
// database instead.
const char* const kTables = R"({"tables": [
    {"name": "FrameEffectsBloomDataElement", "fields": [
        {"name": "frameAmp", "type": "f32"}, {"name": "bloomThreshold", "type": "f32"},
        {"name": "bloomAmp", "type": "f32"},
        {"name": "b00", "type": "f32"}, {"name": "b01", "type": "f32"}, {"name": "b10", "type": "f32"},
        {"name": "b11", "type": "f32"}, {"name": "b20", "type": "f32"}, {"name": "b21", "type": "f32"},
        {"name": "b30", "type": "f32"}, {"name": "b31", "type": "f32"},
        {"name": "fadeInTime", "type": "f32"}, {"name": "fadeOutTime", "type": "f32"}],
     "rows": [{"name": "glow", "frameAmp": 1.5, "bloomThreshold": 0.8, "bloomAmp": 0.6,
               "b00": 0.1, "b01": 0.2, "b10": 0.3, "b11": 0.4, "b20": 0.5, "b21": 0.6, "b30": 0.7, "b31": 0.8,
               "fadeInTime": 0.25, "fadeOutTime": 0.75}]},
    {"name": "FrameEffectsMotionBlurDataElement", "fields": [
        {"name": "colorOffset", "type": "f32"}, {"name": "previousFrameBlendAmount", "type": "f32"},
        {"name": "downSampleLevel", "type": "i32"},
        {"name": "fadeInTime", "type": "f32"}, {"name": "fadeOutTime", "type": "f32"}],
     "rows": [{"name": "smear", "colorOffset": 0.2, "previousFrameBlendAmount": 0.9, "downSampleLevel": 2,
               "fadeInTime": 0.5, "fadeOutTime": 1.0}]},
    {"name": "FrameEffectsDepthOfFieldDataElement", "fields": [
        {"name": "downSampleLevel", "type": "i32"},
        {"name": "tintR", "type": "f32"}, {"name": "tintG", "type": "f32"}, {"name": "tintB", "type": "f32"},
        {"name": "blurFactor", "type": "f32"},
        {"name": "fadeInTime", "type": "f32"}, {"name": "fadeOutTime", "type": "f32"}],
     "rows": [{"name": "soft", "downSampleLevel": 3, "tintR": 0.1, "tintG": 0.2, "tintB": 0.3,
               "blurFactor": 2.0, "fadeInTime": 1.5, "fadeOutTime": 2.5}]}]})";

// GoogleTest builds a new fixture for each test, so an effect left running by one test is not seen
// by the next.
class Notes : public testing::Test
{
protected:
    void SetUp() override { effects.Init(); }
    void TearDown() override { effects.Shutdown(); }

    // Declared before the manager and therefore destroyed after it.
    CheckedTables tables{kTables};
    FrameEffectsManager effects;
};

TEST_F(Notes, ARowFadesTheEffectInWithItsSettings)
{
    HandleBloomEvent("glow", &effects, &tables.Tables());
    const Bloom& bloom = *effects.GetBloom();
    EXPECT_TRUE(bloom.IsEffectRunning());
    // The target is what the effect fades toward, so the row's values can be compared at once,
    // without stepping any frames.
    EXPECT_FLOAT_EQ(bloom.GetTarget().frameAmp, 1.5f);
    EXPECT_FLOAT_EQ(bloom.GetTarget().bloomThreshold, 0.8f);
    EXPECT_FLOAT_EQ(bloom.GetTarget().bloomAmp, 0.6f);
    // Columns b00 to b31 fill the bloomFrameBlends fields with the same two digits: b21 is 0.6 in
    // the row and is expected in bloomFrameBlends21.
    EXPECT_FLOAT_EQ(bloom.GetTarget().bloomFrameBlends00, 0.1f);
    EXPECT_FLOAT_EQ(bloom.GetTarget().bloomFrameBlends21, 0.6f);
    EXPECT_FLOAT_EQ(bloom.GetTarget().bloomFrameBlends31, 0.8f);
    // The fade times are read from the effect, not from its target. They differ in the row (0.25
    // and 0.75), so swapping them would fail here.
    EXPECT_FLOAT_EQ(bloom.GetFadeInTime(), 0.25f);
    EXPECT_FLOAT_EQ(bloom.GetFadeOutTime(), 0.75f);

    HandleMotionBlurEvent("smear", &effects, &tables.Tables());
    const MotionBlur& blur = *effects.GetMotionBlur();
    EXPECT_TRUE(blur.IsEffectRunning());
    EXPECT_FLOAT_EQ(blur.GetTarget().colorOffset, 0.2f);
    EXPECT_FLOAT_EQ(blur.GetTarget().previousFrameBlendAmount, 0.9f);
    EXPECT_EQ(blur.GetTarget().downSampleLevel, 2);
    EXPECT_FLOAT_EQ(blur.GetFadeOutTime(), 1.0f);

    HandleDepthOfFieldEvent("soft", &effects, &tables.Tables());
    const DepthOfField& depth = *effects.GetDepthOfField();
    EXPECT_TRUE(depth.IsEffectRunning());
    // The motion blur table has a column of the same name holding 2, so a 3 shows that the value
    // came from the depth of field table.
    EXPECT_EQ(depth.GetTarget().downSampleLevel, 3);
    EXPECT_FLOAT_EQ(depth.GetTarget().tintB, 0.3f);
    EXPECT_FLOAT_EQ(depth.GetTarget().blurFactor, 2.0f);
    EXPECT_FLOAT_EQ(depth.GetFadeInTime(), 1.5f);
}

TEST_F(Notes, DisableInAnyCaseSwitchesTheEffectOff)
{
    for (const char* text : {"disable", "DISABLE", "Disable"})
    {
        HandleBloomEvent("glow", &effects, &tables.Tables());
        // An assertion that stops the test, because the fade-out check below means nothing unless
        // the effect was started first.
        ASSERT_EQ(effects.GetBloom()->GetEffectState(), kEffectFadingIn);
        HandleBloomEvent(text, &effects, &tables.Tables());
        // Disabling begins a fade-out; it does not cut straight to kEffectOff.
        EXPECT_EQ(effects.GetBloom()->GetEffectState(), kEffectFadingOut) << text;
        // No frames run here, so the fade-out would not finish by itself. Forcing the state to off
        // gives the next spelling the same start.
        effects.GetBloom()->SetEffectState(kEffectOff);
    }
}

TEST_F(Notes, OverridesChangeOnlyTheirFieldsAndOnlyForTheirNote)
{
    struct Case
    {
        const char* text;
        // False means that the note must not start the effect; the two amplitudes of such a case
        // are not read.
        bool changes;
        float bloomAmp;
        // No case overrides this field, so it stays at the row's 1.5 whenever the row is found.
        float frameAmp;
    };
    // An unknown row changes nothing; an unknown key skips its value; a key
    // without a value leaves the row as it is.
    for (const Case c : {Case{"nosuchrow", false, 0.0f, 0.0f}, Case{"glow:size:9:bloomAmp:0.25", true, 0.25f, 1.5f},
                         Case{"glow:BLOOMAMP:0.3", true, 0.3f, 1.5f}, Case{"glow:bloomAmp", true, 0.6f, 1.5f},
                         Case{"glow", true, 0.6f, 1.5f}})
    {
        SCOPED_TRACE(c.text);
        // A new manager for each case: with a shared one, a note that did nothing would still show
        // the running state and target of the case before.
        FrameEffectsManager fresh;
        fresh.Init();
        // In glow:size:9:bloomAmp:0.25 the unknown size must take its 9 with it. If only the key
        // were skipped, 9 would pair with bloomAmp, and the amplitude would stay at 0.6 instead of
        // becoming 0.25. The BLOOMAMP case shows that keys match in any case.
        HandleBloomEvent(c.text, &fresh, &tables.Tables());
        const Bloom& bloom = *fresh.GetBloom();
        EXPECT_EQ(bloom.IsEffectRunning(), c.changes);
        if (c.changes)
        {
            EXPECT_FLOAT_EQ(bloom.GetTarget().bloomAmp, c.bloomAmp);
            EXPECT_FLOAT_EQ(bloom.GetTarget().frameAmp, c.frameAmp);
            EXPECT_FLOAT_EQ(bloom.GetTarget().bloomThreshold, 0.8f);
        }
        else
        {
            // With no row found, the target still equals default-constructed settings.
            EXPECT_FLOAT_EQ(bloom.GetTarget().bloomAmp, BloomSettings().bloomAmp);
        }
        fresh.Shutdown();
    }
    // The next note of the row gets the table's values.
    HandleMotionBlurEvent("smear:downSampleLevel:5:fadeInTime:0.1", &effects, &tables.Tables());
    // Both pairs of one text apply: 5 replaces the row's 2, and the fade-in of 0.1 replaces 0.5.
    EXPECT_EQ(effects.GetMotionBlur()->GetTarget().downSampleLevel, 5);
    EXPECT_FLOAT_EQ(effects.GetMotionBlur()->GetFadeInTime(), 0.1f);
    HandleMotionBlurEvent("smear", &effects, &tables.Tables());
    // The same manager and tables are used again, so getting 2 and 0.5 back shows that the
    // overrides were kept neither in the row nor in the effect.
    EXPECT_EQ(effects.GetMotionBlur()->GetTarget().downSampleLevel, 2);
    EXPECT_FLOAT_EQ(effects.GetMotionBlur()->GetFadeInTime(), 0.5f);
}

TEST_F(Notes, NothingHappensWithoutEffectsOrTables)
{
    // There is no manager to inspect afterwards; the check is that the call returns.
    HandleBloomEvent("glow", nullptr, &tables.Tables());
    HandleBloomEvent("glow", &effects, nullptr);
    EXPECT_FALSE(effects.GetBloom()->IsEffectRunning());
    // A database that parses but holds no tables, as opposed to the null pointer above.
    CheckedTables empty{R"({"tables": []})"};
    HandleBloomEvent("disable", &effects, &empty.Tables());
    HandleBloomEvent("glow", &effects, &empty.Tables());
    EXPECT_FALSE(effects.GetBloom()->IsEffectRunning());
    // Only kinds 13 to 15 are the frame effects'.
    EXPECT_FALSE(HandleFrameEffectNote(12, "glow", &effects));
    // The result tells whether the kind belongs to the frame effects; whether an effect started is
    // not checked.
    EXPECT_TRUE(HandleFrameEffectNote(13, "glow", &effects));
}

// The demo's objects database has a row of each effect.
TEST(DemoNotes, TheDemoHasARowOfEachEffect)
{
    // This depends on the content directory: renaming the rows dream, dizzy or closeup, or
    // retuning the values checked below, fails the test.
    CheckedTables demo{runtest::ReadFile(std::string(TAVS_CONTENT_DIR) + "/quickdatas/TAVSOBJECTS.json")};
    FrameEffectsManager effects;
    effects.Init();
    HandleBloomEvent("dream", &effects, &demo.Tables());
    HandleMotionBlurEvent("dizzy", &effects, &demo.Tables());
    HandleDepthOfFieldEvent("closeup", &effects, &demo.Tables());
    EXPECT_TRUE(effects.GetBloom()->IsEffectRunning());
    EXPECT_FLOAT_EQ(effects.GetBloom()->GetTarget().bloomAmp, 0.9f);
    EXPECT_TRUE(effects.GetMotionBlur()->IsEffectRunning());
    EXPECT_EQ(effects.GetMotionBlur()->GetTarget().downSampleLevel, 1);
    EXPECT_TRUE(effects.GetDepthOfField()->IsEffectRunning());
    EXPECT_FLOAT_EQ(effects.GetDepthOfField()->GetTarget().blurFactor, 1.5f);
    effects.Shutdown();
}

} // namespace

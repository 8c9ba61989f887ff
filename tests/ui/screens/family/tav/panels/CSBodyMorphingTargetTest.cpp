// The body panel: the sliders' conversions to the view's scale and back, to
// the bit, the skin swatches applied as they are highlighted, and the
// second slider a child does not have.
#include "ui/screens/family/tav/panels/CSBodyMorphingTarget.h"
#include "tests/ui/screens/family/tav/CreateATavFixture.h"

namespace
{

using namespace tavtest;
using UI::CSBodyMorphingTarget;

TEST(BodyScale, TheSlidersConvertBothWaysAsTheStoredTavsWereMade)
{
    struct ToView
    {
        int slider;
        int value;
        float scale;
    };
    // The movie's limits and beyond them, and the halfway marks.
    const ToView toView[] = {{0, -100, 0.1f}, {0, 0, 0.5f},    {0, 100, 0.9f},  {0, -50, 0.3f},
                             {0, 50, 0.7f},   {0, -300, 0.1f}, {0, 300, 0.9f},  {1, -100, 0.f},
                             {1, 0, 0.5f},    {1, 100, 1.f},   {1, -50, 0.25f}, {1, 250, 1.f}};
    for (const ToView& row : toView)
        EXPECT_FLOAT_EQ(CSBodyMorphingTarget::RescaleFromUIValue(row.slider, row.value), row.scale)
            << "slider " << row.slider << " at " << row.value;
    struct ToMovie
    {
        int slider;
        float scale;
        int value;
    };
    // 0.3 comes back as -49 and 0.7 as 50: each half divides by its own
    // neighbour of 0.4 and the result is truncated.
    const ToMovie toMovie[] = {{0, 0.3f, -49}, {0, 0.7f, 50},  {0, 0.1f, -100}, {0, 0.9f, 100},
                               {0, 0.5f, 0},   {0, 0.f, -100}, {0, 1.f, 100},   {1, 0.25f, -50},
                               {1, 0.f, -100}, {1, 1.f, 100},  {1, 0.5f, 0},    {1, 2.f, 100}};
    for (const ToMovie& row : toMovie)
        EXPECT_EQ(CSBodyMorphingTarget::RescaleToUIValue(row.slider, row.scale), row.value)
            << "slider " << row.slider << " at " << row.scale;
    // The exact value sent for -50, not one a bit off.
    EXPECT_EQ(CSBodyMorphingTarget::RescaleFromUIValue(0, -50), 0.3f);
}

class Body : public TavPanels
{
protected:
    CSBodyMorphingTarget panel;
};

TEST_F(Body, AMovedSliderSendsItsScaleAndLoadingReadsTheViewBack)
{
    Write("CS1_bodyMorph_value_0", "-50");
    Write("CS1_bodyMorph_value_1", "100");
    EXPECT_EQ(view.log, (Lines{"value " + std::to_string(0.3f), "value " + std::to_string(1.0f)}));
    EXPECT_EQ(Read("CS1_bodyMorph_value_0"), "-50");
    view.morph[0] = 0.7f;
    view.morph[1] = 0.25f;
    view.skinColour = 2;
    view.skinTone = 1;
    panel.OnLoad();
    EXPECT_EQ(Read("CS1_bodyMorph_value_0"), "50");
    EXPECT_EQ(Read("CS1_bodyMorph_value_1"), "-50");
    EXPECT_EQ(Read("CS1_skinColor_selected"), "2");
    EXPECT_EQ(Read("CS1_skinTone_selected"), "1");
}

TEST_F(Body, HighlightingARowAppliesItAtOnce)
{
    const struct
    {
        const char* name;
        const char* sent;
    } rows[] = {{"bodyMorph_0", "region 0"},
                {"bodyMorph_1", "region 1"},
                {"skinColor_2", "skin colour 2"},
                {"skinTone_1", "skin tone 1"}};
    for (const auto& row : rows)
    {
        view.log.clear();
        panel.OnHighlight(row.name);
        EXPECT_EQ(view.log, Lines{row.sent}) << row.name;
    }
    // An unknown name keeps the row; entering applies it again.
    view.log.clear();
    panel.OnHighlight("something");
    panel.OnEnter();
    EXPECT_EQ(view.log, (Lines{"skin tone 1", "skin tone 1"}));
}

TEST_F(Body, AChildHasNoSecondSliderAndTheRowAboveTheSwatchesIsTheFirst)
{
    const struct
    {
        int species;
        const char* enabled;
        const char* rowAboveColours;
    } rows[] = {{Character::kChildFemale, "0", "0"}, {Character::kTeenMale, "1", "1"}};
    for (const auto& row : rows)
    {
        view.Reset(row.species);
        host.calls.clear();
        Write("CS1_2_ready", "1");
        const Lines calls = Movie();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_NE(calls[0].find("Engine_updateBodyValues_Flash _root.CS1"), std::string::npos) << calls[0];
        EXPECT_NE(calls[1].find(std::string("Engine_setSlider_Flash _root.CS1 2 1 ") + row.enabled), std::string::npos)
            << calls[1];
        Read("CS1_skinColor_selected");
        EXPECT_EQ(Read("CS1_bodyMorph_selected"), row.rowAboveColours) << row.species;
        Read("CS1_skinTone_selected");
        EXPECT_EQ(Read("CS1_bodyMorph_selected"), "0");
    }
}

TEST_F(Body, WithoutAViewNothingIsSentAndTheValuesStay)
{
    UI::CSLevel2Base::SetView(nullptr);
    Write("CS1_bodyMorph_value_0", "40");
    panel.OnLoad();
    panel.OnHighlight("skinColor_1");
    EXPECT_EQ(Read("CS1_bodyMorph_value_0"), "40");
    EXPECT_TRUE(view.log.empty());
}

} // namespace

/*
 * Answers the movie's variable reads and writes for the body panel and passes slider and swatch
 * changes on to the view. A slider write is kept in mStatus as the movie's integer and sent to the
 * view as a converted scale, while reads are answered from mStatus. Highlighting turns a name into
 * a row and, for a swatch, its index, and then applies that row. OnLoad fills mStatus from the
 * view, and FirstUpdate does nothing until the movie has written its ready variable.
 */
#include "ui/screens/family/tav/panels/CSBodyMorphingTarget.h"

#include "foundation/text/Printf.h"
#include "ui/screens/family/tav/CSServices.h"
#include "ui/screens/family/tav/CSView.h"

#include <bit>
#include <cstdint>
#include <cstdlib>

namespace UI
{

namespace
{

// Two single-precision neighbours of 0.4: the lower half of slider 0 uses
// the first, the upper half the second. Tavs saved before depend on both.
const float kFactorLow = std::bit_cast<float>(std::uint32_t{0x3ECCCCCD});
// The two patterns differ only in the last bit. The literal 0.4f is the first of them, so it
// cannot stand for both.
const float kFactorHigh = std::bit_cast<float>(std::uint32_t{0x3ECCCCCC});

constexpr const char* kReadNames[] = {"CS1_bodyMorph_selected", "CS1_bodyMorph_value_0", "CS1_bodyMorph_value_1",
                                      "CS1_skinColor_selected", "CS1_skinTone_selected"};
constexpr const char* kSetNames[] = {"CS1_2_ready", "CS1_bodyMorph_value_0", "CS1_bodyMorph_value_1"};

float Limit(float value, float low, float high)
{
    // A NaN fails both comparisons and comes back unchanged.
    return value < low ? low : (value > high ? high : value);
}

int Limit(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

} // namespace

CSBodyMorphingTarget::CSBodyMorphingTarget()
{
    for (const char* name : kReadNames)
        InstallGetVariableCommand(name);
    for (const char* name : kSetNames)
        InstallSetVariableCommand(name);
}

CSBodyMorphingTarget::~CSBodyMorphingTarget()
{
    UIObjectBaseClean();
}

// Slider 0 spans 0.1 to 0.9 around a middle of 0.5: -100 gives 0.1 and 50 gives about 0.7. Slider
// 1 spans the full range: 50 gives 150 / 200 = 0.75. Numbers beyond the slider's ends are limited
// to the end of the scale.
float CSBodyMorphingTarget::RescaleFromUIValue(int slider, int value)
{
    const float v = static_cast<float>(value);
    if (slider == 0)
    {
        // Zero takes this branch, but either half would give exactly 0.5 for it.
        if (value <= 0)
        {
            const float step = kFactorLow * v / 100.0f;
            return Limit(0.5f + step, 0.1f, 0.5f);
        }
        const float step = kFactorHigh * v / 100.0f;
        return Limit(0.5f + step, 0.5f, 0.9f);
    }
    const float scale = (v + 100.0f) / 200.0f;
    return Limit(scale, 0.0f, 1.0f);
}

// The cast cuts towards zero. On slider 0 a scale of 0.75 gives 25 hundredths, divided by 0.4 that
// is 62.5, and the result is 62; a scale of 0.25 gives -62.
int CSBodyMorphingTarget::RescaleToUIValue(int slider, float scale)
{
    if (slider == 0)
    {
        const float above = scale - 0.5f;
        const float hundredths = above * 100.0f;
        if (scale <= 0.5f)
            return Limit(static_cast<int>(hundredths / kFactorLow), -100, 0);
        return Limit(static_cast<int>(hundredths / kFactorHigh), 0, 100);
    }
    // The 100 is taken off after the cast, so fractions are cut downwards over the whole range:
    // 0.3725 gives 74.5, then 74, then -26. Subtracting first would give -25.
    const float doubled = 200.0f * scale;
    return Limit(static_cast<int>(doubled) - 100, -100, 100);
}

// A name outside these three is dropped here, whereas GetVariable hands unknown names to the base
// class.
void CSBodyMorphingTarget::SetVariable(const char* name, const char* value)
{
    if (varcmp(name, "CS1_2_ready"))
    {
        // Must be set before the call, because FirstUpdate returns while it is false.
        mFlashReady = true;
        FirstUpdate();
    }
    else if (varcmp(name, "CS1_bodyMorph_value_0"))
        SetSlider(0, value);
    else if (varcmp(name, "CS1_bodyMorph_value_1"))
        SetSlider(1, value);
}

void CSBodyMorphingTarget::SetSlider(int slider, const char* value)
{
    // A null value counts as 0, as does text that does not start with a number. The number is
    // stored as it came and only the scale is limited: 150 on slider 1 stays 150 in mStatus but
    // goes out as 1.0.
    const int number = value ? std::atoi(value) : 0;
    (slider == 0 ? mStatus.slider0 : mStatus.slider1) = number;
    if (CSView* view = GetView())
        view->SetMorphingValue(RescaleFromUIValue(slider, number));
}

char* CSBodyMorphingTarget::GetVariable(const char* name)
{
    if (varcmp(name, "CS1_bodyMorph_selected"))
        return Answer(mStatus.bodySelection);
    if (varcmp(name, "CS1_bodyMorph_value_0"))
        return Answer(mStatus.slider0);
    if (varcmp(name, "CS1_bodyMorph_value_1"))
        return Answer(mStatus.slider1);
    if (varcmp(name, "CS1_skinColor_selected"))
    {
        // The row above the swatches: slider 1, or slider 0 when that one
        // is off.
        mStatus.bodySelection = mSecondSliderEnabled ? 1 : 0;
        return Answer(mStatus.skinColor);
    }
    // This read also changes state: it moves bodySelection back to 0, so the answer to
    // "CS1_bodyMorph_selected" depends on which swatch variable was read last.
    if (varcmp(name, "CS1_skinTone_selected"))
    {
        mStatus.bodySelection = 0;
        return Answer(mStatus.skinTone);
    }
    return CSLevel2Base::GetVariable(name);
}

// A name that matches nothing leaves the row and the values alone, so a following ApplyCurrentRow
// repeats the previous row.
void CSBodyMorphingTarget::UpdateCurrentStatus(const char* name)
{
    unsigned int n = 0;
    if (varcmp(name, "bodyMorph_0"))
        mStatus.row = kRowSlider0;
    else if (varcmp(name, "bodyMorph_1"))
        mStatus.row = kRowSlider1;
    else if (ReadIndex(name, "skinColor_", n))
    {
        mStatus.row = kRowSkinColor;
        mStatus.skinColor = static_cast<int>(n);
    }
    else if (ReadIndex(name, "skinTone_", n))
    {
        mStatus.row = kRowSkinTone;
        mStatus.skinTone = static_cast<int>(n);
    }
}

// A slider row only tells the view which region is meant, since its value travels separately
// through SetSlider. A swatch row sends the chosen index itself.
void CSBodyMorphingTarget::ApplyCurrentRow()
{
    CSView* view = GetView();
    if (!view)
        return;
    switch (mStatus.row)
    {
    case kRowSlider0:
        view->SetMorphingRegion(0);
        break;
    case kRowSlider1:
        view->SetMorphingRegion(1);
        break;
    case kRowSkinColor:
        view->SetSkinColor(static_cast<unsigned char>(mStatus.skinColor));
        break;
    case kRowSkinTone:
        view->SetSkinTone(static_cast<unsigned char>(mStatus.skinTone));
        break;
    default:
        break;
    }
}

void CSBodyMorphingTarget::OnHighlight(const char* name)
{
    // A null name keeps the current row, which is then applied again.
    if (name)
        UpdateCurrentStatus(name);
    ApplyCurrentRow();
}

void CSBodyMorphingTarget::OnEnter()
{
    ApplyCurrentRow();
}

void CSBodyMorphingTarget::OnLoad()
{
    CSView* view = GetView();
    if (!view)
        return;
    // The view's scales are brought back to slider numbers, so that the movie reads the tav's
    // present shape.
    mStatus.slider0 = RescaleToUIValue(0, view->GetMorphingValue(0));
    mStatus.slider1 = RescaleToUIValue(1, view->GetMorphingValue(1));
    mStatus.skinColor = view->GetSkinColor();
    mStatus.skinTone = view->GetSkinTone();
    // Even with the option on, this has an effect only if the movie is already ready. Otherwise
    // the first update comes from the write of "CS1_2_ready".
    if (GetCSServices().IsDebugOptionOn("enable_tav_npc_editing"))
        FirstUpdate();
}

void CSBodyMorphingTarget::FirstUpdate()
{
    if (!mFlashReady)
        return;
    CallMovie("Engine_updateBodyValues_Flash");
    RefreshMuscleSlider();
}

void CSBodyMorphingTarget::RefreshMuscleSlider()
{
    const CSView* view = GetView();
    // Only a view that reports a child turns slider 1 off; without a view it stays on. GetVariable
    // uses the same flag to choose bodySelection.
    mSecondSliderEnabled = !(view && view->IsChild());
    EnableSlider(1, mSecondSliderEnabled);
}

void CSBodyMorphingTarget::EnableSlider(int slider, bool enabled)
{
    // The movie takes its arguments as text: turning slider 1 off sends "1" and "0".
    Snprintf(mArguments[0], sizeof mArguments[0], "%d", slider);
    Snprintf(mArguments[1], sizeof mArguments[1], "%d", enabled ? 1 : 0);
    const char* arguments[2] = {mArguments[0], mArguments[1]};
    VurViewer_CallFunction("Engine_setSlider_Flash", nullptr, kMoviePath, 2, arguments);
}

} // namespace UI

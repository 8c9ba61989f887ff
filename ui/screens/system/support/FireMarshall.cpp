/*
 * Turns the lot's fire meter into staged warnings, a placement verdict and a request for a fire.
 * UpdateFireCode only moves the stage flags and marks warnings pending; AllowPlacement is what
 * shows them, one dialog a call, and EnforceFireCode acts on the count that UpdateFireCode builds
 * up. These three read the meter through GetCompositeFireValue, so the build-past allowance
 * reaches each decision.
 */
#include "ui/core/screens/GameData.h"
#include "ui/screens/system/hud/H2DTarget.h"
#include "ui/screens/system/hud/HUDServices.h"
#include "ui/screens/system/support/UISimulatorSupport.h"

namespace
{
constexpr const char* kFirecodeTexts[] = {"firecode_text_1", "firecode_text_2", "firecode_text_3"};
} // namespace

UISimulatorSupport::FireMarshall::FireMarshall()
{
    // A lot already past a stage when the screen opens warns for nothing it
    // held before.
    const float value = GetCompositeFireValue();
    if (value > kFirstStage)
    {
        mAbove90 = true;
        if (value > kSecondStage)
            mAbove95 = true;
    }
}

float UISimulatorSupport::FireMarshall::GetObjectFireValue()
{
    HUDServices& game = GetHUDServices();
    const float value = game.GetFireMeterUsage();
    // A reading of 1.0 or more becomes 0.97, which passes the placement test yet still counts as
    // over the second stage.
    if (value >= kLimit && game.IsBuildPastFireCodeOn())
        return kBuildPastReading;
    return value;
}

void UISimulatorSupport::FireMarshall::UpdateFireCode()
{
    // One stage an update at most, so that the warnings come one by one.
    const float value = GetCompositeFireValue();
    if (value <= kFirstStage)
    {
        mAbove90 = false;
        return;
    }
    if (!mAbove90)
    {
        mAbove90 = true;
        mPending[0] = true;
        return;
    }
    if (value <= kSecondStage)
    {
        mAbove95 = false;
        mThirdStage = false;
        mOverLimitCount = 0;
        return;
    }
    if (!mAbove95)
    {
        mAbove95 = true;
        mPending[1] = true;
        return;
    }
    if (!mThirdStage)
    {
        mThirdStage = true;
        mPending[2] = true;
        return;
    }
    // From a clear state at a steady 0.96, updates one to three queue the warnings, the fourth
    // counts 1 and the fifth 2, the first count EnforceFireCode accepts.
    ++mOverLimitCount;
}

void UISimulatorSupport::FireMarshall::LaunchWarnings()
{
    for (int i = 0; i < 3; ++i)
        if (mPending[i])
        {
            mPending[i] = false;
            SpawnFirecodeDialog(kFirecodeTexts[i]);
            return;
        }
}

bool UISimulatorSupport::FireMarshall::AllowPlacement()
{
    const bool allowed = GetCompositeFireValue() < kLimit;
    LaunchWarnings();
    return allowed;
}

void UISimulatorSupport::FireMarshall::EnforceFireCode()
{
    H2DTarget* layer = _gd.GetH2DTarget();
    if (mOverLimitCount > 1 && layer && GetCompositeFireValue() > kSecondStage &&
        !GetHUDServices().IsBuildPastFireCodeOn())
        layer->SetStartFire(true);
}

void UISimulatorSupport::FireMarshall::SpawnFirecodeDialog(const char* key)
{
    GetHUDServices().SpawnFirecodeDialog(key);
}

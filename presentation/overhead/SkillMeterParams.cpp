/*
 * Keeps one shared bob height and spin angle, advanced by frame time and moving between the two
 * ends of bobrange.
 */
#include "presentation/overhead/OverheadTav.h"

EVec3 SkillMeterParams::vSkillMeterColor(0.12f, 0.12f, 1.0f);
EVec3 SkillMeterParams::vRepairMeterColor(0.25f, 0.6f, 0.25f);
float SkillMeterParams::OuterColorScaler = 1.2f;
float SkillMeterParams::fBobDur = 0.5f;
float SkillMeterParams::bobrange[2] = {-0.012f, 0.012f};
float SkillMeterParams::fTranslateZ = 0.3f;
float SkillMeterParams::fpbobtime = 0.0f;
float SkillMeterParams::fBobHeight = 0.0f;
float SkillMeterParams::fRotateZ = 0.0f;
int SkillMeterParams::pbobS0 = 0;
int SkillMeterParams::pbobS1 = 1;

void SkillMeterParams::UpdateBobAndRotation(float frameTime)
{
    fpbobtime += frameTime;
    // One sweep lasts 2 * fBobDur, 1 second here. Swapping the ends then starts the next sweep
    // where the last one finished, so the height does not jump.
    if (fpbobtime > 2.0f * fBobDur)
    {
        fpbobtime = 0.0f;
        const int s = pbobS0;
        pbobS0 = pbobS1;
        pbobS1 = s;
    }
    const float a = bobrange[pbobS0];
    const float b = bobrange[pbobS1];
    // At 0.25 seconds the factor is 0.25, giving -0.012 + 0.25 * 0.024 = -0.006.
    fBobHeight = a + (0.5f * fpbobtime / fBobDur) * (b - a);
    constexpr float kTwoPi = 6.28319f;
    fRotateZ += 3.0f * frameTime;
    if (fRotateZ < 0.0f)
        fRotateZ = kTwoPi;
    else if (fRotateZ > kTwoPi)
        fRotateZ = 0.0f;
}

void SkillMeterParams::Reset()
{
    fpbobtime = 0.0f;
    fBobHeight = 0.0f;
    fRotateZ = 0.0f;
    pbobS0 = 0;
    pbobS1 = 1;
}

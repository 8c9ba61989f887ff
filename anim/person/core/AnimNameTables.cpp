// The animations every animator class needs loaded, and the other static
// tables of the animators, filled once before the first frame.
#include "anim/person/core/TavAnimators.h"

#include "engine/resource/EResourceManager.h"

namespace
{

const char* const kAdultRequired[AdultTavAnimator::kNumRequiredAnimations] = {"A_MALE_RUN"};

const char* const kChildRequired[ChildAnimator::kNumRequiredAnimations] = {
    "C_IDLE_NEUTRAL_LOOP_1", "C_RUN", "C_STEP_0_0_L", "C_STEP_0_0_R", "C_TURNINPLACE_180", "C_WALK",
};

// By the baby's person data 0.
const char* const kBabyRequired[BabyAnimator::kNumRequiredAnimations] = {
    "a2b_crib_pullOut_y",       "a2b_crib_putIn_y",       "b2o_crib_cry_loop1_y",
    "b2o_crib_cry_loop2_y",     "b2o_crib_cry_start_y",   "b2o_crib_cry_stop_y",
    "b2o_crib_sleep_loop_y",    "b2o_crib_sleep_start_y", "b2o_crib_sleep_stop_y",
    "b2o_cry_loop1_y",          "b2o_cry_loop2_y",        "b2o_cry_start_y",
    "b2o_cry_stop_y",           "b2o_sleep_loop_y",       "b2o_sleep_start_y",
    "b2o_sleep_stop_y",         "a2b_carryPose_y",        "a2b_changeDiaper_y",
    "a2b_idle_carry_breathe_y", "b_idle_crib_y",          "b_idle_floor_y",
    "a2b_pickUp_270_y",         "a2b_pickUp_y",           "a2b_putDown_y",
    "a2b_soc_cuddleBaby_y",     "a2b_soc_playWithBaby_y",
};

template <int N>
void FillIds(unsigned int (&ids)[N], const char* const (&names)[N])
{
    for (int i = 0; i < N; ++i)
        ids[i] = EResourceManager::CalcId(names[i], true);
}

// The ids are case-folded name hashes and need nothing started, so they are
// filled when the program starts.
struct RequiredAnimationsRegistrar
{
    RequiredAnimationsRegistrar()
    {
        AdultMaleTavAnimator::CreateBoneTranslationTable();
        AdultTavAnimator::InitStaticAnimationElements();
        FillIds(AdultTavAnimator::s_lRequiredAnimations, kAdultRequired);
        FillIds(ChildAnimator::s_lRequiredAnimations, kChildRequired);
        FillIds(BabyAnimator::s_lRequiredAnimations, kBabyRequired);
    }
};

} // namespace

unsigned int AdultTavAnimator::s_lRequiredAnimations[AdultTavAnimator::kNumRequiredAnimations] = {};
unsigned int ChildAnimator::s_lRequiredAnimations[ChildAnimator::kNumRequiredAnimations] = {};
unsigned int BabyAnimator::s_lRequiredAnimations[BabyAnimator::kNumRequiredAnimations] = {};

namespace
{
const RequiredAnimationsRegistrar gRegistrar;
} // namespace

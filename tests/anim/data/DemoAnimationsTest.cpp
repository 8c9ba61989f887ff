// The demo's people move the bones their actions need: each animation of
// the content folder, compiled as the disc builder does and decoded as a
// track plays it, turns those bones far enough to be seen.
#include "tests/anim/data/AnimFixtures.h"

#include "anim/data/EAnimDecomp.h"
#include "anim/data/EAnimFormat.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace
{

using namespace animtest;

// Rig bones.
constexpr int kPelvis = 1, kSpine = 2, kSpine1 = 3;
constexpr int kLThigh = 6, kLCalf = 7, kRThigh = 36, kRCalf = 37;
constexpr int kLArm = 15, kRArm = 53, kRForearm = 54, kHead = 27;

// The angle between two rotations, in degrees.
float Between(const EQuat& a, const EQuat& b)
{
    const float dot = std::min(1.0f, std::fabs(a.Dot(b)));
    return 2.0f * std::acos(dot) * 57.29578f;
}

// Each frame's rotation of a node (the identity where it has none).
std::vector<EQuat> Rotations(const ERAnim& anim, int node)
{
    std::vector<EQuat> out(static_cast<std::size_t>(anim.GetFrameCount()));
    if (node >= anim.GetNodeCount())
        return out;
    const std::int32_t ref = anim.m_nodes[node].rotation;
    EBitArray& bits = const_cast<EBitArray&>(static_cast<const EBitArray&>(anim.m_bits));
    if (ref > 0)
    {
        const auto& c = anim.m_constants;
        std::fill(out.begin(), out.end(), EQuat(c[ref], c[ref + 1], c[ref + 2], c[ref + 3]));
    }
    else if (ref < 0 && bits.Get(-ref))
    {
        ERotDecomp1Dof decoder;
        decoder.Init(&bits, -ref + 1);
        for (std::size_t f = 0; f < out.size(); ++f)
            out[f] = decoder.GetFrame(static_cast<float>(f));
    }
    else if (ref < 0)
    {
        ERotDecomp decoder;
        decoder.Init(&bits, -ref + 1);
        for (std::size_t f = 0; f < out.size(); ++f)
            out[f] = decoder.GetFrame(static_cast<float>(f));
    }
    return out;
}

// A node's translation at a frame (zero where it has none).
EVec3 Translation(const ERAnim& anim, int node, float frame)
{
    if (node >= anim.GetNodeCount())
        return EVec3();
    const std::int32_t ref = anim.m_nodes[node].translation;
    if (ref > 0)
    {
        const auto& c = anim.m_constants;
        return EVec3(c[ref], c[ref + 1], c[ref + 2]);
    }
    if (ref < 0)
    {
        EVec3Decomp decoder;
        decoder.Init(&const_cast<EBitArray&>(static_cast<const EBitArray&>(anim.m_bits)), -ref);
        return decoder.GetFrame(frame);
    }
    return EVec3();
}

// An animation of the content folder, compiled and loaded as the game does.
void LoadDemo(const char* name, Loaded& anim)
{
    std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/animations/" + name + ".anim");
    ASSERT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    AnimDesc desc;
    AnimImage image;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileAnimText(text.str(), desc, error)) << error;
    ASSERT_TRUE(tavsdisc::BuildAnimImage(desc, image, error)) << error;
    Load(tavsdisc::WriteAnim(image), anim);
    ASSERT_TRUE(anim.ok) << anim.reason.GetText();
}

enum class Needs
{
    // The bone turns back and forth while the animation plays.
    kMoves,
    // The bone is held away from its rest (a sitter's thighs, a sleeper's
    // pelvis) at some frame.
    kPosed,
    // The bone stays within the degrees of its rest at every frame: a
    // person with no seat under it keeps its legs under it.
    kRests,
};

struct Action
{
    const char* anim;
    std::vector<int> bones;
    Needs needs;
    float degrees;
};

class DemoAnimations : public testing::TestWithParam<Action>
{
};

TEST_P(DemoAnimations, MoveTheBonesTheirActionNeeds)
{
    const Action& action = GetParam();
    Loaded anim;
    ASSERT_NO_FATAL_FAILURE(LoadDemo(action.anim, anim));
    ASSERT_LE(anim->GetNodeCount(), 65);
    for (int bone : action.bones)
    {
        const std::vector<EQuat> frames = Rotations(*anim.anim, bone);
        float most = 0.0f;
        for (const EQuat& q : frames)
        {
            const EQuat& from = action.needs == Needs::kMoves ? frames.front() : EQuat();
            most = std::max(most, Between(q, from));
            // A rotation of any other length would scale the bone.
            EXPECT_NEAR(std::sqrt(q.Dot(q)), 1.0f, 1.0e-4f) << bone;
        }
        if (action.needs == Needs::kRests)
            EXPECT_LE(most, action.degrees) << action.anim << " bone " << bone;
        else
            EXPECT_GE(most, action.degrees) << action.anim << " bone " << bone;
    }
}

const std::vector<int> kLegs{kLThigh, kLCalf, kRThigh, kRCalf};
const std::vector<int> kLegsAndArms{kLThigh, kLCalf, kRThigh, kRCalf, kLArm, kRArm};

INSTANTIATE_TEST_SUITE_P(
    Demo, DemoAnimations,
    testing::Values(
        Action{"a_walk", kLegsAndArms, Needs::kMoves, 20.0f}, Action{"C_WALK", kLegsAndArms, Needs::kMoves, 20.0f},
        Action{"a_walk_curve", kLegs, Needs::kMoves, 20.0f}, Action{"a_run", kLegsAndArms, Needs::kMoves, 40.0f},
        Action{"A_MALE_RUN", kLegsAndArms, Needs::kMoves, 40.0f}, Action{"C_RUN", kLegsAndArms, Needs::kMoves, 40.0f},
        Action{"a_run_curve", kLegs, Needs::kMoves, 40.0f}, Action{"a_walk_stop", kLegs, Needs::kMoves, 5.0f},
        Action{"a_stand_turn_90", {kLThigh, kRThigh}, Needs::kMoves, 15.0f},
        Action{"a_arrive_turn_180", {kLThigh, kRThigh}, Needs::kMoves, 15.0f},
        Action{"C_TURNINPLACE_180", {kLThigh, kRThigh}, Needs::kMoves, 15.0f},
        Action{"a_idle_neutral", {kSpine1, kLArm, kRArm}, Needs::kMoves, 1.0f},
        Action{"C_IDLE_NEUTRAL_LOOP_1", {kSpine1, kLArm, kRArm}, Needs::kMoves, 1.0f},
        Action{"a_idle_long_look", {kHead}, Needs::kMoves, 30.0f},
        Action{"a_idle_long_stretch", {kLArm, kRArm}, Needs::kMoves, 90.0f},
        Action{"a2o_chair_sit", {kSpine, kLThigh, kRThigh, kLCalf, kRCalf}, Needs::kMoves, 3.0f},
        Action{"a2o_chair_sit", {kLThigh, kRThigh}, Needs::kPosed, 80.0f},
        Action{"a2o_chair_stand", {kSpine, kLThigh, kRThigh, kLCalf, kRCalf}, Needs::kMoves, 3.0f},
        Action{"a2o_chair_eat", {kRArm, kRForearm}, Needs::kMoves, 20.0f},
        Action{"a2o_chair_eat", {kLThigh, kRThigh}, Needs::kPosed, 80.0f},
        Action{"c2o_chair_eat", {kLThigh, kRThigh}, Needs::kPosed, 80.0f},
        Action{"a2o_fridge_eat", {kRArm, kRForearm}, Needs::kMoves, 20.0f},
        Action{"a2o_fridge_eat", {kLThigh, kRThigh, kLCalf, kRCalf}, Needs::kRests, 5.0f},
        Action{"a2o_tv_watch", {kHead}, Needs::kMoves, 3.0f},
        Action{"a2o_tv_watch", {kLThigh, kRThigh, kLCalf, kRCalf}, Needs::kRests, 5.0f},
        Action{"a2o_bed_sleep_loop", {kPelvis}, Needs::kPosed, 80.0f},
        Action{"a2o_bed_sleep_loop", {kSpine1}, Needs::kMoves, 1.0f},
        Action{"a2o_bed_getup", {kPelvis, kLThigh, kRThigh}, Needs::kRests, 5.0f},
        Action{"c2o_bed_getup", {kPelvis, kLThigh, kRThigh}, Needs::kRests, 5.0f},
        Action{"a2o_tv_stop", {kLThigh, kRThigh, kLCalf, kRCalf}, Needs::kRests, 5.0f},
        Action{"c2o_chair_sit", {kLThigh, kRThigh}, Needs::kPosed, 80.0f},
        Action{"c2o_bed_sleep_loop", {kPelvis}, Needs::kPosed, 80.0f},
        Action{"c2o_bed_sleep_loop", {kSpine1}, Needs::kMoves, 1.0f}),
    [](const testing::TestParamInfo<Action>& row) {
        std::string name = row.param.anim;
        name += row.param.needs == Needs::kMoves ? "_moves" : row.param.needs == Needs::kPosed ? "_posed" : "_rests";
        return name;
    });

// A child's pelvis rests lower than an adult's (0.7 against 1.0 in the
// rigs): the child's own sit and sleep lower it less, so that both sit on
// the seat and lie on the mattress at one height.
TEST(DemoAnimations, AChildSitsAndLiesAsHighAsAnAdult)
{
    constexpr float kAdultPelvis = 1.0f;
    constexpr float kChildPelvis = 0.7f;
    const struct
    {
        const char* adult;
        const char* child;
        float height;
    } kPairs[] = {
        {"a2o_chair_sit", "c2o_chair_sit", 0.5f},
        {"a2o_chair_eat", "c2o_chair_eat", 0.5f},
        {"a2o_bed_sleep_loop", "c2o_bed_sleep_loop", 0.45f},
    };
    for (const auto& pair : kPairs)
    {
        Loaded adult;
        Loaded child;
        ASSERT_NO_FATAL_FAILURE(LoadDemo(pair.adult, adult));
        ASSERT_NO_FATAL_FAILURE(LoadDemo(pair.child, child));
        EXPECT_EQ(child->GetFrameCount(), adult->GetFrameCount()) << pair.child;
        const float last = static_cast<float>(adult->GetFrameCount() - 1);
        const float sitter = kAdultPelvis + Translation(*adult.anim, kPelvis, last).z;
        const float small = kChildPelvis + Translation(*child.anim, kPelvis, last).z;
        EXPECT_NEAR(sitter, pair.height, 0.01f) << pair.adult;
        EXPECT_NEAR(small, pair.height, 0.01f) << pair.child;
    }
}

} // namespace

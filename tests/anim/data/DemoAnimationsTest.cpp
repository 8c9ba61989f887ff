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
#include <utility>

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

// A rig's node at rest, by name, as the skeleton text places it in the body.
EVec3 RigNode(const char* rig, const char* name)
{
    std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/characters/" + rig + ".skeleton");
    for (std::string text; std::getline(in, text);)
    {
        std::istringstream words(text);
        std::string word, node;
        int parent = -1;
        float x = 0, y = 0, z = 0;
        if ((words >> word) && word == "node" && (words >> node >> parent >> x >> y >> z) && node == name)
            return EVec3(x, y, z);
    }
    ADD_FAILURE() << rig << " has no node " << name;
    return EVec3();
}

// The bed model's reach along its length (y): its foot end and its head.
std::pair<float, float> BedLength()
{
    std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/models/OBJ_BED.model");
    float foot = 0.0f;
    float head = 0.0f;
    for (std::string text; std::getline(in, text);)
    {
        std::istringstream words(text);
        std::string word;
        float x = 0, y = 0;
        if ((words >> word) && word == "v" && (words >> x >> y))
        {
            foot = std::min(foot, y);
            head = std::max(head, y);
        }
    }
    return {foot, head};
}

// Where a sleeper's head and feet lie along the bed: the sleep loop turns
// the whole body about the pelvis and moves it along the body's forward
// axis (the bed's length, its head at +y; the sleeper stands on the bed's
// centre facing the head). The head lies on the pillow, near the head end,
// and the feet stay on the mattress, a child's as a grown-up's: a pose
// moved by the grown-up's measure left a child's head at the foot end,
// and a bed of one tile's length left a grown-up's legs in the air.
TEST(DemoAnimations, ASleeperLiesAlongTheBedWithItsHeadOnThePillowAndItsFeetOnTheMattress)
{
    const auto [footEnd, headEnd] = BedLength();
    ASSERT_GT(headEnd - footEnd, 1.8f) << "a bed a grown-up can lie on";
    const struct
    {
        const char* anim;
        const char* rig;
    } kSleepers[] = {{"a2o_bed_sleep_loop", "AURIG_CONSOLE"}, {"c2o_bed_sleep_loop", "CURIG_CONSOLE"}};
    for (const auto& sleeper : kSleepers)
    {
        Loaded anim;
        ASSERT_NO_FATAL_FAILURE(LoadDemo(sleeper.anim, anim));
        const EQuat turn = Rotations(*anim.anim, kPelvis).front();
        EMat4 m;
        turn.ToMat4(m);
        const EVec3 lift = Translation(*anim.anim, kPelvis, 0.0f);
        const EVec3 pelvis = RigNode(sleeper.rig, "pelvis");
        // A point of the body at rest, turned about the pelvis (row vectors)
        // and moved with it.
        auto place = [&](const EVec3& rest) {
            const EVec3 v = rest - pelvis;
            return EVec3(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + lift.x,
                         v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + lift.y,
                         v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + lift.z);
        };
        const EVec3 head = place(RigNode(sleeper.rig, "head"));
        const EVec3 foot = place(RigNode(sleeper.rig, "l_foot"));
        EXPECT_LE(head.y, headEnd) << sleeper.anim;
        EXPECT_GE(head.y, headEnd - 0.35f) << sleeper.anim << ": the head on the pillow";
        EXPECT_GE(foot.y, footEnd) << sleeper.anim << ": the feet on the mattress";
        EXPECT_LT(foot.y, head.y) << sleeper.anim;
    }
}

} // namespace

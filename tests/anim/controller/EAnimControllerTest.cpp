// The track controller over a small skeleton of eight nodes (a mirrored arm
// pair 3 and 7) and animations written by the disc writer.
#include "anim/controller/EAnimController.h"

#include "anim/data/ERAnim.h"
#include "engine/core/EEngine.h"
#include "tests/support/ResourceDisc.h"
#include "tools/disc/graphics/AnimWriter.h"
#include "tools/disc/graphics/CharacterWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using tavsdisc::AnimChannel;
using tavsdisc::AnimDesc;
using tavsdisc::AnimImage;
using tavsdisc::AnimKey;

constexpr eTrackFlags kMain = 0x1;
constexpr eTrackFlags kOverlay = kTrackOverlay0;

// root 0; 1 on 0; 2 on 1; the left arm 3 and the right arm 7 on 2; 4, 5, 6
// a chain on 2.
const char* const kSkeleton = "node root -1 0 0 0\n"
                              "node hips 0 1 0 0\n"
                              "node spine 1 2 0 0\n"
                              "node l_arm 2 2 1 0\n"
                              "node neck 2 3 0 0\n"
                              "node head 4 4 0 0\n"
                              "node top 5 5 0 0\n"
                              "node r_arm 2 2 -1 0\n";
constexpr int kNodes = 8;

AnimChannel Const(std::vector<float> values)
{
    AnimChannel channel;
    channel.kind = AnimChannel::Kind::kConstant;
    channel.constant = std::move(values);
    return channel;
}

AnimChannel Line(std::uint32_t last, float to)
{
    AnimChannel channel;
    channel.kind = AnimChannel::Kind::kKeyed;
    AnimKey a;
    AnimKey b;
    b.frame = last;
    b.value = {to, 0.0f, 0.0f, 0.0f};
    channel.keys = {a, b};
    channel.valueBits = 32;
    return channel;
}

std::vector<float> AboutZ(float angle)
{
    return {0.0f, 0.0f, std::sin(angle / 2), std::cos(angle / 2)};
}

// Every node turned about z by `angle` and scaled by `scale`.
AnimDesc Pose(float angle, float scale = 1.0f, std::uint32_t frames = 31)
{
    AnimDesc desc;
    desc.frameCount = frames;
    desc.def.flags = 0;
    desc.nodes.resize(kNodes);
    for (auto& node : desc.nodes)
    {
        node[animformat::kRotation] = Const(AboutZ(angle));
        node[animformat::kScale] = Const({scale, scale, scale});
    }
    return desc;
}

// The root walks along x one unit a frame, handed to the owner as motion.
AnimDesc Walk(std::uint8_t endMode = EAnimDef::kLoop, std::uint32_t frames = 31, float fps = 10.0f)
{
    AnimDesc desc;
    desc.frameCount = frames;
    desc.def.fps = fps;
    desc.def.endMode = endMode;
    desc.def.flags = 0x1;
    desc.nodes.resize(1);
    desc.nodes[0][animformat::kTranslation] =
        frames > 1 ? Line(frames - 1, static_cast<float>(frames - 1)) : Const({0.0f, 0.0f, 0.0f});
    return desc;
}

tavsdisc::Resource AnimResource(const char* name, const AnimDesc& desc)
{
    AnimImage image;
    std::string error;
    EXPECT_TRUE(tavsdisc::BuildAnimImage(desc, image, error)) << error;
    return {tavsdisc::ResourceId(name), tavsdisc::WriteAnim(image)};
}

unsigned Id(const char* name)
{
    return tavsdisc::ResourceId(name);
}

void ExpectQuat(const EQuat& got, const EQuat& want, const char* what)
{
    // q and -q are one rotation.
    const float sign = got.x * want.x + got.y * want.y + got.z * want.z + got.w * want.w < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(got.x * sign, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y * sign, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z * sign, want.z, 1e-4f) << what;
    EXPECT_NEAR(got.w * sign, want.w, 1e-4f) << what;
}

void ExpectVec(const EVec3& got, const EVec3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

EQuat QuatAboutZ(float angle)
{
    std::vector<float> q = AboutZ(angle);
    return EQuat(q[0], q[1], q[2], q[3]);
}

class Controller : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        InstallAnimResourceFactories();
        tavsdisc::CharacterDesc skeleton;
        std::string error;
        ASSERT_TRUE(tavsdisc::CompileCharacterText(kSkeleton, skeleton, error)) << error;
        tavsdisc::Folder characters{"characters", {{Id("skel"), tavsdisc::WriteCharacter(skeleton)}}};
        tavsdisc::CharacterDesc big;
        ASSERT_TRUE(tavsdisc::CompileCharacterText(ChainText(129), big, error)) << error;
        characters.resources.push_back({Id("big"), tavsdisc::WriteCharacter(big)});
        tavsdisc::CharacterDesc late = skeleton;
        late.nodes[2].first = 5; // a parent after its child
        characters.resources.push_back({Id("late"), tavsdisc::WriteCharacter(late)});
        tavsdisc::CharacterDesc rooted = skeleton;
        rooted.nodes[0].first = 0; // the root its own parent
        characters.resources.push_back({Id("rooted"), tavsdisc::WriteCharacter(rooted)});

        tavsdisc::Folder animations{"animations", {}};
        animations.resources = {
            AnimResource("a", Pose(0.0f, 2.0f)),
            AnimResource("b", Pose(0.8f)),
            AnimResource("c", Pose(0.4f)),
            AnimResource("d", Pose(0.2f)),
            AnimResource("e", Pose(0.1f)),
            AnimResource("f", Pose(0.3f)),
            AnimResource("g", Pose(0.5f)),
            AnimResource("walk", Walk()),
            AnimResource("stop", Walk(EAnimDef::kStop)),
            AnimResource("fast", Walk(EAnimDef::kLoop, 31, 60.0f)),
            AnimResource("one", Walk(EAnimDef::kLoop, 1)),
        };
        AnimImage refused;
        refused.def.fps = 0.0f;
        animations.resources.push_back({Id("refused"), tavsdisc::WriteAnim(refused)});
        tavsdisc::Disc disc;
        disc.folders = {characters, animations};
        StartOn(disc);
        Start(_characterman, "characters");
        Start(_animman, "animations");
        _framecount = 100;
        _evenodd = 0;
        _dt = 0.1f;
        ctl = std::make_unique<EAnimController>();
    }
    void TearDown() override
    {
        ctl.reset();
        EAnimManager::SetFactory(nullptr);
        ENoteTracksManager::SetFactory(nullptr);
        ResourceDisc::TearDown();
    }

    static std::string ChainText(int nodes)
    {
        std::string text = "node n0 -1 0 0 0\n";
        for (int i = 1; i < nodes; ++i)
            text += "node n" + std::to_string(i) + " " + std::to_string(i - 1) + " 0 0 0\n";
        return text;
    }

    void InitPerson(const char* skeleton = "skel", eAnimatedObjectType type = kAnimatedPerson)
    {
        ctl->Init(this, Id(skeleton), type, 0);
    }
    // The next displayed frame: the controller advances.
    void Frame(EVec3* translation = nullptr, EVec3* rotation = nullptr)
    {
        ++_framecount;
        _evenodd = _framecount & 1;
        ctl->Update(translation, rotation, EVec3(1.0f, 1.0f, 1.0f));
    }
    EACTrack* Play(const char* name, int kind = -1, float time = -1.0f, EACTrack** outgoing = nullptr)
    {
        return ctl->SetTrackAnim(kMain, Id(name), kind, time, outgoing);
    }
    const EACNodeState& Node(int i) const { return ctl->GetStates().nodes[i]; }

    std::unique_ptr<EAnimController> ctl;
};

// ---------------------------------------------------------------------------
// Tracks

struct TrackCountCase
{
    const char* name;
    eAnimatedObjectType type;
    int main;
    int overlay;
};

class TrackCounts : public Controller, public ::testing::WithParamInterface<TrackCountCase>
{
};

TEST_P(TrackCounts, FollowTheObjectType)
{
    InitPerson("skel", GetParam().type);
    EXPECT_EQ(ctl->GetMainTrackCount(), GetParam().main);
    EXPECT_EQ(ctl->GetOverlayTrackCount(), GetParam().overlay);
    EXPECT_EQ(ctl->GetNonMainTrackFlagFromIndex(GetParam().main), GetParam().overlay ? kTrackOverlay0 : 0u);
    EXPECT_EQ(ctl->GetOverlayTrack(GetParam().overlay), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Types, TrackCounts,
                         ::testing::Values(TrackCountCase{"person", kAnimatedPerson, 6, 9},
                                           TrackCountCase{"object", kAnimatedObject, 3, 2},
                                           TrackCountCase{"camera", kAnimatedCamera, 3, 2},
                                           TrackCountCase{"edited", kAnimatedEditedPerson, 3, 2},
                                           TrackCountCase{"unused", kAnimatedUnused, 3, 2},
                                           TrackCountCase{"portrait", kAnimatedPortrait, 1, 0},
                                           TrackCountCase{"instance", kAnimatedInstance, 3, 1},
                                           TrackCountCase{"other", static_cast<eAnimatedObjectType>(9), 6, 9}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Controller, TheSameAnimationBeforeItCompletesChangesNothingAndAfterwardsStartsAgain)
{
    InitPerson();
    EACTrack* first = Play("walk");
    ASSERT_NE(first, nullptr);
    Frame();
    EACTrack* outgoing = first;
    EXPECT_EQ(Play("walk", -1, -1.0f, &outgoing), first);
    EXPECT_EQ(outgoing, nullptr);
    EXPECT_EQ(ctl->GetOutgoingCount(), 0);

    first->m_complete = 1;
    EACTrack* again = Play("walk", 2, -1.0f, &outgoing);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_EQ(outgoing, first);
    EXPECT_EQ(ctl->GetFirstOutgoingTrack(), first);
    EXPECT_TRUE(first->m_flags & kTrackOutgoing);
    EXPECT_EQ(ctl->GetExecutingTrack(), again);
}

TEST_F(Controller, TwoMainStartsInOneFrameReuseTheFirstTrack)
{
    InitPerson();
    EACTrack* old = Play("a");
    Frame();
    EACTrack* outgoing = nullptr;
    EACTrack* first = Play("b", 2, -1.0f, &outgoing);
    EXPECT_EQ(outgoing, old);
    EACTrack* second = Play("c", 2, -1.0f, &outgoing);
    EXPECT_EQ(second, first);
    EXPECT_EQ(outgoing, old);
    EXPECT_EQ(ctl->GetTrackAnimId(kMain), Id("c"));
    EXPECT_EQ(ctl->GetOutgoingCount(), 1);
}

TEST_F(Controller, SixMainTracksWithFiveFadingPushTheOldestOut)
{
    InitPerson();
    std::vector<EACTrack*> started;
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
    {
        started.push_back(Play(name, 2, 10.0f));
        ASSERT_NE(started.back(), nullptr) << name;
        Frame();
    }
    ASSERT_EQ(ctl->GetOutgoingCount(), 5);
    EXPECT_EQ(ctl->GetOutgoingTrack(4), started[0]);
    EACTrack* newest = Play("g", 2, 10.0f);
    EXPECT_EQ(newest, started[0]) << "the oldest fading track is taken";
    EXPECT_EQ(ctl->GetOutgoingCount(), 5);
    EXPECT_EQ(ctl->GetOutgoingTrack(0), started[5]);
    EXPECT_EQ(ctl->GetOutgoingTrack(4), started[1]);
    for (int p = 0; p < ctl->GetOutgoingCount(); ++p)
        EXPECT_EQ(ctl->GetOutgoingTrack(p)->m_outgoingPos, p);
}

TEST_F(Controller, BlendKindsFadeTheReplacedTrack)
{
    InitPerson();
    EACTrack* old = Play("a");
    Frame();
    EACTrack* outgoing = nullptr;
    EACTrack* cut = Play("b", 0, 5.0f, &outgoing);
    EXPECT_EQ(outgoing, nullptr) << "kind 0 cuts at once";
    EXPECT_EQ(ctl->GetOutgoingCount(), 0);
    EXPECT_EQ(cut, old) << "the cut track is free for the new animation";
    EXPECT_EQ(cut->m_animId, Id("b"));

    Frame();
    EACTrack* fading = ctl->GetExecutingTrack();
    Play("c", 2, -1.0f, &outgoing);
    ASSERT_EQ(outgoing, fading);
    EXPECT_EQ(fading->m_fade.mode, EACFade::kSmooth);
    EXPECT_FLOAT_EQ(fading->m_fade.time, kEACDefaultBlendTime);
    Frame();
    EXPECT_TRUE(fading->IsActive());
    Frame();
    EXPECT_FALSE(fading->IsActive()) << "0.2 s at 0.1 s a frame";
    EXPECT_EQ(ctl->GetOutgoingCount(), 0);
}

TEST_F(Controller, PositionsAndCompletion)
{
    InitPerson();
    Play("walk");
    ctl->SetTrackPos(kMain, 1.5f, false);
    EXPECT_FLOAT_EQ(ctl->GetTrackFrame(kMain), 30.0f);
    EXPECT_FLOAT_EQ(ctl->GetTrackPos(kMain), 1.0f);
    EXPECT_TRUE(ctl->IsTrackAnimComplete(kOverlay));
    EXPECT_TRUE(ctl->IsTrackAnimComplete(0x80));
    EXPECT_FALSE(ctl->IsTrackAnimComplete(kMain));
}

TEST_F(Controller, UnknownAnimationsAndTooManyNodesStartNothing)
{
    InitPerson();
    EXPECT_EQ(Play("missing"), nullptr);
    EXPECT_EQ(ctl->GetExecutingTrack(), nullptr);
    EXPECT_EQ(ctl->SetTrackAnim(kOverlay << 10, Id("a"), -1, -1.0f, nullptr), nullptr);
}

TEST_F(Controller, APortraitReplacesItsOneMainAnimationAtOnce)
{
    InitPerson("skel", kAnimatedPortrait);
    EACTrack* first = Play("a");
    Frame();
    EACTrack* outgoing = first;
    EXPECT_EQ(Play("b", 2, 1.0f, &outgoing), first);
    EXPECT_EQ(outgoing, nullptr);
    EXPECT_EQ(ctl->GetTrackAnimId(kMain), Id("b"));
    EXPECT_FLOAT_EQ(first->m_intensity, 1.0f);
}

TEST_F(Controller, ACleanupRunsOnceWhenItsTrackStops)
{
    InitPerson();
    static int calls;
    calls = 0;
    EACTrack* track = ctl->SetTrackAnim(kOverlay, Id("a"), -1, -1.0f, nullptr);
    ctl->SetTrackIntensity(track, 1.0f, true);
    ctl->SetTrackCleanup(
        track, [](std::uintptr_t a, unsigned b) { calls += static_cast<int>(a + b); }, 1, 0);
    ctl->StopTrack(kOverlay);
    ctl->StopAllTracks();
    EXPECT_EQ(calls, 1);
}

// A skeleton the scratch poses cannot hold, or whose parents do not come
// before their children, leaves the controller without tracks.
class RefusedSkeleton : public Controller, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(RefusedSkeleton, LeavesNoTracks)
{
    InitPerson(GetParam());
    EXPECT_FALSE(ctl->HasTracks());
    EXPECT_EQ(ctl->GetNodeCount(), 0);
    EXPECT_EQ(Play("a"), nullptr);
    ctl->Compute(EMat4());
    EXPECT_EQ(ctl->CalcNodePos(0), EVec3());
}

INSTANTIATE_TEST_SUITE_P(Skeletons, RefusedSkeleton, ::testing::Values("big", "late", "rooted"));

TEST_F(Controller, AMirrorPairBeyondTheNodesIsRefused)
{
    auto* skeleton = static_cast<ERCharacter*>(_characterman.AddRef(Id("skel")));
    ASSERT_NE(skeleton, nullptr);
    skeleton->AddMirrorBonePair(40, 41);
    InitPerson();
    EXPECT_FALSE(ctl->HasTracks());
    skeleton->DelRef();
}

// ---------------------------------------------------------------------------
// Update

TEST_F(Controller, ALoopWrapsWithTheRootMotionOfBothEnds)
{
    InitPerson();
    EACTrack* track = Play("walk");
    Frame();
    ctl->SetTrackFrame(kMain, 29.5f, false);
    EVec3 moved;
    Frame(&moved);
    EXPECT_NEAR(track->m_frame, 0.5f, 1e-4f);
    EXPECT_TRUE(track->m_complete);
    // The root walks one unit a frame: (30 - 29.5) + (0.5 - 0).
    ExpectVec(moved, EVec3(1.0f, 0.0f, 0.0f), "root motion");
}

TEST_F(Controller, SixtyFramesASecondAtAThirtiethAdvanceTwoFrames)
{
    InitPerson();
    _dt = 1.0f / 30.0f;
    Play("fast");
    Frame();
    EXPECT_NEAR(ctl->GetTrackFrame(kMain), 2.0f, 1e-4f);
}

TEST_F(Controller, AStopEndDeactivatesWithoutRootMotion)
{
    InitPerson();
    EACTrack* track = Play("stop");
    Frame();
    ctl->SetTrackFrame(kMain, 29.5f, false);
    EVec3 moved;
    Frame(&moved);
    EXPECT_FALSE(track->IsActive());
    ExpectVec(moved, EVec3(), "no motion");
}

TEST_F(Controller, ASlaveLiesAtItsOffsetFromItsMaster)
{
    InitPerson();
    EACTrack* master = Play("walk");
    EACTrack* slave = ctl->SetTrackAnim(kOverlay, Id("walk"), -1, -1.0f, nullptr);
    ctl->SetTrackIntensity(slave, 1.0f, true);
    ctl->SetTrackPhaseLock(slave, master, 0.25f);
    ctl->SetTrackSpeed(master, 0.0f);
    ctl->SetTrackFrame(kMain, 15.0f, false);
    Frame();
    EXPECT_FLOAT_EQ(ctl->GetTrackPos(kOverlay), 0.75f);
}

TEST_F(Controller, AHeldTrackTakesTheShorterWayRound)
{
    InitPerson();
    Play("walk");
    ctl->SetTrackSpeed(kMain, 0.0f);
    ctl->SetTrackFrame(kMain, 28.0f, false);
    Frame();
    // Placed in this frame, before the update.
    ++_framecount;
    ctl->SetTrackFrame(kMain, 2.0f, true);
    EVec3 moved;
    ctl->Update(&moved, nullptr, EVec3(1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(ctl->GetTrackFrame(kMain), 2.0f);
    // Forward through the end: (30 - 28) + (2 - 0), not 26 back.
    ExpectVec(moved, EVec3(4.0f, 0.0f, 0.0f), "forward through the end");
    EXPECT_FALSE(ctl->GetExecutingTrack()->m_complete);
}

struct HermiteCase
{
    const char* name;
    float from;
    int frames; // of 0.1 s
};

class HermiteFade : public Controller, public ::testing::WithParamInterface<HermiteCase>
{
};

TEST_P(HermiteFade, TakesItsShareOfTheDuration)
{
    InitPerson();
    EACTrack* track = ctl->SetTrackAnim(kOverlay, Id("a"), -1, -1.0f, nullptr);
    ctl->SetTrackIntensity(track, GetParam().from, true);
    ctl->SetTrackBlendHermite(track, 0.0f, 0.4f, 0.0f, 0.0f);
    for (int i = 1; i < GetParam().frames; ++i)
    {
        Frame();
        EXPECT_GT(track->m_intensity, 0.0f) << "frame " << i;
    }
    Frame();
    EXPECT_FALSE(track->IsActive());
}

INSTANTIATE_TEST_SUITE_P(Fades, HermiteFade,
                         ::testing::Values(HermiteCase{"full", 1.0f, 4}, HermiteCase{"half", 0.5f, 2}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Controller, WithoutATranslationOnlyTheRotationIsGathered)
{
    InitPerson();
    ctl->SetProceduralTrack(
        kOverlay,
        [](std::uintptr_t, EACTrack*, ERCharacter*, EVec3& moved, EVec3& turned) {
            moved += EVec3(5.0f, 0.0f, 0.0f);
            turned += EVec3(0.0f, 0.0f, 0.25f);
        },
        nullptr, 0);
    EVec3 heading(0.0f, 0.0f, 1.0f);
    Frame(nullptr, &heading);
    ExpectVec(heading, EVec3(0.0f, 0.0f, 1.25f), "heading");
}

TEST_F(Controller, AnimationsOfOneFrameOrNoneHoldTheStart)
{
    InitPerson();
    for (const char* name : {"one", "refused"})
    {
        EACTrack* track = Play(name, 0);
        ASSERT_NE(track, nullptr) << name;
        ctl->SetTrackPos(track, 0.7f, false);
        EVec3 moved;
        Frame(&moved);
        EXPECT_EQ(track->m_frame, 0.0f) << name;
        EXPECT_TRUE(track->m_complete) << name;
        EXPECT_EQ(ctl->GetTrackPos(kMain), 0.0f) << name;
        ExpectVec(moved, EVec3(), name);
    }
}

// ---------------------------------------------------------------------------
// Pose

TEST_F(Controller, AnOutgoingTrackAtAQuarterGivesAQuarterOfItsPose)
{
    InitPerson();
    EACTrack* old = Play("a"); // scale 2, no turn
    Frame();
    Play("b", 4); // turned 0.8, scale 1
    ctl->SetTrackIntensity(old, 0.25f, true);
    ctl->Compute(EMat4());
    for (int i = 0; i < kNodes; ++i)
    {
        ExpectQuat(Node(i).rotation, QuatAboutZ(0.6f), "rotation");
        ExpectVec(Node(i).scale, EVec3(1.25f, 1.25f, 1.25f), "scale");
    }
}

TEST_F(Controller, OverlaysLieOverThePose)
{
    InitPerson();
    EACTrack* overlay = ctl->SetTrackAnim(kOverlay, Id("b"), -1, -1.0f, nullptr);
    ctl->SetTrackIntensity(overlay, 0.5f, true);
    ctl->Compute(EMat4());
    for (int i = 0; i < kNodes; ++i)
        ExpectQuat(Node(i).rotation, QuatAboutZ(0.4f), "half of b over the rest pose");

    // The second computation lays the overlay over what the first left.
    ctl->ClearLastComputeFrame();
    ctl->Compute(EMat4());
    ExpectQuat(Node(3).rotation, QuatAboutZ(0.6f), "over the last pose");
}

TEST_F(Controller, AnOverlayThatLeavesANodeAloneDoesNotChangeIt)
{
    InitPerson();
    Play("b");
    EACTrack* overlay = ctl->SetTrackAnim(kOverlay, Id("a"), -1, -1.0f, nullptr); // identity, scale 2
    ctl->SetTrackIntensity(overlay, 1.0f, true);
    ctl->Compute(EMat4());
    ExpectQuat(Node(4).rotation, QuatAboutZ(0.8f), "untouched");
    ExpectVec(Node(4).scale, EVec3(1.0f, 1.0f, 1.0f), "untouched");
}

TEST_F(Controller, TheRootBonesComeFromTheLeadingTrackAlone)
{
    InitPerson();
    ctl->SetRootTransBone(1);
    EACTrack* old = Play("a");
    Frame();
    Play("b", 4);
    ctl->SetTrackIntensity(old, 0.5f, true);
    EACTrack* overlay = ctl->SetTrackAnim(kOverlay, Id("c"), -1, -1.0f, nullptr);
    ctl->SetTrackIntensity(overlay, 1.0f, true);
    ctl->Compute(EMat4());
    ExpectQuat(Node(0).rotation, QuatAboutZ(0.8f), "node 0");
    ExpectQuat(Node(1).rotation, QuatAboutZ(0.8f), "node 1");
    ExpectQuat(Node(2).rotation, QuatAboutZ(0.4f), "node 2 takes the overlay");
}

TEST_F(Controller, PerNodeFactorsPastTheirLengthWeighNothing)
{
    InitPerson();
    Play("b");
    EACTrack* overlay = ctl->SetTrackAnim(kOverlay, Id("c"), -1, -1.0f, nullptr);
    ctl->SetTrackIntensity(overlay, 1.0f, true);
    const float factors[3] = {1.0f, 1.0f, 1.0f};
    ctl->SetTrackBlendFactors(overlay, factors, 3);
    ctl->Compute(EMat4());
    ExpectQuat(Node(2).rotation, QuatAboutZ(0.4f), "inside the factors");
    ExpectQuat(Node(5).rotation, QuatAboutZ(0.8f), "past them");
}

TEST_F(Controller, MirroringSwapsThePairAndNegatesOnTheAxis)
{
    InitPerson();
    EACNodeState states[kNodes];
    states[3].translation = EVec3(1.0f, 2.0f, 3.0f);
    states[3].rotation = EQuat(0.1f, 0.2f, 0.3f, 0.9f);
    states[7].translation = EVec3(4.0f, 5.0f, 6.0f);
    states[7].rotation = EQuat(0.4f, 0.5f, 0.6f, 0.7f);
    states[5].translation = EVec3(7.0f, 8.0f, 9.0f);
    ctl->MirrorBones(states);
    ExpectVec(states[3].translation, EVec3(-4.0f, 5.0f, 6.0f), "3 takes 7");
    ExpectQuat(states[3].rotation, EQuat(0.4f, -0.5f, -0.6f, 0.7f), "3 takes 7");
    ExpectVec(states[7].translation, EVec3(-1.0f, 2.0f, 3.0f), "7 takes 3");
    ExpectQuat(states[7].rotation, EQuat(0.1f, -0.2f, -0.3f, 0.9f), "7 takes 3");
    ExpectVec(states[5].translation, EVec3(-7.0f, 8.0f, 9.0f), "a middle node is its own twin");
}

TEST_F(Controller, NodeQueriesOutOfRangeAreZero)
{
    InitPerson();
    Play("b");
    ctl->Compute(EMat4());
    ExpectVec(ctl->CalcNodePos(-1), EVec3(), "-1");
    ExpectVec(ctl->CalcNodePos(kNodes), EVec3(), "count");
    EXPECT_EQ(&ctl->GetNodeMatrix(kNodes), &ctl->GetNodeMatrix(-1));
}

TEST_F(Controller, ASecondComputeInAFrameDoesNothingUnlessTheDrawOverrideIsSet)
{
    InitPerson();
    Play("b");
    ctl->Compute(EMat4());
    // A different pose, were it computed.
    EACTrack* overlay = ctl->SetTrackAnim(kOverlay, Id("c"), -1, -1.0f, nullptr);
    ctl->SetTrackIntensity(overlay, 1.0f, true);
    ctl->Compute(EMat4());
    ExpectQuat(Node(6).rotation, QuatAboutZ(0.8f), "kept");
    ctl->SetDrawOverrideFlag(true);
    ctl->Compute(EMat4());
    ExpectQuat(Node(6).rotation, QuatAboutZ(0.4f), "recomputed");
}

TEST_F(Controller, NodeMatricesMultiplyDownTheChain)
{
    InitPerson();
    Play("b"); // every node turned 0.8 about z about its rest position
    EMat4 world;
    world.Translate(EVec3(10.0f, 0.0f, 0.0f));
    ctl->Compute(world);
    // Node i's local matrix turns about its rest position p: (-p) R (+p).
    const float turn = 0.8f;
    auto local = [&](const EVec3& p) {
        EMat4 m;
        m.Translate(-p);
        EMat4 r;
        r.RotateZ(turn);
        m = m * r;
        m.PostTranslate(p);
        return m;
    };
    const EMat4 m0 = local(EVec3(0, 0, 0)) * world;
    const EMat4 m1 = local(EVec3(1, 0, 0)) * m0;
    const EMat4 m2 = local(EVec3(2, 0, 0)) * m1;
    const EMat4 m7 = local(EVec3(2, -1, 0)) * m2;
    const EMat4* want[] = {&m0, &m1, &m2};
    for (int i = 0; i < 3; ++i)
    {
        for (int r = 0; r < 4; ++r)
        {
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(ctl->GetNodeMatrix(i).m[r][c], want[i]->m[r][c], 1e-4f) << i << " " << r << c;
        }
    }
    ExpectVec(ctl->CalcNodePos(7), EVec3(2.0f, -1.0f, 0.0f) * m7, "the right arm");
    ExpectVec(Node(7).translation, m7.GetRow(3), "the pose holds the world position");
}

TEST_F(Controller, ADisabledFigureKeepsItsLastPose)
{
    InitPerson();
    Play("b");
    EMat4 world;
    ctl->Compute(world);
    const EVec3 before = ctl->CalcNodePos(6);
    ctl->Enable(false, world);
    Play("a", 0);
    Frame();
    ctl->Compute(world);
    ExpectVec(ctl->CalcNodePos(6), before, "frozen");
    ctl->Enable(true, world);
    Frame();
    ctl->Compute(world);
    ExpectVec(ctl->CalcNodePos(6), EVec3(5.0f, 0.0f, 0.0f) * ctl->GetNodeMatrix(6), "moving again");
}

} // namespace

namespace
{

float gMorphSeen[kEACMorphWeights];
int gMorphCount;

TEST_F(Controller, TheRendererIsReachedThroughItsHooks)
{
    InitPerson();
    EBoundSphere sphere;
    EXPECT_FALSE(ctl->VisibilityTestNoCompute(sphere, nullptr));
    EACRenderHooks hooks;
    hooks.vertexMorphWeights = [](ERC*, const float* weights, int count) {
        gMorphCount = count;
        std::copy_n(weights, count, gMorphSeen);
    };
    hooks.sphereInWindow = [](E3DWindow*, const EBoundSphere& s) { return s.radius > 0.0f; };
    EAnimController::SetRenderHooks(hooks);
    gMorphCount = 0;
    ctl->SetVertexMorphWeights(nullptr);
    EXPECT_EQ(gMorphCount, kEACMorphWeights);
    EXPECT_EQ(gMorphSeen[0], 0.0f);
    sphere.radius = 1.0f;
    EXPECT_TRUE(ctl->VisibilityTestNoCompute(sphere, reinterpret_cast<E3DWindow*>(&sphere)));
    EXPECT_FALSE(ctl->VisibilityTestNoCompute(sphere, nullptr));
    EAnimController::SetRenderHooks(EACRenderHooks());
}

TEST_F(Controller, AFreshFullAnimationIsAlwaysComputed)
{
    InitPerson();
    Play("walk");
    ctl->IgnoreComputeThisFrame();
    EXPECT_NE(ctl->GetLastComputeFrame(), _framecount) << "not yet past its first step";
    Frame();
    Frame();
    ctl->IgnoreComputeThisFrame();
    EXPECT_EQ(ctl->GetLastComputeFrame(), _framecount);
}

TEST_F(Controller, TheVisibilitySphereMovesTowardTheTracks)
{
    InitPerson();
    EMat4 world;
    world.Translate(EVec3(0.0f, 0.0f, 5.0f));
    EBoundSphere out;
    ctl->CalcVisibilitySphere(world, out);
    const EBoundSphere& bound = ctl->GetCharacter()->GetBoundSphere();
    ExpectVec(out.centre, bound.centre + EVec3(0.0f, 0.0f, 5.0f), "the skeleton's sphere");
    EXPECT_FLOAT_EQ(out.radius, bound.radius);

    Play("b"); // radius 1, centred on the root
    ctl->CalcVisibilitySphere(world, out);
    ExpectVec(out.centre, EVec3(0.0f, 0.0f, 5.0f), "the animation's sphere");
    EXPECT_FLOAT_EQ(out.radius, 1.0f);
}

} // namespace

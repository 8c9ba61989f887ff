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

// A track is addressed by a flag. kMain stands for whichever main track is executing, while
// kOverlay is the first of the overlay tracks, which several tests lay over the main pose.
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
// Must equal the number of node lines in kSkeleton. Pose sizes its animations by it, the masks and
// state arrays are declared with it, and the range tests use it as the first index past the end.
constexpr int kNodes = 8;

// One value for the whole length of the animation. The number of floats depends on the channel it
// is put in: four for a rotation, three for a translation or scale, one for a morph.
AnimChannel Const(std::vector<float> values)
{
    AnimChannel channel;
    channel.kind = AnimChannel::Kind::kConstant;
    channel.constant = std::move(values);
    return channel;
}

// Two keys joined by a line. The first key keeps the defaults of AnimKey, and the tests count on
// these being frame 0 and value 0: Line(30, 30) must give 15 at frame 15.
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
    // One entry for every skeleton node, so such an animation reaches the whole figure. Walk, in
    // contrast, has one entry and says nothing about nodes 1 to 7.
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
    // The value at a frame equals the frame number, so root motion can be read straight from frame
    // differences. With 31 frames the last one is 30. A single frame has no room for two keys, as
    // both would fall on frame 0, so it gets a constant.
    desc.nodes[0][animformat::kTranslation] =
        frames > 1 ? Line(frames - 1, static_cast<float>(frames - 1)) : Const({0.0f, 0.0f, 0.0f});
    return desc;
}

// Every node turned about z by `angle` and scaled by `scale` on each axis.
AnimDesc Stretched(float angle, std::vector<float> scale)
{
    // Takes the rotations from Pose and then replaces its uniform scale, so the three factors can
    // differ by axis.
    AnimDesc desc = Pose(angle);
    for (auto& node : desc.nodes)
        node[animformat::kScale] = Const(scale);
    return desc;
}

// A still pose with two morph channels: a constant and a line from 0 to
// `to` over 30 frames.
AnimDesc Morphs(float constant, float to)
{
    AnimDesc desc = Pose(0.0f);
    // At frame 15 the line has reached half of `to`, so Morphs(0.25, 0.5) gives 0.25 in both
    // channels there.
    desc.morphs = {Const({constant}), Line(30, to)};
    return desc;
}

// Builds the image and writes it under the id that Id() gives for the same name. The check is an
// EXPECT because a fatal ASSERT returns without a value and cannot be used in a function that
// returns one.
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

// Compares rotations rather than raw components. When the dot product is negative, `got` is
// flipped before comparing: (0, 0, 0, -1) against (0, 0, 0, 1) has a dot product of -1 and passes.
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

// Fixture of all tests here. It writes a disc with several skeletons and animations, starts the
// resource managers on it, sets the engine clock by hand and then makes a controller without a
// skeleton. A test calls InitPerson first, starts tracks with Play, steps time with Frame and
// reads the pose through Node after Compute. The fixture passes itself to the controller as its
// owner.
class Controller : public ResourceDisc
{
protected:
    // The order matters: the factories and the complete disc have to be there before the managers
    // are started, and the managers before a controller looks anything up. An ASSERT that fails
    // here leaves SetUp early.
    void SetUp() override
    {
        ResourceDisc::SetUp();
        InstallAnimResourceFactories();
        tavsdisc::CharacterDesc skeleton;
        std::string error;
        ASSERT_TRUE(tavsdisc::CompileCharacterText(kSkeleton, skeleton, error)) << error;
        tavsdisc::Folder characters{"characters", {{Id("skel"), tavsdisc::WriteCharacter(skeleton)}}};
        tavsdisc::CharacterDesc big;
        // A well-formed chain of 129 nodes in which every parent comes before its child, so its
        // size is the one thing the controller can refuse.
        ASSERT_TRUE(tavsdisc::CompileCharacterText(ChainText(129), big, error)) << error;
        characters.resources.push_back({Id("big"), tavsdisc::WriteCharacter(big)});
        tavsdisc::CharacterDesc late = skeleton;
        // The broken skeletons are copies of the good one with a single link changed after
        // compilation. Here node 2 hangs on node 5, so a pass from node 0 upward would reach node
        // 2 before its parent has a matrix.
        late.nodes[2].first = 5; // a parent after its child
        characters.resources.push_back({Id("late"), tavsdisc::WriteCharacter(late)});
        tavsdisc::CharacterDesc rooted = skeleton;
        // Node 0 would need its own matrix before it has been computed, which breaks the same rule
        // that a parent has a lower index than its child.
        rooted.nodes[0].first = 0; // the root its own parent
        characters.resources.push_back({Id("rooted"), tavsdisc::WriteCharacter(rooted)});
        // Node 1 is no pure translation: it has a bind rotation, a bind
        // orientation and its own scale axes.
        tavsdisc::CharacterDesc shaped = skeleton;
        tavsdisc::CharacterNode& hips = shaped.nodes[1];
        // With this cleared, node 1 no longer answers true to IsPureTranslation, which ScalePaths
        // checks before it compares matrices.
        hips.flag = false;
        const std::vector<float> bind = AboutZ(0.3f);
        // The bind rotation of 0.3 about z. It adds to the animated turn where it takes part: with
        // the 0.5 of "stretch", ScalePaths expects 0.8.
        hips.block = {bind[0], bind[1], bind[2], bind[3]};
        // The bind orientation, whose rows turn x into y and y into -x. NodeOrient builds the same
        // matrix by hand, so the two must be changed together.
        hips.matrix1 = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // The scale axes (0.8, 0.6) and (-0.6, 0.8), which are perpendicular and of unit length.
        // ScalePaths repeats these numbers for its expected matrix.
        hips.matrix2 = {0.8f, 0.6f, 0, 0, -0.6f, 0.8f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        characters.resources.push_back({Id("shaped"), tavsdisc::WriteCharacter(shaped)});

        tavsdisc::Folder animations{"animations", {}};
        // The angles of the poses differ from one another, so a test can tell from a node's angle
        // which animations went into it. "a" has no turn but scale 2, so it shows up in the scale
        // instead.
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
            AnimResource("even", Stretched(0.5f, {2.0f, 2.0f, 2.0f})),
            AnimResource("stretch", Stretched(0.5f, {2.0f, 1.0f, 0.5f})),
            AnimResource("m1", Morphs(0.25f, 0.5f)),
            AnimResource("m2", Morphs(0.5f, 1.0f)),
        };
        AnimImage refused;
        // A frame rate of zero, written without going through BuildAnimImage. Starting this
        // animation is still expected to give a track, which then stays at frame 0 and counts as
        // complete.
        refused.def.fps = 0.0f;
        animations.resources.push_back({Id("refused"), tavsdisc::WriteAnim(refused)});
        tavsdisc::Disc disc;
        disc.folders = {characters, animations};
        StartOn(disc);
        Start(_characterman, "characters");
        Start(_animman, "animations");
        // The controller compares frame numbers to tell whether something has already happened in
        // the current frame, so the tests drive this counter themselves. _evenodd is its lowest
        // bit, which is 0 for 100.
        _framecount = 100;
        _evenodd = 0;
        // At the 10 frames a second of Walk, a step of 0.1 s moves an animation by exactly one
        // frame, which keeps the expected numbers simple.
        _dt = 0.1f;
        ctl = std::make_unique<EAnimController>();
    }
    // Runs in the reverse order of SetUp. The controller goes first, while the managers from which
    // it got its skeleton and animations still run, and the factories are taken out before the
    // base class shuts the rest down.
    void TearDown() override
    {
        ctl.reset();
        EAnimManager::SetFactory(nullptr);
        ENoteTracksManager::SetFactory(nullptr);
        ResourceDisc::TearDown();
    }

    // Writes a skeleton text in which node i hangs on node i - 1. For three nodes the parents are
    // -1, 0 and 1, all at the origin.
    static std::string ChainText(int nodes)
    {
        std::string text = "node n0 -1 0 0 0\n";
        for (int i = 1; i < nodes; ++i)
            text += "node n" + std::to_string(i) + " " + std::to_string(i - 1) + " 0 0 0\n";
        return text;
    }

    // Left to the tests instead of SetUp, because the skeleton and the object type decide how many
    // tracks there are and whether the controller accepts the skeleton at all.
    void InitPerson(const char* skeleton = "skel", eAnimatedObjectType type = kAnimatedPerson)
    {
        ctl->Init(this, Id(skeleton), type, 0);
    }
    // The next displayed frame: the controller advances.
    void Frame(EVec3* translation = nullptr, EVec3* rotation = nullptr)
    {
        // The counter moves before Update, so that tracks started before this call belong to an
        // earlier frame. A test that needs something to happen in the same frame as the update has
        // to call Update itself.
        ++_framecount;
        _evenodd = _framecount & 1;
        ctl->Update(translation, rotation, EVec3(1.0f, 1.0f, 1.0f));
    }
    EACTrack* Play(const char* name, int kind = -1, float time = -1.0f, EACTrack** outgoing = nullptr)
    {
        // The two values of -1 leave the choice to the controller. With kind 2, a time of -1
        // becomes kEACDefaultBlendTime, as BlendKindsFadeTheReplacedTrack checks. The caller gets
        // the replaced track through `outgoing` if it asks for it.
        return ctl->SetTrackAnim(kMain, Id(name), kind, time, outgoing);
    }
    // Reads the pose as the last Compute left it. The index is not checked here, so it has to lie
    // between 0 and kNodes - 1.
    const EACNodeState& Node(int i) const { return ctl->GetStates().nodes[i]; }

    std::unique_ptr<EAnimController> ctl;
};

// ---------------------------------------------------------------------------
// Tracks

struct TrackCountCase
{
    // Becomes the last part of the test's name, so it has to be unique within the table and made
    // of letters, digits and underscores.
    const char* name;
    eAnimatedObjectType type;
    int main;
    int overlay;
};

class TrackCounts : public Controller, public ::testing::WithParamInterface<TrackCountCase>
{
};

// Flag indices run through the main tracks first, so the index equal to the main count is the
// first overlay: 6 for a person. A portrait has no overlays, so its index 1 gives 0. An overlay
// index equal to the overlay count is one past the end and gives null.
TEST_P(TrackCounts, FollowTheObjectType)
{
    InitPerson("skel", GetParam().type);
    EXPECT_EQ(ctl->GetMainTrackCount(), GetParam().main);
    EXPECT_EQ(ctl->GetOverlayTrackCount(), GetParam().overlay);
    EXPECT_EQ(ctl->GetNonMainTrackFlagFromIndex(GetParam().main), GetParam().overlay ? kTrackOverlay0 : 0u);
    EXPECT_EQ(ctl->GetOverlayTrack(GetParam().overlay), nullptr);
}

// The last row passes a raw type value of 9 and expects the same counts as for a person.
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
    // Filled with a real track beforehand, so that the null seen afterwards proves that
    // SetTrackAnim wrote to it.
    EACTrack* outgoing = first;
    EXPECT_EQ(Play("walk", -1, -1.0f, &outgoing), first);
    EXPECT_EQ(outgoing, nullptr);
    EXPECT_EQ(ctl->GetOutgoingCount(), 0);

    // Set by hand instead of playing the walk through to its end. It is this flag that separates
    // the two halves of the test: while it is 0 a repeated start returns the running track, and
    // once set the same call begins a new one.
    first->m_complete = 1;
    EACTrack* again = Play("walk", 2, -1.0f, &outgoing);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_EQ(outgoing, first);
    EXPECT_EQ(ctl->GetFirstOutgoingTrack(), first);
    EXPECT_TRUE(first->m_flags & kTrackOutgoing);
    EXPECT_EQ(ctl->GetExecutingTrack(), again);
}

// Without a frame in between, the first start has never been shown, so there is nothing to fade
// out. "c" takes over the track of "b", and "a" stays the single outgoing track, still reported to
// the second caller.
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
        // The fade of 10 s is far longer than the six frames of 0.1 s played here, so no track
        // finishes on its own and the count of fading tracks can build up.
        started.push_back(Play(name, 2, 10.0f));
        ASSERT_NE(started.back(), nullptr) << name;
        Frame();
    }
    // All six main tracks of a person are now in use: five are fading and "f" is executing. The
    // outgoing list has the newest at position 0 and the oldest at 4.
    ASSERT_EQ(ctl->GetOutgoingCount(), 5);
    EXPECT_EQ(ctl->GetOutgoingTrack(4), started[0]);
    EACTrack* newest = Play("g", 2, 10.0f);
    EXPECT_EQ(newest, started[0]) << "the oldest fading track is taken";
    EXPECT_EQ(ctl->GetOutgoingCount(), 5);
    // The track of "f" enters at the front and the others move back by one, so "b" is now the
    // oldest at position 4.
    EXPECT_EQ(ctl->GetOutgoingTrack(0), started[5]);
    EXPECT_EQ(ctl->GetOutgoingTrack(4), started[1]);
    // Each track also stores its own place in the list, which has to be renumbered whenever the
    // list shifts.
    for (int p = 0; p < ctl->GetOutgoingCount(); ++p)
        EXPECT_EQ(ctl->GetOutgoingTrack(p)->m_outgoingPos, p);
}

TEST_F(Controller, BlendKindsFadeTheReplacedTrack)
{
    InitPerson();
    EACTrack* old = Play("a");
    Frame();
    EACTrack* outgoing = nullptr;
    // The blend time of 5 s has no effect with kind 0. The old track is released at once, which is
    // why the same track can come back for the new animation.
    EACTrack* cut = Play("b", 0, 5.0f, &outgoing);
    EXPECT_EQ(outgoing, nullptr) << "kind 0 cuts at once";
    EXPECT_EQ(ctl->GetOutgoingCount(), 0);
    EXPECT_EQ(cut, old) << "the cut track is free for the new animation";
    EXPECT_EQ(cut->m_animId, Id("b"));

    // Puts the start of "b" into an earlier frame. Otherwise "c" would reuse its track, as two
    // starts in one frame do, and nothing would fade.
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
    // A position is a share of the length from 0 to 1. 1.5 is held to 1, which is frame 30 of the
    // 31 frames.
    ctl->SetTrackPos(kMain, 1.5f, false);
    EXPECT_FLOAT_EQ(ctl->GetTrackFrame(kMain), 30.0f);
    EXPECT_FLOAT_EQ(ctl->GetTrackPos(kMain), 1.0f);
    // Nothing was started under either of these flags, and a flag without an animation counts as
    // complete. The main track does not: placing it at its end does not mark it complete.
    EXPECT_TRUE(ctl->IsTrackAnimComplete(kOverlay));
    EXPECT_TRUE(ctl->IsTrackAnimComplete(0x80));
    EXPECT_FALSE(ctl->IsTrackAnimComplete(kMain));
}

TEST_F(Controller, UnknownAnimationsAndTooManyNodesStartNothing)
{
    InitPerson();
    EXPECT_EQ(Play("missing"), nullptr);
    EXPECT_EQ(ctl->GetExecutingTrack(), nullptr);
    // A person has nine overlay tracks, so shifting the first overlay flag by ten goes past them
    // and names no track, although the animation itself exists.
    EXPECT_EQ(ctl->SetTrackAnim(kOverlay << 10, Id("a"), -1, -1.0f, nullptr), nullptr);
}

// A portrait has one main track and no overlays, so there is no second track in which the old
// animation could fade. The requested fade of 1 s is therefore dropped, and the new animation has
// full intensity straight away.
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
    // Static so that the cleanup, a lambda without captures, can reach it. It is set to zero
    // separately because a static keeps its value if the test is repeated in one process.
    static int calls;
    calls = 0;
    EACTrack* track = ctl->SetTrackAnim(kOverlay, Id("a"), -1, -1.0f, nullptr);
    ctl->SetTrackIntensity(track, 1.0f, true);
    ctl->SetTrackCleanup(
        track, [](std::uintptr_t a, unsigned b) { calls += static_cast<int>(a + b); }, 1, 0);
    // The cleanup adds its two arguments, 1 and 0, so each run counts as one. StopTrack runs it
    // and StopAllTracks finds nothing left to clean up; a second run would make the count 2.
    ctl->StopTrack(kOverlay);
    ctl->StopAllTracks();
    EXPECT_EQ(calls, 1);
}

// A skeleton the scratch poses cannot hold, or whose parents do not come
// before their children, leaves the controller without tracks.
class RefusedSkeleton : public Controller, public ::testing::WithParamInterface<const char*>
{
};

// After a refusal the controller still has to accept every call. Starting an animation gives null,
// Compute has no nodes to work on, and a node query gives the zero vector.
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
    // The reference keeps the skeleton loaded, so that the controller finds this changed object
    // under the same id. The pair has to be added before InitPerson, since Init is what examines
    // it.
    auto* skeleton = static_cast<ERCharacter*>(_characterman.AddRef(Id("skel")));
    ASSERT_NE(skeleton, nullptr);
    skeleton->AddMirrorBonePair(40, 41);
    InitPerson();
    EXPECT_FALSE(ctl->HasTracks());
    // Gives back the reference taken by AddRef above.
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
    // One step of 0.1 s at 10 frames a second leads from 29.5 to 30.5. The loop is 30 frames long,
    // so the track lands on 0.5. It is marked complete although it goes on playing.
    EXPECT_NEAR(track->m_frame, 0.5f, 1e-4f);
    EXPECT_TRUE(track->m_complete);
    // The root walks one unit a frame: (30 - 29.5) + (0.5 - 0).
    ExpectVec(moved, EVec3(1.0f, 0.0f, 0.0f), "root motion");
}

// The advance is the frame rate times the time step: 60 * 1/30 = 2. The step is changed before
// Frame, as Update reads it.
TEST_F(Controller, SixtyFramesASecondAtAThirtiethAdvanceTwoFrames)
{
    InitPerson();
    _dt = 1.0f / 30.0f;
    Play("fast");
    Frame();
    EXPECT_NEAR(ctl->GetTrackFrame(kMain), 2.0f, 1e-4f);
}

// The same step from 29.5 to 30.5 as in the loop test, but the animation stops at its end. Not
// even the half unit that was left before frame 30 is handed out.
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
    // Holds the master still. Otherwise Frame would move it on to frame 16 and the slave with it.
    // At frame 15 the master is at 0.5, and the offset of 0.25 puts the slave at 0.75.
    ctl->SetTrackSpeed(master, 0.0f);
    ctl->SetTrackFrame(kMain, 15.0f, false);
    Frame();
    EXPECT_FLOAT_EQ(ctl->GetTrackPos(kOverlay), 0.75f);
}

// A track placed with the last argument set reports the distance between the old and the new place
// as root motion. On a loop there are two ways between them, and the shorter one counts.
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
    // Called directly, because Frame would raise the counter again and the placement would then
    // belong to the frame before.
    ctl->Update(&moved, nullptr, EVec3(1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(ctl->GetTrackFrame(kMain), 2.0f);
    // Forward through the end: (30 - 28) + (2 - 0), not 26 back.
    ExpectVec(moved, EVec3(4.0f, 0.0f, 0.0f), "forward through the end");
    // Passing the end by being placed beyond it is not the same as playing to the end, so the
    // track does not count as complete.
    EXPECT_FALSE(ctl->GetExecutingTrack()->m_complete);
}

struct HermiteCase
{
    const char* name;
    // The intensity at which the fade to zero begins.
    float from;
    int frames; // of 0.1 s
};

class HermiteFade : public Controller, public ::testing::WithParamInterface<HermiteCase>
{
};

// The 0.4 s are meant for a fade over the whole range from 1 to 0. A track that starts at 0.5 has
// half the way to go and takes 0.2 s, which is two frames instead of four.
TEST_P(HermiteFade, TakesItsShareOfTheDuration)
{
    InitPerson();
    EACTrack* track = ctl->SetTrackAnim(kOverlay, Id("a"), -1, -1.0f, nullptr);
    ctl->SetTrackIntensity(track, GetParam().from, true);
    ctl->SetTrackBlendHermite(track, 0.0f, 0.4f, 0.0f, 0.0f);
    // Goes through every frame but the last one, in which the track must still be visible. The
    // Frame after the loop is the one that ends the fade and deactivates the track.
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
    // A procedural track calls a function in place of an animation. This one adds to both the
    // movement and the turn, so the test can show that one is dropped and the other kept.
    ctl->SetProceduralTrack(
        kOverlay,
        [](std::uintptr_t, EACTrack*, ERCharacter*, EVec3& moved, EVec3& turned) {
            moved += EVec3(5.0f, 0.0f, 0.0f);
            turned += EVec3(0.0f, 0.0f, 0.25f);
        },
        nullptr, 0);
    // Starts at 1 rather than 0 to show that the turn is added to what the caller passes in: 1 +
    // 0.25 = 1.25.
    EVec3 heading(0.0f, 0.0f, 1.0f);
    Frame(nullptr, &heading);
    ExpectVec(heading, EVec3(0.0f, 0.0f, 1.25f), "heading");
}

TEST_F(Controller, AnimationsOfOneFrameOrNoneHoldTheStart)
{
    InitPerson();
    for (const char* name : {"one", "refused"})
    {
        // Kind 0 cuts, so the second animation is not mixed with the first one.
        EACTrack* track = Play(name, 0);
        ASSERT_NE(track, nullptr) << name;
        // With one frame or none the length is zero, and a position of 0.7 has no frame to refer
        // to. Frame and position both stay at 0 and the track is complete from the first update.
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
    // Set after "b" has started, and with no Frame before Compute, so the fade cannot move it on.
    // Three quarters of 0.8 give a turn of 0.6, and the scale is 1 + 0.25 * (2 - 1) = 1.25.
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
    // At full intensity the overlay would take the turn back to 0 and the scale to 2 if it counted
    // for this node. Its rotation is the identity, and neither value reaches the pose.
    ctl->SetTrackIntensity(overlay, 1.0f, true);
    ctl->Compute(EMat4());
    ExpectQuat(Node(4).rotation, QuatAboutZ(0.8f), "untouched");
    ExpectVec(Node(4).scale, EVec3(1.0f, 1.0f, 1.0f), "untouched");
}

TEST_F(Controller, TheRootBonesComeFromTheLeadingTrackAlone)
{
    InitPerson();
    // Node 1 becomes the last of the root bones, so nodes 0 and 1 take neither the fading track
    // nor the overlay. Mixed with "a" at half they would stand at 0.4 instead of 0.8.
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
    // Three factors cover nodes 0 to 2. From node 3 on the factor counts as zero, so the overlay
    // leaves node 5 at the 0.8 of the main track.
    const float factors[3] = {1.0f, 1.0f, 1.0f};
    ctl->SetTrackBlendFactors(overlay, factors, 3);
    ctl->Compute(EMat4());
    ExpectQuat(Node(2).rotation, QuatAboutZ(0.4f), "inside the factors");
    ExpectQuat(Node(5).rotation, QuatAboutZ(0.8f), "past them");
}

// The mirror reverses x. In a translation this negates x alone, whereas a rotation keeps its x
// part and reverses y and z. A pair has to be exchanged as a whole: if node 3 were written before
// its old state was saved, node 7 would get its own values back.
TEST_F(Controller, MirroringSwapsThePairAndNegatesOnTheAxis)
{
    InitPerson();
    EACNodeState states[kNodes];
    states[3].translation = EVec3(1.0f, 2.0f, 3.0f);
    // These rotations are not of unit length, so the comparison below also shows that mirroring
    // does not normalise them.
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
    // Compares addresses, not contents: indices on both sides of the range lead to one shared
    // matrix.
    EXPECT_EQ(&ctl->GetNodeMatrix(kNodes), &ctl->GetNodeMatrix(-1));
}

// Compute remembers the frame it last ran in and returns early if it is called again in that
// frame. The overlay added in between would bring the turn from 0.8 to 0.4, so the angle tells
// whether the pose was computed.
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
    // Points are row vectors here, so the leftmost matrix acts first: move the rest position to
    // the origin, turn, move it back.
    auto local = [&](const EVec3& p) {
        EMat4 m;
        m.Translate(-p);
        EMat4 r;
        r.RotateZ(turn);
        m = m * r;
        m.PostTranslate(p);
        return m;
    };
    // Each node's matrix is its own local matrix times that of its parent, so node 7 builds on
    // node 2. The positions in kSkeleton are in model space, not relative to the parent, and can
    // be used as pivots unchanged.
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
    // CalcNodePos carries the rest position through the node's matrix. The translation checked
    // below it is the matrix's last row, the place to which the origin goes, which is a different
    // point.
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
    // While the figure is disabled, tracks can still be started and updated, but Compute leaves
    // the matrices alone. Once enabled, node 6 is again its rest position (5, 0, 0) carried by its
    // current matrix.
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

// Globals, because the hook below is a lambda without captures. The hook copies `count` floats, so
// the count must not exceed kEACMorphWeights.
float gMorphSeen[kEACMorphWeights];
int gMorphCount;

TEST_F(Controller, TheRendererIsReachedThroughItsHooks)
{
    InitPerson();
    EBoundSphere sphere;
    // With no hooks installed yet, nothing can answer the question, and the sphere counts as not
    // visible.
    EXPECT_FALSE(ctl->VisibilityTestNoCompute(sphere, nullptr));
    EACRenderHooks hooks;
    hooks.vertexMorphWeights = [](ERC*, const float* weights, int count) {
        gMorphCount = count;
        std::copy_n(weights, count, gMorphSeen);
    };
    hooks.sphereInWindow = [](E3DWindow*, const EBoundSphere& s) { return s.radius > 0.0f; };
    EAnimController::SetRenderHooks(hooks);
    gMorphCount = 0;
    // Null stands for no weights. The hook still gets an array of the full length, filled with
    // zeros, so it need not handle null itself.
    ctl->SetVertexMorphWeights(nullptr);
    EXPECT_EQ(gMorphCount, kEACMorphWeights);
    EXPECT_EQ(gMorphSeen[0], 0.0f);
    sphere.radius = 1.0f;
    // Any pointer that is not null will do as a window, since the hook above does not look at it.
    // With null the answer is false although the hook would say true for this radius.
    EXPECT_TRUE(ctl->VisibilityTestNoCompute(sphere, reinterpret_cast<E3DWindow*>(&sphere)));
    EXPECT_FALSE(ctl->VisibilityTestNoCompute(sphere, nullptr));
    // The hooks are shared by all controllers, so they have to be taken out again or they would
    // stay in place for the tests that follow.
    EAnimController::SetRenderHooks(EACRenderHooks());
}

// IgnoreComputeThisFrame works by recording the current frame as already computed. It refuses to
// do so for an animation that has not made its first step, and accepts once a frame has passed and
// a pose has been computed.
TEST_F(Controller, AFreshFullAnimationIsAlwaysComputed)
{
    InitPerson();
    Play("walk");
    ctl->IgnoreComputeThisFrame();
    EXPECT_NE(ctl->GetLastComputeFrame(), _framecount) << "not yet past its first step";
    Frame();
    ctl->Compute(EMat4());
    Frame();
    ctl->IgnoreComputeThisFrame();
    EXPECT_EQ(ctl->GetLastComputeFrame(), _framecount);
}

// Skipping a frame reuses the last pose: a controller never computed has
// none, so its next compute goes ahead; and a leading animation that holds
// fewer nodes than the skeleton leaves the others at rest rather than
// feeding last frame's world positions back in as local moves.
TEST_F(Controller, APoseIsComputedBeforeItIsReusedAndNodesPastTheAnimationStayAtRest)
{
    InitPerson();
    Play("even", 0, 0.0f);
    Frame();
    // Two frames take the animation past its first step, so the missing pose is the one reason
    // left for refusing to skip.
    Frame();
    ctl->IgnoreComputeThisFrame();
    EXPECT_NE(ctl->GetLastComputeFrame(), _framecount) << "no pose yet to reuse";
    EXPECT_FALSE(ctl->HasPose()) << "a drawer must not take Init's identities for a pose";
    EMat4 world;
    // Placed far from the origin, so that world positions taken for local moves would carry the
    // nodes away by large amounts with every Compute.
    world.Translate(EVec3(40.0f, 30.0f, 0.0f));
    ctl->Compute(world);
    ASSERT_EQ(ctl->GetLastComputeFrame(), _framecount);
    EXPECT_TRUE(ctl->HasPose());
    // The walk moves the root alone; the pose it blends in over turned every
    // other node.
    Play("walk");
    // Ten frames make 1 s, long enough for the default fade to end. The ASSERT after the loop
    // makes sure of it, since a fade still under way would move the last node by itself.
    for (int i = 0; i < 10; ++i)
    {
        Frame();
        ctl->Compute(world);
    }
    ASSERT_FALSE(ctl->OutgoingBlendingInProcess());
    const int last = ctl->GetNodeCount() - 1;
    // A copy is needed, because the following Compute calls overwrite the matrix.
    const EVec3 first = ctl->GetNodeMatrix(last).GetRow(3);
    for (int i = 0; i < 5; ++i)
    {
        Frame();
        ctl->Compute(world);
    }
    const EVec3 later = ctl->GetNodeMatrix(last).GetRow(3);
    EXPECT_LT((later - first).Mag(), 1.0f)
        << "the last node went from " << first.x << " " << first.y << " to " << later.x << " " << later.y;
}

// The sphere comes from the world matrix passed in, without a Compute before it. With no track it
// is the skeleton's sphere, and with one track at full weight it is that animation's own.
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

namespace
{

void ExpectMatrix(const EMat4& got, const EMat4& want, const std::string& what)
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(got.m[r][c], want.m[r][c], 1e-4f) << what << " [" << r << "][" << c << "]";
    }
}

// A static-blend track phase-locked to the leading track is mixed into the
// pose in its place (mirrored when its mirroring differs), and is not laid
// over the pose again as an overlay.
struct StaticBlendCase
{
    const char* name;
    // Whether the track is phase-locked to the leading one. Without the lock it plays no part in
    // the pose at all.
    bool locked;
    bool mirrored;
    float turn; // of every node, about z
};

class StaticBlend : public Controller, public ::testing::WithParamInterface<StaticBlendCase>
{
};

TEST_P(StaticBlend, MixesUnderTheLeadingTrack)
{
    const StaticBlendCase& row = GetParam();
    InitPerson();
    EACTrack* leading = Play("b");                                              // 0.8
    EACTrack* under = ctl->SetTrackAnim(kOverlay, Id("c"), -1, -1.0f, nullptr); // 0.4
    ASSERT_NE(under, nullptr);
    ctl->SetTrackIntensity(under, 0.5f, true);
    // The flags are set on the track after it has started and before Compute, which reads them
    // when it decides how each track enters the pose.
    under->SetTrackFlag(kTrackStaticBlend, true);
    under->SetTrackFlag(kTrackMirrored, row.mirrored);
    if (row.locked)
        ctl->SetTrackPhaseLock(under, leading, 0.0f);
    ctl->Compute(EMat4());
    for (int i = 0; i < kNodes; ++i)
        ExpectQuat(Node(i).rotation, QuatAboutZ(row.turn), row.name);
}

// Halfway between 0.8 and 0.4 is 0.6; laid over again as an overlay it would come to 0.5.
// Mirrored, the way goes from 0.8 towards -0.4, and half of it ends at 0.2. Unlocked, the turn
// stays at 0.8.
INSTANTIATE_TEST_SUITE_P(Tracks, StaticBlend,
                         ::testing::Values(StaticBlendCase{"halfway", true, false, 0.6f},
                                           // Mirrored on x: the turn about z is negated, -0.4.
                                           StaticBlendCase{"mirrored", true, true, 0.2f},
                                           StaticBlendCase{"unlocked", false, false, 0.8f}),
                         [](const auto& row) { return std::string(row.param.name); });

// Run-time bone translations move a node (and what hangs on it) after its
// animation, in its parent's frame; a node the track leaves alone moves too.
struct BoneTranslationCase
{
    const char* name;
    const char* anim;
    // Offsets for the two maps, A and B, which are added together before they move the node.
    EVec3 a;
    EVec3 b;
    bool enabled;
};

class BoneTranslations : public Controller, public ::testing::WithParamInterface<BoneTranslationCase>
{
};

TEST_P(BoneTranslations, MoveTheNodeInItsParentsFrame)
{
    const BoneTranslationCase& row = GetParam();
    InitPerson();
    Play(row.anim);
    EMat4 world;
    world.Translate(EVec3(10.0f, 0.0f, 0.0f));
    ctl->Compute(world);
    // These are copies, taken before the offsets are set. The second Compute writes new values
    // into the matrices they come from.
    const EMat4 parent = ctl->GetNodeMatrix(1);
    const EVec3 node2 = ctl->GetNodeMatrix(2).GetRow(3);
    const EVec3 node4 = ctl->GetNodeMatrix(4).GetRow(3);
    const EVec3 node5 = ctl->GetNodeMatrix(5).GetRow(3);

    ctl->SetBoneTranslationA(2, row.a);
    ctl->SetBoneTranslationB(2, row.b);
    // The flag tells whether there is anything to apply. Two zero offsets leave it clear.
    EXPECT_EQ((ctl->GetFlags() & EAnimController::kBoneTranslations) != 0, row.enabled) << row.name;
    ctl->ClearLastComputeFrame();
    ctl->Compute(world);
    // The offset turned by the parent, without its translation.
    const EVec3 moved = (row.a + row.b) * parent - parent.GetRow(3);
    ExpectVec(ctl->GetNodeMatrix(2).GetRow(3), node2 + moved, row.name);
    ExpectVec(ctl->GetNodeMatrix(4).GetRow(3), node4 + moved, "a child follows");
    ExpectVec(ctl->GetNodeMatrix(5).GetRow(3), node5 + moved, "a grandchild follows");
    ExpectMatrix(ctl->GetNodeMatrix(1), parent, "the parent stays");

    ctl->ClearBoneTranslations();
    EXPECT_EQ(ctl->GetFlags() & EAnimController::kBoneTranslations, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, BoneTranslations,
    ::testing::Values(BoneTranslationCase{"one_map", "b", EVec3(0.0f, 0.0f, 1.0f), EVec3(), true},
                      BoneTranslationCase{"both_maps_add", "b", EVec3(0.0f, 0.0f, 1.0f), EVec3(0.0f, 2.0f, 0.0f), true},
                      BoneTranslationCase{"a_node_left_alone", "walk", EVec3(1.0f, 0.0f, 0.0f), EVec3(), true},
                      BoneTranslationCase{"zero_offsets", "b", EVec3(), EVec3(), false}),
    [](const auto& row) { return std::string(row.param.name); });

// The three ways a scaled node's local matrix is built.
struct ScalePathCase
{
    const char* name;
    const char* skeleton;
    const char* anim;
    // Whether the scale differs between the axes. It picks the expected factors and the expected
    // node flag.
    bool nonUniform;
    // The node's own scale axes and bind rotation take part.
    bool shaped;
};

class ScalePaths : public Controller, public ::testing::WithParamInterface<ScalePathCase>
{
};

TEST_P(ScalePaths, BuildTheLocalMatrix)
{
    const ScalePathCase& row = GetParam();
    InitPerson(row.skeleton);
    Play(row.anim);
    ctl->Compute(EMat4());
    // Node 1 is the one that differs between the two skeletons; node 0 is the same in both and
    // serves as the plain case.
    const ECharacterNode* node = ctl->GetCharacter()->GetNode(1);
    EXPECT_EQ(node->IsPureTranslation(), std::string(row.skeleton) == "skel");
    const EVec3 scale = row.nonUniform ? EVec3(2.0f, 1.0f, 0.5f) : EVec3(2.0f, 2.0f, 2.0f);
    EXPECT_TRUE(Node(1).flags & EACNodeState::kScaled) << row.name;
    EXPECT_EQ((Node(1).flags & EACNodeState::kNonUniformScale) != 0, row.nonUniform) << row.name;

    // Node 0 turns and scales about the origin; node 1 about its rest
    // position (1, 0, 0).
    EMat4 s;
    s.Scale(scale);
    EMat4 r;
    r.RotateZ(0.5f);
    // With row vectors the scale acts first and the turn second, so a scaled node is stretched
    // along its unturned axes.
    const EMat4 m0 = s * r;
    const EVec3 pivot(1.0f, 0.0f, 0.0f);
    EMat4 local;
    local.Translate(-pivot);
    if (row.shaped)
    {
        // Axes (0.8, 0.6), (-0.6, 0.8); bind rotation 0.3 about z.
        EMat4 axes;
        axes.m[0][0] = 0.8f;
        axes.m[0][1] = 0.6f;
        axes.m[1][0] = -0.6f;
        axes.m[1][1] = 0.8f;
        EMat4 turned;
        turned.RotateZ(0.8f);
        // The scale is applied along the node's own axes, and the turn that follows joins the
        // animated 0.5 with the bind rotation of 0.3 to 0.8.
        local = local * axes * s * turned;
    }
    else
        local = local * s * r;
    local.PostTranslate(pivot);
    ExpectMatrix(ctl->GetNodeMatrix(0), m0, std::string(row.name) + ": node 0");
    ExpectMatrix(ctl->GetNodeMatrix(1), local * m0, std::string(row.name) + ": node 1");
}

// A uniform scale is the same along any axes. The shaped node under "even" is therefore expected
// to have the plain matrix, with neither its axes nor its bind rotation in it.
INSTANTIATE_TEST_SUITE_P(Paths, ScalePaths,
                         ::testing::Values(ScalePathCase{"uniform", "skel", "even", false, false},
                                           ScalePathCase{"uniform_shaped_node", "shaped", "even", false, false},
                                           ScalePathCase{"non_uniform", "skel", "stretch", true, false},
                                           ScalePathCase{"non_uniform_shaped_node", "shaped", "stretch", true, true}),
                         [](const auto& row) { return std::string(row.param.name); });

// Morph weights are twice the channel's value; an outgoing track's weights
// are mixed in with its intensity, or taken whole when the pose has none.
struct MorphCase
{
    const char* name;
    const char* executing;
    // Null when no other track is fading out.
    const char* outgoing;
    float weight0;
    float weight1;
};

class MorphWeights : public Controller, public ::testing::WithParamInterface<MorphCase>
{
};

TEST_P(MorphWeights, FollowTheTracks)
{
    const MorphCase& row = GetParam();
    InitPerson();
    if (row.outgoing)
    {
        EACTrack* old = Play(row.outgoing);
        Frame();
        Play(row.executing, 4);
        ctl->SetTrackIntensity(old, 0.25f, true);
        // Written straight into the track, because SetTrackFrame with kMain reaches the executing
        // one.
        old->m_frame = 15.0f;
    }
    else
        Play(row.executing);
    ctl->SetTrackFrame(kMain, 15.0f, false);
    ctl->Compute(EMat4());
    const EACAttributeStates& states = ctl->GetStates();
    EXPECT_EQ(states.morphPresent, 1) << row.name;
    EXPECT_NEAR(states.morphWeights[0], row.weight0, 1e-4f) << row.name;
    EXPECT_NEAR(states.morphWeights[1], row.weight1, 1e-4f) << row.name;
    // The animations have two morph channels. The weights after them must be zero and not left
    // over from something else.
    for (int j = 2; j < kEACMorphWeights; ++j)
        EXPECT_EQ(states.morphWeights[j], 0.0f) << row.name << " " << j;
}

// At frame 15 both channels of "m1" stand at 0.25 and both of "m2" at 0.5, which makes weights of
// 0.5 and 1. A quarter of "m1" in "m2" gives 1 + 0.25 * (0.5 - 1) = 0.875. "b" has no morph
// channels, so "m1" counts in full with 0.5 and not with a quarter of it.
INSTANTIATE_TEST_SUITE_P(Tracks, MorphWeights,
                         // m1: 0.25 and a line to 0.5; m2: 0.5 and a line to 1.0; at frame 15.
                         ::testing::Values(MorphCase{"one_track", "m1", nullptr, 0.5f, 0.5f},
                                           MorphCase{"outgoing_at_a_quarter", "m2", "m1", 1.0f + 0.25f * (0.5f - 1.0f),
                                                     1.0f + 0.25f * (0.5f - 1.0f)},
                                           MorphCase{"only_the_outgoing_track", "b", "m1", 0.5f, 0.5f}),
                         [](const auto& row) { return std::string(row.param.name); });

// A node's orientation is its bind placement carried by its matrix, without
// the model scale.
struct OrientCase
{
    const char* name;
    const char* skeleton;
    int node;
    bool shaped;
};

class NodeOrient : public Controller, public ::testing::WithParamInterface<OrientCase>
{
};

TEST_P(NodeOrient, IsTheBindPlacementCarriedByTheNode)
{
    const OrientCase& row = GetParam();
    InitPerson(row.skeleton);
    Play("b");
    ctl->Compute(EMat4());
    EMat4 bind;
    if (row.shaped)
    {
        // The bind orientation turns a quarter about z.
        bind.m[0][0] = 0.0f;
        bind.m[0][1] = 1.0f;
        bind.m[1][0] = -1.0f;
        bind.m[1][1] = 0.0f;
    }
    bind.PostTranslate(EVec3(1.0f, 0.0f, 0.0f)); // node 1's rest position
    // Taken while the model scale is still untouched, and then used for both comparisons: after
    // the scale is set to 2 the orientation, its position included, must come out the same.
    const EMat4 want = bind * ctl->GetNodeMatrix(row.node);
    EMat4 got;
    ctl->CalcNodeOrient(row.node, got);
    ExpectMatrix(got, want, row.name);

    ctl->SetModelScaler(2.0f);
    ctl->ClearLastComputeFrame();
    ctl->Compute(EMat4());
    ctl->CalcNodeOrient(row.node, got);
    ExpectMatrix(got, want, std::string(row.name) + ", model scale 2");
}

INSTANTIATE_TEST_SUITE_P(Nodes, NodeOrient,
                         ::testing::Values(OrientCase{"pure_translation", "skel", 1, false},
                                           OrientCase{"shaped", "shaped", 1, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Controller, NodeOrientOutOfRangeIsIdentity)
{
    InitPerson();
    Play("b");
    ctl->Compute(EMat4());
    for (int i : {-1, kNodes})
    {
        EMat4 got;
        // Starts as something other than the identity, so the check fails if the call leaves the
        // matrix as it was.
        got.Translate(EVec3(5.0f, 5.0f, 5.0f));
        ctl->CalcNodeOrient(i, got);
        ExpectMatrix(got, EMat4(), std::to_string(i));
    }
}

// The tight box holds the selected nodes' positions and nothing else (not
// the origin), computed for the world given.
struct BoxCase
{
    const char* name;
    std::vector<int> nodes; // empty: every node, no mask
};

class TightBoundBox : public Controller, public ::testing::WithParamInterface<BoxCase>
{
};

// The test does not call Compute. CalcTightBoundBox computes the pose for the world it is given,
// and the CalcNodePos calls afterwards read that same pose.
TEST_P(TightBoundBox, HoldsTheSelectedNodes)
{
    const BoxCase& row = GetParam();
    InitPerson();
    Play("b");
    EMat4 world;
    world.Translate(EVec3(10.0f, 20.0f, 30.0f));
    bool mask[kNodes] = {};
    for (int i : row.nodes)
        mask[i] = true;
    EBound3 box;
    ctl->CalcTightBoundBox(world, box, row.nodes.empty() ? nullptr : mask);
    std::vector<int> selected = row.nodes;
    if (selected.empty())
    {
        for (int i = 0; i < kNodes; ++i)
            selected.push_back(i);
    }
    // Both corners start at the first selected node. Starting from zero would draw the origin into
    // the expected box.
    EVec3 lo = ctl->CalcNodePos(selected[0]);
    EVec3 hi = lo;
    for (int i : selected)
    {
        const EVec3 p = ctl->CalcNodePos(i);
        // All turns are about z, so the nodes keep the world's height of 30. A pose computed
        // without that world would lie at 0.
        EXPECT_GE(p.z, 29.0f) << "computed for the world given";
        for (int c = 0; c < 3; ++c)
        {
            lo[c] = std::min(lo[c], p[c]);
            hi[c] = std::max(hi[c], p[c]);
        }
    }
    ExpectVec(box.min, lo, row.name);
    ExpectVec(box.max, hi, row.name);
}

INSTANTIATE_TEST_SUITE_P(Masks, TightBoundBox,
                         ::testing::Values(BoxCase{"every_node", {}}, BoxCase{"the_arms", {3, 7}},
                                           BoxCase{"one_node", {5}}),
                         [](const auto& row) { return std::string(row.param.name); });

// The box of a pose is kept from one cull to the next, but never past the
// pose: a pose computed again in the same frame, a new model scale or a mask
// each give the box of what the controller holds now.
TEST_F(Controller, TightBoundBoxFollowsThePoseItWasTakenFrom)
{
    InitPerson();
    Play("b");
    EMat4 world;
    world.Translate(EVec3(10.0f, 20.0f, 30.0f));
    EBound3 first;
    ctl->CalcTightBoundBox(world, first, nullptr);
    EBound3 again;
    ctl->CalcTightBoundBox(world, again, nullptr);
    ExpectVec(again.min, first.min, "the same pose");
    ExpectVec(again.max, first.max, "the same pose");

    EMat4 moved;
    moved.Translate(EVec3(15.0f, 20.0f, 30.0f));
    // Lets Compute run a second time in this frame. The box kept from the first pose has the same
    // frame number, so the frame alone cannot decide whether it still holds.
    ctl->ClearLastComputeFrame();
    ctl->Compute(moved);
    EBound3 box;
    ctl->CalcTightBoundBox(moved, box, nullptr);
    ExpectVec(box.min, first.min + EVec3(5.0f, 0.0f, 0.0f), "computed again in the frame");
    ExpectVec(box.max, first.max + EVec3(5.0f, 0.0f, 0.0f), "computed again in the frame");

    // No Compute is called after the change of scale, so the box itself has to notice that the
    // kept one is out of date. Holding the present position of node 0 is the sign that it did.
    ctl->SetModelScaler(2.0f);
    ctl->CalcTightBoundBox(moved, box, nullptr);
    const EVec3 node = ctl->CalcNodePos(0);
    EXPECT_LE(box.min.x, node.x);
    EXPECT_GE(box.max.x, node.x);
    EXPECT_LE(box.min.y, node.y);
    EXPECT_GE(box.max.y, node.y);

    // A masked request must not be answered from the box kept for all nodes. With one node
    // selected, both corners fall on its position.
    bool mask[kNodes] = {};
    mask[5] = true;
    ctl->CalcTightBoundBox(moved, box, mask);
    ExpectVec(box.min, ctl->CalcNodePos(5), "one node");
    ExpectVec(box.max, ctl->CalcNodePos(5), "one node");
}

} // namespace

#include "anim/person/notes/EParticleObj.h"

#include "anim/controller/EAnimController.h"
#include "tests/anim/person/AnimatorFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

using Effects::EParticleEffect;
using Effects::EParticleObj;
using Effects::ParticleEffectHandle;

constexpr unsigned int kEmitter = PersonAttachmentNode::kParticleEmitter;
constexpr unsigned int kAlphaSort = PersonAttachmentNode::kUseEmitterPosForAlphaSort;
// As a signed char this is -128, yet an effect built from it reports bone -1.
constexpr signed char kNoBone = static_cast<signed char>(0x80);

// Attachments, emitters and effects that are only written down.
class RecordedEffects : public Effects::ParticleObjServices
{
public:
    // Takes a reference on success alone; a false return leaves the count as it was, so the caller
    // then has nothing to release.
    bool AddRefAttachment(unsigned int id, std::vector<PersonAttachmentNode>& nodes) override
    {
        nodes.clear();
        if (!loaded.count(id))
            return false;
        nodes = attachments[id];
        ++refs[id];
        return true;
    }
    // Counts the reference at the request, before the attachment is loaded. GetArrivedAttachment
    // therefore adds none, and a deferred attachment still ends up with a count of one.
    void RequestAttachment(unsigned int id) override { ++refs[id]; }
    bool GetArrivedAttachment(unsigned int id, std::vector<PersonAttachmentNode>& nodes) override
    {
        nodes.clear();
        if (!loaded.count(id))
            return false;
        nodes = attachments[id];
        return true;
    }
    // Nothing stops the count at zero, so one release too many shows up as -1.
    void ReleaseAttachment(unsigned int id) override { --refs[id]; }
    void RequestEmitter(unsigned int id) override { log.push_back("request " + std::to_string(id)); }
    bool IsEmitterLoaded(unsigned int id) override { return emitters.count(id) != 0; }
    void ReleaseEmitter(unsigned int id, bool async) override
    {
        log.push_back(std::string(async ? "release later " : "release ") + std::to_string(id));
    }
    ParticleEffectHandle CreateEffect(unsigned int emitter, const EParticleEffect& client) override
    {
        // Handles count up from 1 in order of creation, not of nodes. The tests index the maps
        // below by these numbers.
        const ParticleEffectHandle handle = ++made;
        // Starts with sixteen bits set, so that a bit cleared by the code under test becomes
        // visible.
        flags[handle] = 0xFFFF;
        clients[handle] = &client;
        log.push_back("create " + std::to_string(emitter));
        return handle;
    }
    void SetEffectFlags(ParticleEffectHandle effect, unsigned int bits, bool on) override
    {
        flags[effect] = on ? flags[effect] | bits : flags[effect] & ~bits;
    }
    void SetParentTransform(ParticleEffectHandle effect, const EMat4& m) override { places[effect] = m; }
    // Keeps the pointer itself, which lets a test check that the caller's own vector was passed;
    // the matrix above is copied instead.
    void SetSortPos(ParticleEffectHandle effect, const EVec3* position) override { sortPos[effect] = position; }
    void SetAlphaScale(ParticleEffectHandle effect, float a) override { alpha[effect] = a; }
    void StopEffect(ParticleEffectHandle effect) override { log.push_back("stop " + std::to_string(effect)); }

    std::map<unsigned int, std::vector<PersonAttachmentNode>> attachments;
    std::set<unsigned int> loaded;
    std::set<unsigned int> emitters;
    std::map<unsigned int, int> refs;
    std::vector<std::string> log;
    ParticleEffectHandle made = 0;
    std::map<ParticleEffectHandle, unsigned int> flags;
    std::map<ParticleEffectHandle, const EParticleEffect*> clients;
    std::map<ParticleEffectHandle, EMat4> places;
    std::map<ParticleEffectHandle, const EVec3*> sortPos;
    std::map<ParticleEffectHandle, float> alpha;
};

EMat4 At(float x, float y, float z)
{
    EMat4 m;
    m.Translate(EVec3(x, y, z));
    return m;
}

void ExpectSameMatrix(const EMat4& a, const EMat4& b)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-5f) << r << "," << c;
}

// The services hold a pointer to this fixture's recorder. Each test's EParticleObj is a local and
// dies before TearDown, so its destructor can still release through the recorder.
class ParticleObj : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Node 0: an emitter on bone 2, sorted by its position, value 9;
        // node 1: no effect; node 2: an emitter following the owner; node
        // 3: an attachment of another type.
        effects.attachments[7] = {PersonAttachmentNode{kEmitter | kAlphaSort, 2, 9, 100},
                                  PersonAttachmentNode{kEmitter, 1, 0, 0},
                                  PersonAttachmentNode{kEmitter, kNoBone, 0, 200}, PersonAttachmentNode{2, 1, 0, 300}};
        // Known but without nodes, for the case where loading succeeds and there is nothing to
        // make.
        effects.attachments[8] = {};
        Effects::SetParticleObjServices(&effects);
    }
    void TearDown() override { Effects::SetParticleObjServices(nullptr); }

    RecordedEffects effects;
};

TEST_F(ParticleObj, ALoadedAttachmentGivesAnEffectForEachNodeWithAnEmitter)
{
    effects.loaded = {7};
    EParticleObj obj;
    ASSERT_TRUE(obj.CreateEffects(At(1, 2, 3), 0.0f, 7, false));
    // Four nodes give three effects: node 1 has effect id 0 and is skipped, so effects 0, 1 and 2
    // come from nodes 0, 2 and 3.
    ASSERT_EQ(obj.GetEffectCount(), 3);
    const EParticleEffect& first = *obj.GetEffect(0);
    EXPECT_EQ(first.GetEffectId(), 100u);
    EXPECT_EQ(first.GetAttachmentType(), kEmitter);
    EXPECT_EQ(first.GetValue(), 9);
    EXPECT_TRUE(first.UsesEmitterPosForAlphaSort());
    EXPECT_EQ(first.GetBone(), 2);
    ExpectSameMatrix(first.GetMatrix(), At(1, 2, 3));
    EXPECT_EQ(obj.GetEffect(1)->GetBone(), -1);
    EXPECT_FALSE(obj.GetEffect(1)->UsesEmitterPosForAlphaSort());
    // Only particle emitters are asked for.
    EXPECT_EQ(effects.log, (std::vector<std::string>{"request 100", "request 200"}));
    // One reference covers the whole attachment, however many effects it gave.
    EXPECT_EQ(effects.refs[7], 1);
}

TEST_F(ParticleObj, WithoutALoadedOrAFilledAttachmentNothingIsMadeOrHeld)
{
    EParticleObj obj;
    EXPECT_FALSE(obj.CreateEffects(EMat4(), 0.0f, 7, false));
    effects.loaded = {8};
    EXPECT_FALSE(obj.CreateEffects(EMat4(), 0.0f, 8, false));
    EXPECT_EQ(obj.GetEffectCount(), 0);
    EXPECT_EQ(effects.refs[7], 0);
    // Attachment 8 was loaded but empty, so a reference taken to look at it must have been given
    // back.
    EXPECT_EQ(effects.refs[8], 0);
}

TEST_F(ParticleObj, ADeferredAttachmentMakesItsEffectsOnceItArrives)
{
    EAnimController controller;
    EParticleObj obj;
    // A deferred request succeeds although nothing is loaded yet; the updates below look for its
    // arrival.
    EXPECT_TRUE(obj.CreateEffects(At(4, 0, 0), 0.0f, 7, true));
    EXPECT_EQ(effects.refs[7], 1);
    obj.UpdateEffectPosAndAlphaFade(controller, 0.0f, EMat4(), nullptr, 1.0f);
    EXPECT_TRUE(obj.IsWaitingForAttachment());
    EXPECT_EQ(obj.GetEffectCount(), 0);

    effects.loaded = {7};
    obj.UpdateEffectPosAndAlphaFade(controller, 0.0f, EMat4(), nullptr, 1.0f);
    EXPECT_FALSE(obj.IsWaitingForAttachment());
    ASSERT_EQ(obj.GetEffectCount(), 3);
    // The matrix given to CreateEffects is kept through the wait; the identity passed to the
    // updates does not replace it.
    ExpectSameMatrix(obj.GetEffect(0)->GetMatrix(), At(4, 0, 0));
    EXPECT_EQ(effects.refs[7], 1);
}

TEST_F(ParticleObj, EffectsAppearWhenTheirEmitterArrivesAndFollowTheOwner)
{
    effects.loaded = {7};
    EAnimController controller; // no skeleton: every effect follows the owner
    EParticleObj obj;
    ASSERT_TRUE(obj.CreateEffects(EMat4(), 0.0f, 7, false));
    const EVec3 centre(0, 1, 0);
    obj.UpdateEffectPosAndAlphaFade(controller, 0.0f, At(5, 0, 0), &centre, 0.5f);
    EXPECT_EQ(effects.made, 0u);

    // Only the second effect's emitter arrives, so that effect gets handle 1. The first gets
    // handle 2 when emitter 100 follows.
    effects.emitters = {200};
    obj.UpdateEffectPosAndAlphaFade(controller, 0.0f, At(5, 0, 0), &centre, 0.5f);
    ASSERT_EQ(effects.made, 1u);
    EXPECT_EQ(effects.clients[1], obj.GetEffect(1));
    // Made hidden, then shown where it is placed.
    EXPECT_EQ(effects.flags[1], 0xFFFFu);
    ExpectSameMatrix(effects.places[1], At(5, 0, 0));
    EXPECT_EQ(effects.sortPos[1], &centre);
    EXPECT_FLOAT_EQ(effects.alpha[1], 0.5f);

    effects.emitters = {100, 200};
    obj.UpdateEffectPosAndAlphaFade(controller, 0.0f, At(6, 0, 0), nullptr, 1.0f);
    EXPECT_EQ(effects.made, 2u);
    // Without nodes the bone's effect takes the owner's matrix too.
    ExpectSameMatrix(effects.places[2], At(6, 0, 0));
    ExpectSameMatrix(effects.places[1], At(6, 0, 0));
}

TEST_F(ParticleObj, CreatingTheEffectClearsItsShownFlagsUntilItIsPlaced)
{
    effects.loaded = {7};
    effects.emitters = {200};
    EParticleObj obj;
    ASSERT_TRUE(obj.CreateEffects(EMat4(), 0.0f, 7, false));
    // The update creates and places in one call. Calling the two steps directly, past the const
    // accessor, lets the test look at the flags in between.
    EParticleEffect& effect = const_cast<EParticleEffect&>(*obj.GetEffect(1));
    ASSERT_TRUE(effect.UpdateParticleEffectLoad());
    // 0xFFFF without 0xC00 leaves 0xF3FF; SetPos then puts the two bits back.
    EXPECT_EQ(effects.flags[1], 0xFFFFu & ~0xC00u);
    effect.SetPos(At(1, 0, 0), nullptr);
    EXPECT_EQ(effects.flags[1], 0xFFFFu);
    // A node of another type never makes an effect.
    EXPECT_FALSE(const_cast<EParticleEffect&>(*obj.GetEffect(2)).UpdateParticleEffectLoad());
}

TEST_F(ParticleObj, ReplacedOrDestroyedEffectsStopAndLetTheirResourcesGo)
{
    effects.loaded = {7, 9};
    effects.attachments[9] = {PersonAttachmentNode{kEmitter, kNoBone, 0, 400}};
    effects.emitters = {200};
    EAnimController controller;
    {
        EParticleObj obj;
        ASSERT_TRUE(obj.CreateEffects(EMat4(), 0.0f, 7, false));
        obj.UpdateEffectPosAndAlphaFade(controller, 0.0f, EMat4(), nullptr, 1.0f);
        // Drops the first requests, so the log holds just what the replacement does.
        effects.log.clear();
        ASSERT_TRUE(obj.CreateEffects(EMat4(), 0.0f, 9, false));
        // The made effect finishes and goes, its emitter at once; the one
        // still being asked for is let go by the loader.
        EXPECT_EQ(effects.flags[1] & 0x1400u, 0x1400u);
        // The old effects go in index order before the new emitter is requested. Effect 2 has
        // another type and leaves no entry.
        EXPECT_EQ(effects.log, (std::vector<std::string>{"release later 100", "stop 1", "release 200", "request 400"}));
        EXPECT_EQ(effects.refs[7], 0);
        EXPECT_EQ(effects.refs[9], 1);
    }
    EXPECT_EQ(effects.refs[9], 0);
    EXPECT_EQ(effects.log.back(), "release later 400");
}

// An effect on a bone follows the bone of the person's skeleton.
class ParticleObjOnABone : public animpersontest::Animators
{
protected:
    std::vector<animpersontest::AnimSpec> Animations() override { return {{"still", 2, false, {}}}; }
    void SetUp() override
    {
        Animators::SetUp();
        effects.attachments[7] = {PersonAttachmentNode{kEmitter, 2, 0, 100},
                                  PersonAttachmentNode{kEmitter, 120, 0, 200}};
        effects.loaded = {7};
        effects.emitters = {100, 200};
        Effects::SetParticleObjServices(&effects);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, while the recorder still exists.
        Effects::SetParticleObjServices(nullptr);
        Animators::TearDown();
    }
    RecordedEffects effects;
};

TEST_F(ParticleObjOnABone, TakesTheBonesOrientationAndTheIdentityBeyondTheSkeleton)
{
    cXPerson* person = Spawned(40);
    EAnimController* controller = Animator(person)->GetAnimController();
    ASSERT_NE(controller, nullptr);
    // Bone 2 must lie inside the skeleton and bone 120 outside it, or the two expectations at the
    // end would not test different cases.
    ASSERT_GT(controller->GetNodeCount(), 2);
    ASSERT_LT(controller->GetNodeCount(), 120);
    controller->ClearLastComputeFrame();
    controller->Compute(At(3, 0, 1));

    EParticleObj obj;
    ASSERT_TRUE(obj.CreateEffects(EMat4(), 0.0f, 7, false));
    // The owner's matrix differs from both expected results, so an effect that wrongly followed
    // the owner would fail here.
    obj.UpdateEffectPosAndAlphaFade(*controller, 0.0f, At(9, 9, 9), nullptr, 1.0f);
    EMat4 bone;
    controller->CalcNodeOrient(2, bone);
    ExpectSameMatrix(effects.places[1], bone);
    ExpectSameMatrix(effects.places[2], EMat4());
}

} // namespace

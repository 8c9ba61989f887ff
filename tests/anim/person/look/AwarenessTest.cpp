#include "anim/person/look/AwarenessManager.h"
#include "tests/anim/person/RouteFixture.h"

#include "simulation/person/influence/PassiveInfluenceMap.h"
#include "simulation/person/influence/PassiveInfluenceSystem.h"
#include "simulation/person/influence/PassiveInfluenceTuning.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/PersonManagers.h"
#include "tools/disc/gamedata/PassiveInfluenceWriter.h"

#include <cmath>
#include <cstdlib>

namespace
{

using animpersontest::Id;
using animpersontest::kRoutePi;

constexpr float kDeg = kRoutePi / 180.0f;
// The influence tuning: a television that teaches skill 4 at 12 points an
// hour.
constexpr unsigned short kTelevision = 3;

// A person on the lot at (4, 8) facing +x with its idle playing, and a lamp
// to look at. The test rig's head is node 4 and its spine node 1.
class Looks : public animpersontest::Routes
{
protected:
    std::vector<animpersontest::AnimSpec> Animations() override
    {
        auto anims = Routes::Animations();
        anims.push_back({"hungry", 30, false, {}});
        return anims;
    }
    void SetUp() override
    {
        Routes::SetUp();
        std::vector<tavsdisc::PassiveInfluenceSourceRow> rows(3);
        rows[0].id = 1;
        rows[1].id = 2;
        rows[2].id = kTelevision;
        rows[2].moodlets = {70, 5};
        rows[2].skill = 4;
        rows[2].points = 12;
        ASSERT_TRUE(compiled.Compile(tavsdisc::PassiveInfluenceSource(rows))) << compiled.Error();
        ASSERT_TRUE(Simulation::PassiveInfluenceTuning::GetInstance().Initialize(&compiled.Tables()));
        map = std::make_unique<Simulation::PassiveInfluenceMap>(32, 32);
        system = std::make_unique<Simulation::PassiveInfluenceSystem>();
        Table(GlobalSkillTables::kMiscOther, {{320, Id("hungry")}});
        person->SetData(kFieldDirection, 2);
        ASSERT_TRUE(person->Place(animpersontest::At(4.0f, 8.0f), 1, nullptr, 0));
        animator->Teleport(EVec3(64.0f, 128.0f, 0.0f));
        animator->SetFacing(0.0f);
        animator->SetBoneIndex(SAnimator2::kHead, 4);
        animator->SetBoneIndex(SAnimator2::kLookAt2, 1);
        look = animator->GetAwarenessManager();
        ASSERT_NE(look, nullptr);
        look->Init(animator, controller);
        Hold("idle");
        Hold("hungry");
        controller->SetTrackAnim(SAnimator2::kIdleTrack, Id("idle"), -1, -1.0f, nullptr);
        lamp = Add(regtest::kLamp);
    }
    void TearDown() override
    {
        system.reset();
        map.reset();
        Simulation::PassiveInfluenceTuning::GetInstance().Clear();
        Routes::TearDown();
    }
    // The lamp at a distance (tiles) and angle (counter-clockwise of the
    // person's facing).
    void LampAt(float distance, float degrees)
    {
        const float a = degrees * kDeg;
        lamp->SetLocation(FTilePt(static_cast<int>(std::lround(64.0f + 16.0f * distance * std::cos(a))),
                                  static_cast<int>(std::lround(128.0f - 16.0f * distance * std::sin(a)))));
    }
    // One pose evaluation of the look's procedure over a still skeleton.
    void Pose()
    {
        EACNodeState nodes[5];
        pose[0] = pose[1] = EQuat();
        AwarenessManager::AwarenessAnimateHeadLeadsMotion(reinterpret_cast<std::uintptr_t>(look),
                                                          controller->GetTrackFromFlag(AwarenessManager::kLookTrack),
                                                          EMat4(), nullptr, nodes);
        pose[0] = nodes[4].rotation;
        pose[1] = nodes[1].rotation;
    }

    tavsdisc::CompiledTableSet compiled;
    std::unique_ptr<Simulation::PassiveInfluenceMap> map;
    std::unique_ptr<Simulation::PassiveInfluenceSystem> system;
    AwarenessManager* look = nullptr;
    cXObject* lamp = nullptr;
    EQuat pose[2];
};

TEST_F(Looks, OnlyWhatIsNearAndInFrontIsLookedAt)
{
    const float top = lamp->GetObjectBoundingBox().max.z;
    // Up or down from the looker's eyes (this rig's head is at its feet).
    const float head = controller->CalcNodePos(4).z;
    const struct
    {
        const char* name;
        float distance;
        float degrees;
        bool looked;
        bool pitched; // the pitch follows (within 50 degrees up or down)
    } cases[] = {
        {"ahead", 3.0f, 0.0f, true, true},
        {"just within 15 tiles", 14.5f, 0.0f, true, true},
        {"15 tiles and more", 15.5f, 0.0f, false, true},
        {"100 degrees to the left", 3.0f, 100.0f, true, true},
        {"100 degrees to the right", 3.0f, -100.0f, true, true},
        {"beyond 110 degrees to the left", 3.0f, 120.0f, false, true},
        {"beyond 110 degrees to the right", 3.0f, -120.0f, false, true},
        {"behind", 3.0f, 180.0f, false, true},
        {"so near that its top is over 50 degrees up", 0.375f, 0.0f, true, false},
    };
    for (const auto& c : cases)
    {
        LampAt(c.distance, c.degrees);
        EXPECT_EQ(look->SetAwarenessTargetAngle(lamp), c.looked) << c.name;
        const EVec3& target = look->GetTargetAngles();
        if (c.distance >= 15.0f)
        {
            EXPECT_EQ(target, EVec3()) << c.name << ": nothing is aimed at that far";
            continue;
        }
        EXPECT_NEAR(target.z, c.looked ? c.degrees * kDeg : 0.0f, 0.02f) << c.name;
        const float distance = person->CalcShortDistance(lamp);
        EXPECT_NEAR(target.x, c.pitched ? std::atan2(top - head, distance) : 0.0f, 1e-4f) << c.name;
    }
}

// A rig standing up along z, its head 1.6 over its feet: a lamp's top below
// the eyes is looked down at, not up at as a height above the ground would
// have it; too steep a look down is not attempted.
class TallLooks : public Looks
{
protected:
    std::string Rig() override
    {
        return "node root -1 0 0 0\n"
               "node spine 0 0 0 1\n"
               "node l_arm 1 -0.3 0 1.4\n"
               "node r_arm 1 0.3 0 1.4\n"
               "node head 1 0 0 1.6\n";
    }
};

TEST_F(TallLooks, ALampTopBelowTheEyesIsLookedDownAt)
{
    const float head = controller->CalcNodePos(4).z;
    const float top = lamp->GetObjectBoundingBox().max.z;
    ASSERT_GT(head, top + 0.5f);
    const struct
    {
        const char* name;
        float distance;
        bool pitched;
    } cases[] = {{"three tiles off", 3.0f, true}, {"so near that the look down is over 50 degrees", 0.625f, false}};
    for (const auto& c : cases)
    {
        LampAt(c.distance, 0.0f);
        EXPECT_TRUE(look->SetAwarenessTargetAngle(lamp)) << c.name;
        const float distance = person->CalcShortDistance(lamp);
        const float want = c.pitched ? std::atan2(top - head, distance) : 0.0f;
        EXPECT_NEAR(look->GetTargetAngles().x, want, 1e-4f) << c.name;
        if (c.pitched)
        {
            EXPECT_LT(look->GetTargetAngles().x, 0.0f) << c.name;
        }
    }
}

TEST_F(Looks, TheHeadTurnsAtPiASecondToItsLimitsAndTheSpineTakesTheRest)
{
    ASSERT_TRUE(look->SetAwareOfObject(lamp));
    EXPECT_FALSE(look->SetAwareOfObject(person)) << "one object at a time";
    EXPECT_FALSE(look->SetAwareOfObject(nullptr));
    LampAt(0.625f, 100.0f);
    look->UpdateAwarenessAngle(SAnimator2::kAnimStateTreeIdle);
    ASSERT_TRUE(look->GetFlags() & AwarenessManager::kLookActive);
    look->HandleAwarenessAnimations(SAnimator2::kAnimStateTreeIdle);
    const EACTrack* track = controller->GetTrackFromFlag(AwarenessManager::kLookTrack);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->m_procPose, &AwarenessManager::AwarenessAnimateHeadLeadsMotion);
    const EVec3 target = look->GetTargetAngles();
    ASSERT_GT(target.x, 0.6f) << "a top this near is higher than the head pitches";
    ASSERT_NEAR(target.z, 100.0f * kDeg, 0.03f);

    // At 0.1 s a pose the angles move by pi / 10, never past the target.
    _dt = 0.1f;
    for (int i = 1; i <= 6; ++i)
    {
        Pose();
        const float moved = 0.1f * kRoutePi * static_cast<float>(i);
        EXPECT_FLOAT_EQ(look->GetCurrentAngles().z, std::min(moved, target.z)) << i;
        EXPECT_FLOAT_EQ(look->GetCurrentAngles().x, std::min(moved, target.x)) << i;
    }
    EXPECT_EQ(look->GetCurrentAngles(), target) << "stopped on the target";
    // The head is turned 70 degrees and pitched 0.6 at most; the spine
    // takes the rest.
    const auto expectRotation = [](const EQuat& got, float pitch, float yaw, const char* what) {
        EQuat want;
        want.Set(pitch, yaw, 0.0f);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], want[i], 1e-4f) << what << " " << i;
    };
    expectRotation(pose[0], 0.6f, 70.0f * kDeg, "head");
    expectRotation(pose[1], target.x - 0.6f, target.z - 70.0f * kDeg, "spine");

    // Cleared, the angles go back to rest and the procedure is taken off.
    EXPECT_TRUE(look->ClearAwareOfObject(lamp));
    EXPECT_EQ(look->GetAwareOfObject(), nullptr);
    for (int i = 0; i < 10; ++i)
        Pose();
    EXPECT_EQ(look->GetCurrentAngles(), EVec3());
    EXPECT_FALSE(look->GetFlags() & AwarenessManager::kLookActive);
    look->HandleAwarenessAnimations(SAnimator2::kAnimStateTreeIdle);
    EXPECT_FALSE(track->IsActive());
}

TEST_F(Looks, NoLookWhileBusyOrOffTheLandAndAKilledObjectFreezes)
{
    LampAt(3.0f, 30.0f);
    ASSERT_TRUE(look->SetAwareOfObject(lamp));
    const struct
    {
        const char* name;
        int state;
        short locomotion;
        bool looks;
    } cases[] = {
        {"idling on land", SAnimator2::kAnimStateTreeIdle, 0, true},
        {"a skill of the tree plays", SAnimator2::kAnimStateTreeSkill, 0, false},
        {"swimming", SAnimator2::kAnimStateTreeIdle, 1, false},
        {"kite surfing", SAnimator2::kAnimStateTreeIdle, 2, false},
        {"in a vehicle", SAnimator2::kAnimStateTreeIdle, 3, false},
    };
    for (const auto& c : cases)
    {
        person->SetPersonData(cXPerson::kWaterStateEntry, c.locomotion);
        EXPECT_EQ(look->ShouldAwarenessBeActive(c.state), c.looks) << c.name;
    }
    person->SetPersonData(cXPerson::kWaterStateEntry, 0);
    controller->StopAllTracks();
    EXPECT_FALSE(look->ShouldAwarenessBeActive(SAnimator2::kAnimStateTreeIdle)) << "nothing executes";

    // Killed, the object keeps being held but is no longer aimed at.
    EXPECT_TRUE(look->SetAwareOfObjectKilled(lamp));
    EXPECT_FALSE(look->SetAwareOfObjectKilled(person)) << "not the held object";
    EXPECT_TRUE(look->GetFlags() & AwarenessManager::kObjectKilled);
    look->UpdateAwarenessAngle(SAnimator2::kAnimStateTreeIdle);
    EXPECT_EQ(look->GetAwareOfObject(), lamp);
    EXPECT_FALSE(look->GetFlags() & AwarenessManager::kLookActive);
}

// A deleted object is never read again through the pointer the look held.
TEST_F(Looks, ADeletedObjectIsNotAimedAt)
{
    controller->SetTrackAnim(SAnimator2::kIdleTrack, Id("idle"), -1, -1.0f, nullptr);
    LampAt(3.0f, 0.0f);
    ASSERT_TRUE(animator->SetAwareOfObject(lamp));
    registry.KillObject(lamp->GetID());
    lamp = nullptr;
    look->UpdateAwarenessAngle(SAnimator2::kAnimStateTreeIdle);
    EXPECT_FALSE(look->GetFlags() & AwarenessManager::kLookActive);
    EXPECT_EQ(look->GetTargetAngles(), EVec3());
}

TEST_F(Looks, AnInfluenceIsFeltAndItsSourceLookedAtUnlessPaused)
{
    LampAt(1.0f, 45.0f);
    ASSERT_TRUE(system->AddObjectToMap(lamp, 0, 3, 3, 0, 0, 0, {99, 1}, 0, PassiveInfluencePerson::kNoLimitation));
    simulator.SetTicks(100);
    town.log.Clear();
    look->AwarenessCheck(SAnimator2::kAnimStateTreeIdle);
    EXPECT_EQ(town.log.Count("PassiveMoodlets 99/1"), 1);
    EXPECT_EQ(look->GetAwareOfObject(), lamp);
    EXPECT_TRUE(look->GetFlags() & AwarenessManager::kInfluenceObject);
    EXPECT_TRUE(look->GetFlags() & AwarenessManager::kLookActive);
    EXPECT_NEAR(look->GetTargetAngles().z, 45.0f * kDeg, 0.05f);
    EXPECT_EQ(look->GetLastCheckTicks(), 100);

    // Paused: nothing is felt, but the look still follows the source.
    simulator.SetGlobal(cSimulator::kGlobalPauseBits, 1);
    simulator.SetTicks(200);
    town.log.Clear();
    LampAt(1.0f, -30.0f);
    look->AwarenessCheck(SAnimator2::kAnimStateTreeIdle);
    EXPECT_EQ(town.log.Count("PassiveMoodlets"), 0);
    EXPECT_NEAR(look->GetTargetAngles().z, -30.0f * kDeg, 0.05f);
    EXPECT_EQ(look->GetLastCheckTicks(), 200);
    simulator.SetGlobal(cSimulator::kGlobalPauseBits, 0);

    // Out of its reach, the influence is left and so is its source.
    animator->Teleport(EVec3(16.0f * 10.0f, 16.0f * 14.0f, 0.0f));
    ASSERT_TRUE(person->Place(animpersontest::At(10.0f, 14.0f), 1, nullptr, 0));
    look->AwarenessCheck(SAnimator2::kAnimStateTreeIdle);
    EXPECT_EQ(look->GetAwareOfObject(), nullptr);
    EXPECT_TRUE(look->GetFlags() & AwarenessManager::kRemoveLook);
}

// The skill an influence teaches is worth the game hours since the last
// check; an animator made in a running game is owed nothing from before.
TEST_F(Looks, TheFirstCheckGrantsNoSkillEvenLateInTheGame)
{
    LampAt(1.0f, 0.0f);
    ASSERT_TRUE(system->AddObjectToMap(lamp, 3, 3, kTelevision, PassiveInfluencePerson::kNoLimitation));
    simulator.SetTicks(90000);
    cXPerson* late = Spawned(61);
    ASSERT_TRUE(late->Place(animpersontest::At(4.0f, 8.0f), 1, nullptr, 0));
    auto* lateLook = Animator(late)->GetAwarenessManager();
    ASSERT_NE(lateLook, nullptr);
    EXPECT_EQ(lateLook->GetLastCheckTicks(), 90000);
    town.log.Clear();
    lateLook->AwarenessCheck(SAnimator2::kAnimStateTreeIdle);
    EXPECT_EQ(town.log.Count("PassiveSkills 4+0.000000"), 1);
    // 900 ticks of 2 seconds: half an hour at 12 points an hour.
    simulator.SetTicks(90900);
    town.log.Clear();
    lateLook->AwarenessCheck(SAnimator2::kAnimStateTreeIdle);
    EXPECT_EQ(town.log.Count("PassiveSkills 4+6.000000"), 1);
    late->DestroyInstance();
}

// The hunger kind's animation plays, and the next one waits three seconds
// after it has gone.
TEST_F(Looks, HungerAnimationsAreThreeSecondsApart)
{
    LampAt(1.0f, 0.0f);
    ASSERT_TRUE(system->AddObjectToMap(lamp, 4, 3, 3, 0, 0, 0, {99, 1}, 0, PassiveInfluencePerson::kNoLimitation));
    _dt = 0.1f;
    std::vector<float> starts;
    float now = 0.0f;
    bool playing = false;
    for (int i = 0; i < 150; ++i)
    {
        Frame();
        now += _dt;
        const EACTrack* overlay = controller->GetTrackFromFlag(AwarenessManager::kInfluenceTrack);
        const bool plays = overlay && overlay->IsActive() && overlay->m_animId == Id("hungry");
        if (plays && !playing)
            starts.push_back(now);
        playing = plays;
    }
    ASSERT_GE(starts.size(), 2u);
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], 3.0f) << i;
}

// A person of the town, whose record holds motives and traits: the trait
// that picks the influence's animation is drawn on every displayed frame.
class TraitLooks : public Looks
{
protected:
    void SetUp() override
    {
        Simulation::InstallPersonNeighborServices();
        Looks::SetUp();
        Simulation::CommodityManager* commodities = person->GetCommodityManager();
        ASSERT_NE(commodities, nullptr);
        for (int trait : {3, 11, 20})
            commodities->AddCommodity(Simulation::TraitKind(trait));
    }
    void TearDown() override
    {
        Looks::TearDown();
        SetNeighborServices(nullptr);
    }
};

// How often the look runs depends on the frame rate, so the trait it draws
// must not move the C library's generator, which the careers draw from: one
// seed gives one game at any frame rate.
TEST_F(TraitLooks, TheTraitDrawnForTheInfluenceAnimationLeavesTheCareersGeneratorAlone)
{
    LampAt(1.0f, 0.0f);
    ASSERT_TRUE(system->AddObjectToMap(lamp, 4, 3, 3, 0, 0, 0, {99, 1}, 0, PassiveInfluencePerson::kNoLimitation));
    std::vector<Simulation::CommodityKind> traits;
    person->GetCommodityManager()->GetTraits(traits);
    ASSERT_EQ(traits.size(), 3u);
    std::srand(7);
    const int first = std::rand();
    std::srand(7);
    _dt = 0.1f;
    town.log.Clear();
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_GT(town.log.Count("PassiveMoodlets 99/1"), 0) << "the influence reached the person";
    EXPECT_EQ(std::rand(), first);
}

TEST_F(Looks, TheInfluenceAnimationFollowsTheAnimationState)
{
    ASSERT_TRUE(look->StartPassiveInfluenceAnimation(Id("hungry")));
    EXPECT_FALSE(look->StartPassiveInfluenceAnimation(Id("hungry"))) << "one at a time";
    const EACTrack* overlay = controller->GetTrackFromFlag(AwarenessManager::kInfluenceTrack);
    ASSERT_NE(overlay, nullptr);
    const struct
    {
        const char* name;
        int state;
        short busy; // object data 2
        const float* factors;
        bool plays;
    } cases[] = {
        {"walking: upper body", SAnimator2::kAnimStateWalkRun, 0, AdultTavAnimator::s_UpperBodyIndexArray, true},
        {"idle and free: whole body", SAnimator2::kAnimStateTreeIdle, 0, nullptr, true},
        {"idle and busy: upper body", SAnimator2::kAnimStatePlayerIdle, 1, AdultTavAnimator::s_UpperBodyIndexArray,
         true},
        {"a tree skill stops it", SAnimator2::kAnimStateTreeSkill, 0, nullptr, false},
    };
    for (const auto& c : cases)
    {
        person->SetData(2, c.busy);
        look->HandlePassiveInfluenceAnimation(c.state);
        EXPECT_EQ((look->GetFlags() & AwarenessManager::kInfluencePlaying) != 0, c.plays) << c.name;
        if (c.plays)
        {
            EXPECT_EQ(overlay->m_blendFactors, c.factors) << c.name;
        }
        else
        {
            EXPECT_FLOAT_EQ(overlay->m_fade.target, 0.0f) << c.name << ": fading out";
        }
    }
    person->SetData(2, 0);
}

} // namespace

/*
 * Checks which animator class, rig and bone slots a person gets, and how the animator's update,
 * reset and copy behave. The factory and table tests build animators directly and look at them as
 * constructed. The AnimatorCore tests take theirs from spawned persons, so a controller and a rig
 * are already attached; they change the clock, flags, preloads or person data, run the animator,
 * then read its multipliers, flags and tracks. DemoWalk replaces the fixture's animation and rig
 * with the demo's own files and samples one walk cycle pose by pose.
 */
#include "tests/anim/person/AnimatorFixture.h"

#include "engine/resource/EResourceManager.h"
#include "simulation/person/presentation/HeadlessAnimator.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <typeinfo>

namespace
{

using animpersontest::Animators;
using animpersontest::AnimSpec;
using animpersontest::Id;

constexpr eTrackFlags kSkillTrack = 0x10;

TEST(AnimatorFactoryTypes, EachTypeGivesItsClassAndOthersNone)
{
    // Types 4 and -1 lie just outside the two ends of the valid range 0 to 3, and the factory must
    // answer them with null rather than a default class.
    const struct
    {
        int type;
        const std::type_info* klass;
    } cases[] = {
        {0, &typeid(AdultMaleTavAnimator)},
        {1, &typeid(AdultFemaleTavAnimator)},
        {2, &typeid(ChildAnimator)},
        {3, &typeid(BabyAnimator)},
        {4, nullptr},
        {-1, nullptr},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<SAnimator> animator(AnimatorFactory::GetSingleton()->CreateAnimator(c.type));
        if (!c.klass)
        {
            EXPECT_EQ(animator, nullptr) << c.type;
            continue;
        }
        ASSERT_NE(animator, nullptr) << c.type;
        // typeid gives the dynamic class only for an expression of a polymorphic type, so the
        // object is named through a reference first; typeid of the pointer would give the
        // pointer's type.
        const SAnimator& made = *animator;
        EXPECT_EQ(typeid(made), *c.klass) << c.type;
    }
}

// A person's step asks for the headless animator whatever animator it has;
// the answer for one class must not stick to the next class asked about.
TEST(AnimatorFactoryTypes, OnlyAHeadlessAnimatorIsTakenForOne)
{
    // A subclass must count as headless too, which a comparison of exact classes would get wrong.
    struct DerivedHeadless : HeadlessAnimator
    {
        using HeadlessAnimator::HeadlessAnimator;
    };
    std::unique_ptr<SAnimator> adult(AnimatorFactory::GetSingleton()->CreateAnimator(0));
    std::unique_ptr<SAnimator> child(AnimatorFactory::GetSingleton()->CreateAnimator(2));
    ASSERT_NE(adult, nullptr);
    ASSERT_NE(child, nullptr);
    HeadlessAnimator headless(0);
    DerivedHeadless derived(1);
    // The order matters: a class is asked about twice running and again after another class, so an
    // answer remembered from the call before shows up as a wrong pointer. Null comes last,
    // straight after a hit, and must still give null.
    const struct
    {
        SAnimator* animator;
        HeadlessAnimator* headless;
    } cases[] = {
        {adult.get(), nullptr}, {adult.get(), nullptr}, {&headless, &headless}, {adult.get(), nullptr},
        {child.get(), nullptr}, {&derived, &derived},   {&derived, &derived},   {child.get(), nullptr},
        {&headless, &headless}, {nullptr, nullptr},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(HeadlessOf(cases[i].animator), cases[i].headless) << i;
}

TEST(AnimatorFactoryTypes, AnAnimatorComesZeroFilledAndAlignedFromTheMainHeap)
{
    std::unique_ptr<SAnimator> animator(AnimatorFactory::GetSingleton()->CreateAnimator(0));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(animator.get()) % 16, 0u);
    // The bone slots and multipliers belong to SAnimator2, while the factory hands out the base
    // class, so the cast has to succeed before they can be read.
    const auto* made = dynamic_cast<const SAnimator2*>(animator.get());
    ASSERT_NE(made, nullptr);
    // The constructor's values, before any initialisation.
    EXPECT_EQ(made->GetTimeMultiplier(), 0.0f);
    // Both multipliers start at 0 and become 1 for a spawned person, as the rig test below
    // expects.
    EXPECT_EQ(made->GetPauseMultiplier(), 0.0f);
    EXPECT_EQ(made->GetFlags(), 0u);
    // An empty slot reads -1, not 0, although the memory comes zero-filled: 0 could be taken for a
    // node number, so the constructor has to write these.
    for (int slot = 0; slot < SAnimator2::kBoneSlots; ++slot)
        EXPECT_EQ(made->GetBoneIndex(slot), -1) << slot;
}

TEST(AnimatorTables, TheRequiredAnimationsAreTheCaseFoldedNameIds)
{
    EXPECT_EQ(BabyAnimator::s_lRequiredAnimations[19], EResourceManager::CalcId("b_idle_crib_y"));
    // The same entry is compared with the upper-case spelling, so the id must not depend on the
    // case of the name.
    EXPECT_EQ(BabyAnimator::s_lRequiredAnimations[19], EResourceManager::CalcId("B_IDLE_CRIB_Y"));
    EXPECT_EQ(BabyAnimator::s_lRequiredAnimations[0], EResourceManager::CalcId("A2B_CRIB_PULLOUT_Y"));
    EXPECT_EQ(BabyAnimator::s_lRequiredAnimations[25], EResourceManager::CalcId("a2b_soc_playwithbaby_y"));
    EXPECT_EQ(AdultTavAnimator::s_lRequiredAnimations[0], EResourceManager::CalcId("a_male_run"));
    EXPECT_EQ(ChildAnimator::s_lRequiredAnimations[5], EResourceManager::CalcId("c_walk"));
    EXPECT_EQ(AdultMaleTavAnimator::s_BoneTranslationIds[3], 34);
    EXPECT_EQ(AdultMaleTavAnimator::s_BoneTranslationData[5].z, 0.005f);
}

class AnimatorCore : public Animators
{
protected:
    // The second animation is named after entry 19 of the baby's required table, which the baby
    // test below selects through person data.
    std::vector<AnimSpec> Animations() override { return {{"idle", 30, true, {}}, {"b_idle_crib_y", 30, true, {}}}; }
};

TEST_F(AnimatorCore, EveryPersonGetsTheAnimatorOfItsAgeAndGenderOnItsRig)
{
    const struct
    {
        short stage;
        short gender;
        const std::type_info* klass;
        const char* rig;
    } cases[] = {
        {Neighbor::kAdult, 0, &typeid(AdultMaleTavAnimator), "AURIG_CONSOLE"},
        {Neighbor::kAdult, 1, &typeid(AdultFemaleTavAnimator), "AURIG_CONSOLE"},
        {Neighbor::kChild, 1, &typeid(ChildAnimator), "CURIG_CONSOLE"},
        {Neighbor::kBaby, 0, &typeid(BabyAnimator), "BRIG_CONSOLE"},
    };
    // Each row spawns a person of its own, so the ids must differ: 10 to 13 here.
    short id = 10;
    for (const auto& c : cases)
    {
        cXPerson* person = Spawned(id++, c.stage, c.gender);
        SAnimator2* animator = Animator(person);
        ASSERT_NE(animator, nullptr) << c.rig;
        EXPECT_EQ(typeid(*animator), *c.klass) << c.stage << " " << c.gender;
        // Person and animator must share one controller; with two, tracks set through one would
        // not show in the pose read from the other.
        EXPECT_EQ(person->GetAnimController(), animator->GetAnimController());
        ASSERT_NE(animator->GetAnimController()->GetCharacter(), nullptr);
        EXPECT_EQ(animator->GetAnimController()->GetCharacter()->GetResId(), Id(c.rig));
        EXPECT_EQ(animator->GetTimeMultiplier(), 1.0f);
        EXPECT_EQ(animator->GetPauseMultiplier(), 1.0f);
    }
}

TEST_F(AnimatorCore, BoneSlotsOfAdultsChildrenAndBabies)
{
    // The values are skeleton node numbers, with -1 for a slot that has no node. On the adult rig
    // slot 0 is node 56, the right hand, slot 1 is node 17, the left hand, and slot 2 is node 27,
    // the head.
    const int adult[SAnimator2::kBoneSlots] = {56, 17, 27, 2, 12, -1, -1, -1, -1, -1, 5, 9};
    const int baby[SAnimator2::kBoneSlots] = {2, 3, 8, 6, 7, -1, -1, -1, -1, -1, 5, 4};
    const SAnimator2* man = Animator(Spawned(20, Neighbor::kAdult, 0));
    const SAnimator2* child = Animator(Spawned(21, Neighbor::kChild, 0));
    const SAnimator2* infant = Animator(Spawned(22, Neighbor::kBaby, 0));
    for (int slot = 0; slot < SAnimator2::kBoneSlots; ++slot)
    {
        EXPECT_EQ(man->GetBoneIndex(slot), adult[slot]) << slot;
        // Children use the adult numbers, so the two rigs must keep their nodes in the same order.
        EXPECT_EQ(child->GetBoneIndex(slot), adult[slot]) << slot;
        EXPECT_EQ(infant->GetBoneIndex(slot), baby[slot]) << slot;
    }
    // Slot 12 comes after the twelve listed above, 0 to 11, and reads as empty.
    EXPECT_EQ(man->GetBoneIndex(12), -1);
}

TEST_F(AnimatorCore, ResetKeepsThePlayerControlBitOnly)
{
    SAnimator2* animator = Animator(Spawned(30));
    // The four values cover the low bit set and clear, with the other bits all set and all clear:
    // 0xFFFFFFFF must come back as 1 and 0xFFFFFFFE as 0.
    for (unsigned int flags : {0xFFFFFFFFu, 0xFFFFFFFEu, 0x1u, 0x0u})
    {
        animator->SetFlags(flags);
        // An event is put in the queue first, so that finding it empty afterwards shows that Reset
        // cleared it.
        animator->QueueAnimEvent(3);
        animator->Reset();
        EXPECT_EQ(animator->GetFlags(), flags & 0x1u) << std::hex << flags;
        EXPECT_FALSE(animator->DequeueAnimEvent(nullptr));
    }
}

TEST_F(AnimatorCore, APausedSimulatorSetsTheTrackSpeedsWhenThePauseBeginsAndWhenItEnds)
{
    cXPerson* person = Spawned(31);
    SAnimator2* animator = Animator(person);
    EAnimController* controller = animator->GetAnimController();
    Hold("idle");
    ASSERT_NE(controller->SetTrackAnim(kSkillTrack, Id("idle"), -1, -1.0f, nullptr), nullptr);
    animator->Update();
    EXPECT_EQ(controller->GetTrackSpeed(kSkillTrack), 1.0f);

    simulator.Pause();
    animator->Update();
    EXPECT_EQ(animator->GetTimeMultiplier(), 0.0f);
    EXPECT_EQ(controller->GetTrackSpeed(kSkillTrack), 0.0f);
    // While the pause lasts the speeds are left as they are.
    controller->SetTrackSpeed(kSkillTrack, 0.25f);
    animator->Update();
    EXPECT_EQ(controller->GetTrackSpeed(kSkillTrack), 0.25f);

    simulator.Resume();
    simulator.SetSpeedForMAKandCAP();
    animator->Update();
    EXPECT_EQ(animator->GetTimeMultiplier(), 1.0f);
    EXPECT_EQ(controller->GetTrackSpeed(kSkillTrack), 1.0f);
    // Neither 0.25 nor 0.5 is a value the multiplier takes here, so reading it back after an
    // update shows that the update wrote no speed. A speed set by other code therefore lasts until
    // the next change between paused and running.
    controller->SetTrackSpeed(kSkillTrack, 0.5f);
    animator->Update();
    EXPECT_EQ(controller->GetTrackSpeed(kSkillTrack), 0.5f);
}

TEST_F(AnimatorCore, OutstandingPreloadsFreezeAPersonUnlessItRoutes)
{
    SAnimator2* animator = Animator(Spawned(32));
    // Not on the disc: it never finishes loading.
    animator->AddPreloadedAnim(Id("nowhere"));
    animator->Update();
    EXPECT_EQ(animator->GetTimeMultiplier(), 0.0f);
    // Following a route lifts the freeze though the preload is still outstanding; ending the route
    // brings the freeze back.
    animator->BeginFollow(0.0f);
    animator->Update();
    EXPECT_EQ(animator->GetTimeMultiplier(), 1.0f);
    animator->EndFollow();
    animator->Update();
    EXPECT_EQ(animator->GetTimeMultiplier(), 0.0f);
    // Nothing has loaded here: emptying the list is enough to set the person going again.
    animator->ClearPreloadedAnims();
    animator->Update();
    EXPECT_EQ(animator->GetTimeMultiplier(), 1.0f);
}

TEST_F(AnimatorCore, AnUnspawnedPersonUpdatesOnlyWhenItAsksForOneUpdate)
{
    cXPerson* person = Spawned(33);
    SAnimator2* animator = Animator(person);
    spawner.UnregisterTav(person);
    // The pause makes an update visible: one that ran would turn the multiplier from 1 to 0.
    simulator.Pause();
    animator->Update();
    EXPECT_EQ(animator->GetTimeMultiplier(), 1.0f) << "left alone";
    // The flag is a request for a single update. Update clears it as it serves it, so the person
    // is left alone again afterwards.
    person->SetMiscFlag(0x2000, true);
    animator->Update();
    EXPECT_EQ(animator->GetTimeMultiplier(), 0.0f);
    EXPECT_FALSE(person->GetMiscFlag(0x2000));
}

TEST_F(AnimatorCore, ABabyPlaysTheAnimationOfItsPersonDataOnceItIsLoaded)
{
    services.display = &display;
    cXPerson* baby = Spawned(34, Neighbor::kBaby, 0);
    auto* animator = dynamic_cast<BabyAnimator*>(Animator(baby));
    ASSERT_NE(animator, nullptr);
    // Entry 0 of the person data is an index into the baby's required animations, and 19 is
    // b_idle_crib_y.
    baby->SetPersonData(0, 19);
    animator->handleAnimState();
    EXPECT_TRUE(display.drawn);
    EXPECT_EQ(animator->GetAnimController()->GetExecutingTrack(), nullptr) << "not loaded yet";
    Hold("b_idle_crib_y");
    // The first call started nothing because the animation was not in memory. The handler has to
    // be called again after the load, since the load by itself starts no track.
    animator->handleAnimState();
    const EACTrack* track = animator->GetAnimController()->GetExecutingTrack();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->m_animId, Id("b_idle_crib_y"));
}

TEST_F(AnimatorCore, CopyFromTakesThePlacementAndThePlayerControl)
{
    SAnimator2* from = Animator(Spawned(35));
    from->SetPlayerControl(true);
    from->Teleport(EVec3(16.0f, 32.0f, 0.0f));
    std::unique_ptr<SAnimator> to(AnimatorFactory::GetSingleton()->CreateAnimator(1));
    auto* copy = dynamic_cast<SAnimator2*>(to.get());
    // The copy is initialised for the same person before it takes over the state of the other
    // animator.
    copy->Initialize(from->GetPerson());
    copy->CopyFrom(*static_cast<SAnimator*>(from));
    EXPECT_TRUE(copy->GetPlayerControl());
    EXPECT_FALSE(copy->IsSimulatorControlled());
}

// The demo's own adult rig and walk cycles, whose travel is on the pelvis.
std::string ContentText(const std::string& path)
{
    // The whole file is read in one go. A file that cannot be opened yields an empty string, not
    // an exception.
    std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A walk cycle of the demo on its own rig: the adult's walk on the adult
// rig, the child's on the child's.
struct WalkCase
{
    short stage;
    // The name serves three times: as the file name without its extension, as the resource id and
    // as the name of the test.
    const char* anim;
    const char* rig;
    // The cycle's travel, as its file gives it.
    float travel;
};

void PrintTo(const WalkCase& walk, std::ostream* out)
{
    *out << walk.anim;
}

class DemoWalk : public Animators, public testing::WithParamInterface<WalkCase>
{
protected:
    std::vector<AnimSpec> Animations() override
    {
        // The text is kept in a member because the spec holds a bare pointer into it; a local
        // string would be gone by the time the fixture reads it.
        walk = ContentText(std::string("animations/") + GetParam().anim + ".anim");
        // 31 frames number 0 to 30, so frame 30 is the end of the cycle, at position 1.
        return {{GetParam().anim, 31, true, {}, false, walk.c_str()}};
    }
    std::string Rig() override { return ContentText(std::string("characters/") + GetParam().rig + ".skeleton"); }

    std::string walk;
};

// The route carries a walker along; the walk cycle only moves its limbs. Its
// pelvis stays over the person's place through the whole cycle (the cycle's
// travel, which gives the walk's speed, is not added to the route's), while
// the feet move to and fro about it: a foot on the ground moves back as fast
// as the route carries the body forward, so that it stays where it stepped.
TEST_P(DemoWalk, AWalkersBodyStaysOverItsPlaceAndItsFootWhereItStepped)
{
    constexpr eTrackFlags kWalkRunTrack = 0x2;
    const WalkCase& w = GetParam();
    SAnimator2* animator = Animator(Spawned(40, w.stage));
    ASSERT_NE(animator, nullptr);
    EAnimController* controller = animator->GetAnimController();
    controller->Enable(true, EMat4());
    EACTrack* track = controller->SetTrackAnim(kWalkRunTrack, Id(w.anim), 0, 0.0f, nullptr);
    ASSERT_NE(track, nullptr);
    float farthest = 0.0f;
    float footTravel = 0.0f;
    float slide = 0.0f;
    float lift = 0.0f;
    float plantedAt = 0.0f;
    // Every third frame gives eleven poses, from position 0 to 1 in steps of 0.1.
    for (int frame = 0; frame <= 30; frame += 3)
    {
        controller->SetTrackPos(track, static_cast<float>(frame) / 30.0f, false);
        controller->Compute(EMat4(), 1000 + frame);
        const EVec3 pelvis = controller->CalcNodePos(1);
        // Only the distance over the ground counts; the pelvis may bob up and down.
        farthest = std::max(farthest, std::hypot(pelvis.x, pelvis.y));
        const EVec3 foot = controller->CalcNodePos(8);
        footTravel = std::max(footTravel, std::fabs(foot.y));
        // The left foot, forward at the cycle's start, carries the body for
        // the first half (its heel rising at the end of it): on the ground
        // it keeps its place.
        const float carried = w.travel * static_cast<float>(frame) / 30.0f;
        if (frame == 0)
            plantedAt = foot.y + carried;
        if (frame <= 15)
            slide = std::max(slide, std::fabs(foot.y + carried - plantedAt));
        if (frame <= 12)
            lift = std::max(lift, foot.z);
    }
    // Were the cycle's travel added to the pose, the pelvis would end 1.8 or 1.5 away, far beyond
    // this bound.
    EXPECT_LT(farthest, 0.02f);
    EXPECT_GT(footTravel, 0.2f) << "the feet step";
    EXPECT_LT(slide, 0.1f) << "the planted foot slides";
    EXPECT_LT(lift, 0.1f) << "the planted foot leaves the ground";
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoWalk,
                         testing::Values(WalkCase{Neighbor::kAdult, "a_walk", "AURIG_CONSOLE", 1.8f},
                                         WalkCase{Neighbor::kChild, "C_WALK", "CURIG_CONSOLE", 1.5f}),
                         [](const testing::TestParamInfo<WalkCase>& row) { return std::string(row.param.anim); });

} // namespace

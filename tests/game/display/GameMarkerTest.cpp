// The player's stand-in interactor over live mode's frame: the marker
// follows the selected tav's overhead point (its animator's bone 2), in the
// follow state, once a frame however often the frame is told.
#include "anim/person/core/SAnimator2.h"
#include "game/display/GameOverhead.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/pointer/DirectInteractor.h"
#include "interactors/pointer/TavInteractor.h"
#include "presentation/house/ITavInstance.h"
#include "presentation/overhead/Glimmet.h"
#include "presentation/overhead/OverheadTav.h"
#include "tests/anim/person/AnimatorFixture.h"

#include <gtest/gtest.h>

namespace
{

class OverheadInstance : public ITavInstance, public OverheadTav
{
public:
    void SetGlimmetState(int state) override { m_state = state; }
    int GetGlimmetState() const override { return m_state; }
    void SetSkillMeterRenderer(ESpriteRender* sprite) override { m_meter = sprite; }
    ESpriteRender* GetSkillMeterRenderer() const override { return m_meter; }

private:
    int m_state = 0;
    ESpriteRender* m_meter = nullptr;
};

class GameMarker : public animpersontest::Animators
{
protected:
    std::vector<animpersontest::AnimSpec> Animations() override { return {{"a_idle", 30, true, {}}}; }
    void SetUp() override
    {
        Animators::SetUp();
        GameOverhead::Start();
    }
    void TearDown() override
    {
        GameOverhead::Stop();
        for (cXPerson* person : persons)
            person->SetInstance(nullptr);
        Animators::TearDown();
    }

    // A spawned person with an overhead display whose overhead point is the
    // rig's node `head` (the fixture's persons all stand at one place, so
    // the second names another node to tell the two points apart).
    cXPerson* Standing(short id, OverheadInstance& instance, int head)
    {
        cXPerson* person = Spawned(id);
        person->SetInstance(&instance);
        Animator(person)->SetBoneIndex(SAnimator2::kHead, head);
        persons.push_back(person);
        return person;
    }

    // The persons' animators place them with a loaded model, each posed
    // as if seen: their heads follow.
    void Animate()
    {
        services.display = &display;
        display.loaded = true;
        for (cXPerson* person : persons)
        {
            services.selected = person;
            Animator(person)->GetAnimController()->Update(nullptr, nullptr, EVec3(1.0f, 1.0f, 1.0f));
            Animator(person)->Update();
        }
    }

    static EVec3 Head(cXPerson* person)
    {
        EVec3 head;
        EXPECT_TRUE(Animator(person)->GetBonePos(2, head));
        return head;
    }

    std::vector<cXPerson*> persons;
};

TEST_F(GameMarker, FollowsTheSelectedTavsHeadOnceAFrame)
{
    OverheadInstance firstDisplay;
    OverheadInstance secondDisplay;
    cXPerson* first = Standing(1, firstDisplay, 4);
    cXPerson* second = Standing(2, secondDisplay, 3);
    Animate();
    ASSERT_NE(Head(first), Head(second));
    world.selected = first;
    GameOverhead::EnterLiveMode();
    Glimmet* marker = Glimmet::GetGlimmet();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetOwner(), &firstDisplay) << "live mode hands the marker to the selection";

    marker->SetState(kGlimmetMotionFall);
    GameOverhead::Frame(0.1f);
    EXPECT_EQ(marker->GetState(), kGlimmetMotionFollow);
    EXPECT_EQ(marker->GetPosition(), Head(first));
    EXPECT_TRUE(marker->GetModel()->IsRotating());
    EXPECT_TRUE(marker->GetModel()->IsBobbing());
    EXPECT_EQ(marker->GetFrameUpdates(), 1);
    // Another caller in the same frame leaves it where the frame put it.
    const EVec3 elsewhere(0.0f, 0.0f, 9.0f);
    marker->SetTargetPos(&elsewhere);
    marker->Update(0);
    EXPECT_EQ(marker->GetPosition(), Head(first));

    // The selection moves: the marker follows only once the new tav holds it.
    world.selected = second;
    GameOverhead::Frame(0.1f);
    EXPECT_EQ(marker->GetOwner(), &firstDisplay);
    EXPECT_EQ(marker->GetPosition(), Head(first)) << "not over a tav that does not hold it";
    GameOverhead::SelectionChanged(second);
    GameOverhead::Frame(0.1f);
    EXPECT_EQ(marker->GetOwner(), &secondDisplay);
    EXPECT_EQ(marker->GetPosition(), Head(second));

    GameOverhead::LeaveLiveMode();
    EXPECT_EQ(Glimmet::GetGlimmet(), nullptr);
    GameOverhead::Frame(0.1f);
}

// Direct control once a player steers, and the person-centred pointer, move
// the marker themselves: the frame leaves it to them. Direct control in a
// game nobody plays leaves it to the frame.
TEST_F(GameMarker, AnInteractorThatMovesTheMarkerHasItToItself)
{
    OverheadInstance tavDisplay;
    cXPerson* tav = Standing(1, tavDisplay, 4);
    Animate();
    world.selected = tav;
    GameOverhead::EnterLiveMode();
    Glimmet* marker = Glimmet::GetGlimmet();
    ASSERT_NE(marker, nullptr);
    using namespace InteractorModule;
    InstallDirectInteractor();
    InstallTavInteractor();
    const struct
    {
        const char* name;
        InteractorType slot;
        bool steered;
        bool followed;
    } rows[] = {
        {"direct control nobody steers", kDirectControl, false, true},
        {"direct control steered", kDirectControl, true, false},
        {"person-centred pointer", kTavInteractor, false, false},
    };
    for (const auto& row : rows)
    {
        DirectInteractor::SetStartsUnattended(true);
        InteractorManager* manager = InteractorManager::GetSingleton();
        InteractorManager::InteractorParams players{1, 1};
        manager->Initialize(players);
        Interactor::InteractorParams start;
        start.type = row.slot;
        start.player = 0;
        ASSERT_TRUE(manager->ChangeActiveInteractor(&start)) << row.name;
        manager->Update(0.0f);
        DirectInteractor::SetStartsUnattended(false);
        if (row.steered)
            manager->GetPlayerInteractor(0, kAnyInteractor)->ResetIdleTime();
        marker->SetState(kGlimmetMotionFall);
        GameOverhead::Frame(0.1f);
        EXPECT_EQ(marker->GetState(), row.followed ? kGlimmetMotionFollow : kGlimmetMotionFall) << row.name;
        ShutdownInteractorModule();
        InteractorManager::DestroySingleton();
    }
    InteractorManager::SetCreator(kDirectControl, nullptr);
    InteractorManager::SetCreator(kTavInteractor, nullptr);
    GameOverhead::LeaveLiveMode();
}

} // namespace

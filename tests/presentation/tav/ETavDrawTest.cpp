// How a person's display instance draws: what it files in the order table
// and what it draws at once, its lighting, the cursor ring and the switch
// between the marker and the skill meter.
#include "anim/controller/EAnimController.h"
#include "engine/core/EEngine.h"
#include "level/draw/ELevelDrawData.h"
#include "presentation/overhead/Glimmet.h"
#include "render/window/E3DWindow.h"
#include "simulation/base/tree/GameTime.h"
#include "tests/presentation/tav/TavFixture.h"

#include <cmath>

namespace tavtest
{
namespace
{

class Drawing : public Tavs
{
protected:
    void SetUp() override
    {
        Tavs::SetUp();
        tav = Displayed(1);
        RunUntilIdle({tav});
        data.Setup(&rc, nullptr, EVec3(0.0f, 0.0f, -1.0f));
    }
    // The level's frame: the pose, then the draw.
    void Frame()
    {
        tav->filed.clear();
        tav->DoAnimation();
        tav->Draw(data);
    }
    bool Drawn() const { return (tav->GetFlags() & ETav::kDrawnThisFrame) != 0; }

    RecordingTav* tav = nullptr;
    Context rc;
    ELevelDrawData data;
};

TEST_F(Drawing, TheFirstFrameAfterTheModelIsSetUpDrawsNothingAndTheSecondDraws)
{
    ASSERT_NE(tav->GetPerson()->GetAnimController()->GetCharacter(), nullptr);
    tav->InitModel();
    Frame();
    EXPECT_FALSE(Drawn());
    Frame();
    EXPECT_TRUE(Drawn());
}

TEST_F(Drawing, TheAlphaDecidesWhatIsFiledAndWhatIsDrawnAtOnce)
{
    Frame();
    tav->SetInstAlpha(0.5f);
    Frame();
    EXPECT_EQ(tav->filed, (std::vector<const EOrderTableData*>{&tav->GetBodyEntry(), &tav->GetPropEntry(),
                                                               &tav->GetOverheadEntry()}));
    EXPECT_TRUE(rc.lists.empty());

    tav->SetInstAlpha(1.0f);
    Frame();
    EXPECT_EQ(tav->filed, (std::vector<const EOrderTableData*>{&tav->GetCensorEntry(), &tav->GetOverheadEntry()}));
    // The body's callback set the morphing for the person and back on; the
    // props' callback handed the pose's matrices over.
    const int nodes = tav->GetPerson()->GetAnimController()->GetNodeCount();
    EXPECT_EQ(rc.morphing, (std::vector<bool>{false, true}));
    EXPECT_EQ(rc.lists, (std::vector<int>{nodes}));

    tav->SetInstAlpha(0.0f);
    Frame();
    EXPECT_TRUE(tav->filed.empty());
}

TEST_F(Drawing, ACensoredPersonDoesNotFade)
{
    Frame();
    tav->GetPerson()->SetPersonData(ETav::kFieldCensor, 1);
    tav->SetInstAlpha(0.5f);
    Frame();
    EXPECT_EQ(tav->GetInstAlpha(), 0.0f);
    EXPECT_TRUE(tav->filed.empty());
}

TEST_F(Drawing, AQueuedCommandHidesTheBodyUnlessTheOutfitIsChanging)
{
    Frame();
    // A command posted and not yet seen done.
    tav->UpdateTavModel();
    NewFrame();
    tav->Update();
    ASSERT_TRUE(tav->HasQueuedOperation());
    tav->SetIsChangingOutfit(false);
    Frame();
    EXPECT_FALSE(Drawn());
    tav->SetIsChangingOutfit(true);
    Frame();
    EXPECT_TRUE(Drawn());
    ETavsDataManager::FlushCommands();
}

TEST(TavLighting, TheAmbientIsRaisedToTheMinimumIntensity)
{
    struct Case
    {
        const char* what;
        EVec3 ambient;
        EVec3 expected;
    } const cases[] = {
        {"black becomes the minimum's grey", {0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.2f}},
        {"intensity 0.1 doubles", {0.1f, 0.1f, 0.1f}, {0.2f, 0.2f, 0.2f}},
        {"intensity 0.1 in one channel doubles it", {0.0f, 0.0f, 0.1f / 0.11f}, {0.0f, 0.0f, 0.2f / 0.11f}},
        {"at the minimum nothing changes", {0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f}},
        {"above it nothing changes", {0.5f, 0.4f, 0.3f}, {0.5f, 0.4f, 0.3f}},
    };
    for (const Case& c : cases)
    {
        ELights lights;
        lights.ambient.colour = c.ambient;
        lights.numDirLights = 1;
        lights.dirLights[0].colour = EVec3(1.0f, 1.0f, 1.0f);
        TavLightingTuning tuning;
        tuning.lightScale = 0.5f;
        ETav::TuneLights(lights, tuning);
        EXPECT_NEAR(lights.ambient.colour.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(lights.ambient.colour.y, c.expected.y, 1e-5f) << c.what;
        EXPECT_NEAR(lights.ambient.colour.z, c.expected.z, 1e-5f) << c.what;
        EXPECT_EQ(lights.dirLights[0].colour, EVec3(0.5f, 0.5f, 0.5f)) << c.what;
    }
}

TEST_F(Drawing, AGreenPersonIsLitGreenAndOthersAreTuned)
{
    Frame();
    // Outside a level the room gives no light: the minimum's grey.
    EXPECT_EQ(tav->GetBodyLights().ambient.colour, EVec3(0.2f, 0.2f, 0.2f));
    EXPECT_EQ(tav->GetPropLights().ambient.colour, EVec3(0.0f, 0.0f, 0.0f));
    tav->GetPerson()->GetNeighbor()->SetNeighborPersonData(42, 0x2);
    Frame();
    EXPECT_EQ(tav->GetBodyLights().ambient.colour, EVec3(0.8f, 1.8f, 0.65f));
    EXPECT_EQ(tav->GetPropLights().ambient.colour, EVec3(0.8f, 1.8f, 0.65f));
}

TEST_F(Drawing, TheMeterAskedForWhileShrinkingPopsInAgain)
{
    shell.holdsMarker = true;
    shell.dt = 0.1f;
    const auto advance = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            tav->UpdateGlimmet();
    };
    tav->SetGlimmetState(1);
    EXPECT_EQ(tav->GetGlimmetState(), ETav::kMarkerLeaving);
    advance(3);
    tav->DrawGlimmet(&rc);
    EXPECT_EQ(tav->GetGlimmetState(), ETav::kMeterArriving);
    EXPECT_EQ(tav->GetOverheadTimer(), 0.0f);

    EVec3 inner;
    EVec3 outer;
    struct Step
    {
        int frames;
        float scale;
        int state;
    } const popIn[] = {{2, 1.5f * 0.1f / 0.21f, ETav::kMeterArriving},
                       {2, 1.5f * 0.2f / 0.21f, ETav::kMeterArriving},
                       {1, 1.0f + 0.5f * (1.0f - 0.04f / 0.09f), ETav::kMeterArriving},
                       {2, 1.0f, ETav::kMeterAtRest}};
    shell.dt = 0.05f;
    for (const Step& step : popIn)
    {
        advance(step.frames);
        EXPECT_NEAR(tav->UpdateGlimmet(inner, outer), step.scale, 1e-4f);
        EXPECT_EQ(tav->GetGlimmetState(), step.state);
    }
    EXPECT_EQ(inner, SkillMeterParams::vSkillMeterColor);
    EXPECT_EQ(outer, SkillMeterParams::vSkillMeterColor * 1.2f);

    tav->SetGlimmetState(0);
    EXPECT_EQ(tav->GetGlimmetState(), ETav::kMeterLeaving);
    advance(2);
    EXPECT_NEAR(tav->UpdateGlimmet(inner, outer), 1.0f - 0.1f / 0.3f, 1e-4f);
    // Asked for again while shrinking: straight back to the pop-in.
    tav->SetGlimmetState(1);
    EXPECT_EQ(tav->GetGlimmetState(), ETav::kMeterArriving);
    EXPECT_EQ(tav->GetOverheadTimer(), 0.0f);

    tav->SetGlimmetState(10);
    EXPECT_EQ(tav->GetGlimmetState(), ETav::kOverheadOff);
    tav->SetGlimmetState(4);
    EXPECT_EQ(tav->GetGlimmetState(), ETav::kOverheadOff);
    tav->SetGlimmetState(0);
    EXPECT_EQ(tav->GetGlimmetState(), ETav::kMarkerReturning);
    advance(5);
    tav->DrawGlimmet(&rc);
    EXPECT_EQ(tav->GetGlimmetState(), ETav::kMarkerReturning);
    advance(2);
    tav->DrawGlimmet(&rc);
    EXPECT_EQ(tav->GetGlimmetState(), ETav::kMarker);
}

// The holder waits for its marker to leave and to come back; a tav without
// the marker has none to wait for.
TEST_F(Drawing, TheMarkersPhasesWaitForTheMarkerOnlyWhereItIs)
{
    shell.holdsMarker = true;
    shell.dt = 0.1f;
    tav->SetGlimmetState(1);
    tav->UpdateGlimmet();
    tav->DrawGlimmet(&rc);
    EXPECT_EQ(tav->GetGlimmetState(), ETav::kMarkerLeaving);

    shell.holdsMarker = false;
    tav->DrawGlimmet(&rc);
    EXPECT_EQ(tav->GetGlimmetState(), ETav::kMeterArriving);
    EXPECT_EQ(tav->GetOverheadTimer(), 0.0f);

    tav->SetGlimmetState(0);
    ASSERT_EQ(tav->GetGlimmetState(), ETav::kMarkerReturning);
    tav->DrawGlimmet(&rc);
    EXPECT_EQ(tav->GetGlimmetState(), ETav::kMarker);
}

// The marker is the overhead's: the tav is its owner, and one that goes
// lets it go, while another's going leaves it.
TEST_F(Drawing, TheTavIsTheMarkersOwnerUntilItGoes)
{
    RecordingTav* other = Displayed(2);
    Glimmet::StartupAll();
    tav->GrabGlimmet();
    SetTavDisplayServices(nullptr);
    EXPECT_TRUE(GetTavDisplayServices().HoldsGlimmet(tav));
    EXPECT_FALSE(GetTavDisplayServices().HoldsGlimmet(other));
    EXPECT_EQ(tav->GetGlimmet(), Glimmet::GetGlimmet());
    EXPECT_EQ(other->GetGlimmet(), nullptr);

    tavs.erase(tavs.begin() + 1);
    EXPECT_EQ(Glimmet::GetGlimmet()->GetOwner(), static_cast<GlimmetOwner*>(tav));
    tavs.clear();
    EXPECT_EQ(Glimmet::GetGlimmet()->GetOwner(), nullptr);
    Glimmet::ShutdownAll();
}

TEST_F(Drawing, TheRingIsSteadyCyanForTheSecondViewAndPulsesInTheMarkersColour)
{
    const auto scaleOf = [](const EMat4& m) { return m.m[0][0]; };
    tav->SetCursFlags(0x8);
    shell.dt = 0.1f;
    for (int i = 0; i < 3; ++i)
        tav->DrawTavAndNpcCommonItems(&rc);
    ASSERT_EQ(rc.ambients.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(rc.ambients[i], EVec3(0.0f, 1.0f, 1.0f));
        EXPECT_FLOAT_EQ(scaleOf(rc.matrices[i]), 1.1f);
    }
    EVec3 position;
    tav->GetPos(position);
    EXPECT_FLOAT_EQ(rc.matrices[0].m[3][2], position.z + 0.1f);
    EXPECT_FLOAT_EQ(rc.matrices[0].m[2][2], 1.0f);

    rc.ambients.clear();
    rc.matrices.clear();
    tav->SetCursFlags(0x1);
    for (int i = 0; i < 5; ++i)
        tav->DrawTavAndNpcCommonItems(&rc);
    ASSERT_EQ(rc.ambients.size(), 5u);
    EXPECT_EQ(rc.ambients[0], shell.marker);
    const float t = 0.25f;
    EXPECT_NEAR(scaleOf(rc.matrices[0]), 1.1f + (3 * t * t - 2 * t * t * t) * 0.5f, 1e-5f);
    EXPECT_NEAR(scaleOf(rc.matrices[3]), 1.6f, 1e-5f);
    // Past 0.4 s the pulse turns and runs back from the large ring.
    EXPECT_NEAR(scaleOf(rc.matrices[4]), 1.6f, 1e-5f);
    EXPECT_NE(tav->GetFlags() & ETav::kPulseDirection, 0);

    // Neither flag, a held baby's social camera, or the selected person
    // without the player's interactor: no ring.
    rc.ambients.clear();
    tav->SetCursFlags(0);
    tav->DrawTavAndNpcCommonItems(&rc);
    tav->SetCursFlags(0x8);
    shell.socialCamera = true;
    tav->DrawTavAndNpcCommonItems(&rc);
    shell.socialCamera = false;
    shell.selected = tav->GetPerson();
    tav->DrawTavAndNpcCommonItems(&rc);
    EXPECT_TRUE(rc.ambients.empty());
    shell.interactorKind = 11;
    tav->DrawTavAndNpcCommonItems(&rc);
    EXPECT_EQ(rc.ambients.size(), 1u);
}

// The bob and spin are the overhead's, shared by every meter: only the
// selected tav's meter phase turns them, once a frame.
TEST_F(Drawing, TheSelectedTavsMeterTurnsTheSharedSpinAndBob)
{
    EVec3 inner;
    EVec3 outer;
    shell.dt = 1.0f;
    tav->UpdateGlimmet(inner, outer);
    EXPECT_EQ(SkillMeterParams::fRotateZ, 0.0f);

    shell.selected = tav->GetPerson();
    tav->UpdateGlimmet(inner, outer);
    tav->UpdateGlimmet(inner, outer);
    EXPECT_FLOAT_EQ(SkillMeterParams::fRotateZ, 6.0f);
    tav->UpdateGlimmet(inner, outer);
    EXPECT_EQ(SkillMeterParams::fRotateZ, 0.0f);

    SkillMeterParams::Reset();
    shell.dt = 0.25f;
    std::vector<float> heights;
    for (int i = 0; i < 6; ++i)
    {
        tav->UpdateGlimmet(inner, outer);
        heights.push_back(SkillMeterParams::fBobHeight);
    }
    // Up from -0.012 for a second, then from +0.012 down.
    EXPECT_NEAR(heights[0], -0.006f, 1e-6f);
    EXPECT_NEAR(heights[3], 0.012f, 1e-6f);
    EXPECT_NEAR(heights[4], 0.012f, 1e-6f);
    EXPECT_NEAR(heights[5], 0.006f, 1e-6f);
    EXPECT_EQ(SkillMeterParams::pbobS0, 1);
}

// The level skips an instance whose test answers 1: a tav in front of the
// camera is drawn, one behind it is not, and so for its shadow.
TEST_F(Drawing, TheLevelSkipsATavAndItsShadowOutsideTheView)
{
    Frame();
    EMat4 orient;
    tav->GetOrient(orient);
    const EVec3 at = orient.GetRow(3);
    ETavShadow* shadow = tav->GetTavShadow();
    ASSERT_NE(shadow, nullptr);
    shadow->SetBounds(EBound3(at - EVec3(0.5f, 0.5f, 0.0f), at + EVec3(0.5f, 0.5f, 0.1f)));
    struct Case
    {
        const char* what;
        EVec3 target;
        int answer;
    };
    // From three metres south, a metre up.
    const EVec3 eye = at + EVec3(0.0f, -3.0f, 1.0f);
    for (const Case& c : {Case{"looking at the tav", at + EVec3(0.0f, 0.0f, 0.9f), 0},
                          Case{"looking away", at + EVec3(0.0f, -10.0f, 1.0f), 1}})
    {
        E3DWindow window;
        window.SetProjection(40.0f, 4.0f / 3.0f, 0.5f, 100.0f);
        window.SetLookAt(eye, c.target, EVec3(0.0f, 0.0f, 1.0f));
        window.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
        ASSERT_FALSE(tav->HasQueuedOperation());
        EXPECT_EQ(tav->VisibilityTest(window), c.answer) << c.what;
        EXPECT_EQ(shadow->VisibilityTest(window), c.answer) << c.what << ", the shadow";
    }
}

// The level's cull comes every frame, drawn or not, and takes the frame's
// decision to draw (the first frame after a set-up draws nothing), so that
// a day without pictures moves on as one with them; a draw in the same
// frame keeps that decision rather than taking it again.
TEST_F(Drawing, TheCullDecidesTheFrameAndItsDrawKeepsTheDecision)
{
    auto cull = [&] {
        ++_framecount;
        tav->filed.clear();
        tav->DoAnimation();
        tav->Seen();
        return Drawn();
    };
    tav->InitModel();
    EXPECT_FALSE(cull()) << "the first frame after the model is set up";
    tav->Draw(data);
    EXPECT_FALSE(Drawn()) << "drawn in the frame the cull refused";
    EXPECT_TRUE(cull());
    tav->Draw(data);
    EXPECT_TRUE(Drawn());
    EXPECT_FALSE(tav->filed.empty());
    // Frames culled and not drawn move the first frame on all the same.
    tav->InitModel();
    cull();
    EXPECT_TRUE(cull());

    // Drawing switched off is decided by the cull too.
    tav->DrawTav(false);
    EXPECT_FALSE(cull());
    tav->DrawTav(true);
    EXPECT_TRUE(cull());
}

TEST_F(Drawing, NotVisibleWhileACommandIsQueued)
{
    E3DWindow window;
    tav->UpdateTavModel();
    NewFrame();
    tav->Update();
    ASSERT_TRUE(tav->HasQueuedOperation());
    EXPECT_EQ(tav->VisibilityTest(window), 0);
    ETavsDataManager::FlushCommands();
}

} // namespace
} // namespace tavtest

// Drawing a person model with its pose, the head portrait, and the
// particle effects that ride on a person's bones.
#include "presentation/tav/TavRenderer.h"
#include "anim/controller/EAnimController.h"
#include "appearance/model/TavModelQLM6.h"
#include "appearance/model/TavPartInstance.h"
#include "appearance/record/MakUtils.h"
#include "engine/core/EGraphics.h"
#include "engine/formats/effects/REffects.h"
#include "engine/resource/EResourceTypes.h"
#include "presentation/tav/EBoneParticle.h"
#include "render/effects/EffectsManager.h"
#include "render/effects/FastParticleEmitter.h"
#include "tests/presentation/tav/TavFixture.h"
#include "tests/support/MemoryFile.h"
#include "tools/disc/graphics/EffectsWriter.h"

#include <fstream>
#include <sstream>

namespace tavtest
{
namespace
{

// A body part that notes how it was drawn.
class NotedPart : public TavPartInstance
{
public:
    // The log is held by reference and shared by the parts of a case, so it must outlive them. Its
    // order is the drawing order, and the suffix " geometry" tells the draw without shaders from
    // the normal one.
    explicit NotedPart(std::vector<std::string>& log, const char* name) : mLog(log), mName(name) {}
    void SetModel(unsigned int) override {}
    ERModel* GetModel() const override { return nullptr; }
    void ReplaceBaseTexture(ERTexture*, ERTexture*, unsigned int, ERTexture*) override {}
    void DrawImmediate(ERC*) override { mLog.push_back(mName); }
    void DrawImmediateNoShader(ERC*) override { mLog.push_back(std::string(mName) + " geometry"); }

private:
    std::vector<std::string>& mLog;
    const char* mName;
};

// Holds a model with three noted parts and a controller that is initialised but plays nothing, so
// a case decides through Play whether there is an executing track.
class Renderer : public Tavs
{
protected:
    void SetUp() override
    {
        Tavs::SetUp();
        // Three parts with instances; the hair's is not flagged as drawn.
        const std::pair<int, const char*> parts[] = {
            {Character::kHair, "hair"}, {Character::kTorso, "torso"}, {Character::kHead, "head"}};
        for (const auto& [part, name] : parts)
        {
            BitFlags<unsigned int> flags;
            flags.setFlag(TavModelPart::kFlagVisible, part != Character::kHair);
            // Filled in the order hair, torso, head, while the cases expect head before torso; the
            // drawing order therefore comes from the model and not from the order of filling.
            model.GetTavModelPart(part)->SwapChangingData(new NotedPart(drawn, name), flags);
        }
        controller.Init(nullptr, animpersontest::Id("AURIG_CONSOLE"), kAnimatedPerson, 0);
    }
    void TearDown() override
    {
        controller.Shutdown(nullptr);
        Tavs::TearDown();
    }
    // After this the controller has an executing track, which Render needs before it draws
    // anything. The name must be one that Animations lists.
    void Play()
    {
        Hold("a_idle");
        controller.SetTrackAnim(1u, animpersontest::Id("a_idle"), 0, 0.0f, nullptr);
        controller.Update(nullptr, nullptr, EVec3(1.0f, 1.0f, 1.0f));
    }

    TavModelQLM6 model;
    EAnimController controller;
    std::vector<std::string> drawn;
    Context rc;
    EMat4 matrices[5];
};

TEST_F(Renderer, APoseWithoutAnExecutingTrackIsDrawnOnlyWithoutShaders)
{
    ASSERT_EQ(controller.GetExecutingTrack(), nullptr);
    TavRenderer::Render(&rc, &model, controller, nullptr, matrices, 5, true, true);
    // Without an executing track Render neither draws a part nor hands the matrices on, whereas
    // RenderNoShader below does both with the same controller.
    EXPECT_TRUE(drawn.empty());
    EXPECT_TRUE(rc.lists.empty());
    TavRenderer::RenderNoShader(&rc, &model, controller, nullptr, matrices, 5);
    // In the model's order, the parts flagged as drawn.
    EXPECT_EQ(drawn, (std::vector<std::string>{"head geometry", "torso geometry"}));
    EXPECT_EQ(rc.lists, (std::vector<int>{5}));
}

TEST_F(Renderer, DrawingPartsOffStillHandsThePoseOn)
{
    Play();
    ASSERT_NE(controller.GetExecutingTrack(), nullptr);
    TavRenderer::Render(&rc, &model, controller, nullptr, matrices, 5, false, true);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(rc.lists, (std::vector<int>{5}));
    // 131072 is 0x20000. Being first and last in the log, the geometry mode is switched on before
    // the other logged calls and off again after them, even with no part drawn.
    EXPECT_EQ(rc.log.front(), "enable 131072");
    EXPECT_EQ(rc.log.back(), "disable 131072");
    TavRenderer::Render(&rc, &model, controller, nullptr, matrices, 5, true, true);
    EXPECT_EQ(drawn, (std::vector<std::string>{"head", "torso"}));

    // By a table of parts: only the entries that are the model's own.
    drawn.clear();
    // Slots left null are skipped. The torso slot holds the model's own part and is drawn; the
    // head slot holds another part, so the head is left out although the model has one.
    TavPartInstance* table[26] = {};
    table[MakUtils::GetBodyPartIndex(Character::kTorso)] = model.GetModelPart(Character::kTorso);
    // Writes to the same log as the model's parts, so drawing it by mistake would show up in the
    // comparison.
    NotedPart stranger(drawn, "stranger");
    table[MakUtils::GetBodyPartIndex(Character::kHead)] = &stranger;
    TavRenderer::Render(&rc, &model, table, controller, nullptr, matrices, 5);
    EXPECT_EQ(drawn, (std::vector<std::string>{"torso"}));
}

class Portrait : public Tavs
{
protected:
    void SetUp() override
    {
        Tavs::SetUp();
        tav = Displayed(1);
        // The change that a new instance may have going must end first, because a queued operation
        // makes the portrait draw its border instead of the head.
        RunUntilIdle({tav});
        ASSERT_NE(tav->GetTavHead(), nullptr);
    }
    void TearDown() override
    {
        // The graphics object is shared beyond this fixture, so the wide screen setting is put
        // back for the next case.
        if (_pGfx)
            _pGfx->SetWiiWideScreen(false);
        Tavs::TearDown();
    }
    void Draw(float x0, float y0, float x1, float y1)
    {
        EVec2 upperLeft(x0, y0);
        EVec2 lowerRight(x1, y1);
        // The parameters point at the two locals above, so they are valid for this one call.
        structDrawCBparams params{&upperLeft, &lowerRight};
        tav->GetTavHead()->Draw(&rc, &params);
    }
    RecordingTav* tav = nullptr;
    Context rc;
};

TEST_F(Portrait, AQueuedChangeShowsTheYellowBorderInstead)
{
    tav->UpdateTavModel();
    NewFrame();
    // UpdateTavModel merely asks for the change; it is this Update in a new frame that queues the
    // operation the case needs.
    tav->Update();
    ASSERT_TRUE(tav->HasQueuedOperation());
    Draw(100.0f, 48.0f, 164.0f, 96.0f);
    ASSERT_EQ(rc.rects.size(), 1u);
    const TRect<float>& view = tav->GetTavHead()->GetViewport();
    // The border reaches 0.005 past the viewport on either side. Horizontal positions are
    // fractions of 640, so that is 3.2 units.
    EXPECT_FLOAT_EQ(rc.rects[0].from.x, view.x0 - 0.005f);
    EXPECT_FLOAT_EQ(rc.rects[0].to.x, view.x1 + 0.005f);
    EXPECT_EQ(rc.rects[0].colour, EVec4(1.0f, 1.0f, 0.0f, 1.0f));
    // Context notes rectangles in rects and not in this log, so the border itself does not appear
    // among the three entries.
    EXPECT_EQ(rc.log, (std::vector<std::string>{"zclear", "ztest", "alphatest"}));
    // The change is still queued when the case ends, so its commands are flushed before TearDown
    // destroys the instance.
    ETavsDataManager::FlushCommands();
}

TEST_F(Portrait, AWideScreenShiftsItLeftAndAFourByThreeRight)
{
    ASSERT_NE(_pGfx, nullptr);
    struct Case
    {
        bool wide;
        float shift;
    } const cases[] = {{true, -20.0f}, {false, 15.0f}};
    for (const Case& c : cases)
    {
        _pGfx->SetWiiWideScreen(c.wide);
        Draw(100.0f, 48.0f, 164.0f, 96.0f);
        // With a screen offset of 0, for example, the wide case would give 100 - 20 = 80 and 80 /
        // 640 = 0.125, the other 100 + 15 = 115 and 115 / 640 = 0.1797.
        const float x0 = 100.0f + _pGfx->GetWiiWideScreenXOffset() + c.shift;
        EXPECT_FLOAT_EQ(tav->GetTavHead()->GetViewportOrigin().x, x0 / 640.0f) << c.wide;
        // The bottom edge does not depend on the screen shape: 96 / 480 = 0.2, and 0.006 more
        // makes 0.206.
        EXPECT_FLOAT_EQ(tav->GetTavHead()->GetViewport().y1, 96.0f / 480.0f + 0.006f) << c.wide;
    }
    // Nothing while the director's letter box shows.
    shell.letterBox = true;
    // The draws above have left entries; once cleared, an empty log shows that not even the depth
    // clear was issued.
    rc.log.clear();
    Draw(0.0f, 0.0f, 64.0f, 64.0f);
    EXPECT_TRUE(rc.log.empty());
}

// ---------------------------------------------------------------------------
// Bone particles

class BoneParticles : public Tavs
{
protected:
    // The emitter manager outlives a case: each case has an id of its own.
    static unsigned int NextEmitterId()
    {
        static unsigned int next = 0x5EED0000;
        return ++next;
    }
    // The test framework builds a new fixture object for each case, so this initialiser runs once
    // per case. The counter is raised before it is returned, making the first id 0x5EED0001.
    const unsigned int kEmitter = NextEmitterId();

    void SetUp() override
    {
        Tavs::SetUp();
        Effects::InitializeEffectsSystem();
        person = Spawned(1);
    }
    void TearDown() override
    {
        // The manager frees an effect some updates after it goes; they run
        // here, so each emitter's shader is given back while the graphics
        // that made it are still up.
        Effects::EffectsManager& effects = Effects::EffectsManager::GetSingleton();
        effects.DeleteAll();
        // Stops as soon as no deletion is pending, or after kDeletionDelay updates at the latest.
        // The step of 0.0f lets the updates count without effect time passing.
        for (std::uint32_t i = 0; i < Effects::EffectsManager::kDeletionDelay && effects.GetDeletionCount() > 0; ++i)
            effects.Update(0.0f);
        EXPECT_EQ(effects.GetDeletionCount(), 0);
        // Comes after the effects are gone, since they use the emitter, and is skipped when
        // MakeResident took no reference.
        if (resident)
            g_effectsEmitterMan.DelRef(kEmitter, kDelRefDefault);
        Tavs::TearDown();
    }
    // The demo's smoke emitter, resident under the test's id.
    void MakeResident()
    {
        std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/effectsEmitters/demo_smoke.emitter");
        std::ostringstream text;
        text << in.rdbuf();
        tavsdisc::EmitterDesc desc;
        std::string error;
        ASSERT_TRUE(tavsdisc::CompileEmitterText(text.str(), desc, error)) << error;
        auto* emitter = new REffectsEmitter;
        MemoryFile file(tavsdisc::WriteEmitter(desc));
        ASSERT_TRUE(emitter->Load(&file));
        ASSERT_EQ(g_effectsEmitterMan.AddResource(emitter, kEmitter, true), emitter) << kEmitter;
        // Set last: a failed ASSERT above leaves this function early, and TearDown must then not
        // give back a reference that was never taken.
        resident = true;
    }
    AnimParticleData Note(unsigned int flags) const
    {
        AnimParticleData note;
        note.bone = 2;
        note.effect = kEmitter;
        note.flags = flags;
        // A negative value, so that a loss of the sign on the way to orderValue would be noticed.
        note.clientValue = -7;
        return note;
    }

    cXPerson* person = nullptr;
    bool resident = false;
};

TEST_F(BoneParticles, TheFlagByteGivesTheTypeAndBothFlags)
{
    // The low bits give the type, 0x80 sorting by the effect's own position and 0x40 the
    // foreground. 0xC1 is 0x80 + 0x40 + 1, so type 1 with both flags; 0x02 is type 2 with neither.
    const struct
    {
        unsigned int flags;
        unsigned int type;
        bool alphaSort;
        bool foreground;
    } cases[] = {{0xC1, 1, true, true}, {0x81, 1, true, false}, {0x41, 1, false, true}, {0x02, 2, false, false}};
    for (const auto& c : cases)
    {
        EBoneParticle particle(nullptr, Note(c.flags), true);
        EXPECT_EQ(particle.GetEffectType(), c.type) << c.flags;
        EXPECT_EQ(particle.sortByOwnPosition != 0, c.alphaSort) << c.flags;
        EXPECT_EQ(particle.foreground != 0, c.foreground) << c.flags;
        EXPECT_EQ(particle.orderValue, -7);
        EXPECT_TRUE(particle.GetShouldContinueOnSkillStart());
        EXPECT_FALSE(particle.GetStopImmediate());
    }
}

TEST_F(BoneParticles, WithoutAPersonTheEffectFollowsTheIdentityAndKeepsItsFlags)
{
    MakeResident();
    EBoneParticle particle(nullptr, Note(0x01), false);
    ASSERT_NE(particle.GetEffect(), nullptr);
    Effects::Effect* effect = particle.GetEffect();
    // Cleared first, so that an Update which showed the effect would change the flags compared
    // below.
    effect->SetEffectFlags(EBoneParticle::kShownFlags, false);
    const std::uint32_t before = effect->GetEffectFlags();
    particle.Update();
    EXPECT_EQ(effect->GetEffectFlags(), before);
    EXPECT_EQ(effect->GetParentTransform().GetRow(3), EVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(effect->GetParentTransform().m[0][0], 1.0f);
}

TEST_F(BoneParticles, AnEmitterNotYetResidentIsLookedForEveryFrame)
{
    // The constructor already looks for the emitter and finds none. The particle stays usable
    // without an effect, and each Update tries again until the emitter is resident.
    EBoneParticle particle(person, Note(0x01), false);
    EXPECT_EQ(particle.GetEffect(), nullptr);
    particle.Update();
    EXPECT_EQ(particle.GetEffect(), nullptr);
    MakeResident();
    particle.Update();
    EXPECT_NE(particle.GetEffect(), nullptr);
    // Another type loads nothing, ever.
    EBoneParticle other(person, Note(0x02), false);
    other.Update();
    EXPECT_EQ(other.GetEffect(), nullptr);
    EXPECT_FALSE(other.UpdateParticleLoad());
}

TEST_F(BoneParticles, AHiddenOrUnspawnedPersonKeepsItsEffectHidden)
{
    MakeResident();
    EBoneParticle particle(person, Note(0x01), false);
    Effects::Effect* effect = particle.GetEffect();
    ASSERT_NE(effect, nullptr);
    person->SetData(EBoneParticle::kObjectFieldHidden, 1);
    // Switched on by hand, so that the flags found off afterwards were turned off by Update and
    // were not simply never set.
    effect->SetEffectFlags(EBoneParticle::kShownFlags, true);
    particle.Update();
    EXPECT_FALSE(effect->GetEffectFlag(0x800));
    EXPECT_FALSE(effect->GetEffectFlag(0x400));
    EXPECT_EQ(particle.GetEffect(), effect);
    // Made visible again before the person is unregistered, so that being unspawned is the one
    // reason left for hiding the effect.
    person->SetData(EBoneParticle::kObjectFieldHidden, 0);
    spawner.UnregisterTav(person);
    effect->SetEffectFlags(EBoneParticle::kShownFlags, true);
    particle.Update();
    EXPECT_FALSE(effect->GetEffectFlag(0x800));
    EXPECT_EQ(particle.GetEffect(), effect);
}

TEST_F(BoneParticles, StoppingAtOnceDeletesTheEffectAndOtherwiseItDiesOut)
{
    MakeResident();
    Effects::EffectsManager& manager = Effects::EffectsManager::GetSingleton();
    {
        EBoneParticle particle(person, Note(0x01), false);
        ASSERT_EQ(manager.GetActiveCount(), 1);
        // Takes effect when the particle is destroyed at the end of this block; the count is
        // already 0 right after it.
        particle.SetStopImmediate(true);
    }
    EXPECT_EQ(manager.GetActiveCount(), 0);

    Effects::Effect* dying = nullptr;
    {
        EBoneParticle particle(person, Note(0x01), false);
        dying = particle.GetEffect();
    }
    // The effect outlives its particle: the manager still counts it as active, which is why the
    // pointer kept from the block can be read here.
    ASSERT_EQ(manager.GetActiveCount(), 1);
    EXPECT_TRUE(dying->GetEffectFlag(Effects::Effect::kStopped));
    EXPECT_TRUE(dying->GetEffectFlag(0x1000));

    // A restart makes the new effect before the old goes.
    EBoneParticle particle(person, Note(0x01), false);
    Effects::Effect* first = particle.GetEffect();
    particle.RestartEffect();
    EXPECT_NE(particle.GetEffect(), nullptr);
    // The comparison is meaningful because both effects exist for a moment; had the old one been
    // freed first, the new one could have been given the same address.
    EXPECT_NE(particle.GetEffect(), first);
}

} // namespace
} // namespace tavtest

/*
 * Posts mediator events to tav renderers, steps them frame by frame and checks the rebuild stages,
 * animation choices, yaw, draw order and note sounds that follow. The shared fixture hangs one
 * state, scene and view on a mediator; a test adds its own renderers as listeners, posts a change,
 * then alternates updates with loader drains until clothingStage is back at -1. Renderers share
 * the static s_changingTav, which must be null again once rebuilding ends. The last tests look up
 * notes in a time window and count the sounds of a looping idle.
 */
#include "appearance/mak/MakTavRenderer.h"
#include "appearance/mak/MakMediator.h"
#include "appearance/mak/MakScene.h"
#include "appearance/mak/MakTavState.h"
#include "appearance/model/parts/MorphUtilities.h"
#include "appearance/record/AppearanceTypes.h"
#include "appearance/record/MakTavDescription.h"
#include "engine/resource/EResourceLoader.h"
#include "tests/appearance/MakAnimDisc.h"
#include "tests/appearance/mak/MakSceneHostDouble.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace makanimtest;

namespace
{

// The pointer leads into the renderer's own table, so a row number in a test stands for whatever
// animation id the table holds there.
const unsigned int* AdultFemale()
{
    return MakTavRenderer::genderAnimationSetNames[Character::kAdultFemale];
}

// Renderers are locals of the test bodies and take the address of state, so the shared objects are
// members here and outlive them.
class Edited : public MakAnimDisc
{
protected:
    void SetUp() override
    {
        MakAnimDisc::SetUp();
        // Only this one animation is put on the disc; the visit test needs it to see the tav look
        // at its new top.
        Boot({AdultFemale()[MakTavRenderer::kCheckOutSelfTopRow]});
        scene.Init();
        mediator.scene = &scene;
        mediator.view = &view;
        view.record = state.GetWorking();
        mediator.AddListener(&scene);
        mediator.AddListener(&state);
    }
    void TearDown() override
    {
        // The renderers of the test body have gone out of scope by now, so the listener list is
        // emptied before the base class takes the managers down.
        mediator.RemoveAllListeners();
        MakAnimDisc::TearDown();
    }

    // Frames until every renderer rests, the loader given time between them.
    void RunUntilIdle(const std::vector<MakTavRenderer*>& renderers, std::vector<std::vector<int>>* stages = nullptr)
    {
        // The cap is about 33 seconds of game time at 60 frames a second, so a rebuild that hangs
        // fails the test instead of blocking it.
        for (int frame = 0; frame < 2000; ++frame)
        {
            bool busy = false;
            for (std::size_t i = 0; i < renderers.size(); ++i)
            {
                renderers[i]->Update(1.0f / 60.0f);
                if (stages)
                {
                    // Only changes are noted, and only after an update, so a stage entered and
                    // left within one update does not appear.
                    std::vector<int>& seen = (*stages)[i];
                    if (seen.empty() || seen.back() != renderers[i]->clothingStage)
                        seen.push_back(renderers[i]->clothingStage);
                }
                // Counted after each single update, not once a frame, so two renderers in stage 1
                // are caught even if one leaves it later in the same frame.
                int inOne = 0;
                for (MakTavRenderer* r : renderers)
                    inOne += r->clothingStage == 1;
                EXPECT_LE(inOne, 1);
                // A request can still be waiting while the stage is -1, so both must be clear
                // before a renderer counts as resting.
                busy = busy || renderers[i]->clothingStage != -1 ||
                       renderers[i]->GetFlag(MakTavRenderer::kChangeRequested);
            }
            if (!busy)
                return;
            // The frame ends by draining the loader, as the game's does.
            _resLoader.DrainFrame();
        }
        ADD_FAILURE() << "the rebuilds never ended";
    }

    // Its log lists draw and sound calls in order, and its held set gives the input codes that
    // Update reads for turning.
    RecordingSceneHost host;
    ModeServices services;
    MakSceneDefault scene;
    MakMediator mediator;
    TavView view;
    MakTavState state{MakTavDescription(Character::kAdultFemale), 0};
};

TEST_F(Edited, TwoRenderersRebuildOneAfterTheOtherOnTheLoaderThread)
{
    ASSERT_TRUE(_pResLoader && _pResLoader->IsInitialised());
    MakTavRenderer first(&state, 0, false);
    MakTavRenderer second(&state, 1, true);
    mediator.AddListener(&first);
    mediator.AddListener(&second);
    // Both come to rest first, so the stages recorded below belong to the one posted change.
    RunUntilIdle({&first, &second});
    // A set choice is acted on by every renderer, whatever its slot.
    mediator.PostEvent(MakEventChangeCharacter(MakEventChangeCharacter::kTorsoWear, MakEventChangeCharacter::kSet));
    EXPECT_TRUE(first.GetFlag(MakTavRenderer::kChangeRequested));
    EXPECT_TRUE(second.GetFlag(MakTavRenderer::kChangeRequested));
    // Each list is seeded with the resting stage, so a first sample of -1 adds nothing.
    std::vector<std::vector<int>> stages = {{-1}, {-1}};
    RunUntilIdle({&first, &second}, &stages);
    // The first passes stage 0 within its first update; the second waits
    // there until the first has left stage 1 (checked on every frame).
    EXPECT_EQ(stages[0], (std::vector<int>{-1, 1, 2, -1}));
    EXPECT_EQ(stages[1], (std::vector<int>{-1, 0, 1, 2, -1}));
    EXPECT_EQ(MakTavRenderer::s_changingTav, nullptr);
    // Both rebuilds report busy (1) before either reports done (0), because the second starts and
    // waits while the first is still working. The list is not cleared after the settling run, so
    // that run must have reported nothing.
    EXPECT_EQ(view.states, (std::vector<int>{1, 1, 0, 0}));
}

TEST_F(Edited, ARendererDestroyedMidRebuildLetsTheOtherGoOn)
{
    // Held by pointer so that the test can destroy it at a chosen moment while second lives on.
    auto first = std::make_unique<MakTavRenderer>(&state, 0, false);
    MakTavRenderer second(&state, 1, true);
    mediator.AddListener(first.get());
    mediator.AddListener(&second);
    mediator.PostEvent(MakEventChangeCharacter(MakEventChangeCharacter::kTorsoWear, MakEventChangeCharacter::kSet));
    first->Update(1.0f / 60.0f);
    second.Update(1.0f / 60.0f);
    ASSERT_EQ(first->clothingStage, 1);
    ASSERT_EQ(second.clothingStage, 0);
    // Taken off the mediator before it is destroyed, so that no later event is sent to a dead
    // listener.
    mediator.RemoveListener(first.get());
    first.reset();
    // Checked before second updates again: the shared pointer must be released by then, so that
    // the wait at stage 0 can end.
    EXPECT_EQ(MakTavRenderer::s_changingTav, nullptr);
    RunUntilIdle({&second});
    EXPECT_EQ(second.clothingStage, -1);
}

TEST_F(Edited, ABlockingRebuildEndsWithinOneUpdateWithoutTheLoaderOrTheBusyState)
{
    MakTavRenderer renderer(&state, 0, false);
    mediator.AddListener(&renderer);
    RunUntilIdle({&renderer});
    view.states.clear();
    MakTavDescription record(Character::kAdultFemale);
    // The last argument asks for a blocking load. No loader drain follows, so the whole rebuild
    // has to finish inside the single update below.
    mediator.PostEvent(MakEventInitCharacter(&record, true, 0, true));
    renderer.Update(1.0f / 60.0f);
    EXPECT_EQ(renderer.clothingStage, -1);
    EXPECT_FALSE(renderer.HasQueuedOperation());
    // The blocking flag serves one rebuild and is cleared with it; otherwise later changes would
    // block too.
    EXPECT_FALSE(renderer.GetFlag(MakTavRenderer::kBlockOnLoad));
    EXPECT_EQ(MakTavRenderer::s_changingTav, nullptr);
    // Only the closing 0 arrives; the 1 that a rebuild through the loader sends first is left out.
    EXPECT_EQ(view.states, (std::vector<int>{0}));
}

TEST_F(Edited, EventsSetWhatTheRendererPlaysAndDraws)
{
    MakTavRenderer renderer(&state, 0, false);
    mediator.AddListener(&renderer);
    // Kinds sit at the edges of the accepted ranges. Offsets 0 and 18 give row offset + 9 (18
    // gives 27). Offset 19 plays nothing and takes no row, so from 20 on the row is offset + 8: 20
    // gives 28 and 52 gives 60. Offset 53 and kinds below 0x11000000 play nothing.
    struct PlayCase
    {
        unsigned int kind;
        int row; // -1: nothing plays
    } plays[] = {{0x11000000, 9},       {0x11000000 + 18, 27}, {0x11000000 + 19, -1}, {0x11000000 + 20, 28},
                 {0x11000000 + 52, 60}, {0x11000000 + 53, -1}, {0x10FFFFFF, -1},      {0x00000005, -1}};
    for (const PlayCase& c : plays)
    {
        // Cleared for each case, so a kind that should play nothing is not judged by what the case
        // before it left.
        renderer.SetFlag(MakTavRenderer::kPlayTrait, false);
        renderer.pendingTraitAnim = 0;
        mediator.PostEvent(MakEventPlayAnim(Simulation::CommodityKind(c.kind)));
        EXPECT_EQ(renderer.GetFlag(MakTavRenderer::kPlayTrait), c.row >= 0) << std::hex << c.kind;
        EXPECT_EQ(renderer.pendingTraitAnim, c.row >= 0 ? AdultFemale()[c.row] : 0u) << std::hex << c.kind;
    }
    // Region 0 reacts from 1.6 and region 1 from 0.8; 1.59 and 0.79 fall just short. Region 2 has
    // no animation even at 2.0.
    struct MorphCase
    {
        int region;
        float value;
        int row;
    } morphs[] = {{0, 1.6f, 61}, {0, 1.59f, -1}, {1, 0.8f, 62}, {1, 0.79f, -1}, {2, 2.0f, -1}};
    for (const MorphCase& c : morphs)
    {
        renderer.SetFlag(MakTavRenderer::kPlayFlavor, false);
        renderer.pendingFlavorAnim = 0;
        mediator.PostEvent(MakEventMorphCharacter(c.region, c.value));
        EXPECT_EQ(renderer.GetFlag(MakTavRenderer::kPlayFlavor), c.row >= 0) << c.region << " " << c.value;
        EXPECT_EQ(renderer.pendingFlavorAnim, c.row >= 0 ? AdultFemale()[c.row] : 0u);
    }
    // The renderer must be at rest here, since the first event below is expected to leave
    // kChangeRequested clear.
    RunUntilIdle({&renderer});
    renderer.SetFlag(MakTavRenderer::kDrawCharacter, true);
    // The third argument is a slot. This renderer has slot 0, so the event for slot 2 leaves it
    // drawn and unchanged, while the next one, for slot 0, hides it and requests a rebuild.
    mediator.PostEvent(MakEventInitCharacter(nullptr, false, 2, false));
    EXPECT_TRUE(renderer.GetFlag(MakTavRenderer::kDrawCharacter));
    EXPECT_FALSE(renderer.GetFlag(MakTavRenderer::kChangeRequested));
    mediator.PostEvent(MakEventInitCharacter(nullptr, false, 0, true));
    EXPECT_FALSE(renderer.GetFlag(MakTavRenderer::kDrawCharacter));
    EXPECT_TRUE(renderer.GetFlag(MakTavRenderer::kChangeRequested));
    EXPECT_TRUE(renderer.GetFlag(MakTavRenderer::kResetRig));
    EXPECT_TRUE(renderer.GetFlag(MakTavRenderer::kBlockOnLoad));
}

TEST_F(Edited, TurningWrapsAndTheFocusTurnsTheTavRound)
{
    MakTavRenderer renderer(&state, 0, false);
    mediator.AddListener(&renderer);
    RunUntilIdle({&renderer});
    constexpr float kPi = 3.14159265f;
    // Turning runs at 90 degrees a second, so one update of 1/60 second moves 1.5 degrees. From
    // 359.5 that wraps to 1.0, and from 0.5 backwards to 359.0. With both codes held 0x45 wins, so
    // 10 becomes 11.5.
    const float step = 90.0f / 60.0f; // degrees a frame
    struct Case
    {
        float startDegrees;
        std::set<unsigned int> held;
        float wantDegrees;
    } cases[] = {{359.5f, {0x45}, 359.5f + step - 360.0f},
                 {0.5f, {0x46}, 0.5f - step + 360.0f},
                 {10.0f, {0x45, 0x46}, 10.0f + step},
                 {10.0f, {}, 10.0f}};
    for (const Case& c : cases)
    {
        // The renderer keeps yaw in radians; the cases are written in degrees.
        renderer.yaw = c.startDegrees * kPi / 180.0f;
        host.held = c.held;
        renderer.Update(1.0f / 60.0f);
        EXPECT_NEAR(renderer.yaw * 180.0f / kPi, c.wantDegrees, 1e-3f) << c.startDegrees;
    }
    host.held.clear();
    // The cases run in order on one renderer, so each starts from the yaw and lock the last one
    // left. Area 50 locks the rotation and area 2 must release it again.
    struct FocusCase
    {
        int area;
        float yaw;
        bool locked;
    } focus[] = {{33, 3.141592f, false}, {34, 3.141592f, false}, {1, 0.0f, false}, {50, 0.0f, true}, {2, 0.0f, false}};
    renderer.yaw = 0.0f;
    for (const FocusCase& c : focus)
    {
        if (c.area == 34)
            renderer.yaw = 1.0f; // kept: the tav is already turned round
        mediator.PostEvent(MakEventChangeFocus(c.area, 0));
        EXPECT_FLOAT_EQ(renderer.yaw, c.area == 34 ? 1.0f : c.yaw) << c.area;
        EXPECT_EQ(renderer.GetFlag(MakTavRenderer::kRotationLocked), c.locked) << c.area;
    }
    // Yaw is 0 after the last focus case. Unlocked, the held code would add 1.5 degrees; the lock
    // must keep it at 0.
    host.held = {0x45};
    renderer.SetFlag(MakTavRenderer::kRotationLocked, true);
    renderer.Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(renderer.yaw, 0.0f);
}

TEST_F(Edited, AVisitToTheTavMaker)
{
    MakTavRenderer renderer(&state, 0, false);
    view.renderer = &renderer;
    mediator.AddListener(&renderer);
    RunUntilIdle({&renderer});
    MakTavDescription before(*state.GetWorking());

    // "next top": the state answers with the choice it made; the renderer
    // rebuilds on the loader and then looks at its new top.
    mediator.PostEvent(MakEventChangeCharacter(MakEventChangeCharacter::kTorsoWear, MakEventChangeCharacter::kNext));
    EXPECT_TRUE(renderer.GetFlag(MakTavRenderer::kChangeRequested));
    EXPECT_TRUE(renderer.GetFlag(MakTavRenderer::kPlayCheckTop));
    RunUntilIdle({&renderer});
    // The check flag only records the wish; the animation is chosen here, after the rebuild, and
    // may still have to load, hence the drains below.
    renderer.SelectNextStandingAnimation();
    // Each frame ends by draining the loader, as the game's does.
    for (int frame = 0; frame < 10 && renderer.CheckPending(); ++frame)
        _resLoader.DrainFrame();
    EXPECT_EQ(renderer.animController.GetTrackAnimId(1), AdultFemale()[MakTavRenderer::kCheckOutSelfTopRow]);

    // A face morph edits the working record only.
    int region = MorphTargetParam::ConvertEventRegionToMorphTargetParamRegion(3);
    float stored = state.GetStored()->GetMorphTargetValue(region);
    // The new value is an offset from the stored one, so the two records are sure to differ
    // whatever the default is.
    mediator.PostEvent(MakEventMorphCharacter(3, stored + 0.25f));
    EXPECT_FLOAT_EQ(state.GetWorking()->GetMorphTargetValue(region), stored + 0.25f);
    EXPECT_FLOAT_EQ(state.GetStored()->GetMorphTargetValue(region), stored);

    // Stored, then changed again, a reset returns to the stored look.
    mediator.PostEvent(MakEventStoreCharacter());
    float kept = state.GetWorking()->GetMorphTargetValue(region);
    mediator.PostEvent(MakEventMorphCharacter(3, kept + 0.25f));
    // The reset must go back to kept, the value at the last store, and not to the value the visit
    // began with.
    mediator.PostEvent(MakEventResetCharacter(Character::kAdultFemale));
    EXPECT_FLOAT_EQ(state.GetWorking()->GetMorphTargetValue(region), kept);
    EXPECT_TRUE(renderer.GetFlag(MakTavRenderer::kChangeRequested));
    RunUntilIdle({&renderer});

    // The tav is drawn in the room and in the mirror.
    host.log.clear();
    scene.Draw(nullptr);
    renderer.Draw(nullptr);
    // The log spans both draw calls: the mirror pass is closed before the plain room is drawn, and
    // the tav comes after the room in each pass.
    std::vector<std::string> want = {"start mirror", "draw room mirrored", "render tav",
                                     "stop mirror",  "draw room",          "render tav"};
    EXPECT_EQ(host.log, want);
}

} // namespace

namespace
{

// Sound notes count 400 ms before their written time, so 900 is found at 500; other notes keep
// theirs. A time that falls below 0 is moved to 0, and the offset tells how far into the sound to
// start: 300 - 400 = -100 gives 100.
TEST(SoundNotes, OneNoteAWindowSoundsEarlyAndNeverBeforeTheStart)
{
    // A cue at 100 ms, a sound at 300 ms (heard from -100: start of the loop,
    // 100 ms into the sound), a sound at 900 ms (counted at 500).
    struct NoteSpec
    {
        int time;
        int kind;
    } specs[] = {{100, 0}, {300, EAnimNote::kSoundEvent}, {900, EAnimNote::kSoundEvent}};
    EAnimNoteList notes;
    for (const NoteSpec& spec : specs)
    {
        auto* note = new EAnimNote;
        note->time = spec.time;
        note->kind = spec.kind;
        notes.Add(note);
    }
    // A span of -1 means no end: from 150 it reaches the sound at 500, from 501 it finds nothing.
    // The start belongs to the window, as {500, 1} shows.
    struct Case
    {
        int from;
        int span;
        int found;
        float offset;
    } cases[] = {
        {0, 16, 1, 100.0f}, // the sound at 300 is heard from the start, 100 ms into it
        {1, 200, 0, 0.0f},  {101, 300, -1, 0.0f}, {400, 101, 2, 0.0f},
        {500, 1, 2, 0.0f},  {501, -1, -1, 0.0f},  {150, -1, 2, 0.0f},
    };
    for (const Case& c : cases)
    {
        // Starts at a value no case expects, so an expected 0 must really have been written by the
        // lookup.
        float offset = -1.0f;
        EXPECT_EQ(MakTavRenderer::FindNoteInWindow(notes, c.from, c.span, offset), c.found) << c.from << "+" << c.span;
        if (c.found >= 0)
        {
            EXPECT_EQ(offset, c.offset) << c.from;
        }
    }
    // The list holds bare pointers and the notes were made here, so they are deleted here.
    for (int i = 0; i < notes.GetSize(); ++i)
        delete notes[i];
}

} // namespace

namespace
{

// A looping idle of one second whose notes sound at 10 ms (written at 410)
// and at 500 ms (written at 900).
class LoopingIdle : public Edited
{
protected:
    // Goes straight to ResourceDisc::SetUp and builds its own disc instead of running the setup of
    // Edited, then repeats the wiring but registers no listeners.
    void SetUp() override
    {
        ResourceDisc::SetUp();
        InstallAnimResourceFactories();
        tavsdisc::CharacterDesc skeleton;
        std::string error;
        ASSERT_TRUE(tavsdisc::CompileCharacterText(kRig, skeleton, error)) << error;
        tavsdisc::Folder characters{"characters", {}};
        for (const char* rig : {"AURIG_CONSOLE", "CURIG_CONSOLE"})
            characters.resources.push_back({tavsdisc::ResourceId(rig), tavsdisc::WriteCharacter(skeleton)});
        tavsdisc::AnimDesc desc;
        // 30 frames at 30 frames a second make the loop exactly 1000 ms.
        desc.frameCount = 30;
        desc.def.fps = 30.0f;
        desc.nodes.resize(1);
        desc.noteTrackId = tavsdisc::ResourceId("idle_notes");
        tavsdisc::AnimImage image;
        ASSERT_TRUE(tavsdisc::BuildAnimImage(desc, image, error)) << error;
        // Row 0 is the animation a new renderer has on track 1, so the idle is stored under that
        // id.
        tavsdisc::Folder animations{"animations", {{AdultFemale()[0], tavsdisc::WriteAnim(image)}}};
        std::vector<tavsdisc::AnimNote> written = {{410, EAnimNote::kSoundEvent, "early"},
                                                   {900, EAnimNote::kSoundEvent, "late"}};
        tavsdisc::Folder notes{"notetracks", {{desc.noteTrackId, tavsdisc::WriteNoteTracks(written)}}};
        tavsdisc::Disc disc;
        disc.folders = {characters, animations, notes};
        StartOn(disc);
        Start(_characterman, "characters");
        Start(g_notetracksman, "notetracks");
        Start(_animman, "animations");
        notesHeld = g_notetracksman.AddRef(desc.noteTrackId);
        scene.Init();
        mediator.scene = &scene;
        mediator.view = &view;
        view.record = state.GetWorking();
    }
    void TearDown() override
    {
        // A failed assertion in SetUp still leads here, possibly before the reference was taken,
        // hence the null check. It is given back before the managers are torn down.
        if (notesHeld)
            g_notetracksman.DelRef(notesHeld, kDelRefDefault);
        Edited::TearDown();
    }

    EResource* notesHeld = nullptr;
};

TEST_F(LoopingIdle, EachNoteSoundsOnceALoopAcrossTheWrap)
{
    ASSERT_NE(notesHeld, nullptr);
    MakTavRenderer renderer(&state, 0, false);
    ASSERT_EQ(renderer.animController.GetTrackAnimId(1), AdultFemale()[0]);
    ASSERT_TRUE(renderer.animController.ExecutingTrackIsLooping());
    host.log.clear();
    // 100 ms steps over three loops: the wrap at 1100 ms scans 0..100 of the
    // next loop once, and the scan after it goes on from 100.
    for (int step = 0; step < 30; ++step)
        renderer.DoSoundEvents(0.1f);
    // Two notes over three loops make six sounds. A wrap scanned twice would repeat "early", and a
    // skipped one would lose it.
    std::vector<std::string> want = {"sound early", "sound late",  "sound early",
                                     "sound late",  "sound early", "sound late"};
    EXPECT_EQ(host.log, want);
}

} // namespace

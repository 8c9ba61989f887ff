/*
 * Checks how an animator turns the notes of an animation into sounds, queued tree events, particle
 * effects, rumbles, footsteps and frame effects. Many tests hand processEvents a window of
 * milliseconds directly; others put an animation on a track and step Update, 100 ms a frame, so
 * that the track's time moves the note cursor. Results are read back from the services object, the
 * sound player's log and the animator's event queue. These add up within a test, so a test that
 * checks step by step clears or drains them in between.
 */
#include "tests/anim/person/AnimatorFixture.h"

#include "engine/resource/EResourceManager.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/town/record/TownTavDescription.h"
#include "simulation/town/services/TownServices.h"

#include <string>

namespace
{

using animpersontest::Animators;
using animpersontest::AnimSpec;
using animpersontest::Id;

// PlaySkill puts the skill here. The overlay test fills the same track by hand, without calling
// SetSkill.
constexpr eTrackFlags kSkillTrack = 0x10;
// Note kinds as the animations below store them. Kinds 10 and 12 to 18 have no constant and appear
// there as plain numbers.
constexpr int kSound = 5;
constexpr int kEvent = 6;
constexpr int kFootstep = 1;
constexpr int kRumble = 7;

class Notes : public Animators
{
protected:
    // A row is a name, a length in frames at 30 a second (60 frames are 2000 ms, 9 are 300 ms),
    // whether it loops, and its notes as time in ms, kind and text. The tests' windows and
    // expected values are worked out from these times, so moving a note changes them too.
    std::vector<AnimSpec> Animations() override
    {
        return {
            // 2000 ms.
            {"sounds", 60, false, {{100, kSound, "snd_early"}, {1000, kSound, "snd_late"}, {1500, kEvent, "42"}}},
            {"effects",
             30,
             false,
             {{0, 16, "sparks"}, {100, 16, "sparks"}, {200, 17, "glow"}, {300, 18, "glow"}, {400, 10, "sparks"}}},
            // 300 ms a loop, notes at 0 and 200.
            {"looper", 9, true, {{0, kEvent, "1"}, {200, kEvent, "2"}}},
            // 200 ms a loop, one note at 50.
            {"overlay", 6, true, {{50, kEvent, "7"}}},
            {"steps", 30, false, {{0, kFootstep, "turn"}}},
            {"shake", 30, false, {{0, kRumble, "Heavy"}}},
            {"lenses", 30, false, {{0, 13, "glow"}, {0, 14, "disable"}, {0, 15, "soft:blurFactor:2"}, {0, 12, "x"}}},
        };
    }
    void SetUp() override
    {
        Animators::SetUp();
        person = Spawned(40);
        animator = Animator(person);
        // The names repeat those of Animations(); an animation added there has to be listed here
        // as well to be held.
        for (const char* name : {"sounds", "effects", "looper", "overlay", "steps", "shake", "lenses"})
            Hold(name);
        // A node gives flags, a bone, a third value and the effect, and a note's text picks the
        // list of nodes. "glow" starts with effect 0 on purpose: the attach and preload tests
        // first expect it to be skipped, then replace it with a node that has an effect.
        services.attachments[Id("sparks")] = {PersonAttachmentNode{0x01, 3, 0, 0x5000}};
        services.attachments[Id("glow")] = {PersonAttachmentNode{0x01, 4, 0, 0}};
    }
    // Joins each logged play as name@value. The value is the note's time less a lead of 400 ms: a
    // sound at 100 gives -300, as it cannot start before the animation does, and one at 1000 gives
    // 0 because it is fired at 600.
    std::vector<std::string> Sounds() const
    {
        std::vector<std::string> names;
        for (const cSoundPlayer::Play& play : GetObjectSoundPlayer().GetPlays())
            names.push_back(play.name + "@" + std::to_string(play.value));
        return names;
    }
    // Empties the animator's queue while reading it, so a second call returns just what was queued
    // since the first. The looping test relies on this to tell the events of one step from those
    // of the next.
    std::vector<int> Events()
    {
        std::vector<int> events;
        for (int event = 0; animator->DequeueAnimEvent(&event);)
            events.push_back(event);
        return events;
    }
    // Plays the animation as the skill on the skill track, its notes timed
    // by the track.
    void PlaySkill(const char* name)
    {
        // A failed ASSERT leaves this helper alone, not the test that called it; the test would go
        // on without a skill set.
        ASSERT_NE(animator->GetAnimController()->SetTrackAnim(kSkillTrack, Id(name), -1, -1.0f, nullptr), nullptr);
        animator->SetSkill(Id(name), true);
    }

    cXPerson* person = nullptr;
    SAnimator2* animator = nullptr;
};

TEST_F(Notes, SoundNotesFireEarlyAndTheLateOnesSayByHowMuch)
{
    // A window takes its start but not its end: 590+10 stops short of the late sound's 600, while
    // 600+1 catches it. A range of -1 has no end, so both sounds fire from 0.
    const struct
    {
        int start;
        int range;
        std::vector<std::string> sounds;
    } cases[] = {
        {0, 1, {"snd_early@-300"}},
        {1, 598, {}},
        {590, 10, {}},
        {600, 1, {"snd_late@0"}},
        {0, -1, {"snd_early@-300", "snd_late@0"}},
    };
    for (const auto& c : cases)
    {
        GetObjectSoundPlayer().ClearLog();
        animator->processEvents(Id("sounds"), c.start, c.range, false, false);
        EXPECT_EQ(Sounds(), c.sounds) << c.start << "+" << c.range;
    }
}

TEST_F(Notes, BackwardsNotesFireFromTheLastNote)
{
    // From the last note's time (1500) back: 1500 - 500 = 1000 is the late
    // sound's time less its lead (600), so a window of 900 ms from 500
    // reaches it.
    animator->processEvents(Id("sounds"), 0, 1, true, false);
    // Offset 0 of a backwards run is the last note at 1500, not the animation's end at 2000, so
    // the event fires at once.
    EXPECT_EQ(Events(), std::vector<int>{42});
    // The end is left out here too: 500 + 401 = 901 makes 900 the last offset covered, and 1500 -
    // 900 = 600 is where the late sound fires.
    animator->processEvents(Id("sounds"), 500, 401, true, false);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"snd_late@0"});
}

TEST_F(Notes, AnEventNoteQueuesItsValueForTheTree)
{
    // The window runs from 1400 to 1600 and so holds the event at 1500. Events have no lead,
    // unlike sounds.
    animator->processEvents(Id("sounds"), 1400, 200, false, false);
    EXPECT_EQ(Events(), std::vector<int>{42});
    EXPECT_EQ(animator->GetEventsHandled(), 1);
}

TEST_F(Notes, TheSkillsNotesFireAsItsTrackPlays)
{
    PlaySkill("sounds");
    for (int frame = 0; frame < 6; ++frame)
        animator->Update();
    // 600 ms have passed: the early sound and not yet the late one.
    EXPECT_EQ(Sounds(), std::vector<std::string>{"snd_early@-300"});
    // The seventh frame covers 600 to 700. The sixth ended at 600 without including it, which is
    // why the late sound was still missing.
    animator->Update();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"snd_early@-300", "snd_late@0"}));
    EXPECT_EQ(animator->GetEventCursor(), 700);
}

TEST_F(Notes, AKeptEffectNoteTwiceOnOneBoneTogglesAndAttachStartsWhatDetachStops)
{
    // Both notes are kind 16 with the same text: the one at 0 starts the effect, the one at 100
    // finds it on the bone and stops it.
    const std::vector<std::pair<int, std::size_t>> steps = {
        // note window start, effects on bone 3 afterwards
        {0, 1},
        {100, 0},
    };
    for (const auto& [start, count] : steps)
    {
        animator->processEvents(Id("effects"), start, 1, false, false);
        const auto& bones = animator->GetBoneParticles();
        // The bone may have no entry in the map, and at() would throw then, so a missing bone
        // counts as no effects.
        const std::size_t have = bones.count(3) ? bones.at(3).size() : 0;
        EXPECT_EQ(have, count) << start;
    }
    // Two notes made one emitter, as the second note ended the first one's effect instead of
    // making another.
    EXPECT_EQ(services.particles.made, 1);
    EXPECT_EQ(services.particles.stoppedLetFinish, 1);
    EXPECT_EQ(services.particles.destroyed, 1);
    ASSERT_EQ(services.made.size(), 1u);
    EXPECT_EQ(services.made[0].bone, 3);
    EXPECT_EQ(services.made[0].effect, 0x5000u);

    // Attach: a node without an effect is skipped.
    animator->processEvents(Id("effects"), 200, 1, false, false);
    EXPECT_EQ(animator->GetBoneParticles().count(4), 0u);
    services.attachments[Id("glow")] = {PersonAttachmentNode{0x81, 4, 0, 0x7000}};
    animator->processEvents(Id("effects"), 200, 1, false, false);
    animator->processEvents(Id("effects"), 200, 1, false, false);
    EXPECT_EQ(animator->GetBoneParticles().at(4).size(), 1u);
    EXPECT_EQ(services.particles.restarted, 1) << "a second attach restarts";
    EXPECT_EQ(services.made.back().flags, 0x81u);
    animator->processEvents(Id("effects"), 300, 1, false, false);
    // The detach empties the bone's list but leaves its entry in the map, so at(4) still works
    // here.
    EXPECT_EQ(animator->GetBoneParticles().at(4).size(), 0u);
    // A detach of what is not there does nothing.
    animator->processEvents(Id("effects"), 300, 1, false, false);
    EXPECT_EQ(services.particles.made, 2);
}

// Before a skill starts, the emitters of its effect notes are asked for;
// a detach needs none, nor does a node without an emitter.
TEST_F(Notes, PreloadingASkillsNotesAsksForTheEmittersOfItsEffects)
{
    animator->PreloadEvents(Id("effects"));
    // Notes are asked for one by one in their order, with repeats kept: the two toggles and the
    // kind 10 note give 0x5000 three times, and "glow" adds nothing while its effect is 0.
    EXPECT_EQ(services.preloaded, (std::vector<unsigned int>{0x5000, 0x5000, 0x5000}));
    services.preloaded.clear();
    services.attachments[Id("glow")] = {PersonAttachmentNode{0x01, 4, 0, 0x7000}};
    animator->PreloadEvents(Id("effects"));
    // With an effect on "glow", its attach at 200 adds 0x7000 in third place; the detach at 300
    // still adds nothing.
    EXPECT_EQ(services.preloaded, (std::vector<unsigned int>{0x5000, 0x5000, 0x7000, 0x5000}));
    EXPECT_TRUE(animator->GetBoneParticles().empty()) << "nothing starts";
}

TEST_F(Notes, ANewSkillsCleanUpKeepsOnlyBonesWithAContinuingEffect)
{
    animator->processEvents(Id("effects"), 400, 1, false, false); // kind 10 on bone 3: not kept
    EXPECT_EQ(animator->GetBoneParticles().at(3).size(), 1u);
    // The flag asks for one clean-up, which the next Update carries out before clearing the flag
    // again.
    animator->SetFlags(animator->GetFlags() | SAnimator2::kCleanBoneParticles);
    animator->Update();
    EXPECT_TRUE(animator->GetBoneParticles().empty());
    EXPECT_EQ(services.particles.destroyed, 1);
    EXPECT_EQ(animator->GetFlags() & SAnimator2::kCleanBoneParticles, 0u);

    animator->processEvents(Id("effects"), 0, 1, false, false); // kind 16: kept
    animator->SetFlags(animator->GetFlags() | SAnimator2::kCleanBoneParticles);
    animator->Update();
    EXPECT_EQ(animator->GetBoneParticles().at(3).size(), 1u);
}

TEST_F(Notes, NamedEffectsAttachToTheirBonesAndEndWithTheirName)
{
    // The second node's bone is -128, which stands for no bone.
    services.attachments[Id("tav_fire")] = {PersonAttachmentNode{0x01, 2, 0, 0x900},
                                            PersonAttachmentNode{0x81, -128, 0, 0x901}};
    animator->SpawnParticleEffect("tav_fire");
    ASSERT_EQ(services.made.size(), 2u);
    EXPECT_EQ(services.made[0].bone, 2);
    EXPECT_EQ(services.made[1].bone, 0) << "a node without a bone goes on bone 0";
    animator->EndParticleEffect("tav_fire");
    // As with a detach, the bones keep their entries with empty lists after the effects end.
    EXPECT_TRUE(animator->GetBoneParticles().at(2).empty());
    EXPECT_TRUE(animator->GetBoneParticles().at(0).empty());
    // An unknown attachment does nothing.
    animator->SpawnParticleEffect("tav_BO");
    EXPECT_EQ(services.made.size(), 2u);
}

TEST_F(Notes, TheSelectedPersonsEffectsAreSentToTheForeground)
{
    services.selected = person;
    animator->processEvents(Id("effects"), 0, 1, false, false);
    ASSERT_EQ(services.made.size(), 1u);
    EXPECT_EQ(services.made[0].flags, 0x01u | PersonAttachmentNode::kSendEmitterPosToForeground);
}

TEST_F(Notes, ARumbleWindowOpensForTwoSecondsAndTheNextNotBeforeFive)
{
    services.selected = person;
    services.display = &display;
    services.rumbleOn = true;
    services.rumbles["Heavy"] = RumbleDataElement{255, 0.5f};
    // The cases share one rumble window and must run in this order. The window opens at 10, so 11
    // plays and 13 is too late. The five seconds count from the opening, not from the last rumble
    // at 11: 15.0 is exactly five and still refused, 15.1 opens a new window, and 16.5 falls
    // inside it.
    const struct
    {
        float at;
        bool plays;
    } cases[] = {{10.0f, true}, {11.0f, true}, {13.0f, false}, {15.0f, false}, {15.1f, true}, {16.5f, true}};
    for (const auto& c : cases)
    {
        services.vibrations.clear();
        services.now = c.at;
        animator->processEvents(Id("shake"), 0, 1, false, false);
        EXPECT_EQ(services.vibrations.size(), c.plays ? 1u : 0u) << c.at;
    }
    ASSERT_EQ(services.vibrations.size(), 1u);
    // The strength 255 of the table arrives as 1.0, and the duration of 0.5 is passed on
    // unchanged.
    EXPECT_EQ(services.vibrations[0], (std::pair<float, float>{1.0f, 0.5f}));
}

TEST_F(Notes, NoRumbleWithoutTheSwitchTheDisplayOrForAnotherPerson)
{
    services.rumbles["Heavy"] = RumbleDataElement{255, 0.5f};
    services.now = 100.0f;
    // Each row spoils one condition and keeps the others met; the last one has a duration too
    // short to be played.
    const struct
    {
        bool selected, shown, on;
        float duration;
    } cases[] = {
        {false, true, true, 0.5f},
        {true, false, true, 0.5f},
        {true, true, false, 0.5f},
        {true, true, true, 0.001f},
    };
    for (const auto& c : cases)
    {
        services.selected = c.selected ? person : nullptr;
        services.display = c.shown ? &display : nullptr;
        services.rumbleOn = c.on;
        services.rumbles["Heavy"].duration = c.duration;
        animator->processEvents(Id("shake"), 0, 1, false, false);
    }
    // Nothing is cleared between the cases, so this one check covers them all.
    EXPECT_TRUE(services.vibrations.empty());
}

// A record whose shoes are, or are not, its nude set.
class Feet : public TownTavDescription
{
public:
    bool AreFeetBare() const override { return bare; }
    bool bare = false;
};

// The person's kind holds the record while the catalogue's records are the
// town's.
class Recorded
{
public:
    Recorded(cXPerson* person, ITavDescription* record) : mKind(person->GetSelector())
    {
        SetCatalogServices(&mCatalog);
        mKind->mpTavDescription = record;
    }
    // Runs before mCatalog is destroyed, so neither the person's kind nor the catalogue is left
    // pointing at something gone.
    ~Recorded()
    {
        mKind->mpTavDescription = nullptr;
        SetCatalogServices(nullptr);
    }
    // A copy's destructor would take the record and the services away while the first object still
    // needs them.
    Recorded(const Recorded&) = delete;
    Recorded& operator=(const Recorded&) = delete;

private:
    ObjSelector* mKind;
    TownCatalogServices mCatalog;
};

TEST_F(Notes, FootstepsNameTheSurfaceAndTheShoes)
{
    services.selected = person;
    services.display = &display;
    Feet feet;
    Recorded recorded(person, &feet);
    // The surface number picks the middle of the sound's name and the shoes its end. The note's
    // own text, "turn", does not show in the name.
    const struct
    {
        unsigned int surface;
        bool barefoot;
        const char* sound;
    } cases[] = {
        {10, true, "foot_step_wood_bare@-400"},  {10, false, "foot_step_wood_slip@-400"},
        {1, false, "foot_step_cment_slip@-400"}, {12, false, "foot_step_puddle_slip@-400"},
        {0, false, "foot_step_grass_slip@-400"},
    };
    for (const auto& c : cases)
    {
        GetObjectSoundPlayer().ClearLog();
        services.surface = static_cast<int>(c.surface);
        feet.bare = c.barefoot;
        animator->processEvents(Id("steps"), 0, 1, false, false);
        EXPECT_EQ(Sounds(), std::vector<std::string>{c.sound}) << c.surface;
    }
    // The log is cleared for each case, so this is the play of the last one.
    ASSERT_EQ(GetObjectSoundPlayer().GetPlays().size(), 1u);
    EXPECT_TRUE(GetObjectSoundPlayer().GetPlays()[0].flag);
}

// A service person slips whatever its record says; a person without a
// record plays no footstep.
TEST_F(Notes, AServicePersonSlipsAndAPersonWithoutARecordMakesNoFootstep)
{
    services.selected = person;
    services.display = &display;
    services.surface = 10;
    // Person, display and surface are all in place, so the missing record is the one thing that
    // silences the step.
    animator->footstepEvent("turn");
    EXPECT_TRUE(Sounds().empty()) << "no record";

    Feet feet;
    feet.bare = true;
    Recorded recorded(person, &feet);
    animator->footstepEvent("turn");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"foot_step_wood_bare@-400"});

    GetObjectSoundPlayer().ClearLog();
    // A row of the service persons' table: its name key, gender, life stage.
    std::vector<unsigned char> bytes(16, 0);
    EQImage table;
    table.Set(bytes.data(), static_cast<unsigned int>(bytes.size()));
    // Having a row here is what makes the person a service person. The record still says barefoot,
    // yet the next step sounds shod.
    person->GetSelector()->mNpcRow = ERQRow(&table, 4);
    animator->footstepEvent("turn");
    // The row refers to the local table, so it is taken off the person before the table goes out
    // of scope.
    person->GetSelector()->mNpcRow = ERQRow();
    EXPECT_EQ(Sounds(), std::vector<std::string>{"foot_step_wood_slip@-400"});
}

TEST_F(Notes, FootstepsOnlyForTheShownSelectedPersonOnLandAndNotForANameTooLong)
{
    services.display = &display;
    TownTavDescription shod;
    Recorded recorded(person, &shod);
    animator->footstepEvent("step"); // not the selected person
    services.selected = person;
    services.display = nullptr;
    animator->footstepEvent("step"); // no display
    services.display = &display;
    // The person is selected and shown by now, so the length of the name is the sole reason for
    // silence.
    animator->footstepEvent(std::string(100, 'x').c_str());
    EXPECT_TRUE(Sounds().empty());
    // Shows that the setup does allow footsteps; without it the silent calls above would prove
    // little.
    animator->footstepEvent("run");
    EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(Notes, AnOverlaysNotesFireOnceThoughItLoops)
{
    EAnimController* controller = animator->GetAnimController();
    ASSERT_NE(controller->SetTrackAnim(kSkillTrack, Id("sounds"), -1, -1.0f, nullptr), nullptr);
    // The open index counts the main tracks first; taking them off gives the overlay's own index
    // from 0, which the overlay calls below expect.
    const int open = controller->GetOpenOverlayTrackIndex() - controller->GetMainTrackCount();
    ASSERT_GE(open, 0);
    EACTrack* overlay =
        controller->SetTrackAnim(controller->GetOverlayTrackFlag(open), Id("overlay"), -1, -1.0f, nullptr);
    ASSERT_NE(overlay, nullptr);
    controller->SetTrackIntensity(overlay, 1.0f, true);
    animator->SetOverlayTrack(Id("overlay"), false, open);
    const EACTrack* track = controller->GetOverlayTrack(open);
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->IsActive());
    EXPECT_EQ(track->m_animId, Id("overlay"));
    for (int frame = 0; frame < 20; ++frame)
        animator->Update();
    // Twenty frames are 2000 ms, or ten loops of 200 ms, yet the note at 50 fires once. The 42 of
    // "sounds" is absent as well, since that animation was put on its track without being set as
    // the skill.
    EXPECT_EQ(Events(), std::vector<int>{7});
}

TEST_F(Notes, ALoopingSkillFiresEachNoteOncePerLoopAndResetFiresNoneTwice)
{
    PlaySkill("looper");
    ASSERT_TRUE(animator->GetAnimController()->ExecutingTrackIsLooping());
    std::vector<int> fired;
    // 100 ms a frame: the notes start over once the cursor passes the last
    // one, carrying what it went past into the new loop.
    for (int frame = 0; frame < 9; ++frame)
    {
        animator->Update();
        for (int event : Events())
            fired.push_back(event);
    }
    // Frame 1 covers 0 to 100 and fires 1; frame 2 fires nothing. Frame 3 covers 200 to 300, fires
    // 2, and carries the 100 ms past the last note into a new round, which fires 1. Frames 5, 7
    // and 9 repeat that. A round of notes thus ends at the last note, 200, not at the loop's 300
    // ms.
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2, 1}));
    EXPECT_EQ(animator->GetEventFraction(), 0.0f);
    // Mid-loop: the cursor is past the note at 0, not yet at 200.
    PlaySkill("looper");
    animator->Update();
    EXPECT_EQ(Events(), std::vector<int>{1});
    // Reset fires what is left of the round, from the cursor at 100 on, so the note at 0 is not
    // repeated.
    animator->Reset();
    EXPECT_EQ(Events(), std::vector<int>{2}) << "only the note not yet fired";
}

// Bloom, motion blur and depth of field notes go to the frame effects with
// their text; other unknown kinds go nowhere.
TEST_F(Notes, FrameEffectNotesReachTheFrameEffects)
{
    // All four notes lie at 0, so one window of 1 ms takes them together and they arrive in their
    // listed order. Kind 12 is the one that must not arrive.
    animator->processEvents(Id("lenses"), 0, 1, false, false);
    EXPECT_EQ(services.frameEffectNotes,
              (std::vector<std::pair<int, std::string>>{{13, "glow"}, {14, "disable"}, {15, "soft:blurFactor:2"}}));
}

} // namespace

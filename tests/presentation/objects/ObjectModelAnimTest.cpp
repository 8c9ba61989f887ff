// The object model's animation: note windows and sound delays, numbered
// events handed to the tree, effect notes, laps and clamping, overlays, and
// time standing still.
#include "tests/presentation/objects/ObjectModelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace objmodeltest;

constexpr int kSound = ITavsObjectModel::kNoteSound;

// The tests feed a model hand-made notes, step it by direct calls and compare the sound log, the
// cursor and the object's data fields. Notes and cursors count milliseconds, and an update moves a
// cursor by about 33 of them, as 30 frames make up 1000.
class ObjectModelAnimation : public Fixture
{
protected:
    // Joins each logged sound's name and delay into one string such as "snd_late@0", so a single
    // comparison checks which sounds played, in what order and how late.
    std::vector<std::string> Played()
    {
        std::vector<std::string> names;
        for (const cSoundPlayer::Play& play : GetObjectSoundPlayer().GetPlays())
            names.push_back(play.name + "@" + std::to_string(play.value));
        return names;
    }
};

// The using-declaration makes the inherited member public, so the lap test can set it directly.
class LoopModel : public Model
{
public:
    using Model::m_clampAtEnd;
};

// The logged delay is the note's time less the window's start less 400. The note at 300 is already
// inside the lead at time 0, so it gives 300 - 0 - 400 = -100; the one at 1000 gives 1000 - 600 -
// 400 = 0.
TEST_F(ObjectModelAnimation, SoundNotesFire400MillisecondsEarlyWithTheirDelay)
{
    Model model;
    model.SetXOb(Add(kPlain));
    Notes notes;
    notes.Add(300, kSound, "snd_early").Add(1000, kSound, "snd_late");
    // The windows join end to end, and their ends are exclusive: 33 + 567 + 400 is exactly 1000,
    // yet "snd_late" must wait for the window starting at 600. An inclusive end would play it a
    // window too soon.
    struct Window
    {
        int from;
        int count;
        std::vector<std::string> played;
    } const windows[] = {
        {0, 33, {"snd_early@-100"}},
        {33, 567, {}},
        {600, 33, {"snd_late@0"}},
        {633, 1000, {}},
    };
    for (const Window& w : windows)
    {
        GetObjectSoundPlayer().ClearLog();
        EXPECT_EQ(model.processAnimEvents(notes.List(), w.from, w.count, false), w.from + w.count) << w.from;
        EXPECT_EQ(Played(), w.played) << w.from;
    }
}

// TryAnimateObject answers 2 while the animation is still under way, 0 when it hands over an event
// and 1 once the end is reached. The event argument is -1 whenever nothing is handed over.
TEST_F(ObjectModelAnimation, ANumberedEventHoldsTheCursorUntilTheTreeTakesIt)
{
    cXObject* object = Add(kPlain);
    Model model;
    model.SetXOb(object);
    const unsigned int anim = Id("a30");
    Notes notes;
    notes.Add(100, ITavsObjectModel::kNoteEvent, "7");
    // The model keeps the address of the list, so the notes must stay alive for as long as updates
    // run.
    model.notes[anim] = &notes.List();
    model.durations[anim] = 1000; // 30 frames
    const ObjAnimDef definition = model.GetAnimDef(30, false);

    short event = 0;
    EXPECT_EQ(model.TryAnimateObject(static_cast<short>(30), &event, 0), 2) << "not loaded: preloaded, wait";
    EXPECT_EQ(object->GetData(0), 30) << "the model's update switches to the state";
    EXPECT_EQ(event, -1);
    // These three lines stand in for the load and the switch of state. The track counts as
    // complete from here on, yet the calls below still return 2 until the cursor reaches 1000, so
    // that flag alone does not end the animation.
    model.loadedAnims.insert(anim);
    model.mainTrack = anim;
    model.mainComplete = true;

    // Four frames are about 133 milliseconds, enough to pass the note at 100; without the hold the
    // cursor would end beyond 101.
    for (int frame = 0; frame < 4; ++frame)
        model.UpdateAnimTrack(definition, false);
    ASSERT_EQ(model.GetPendingEvents(), std::vector<int>{7});
    EXPECT_EQ(model.GetEventCursor(), 101) << "stopped just after the event";

    EXPECT_EQ(model.TryAnimateObject(static_cast<short>(30), &event, 0), 0);
    EXPECT_EQ(event, 7);
    EXPECT_TRUE(model.IsWaitingForPickup());
    model.UpdateAnimTrack(definition, false);
    EXPECT_EQ(model.GetEventCursor(), 101) << "time stands while the event waits";

    // The call after the handover is what releases the hold: it clears the waiting state and
    // reports no event, so the tree gets 7 just once.
    EXPECT_EQ(model.TryAnimateObject(static_cast<short>(30), &event, 0), 2);
    EXPECT_EQ(event, -1);
    EXPECT_FALSE(model.IsWaitingForPickup());
    int frames = 0;
    // About 27 frames remain from 101 to 1000. The limit of 100 turns a cursor that never moves
    // again into a failure instead of an endless loop.
    while (model.GetEventCursor() < 1000 && frames < 100)
    {
        EXPECT_EQ(model.TryAnimateObject(static_cast<short>(30), &event, 0), 2);
        model.UpdateAnimTrack(definition, false);
        ++frames;
    }
    EXPECT_LT(frames, 100);
    EXPECT_EQ(model.TryAnimateObject(static_cast<short>(30), &event, 0), 1);
}

TEST_F(ObjectModelAnimation, EffectNotesToggleStartAndStop)
{
    Model model;
    model.SetXOb(Add(kPlain));
    // Sends one note straight to the handler, so the effect rules are checked without a cursor or
    // a track.
    auto note = [&](int kind, const char* name) {
        EAnimNote n;
        n.kind = kind;
        n.text = name;
        model.animEventHandler(n, 0, 0);
    };
    note(ITavsObjectModel::kNoteEffectToggle, "fx_t");
    ASSERT_EQ(model.GetEffectCount(), 1);
    EXPECT_EQ(model.GetEffectId(0), Id("fx_t"));
    note(ITavsObjectModel::kNoteEffectToggle, "fx_t");
    EXPECT_EQ(model.GetEffectCount(), 0) << "the second toggle removes it";
    const unsigned int flags = model.GetModelFlags();
    note(ITavsObjectModel::kNoteEffectStop, "fx_t");
    EXPECT_EQ(model.GetEffectCount(), 0);
    EXPECT_EQ(model.GetModelFlags(), flags) << "stopping what does not run does nothing";
    note(ITavsObjectModel::kNoteEffectStart, "fx_s");
    note(ITavsObjectModel::kNoteEffectStart, "fx_s");
    EXPECT_EQ(model.GetEffectCount(), 1) << "a start of a running effect does nothing";
    note(ITavsObjectModel::kNoteEffectContinual, "fx_c");
    ASSERT_EQ(model.GetEffectCount(), 2);
    EXPECT_TRUE(model.IsEffectContinual(1));
    // The stop finds its effect by name: "fx_s" goes although "fx_c" was started after it.
    note(ITavsObjectModel::kNoteEffectStop, "fx_s");
    EXPECT_EQ(model.GetEffectCount(), 1);
}

// Twenty frames are about 667 milliseconds against a length of 600. The note at 450 sounds 400
// early, at 50, so a loop, by then about 67 into its second lap, has played it twice, while the
// other modes have played it once.
TEST_F(ObjectModelAnimation, ALoopReplaysItsNotesEveryLapAndAHoldClampsAndMutes)
{
    struct Case
    {
        const char* what;
        int playMode;
        int plays;
        int cursorMin;
        int cursorMax;
        bool muted;
    } const cases[] = {
        {"loop: the second lap has begun", 0, 2, 1, 100, false},
        {"hold: clamped at the end", 1, 1, 600, 600, true},
        {"stop: runs on, muted", 2, 1, 601, 700, true},
    };
    for (const Case& c : cases)
    {
        GetObjectSoundPlayer().ClearLog();
        cXObject* object = Add(kPlain);
        object->SetAnimForwardTarget(5);
        LoopModel model;
        model.SetXOb(object);
        const unsigned int anim = Id("a30");
        Notes notes;
        notes.Add(450, kSound, "lap");
        model.notes[anim] = &notes.List();
        model.durations[anim] = 600;
        model.playMode = c.playMode;
        // Set in all three cases, yet only play mode 1 stops at 600, so the mode decides whether
        // the clamp applies.
        model.m_clampAtEnd = 1;
        const ObjAnimDef definition = model.GetAnimDef(30, false);
        for (int frame = 0; frame < 20; ++frame)
            model.UpdateAnimTrack(definition, false);
        EXPECT_EQ(static_cast<int>(GetObjectSoundPlayer().GetPlays().size()), c.plays) << c.what;
        EXPECT_GE(model.GetEventCursor(), c.cursorMin) << c.what;
        EXPECT_LE(model.GetEventCursor(), c.cursorMax) << c.what;
        EXPECT_EQ(model.IsEventsMuted(), c.muted) << c.what;
        // Past the end, a muted animation plays no more sounds.
        for (int frame = 0; frame < 20; ++frame)
            model.UpdateAnimTrack(definition, false);
        if (c.muted)
            EXPECT_EQ(static_cast<int>(GetObjectSoundPlayer().GetPlays().size()), c.plays) << c.what;
        else
            EXPECT_EQ(static_cast<int>(GetObjectSoundPlayer().GetPlays().size()), c.plays + 1) << c.what;
    }
}

// Data fields 70 and 71 hold the indices playing in overlays 0 and 1, with -1 for a free one. Flag
// 0x2 plays, 0x4 stops and 0x1 mirrors.
TEST_F(ObjectModelAnimation, AThirdOverlayReplacesTheOneNotUsedLast)
{
    cXObject* object = Add(kPlain);
    object->SetData(70, -1);
    object->SetData(71, -1);
    services.ownTable = {0, Id("o1"), Id("o2"), Id("o3")};
    Model model;
    model.SetXOb(object);
    auto play = [&](short index, bool mirrored) {
        AnimateObjectParam param;
        param.index = index;
        param.flags = static_cast<unsigned char>(0x2 | (mirrored ? 0x1 : 0));
        return model.TryAnimateObjectOverlay(&param);
    };
    auto stop = [&](short index, bool mirrored) {
        AnimateObjectParam param;
        param.index = index;
        param.flags = static_cast<unsigned char>(0x4 | (mirrored ? 0x1 : 0));
        return model.TryAnimateObjectOverlay(&param);
    };
    EXPECT_TRUE(play(1, false));
    EXPECT_TRUE(play(2, true));
    EXPECT_EQ(object->GetData(70), 1);
    EXPECT_EQ(object->GetData(71), 2);
    EXPECT_TRUE(model.GetOverlayAnimMirrored(1));
    EXPECT_EQ(model.GetLastOverlay(), 1);
    EXPECT_TRUE(play(2, true)) << "already playing";
    EXPECT_EQ(model.GetLastOverlay(), 1);
    EXPECT_TRUE(play(3, false));
    EXPECT_EQ(object->GetData(70), 3) << "overlay 0 was not used last";
    EXPECT_EQ(object->GetData(71), 2);
    // Index 3 has just gone into overlay 0, making that the last used, so this one replaces
    // overlay 1 and must also clear the mirroring left there by index 2.
    EXPECT_TRUE(play(1, false));
    EXPECT_EQ(object->GetData(71), 1);
    EXPECT_FALSE(model.GetOverlayAnimMirrored(1));
    // An index without an animation, and the table's end, play nothing.
    EXPECT_TRUE(play(0, false));
    EXPECT_TRUE(play(9, false));
    EXPECT_EQ(object->GetData(70), 3);

    // A stop has to match both index and mirroring. It returns false when nothing matches, as the
    // repeated stop below does too.
    EXPECT_FALSE(stop(3, true)) << "mirroring differs";
    EXPECT_TRUE(stop(3, false));
    EXPECT_EQ(object->GetData(70), -1);
    EXPECT_FALSE(stop(3, false));
    EXPECT_TRUE(model.TryAnimateObjectOverlay(nullptr));
}

TEST_F(ObjectModelAnimation, AnOverlayWhileTimeStandsStillReturnsAndFiresNothing)
{
    Model model;
    model.SetXOb(Add(kPlain));
    Notes notes;
    notes.Add(450, kSound, "overlay");
    // The paused game: the step is 0 and the cursor stays.
    model.ProcessOverlayNotes(0, notes.List(), 1000, 0.0f);
    EXPECT_EQ(model.GetOverlayCursor(0), 0);
    EXPECT_TRUE(GetObjectSoundPlayer().GetPlays().empty());
    // Running, an overlay's notes fire once.
    model.ProcessOverlayNotes(0, notes.List(), 1000, 1.0f);
    // One past the length of 1000, which marks the overlay as finished; the next call starts
    // beyond the note and plays nothing.
    EXPECT_EQ(model.GetOverlayCursor(0), 1001);
    EXPECT_EQ(GetObjectSoundPlayer().GetPlays().size(), 1u);
    model.ProcessOverlayNotes(0, notes.List(), 1000, 1.0f);
    EXPECT_EQ(GetObjectSoundPlayer().GetPlays().size(), 1u);
}

// Index 1 falls through because the own entry is 0, index 2 because the own table has ended. Past
// both tables, or below zero, the answer is 0.
TEST_F(ObjectModelAnimation, TheAnimationTableTakesTheSemiGlobalEntryWhereTheOwnIsEmpty)
{
    services.ownTable = {Id("own0"), 0};
    services.semiTable = {Id("semi0"), Id("semi1"), Id("semi2")};
    Model model;
    model.SetXOb(Add(kPlain));
    EXPECT_EQ(model.GetAnimRefByIndex(static_cast<short>(0), false), Id("own0"));
    EXPECT_EQ(model.GetAnimRefByIndex(static_cast<short>(1), false), Id("semi1"));
    EXPECT_EQ(model.GetAnimRefByIndex(static_cast<short>(2), false), Id("semi2"));
    EXPECT_EQ(model.GetAnimRefByIndex(static_cast<short>(3), false), 0u);
    EXPECT_EQ(model.GetAnimRefByIndex(static_cast<short>(-1), false), 0u);
}

} // namespace

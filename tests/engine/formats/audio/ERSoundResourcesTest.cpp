/*
 * Checks how sound events, sound-track programs and social animation sets are read from a disc
 * built for each test, and what remains of them when the stored data is damaged. The fixture makes
 * payloads with the tools' writers, sorts them into folders and starts one manager per folder. The
 * tests take references through those global managers, inspect the loaded objects and give the
 * references back. An event holds a reference on its program, so the event manager starts after
 * the program manager and shuts down before it. Refused events are also loaded straight from a
 * memory file, where the reason for the refusal can be read.
 */
#include "tests/support/ResourceDisc.h"

#include "engine/console/audio/ENgcAudioSampleManager.h"
#include "engine/formats/audio/ERSoundResources.h"
#include "tests/support/MemoryFile.h"
#include "tools/audio/DspAdpcm.h"
#include "tools/disc/media/SoundResourceWriter.h"

namespace
{

using tavsdisc::Bytes;
using tavsdisc::SoundEventSource;

// Wraps a payload in the data header that belongs to the folder's type. The result of
// FindTypeFormat is dereferenced, so the folder must be one it knows.
tavsdisc::Resource Made(const std::string& folder, const std::string& name, const Bytes& payload)
{
    return tavsdisc::Resource{tavsdisc::ResourceId(name),
                              tavsdisc::MakeResourceData(*tavsdisc::FindTypeFormat(folder), payload)};
}

std::uint32_t Id(const char* name)
{
    return EResourceManager::CalcId(name);
}

// Sound event payloads whose counts the payload cannot hold.
Bytes TooManyLists()
{
    // Starts from an event with nothing set, so the raised byte of the list count promises lists
    // that the payload does not contain.
    Bytes lists = tavsdisc::SoundEventPayload(SoundEventSource{});
    lists[17] = 0xFF;
    return lists;
}

Bytes TooManyPatches()
{
    // A patch count is stored per list, so one list with one patch has to exist first. Byte 21
    // then makes that list claim more patches than the one that follows it.
    SoundEventSource event;
    event.hitLists = {{{1, 2}}};
    Bytes patches = tavsdisc::SoundEventPayload(event);
    patches[21] = 0x40;
    return patches;
}

class SoundResources : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        // Two of these values are wider than their stored field and come back cut: 0x3F keeps its
        // low five bits and reads as 0x1F, 0xE4 keeps its low seven and reads as 0x64.
        SoundEventSource full;
        full.eventType = 0x3F; // stored in 5 bits
        full.argumentType = 2;
        full.duckingPriority = 9;
        full.controlGroup = 3;
        full.skipped = 0xAB;
        full.volume = 700;
        full.playChance = 0xE4; // stored in 7 bits
        full.looping = 3;
        full.duckedGroups = 2;
        full.option = 1;
        full.silenceWhenDucking = 200;
        full.minRange = 4;
        full.maxRange = 250;
        // Each pair is a stream id followed by a sample id. The lists hold two, zero and two
        // patches, and s1 is named twice but s2 once; the reference counts in the sample test
        // depend on exactly that.
        full.hitLists = {{{11, Id("s1")}, {Id("music"), 0}}, {}, {{12, Id("s2")}, {13, Id("s1")}}};
        full.soundTrackId = Id("track");

        // Without the detail part the event type is the one value that can be read back.
        SoundEventSource brief;
        brief.eventType = 7;
        brief.detail = false;

        // No resource in soundtrackdatas has this id. The event is otherwise well formed, so it
        // loads and simply has no program.
        SoundEventSource missingTrack;
        missingTrack.soundTrackId = Id("no such track");

        Bytes lists = TooManyLists();
        Bytes patches = TooManyPatches();

        // The payload is the good one from above, so the magic alone causes the refusal.
        Bytes wrongMagic = tavsdisc::MakeDataHeader(2, 0x58585858u, tavsdisc::SoundEventPayload(full));

        tavsaudio::Pcm pcm;
        pcm.samples.assign(140, 100);
        tavsdisc::Disc disc;
        disc.folders.push_back(tavsdisc::Folder{
            "soundevents",
            {Made("soundevents", "full", tavsdisc::SoundEventPayload(full)),
             Made("soundevents", "brief", tavsdisc::SoundEventPayload(brief)),
             Made("soundevents", "missing track", tavsdisc::SoundEventPayload(missingTrack)),
             Made("soundevents", "too many lists", lists), Made("soundevents", "too many patches", patches),
             tavsdisc::Resource{Id("wrong magic"), wrongMagic}}});
        disc.folders.push_back(tavsdisc::Folder{
            "soundtrackdatas",
            {Made("soundtrackdatas", "track", tavsdisc::SoundTrackPayload({0x01020304u, 0xFF00FFFFu, 0x59000010u})),
             Made("soundtrackdatas", "empty", {}), Made("soundtrackdatas", "ragged", {0, 0, 0, 1, 2, 3})}});
        // An entry is a key and an animation. The key is the first value of the pairing times 8
        // plus the second, so 3 * 8 + 1 gives 25. That key occurs twice, with 100 ahead of 300.
        // The short set announces nine entries in its first word and has five bytes left for them.
        disc.folders.push_back(tavsdisc::Folder{
            "socialanimationsets",
            {Made("socialanimationsets", "pairs",
                  tavsdisc::SocialAnimationSetPayload({{3 * 8 + 1, 100}, {2 * 8 + 2, 200}, {3 * 8 + 1, 300}})),
             Made("socialanimationsets", "none", tavsdisc::SocialAnimationSetPayload({})),
             Made("socialanimationsets", "short", {0, 0, 0, 9, 1, 0, 0, 0, 1})}});
        // Encode already yields the stored form of a sample, so these do not go through Made.
        disc.folders.push_back(tavsdisc::Folder{"samples",
                                                {tavsdisc::Resource{Id("s1"), tavsaudio::Encode(pcm, false)},
                                                 tavsdisc::Resource{Id("s2"), tavsaudio::Encode(pcm, false)}}});
        StartOn(disc);
        Start(_ngcAudioSampleMan, "samples");
        Start(g_soundtrackdataman, "soundtrackdatas");
        Start(g_soundeventman, "soundevents");
        Start(g_socialanimationsetman, "socialanimationsets");
    }

    void TearDown() override
    {
        // Events first: they hold their sound-track programs.
        g_soundeventman.Shutdown();
        // The event manager is already shut down here, so it leaves the list before the base class
        // works on the remaining managers. erase needs find to succeed, so a test must not take
        // g_soundeventman out of mManagers itself.
        mManagers.erase(std::find(mManagers.begin(), mManagers.end(), &g_soundeventman));
        ResourceDisc::TearDown();
    }

    static int SampleRefs(const char* name)
    {
        // GetRef looks a resource up without adding a reference, so asking does not change the
        // answer. A sample that is not loaded counts as 0.
        EResource* r = _ngcAudioSampleMan.GetRef(name);
        return r ? r->GetNumRefs() : 0;
    }
};

TEST_F(SoundResources, AnEventWithDetailKeepsEachFieldAtItsWidth)
{
    auto* event = static_cast<ERSoundEvent*>(g_soundeventman.AddRef("full"));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetEventType(), 0x1Fu);
    EXPECT_EQ(event->GetArgumentType(), 2u);
    EXPECT_EQ(event->GetDuckingPriority(), 9u);
    EXPECT_EQ(event->GetControlGroup(), 3u);
    EXPECT_EQ(event->GetVolume(), 700u);
    EXPECT_EQ(event->GetPlayChance(), 0x64u);
    EXPECT_TRUE(event->IsLooping());
    EXPECT_EQ(event->GetDuckedGroups(), 2u);
    EXPECT_TRUE(event->GetOptionFlag());
    EXPECT_EQ(event->GetSilenceWhenDucking(), 200u);
    EXPECT_EQ(event->GetMinRange(), 4u);
    EXPECT_EQ(event->GetMaxRange(), 250u);
    ASSERT_EQ(event->GetHitListCount(), 3u);
    EXPECT_EQ(event->GetHitList(0).count, 2u);
    EXPECT_EQ(event->GetHitList(0).patches[1].streamId, Id("music"));
    EXPECT_EQ(event->GetHitList(1).count, 0u);
    EXPECT_EQ(event->GetHitList(2).patches[0].sampleId, Id("s2"));

    ERSoundTrackData* track = event->GetSoundTrackData();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track, g_soundtrackdataman.GetRef("track"));
    // The lookup above added nothing, so the single reference is the event's own.
    EXPECT_EQ(track->GetNumRefs(), 1);
    ASSERT_EQ(track->GetProgramSize(), 3u);
    EXPECT_EQ(*track->GetInstruction(1), 0xFF00FFFFu);
    // Three instructions have the indices 0 to 2; an index past them is answered with null.
    EXPECT_EQ(track->GetInstruction(3), nullptr);

    // This was the last reference to the event, and with it goes the last one to the program.
    // Neither pointer may be used from here on.
    g_soundeventman.DelRef("full", kDelRefDefault);
    EXPECT_FALSE(g_soundtrackdataman.IsLoaded("track")) << "the event gave its program back";
}

TEST_F(SoundResources, RefusedEventsSayWhy)
{
    Bytes lists = TooManyLists();
    Bytes patches = TooManyPatches();
    // The header still states the full length while the last byte is gone. The list count is wrong
    // as well, so expecting kTruncated also fixes the order: the length is checked before the
    // counts. The WrongMagic row does the same for the magic, since its payload has a bad patch
    // count.
    Bytes cut = Made("soundevents", "c", lists).data;
    cut.pop_back();
    struct Row
    {
        const char* name;
        Bytes bytes;
        EReadCode why;
    };
    const Row rows[] = {
        {"TooManyLists", Made("soundevents", "a", lists).data, EReadCode::kBadCount},
        {"TooManyPatches", Made("soundevents", "b", patches).data, EReadCode::kBadCount},
        {"WrongMagic", tavsdisc::MakeDataHeader(2, MakeMagic("XXXX"), patches), EReadCode::kBadMagic},
        {"PayloadPastTheEnd", cut, EReadCode::kTruncated},
    };
    for (const Row& row : rows)
    {
        MemoryFile file(row.bytes);
        auto* event = new ERSoundEvent;
        EXPECT_FALSE(event->Load(&file, static_cast<unsigned int>(row.bytes.size()))) << row.name;
        event->SafeDelete();
        // The reason is kept by the file, so it can be read after the event has been deleted.
        EXPECT_EQ(file.GetReason().GetCode(), row.why) << row.name << ": " << file.GetReason().GetText();
    }
}

TEST_F(SoundResources, EventsWithoutDetailOrWithBadCountsKeepOnlyWhatTheyRead)
{
    struct Row
    {
        const char* name;
        unsigned int eventType;
    };
    const Row rows[] = {{"brief", 7}, {"too many lists", 0}, {"too many patches", 0}, {"wrong magic", 0}};
    for (const Row& row : rows)
    {
        auto* event = static_cast<ERSoundEvent*>(g_soundeventman.AddRef(row.name));
        // A failed load still leaves an object in the manager, holding its empty values, so the
        // reference has to be given back as usual.
        ASSERT_NE(event, nullptr) << row.name << ": still registered";
        EXPECT_EQ(event->GetEventType(), row.eventType) << row.name;
        EXPECT_EQ(event->GetVolume(), 0u) << row.name;
        EXPECT_EQ(event->GetControlGroup(), 0u) << row.name;
        EXPECT_EQ(event->GetHitListCount(), 0u) << row.name;
        EXPECT_EQ(event->GetSoundTrackData(), nullptr) << row.name;
        g_soundeventman.DelRef(row.name, kDelRefDefault);
    }
    auto* missing = static_cast<ERSoundEvent*>(g_soundeventman.AddRef("missing track"));
    EXPECT_EQ(missing->GetSoundTrackData(), nullptr);
    // The source set nothing but the track id, so 1024 is the default volume and shows that the
    // detail part was read.
    EXPECT_EQ(missing->GetVolume(), 1024u);
    g_soundeventman.DelRef("missing track", kDelRefDefault);
}

TEST_F(SoundResources, SampleReferencesComeBackAfterTheAsynchronousRelease)
{
    EResource* held = _ngcAudioSampleMan.AddRef("s2");
    ASSERT_NE(held, nullptr);
    auto* event = static_cast<ERSoundEvent*>(g_soundeventman.AddRef("full"));
    event->AddRefSoundsEffects();
    // Two patches name s1, so it gets two references. s2 has one from its patch and one from the
    // AddRef above. Loading the event took none, or the counts would be higher.
    EXPECT_EQ(SampleRefs("s1"), 2);
    EXPECT_EQ(SampleRefs("s2"), 2);
    event->DelRefSoundsEffectsAsync();
    // The release is only queued until now; the counts below hold once the queue has been worked
    // off.
    _resLoader.FlushCommandQueue();
    EXPECT_EQ(SampleRefs("s1"), 0);
    EXPECT_EQ(SampleRefs("s2"), 1);
    g_soundeventman.DelRef("full", kDelRefDefault);
    _ngcAudioSampleMan.DelRef("s2", kDelRefDefault);
}

TEST_F(SoundResources, ProgramsAreWholeWords)
{
    // A word has four bytes, and an incomplete one at the end is dropped: the ragged program has
    // six bytes, which give one word.
    const std::pair<const char*, unsigned int> rows[] = {{"track", 3}, {"empty", 0}, {"ragged", 1}};
    for (auto [name, words] : rows)
    {
        auto* track = static_cast<ERSoundTrackData*>(g_soundtrackdataman.AddRef(name));
        ASSERT_NE(track, nullptr) << name;
        EXPECT_EQ(track->GetProgramSize(), words) << name;
        g_soundtrackdataman.DelRef(name, kDelRefDefault);
    }
}

TEST_F(SoundResources, AnAnimationSetAnswersTheFirstEntryOfAPairing)
{
    auto* set = static_cast<ERSocialAnimationSet*>(g_socialanimationsetman.AddRef("pairs"));
    ASSERT_NE(set, nullptr);
    std::uint32_t animation = 0;
    EXPECT_TRUE(set->FindAnimation(3, 1, animation));
    EXPECT_EQ(animation, 100u);
    EXPECT_TRUE(set->FindAnimation(2, 2, animation));
    EXPECT_EQ(animation, 200u);
    // 35 * 8 + 1 is 281, whose low eight bits are 25, the same key as the pairing 3 and 1.
    EXPECT_TRUE(set->FindAnimation(3 + 32, 1, animation)) << "keys compare on their low eight bits";
    EXPECT_FALSE(set->FindAnimation(1, 3, animation));
    g_socialanimationsetman.DelRef("pairs", kDelRefDefault);

    // A set with a count its payload cannot hold ends up like one stored without entries: it is
    // there, and each search in it fails.
    for (const char* name : {"none", "short"})
    {
        set = static_cast<ERSocialAnimationSet*>(g_socialanimationsetman.AddRef(name));
        ASSERT_NE(set, nullptr) << name;
        EXPECT_EQ(set->GetEntryCount(), 0u) << name;
        EXPECT_FALSE(set->FindAnimation(3, 1, animation)) << name;
        g_socialanimationsetman.DelRef(name, kDelRefDefault);
    }
}

} // namespace

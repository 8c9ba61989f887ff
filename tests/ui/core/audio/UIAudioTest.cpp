/*
 * Plays the interface's sounds on the test mixer and checks which voice took which sample. A
 * request first records an id on a voice; the voice runs once the sample is loaded, so a test
 * either holds the sample beforehand with Loaded or calls FinishLoads and then Update. Names reach
 * a sound through the table that InstallEntry fills, and a movie's write of 'audio:NAME' reaches
 * that table through UIAUDIOTarget. Tests share the UIAUDIO instance, the options, the sound
 * switch and the loader, so TearDown clears up what they leave there.
 */
#include "ui/core/audio/UIAUDIO.h"
#include "ui/core/audio/UIAMBIENT.h"
#include "ui/core/audio/UIAUDIOTarget.h"
#include "ui/core/base/UIObjectLinks.h"
#include "ui/core/base/UIRouter.h"

#include "foundation/memory/QZHeap.h"
#include "game/globals/EGlobal.h"
#include "game/save/OptionsRecon.h"
#include "tests/audio/SoundDisc.h"
#include "tools/disc/media/SoundContent.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// The names the interface plays, whose sounds the content folder makes.
std::vector<std::string> ContentSampleNames()
{
    std::vector<std::string> names;
    for (const UIAUDIO::DefaultSound& sound : UIAUDIO::kDefaultSFX)
        names.emplace_back(sound.sound);
    // These 24 names are as many as the main menu's ambience counts. The test of that ambience
    // expects a drawn sample to run, which needs the sample on the disc.
    for (const char* name :
         {"AMB_MED_WIND_EXP1", "AMB_MED_WIND_EXP2", "AMB_MORNBIRD1",   "AMB_MORNBIRD8",   "AMB_SEABIRD1",
          "AMB_SEABIRD3",      "AMB_SEABIRD5",      "AMB_SEABIRD6",    "AMB_SEABIRD7",    "AMB_SEABIRD9",
          "AMB_SEABIRD10",     "AMB_WAVE_BIG3",     "AMB_WAVE_BIG5",   "AMB_WAVE_SMALL1", "AMB_WAVE_SMALL3",
          "AMB_WAVE_SMALL2",   "AMB_WAVE_SMALL4",   "AMB_WAVE_SMALL5", "AMB_WAVE_SMALL6", "AMB_WAVE_SMALL7",
          "AMB_SEABIRD16",     "AMB_BOATCREAK1",    "AMB_BOATCREAK3",  "AMB_BOATCREAK5"})
        names.emplace_back(name);
    return names;
}

const char* const kOwner = "UISoundsTest";

// The test disc's short tones beside the interface's own sounds, compiled
// from the content folder as the disc builder compiles them.
class UISounds : public SoundDisc
{
protected:
    void AddFolders(tavsdisc::Disc& disc) override
    {
        auto samples = std::find_if(disc.folders.begin(), disc.folders.end(),
                                    [](const tavsdisc::Folder& f) { return f.name == "samples"; });
        // ASSERT returns from this function only: the iterator is not used after a failed search,
        // but the caller carries on with the disc as it is.
        ASSERT_NE(samples, disc.folders.end());
        for (const std::string& name : ContentSampleNames())
        {
            const std::filesystem::path file = std::filesystem::path(TAVS_CONTENT_DIR) / "samples" / (name + ".synth");
            std::ifstream in(file, std::ios::binary);
            ASSERT_TRUE(in) << file;
            tavsdisc::Bytes payload((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string compiled;
            std::string error;
            ASSERT_TRUE(tavsdisc::CompileSoundContent("samples", file, payload, compiled, error)) << error;
            // Tests find samples by Id(name), so the file must compile to the very name it was
            // looked up under.
            ASSERT_EQ(compiled, name);
            samples->resources.push_back(SoundResource(name, payload));
        }
    }

    void SetUp() override
    {
        SoundDisc::SetUp();
        mOptions = GetOptionsRecon();
        _globals.SetUISoundEnabled(true);
    }

    void TearDown() override
    {
        // The shared sound objects go first, while the sample manager and the loader are still
        // there; the samples the test held follow, and FinishLoads settles what is left before the
        // base class's TearDown.
        UIAUDIO::Shutdown();
        UIAMBIENT::Shutdown();
        UIAUDIOTarget::SetPendingLoads(nullptr);
        for (unsigned int id : mHeld)
            _ngcAudioSampleMan.DelRef(id, kDelRefDefault);
        _globals.SetUISoundEnabled(true);
        ReplaceOptionsRecon(mOptions);
        FinishLoads();
        SoundDisc::TearDown();
    }

    // Keeps a sample loaded, so that a request for it is answered at once.
    unsigned int Loaded(const char* name)
    {
        const unsigned int id = Id(name);
        EXPECT_NE(_ngcAudioSampleMan.AddRef(id), nullptr) << name;
        mHeld.push_back(id);
        return id;
    }

    // Whether the mixer runs the voice, and on which sample.
    static bool Running(const UIVoice& v)
    {
        // A handle of -1 means that the voice has no device voice on the mixer, and it must be
        // ruled out before the handle is passed to GetVoice.
        if (!v.voice || v.voice->handle == -1)
            return false;
        const ENgcSFXStreamer::Voice& device = gpSFX->GetVoice(v.voice->handle);
        return device.voice && device.voice->state == AX_PB_STATE_RUN;
    }
    static bool RunningSample(const UIVoice& v, unsigned int id)
    {
        if (!Running(v))
            return false;
        const auto* sample = static_cast<ERSampledata*>(_ngcAudioSampleMan.GetRef(id));
        // The address of the data identifies the sample: a device voice still running another
        // sound gives false, and so does a sample that is not loaded.
        return sample && gpSFX->GetVoice(v.voice->handle).data == sample->GetData();
    }

    int Peak()
    {
        int peak = 0;
        for (std::int16_t s : Left())
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }

    OptionsRecon mOptions;
    std::vector<unsigned int> mHeld;
};

TEST_F(UISounds, OneShotsTakeTheFourVoicesInTurnAndEmptyTheOneAfter)
{
    UIAUDIO audio;
    const unsigned int ids[5] = {Loaded("long"), Id("s1"), Id("s2"), Id("s3"), Id("s4")};
    for (int i = 1; i < 5; ++i)
        Loaded(("s" + std::to_string(i)).c_str());
    // Each row: the voice the sound takes, and the one emptied after it.
    const int used[5] = {0, 1, 2, 3, 0};
    // Sound 3 takes voice 3 and empties (3 + 1) % 4 = 0, where the long sound was still playing;
    // sound 4 then finds voice 0 free. One of the four is empty after each call, so at most three
    // one-shots overlap.
    for (int i = 0; i < 5; ++i)
    {
        audio.PlaySound(ids[i]);
        const int emptied = (used[i] + 1) % 4;
        EXPECT_TRUE(RunningSample(audio.GetVoice(used[i]), ids[i])) << "sound " << i;
        EXPECT_EQ(audio.GetNextVoice(), emptied) << "sound " << i;
        EXPECT_FALSE(Running(audio.GetVoice(emptied))) << "sound " << i;
        EXPECT_EQ(audio.GetVoice(emptied).requested, 0u) << "sound " << i;
        EXPECT_EQ(audio.GetVoice(UIAUDIO::kLoopVoice).requested, 0u) << "one-shots never take the loop's voice";
    }
    // The fourth sound emptied voice 0 while its long sound still played.
    EXPECT_TRUE(RunningSample(audio.GetVoice(0), ids[4]));
    FinishLoads();
    EXPECT_EQ(Refs("long"), 1) << "only the test's own reference is left";
}

TEST_F(UISounds, ASecondLoopReplacesTheFirstOnTheLoopVoice)
{
    UIAUDIO audio;
    const unsigned int first = Loaded("loop");
    const unsigned int second = Loaded("long");
    audio.PlayLoopSound(first);
    const UIVoice& loop = audio.GetVoice(UIAUDIO::kLoopVoice);
    ASSERT_TRUE(RunningSample(loop, first));
    EXPECT_TRUE(gpSFX->GetVoice(loop.voice->handle).flags & ENgcSFXStreamer::kLooping);
    audio.PlayLoopSound(second);
    EXPECT_TRUE(RunningSample(loop, second));
    FinishLoads();
    EXPECT_EQ(Refs("loop"), 1) << "the first loop's sample is let go";
    for (int i = 0; i < UIAUDIO::kOneShotVoices; ++i)
        EXPECT_EQ(audio.GetVoice(i).requested, 0u);
    audio.StopLoopSound();
    EXPECT_FALSE(Running(loop));
    FinishLoads();
    EXPECT_EQ(Refs("long"), 1);
}

TEST_F(UISounds, AVoiceStartsOnlyOnceItsSampleHasArrived)
{
    UIAUDIO audio;
    // The loader answers at once once enough requests were sent since its
    // last flush, and a request answered at once would wait for ever on the
    // paused loader: the requests of the tests before this one are settled
    // first.
    FinishLoads();
    _pResLoader->PauseLoads();
    audio.PlaySound(Id("s5"));
    // An Update while the loader is paused must leave the voice silent but keep the requested id,
    // so that the later Update can start the sound without a second PlaySound.
    audio.Update();
    EXPECT_FALSE(Running(audio.GetVoice(0)));
    EXPECT_EQ(audio.GetVoice(0).requested, Id("s5"));
    _pResLoader->UnPauseLoads();
    FinishLoads();
    audio.Update();
    EXPECT_TRUE(RunningSample(audio.GetVoice(0), Id("s5")));
}

TEST_F(UISounds, VolumesAreTheOptionsTwoPercentagesAndASwitchedOffUIPlaysNothing)
{
    GetOptionsRecon().sfxVolume = 50;
    GetOptionsRecon().musicVolume = 40;
    UIAUDIO audio;
    audio.PlaySound(Loaded("s1"));
    // Both sides get 50 / 100 * 40 / 100 = 0.2, so an interface sound follows the music volume as
    // well as the effects volume.
    EXPECT_FLOAT_EQ(audio.GetVoice(0).leftVolume, 0.2f);
    EXPECT_FLOAT_EQ(audio.GetVoice(0).rightVolume, 0.2f);

    _globals.SetUISoundEnabled(false);
    EXPECT_FALSE(audio.Play(Loaded("s2"), 1));
    audio.StopSound(0);
    EXPECT_TRUE(Running(audio.GetVoice(0))) << "nothing stops while UI sound is off";
    for (int voice : {-1, UIAUDIO::kVoices})
    {
        // The switch goes back on before Play, so the refusal comes from the voice number. -1 and
        // kVoices are the nearest numbers outside 0 to kVoices - 1.
        _globals.SetUISoundEnabled(true);
        EXPECT_FALSE(audio.Play(Id("s2"), voice));
    }
}

TEST_F(UISounds, NamesAreReplacedFoundFirstAndRemovedByTheirOwner)
{
    UIAUDIO audio;
    static const char* const kOther = "another owner";
    // Owners are told apart by their pointers, not their texts.
    static const char kSameText[] = "UISoundsTest";
    ASSERT_TRUE(audio.InstallEntry("a", 1, kOwner));
    ASSERT_TRUE(audio.InstallEntry("b", 2, kOther));
    ASSERT_TRUE(audio.InstallEntry("c", 3, kSameText));
    // The std::string holds the name at another address than the literal, so the old entry can
    // only be matched by its text.
    std::string again = "a";
    ASSERT_TRUE(audio.InstallEntry(again.c_str(), 4, kOwner));
    auto order = [&] {
        std::string names;
        for (const UIAUDIORecord* r = audio.GetFirstEntry(); r; r = r->next)
            names += r->name;
        return names;
    };
    // Installing a known name drops the old entry and puts the new one at the end: abc becomes
    // bca.
    EXPECT_EQ(order(), "bca");
    EXPECT_EQ(audio.GetSound("a"), 4u) << "the newer entry is kept";
    // A lookup changes the list: the entry found moves to the front, which turns bca into abc.
    // Code that walks the records must not count on their order across a GetSound.
    EXPECT_EQ(order(), "abc");
    EXPECT_EQ(audio.GetSound("zz"), 0u);
    EXPECT_EQ(audio.GetSound(nullptr), 0u);

    EXPECT_TRUE(audio.UnInstallAllEntries(kOwner));
    // Only a goes. c was installed by kSameText, an array with the same letters but an address of
    // its own.
    EXPECT_EQ(order(), "bc");
    EXPECT_FALSE(audio.UnInstallAllEntries(kOwner));

    static char names[UIAUDIO::kRecords][8];
    // Two records, b and c, are still in use, so counting from 2 fills the table exactly to
    // kRecords.
    for (int i = 2; i < UIAUDIO::kRecords; ++i)
    {
        std::snprintf(names[i], sizeof(names[i]), "n%d", i);
        ASSERT_TRUE(audio.InstallEntry(names[i], 10, kOwner)) << i;
    }
    EXPECT_FALSE(audio.InstallEntry("one too many", 11, kOwner));
    EXPECT_FALSE(audio.InstallEntry("b", 12, kOther)) << "a full table takes no name, not even a known one";
    EXPECT_EQ(audio.GetSound("b"), 2u);
}

// The first ambient index the generator gives from a seed, as the ambience
// draws it after the last index 0.
int FirstAmbientIndex(unsigned int seed)
{
    std::srand(seed);
    // A draw of 103 gives 103 >> 2 = 25, and 25 % 24 = 1. The shift, the modulus and the order of
    // draws must match the ambience's own, or the expected index is wrong.
    int index = (std::rand() >> 2) % 24;
    // A 0 is drawn again at most twice; a third 0 is accepted, so the result can still be 0.
    for (int tries = 0; tries < 2 && index == 0; ++tries)
        index = (std::rand() >> 2) % 24;
    return index;
}

TEST_F(UISounds, TheMainMenuAmbiencePlaysHalfASecondInWhileAScreenKeepsItAlive)
{
    UIAMBIENT ambience;
    constexpr unsigned int kSeed = 11;
    const int expected = FirstAmbientIndex(kSeed);
    ambience.InitAmbientSounds(UIAMBIENT::kMainMenu);
    ASSERT_TRUE(ambience.IsActive());
    EXPECT_EQ(ambience.GetSoundCount(), 24);
    // Seeded again because FirstAmbientIndex has used draws of the same generator; doing it after
    // InitAmbientSounds makes the first draw of the frames below the predicted one.
    std::srand(kSeed);
    for (int frame = 1; frame <= 4; ++frame)
    {
        ambience.UpdateAmbientSounds();
        ambience.Update(0.125f);
        // Four frames of 0.125 make exactly 0.5 seconds, with no rounding, so the sound is asked
        // for on frame 4 and on none before it.
        EXPECT_EQ(ambience.GetVoice(0).requested != 0, frame == 4) << "frame " << frame;
    }
    EXPECT_EQ(ambience.GetLastIndex(), expected);
    EXPECT_EQ(ambience.GetVoice(0).requested, UIAMBIENT_mak[expected]);
    EXPECT_EQ(UIAMBIENT_mak[0], Id("AMB_MED_WIND_EXP1"));
    EXPECT_GE(ambience.GetTimer(), 5.0f);
    EXPECT_LT(ambience.GetTimer(), 10.0f);
    FinishLoads();
    ambience.UpdateAmbientSounds();
    ambience.Update(0.125f);
    const UIVoice& v = ambience.GetVoice(0);
    ASSERT_TRUE(RunningSample(v, UIAMBIENT_mak[expected]));
    // One side keeps the whole volume, the other a quarter to all of it.
    EXPECT_EQ(std::max(v.leftVolume, v.rightVolume), 1.0f);
    EXPECT_GE(std::min(v.leftVolume, v.rightVolume), 0.25f);
    Step(4);
    EXPECT_GT(Peak(), 500);
}

TEST_F(UISounds, TheAmbienceEndsFourFramesAfterTheLastKeepAlive)
{
    UIAMBIENT ambience;
    ambience.InitAmbientSounds(UIAMBIENT::kMainMenu);
    for (int frame = 1; frame <= 4; ++frame)
    {
        // UpdateAmbientSounds is not called in this loop. The ambience is alive before each of the
        // four Updates and gone after the last, at the very 0.5 seconds when its first sound would
        // be due.
        EXPECT_TRUE(ambience.IsActive()) << "frame " << frame;
        ambience.Update(0.125f);
    }
    EXPECT_FALSE(ambience.IsActive());
    EXPECT_EQ(ambience.GetVoice(0).requested, 0u) << "it ended before its first sound";
}

TEST_F(UISounds, OtherScreenKindsHaveNoAmbience)
{
    struct Row
    {
        int kind;
        int stored;
    };
    // Kinds above 2 are stored as 2, as 3 and 200 show. Each row starts from the main menu, so the
    // change of screen must also drop the sounds already set up.
    for (Row row : {Row{0, 0}, Row{2, 2}, Row{3, 2}, Row{200, 2}})
    {
        UIAMBIENT ambience;
        ambience.InitAmbientSounds(UIAMBIENT::kMainMenu);
        ambience.InitAmbientSounds(row.kind);
        EXPECT_EQ(ambience.GetScreenKind(), row.stored) << row.kind;
        EXPECT_FALSE(ambience.IsActive()) << row.kind;
        EXPECT_EQ(ambience.GetSoundCount(), 0) << row.kind;
        // Eight frames of 0.5 make 4 seconds, well past the half second at which the main menu's
        // first sound comes.
        for (int frame = 0; frame < 8; ++frame)
        {
            ambience.UpdateAmbientSounds();
            ambience.Update(0.5f);
        }
        EXPECT_EQ(ambience.GetVoice(0).requested, 0u) << row.kind;
    }
}

TEST_F(UISounds, TheAmbienceTakesItsThreeVoicesInTurn)
{
    UIAMBIENT ambience;
    const unsigned int id = Loaded("long");
    const int used[4] = {0, 1, 2, 0};
    for (int i = 0; i < 4; ++i)
    {
        ambience.PlaySound(id);
        EXPECT_TRUE(RunningSample(ambience.GetVoice(used[i]), id)) << i;
        EXPECT_FALSE(Running(ambience.GetVoice((used[i] + 1) % 3))) << i;
    }
}

TEST_F(UISounds, AMovieWriteOfADefaultNamePlaysItsSound)
{
    for (const UIAUDIO::DefaultSound& sound : UIAUDIO::kDefaultSFX)
        ASSERT_TRUE(UIAUDIO::Instance()->InstallEntry(sound.name, Id(sound.sound), kOwner));
    UIAUDIOTarget target;
    target.SetVariable("audio:DEF_Click", "1");
    const UIVoice& voice = UIAUDIO::Instance()->GetVoice(0);
    EXPECT_EQ(voice.requested, Id("UI_DEFAULT_CLICK"));
    FinishLoads();
    UIAUDIO::Instance()->Update();
    EXPECT_TRUE(RunningSample(voice, Id("UI_DEFAULT_CLICK")));
    Step(4);
    EXPECT_GT(Peak(), 1000) << "the click is heard";
}

// A screen that installs the default sounds under its own name.
class SoundScreen : public UIObjectBase
{
public:
    SoundScreen()
    {
        BindCallbacks();
        SetName("SoundScreen");
        UIObjectBaseInit();
    }
    ~SoundScreen() override { UIObjectBaseClean(); }
    using UIObjectBase::InstallDefaultSFX;
};

TEST_F(UISounds, AScreensDefaultSoundIsHeardThroughTheRouterUntilTheScreenGoes)
{
    SetUIObjectAudio(UIAUDIO::Instance());
    {
        // The inner block ends the screen's life before the check on GetSound. Locals go in
        // reverse order, so the screen goes first and the router last.
        UIRouter router;
        UIAUDIOTarget target;
        SoundScreen screen;
        ASSERT_TRUE(screen.InstallDefaultSFX());
        // The write goes to the router. The test does not hand the target to it: a target that
        // exists is enough for the write to arrive.
        router.SetVariable("audio:DEF_Click", "1");
        const UIVoice& voice = UIAUDIO::Instance()->GetVoice(0);
        EXPECT_EQ(voice.requested, Id("UI_DEFAULT_CLICK"));
        FinishLoads();
        UIAUDIO::Instance()->Update();
        Step(4);
        EXPECT_GT(Peak(), 1000) << "the click is heard";
        char* pending = router.GetVariable("ALP_async_pending");
        ASSERT_NE(pending, nullptr);
        EXPECT_STREQ(pending, "0");
        VurHeap()->Free(pending);
    }
    EXPECT_EQ(UIAUDIO::Instance()->GetSound("DEF_Click"), 0u) << "the screen's sounds went with it";
    // The objects keep the table they started with, so it goes after them.
    UIAUDIO::Shutdown();
    EXPECT_EQ(GetUIObjectAudio(), nullptr) << "the table's link goes with the table";
}

TEST_F(UISounds, WritesThatNameNoInstalledSoundPlayNothing)
{
    ASSERT_TRUE(UIAUDIO::Instance()->InstallEntry("DEF_Click", Id("UI_DEFAULT_CLICK"), kOwner));
    UIAUDIOTarget target;
    struct Row
    {
        const char* name;
        const char* value;
    };
    // Each row misses a condition: the name must be installed, must come after 'audio:', and needs
    // a value that is not null.
    for (Row row : {Row{"audio:DEF_Open", "1"}, Row{"audio:DEF_Click", nullptr}, Row{"", "1"}, Row{nullptr, "1"},
                    Row{"audio:", "1"}, Row{"DEF_Click", "1"}})
    {
        target.SetVariable(row.name, row.value);
        EXPECT_EQ(UIAUDIO::Instance()->GetVoice(0).requested, 0u) << (row.name ? row.name : "(null)");
    }
    Step(4);
    EXPECT_LT(Peak(), 50);
    // The name stops at a second colon.
    target.SetVariable("audio:DEF_Click:screen", "");
    EXPECT_EQ(UIAUDIO::Instance()->GetVoice(0).requested, Id("UI_DEFAULT_CLICK"));
}

TEST_F(UISounds, ThePendingLoadsAreReadAsOneOrZero)
{
    UIAUDIOTarget target;
    // Static, so that the lambda given to SetPendingLoads can read it without a capture. It is set
    // on a line of its own because a static is initialised once and keeps its value if the test is
    // repeated.
    static bool pending;
    pending = false;
    auto read = [&](const char* name) {
        char* answer = target.GetVariable(name);
        std::string text = answer ? answer : "(null)";
        VurHeap()->Free(answer);
        return text;
    };
    EXPECT_EQ(read("ALP_async_pending"), "0");
    UIAUDIOTarget::SetPendingLoads([] { return pending; });
    EXPECT_EQ(read("ALP_async_pending"), "0");
    pending = true;
    EXPECT_EQ(read("ALP_async_pending"), "1");
    EXPECT_EQ(read("audio:DEF_Click"), "");
    EXPECT_EQ(read(nullptr), "");
}

} // namespace

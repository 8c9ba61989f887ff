/*
 * Binds effect voices to samples on a disc and checks their handles, references, mixer values and
 * output. SetUp builds one disc with three samples, one of them with a header that does not match
 * its data, and starts the audio on it. Tests get a voice from Bind, drive it with Play and Step
 * and hand it back with FreeVoice, which also returns its reference to the sample. A voice that
 * could not be started is still an object to be freed, so failure is read from its fields and not
 * from a null pointer.
 */
#include "tests/engine/audio/AudioDisc.h"

namespace
{

class Voices : public AudioDisc
{
protected:
    void SetUp() override
    {
        AudioDisc::SetUp();
        tavsdisc::Folder samples{"samples", {}};
        // The encoded bytes are kept in a member so that a test can decode them and compare the
        // result with the output.
        mOneShot = EncodedTone(14 * 200, 32000, false);
        samples.resources.push_back(SoundResource("oneshot", mOneShot));
        samples.resources.push_back(SoundResource("looped", EncodedTone(14 * 50, 32000, true)));
        // A header that counts more nibbles than the resource holds.
        tavsaudio::Bytes lying = EncodedTone(14 * 10, 32000, false);
        // This sets the top byte of the big-endian nibble count, which raises it to at least
        // 0x7F000000, far beyond the ten blocks of data that follow.
        lying[4] = 0x7F;
        samples.resources.push_back(SoundResource("lying", lying));
        tavsdisc::Disc disc;
        disc.folders.push_back(std::move(samples));
        StartAudio(disc);
    }

    EVoice* Bind(const char* sample)
    {
        // Allocation gives only the voice object. The bind looks up the sample and asks for a
        // handle, and a failure there shows in `failed` and in a handle of -1.
        EVoice* voice = _ngcAudio.AudioAllocVoice();
        _ngcAudio.AudioBindVoice(voice, EResourceManager::CalcId(sample));
        return voice;
    }

    static void Play(EVoice* voice, bool playing)
    {
        EVoiceDesc desc;
        // The mask names the fields to apply, so volume and span keep their values whatever the
        // descriptor holds.
        desc.mask = EVoiceDesc::kPlay | EVoiceDesc::kPan;
        desc.playing = playing;
        desc.pan = 0.0f; // pan byte 63: unity on the left
        _ngcAudio.SetVoiceState(voice, desc);
    }

    static bool IsPlaying(EVoice* voice)
    {
        EVoiceDesc desc;
        _ngcAudio.GetVoiceState(voice, desc);
        return desc.playing;
    }

    static int Refs(const char* sample)
    {
        // A sample that is not loaded has no resource to ask, so it counts as 0 references.
        EResource* r = _ngcAudioSampleMan.GetRef(sample);
        return r ? r->GetNumRefs() : 0;
    }

    tavsaudio::Bytes mOneShot;
};

TEST_F(Voices, AVoicePlaysItsSampleOnceAndStopsInTheZeroBuffer)
{
    EVoice* voice = Bind("oneshot");
    ASSERT_NE(voice->handle, -1);
    EXPECT_FALSE(voice->failed);
    Play(voice, true);
    EXPECT_TRUE(IsPlaying(voice));
    // The sample ends after 2800 samples; the two further frames let the voice run into the
    // silence behind it and stop.
    Step(FramesFor(14 * 200) + 2);
    EXPECT_FALSE(IsPlaying(voice));

    std::vector<std::int16_t> heard = Left();
    std::vector<std::int16_t> sound = Decoded(mOneShot);
    ASSERT_GE(heard.size(), sound.size() + 1);
    // Exact equality works because the voice plays the 32000 Hz sample without resampling and at
    // unity gain on the left; only the one-sample delay remains.
    for (std::size_t i = 0; i < sound.size(); ++i)
        ASSERT_EQ(heard[i + 1], sound[i]) << i;
    for (std::size_t i = sound.size() + 1; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], 0) << i;
    _ngcAudio.FreeVoice(voice);
    EXPECT_EQ(Refs("oneshot"), 0);
}

TEST_F(Voices, ALoopingSampleKeepsPlayingAndReportsItsLoop)
{
    EVoice* voice = Bind("looped");
    Play(voice, true);
    Step(50);
    EVoiceDesc desc;
    _ngcAudio.GetVoiceState(voice, desc);
    EXPECT_TRUE(desc.playing);
    EXPECT_TRUE(desc.looping);
    // The query sets the mask itself: the five low bits report which fields it has filled in.
    EXPECT_EQ(desc.mask, 0x1Fu);
    _ngcAudio.FreeVoice(voice);
}

TEST_F(Voices, TheSixtyThirdVoiceFailsAndEveryReferenceComesBack)
{
    std::vector<EVoice*> voices;
    for (int i = 0; i < ENgcSFXStreamer::kVoices; ++i)
    {
        voices.push_back(Bind("oneshot"));
        // Handles are given out in order from 0, so the loop proves that the whole pool is in use
        // before one more voice is asked for.
        ASSERT_EQ(voices.back()->handle, i);
    }
    EVoice* extra = Bind("oneshot");
    EXPECT_EQ(extra->handle, -1);
    EXPECT_TRUE(extra->failed);
    EXPECT_TRUE(extra->bound);
    Play(extra, true); // ignored
    // The voice without a handle still took a reference when it was bound, hence one more than the
    // pool holds. Freeing it has to give that back too.
    EXPECT_EQ(Refs("oneshot"), ENgcSFXStreamer::kVoices + 1);

    _ngcAudio.FreeVoice(extra);
    for (EVoice* voice : voices)
        _ngcAudio.FreeVoice(voice);
    EXPECT_EQ(Refs("oneshot"), 0);
}

TEST_F(Voices, BindingWhileAudioIsDisabledFailsWithoutAHandle)
{
    // The switch is off only during the bind and goes back on before the checks, so a failed one
    // leaves it on. Here no reference is taken at all, unlike a bind that fails because the pool
    // is full.
    gAudioEnabled.store(0);
    EVoice* voice = Bind("oneshot");
    gAudioEnabled.store(1);
    EXPECT_TRUE(voice->failed);
    EXPECT_TRUE(voice->bound);
    EXPECT_EQ(voice->handle, -1);
    EXPECT_EQ(Refs("oneshot"), 0);
    _ngcAudio.FreeVoice(voice);
}

TEST_F(Voices, ASampleWhoseHeaderOverstatesItsDataLoadsWithoutDataAndItsVoiceFails)
{
    EVoice* voice = Bind("lying");
    auto* sample = static_cast<ERSampledata*>(_ngcAudioSampleMan.GetRef("lying"));
    ASSERT_NE(sample, nullptr);
    // The resource itself exists, so a lookup by name succeeds; a user has to ask HasData() before
    // playing it. It is also kept out of the cache.
    EXPECT_FALSE(sample->HasData());
    EXPECT_FALSE(_ngcAudioSampleMan.CanCache(sample));
    EXPECT_TRUE(voice->failed);
    _ngcAudio.FreeVoice(voice);
}

TEST_F(Voices, EffectsPausedForADiscErrorResumeWhereTheyStopped)
{
    EVoice* playing = Bind("looped");
    EVoice* idle = Bind("oneshot");
    EVoice* heldByTheGame = Bind("looped");
    Play(playing, true);
    Play(heldByTheGame, true);
    Step(3);
    // This pause comes before PauseFX, so ResumeFX has to tell voices it paused itself from those
    // that were already paused.
    Play(heldByTheGame, false);
    _ngcAudio.PauseFX();
    EXPECT_TRUE(gpSFX->IsPaused(playing->handle));
    Step(5);
    // The address is first read five frames into the pause and must be the same five frames later,
    // so the voice is shown to stand still.
    std::uint64_t before = AXGetVoiceCurrentAddr(gpSFX->GetVoice(playing->handle).voice);
    Step(5);
    EXPECT_EQ(AXGetVoiceCurrentAddr(gpSFX->GetVoice(playing->handle).voice), before);
    _ngcAudio.ResumeFX();
    EXPECT_FALSE(gpSFX->IsPaused(playing->handle));
    EXPECT_FALSE(gpSFX->IsPlaying(idle->handle)) << "a voice that was not playing stays quiet";
    EXPECT_TRUE(gpSFX->IsPaused(heldByTheGame->handle)) << "a voice the game had paused stays paused";
    Step(1);
    EXPECT_NE(AXGetVoiceCurrentAddr(gpSFX->GetVoice(playing->handle).voice), before);
    _ngcAudio.FreeVoice(playing);
    _ngcAudio.FreeVoice(idle);
    _ngcAudio.FreeVoice(heldByTheGame);
}

TEST_F(Voices, VolumeAndPanReachTheMixer)
{
    EVoice* voice = Bind("looped");
    EVoiceDesc desc;
    desc.mask = EVoiceDesc::kVolume | EVoiceDesc::kPan | EVoiceDesc::kSpan;
    desc.volume = 0.5f;
    desc.pan = 1.0f;
    desc.span = -1.0f;
    _ngcAudio.SetVoiceState(voice, desc);
    // The record is a reference into the streamer, so it shows what SetVoiceState has stored
    // there. Effect volume is linear: 0.5 * 127 = 63.5 is cut to 63, where the music curve would
    // give 79.
    const ENgcSFXStreamer::Voice& record = gpSFX->GetVoice(voice->handle);
    EXPECT_EQ(record.volume, 63);
    EXPECT_EQ(MIXGetFader(record.voice), ConvertVolToDB(63));
    EXPECT_EQ(record.pan, 126);
    EXPECT_EQ(MIXGetPan(record.voice), 126);
    EXPECT_EQ(record.span, 127) << "no span on a stereo console";
    _ngcAudio.FreeVoice(voice);
}

} // namespace

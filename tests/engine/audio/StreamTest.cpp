/*
 * Plays music streams from a small disc, steps the audio clock by hand and checks the streamer's
 * state and the samples written to the WAV file. Streams puts encoded tones on the disc and starts
 * the audio; a test then plays, steps and, where it compares sound, reads back the output. Left()
 * closes the output before reading the file, so it comes after a test's last Step. A stream's end
 * shows in the streamer first, while its music record and resource stay until Update() or
 * StopMusic() gives them back, which is why several tests look at both. The volume conversion is
 * checked without a disc.
 */
#include "tests/engine/audio/AudioDisc.h"

namespace
{

// 72016 is 5144 * 14, a whole number of 14-sample ADPCM blocks, so a tone of this length fills one
// half of the buffer exactly.
constexpr std::size_t kHalfSamples = ENGCAudioStreamer::kBufferSamples / 2; // 72016
constexpr int kFrame = static_cast<int>(AI_FRAME_SAMPLES);

class Streams : public AudioDisc
{
protected:
    void SetUpStreams(std::vector<std::pair<std::string, tavsaudio::Bytes>> streams)
    {
        // The folder name must match the one StartAudio starts the stream manager on; a stream in
        // another folder would not be found by its id.
        tavsdisc::Folder folder{"audiostreams", {}};
        for (auto& [name, bytes] : streams)
            folder.resources.push_back(SoundResource(name, bytes));
        tavsdisc::Disc disc;
        disc.folders.push_back(std::move(folder));
        StartAudio(disc);
    }
};

// The voice answers each sample one step late (its converter interpolates
// from the previous one).
void ExpectPlays(const std::vector<std::int16_t>& heard, std::size_t at, const std::vector<std::int16_t>& sound,
                 const char* what)
{
    // The + 1 is that late step: with `at` 0 the first sound sample is expected in heard[1]. The
    // size is checked first so that the loop cannot read past the end. A failed ASSERT leaves only
    // this helper, so a caller that relies on the result has to wrap the call.
    ASSERT_GE(heard.size(), at + 1 + sound.size()) << what;
    for (std::size_t i = 0; i < sound.size(); ++i)
        ASSERT_EQ(heard[at + 1 + i], sound[i]) << what << " at sample " << i;
}

// `to` is exclusive and may be heard.size(). If `from` is not below `to`, nothing is compared.
void ExpectSilence(const std::vector<std::int16_t>& heard, std::size_t from, std::size_t to, const char* what)
{
    ASSERT_GE(heard.size(), to) << what;
    for (std::size_t i = from; i < to; ++i)
        ASSERT_EQ(heard[i], 0) << what << " at sample " << i;
}

// With the one-sample delay the sound fills samples 1 to 72016, the inserted silence 72017 to
// 144032, and the second pass starts at 144033.
TEST_F(Streams, ALoopingStreamOfExactlyOneHalfPlaysASilentHalfBeforeStartingOver)
{
    tavsaudio::Bytes encoded = EncodedTone(kHalfSamples, kStreamRate, false);
    SetUpStreams({{"loop", encoded}});
    _ngcAudio.PlayMusic(EPMDesc("loop", true));
    ASSERT_NE(MusicStream(), nullptr);
    // The data fill one half to the last byte, so no room is left in it for silence or for the
    // start of the next pass.
    EXPECT_EQ(_ngcAudio.GetMusicRecord(0).dataLength, ENGCAudioStreamer::kHalfBytes);
    // The second pass ends at sample 216048, which takes 216049 samples; FramesFor rounds up, so
    // at least 216050 are written.
    Step(FramesFor(3 * kHalfSamples + 2));
    EXPECT_TRUE(_ngcAudio.IsPlayingMusic());

    std::vector<std::int16_t> heard = Left();
    std::vector<std::int16_t> sound = Decoded(encoded);
    ExpectPlays(heard, 0, sound, "first time");
    ExpectSilence(heard, kHalfSamples + 1, 2 * kHalfSamples + 1, "inserted half");
    ExpectPlays(heard, 2 * kHalfSamples, sound, "second time");
}

// The data fill both halves, so the end is only reached when playback comes round to a half that
// holds silence. The stream therefore still counts as playing just after its last sample and stops
// within the next two frames.
TEST_F(Streams, AStreamThatDoesNotLoopIsHeardToItsEndAndStopsInItsSilentHalf)
{
    tavsaudio::Pcm source;
    tavsaudio::Bytes encoded = EncodedTone(2 * kHalfSamples, kStreamRate, false, &source);
    SetUpStreams({{"once", encoded}});
    unsigned int id = EResourceManager::CalcId("once");
    _ngcAudio.PlayMusic(EPMDesc(id, false));
    // The playing stream holds the single reference to its resource; the check after the update
    // shows that reference gone.
    EXPECT_EQ(_audiostreamman.GetRef(id)->GetNumRefs(), 1);
    Step(FramesFor(2 * kHalfSamples + 1));
    EXPECT_TRUE(_ngcAudio.IsPlayingMusic());
    Step(2);
    EXPECT_FALSE(_ngcAudio.IsPlayingMusic());
    EXPECT_FALSE(gpStreamer->AnyIsActive());

    // The device's update gives the record and the resource back.
    _ngcAudio.Update();
    EXPECT_EQ(_ngcAudio.GetMusicRecord(0).id, -1);
    EXPECT_FALSE(_audiostreamman.IsLoaded(id));

    // These frames run after the stream has stopped, so the file has a tail in which leftover
    // buffer data would be heard.
    Step(100);
    std::vector<std::int16_t> heard = Left();
    std::vector<std::int16_t> sound = Decoded(encoded);
    // A failure must end the test here: the loop below indexes heard[i + 1] and relies on the
    // length this call has checked.
    ASSERT_NO_FATAL_FAILURE(ExpectPlays(heard, 0, sound, "the stream"));
    ExpectSilence(heard, 2 * kHalfSamples + 1, heard.size(), "after the end");

    // What was heard is the source within the codec's error.
    double signal = 0.0, noise = 0.0;
    // Both sums are energies over the same samples, so their ratio is the signal-to-noise ratio.
    // More than 30 dB means the error energy is below a thousandth of the signal's.
    for (std::size_t i = 0; i < source.samples.size(); ++i)
    {
        double d = static_cast<double>(heard[i + 1]) - source.samples[i];
        signal += static_cast<double>(source.samples[i]) * source.samples[i];
        noise += d * d;
    }
    EXPECT_GT(10.0 * std::log10(signal / noise), 30.0);
}

TEST_F(Streams, AShortStreamPlaysWholeAndStopsInTheFollowingHalf)
{
    // 14000 samples are 1000 whole blocks and end well inside the first half. The rest of that
    // half has to be silence, and the stream stops only once playback has entered the next one.
    tavsaudio::Bytes encoded = EncodedTone(14 * 1000, kStreamRate, false);
    SetUpStreams({{"short", encoded}});
    _ngcAudio.PlayMusic(EPMDesc("short", false));
    Step(FramesFor(kHalfSamples) + 2);
    EXPECT_FALSE(gpStreamer->AnyIsActive());
    std::vector<std::int16_t> heard = Left();
    ExpectPlays(heard, 0, Decoded(encoded), "the stream");
    ExpectSilence(heard, 14 * 1000 + 1, heard.size(), "after it");
}

// The stream is three halves long, so there is still data to fetch after the first two and a
// refill would show in readPosition.
TEST_F(Streams, PausingKeepsTheReadPositionAndSkipsRefills)
{
    tavsaudio::Bytes encoded = EncodedTone(3 * kHalfSamples, kStreamRate, false);
    SetUpStreams({{"long", encoded}});
    _ngcAudio.PlayMusic(EPMDesc("long", true));
    Step(10);
    _ngcAudio.PauseMusic();
    EXPECT_FALSE(_ngcAudio.IsPlayingMusic());
    const ENGCAudioStreamer::Stream* s = MusicStream();
    ASSERT_NE(s, nullptr);
    std::uint32_t position = s->readPosition;
    std::uint8_t toggle = s->fillToggle;
    // This is the time of two whole halves, enough for refills at both borders if the pause did
    // not hold them back.
    Step(FramesFor(kHalfSamples) * 2);
    EXPECT_EQ(s->readPosition, position);
    EXPECT_EQ(s->fillToggle, toggle);
    _ngcAudio.ResumeMusic();
    EXPECT_TRUE(_ngcAudio.IsPlayingMusic());
    Step(FramesFor(kHalfSamples));
    // After the resume, playback crosses one border, so exactly one half is read: the pause
    // neither lost a refill nor queued up extra ones.
    EXPECT_EQ(s->readPosition, position + ENGCAudioStreamer::kHalfBytes);

    // Silence while paused, and the sound goes on from where it stopped.
    std::vector<std::int16_t> heard = Left();
    std::vector<std::int16_t> sound = Decoded(encoded);
    // The last sample heard before the pause is sound[before - 2] because of the one-sample delay,
    // so the first one after it must be sound[before - 1]. heard[before] lies between the two
    // checks and is not compared.
    std::size_t before = 10 * kFrame;
    std::size_t paused = static_cast<std::size_t>(FramesFor(kHalfSamples) * 2) * kFrame;
    ExpectSilence(heard, before + 1, before + paused, "paused");
    ASSERT_GE(heard.size(), before + paused + 1000);
    for (std::size_t i = 0; i < 1000; ++i)
        ASSERT_EQ(heard[before + paused + i], sound[before - 1 + i]) << i;
}

TEST_F(Streams, StoppingAStreamThatHasJustEndedStillGivesItsResourceBack)
{
    SetUpStreams({{"short", EncodedTone(1400, kStreamRate, false)}});
    _ngcAudio.PlayMusic(EPMDesc("short", false));
    // The stream has ended in the streamer, but without an Update() the music record still holds
    // its id and the resource is still loaded. StopMusic has to clear both even though no stream
    // is active.
    Step(FramesFor(kHalfSamples) + 2);
    ASSERT_FALSE(gpStreamer->AnyIsActive());
    ASSERT_TRUE(_audiostreamman.IsLoaded("short")) << "no update has seen the end yet";
    _ngcAudio.StopMusic();
    EXPECT_FALSE(_audiostreamman.IsLoaded("short"));
    EXPECT_EQ(_ngcAudio.GetMusicRecord(0).id, -1);
}

TEST_F(Streams, ShuttingDownWhileAReadWaitsInTheDriveCancelsIt)
{
    SetUpStreams({{"a", EncodedTone(14 * 4000, kStreamRate, false)}});
    NGCStreamInfo info;
    info.id = static_cast<std::int32_t>(EResourceManager::CalcId("a"));
    // The header is skipped so that the streamer reads only sample data. The length is 4000 blocks
    // of 8 bytes, 32000 bytes.
    info.dataOffset = _audiostreamman.GetPos(EResourceManager::CalcId("a")) + ENgcAdpcmHeader::kSize;
    info.dataLength = 14 * 4000 / 14 * 8;
    info.sampleRate = kStreamRate;
    // The drive holds every command while its cover is open.
    DVDHostSetDriveStatus(DVD_STATE_COVER_OPEN, false);
    // Allocating straight from the streamer leaves no music record, so the cleanup on shutdown
    // cannot depend on StopMusic finding the stream.
    int handle = gpStreamer->Allocate(&info, 127, 63);
    ASSERT_NE(handle, -1);
    ASSERT_NE(gpStreamer->FindStream(handle), nullptr);
    EXPECT_EQ(gpStreamer->FindStream(handle)->state, ENGCAudioStreamer::kReadingFirst);
    // The buffers go with the streamer: the read must be cancelled first,
    // not land in them later.
    _ngcAudio.Shutdown();
    EXPECT_EQ(gpStreamer, nullptr);
    // The drive is released and the audio started again because TearDown steps and shuts it down
    // once more.
    DVDHostSetDriveStatus(DVD_STATE_END, false);
    _ngcAudio.InitAudio();
    EXPECT_FALSE(gpStreamer->AnyIsActive());
}

TEST_F(Streams, FreeingAnUnknownHandleChangesNothing)
{
    SetUpStreams({{"a", EncodedTone(1400, kStreamRate, false)}});
    _ngcAudio.PlayMusic(EPMDesc("a", true));
    // One stream is playing, so handle + 1 is not its handle, and -1 is what a record without a
    // stream holds. Neither may mark the playing stream as stopping.
    int handle = _ngcAudio.GetMusicRecord(0).handle;
    EXPECT_FALSE(gpStreamer->Free(handle + 1));
    EXPECT_FALSE(gpStreamer->Free(-1));
    EXPECT_TRUE(gpStreamer->IsActive(handle));
    EXPECT_FALSE(MusicStream()->flags & ENGCAudioStreamer::kStopping);
}

TEST_F(Streams, MissingMusicLeavesNoRecordBehind)
{
    SetUpStreams({{"real", EncodedTone(1400, kStreamRate, false)}});
    // Three times as many attempts as there are records would use up the table if a failed play
    // kept its record, and the real song could then not start.
    for (int i = 0; i < 3 * ENgcAudio::kMusicRecords; ++i)
        _ngcAudio.PlayMusic(EPMDesc("no such music", true));
    for (int i = 0; i < ENgcAudio::kMusicRecords; ++i)
        ASSERT_EQ(_ngcAudio.GetMusicRecord(i).id, -1) << i;
    _ngcAudio.PlayMusic(EPMDesc("real", true));
    EXPECT_TRUE(_ngcAudio.IsPlayingMusic());
}

TEST_F(Streams, ANewSongKeepsTheVolumeTheGameAskedFor)
{
    SetUpStreams({{"a", EncodedTone(1400, kStreamRate, false)}, {"b", EncodedTone(2800, kStreamRate, false)}});
    // The volume is set before any song plays, so it has to be kept apart from the streams and
    // applied when one starts. 0.5 is stored as 0.625, and 0.625 * 127 = 79.4 is sent as 79.
    _ngcAudio.SetMusicVolume(0.5f);
    _ngcAudio.PlayMusic(EPMDesc("a", true));
    _ngcAudio.PlayMusic(EPMDesc("b", true));
    Step(1);
    EXPECT_FLOAT_EQ(_ngcAudio.GetMusicVolume(), 0.625f);
    EXPECT_EQ(MusicStream()->volume, 79);
}

TEST_F(Streams, TheMusicVolumeFollowsItsCurveAndReachesEveryStream)
{
    SetUpStreams({{"a", EncodedTone(1400, kStreamRate, false)}});
    _ngcAudio.PlayMusic(EPMDesc("a", true));
    Step(1);
    struct Row
    {
        float asked;
        float stored;
        int sent;
    };
    // The input is clamped to 0..1 first. In these rows each halving multiplies the stored value
    // by 0.625: 1, 0.625, 0.390625. The byte is cut off, not rounded: 0.390625 * 127 = 49.6 gives
    // 49.
    const Row rows[] = {{2.0f, 1.0f, 127}, {1.0f, 1.0f, 127}, {0.5f, 0.625f, 79},
                        {0.0f, 0.0f, 0},   {-1.0f, 0.0f, 0},  {0.25f, 0.390625f, 49}};
    for (const Row& row : rows)
    {
        _ngcAudio.SetMusicVolume(row.asked);
        EXPECT_FLOAT_EQ(_ngcAudio.GetMusicVolume(), row.stored) << row.asked;
        EXPECT_EQ(MusicStream()->volume, row.sent) << row.asked;
    }
}

TEST_F(Streams, PanReachesTheStreamAndSpanOnlyOnASurroundConsole)
{
    SetUpStreams({{"a", EncodedTone(1400, kStreamRate, false)}});
    _ngcAudio.PlayMusic(EPMDesc("a", true));
    // Pan -1 to 1 maps to the bytes 0 to 126 with 63 in the middle, and 3 is clamped to 1 before
    // it is stored.
    _ngcAudio.SetMusicPan(-1.0f);
    EXPECT_EQ(MusicStream()->pan, 0);
    _ngcAudio.SetMusicPan(3.0f);
    EXPECT_FLOAT_EQ(_ngcAudio.GetMusicPan(), 1.0f);
    EXPECT_EQ(MusicStream()->pan, 126);
    ASSERT_FALSE(_ngcAudio.IsSurround());
    // The byte is read before the call because the check is that it does not move, whatever it
    // was.
    std::uint8_t span = MusicStream()->span;
    _ngcAudio.SetMusicSpan(-1.0f);
    EXPECT_FLOAT_EQ(_ngcAudio.GetMusicSpan(), 0.5f);
    EXPECT_EQ(MusicStream()->span, span);
}

TEST(ConvertVolToDB, GivesTenthsOfADecibel)
{
    // 64 gives -134, which is 13.4 dB below full volume. 0 has no logarithm and shares the lowest
    // value, -904, with 1.
    const std::pair<int, int> rows[] = {{127, 0}, {64, -134}, {32, -270}, {2, -814}, {1, -904}, {0, -904}};
    for (auto [volume, dB] : rows)
        EXPECT_EQ(ConvertVolToDB(static_cast<unsigned char>(volume)), dB) << volume;
}

} // namespace

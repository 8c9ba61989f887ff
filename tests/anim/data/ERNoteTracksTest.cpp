/*
 * Checks that note tracks survive the trip from the disc writer's bytes to the loaded list, and
 * that an animation's length takes its notes into account. The first tests feed byte arrays
 * straight to the reader through an in-memory file, with good input and then with input that must
 * be refused with a given code and message. The later ones put animations and note tracks on a
 * small disc and fetch them through the two managers. Those share global managers and factories,
 * so each test sets them up and clears them again, and pairs the references it takes with
 * releases.
 */
#include "tests/anim/data/AnimFixtures.h"

#include "anim/data/ERNoteTracks.h"
#include "anim/data/TRPtr.h"
#include "foundation/io/EReadReason.h"
#include "tests/support/ResourceDisc.h"
#include "tools/disc/DiscWriter.h"

namespace
{

using namespace animtest;
using tavsdisc::AnimNote;

// Runs one load as it is constructed and keeps the outcome, so a test can look at the result, the
// reason and the list together, after a failed load too.
struct Notes
{
    ERNoteTracks* tracks = new ERNoteTracks;
    EReadReason reason;
    bool ok = false;

    explicit Notes(const Bytes& bytes)
    {
        EMemoryFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
        ok = tracks->Load(&file, static_cast<unsigned int>(bytes.size()));
        // The file is local to the constructor, so the reason is copied into the member before the
        // file goes.
        reason = file.GetReason();
    }
    ~Notes() { tracks->SafeDelete(); }
    // A copy would hold the same tracks pointer, and both destructors would release it.
    Notes(const Notes&) = delete;
    Notes& operator=(const Notes&) = delete;
    const EAnimNoteList& List() const { return tracks->GetNoteTracks(); }
};

// One note at 100 ms, kind 5, text "abc": the header, then the count, time,
// kind, length and the text with the byte that ends it.
const unsigned char kOneNote[] = {
    0x00, 0x00, 0x00, 0x04, 0x58, 0xB9, 0xD1, 0xB0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // header
    0x00, 0x00, 0x00, 0x14,                                                                         // payload size
    0x00, 0x00, 0x00, 0x01,                                                                         // notes
    0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x03,                         // time kind length
    'a',  'b',  'c',  0x00,
};

TEST(ERNoteTracksFile, TheWriterLaysOutTheBytesTheReaderTakes)
{
    const Bytes written = tavsdisc::WriteNoteTracks({AnimNote{100, 5, "abc"}});
    EXPECT_EQ(written, Bytes(std::begin(kOneNote), std::end(kOneNote)));
    Notes notes(written);
    ASSERT_TRUE(notes.ok) << notes.reason.GetText();
    // An ASSERT, because the lines below index the list and must not run on an empty one.
    ASSERT_EQ(notes.List().GetSize(), 1);
    EXPECT_EQ(notes.List()[0]->time, 100);
    EXPECT_EQ(notes.List()[0]->kind, EAnimNote::kSoundEvent);
    EXPECT_STREQ(notes.List()[0]->text.c_str(), "abc");
    // The size is the payload alone: 4 bytes of count, 12 of time, kind and length, 4 of text with
    // its end byte, 20 in all. The 20 bytes in front of it are not counted.
    EXPECT_EQ(notes.tracks->GetResSize(), 0x14u);
}

TEST(ERNoteTracksFile, TheByteAfterTheTextIsDroppedWhateverItIs)
{
    Bytes bytes(std::begin(kOneNote), std::end(kOneNote));
    // The stored length is 3 and leaves out the end byte, so the text has to come from the length
    // and not from a search for a zero.
    bytes.back() = 'd';
    Notes notes(bytes);
    ASSERT_EQ(notes.List().GetSize(), 1);
    EXPECT_STREQ(notes.List()[0]->text.c_str(), "abc");
}

TEST(ERNoteTracksFile, NotesKeepFileOrderAndEmptyTexts)
{
    // The times 700, 0, 5 are out of order on purpose: a reader that sorted by time would fail
    // here.
    Notes notes(tavsdisc::WriteNoteTracks({AnimNote{700, 1, "late"}, AnimNote{0, 2, ""}, AnimNote{5, 5, "x y"}}));
    ASSERT_EQ(notes.List().GetSize(), 3);
    EXPECT_EQ(notes.List()[0]->time, 700);
    EXPECT_STREQ(notes.List()[1]->text.c_str(), "");
    EXPECT_STREQ(notes.List()[2]->text.c_str(), "x y");
}

struct RefusedCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    Bytes bytes;
    EReadCode code;
    // A piece of the reason's text, matched anywhere in it.
    const char* says;
};

// Builds a version 4 file whose payload is the words, high byte first (1000 gives 00 00 03 E8),
// then the tail as it stands. No end byte is added, so a case that needs one must put it in the
// tail.
Bytes Payload(std::initializer_list<unsigned int> words, const std::string& tail = "")
{
    Bytes payload;
    for (unsigned int word : words)
        for (int shift = 24; shift >= 0; shift -= 8)
            payload.push_back(static_cast<std::uint8_t>(word >> shift));
    payload.insert(payload.end(), tail.begin(), tail.end());
    return tavsdisc::MakeDataHeader(4, EFormats::kNoteTracks.magic, payload);
}

class RefusedNotes : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(RefusedNotes, LeaveNoNotes)
{
    Notes notes(GetParam().bytes);
    EXPECT_FALSE(notes.ok);
    // Notes read before the fault must not remain: in secondNoteCutShort the first note is
    // complete, yet the list has to be empty.
    EXPECT_EQ(notes.List().GetSize(), 0);
    EXPECT_EQ(notes.reason.GetCode(), GetParam().code) << notes.reason.GetText();
    EXPECT_NE(std::string(notes.reason.GetText()).find(GetParam().says), std::string::npos) << notes.reason.GetText();
}

// textWithoutItsEnd announces 3 bytes and has 3, but the end byte needs a fourth. In
// secondNoteCutShort the first text takes 10 bytes and its end byte, leaving 5 of the 16 for a
// note that needs 12 before its text. That literal is split after \0 because "\012345" would read
// as the octal escape \012, and its length is given because the string would otherwise stop at the
// zero.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedNotes,
                         ::testing::Values(RefusedCase{"version3", tavsdisc::WriteNoteTracks({AnimNote{1, 1, "a"}}, 3),
                                                       EReadCode::kBadVersion, "version 3"},
                                           RefusedCase{"version5", tavsdisc::WriteNoteTracks({AnimNote{1, 1, "a"}}, 5),
                                                       EReadCode::kBadVersion, "version 5"},
                                           RefusedCase{"countPastTheEnd", Payload({1000, 1, 1, 0}, "x"),
                                                       EReadCode::kBadCount, "1000 notes announced"},
                                           RefusedCase{"textPastTheEnd", Payload({1, 1, 1, 200}, "abc"),
                                                       EReadCode::kBadCount,
                                                       "note 0 of 1 has a text of 200 bytes, 3 bytes left"},
                                           RefusedCase{"textWithoutItsEnd", Payload({1, 1, 1, 3}, "abc"),
                                                       EReadCode::kBadCount, "text of 3 bytes"},
                                           RefusedCase{"secondNoteCutShort",
                                                       Payload({2, 1, 1, 10}, std::string("0123456789\0"
                                                                                          "12345",
                                                                                          16)),
                                                       EReadCode::kTruncated, "note 1 of 2 cut short, 5 bytes left"}),
                         [](const ::testing::TestParamInfo<RefusedCase>& row) { return std::string(row.param.name); });

// The two managers make the animation classes through the factories, and an
// animation's duration reaches out to the last of its notes.
class AnimManagers : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        InstallAnimResourceFactories();
        tavsdisc::Disc disc;
        tavsdisc::Folder animations{"animations", {}};
        tavsdisc::Folder notetracks{"notetracks", {}};
        AnimImage late;
        // These 30 frames last 500 ms at the image's default rate, the length the tests below
        // expect when no later note extends it.
        late.frameCount = 30;
        late.noteTrackId = tavsdisc::ResourceId("late");
        animations.resources.push_back({tavsdisc::ResourceId("late"), tavsdisc::WriteAnim(late)});
        notetracks.resources.push_back(
            {tavsdisc::ResourceId("late"), tavsdisc::WriteNoteTracks({AnimNote{100, 1, "a"}, AnimNote{700, 1, "b"}})});
        // Same frames as the other animation, so only the note track can make their durations
        // differ.
        AnimImage early = late;
        early.noteTrackId = tavsdisc::ResourceId("early");
        animations.resources.push_back({tavsdisc::ResourceId("early"), tavsdisc::WriteAnim(early)});
        notetracks.resources.push_back(
            {tavsdisc::ResourceId("early"), tavsdisc::WriteNoteTracks({AnimNote{300, 1, "a"}})});
        AnimImage refused;
        // The zero frame rate is the only value changed from the defaults.
        refused.def.fps = 0.0f;
        animations.resources.push_back({tavsdisc::ResourceId("refused"), tavsdisc::WriteAnim(refused)});
        // The folders are copied here, so resources pushed into them after this line would not
        // reach the disc.
        disc.folders = {animations, notetracks};
        StartOn(disc);
        Start(_animman, "animations");
        Start(g_notetracksman, "notetracks");
    }
    void TearDown() override
    {
        // The factories are set through static calls and would otherwise stay installed after this
        // fixture is gone.
        EAnimManager::SetFactory(nullptr);
        ENoteTracksManager::SetFactory(nullptr);
        ResourceDisc::TearDown();
    }
};

TEST_F(AnimManagers, DurationTakesTheLastNoteWhenItIsLater)
{
    // The notes are loaded before the animations, since the duration only takes in a track that is
    // already there.
    for (const char* name : {"late", "early"})
        ASSERT_NE(g_notetracksman.AddRef(name), nullptr) << name;
    auto* late = dynamic_cast<ERAnim*>(_animman.AddRef("late"));
    auto* early = dynamic_cast<ERAnim*>(_animman.AddRef("early"));
    ASSERT_NE(late, nullptr);
    ASSERT_NE(early, nullptr);
    // The later of the two ends wins: 700 against 500 gives 700, while the other animation's note
    // at 300 leaves its 500 alone.
    EXPECT_EQ(late->m_duration, 700);
    EXPECT_EQ(early->m_duration, 500);
    EXPECT_EQ(late->GetAnimNotes().GetSize(), 2);
    late->DelRef();
    early->DelRef();
    for (const char* name : {"late", "early"})
        g_notetracksman.DelRef(name, kDelRefDefault);
}

TEST_F(AnimManagers, NotesNotLoadedAreAnEmptyList)
{
    auto* late = dynamic_cast<ERAnim*>(_animman.AddRef("late"));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->GetAnimNotes().GetSize(), 0);
    // The same animation measures 700 when its track was loaded first; here its frames alone
    // count.
    EXPECT_EQ(late->m_duration, 500);
    late->DelRef();
}

TEST_F(AnimManagers, ARefusedFileIsKeptAsAnEmptyAnimation)
{
    // The manager still hands out an object for the refused file, and its reference is released
    // like any other.
    auto* refused = dynamic_cast<ERAnim*>(_animman.AddRef("refused"));
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->GetFrameCount(), 0);
    EXPECT_EQ(refused->GetNodeCount(), 0);
    refused->DelRef();
}

TEST_F(AnimManagers, AHandleAdoptsCopiesAndDrops)
{
    TRPtr<ERAnim> held;
    // Assigning a raw pointer takes over the reference AddRef made and adds none, so the count is
    // 1.
    held = dynamic_cast<ERAnim*>(_animman.AddRef("late"));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->GetNumRefs(), 1);
    {
        // Copying a handle does add a reference, which the copy gives back at the end of the
        // block.
        TRPtr<ERAnim> copy = held;
        EXPECT_EQ(held->GetNumRefs(), 2);
    }
    EXPECT_EQ(held->GetNumRefs(), 1);
    // AddRef brings the count to 2 and the assignment drops the reference held before, back to 1.
    // A handle that skipped assignment of an equal pointer would leave it at 2.
    held = dynamic_cast<ERAnim*>(_animman.AddRef("late")); // the same animation, its new reference adopted
    EXPECT_EQ(held->GetNumRefs(), 1);
    held.Release();
    EXPECT_FALSE(held);
}

} // namespace

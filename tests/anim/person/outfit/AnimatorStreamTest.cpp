// The animator's record in the person's save: its exact bytes in the packed
// encoding of the object table, what older records leave out, what a load
// drops, and a skill that resumes at its cursor.
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/town/services/TownServices.h"
#include "tests/anim/person/PrimitiveFixture.h"

#include <vector>

namespace animpersontest
{
namespace
{

// An animator whose saved state a test sets and reads.
class SavedAnimator : public AdultMaleTavAnimator
{
public:
    void SetSkillState(bool playing, float fraction, int cursor, unsigned int skill, int events)
    {
        mSkillPlaying = playing;
        mEventFraction = fraction;
        mEventCursor = cursor;
        mCurSkillAnimId = skill;
        mSkillEventCount = events;
    }
    void KeepOwnLook(ITavDescription* look)
    {
        delete mNonCostumedDescription;
        mNonCostumedDescription = look;
    }
    bool Restoring() const { return mRestoreSkill; }
    unsigned int RestoreId() const { return mRestoreSkillAnimId; }
    int EventCount() const { return mSkillEventCount; }
    bool ChecksCurtain() const { return mCheckDrawCurtain; }
};

std::vector<unsigned char> Save(SAnimator2& animator, bool packed, int version = 200)
{
    ReconBuffer counter;
    if (packed)
        counter.EnableCompression();
    animator.ReconStream(&counter, version);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(counter.GetPosition()));
    ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
    if (packed)
        writer.EnableCompression();
    animator.ReconStream(&writer, version);
    EXPECT_FALSE(writer.Failed());
    EXPECT_EQ(writer.GetPosition(), counter.GetPosition());
    return bytes;
}

// Reads into the animator; the buffer's position after it, or -1 on failure.
int Load(SAnimator2& animator, std::vector<unsigned char> bytes, bool packed, int version = 200)
{
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    if (packed)
        reader.EnableCompression();
    animator.ReconStream(&reader, version);
    return reader.Failed() ? -1 : reader.GetPosition();
}

// One prop (drawn, model 0x12345678), a skill playing at 500 ms with a
// quarter millisecond carried, animation 0xABCD, one note counted, no own
// look. Packed: the count 1 in five bits, the flag in two, the model in 32,
// the playing flag, the fraction's 32 bits, 500 in eleven, 0xABCD in 21,
// 1 in six, then one zero bit for "no own look".
const std::vector<unsigned char> kPackedRecord = {0x81, 0x8F, 0x12, 0x34, 0x56, 0x78, 0x8F, 0x3E, 0x80,
                                                  0x00, 0x00, 0xA7, 0xD3, 0x02, 0xAF, 0x36, 0x02};

class AnimatorRecord : public Animators
{
protected:
    std::vector<AnimSpec> Animations() override { return {{"a_idle", 30, true, {}}}; }
    void SetUp() override
    {
        Animators::SetUp();
        SetCatalogServices(&catalog);
    }
    void TearDown() override
    {
        SetCatalogServices(nullptr);
        Animators::TearDown();
    }
    TownCatalogServices catalog;
};

TEST_F(AnimatorRecord, ThePackedBytesOfAPropASkillAndNoOwnLook)
{
    SavedAnimator animator;
    animator.AddProp(0x12345678, true);
    animator.SetSkillState(true, 0.25f, 500, 0xABCD, 1);
    EXPECT_EQ(Save(animator, true), kPackedRecord);

    // The model is not on the disc: the prop is dropped; the skill is marked
    // for resuming, its own flag stays down for the tree to restart it.
    SavedAnimator loaded;
    EXPECT_EQ(Load(loaded, kPackedRecord, true), 17);
    EXPECT_TRUE(loaded.GetProps().empty());
    EXPECT_FALSE(loaded.GetSkillPlaying());
    EXPECT_TRUE(loaded.Restoring());
    EXPECT_EQ(loaded.RestoreId(), 0xABCDu);
    EXPECT_EQ(loaded.GetEventCursor(), 500);
    EXPECT_FLOAT_EQ(loaded.GetEventFraction(), 0.25f);
    EXPECT_EQ(loaded.EventCount(), 1);
    EXPECT_EQ(loaded.GetNonCostumedTavDescription(), nullptr);
    EXPECT_TRUE(loaded.ChecksCurtain());
}

TEST_F(AnimatorRecord, NoPropsWriteAZeroCountAndTheSkillFieldsAnyway)
{
    SavedAnimator animator;
    animator.SetSkillState(false, 0.0f, 0, 0x01020304, 0);
    // Unpacked: a 16-bit zero, the flag byte, four words, the own-look flag.
    const std::vector<unsigned char> expected = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                 0x00, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(Save(animator, false), expected);
    // Not playing: nothing is resumed, and saved again the record is the
    // one read.
    std::vector<unsigned char> playedBefore = expected;
    playedBefore[7] = 0x2C; // cursor 300
    SavedAnimator loaded;
    EXPECT_EQ(Load(loaded, playedBefore, false), 20);
    EXPECT_FALSE(loaded.Restoring());
    EXPECT_EQ(loaded.RestoreId(), 0u);
    EXPECT_EQ(Save(loaded, false), playedBefore);
}

TEST_F(AnimatorRecord, Version96ReadsNothingAfterTheNoteCount)
{
    // The same record with its last bit saying "an own look follows", and
    // nothing following.
    std::vector<unsigned char> bytes = kPackedRecord;
    bytes.back() |= 0x01;
    SavedAnimator old;
    EXPECT_EQ(Load(old, bytes, true, 96), 17);
    EXPECT_EQ(old.GetNonCostumedTavDescription(), nullptr);
    EXPECT_TRUE(old.Restoring());
    SavedAnimator current;
    EXPECT_EQ(Load(current, bytes, true, 97), -1) << "a version-97 reader looks for the own look";
}

TEST_F(AnimatorRecord, TheOwnLookIsSavedAndLoadedAndSavedAgainToTheSameBytes)
{
    for (bool packed : {false, true})
    {
        SavedAnimator animator;
        auto* look = new TownTavDescription(0);
        look->SetGender(ITavDescription::kGenderFemale);
        animator.KeepOwnLook(look);
        animator.SetSkillState(true, 0.5f, 1200, 77, 3);
        const std::vector<unsigned char> saved = Save(animator, packed);
        SavedAnimator loaded;
        EXPECT_EQ(Load(loaded, saved, packed), static_cast<int>(saved.size())) << packed;
        const auto* own = dynamic_cast<const TownTavDescription*>(loaded.GetNonCostumedTavDescription());
        ASSERT_NE(own, nullptr) << packed;
        EXPECT_EQ(own->GetGender(), static_cast<unsigned int>(ITavDescription::kGenderFemale));
        // Loaded, the skill waits for its tree to restart it; saved before
        // that, the record is the one read.
        EXPECT_FALSE(loaded.GetSkillPlaying());
        EXPECT_EQ(Save(loaded, packed), saved) << packed;
    }
}

TEST_F(AnimatorRecord, APropCountBeyondTheBytesLeftIsRefusedBeforeAnyPropIsMade)
{
    // 1000 props announced, ten bytes left.
    std::vector<unsigned char> bytes(12, 0);
    bytes[0] = 0xE8;
    bytes[1] = 0x03;
    SavedAnimator loaded;
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    loaded.ReconStream(&reader, 200);
    EXPECT_TRUE(reader.Failed());
    EXPECT_NE(std::string(reader.GetReason().GetMessage()).find("1000"), std::string::npos)
        << reader.GetReason().GetMessage();
    EXPECT_TRUE(loaded.GetProps().empty());
    EXPECT_FALSE(loaded.Restoring());
}

// A skill saved while it plays restarts on load at its cursor and fires no
// note before it.
class ResumedSkill : public Primitives
{
protected:
    std::vector<AnimSpec> Animations() override
    {
        // 1000 ms: an event note at 100 ms.
        return {{"eat", 30, false, {{100, 6, "7"}}}};
    }
    void SetUp() override
    {
        Primitives::SetUp();
        Table(GlobalSkillTables::kGlobal, {{1, Id("eat")}});
        g_bTreeAssert = false;
    }
    static Animate Eat()
    {
        Animate record;
        record.index = 1;
        record.flags = Animate::kUseLocal;
        record.local = 1;
        return record;
    }
};

TEST_F(ResumedSkill, ASkillPlayingAtSaveRestartsAtCursorOverDurationWithoutEarlierNotes)
{
    Show();
    Hold("eat");
    Preload("eat");
    for (int i = 0; i < 4; ++i)
        Tick(Eat());
    ASSERT_TRUE(animator->GetSkillPlaying());
    const int cursor = animator->GetEventCursor();
    ASSERT_GT(cursor, 100) << "the note has fired";
    const std::vector<unsigned char> saved = Save(*animator, true);

    // A second person loads the record and its tree reaches the primitive.
    cXPerson* other = Spawned(61);
    animator = Animator(other);
    controller = animator->GetAnimController();
    person = other;
    Show();
    ASSERT_EQ(Load(*animator, saved, true), static_cast<int>(saved.size()));
    Preload("eat");
    const XPrimParam bytes = Eat().Bytes();
    const AnimateNewParam param(bytes);
    EXPECT_EQ(animator->TryAnimate(&frame, &param), 2);
    EXPECT_FLOAT_EQ(controller->GetTrackPos(SAnimator2::kSkillTrack), static_cast<float>(cursor) / 1000.0f);
    animator->ClearDeliveredEvents();
    std::vector<int> codes = RunToEnd(Eat());
    EXPECT_EQ(codes.back(), 1);
    EXPECT_TRUE(animator->GetDeliveredEvents().empty()) << "the note at 100 ms lay before the cursor";
}

} // namespace
} // namespace animpersontest

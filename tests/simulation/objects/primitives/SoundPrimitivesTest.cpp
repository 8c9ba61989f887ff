// Sounds named by an object's behaviour, played on behalf of a source
// object and silenced per source, and the channels of synchronised audio.
#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/SoundPlayer.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/objects/CatalogFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// These guids appear in decimal in the catalogue text below: 0x3100 is 12544 and 0x3200 is 12800.
// Both spellings must change together.
constexpr unsigned int kRadio = 0x3100;
constexpr unsigned int kGlobalSounds = 0x3200;

// Sound id 1 is in all three lists with a different number in each, id 2 is in the radio's own
// list alone and id 3 in the global one alone. The number played therefore tells which list was
// searched.
const char* kKinds = R"(,
    {"name": "radio_shared", "definitions": [{"id": 1, "guid": 12801}],
     "sounds": [{"id": 1, "sound": 21845}]},
    {"name": "radio", "semiGlobal": "radio_shared", "definitions": [{"id": 1, "guid": 12544}],
     "sounds": [{"id": 1, "sound": 4369}, {"id": 2, "sound": 8738}]},
    {"name": "global_sounds", "definitions": [{"id": 1, "guid": 12800}],
     "sounds": [{"id": 1, "sound": 39321}, {"id": 3, "sound": 13107}]})";

// The index fills bytes 0 and 1, high byte first, and the flags sit in byte 4; the rest stays
// zero.
XPrimParam PlayParam(short index, unsigned char flags)
{
    XPrimParam block{};
    WriteU16BE(block.bytes, static_cast<std::uint16_t>(index));
    block.bytes[4] = flags;
    return block;
}

class SoundTest : public testing::Test
{
protected:
    SoundTest()
    {
        SetObjectSoundPlayer(&player);
        // The channels belong to a shared instance, so without this a test that expects channel 0
        // first would depend on what ran before it.
        SyncAudio::Instance()->ResetChannels();
        // The global file id is a static shared by all tests. It is kept here and put back in the
        // destructor, since this catalogue's number means nothing elsewhere.
        mSavedGlobal = GlobalConstantsClient::fGlobalFileID;
        GlobalConstantsClient::fGlobalFileID = catalog.Guid(kGlobalSounds)->mNamespace;
        radio.reset(new cXObject(catalog.Guid(kRadio)));
        radio->SetID(5);
        ObjSelector* kind = catalog.Guid(kRadio);
        behavior.SetNamespaces(kind->mNamespace, kind->mSemiGlobalNamespace);
        frame.behavior = &behavior;
        // Object 9 is never created. The tests need just its id, which differs from the radio's 5,
        // to tell the two sources apart.
        frame.stackObject = 9;
    }
    ~SoundTest() override
    {
        GlobalConstantsClient::fGlobalFileID = mSavedGlobal;
        SetObjectSoundPlayer(nullptr);
        // Drops the instance a test may have installed, which was a local of the test body and is
        // gone by now. The assert flag is reset as well, because a failing run sets it.
        SyncAudio::SetInstance(nullptr);
        g_bTreeAssert = false;
    }
    // Takes the block by value, so the primitive gets the address of a copy and the caller's block
    // cannot change.
    int Run(short opcode, XPrimParam block) { return radio->TryElement(&frame, opcode, &block); }

    cattest::Catalog catalog{cattest::Database(kKinds)};
    cSoundPlayer player;
    treetest::TestBehavior behavior;
    // The object has to end through DestroyObject and not through delete, so the pointer carries
    // its own deleter. As radio is declared after the catalogue, it is destroyed before it.
    struct Destroy
    {
        void operator()(cXObject* object) const { object->DestroyObject(); }
    };
    std::unique_ptr<cXObject, Destroy> radio;
    StackElem frame;
    unsigned int mSavedGlobal = 0;
};

TEST_F(SoundTest, PlaysFromTheKindThenTheGlobalFile)
{
    ASSERT_NE(frame.behavior, nullptr);
    struct Case
    {
        const char* name;
        short index;
        unsigned char flags;
        short temp0;
        unsigned int sound;
        short source;
    };
    // Flag 0x04 searches the semi-global list, 0x02 makes the stack object the source and 0x80
    // takes the index from temp 0. For example, index 0 with 0x80 and temp 0 at 2 plays the
    // radio's sound 2, which is 8738.
    const Case cases[] = {
        {"OwnSound", 2, 0, 0, 8738, 5},
        {"MissingHereFoundGlobally", 3, 0, 0, 13107, 5},
        {"OwnBeforeGlobal", 1, 0, 0, 4369, 5},
        {"SemiGlobal", 1, 0x04, 0, 21845, 5},
        {"StackObjectIsTheSource", 2, 0x02, 0, 8738, 9},
        {"IndexFromTemp0", 0, 0x80, 2, 8738, 5},
        // 255 takes temp 0's sound, and this object as the source although
        // bit 1 is set.
        {"AllFlagsMeanFromMe", 0, 0xFF, 1, 21845, 5},
    };
    for (const Case& c : cases)
    {
        player.ClearLog();
        radio->SetTemp(0, c.temp0);
        EXPECT_EQ(Run(23, PlayParam(c.index, c.flags)), 1) << c.name;
        ASSERT_EQ(player.GetPlays().size(), 1u) << c.name;
        EXPECT_EQ(player.GetPlays()[0].sound, c.sound) << c.name;
        EXPECT_EQ(player.GetPlays()[0].source, c.source) << c.name;
        EXPECT_EQ(player.GetPlays()[0].value, -400) << c.name;
        EXPECT_FALSE(player.GetPlays()[0].flag) << c.name;
    }
}

TEST_F(SoundTest, NothingFoundPlaysNothingAndSucceeds)
{
    EXPECT_EQ(Run(23, PlayParam(7, 0)), 1);
    EXPECT_TRUE(player.GetPlays().empty());
    // Without a behaviour there is no own list to search, yet sound 3 is still found, because the
    // global file does not depend on the frame.
    frame.behavior = nullptr;
    EXPECT_EQ(Run(23, PlayParam(3, 0)), 1);
    ASSERT_EQ(player.GetPlays().size(), 1u);
    EXPECT_EQ(player.GetPlays()[0].sound, 13107u);
}

TEST_F(SoundTest, KillSoundsBySource)
{
    XPrimParam mine{};
    XPrimParam stack{};
    // The word in bytes 0 and 1 picks the source: 0 silences this object, 5, and 1 the stack
    // object, 9.
    WriteU16BE(stack.bytes, 1);
    EXPECT_EQ(Run(48, mine), 1);
    EXPECT_EQ(Run(48, stack), 1);
    EXPECT_EQ(player.GetQuiets(), (std::vector<int>{5, 9}));
}

// Sync audio: sample id, command, the channel and value operands (packed:
// 2 + n is temp n, 126 + n the literal n) and the sample-in-temps bit.
XPrimParam SyncParam(unsigned int sample, signed char command, unsigned char channel, unsigned char value,
                     unsigned char flags = 0)
{
    XPrimParam block{};
    WriteU32BE(block.bytes, sample);
    block.bytes[4] = static_cast<std::uint8_t>(command);
    block.bytes[5] = channel;
    block.bytes[6] = value;
    block.bytes[7] = flags;
    return block;
}

class RecordingSync : public SyncAudio
{
public:
    // The channel comes by reference. Its incoming value is logged before it is overwritten with
    // 42, so a test can check both what was passed in and whether the caller wrote the result
    // back.
    int TrySyncAudio(short command, int sample, short value, short& channel) override
    {
        heard.push_back({command, sample, value, channel});
        channel = 42;
        return answer;
    }
    int GetErrorCode() override { return 77; }
    int answer = 1;
    std::vector<std::vector<int>> heard;
};

TEST_F(SoundTest, ReserveWritesTheChannelBack)
{
    radio->SetTemp(3, -1);
    // Channel operand 2 + 3 is temp 3, and it receives the first free channel, 0, in place of the
    // -1. The next reservation gets 1, so the first one is still held.
    EXPECT_EQ(Run(21, SyncParam(0x1234, 0, 2 + 3, 126 + 4)), 1);
    EXPECT_EQ(radio->GetTemp(3), 0);
    EXPECT_EQ(Run(21, SyncParam(0x1234, 0, 2 + 4, 126)), 1);
    EXPECT_EQ(radio->GetTemp(4), 1);
    // Another command leaves the operand alone.
    radio->SetTemp(5, 9);
    EXPECT_EQ(Run(21, SyncParam(0x1234, 3, 2 + 5, 126)), 1);
    EXPECT_EQ(radio->GetTemp(5), 9);
}

TEST_F(SoundTest, SyncPassesItsArgumentsAndResults)
{
    RecordingSync sync;
    SyncAudio::SetInstance(&sync);
    radio->SetTemp(0, 0x0102);
    // Negative as a short, -253, so joining the two temps must not extend its sign: 0x0102 and
    // 0xFF03 have to give 0x0102FF03. The sample bit is set, so the 0xAABBCCDD in the block is
    // ignored.
    radio->SetTemp(1, static_cast<short>(0xFF03));
    radio->SetTemp(2, 11);
    EXPECT_EQ(Run(21, SyncParam(0xAABBCCDD, 4, 2 + 2, 126 + 6, 0x1)), 1);
    ASSERT_EQ(sync.heard.size(), 1u);
    EXPECT_EQ(sync.heard[0], (std::vector<int>{4, 0x0102FF03, 6, 11}));
    // Not command 0: the operand stays.
    EXPECT_EQ(radio->GetTemp(2), 11);

    // Command 0 would normally write the channel back. With the answer 2 the fake's 42 is dropped
    // and temp 2 keeps 11, so the write depends on the result as well as on the command.
    sync.answer = 2;
    EXPECT_EQ(Run(21, SyncParam(0x10, 0, 2 + 2, 126)), 2);
    EXPECT_EQ(radio->GetTemp(2), 11);
    EXPECT_EQ(sync.heard[1][1], 0x10);

    sync.answer = -1;
    EXPECT_EQ(Run(21, SyncParam(0x10, 0, 2 + 2, 126)), -1);
    // On failure the object's error is taken from the sync instance itself, and the tree assert is
    // raised.
    EXPECT_EQ(radio->GetError(), 77);
    EXPECT_TRUE(g_bTreeAssert);
}

} // namespace

// The effect resources read from the files the disc writer makes, and the
// hand-made damage each reader must refuse with its numbers.
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/ByteOrder.h"
#include "tests/support/MemoryFile.h"
#include "tools/disc/graphics/EffectsWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using tavsdisc::Bytes;
using namespace EffectsLayout;

// The 20 bytes of a data header without extra data.
Bytes Header(std::uint32_t version, const char* magic, std::uint32_t payload)
{
    // The payload size is only announced here, at offset 16, after the version, the four magic
    // bytes and two zero words. Callers append the payload themselves, so a test can announce more
    // than it supplies. The magic is copied as exactly four bytes, without the terminating zero of
    // its string.
    Bytes out;
    PushU32(out, version);
    out.insert(out.end(), magic, magic + 4);
    PushU32(out, 0);
    PushU32(out, 0);
    PushU32(out, payload);
    return out;
}

// Zeros with the given runs of bytes written in.
struct Run
{
    // Offset from the start of the buffer being filled, not from the start of the file: the header
    // is put in front later.
    std::size_t at;
    Bytes bytes;
};

// Each run must end within the size, since the copy checks no bounds and the buffer does not grow.
// A run of {12, {0x81, 7}} sets bytes 12 and 13 and leaves the others zero.
Bytes Expected(std::size_t size, std::initializer_list<Run> runs)
{
    Bytes out(size, 0);
    for (const Run& run : runs)
        std::memcpy(out.data() + run.at, run.bytes.data(), run.bytes.size());
    return out;
}

// Attachments ---------------------------------------------------------------

TEST(EffectsAttachment, CurrentFormBytesAndNodes)
{
    tavsdisc::AttachmentDesc desc;
    // One node takes 8 bytes: the type, the second byte, the order value as 16 bits and the
    // emitter id as 32, both high byte first. So -2 is stored as FF FE.
    desc.nodes = {{0xC1, 0x02, -2, 0x12345678}};
    const Bytes file = tavsdisc::WriteAttachment(desc);
    Bytes expected = Header(3, "EATC", 8);
    for (std::uint8_t b : {0xC1, 0x02, 0xFF, 0xFE, 0x12, 0x34, 0x56, 0x78})
        expected.push_back(b);
    EXPECT_EQ(file, expected);

    MemoryFile memory(file);
    REffectsAttachment attachment;
    ASSERT_TRUE(attachment.Load(&memory));
    ASSERT_EQ(attachment.GetNodes().size(), 1u);
    const AttachmentNode& node = attachment.GetNodes()[0];
    // The type read back is the first byte without its top bit: 0xC1 & 0x7F = 0x41. The raw byte
    // stays available in the node's type field, which the next test compares whole.
    EXPECT_EQ(node.GetAttachmentType(), 0x41);
    EXPECT_TRUE(node.GetFlag(AttachmentNode::kUseEmitterPosForAlphaSort));
    EXPECT_TRUE(node.GetFlag(AttachmentNode::kSendEmitterPosToForeground));
    EXPECT_EQ(node.second, 2);
    EXPECT_EQ(node.orderValue, -2);
    EXPECT_EQ(node.emitterId, 0x12345678u);
    // The resource size counts the payload alone, 8 bytes, and not the 20 bytes of the header.
    EXPECT_EQ(attachment.GetResSize(), 8u);
}

TEST(EffectsAttachment, OldRecordsKeepTheirTypeBytesAndEmitter)
{
    tavsdisc::AttachmentDesc desc;
    desc.version = 1;
    // The order value 9 is given on purpose: version 1 has no place for it, so it must be missing
    // from the bytes and come back as 0.
    desc.nodes = {{0x81, 7, 9, 0xAABBCCDD}, {1, 0, 0, 5}};
    const Bytes file = tavsdisc::WriteAttachment(desc);
    Bytes expected = Header(1, "EATC", 64);
    // An old record is 32 bytes, so two make 64. Within a record the type is at 12, the second
    // byte at 13 and the emitter id at 28. For the second record, which starts at 32, that puts
    // the type at 32 + 12 = 44 and the low byte of the id at 32 + 31 = 63.
    const Bytes records = Expected(64, {{12, {0x81, 7}}, {28, {0xAA, 0xBB, 0xCC, 0xDD}}, {44, {1}}, {63, {5}}});
    expected.insert(expected.end(), records.begin(), records.end());
    EXPECT_EQ(file, expected);

    MemoryFile memory(file);
    REffectsAttachment attachment;
    ASSERT_TRUE(attachment.Load(&memory));
    ASSERT_EQ(attachment.GetNodes().size(), 2u);
    EXPECT_EQ(attachment.GetNodes()[0].type, 0x81);
    EXPECT_EQ(attachment.GetNodes()[0].second, 7);
    // The old records carry no order value.
    EXPECT_EQ(attachment.GetNodes()[0].orderValue, 0);
    EXPECT_EQ(attachment.GetNodes()[0].emitterId, 0xAABBCCDDu);
    EXPECT_EQ(attachment.GetNodes()[1].emitterId, 5u);
}

// One payload size and what the reader makes of it. The reason is searched for as a part of the
// file's text, so an empty one matches whatever the text is, and such a row checks only the result
// and the node count.
struct AttachmentCase
{
    const char* name;
    std::uint32_t version;
    unsigned int payload;
    // Nodes held after the load, which must be 0 when the load is refused: no part of a bad
    // payload may be kept.
    std::size_t nodes;
    bool loads;
    const char* reason;
};

class AttachmentPayloads : public testing::TestWithParam<AttachmentCase>
{
};

TEST_P(AttachmentPayloads, NodeCountFollowsThePayload)
{
    const AttachmentCase& c = GetParam();
    Bytes file = Header(c.version, "EATC", c.payload);
    // Zeros are enough here, as only the number of nodes is checked. The file holds as many bytes
    // as it announces, so a refusal cannot come from a payload that is cut short.
    file.resize(file.size() + c.payload, 0);
    MemoryFile memory(file);
    REffectsAttachment attachment;
    EXPECT_EQ(attachment.Load(&memory), c.loads);
    EXPECT_EQ(attachment.GetNodes().size(), c.nodes);
    EXPECT_NE(std::string(memory.GetReason().GetText()).find(c.reason), std::string::npos)
        << memory.GetReason().GetText();
}

// The two layouts treat a remainder differently. In version 3, 24 / 8 gives three nodes, while 20
// bytes leave 4 over and are refused. In version 1, 40 / 32 gives one node and the 8 bytes left
// over are passed by.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttachmentPayloads,
    testing::Values(AttachmentCase{"ThreeNodes", 3, 24, 3, true, ""}, AttachmentCase{"Empty", 3, 0, 0, true, ""},
                    AttachmentCase{"NotWholeNodes", 3, 20, 0, false, "20 bytes is not a whole number of 8-byte"},
                    // Neither reader takes version 2.
                    AttachmentCase{"VersionTwo", 2, 8, 0, false, ""},
                    AttachmentCase{"OldWithARemainder", 1, 40, 1, true, ""}),
    [](const testing::TestParamInfo<AttachmentCase>& row) { return row.param.name; });

TEST(EffectsAttachment, PayloadBeyondTheFileIsRefusedWithItsSize)
{
    // The header promises two nodes and the file holds one. The size is a whole number of nodes,
    // so the refusal must come from comparing it with what is present.
    Bytes file = Header(3, "EATC", 16);
    file.resize(file.size() + 8, 0);
    MemoryFile memory(file);
    REffectsAttachment attachment;
    EXPECT_FALSE(attachment.Load(&memory));
    EXPECT_NE(std::string(memory.GetReason().GetText()).find("16 payload bytes announced, 8 present"),
              std::string::npos)
        << memory.GetReason().GetText();
}

TEST(EffectsAttachment, RefreshReplacesTheNodes)
{
    tavsdisc::AttachmentDesc desc;
    desc.nodes = {{1, 0, 0, 1}, {1, 0, 0, 2}};
    MemoryFile first(tavsdisc::WriteAttachment(desc));
    REffectsAttachment attachment;
    ASSERT_TRUE(attachment.Load(&first));
    desc.nodes = {{1, 0, 0, 3}};
    MemoryFile second(tavsdisc::WriteAttachment(desc));
    // One node must remain, not three: the new nodes take the place of the old ones and are not
    // added behind them.
    attachment.Refresh(&second);
    ASSERT_EQ(attachment.GetNodes().size(), 1u);
    EXPECT_EQ(attachment.GetNodes()[0].emitterId, 3u);
    // A file of another kind empties it.
    MemoryFile other(Header(3, "EEMT", 0));
    // Refresh with a file it cannot take leaves the attachment without nodes. RParticle differs:
    // its Refresh keeps the old block when the new bytes are refused.
    attachment.Refresh(&other);
    EXPECT_TRUE(attachment.GetNodes().empty());
}

// Emitters ------------------------------------------------------------------

tavsdisc::EmitterDesc DemoEmitter(std::uint32_t version)
{
    // An emitter compiled from text whose values the tests below look for. The check is an EXPECT
    // because a gtest ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    tavsdisc::EmitterDesc desc;
    std::string error;
    EXPECT_TRUE(tavsdisc::CompileEmitterText("lifetime 2\ninterval 0.5\nper_burst 3\nmax_live 20\n"
                                             "camera_pull 1.5\nalpha_test 1\nparticle drift 0 0 1\n",
                                             desc, error))
        << error;
    // Set after compiling, so that the same values go through the layout of each version and
    // differences in the result come from the version alone.
    desc.version = version;
    return desc;
}

TEST(EffectsEmitter, VersionFourBytes)
{
    const Bytes file = tavsdisc::WriteEmitter(DemoEmitter(4));
    Bytes expected = Header(4, "EEMT", 352);
    // The payload is the particle block of 144 bytes and then the emitter block of 208. The floats
    // are IEEE and high byte first: the drift's z of 1 is 3F 80 00 00, the lifetime of 2 is 40 00
    // 00 00, the interval of 0.5 is 3F 00 00 00 and the camera pull of 1.5 is 3F C0 00 00. The
    // live limit and the burst count are 16-bit values.
    const Bytes payload = Expected(352, {{0x08, {0x3F, 0x80, 0, 0}},
                                         {144 + 0x00, {0x40, 0, 0, 0}},
                                         {144 + 0x10, {0x3F, 0, 0, 0}},
                                         {144 + 0x46, {0, 20}},
                                         {144 + 0x60, {0, 3}},
                                         {144 + 0xB5, {1}},
                                         {144 + 0xC0, {0x3F, 0xC0, 0, 0}}});
    expected.insert(expected.end(), payload.begin(), payload.end());
    EXPECT_EQ(file, expected);
}

// What one version of the same emitter must give back. Version 2 has 336 bytes, 144 + 192, so its
// emitter data ends at 0xC0, just where the camera pull would begin. That is why its pull reads as
// 0 although the text asks for 1.5.
struct EmitterVersionCase
{
    const char* name;
    std::uint32_t version;
    unsigned int payload;
    float cameraPull;
};

class EmitterVersions : public testing::TestWithParam<EmitterVersionCase>
{
};

TEST_P(EmitterVersions, BlocksAndCameraPull)
{
    const EmitterVersionCase& c = GetParam();
    MemoryFile memory(tavsdisc::WriteEmitter(DemoEmitter(c.version)));
    auto* emitter = new REffectsEmitter;
    ASSERT_TRUE(emitter->Load(&memory)) << memory.GetReason().GetText();
    // The size reported is that of the payload in the file. Version 1 reports 340 even though its
    // emitter block is converted to the longer current form on loading.
    EXPECT_EQ(emitter->GetResSize(), c.payload);
    EXPECT_EQ(emitter->GetDataVersion(), c.version);
    Effects::FastParticleEmitterInitData block(emitter->GetEmitterBlock());
    EXPECT_EQ(block.Lifetime(), 2.0f);
    EXPECT_EQ(block.MaxLive(), 20);
    EXPECT_EQ(block.PerBurst(), 3);
    EXPECT_EQ(block.CameraPull(), c.cameraPull);
    EXPECT_EQ(Effects::FastParticleParticleInitData(emitter->GetParticleBlock()).Drift().z, 1.0f);
    EXPECT_EQ(emitter->GetTexture(), nullptr);
    emitter->SafeDelete();
}

INSTANTIATE_TEST_SUITE_P(Cases, EmitterVersions,
                         testing::Values(EmitterVersionCase{"V2", 2, 336, 0.0f}, EmitterVersionCase{"V3", 3, 352, 1.5f},
                                         EmitterVersionCase{"V4", 4, 352, 1.5f},
                                         // The old block has no camera pull.
                                         EmitterVersionCase{"V1", 1, 340, 0.0f}),
                         [](const testing::TestParamInfo<EmitterVersionCase>& row) { return row.param.name; });

TEST(EffectsEmitter, VersionTwoDropsWhatLiesPastItsEnd)
{
    // A version 2 payload that runs on past its end into the camera pull and
    // the bytes behind it: none of them is version 2 data, so the emitter read
    // is the one its writer gives back.
    Bytes file = Header(2, "EEMT", 352);
    // The header is 20 bytes and the particle block 144, so the camera pull at 0xC0 lies at file
    // offset 356. Three marks follow: the pull itself, the byte right behind it and the last byte
    // of the file. A reader that cleared only the pull would still fail the comparison below.
    file.resize(file.size() + 352, 0);
    WriteF32BE(file.data() + 20 + 144 + Emitter::kCameraPull, 3.0f);
    file[20 + 144 + Emitter::kCameraPull + 4] = 2;
    file.back() = 0x7F;
    MemoryFile memory(file);
    auto* emitter = new REffectsEmitter;
    ASSERT_TRUE(emitter->Load(&memory));
    EXPECT_EQ(Effects::FastParticleEmitterInitData(emitter->GetEmitterBlock()).CameraPull(), 0.0f);
    const std::uint8_t* block = emitter->GetEmitterBlock();
    // From 0xC0 to the end of the 208-byte block are 16 bytes, and all of them must be zero.
    EXPECT_EQ(Bytes(block + Emitter::kCameraPull, block + EffectsLayout::kEmitterBlockSize),
              Bytes(EffectsLayout::kEmitterBlockSize - Emitter::kCameraPull, 0));

    // The blocks read are copied into a description and written as version 2 again. The version 2
    // writer stores nothing from 0xC0 on, so the second emitter can equal the first only if the
    // first load left that tail zero.
    tavsdisc::EmitterDesc desc;
    desc.version = 2;
    desc.particle.assign(emitter->GetParticleBlock(), emitter->GetParticleBlock() + EffectsLayout::kParticleBlockSize);
    desc.emitter.assign(block, block + EffectsLayout::kEmitterBlockSize);
    MemoryFile written(tavsdisc::WriteEmitter(desc));
    auto* again = new REffectsEmitter;
    ASSERT_TRUE(again->Load(&written));
    EXPECT_EQ(Bytes(again->GetEmitterBlock(), again->GetEmitterBlock() + EffectsLayout::kEmitterBlockSize),
              desc.emitter);
    again->SafeDelete();
    emitter->SafeDelete();
}

TEST(EffectsEmitter, OldBlockIsConvertedFieldByField)
{
    // Every byte of the old block numbered, so that each moved field shows
    // where it came from.
    Bytes file = Header(1, "EEMT", 340);
    // The old block has 340 - 144 = 196 bytes, so the numbers run from 0 to 0xC3 without repeating
    // and a value found anywhere names its source. The particle block in front is left zero.
    for (unsigned int i = 0; i < 340; ++i)
        file.push_back(static_cast<std::uint8_t>(i < 144 ? 0 : i - 144));
    MemoryFile memory(file);
    auto* emitter = new REffectsEmitter;
    ASSERT_TRUE(emitter->Load(&memory)) << memory.GetReason().GetText();
    // Converting an old block sets this flag; the current layout's block is a different one from
    // the bytes in the file.
    EXPECT_TRUE(emitter->GetFlags() & REffectsEmitter::kOwnEmitterBlock);
    const std::uint8_t* block = emitter->GetEmitterBlock();
    // The first 0x5C bytes have the same offsets in both layouts. From there on the fields move.
    for (unsigned int i = 0; i < 0x5C; ++i)
        ASSERT_EQ(block[i], i) << "byte " << i;
    // Each value spells the old offsets it was taken from: 0xC0C1C2C3 means that the texture id
    // came from bytes 0xC0 to 0xC3, the last four of the old block, and 0x6667 that the 16-bit
    // extra came from 0x66.
    EXPECT_EQ(ReadU32BE(block + Emitter::kTextureId), 0xC0C1C2C3u);
    EXPECT_EQ(ReadU32BE(block + Emitter::kKillTime), 0x60616263u);
    EXPECT_EQ(ReadU16BE(block + Emitter::kRandomExtra), 0x6667u);
    EXPECT_EQ(ReadU32BE(block + Emitter::kAzimuthRange), 0x7C7D7E7Fu);
    EXPECT_EQ(ReadU32BE(block + Emitter::kTintB + 12), 0xA0A1A2A3u);
    EXPECT_EQ(ReadU32BE(block + Emitter::kInheritance), 0xA4A5A6A7u);
    EXPECT_EQ(block[Emitter::kMirror], 0xAD);
    EXPECT_EQ(block[Emitter::kAlphaTest], 0xAE);
    EXPECT_EQ(ReadU32BE(block + Emitter::kGrowthDuration), 0xBCBDBEBFu);
    // The start delay and the camera pull have no source in the old block. They must be zero and
    // not show some numbered byte.
    EXPECT_EQ(ReadU32BE(block + Emitter::kStartDelay), 0u);
    EXPECT_EQ(ReadU32BE(block + Emitter::kCameraPull), 0u);
    // The texture id names a texture no manager holds: none is kept.
    EXPECT_EQ(emitter->GetTexture(), nullptr);
    emitter->SafeDelete();
}

TEST(EffectsEmitter, ShortOldPayloadIsRefusedWithItsSize)
{
    // One byte less than the 144 + 196 = 340 that version 1 needs. The whole text is compared,
    // with the offset 0x14 = 20, where the payload starts after the header.
    Bytes file = Header(1, "EEMT", 339);
    file.resize(file.size() + 339, 0);
    MemoryFile memory(file);
    auto* emitter = new REffectsEmitter;
    EXPECT_FALSE(emitter->Load(&memory));
    EXPECT_EQ(emitter->GetEmitterBlock(), nullptr);
    EXPECT_STREQ(memory.GetReason().GetText(),
                 "effects emitter: an old payload of 339 bytes, at least 144 + 196 needed at offset 0x14");
    emitter->SafeDelete();
}

TEST(EffectsEmitter, RejectedByBothReadersLeavesNoBlocks)
{
    // Version 5 lies outside versions 1 to 4, which the tests above load. The payload is empty, so
    // the two block pointers must still be null after the refusal.
    MemoryFile memory(Header(5, "EEMT", 0));
    auto* emitter = new REffectsEmitter;
    EXPECT_FALSE(emitter->Load(&memory));
    EXPECT_EQ(emitter->GetEmitterBlock(), nullptr);
    EXPECT_EQ(emitter->GetParticleBlock(), nullptr);
    emitter->SafeDelete();
}

TEST(EffectsEmitter, RefreshMarksTheResource)
{
    MemoryFile first(tavsdisc::WriteEmitter(DemoEmitter(4)));
    auto* emitter = new REffectsEmitter;
    ASSERT_TRUE(emitter->Load(&first));
    // The second file is version 1, so this refresh also goes through the conversion of the old
    // block, after a first load that needed none.
    tavsdisc::EmitterDesc other = DemoEmitter(1);
    // Writing at the current offset is right for a version 1 description too: the live limit is at
    // 0x46, below 0x5C, where both layouts agree.
    WriteS16BE(other.emitter.data() + Emitter::kMaxLive, 7);
    MemoryFile second(tavsdisc::WriteEmitter(other));
    emitter->Refresh(&second);
    // Compared for equality, so besides the refresh mark and the flag of the converted block no
    // other flag may be set.
    EXPECT_EQ(emitter->GetFlags(), REffectsEmitter::kRefreshed | REffectsEmitter::kOwnEmitterBlock);
    EXPECT_EQ(Effects::FastParticleEmitterInitData(emitter->GetEmitterBlock()).MaxLive(), 7);
    emitter->SafeDelete();
}

// Sequencers ----------------------------------------------------------------

TEST(EffectsSequencer, OnlyTheHeaderIsReadAndItsPayloadSizeKept)
{
    const Bytes file = tavsdisc::WriteSequencer({9, 9, 9});
    Bytes expected = Header(2, "ESEQ", 3);
    // Three bytes of no particular form: the load must succeed whatever the payload says.
    expected.insert(expected.end(), {9, 9, 9});
    EXPECT_EQ(file, expected);
    MemoryFile memory(file);
    REffectsSequencer sequencer;
    ASSERT_TRUE(sequencer.Load(&memory));
    EXPECT_EQ(sequencer.GetResSize(), 3u);
    // Another version leaves it as it was.
    MemoryFile other(Header(1, "ESEQ", 0));
    EXPECT_FALSE(sequencer.Load(&other));
    EXPECT_EQ(sequencer.GetResSize(), 3u);
}

// Particle descriptions -----------------------------------------------------

TEST(ParticleDescription, CurrentAndLegacyBytes)
{
    tavsdisc::ParticleDescriptionDesc desc;
    // The id is stored as decimal text, not as a number: 42 becomes the characters '4' and '2' at
    // 0xDC, and the zeros around them end the string.
    tavsdisc::SetParticleId(desc, 42);
    Bytes current = Header(2, "PART", 1420);
    const Bytes block = Expected(1420, {{0xDC, {'4', '2'}}});
    current.insert(current.end(), block.begin(), block.end());
    EXPECT_EQ(tavsdisc::WriteParticleDescription(desc), current);

    desc.legacy = true;
    desc.legacyText = "ab";
    // The legacy form has a head of 20 bytes with the size of the rest at offset 16. 0x058F is
    // 1423: the text "ab" with its zero takes 3 bytes and the description 1420.
    Bytes legacy = Expected(20, {{16, {0, 0, 0x05, 0x8F}}});
    legacy.insert(legacy.end(), {'a', 'b', 0});
    legacy.insert(legacy.end(), block.begin(), block.end());
    EXPECT_EQ(tavsdisc::WriteParticleDescription(desc), legacy);

    // Both forms must give the same object. The legacy text is skipped and does not count in the
    // resource size, which is 1420 either way.
    for (const Bytes& file : {current, legacy})
    {
        MemoryFile memory(file);
        auto* particle = new RParticle;
        ASSERT_TRUE(particle->Load(&memory, 7)) << memory.GetReason().GetText();
        EXPECT_EQ(particle->GetResId(), 7u);
        EXPECT_EQ(particle->GetResSize(), 1420u);
        // Neither model flag: one shader, named at 0xDC.
        ASSERT_EQ(particle->GetSubResourceCount(), 1);
        EXPECT_EQ(particle->GetSlotId(0), 42u);
        EXPECT_EQ(std::memcmp(particle->GetBlock(), block.data(), block.size()), 0);
        particle->SafeDelete();
    }
}

TEST(ParticleDescription, SeveralModelsFillTheirSlots)
{
    tavsdisc::ParticleDescriptionDesc desc;
    // The 0 in the middle keeps its slot and is stored as the character '0'. If it were left out,
    // 303 would move to slot 1. The offsets below are 20 bytes of header plus 0x16C + 132 * n, so
    // slot 2 is at 0x16C + 0x108 = 0x274.
    tavsdisc::SetParticleModels(desc, {101, 0, 303});
    const Bytes file = tavsdisc::WriteParticleDescription(desc);
    // The slots are 132 bytes apart from 0x16C.
    EXPECT_EQ(file[20 + 0x16C], '1');
    EXPECT_EQ(file[20 + 0x1F0], '0');
    EXPECT_EQ(file[20 + 0x274], '3');
    MemoryFile memory(file);
    auto* particle = new RParticle;
    ASSERT_TRUE(particle->Load(&memory, 1));
    ASSERT_EQ(particle->GetSubResourceCount(), 3);
    EXPECT_EQ(particle->GetSlotId(0), 101u);
    EXPECT_EQ(particle->GetSlotId(1), 0u);
    EXPECT_EQ(particle->GetSlotId(2), 303u);
    // No model manager holds them, and an id of 0 names none.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(particle->GetSubResource(i), nullptr);
    particle->SafeDelete();
}

struct ParticleRefusal
{
    const char* name;
    Bytes file;
    // Must stand at the very start of the file's reason: the test searches with rfind from
    // position 0, which can match there and nowhere else. It must not be empty, or it would match
    // every text.
    const char* reason;
};

// A legacy head with the bytes behind it. The announced size is given apart from the bytes so that
// the two can disagree.
Bytes LegacyFile(const Bytes& rest, std::uint32_t announced)
{
    Bytes out(20, 0);
    WriteU32BE(out.data() + 16, announced);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// A description valid for one model, with the count alone overwritten afterwards. The reader has
// to judge the count itself, before it uses it to walk the slots.
Bytes ModelCount(std::int32_t count)
{
    tavsdisc::ParticleDescriptionDesc desc;
    tavsdisc::SetParticleModels(desc, {1});
    WriteS32BE(desc.block.data() + kModelCountAt, count);
    return tavsdisc::WriteParticleDescription(desc);
}

class ParticleRefusals : public testing::TestWithParam<ParticleRefusal>
{
};

TEST_P(ParticleRefusals, NothingIsKept)
{
    const ParticleRefusal& c = GetParam();
    MemoryFile memory(c.file);
    auto* particle = new RParticle;
    EXPECT_FALSE(particle->Load(&memory, 1));
    EXPECT_EQ(particle->GetBlock(), nullptr);
    // No slots may be made for a refused description, since their count would come from the very
    // bytes that were refused.
    EXPECT_EQ(particle->GetSubResourceCount(), 0);
    // The reason begins with the numbers; the offset follows.
    EXPECT_EQ(std::string(memory.GetReason().GetText()).rfind(c.reason, 0), 0u) << memory.GetReason().GetText();
    particle->SafeDelete();
}

// Most rows go just past a limit: 1421 bytes for a block of 1420, 9 models for 8 slots. For 1423
// legacy zeros the first byte ends an empty text, which leaves 1423 - 1 = 1422 bytes for the
// description, 2 too many. The negative count needs a signed comparison, as -1 is below the upper
// limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleRefusals,
    testing::Values(
        ParticleRefusal{"PayloadAboveTheBlock",
                        [] {
                            Bytes file = Header(2, "PART", 1421);
                            file.resize(file.size() + 1421, 0);
                            return file;
                        }(),
                        "particle: a payload of 1421 bytes, the description holds 1420"},
        ParticleRefusal{"NineModels", ModelCount(9), "particle: 9 models named at 0x168, at most 8"},
        ParticleRefusal{"NegativeModelCount", ModelCount(-1), "particle: -1 models named at 0x168, at most 8"},
        ParticleRefusal{"LegacyTextWithoutItsZero", LegacyFile({'a', 'b', 'c'}, 3),
                        "particle: the legacy text of 3 bytes has no terminating zero"},
        ParticleRefusal{"LegacyRestBeyondTheFile", LegacyFile({'a', 0}, 10),
                        "particle: 10 legacy bytes announced, 2 present"},
        ParticleRefusal{"LegacyDescriptionAboveTheBlock", LegacyFile(Bytes(1423, 0), 1423),
                        "particle: a legacy description of 1422 bytes, the description holds 1420"},
        ParticleRefusal{"ShortLegacyHead", Bytes(12, 0), "particle: a legacy head of 20 bytes, 12 present"}),
    [](const testing::TestParamInfo<ParticleRefusal>& row) { return row.param.name; });

TEST(ParticleDescription, RefreshKeepsTheBlockWhenTheNewBytesAreRefused)
{
    tavsdisc::ParticleDescriptionDesc desc;
    tavsdisc::SetParticleModels(desc, {5, 6});
    MemoryFile memory(tavsdisc::WriteParticleDescription(desc));
    auto* particle = new RParticle;
    ASSERT_TRUE(particle->Load(&memory, 1));
    // Twelve models are more than the 8 allowed, so the refresh is refused and the count of 2 from
    // the first load must still be in the block.
    MemoryFile bad(ModelCount(12));
    particle->Refresh(&bad);
    EXPECT_EQ(ReadS32BE(particle->GetBlock() + kModelCountAt), 2);
    tavsdisc::SetParticleModels(desc, {8});
    MemoryFile good(tavsdisc::WriteParticleDescription(desc));
    particle->Refresh(&good);
    EXPECT_EQ(ReadS32BE(particle->GetBlock() + kModelCountAt), 1);
    // The slots held stay as they were.
    EXPECT_EQ(particle->GetSubResourceCount(), 2);
    particle->SafeDelete();
}

TEST(EffectResources, RegisteredUnderTheirClassNames)
{
    for (const ETypeInfo* info : {gpTypeInfo_REffectsAttachment, gpTypeInfo_REffectsEmitter,
                                  gpTypeInfo_REffectsSequencer, gpTypeInfo_RParticle})
    {
        // An ASSERT, because the next line reads through the pointer.
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->IsDerivedFrom(gpTypeInfo_EResource)) << info->GetName();
    }
    EXPECT_STREQ(gpTypeInfo_REffectsEmitter->GetName(), "REffectsEmitter");
    EXPECT_STREQ(gpTypeInfo_RParticle->GetName(), "RParticle");
}

} // namespace

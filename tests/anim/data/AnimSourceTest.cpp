/*
 * Animation text goes through the disc tools and comes back through the game's reader and
 * decoders, so a slip at either end shows as a wrong value. One sample text feeds three of the
 * tests: it is compiled to a description, built into an image, written to bytes and then loaded,
 * packed from a content folder, or printed by the dump. Each stage needs the one before it to have
 * succeeded, hence the ASSERTs between them. A table of faulty texts covers the refusals, matched
 * by a piece of their message.
 */
#include "tests/anim/data/AnimFixtures.h"

#include "anim/data/EAnimDecomp.h"
#include "tests/support/TempFolder.h"
#include "tools/disc/DiscWriter.h"
#include "tools/dump/data/AnimDump.h"

#include <fstream>

namespace
{

using namespace animtest;

// Expected values below are worked out from this text, so a change here moves them. The three
// nodes cover keyed, constant and absent channels; the second node is empty on purpose.
const char kWave[] = R"(# A wave.
frames 30
fps 30
end hold
flags 0x103
blend 2
radius 2.5
node
translation keys bits 12
key 0 0 0 0
key 15 0 0.1 0 spline tension 0.5
key 29 0 0 0
end
rotation const 0 0 0 1
node
node
rotation axis 0 1 0 keys bits 14
key 0 -0.2
key 29 0.2
end
visibility frames 1 0 1
morph const 0.25
event 12
note 0 5 footstep grass
note 900 1 done
)";

TEST(AnimSource, CompilesToTheAnimationItDescribes)
{
    AnimDesc desc;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileAnimText(kWave, desc, error)) << error;
    ASSERT_EQ(desc.notes.size(), 2u);
    EXPECT_EQ(desc.notes[0].text, "footstep grass");
    AnimImage image;
    ASSERT_TRUE(tavsdisc::BuildAnimImage(desc, image, error)) << error;
    Loaded anim;
    Load(tavsdisc::WriteAnim(image), anim);
    ASSERT_TRUE(anim.ok) << anim.reason.GetText();
    EXPECT_EQ(anim->GetFrameCount(), 30);
    EXPECT_EQ(anim->m_def.endMode, EAnimDef::kHold);
    EXPECT_EQ(anim->m_def.flags, 0x103u);
    EXPECT_EQ(anim->m_def.blendMode, 2);
    // 30 frames at 30 fps last 30 / 30 s = 1000 ms: the last frame counts for its full length,
    // though the last key lies at frame 29.
    EXPECT_EQ(anim->m_duration, 1000);
    ASSERT_EQ(anim->GetNodeCount(), 3);
    // A channel reference of 0 means no channel; a positive one indexes m_constants and a negative
    // one is a negated bit position.
    EXPECT_EQ(anim->m_nodes[1].rotation, 0);
    ASSERT_EQ(anim->m_events.GetSize(), 1);
    EXPECT_EQ(anim->m_events[0].GetFrame(), 12);
    ASSERT_EQ(anim->m_morphChannels.GetSize(), 1);
    EXPECT_EQ(anim->m_constants[anim->m_morphChannels[0].weight], 0.25f);

    EVec3Decomp translation;
    // Negating the reference gives the bit where the channel starts.
    translation.Init(&anim->m_bits, -anim->m_nodes[0].translation);
    EXPECT_NEAR(translation.GetFrame(15.0f).y, 0.1f, 1.0e-3f);
    const int turn = -anim->m_nodes[2].rotation;
    // A keyed rotation starts with one bit that tells its two forms apart. Set, it means turning
    // about a single axis, and that decoder starts one bit further on.
    ASSERT_TRUE(anim->m_bits.Get(turn));
    ERotDecomp1Dof rotation;
    rotation.Init(&anim->m_bits, turn + 1);
    // The argument is a key index, not a frame: key 1 is the one at frame 29, with angle 0.2.
    EXPECT_NEAR(rotation.GetAngle(1), 0.2f, 1.0e-4f);
    EVisInfoDecomp visibility;
    visibility.Init(&anim->m_bits, -anim->m_nodes[2].visibility);
    // Visibility is not blended between frames: 1.5 still reads frame 1, which is 0, and 2.0 reads
    // frame 2, which is 1.
    EXPECT_FALSE(visibility.GetFrame(1.5f));
    EXPECT_TRUE(visibility.GetFrame(2.0f));
}

struct BadSource
{
    // Becomes part of the test's name, so it must be unique and hold just letters, digits or
    // underscores.
    const char* name;
    const char* text;
    // A piece of the expected message, not the whole of it.
    const char* says;
};

class AnimSourceErrors : public ::testing::TestWithParam<BadSource>
{
};

TEST_P(AnimSourceErrors, AreRefusedWithTheirLine)
{
    AnimDesc desc;
    AnimImage image;
    std::string error;
    // Either stage may refuse the text. The build is skipped once compiling has failed, so the
    // error still holds the compiler's message.
    const bool ok =
        tavsdisc::CompileAnimText(GetParam().text, desc, error) && tavsdisc::BuildAnimImage(desc, image, error);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimSourceErrors,
    ::testing::Values(BadSource{"unknownStatement", "frames 3\nwobble 2\n", "line 2: unknown statement \"wobble\""},
                      BadSource{"channelBeforeNode", "rotation const 0 0 0 1\n", "before the first \"node\""},
                      BadSource{"constantOfTheWrongSize", "node\nscale const 1 1\n", "a constant of 3 values"},
                      BadSource{"keysWithoutEnd", "node\nscalarA keys\nkey 0 1\n", "keys without \"end\""},
                      BadSource{"firstKeyNotAtZero", "node\nscalarA keys\nkey 2 1\nkey 5 2\nend\n",
                                "node 0 scalarA: the first key lies at frame 0, not 2"},
                      BadSource{"framesGoingBack", "node\nscalarA keys\nkey 0 1\nkey 5 2\nkey 5 3\nend\n",
                                "key frames must ascend: 5 after 5"},
                      BadSource{"oneBitRotation", "node\nrotation keys bits 1\nkey 0 0 0 0 1\nend\n",
                                "value bits 1 out of range"},
                      BadSource{"fpsZero", "fps 0\n", "fps must be above 0"},
                      BadSource{"twiceTheSameChannel", "node\nscalarA const 1\nscalarA const 2\n", "given twice"}),
    [](const ::testing::TestParamInfo<BadSource>& row) { return std::string(row.param.name); });

TEST(AnimSource, TheContentFolderMakesTheAnimationAndItsNoteTrack)
{
    TempFolder content;
    std::filesystem::create_directories(content.Path() / "animations");
    {
        // The inner block closes both streams, which flushes them to disk before ReadContent opens
        // the files.
        std::ofstream out(content.Path() / "animations" / "wave.anim");
        out << kWave;
        std::ofstream still(content.Path() / "animations" / "still.anim");
        still << "frames 1\nnode\nrotation const 0 0 0 1\n";
    }
    tavsdisc::Disc disc;
    std::string error;
    ASSERT_TRUE(tavsdisc::ReadContent(content.Path(), disc, error)) << error;
    // These point into disc.folders, so the disc must stay unchanged while they are used.
    const tavsdisc::Folder* animations = nullptr;
    const tavsdisc::Folder* notes = nullptr;
    for (const tavsdisc::Folder& folder : disc.folders)
    {
        if (folder.name == "animations")
            animations = &folder;
        else if (folder.name == "notetracks")
            notes = &folder;
    }
    ASSERT_NE(animations, nullptr);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(animations->resources.size(), 2u);
    ASSERT_EQ(notes->resources.size(), 1u); // the still animation has no notes
    // A note track shares its animation's resource id, which is how the two are paired.
    EXPECT_EQ(notes->resources[0].id, tavsdisc::ResourceId("wave"));

    for (const tavsdisc::Resource& resource : animations->resources)
    {
        Loaded anim;
        Load(resource.data, anim);
        ASSERT_TRUE(anim.ok);
        // An animation without notes carries track id 0.
        EXPECT_EQ(anim->m_noteTrackId, resource.id == tavsdisc::ResourceId("wave") ? resource.id : 0u);
    }
}

TEST(AnimDump, PrintsTheChannelsAndTheNotes)
{
    AnimDesc desc;
    AnimImage image;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileAnimText(kWave, desc, error));
    // Set before the build, because WriteAnim sees just the image.
    desc.noteTrackId = 0xABCD;
    ASSERT_TRUE(tavsdisc::BuildAnimImage(desc, image, error));
    std::string text;
    // Stands in for the note track lookup and reports success for this animation's id alone.
    const auto notes = [&](unsigned int id, std::vector<unsigned char>& out) {
        out = tavsdisc::WriteNoteTracks(desc.notes);
        return id == 0xABCD;
    };
    ASSERT_TRUE(DescribeAnim(tavsdisc::WriteAnim(image), notes, text)) << text;
    // Delta widths follow the largest gap between keys: 15 fits in 4 bits, 29 needs 5. Six
    // constants are slot 0, four for the rotation and one for the weight at index 5. The key's
    // line is cut after 0.1 since packing to 12 bits may add digits.
    for (const char* line : {"animation: 30 frames at 30 fps (1000 ms), radius 2.5\n", "end mode 1 (hold)",
                             "note track 0000abcd, 6 constants",
                             "    translation: keyed at bit 1, vector, 3 keys, widths delta 4 tension 8 value 12\n",
                             "      key 1 frame 15: (0 0.1", "    rotation: constant 1: 0 0 0 1\n",
                             "about (0 1 0), 2 keys, widths delta 5 tension 8 value 14\n", "a bit a frame from bit",
                             "    weight: constant 5: 0.25\n", "notes: 2\n", "  900 ms kind 1 \"done\"\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    std::string refused;
    EXPECT_FALSE(DescribeAnim(tavsdisc::WriteAnim(image, 28), nullptr, refused));
    EXPECT_NE(refused.find("version 28"), std::string::npos) << refused;
}

} // namespace

/*
 * Checks behaviour files on chunk images built block by block in memory, first alone and then as
 * the second member of a sequence file. A test stores an image in mFiles, opens it by path, looks
 * resources up, and then reads the stored bytes back through Chain or opens the file again.
 * Opening under a missing name falls back to the .xml sibling and rewrites it, while opening a
 * file by its own name leaves the bytes as they were.
 */
#include "simulation/base/chunk/IFFBehResFile.h"

#include "simulation/base/chunk/SeqResFile.h"

#include "tests/simulation/base/chunk/ChunkImage.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace
{

using namespace chunk_image;

// Unsigned, as the block headers store them; the resource-file calls take int, hence the casts
// further down.
const unsigned int kB = Code("BHAV");
const unsigned int kO = Code("OBJD");
const unsigned int kT = Code("TREE");
const unsigned int kP = Code("TPRP");

class BehaviourFileTest : public testing::Test
{
protected:
    MemoryFileManager mFiles;
};

TEST_F(BehaviourFileTest, AMissingFileOpensItsSiblingRewrittenToTheBehaviourChunks)
{
    // Only the .xml file exists. Its older version digits, directory, free block and other types
    // must all be gone after the open.
    mFiles.mFiles["dir/obj.xml"] = Image({{kO, 5, 1},
                                          {kB, 10, 1},
                                          {kP, 3, 2},
                                          {kIFFMapType, 12, 0},
                                          {kFree, 20},
                                          {kT, 7, 3},
                                          {Code("STR#"), 2, 4},
                                          {kB, 4, 2}},
                                         '2', '0');
    IFFBehResFile file;
    ASSERT_EQ(file.Open(Path("dir/obj.iff")), 0);
    // The missing name must not be created as a side effect.
    EXPECT_EQ(mFiles.mFiles.count("dir/obj.iff"), 0u);
    // Offsets follow from the 64-byte file header and 76-byte block headers. BHAV 1 with 10 data
    // bytes takes 86, so the next starts at 150; BHAV 2 takes 80 and leads to 230; TREE takes 83
    // and leads to 313.
    const Bytes& stored = mFiles.mFiles["dir/obj.xml"];
    // Kept types in their fixed order, each type's chunks in file order; no
    // directory, no free space, nothing else.
    EXPECT_EQ(Chain(stored),
              (std::vector<Seen>{{64, kB, 86, 1}, {150, kB, 80, 2}, {230, kT, 83, 3}, {313, kP, 79, 2}}));
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 64), FileHeader('2', '5', 0));

    StackString<1024> name;
    file.GetFileName(name);
    EXPECT_STREQ(name.c_str(), "dir/obj.xml");
    EXPECT_EQ(file.CountTypes(), 3);
    // The rewrite is part of opening and does not count as a change by the user.
    EXPECT_FALSE(file.IsModified());
    Memory::HandleNode* tree = file.GetByID(static_cast<int>(kT), 3, nullptr);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->size, 7);
    // Data bytes equal the block's id, so a 3 in the last of the seven shows that the data was
    // moved whole.
    EXPECT_EQ(static_cast<unsigned char*>(tree->data)[6], 3);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(Chain(mFiles.mFiles["dir/obj.xml"]).size(), 4u);

    IFFBehResFile none;
    // Neither dir/none.iff nor a sibling exists, so the open error comes back and the file stays
    // invalid.
    EXPECT_EQ(none.Open(Path("dir/none.iff")), kMemFileBadOpenOrPos);
    EXPECT_FALSE(none.ValidFile());
}

TEST_F(BehaviourFileTest, ShowsWhatTheOrdinaryFormHides)
{
    const Bytes image = Image({{kB, 4, 1}, {kO, 4, 2}, {kP, 4, 3}});
    mFiles.mFiles["x.iff"] = image;
    IFFBehResFile behaviour;
    ASSERT_EQ(behaviour.Open(Path("x.iff")), 0);
    EXPECT_EQ(behaviour.CountTypes(), 3);
    EXPECT_NE(behaviour.GetByID(static_cast<int>(kB), 1, nullptr), nullptr);
    // The node size includes the block header: 76 + 4 = 80.
    EXPECT_EQ(behaviour.IFFNodeSize(1, kB), 80u);
    EXPECT_EQ(behaviour.Close(), 0);
    EXPECT_EQ(mFiles.mFiles["x.iff"], image) << "a file opened under its own name is not rewritten";

    IFFResFile2 plain;
    ASSERT_EQ(plain.Open(Path("x.iff")), 0);
    // The same three blocks seen through the plain class: BHAV and TPRP are hidden from counts and
    // lookups, and OBJD alone is left.
    EXPECT_EQ(plain.CountTypes(), 1);
    EXPECT_EQ(plain.GetIndType(1), static_cast<int>(kO));
    EXPECT_EQ(plain.GetByID(static_cast<int>(kB), 1, nullptr), nullptr);
}

// A sequence file over the real chunk files: objects in .iff, behaviour in
// .xml.
class ObjectFile : public SeqResFile
{
public:
    ObjectFile()
    {
        // The order matters: the chunk file comes first in the chain and the behaviour file
        // second. MakeMember is not overridden, so the real file classes are made.
        mSpecs[0].kind = 2;
        mSpecs[0].extension.copy(".iff");
        mSpecs[1].kind = 3;
        mSpecs[1].extension.copy(".xml");
    }
};

TEST_F(BehaviourFileTest, SequenceFilesChainAChunkFileAndItsBehaviourFile)
{
    // BHAV 9 is placed in the chunk file on purpose, to show that the chain does not reach it.
    mFiles.mFiles["obj.iff"] = Image({{kO, 4, 1}, {kB, 4, 9}});
    mFiles.mFiles["obj.xml"] = Image({{kB, 6, 1}});
    {
        ObjectFile file;
        ASSERT_EQ(file.Open(Path("obj")), 0);
        ASSERT_EQ(file.CountFiles(), 2);
        EXPECT_EQ(file.CountTypes(), 2);
        EXPECT_NE(file.GetByID(static_cast<int>(kO), 1, nullptr), nullptr);
        Memory::HandleNode* tree = file.GetByID(static_cast<int>(kB), 1, nullptr);
        ASSERT_NE(tree, nullptr);
        // Six bytes is the size of the block in obj.xml; the BHAV in obj.iff has four.
        EXPECT_EQ(tree->size, 6);
        // Behaviour the chunk file holds stays out of sight.
        EXPECT_EQ(file.GetByID(static_cast<int>(kB), 9, nullptr), nullptr);

        // New behaviour goes to the behaviour file, objects to the chunk file.
        file.Add(Data(3, 5), static_cast<int>(kB), 5, StackString<64>("new tree"), false);
        EXPECT_EQ(file.GetError(), 0);
        file.Add(Data(3, 6), static_cast<int>(kO), 6, StackString<64>("new object"), false);
        EXPECT_EQ(file.GetError(), 0);
        StackString<1024> name;
        file.GetFileName(name);
        EXPECT_STREQ(name.c_str(), "obj");
        EXPECT_EQ(file.Close(), 0);
    }
    // Each file is opened again by itself, outside the chain, to prove that the new resources were
    // stored and that each went to the right file.
    IFFBehResFile behaviour;
    ASSERT_EQ(behaviour.Open(Path("obj.xml")), 0);
    EXPECT_NE(behaviour.GetByName(static_cast<int>(kB), StackString<64>("new tree"), nullptr), nullptr);
    IFFResFile2 objects;
    ASSERT_EQ(objects.Open(Path("obj.iff")), 0);
    EXPECT_NE(objects.GetByName(static_cast<int>(kO), StackString<64>("new object"), nullptr), nullptr);
}

} // namespace

/*
 * Checks two containers that hold other data: datasets, whose entries are loaded through the
 * managers of their folders, and tree sets, whose chunks are indexed by id and name. The fixtures
 * store hand-made payloads on a disc, start the managers involved and let AddRef trigger the load.
 * Damage is made by overwriting single bytes at computed offsets, so those offsets depend on the
 * exact sizes of what comes before them. Where the reason for a refusal matters, the same kind of
 * file is loaded a second time straight from memory, because the manager hands back an object
 * either way.
 */
#include "tests/support/ResourceDisc.h"

#include "engine/formats/data/ERBinary.h"
#include "engine/formats/data/ERDataset.h"
#include "engine/formats/data/EROrvikTreeSet.h"
#include "foundation/io/EMemoryFile.h"
#include "foundation/io/EReadReason.h"

namespace
{

using tavsdisc::Bytes;

tavsdisc::Resource Stored(const std::string& folder, const std::string& name, const Bytes& payload)
{
    return tavsdisc::Resource{tavsdisc::ResourceId(name),
                              tavsdisc::MakeResourceData(*tavsdisc::FindTypeFormat(folder), payload)};
}

tavsdisc::DatasetEntry Entry(const std::string& folder, const std::string& name, const std::string& payload,
                             Bytes skipped = {})
{
    // A folder without a known type has no header to write, and Stored would dereference the null
    // format, so its text goes in bare.
    Bytes data = tavsdisc::FindTypeFormat(folder) ? Stored(folder, name, TextBytes(payload)).data : TextBytes(payload);
    return tavsdisc::DatasetEntry{folder, tavsdisc::ResourceId(name), data, std::move(skipped)};
}

std::string DataText(EResource* resource)
{
    // A resource that is missing or not a binary gives "?", so a failed lookup shows up as a text
    // mismatch and not as a null access.
    auto* binary = dynamic_cast<ERBinary*>(resource);
    return binary ? std::string(reinterpret_cast<const char*>(binary->GetData()), binary->GetSize()) : "?";
}

class Datasets : public ResourceDisc
{
protected:
    void Serve(const std::vector<std::pair<std::string, Bytes>>& datasets)
    {
        // The binary named elsewhere lies here with other content than in the dataset, which lets
        // a test tell where its data came from.
        tavsdisc::Folder folder{"datasets", {}};
        for (const auto& [name, payload] : datasets)
            folder.resources.push_back(Stored("datasets", name, payload));
        // The binaries archive exists, but nothing in the datasets is read from it.
        tavsdisc::Folder binaries{"binaries", {Stored("binaries", "elsewhere", TextBytes("archive copy"))}};
        StartOn(tavsdisc::Disc{{folder, binaries}, {}});
        Start(_datasetman, "datasets");
        Start(_binaryman, "binaries");
    }
    void TearDown() override
    {
        // The manager is global and outlives the test, while the filter's data pointer may refer
        // to a local variable of the test body that no longer exists.
        _datasetman.SetFilter(nullptr, nullptr, 0);
        ResourceDisc::TearDown();
    }
};

TEST_F(Datasets, LoadEveryEntryThroughItsManagerFromTheDatasetFile)
{
    Bytes payload = tavsdisc::MakeDatasetPayload(
        "level one",
        {Entry("binaries", "first", "one"), Entry("unknownfolder", "skipped", "xx"),
         Entry("binaries", "second", "two", Bytes{9, 9, 9, 9}), Entry("binaries", "elsewhere", "own")},
        // The count claims more entries than there are: the empty name ends the list.
        9);
    // The zero bytes stand where a fifth entry would begin, so its name reads as empty. Of the
    // four real entries the one in the unknown folder is passed over, which leaves three
    // resources.
    payload.resize(payload.size() + 32, 0);
    Serve({{"set", payload}});
    auto* dataset = static_cast<ERDataset*>(_datasetman.AddRef("set"));
    ASSERT_NE(dataset, nullptr);
    ASSERT_EQ(dataset->GetResources().size(), 3u);
    EXPECT_EQ(DataText(_binaryman.GetRef("first")), "one");
    EXPECT_EQ(DataText(_binaryman.GetRef("second")), "two") << "four skipped bytes come before the data";
    EXPECT_EQ(DataText(_binaryman.GetRef("elsewhere")), "own") << "read from the dataset, not the archive";
    // The dataset is the one holder, so the resource goes away together with it.
    EXPECT_EQ(_binaryman.GetRef("first")->GetNumRefs(), 1);
    // With no load under way the progress is reported as -1.
    EXPECT_FLOAT_EQ(_datasetman.GetLoadProgress(), -1.0f);

    // The dataset's reference goes with it.
    _datasetman.DelRef("set", kDelRefDefault);
    EXPECT_FALSE(_binaryman.IsLoaded("first"));
    EXPECT_FALSE(_binaryman.IsLoaded("second"));
}

TEST_F(Datasets, FilterRejectingEverythingLeavesItEmpty)
{
    Serve({{"set", tavsdisc::MakeDatasetPayload(
                       "", {Entry("binaries", "first", "one"), Entry("binaries", "second", "two")})}});
    int asked = 0;
    // The filter gets the address of the counter back as its third argument. It counts the call
    // before refusing, so the number shows that a refused entry does not end the list.
    _datasetman.SetFilter(
        [](unsigned int, unsigned int, void* data, int) {
            ++*static_cast<int*>(data);
            return false;
        },
        &asked, 0);
    auto* dataset = static_cast<ERDataset*>(_datasetman.AddRef("set"));
    ASSERT_NE(dataset, nullptr);
    EXPECT_TRUE(dataset->GetResources().empty());
    EXPECT_EQ(asked, 2) << "every entry was read";
    EXPECT_FALSE(_binaryman.IsLoaded("first"));
    _datasetman.DelRef("set", kDelRefDefault);
}

TEST_F(Datasets, EntryRunningPastTheDatasetEndsTheList)
{
    Bytes payload =
        tavsdisc::MakeDatasetPayload("", {Entry("binaries", "first", "one"), Entry("binaries", "second", "two")});
    // The second entry's length word claims far more than the file holds.
    std::size_t second = 128 + 4 + 44 + Entry("binaries", "first", "one").data.size();
    payload[second + 36] = 0x7F;
    Serve({{"set", payload}});
    auto* dataset = static_cast<ERDataset*>(_datasetman.AddRef("set"));
    ASSERT_NE(dataset, nullptr);
    // What was read before the damaged entry stays loaded, and the dataset keeps its reference to
    // it.
    EXPECT_EQ(dataset->GetResources().size(), 1u);
    EXPECT_TRUE(_binaryman.IsLoaded("first"));
    _datasetman.DelRef("set", kDelRefDefault);
}

TEST_F(Datasets, AFileOfAnotherKindIsRefusedWithItsMagic)
{
    Serve({{"other", tavsdisc::MakeDatasetPayload("", {})}});
    // The payload is a valid dataset; it is the header of another type that makes the load fail.
    Bytes file = tavsdisc::MakeDataHeader(EFormats::kBinaries.maxVersion, EFormats::kBinaries.magic,
                                          tavsdisc::MakeDatasetPayload("", {}));
    EMemoryFile memory(file.data(), static_cast<unsigned int>(file.size()));
    ERDataset dataset;
    EXPECT_FALSE(dataset.Load(&memory, static_cast<unsigned int>(file.size()), nullptr, nullptr, 0));
    EXPECT_EQ(memory.GetReason().GetCode(), EReadCode::kBadMagic);
    // The magic follows the four bytes of the version, so the reason points at the magic itself
    // and not at the start of the file.
    EXPECT_EQ(memory.GetReason().GetOffset(), 4u);
}

tavsdisc::Chunk Tree(std::int16_t id, const std::string& name, const std::string& code)
{
    return tavsdisc::Chunk{tavsdisc::kChunkTypeTree, id, name, TextBytes(code)};
}

// Serve takes one reference to the set and TearDown gives it back, so a test calls Serve exactly
// once and does not release the set itself.
class TreeSets : public ResourceDisc
{
protected:
    EROrvikTreeSet* Serve(const Bytes& payload)
    {
        StartOn(tavsdisc::Disc{{tavsdisc::Folder{"orviktreesets", {Stored("orviktreesets", "set", payload)}}}, {}});
        Start(_orviktreesetman, "orviktreesets");
        return static_cast<EROrvikTreeSet*>(_orviktreesetman.AddRef("set"));
    }
    void TearDown() override
    {
        _orviktreesetman.DelRef("set", kDelRefDefault);
        ResourceDisc::TearDown();
    }
};

TEST_F(TreeSets, TreesAreIndexedByIdAndNameIgnoringCase)
{
    constexpr std::uint32_t kOther = 0x53545223u;
    EROrvikTreeSet* set = Serve(
        tavsdisc::MakeChunkFile({Tree(30, "Main", "thirty"), tavsdisc::Chunk{kOther, 7, "other", TextBytes("no tree")},
                                 Tree(5, "Init", "five"), Tree(12, "Load", "twelve")}));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetTreeCount(), 3);
    // The trees are stored as 30, 5, 12 but answered in ascending order, and indices start at 1.
    // Index 0 and index 4, one past the last, both give 0, which stands for no tree.
    const int order[] = {0, 5, 12, 30, 0};
    for (int index = 0; index <= 4; ++index)
        EXPECT_EQ(set->GetTreeIDByIndex(index), order[index]) << index;
    ASSERT_NE(set->GetBehaviorTree(12), nullptr);
    // The code is compared over its known length, as nothing here promises a zero byte after it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(set->GetBehaviorTree(12)), 6), "twelve");
    EXPECT_EQ(set->GetTreeRecord(30)->codeSize, 6u);
    // These lie below the first id, between two ids and above the last, so a search has to miss in
    // each position. 7 is the id of the chunk that is not a tree.
    for (int absent : {4, 6, 13, 31, 7})
        EXPECT_EQ(set->GetBehaviorTree(absent), nullptr) << absent;
    EXPECT_EQ(set->GetTreeIDByName("MAIN"), 30);
    EXPECT_EQ(set->GetTreeIDByName("init"), 5);
    EXPECT_EQ(set->GetTreeIDByName("other"), 0);
    EXPECT_EQ(set->GetTreeIDByName(nullptr), 0);
}

TEST_F(TreeSets, SetWithoutTreesAnswersNothing)
{
    // A chunk file without tree chunks is valid. It loads, and the lookups give the same answers
    // as for an unknown tree.
    EROrvikTreeSet* set = Serve(tavsdisc::MakeChunkFile({tavsdisc::Chunk{0x54505250u, 1, "props", TextBytes("x")}}));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetTreeCount(), 0);
    EXPECT_EQ(set->GetTreeIDByIndex(1), 0);
    EXPECT_EQ(set->GetBehaviorTree(1), nullptr);
    EXPECT_EQ(set->GetTreeIDByName("props"), 0);
}

// A value for the size word of the second chunk, which a reader has to refuse. The name becomes
// part of the test's name, so it may hold just letters, digits and underscores.
struct BadChunk
{
    const char* name;
    std::uint32_t size;
};

class RefusedTreeSet : public TreeSets, public testing::WithParamInterface<BadChunk>
{
};

TEST_P(RefusedTreeSet, LoadsNoTrees)
{
    Bytes payload = tavsdisc::MakeChunkFile({Tree(1, "a", "code"), Tree(2, "b", "more")});
    // The second chunk's size word.
    std::size_t at = 64 + 76 + 4 + 4;
    payload[at] = static_cast<unsigned char>(GetParam().size >> 24);
    payload[at + 1] = static_cast<unsigned char>(GetParam().size >> 16);
    payload[at + 2] = static_cast<unsigned char>(GetParam().size >> 8);
    payload[at + 3] = static_cast<unsigned char>(GetParam().size);
    EROrvikTreeSet* set = Serve(payload);
    ASSERT_NE(set, nullptr);
    // The first chunk is intact, yet its tree is gone too: one bad size refuses the whole set.
    EXPECT_EQ(set->GetTreeCount(), 0);
    EXPECT_EQ(set->GetBehaviorTree(1), nullptr);
    Bytes file = tavsdisc::MakeDataHeader(EFormats::kOrvikTreeSets.maxVersion, EFormats::kOrvikTreeSets.magic, payload);
    EMemoryFile memory(file.data(), static_cast<unsigned int>(file.size()));
    EROrvikTreeSet direct;
    EXPECT_FALSE(direct.Load(&memory, static_cast<unsigned int>(file.size())));
    EXPECT_EQ(memory.GetReason().GetCode(), EReadCode::kBadCount);
    // The reason counts from the start of the file, so the 20 bytes of the data header are added
    // to the position in the payload.
    EXPECT_EQ(memory.GetReason().GetOffset(), 20 + at) << memory.GetReason().GetText();
}

// The second chunk has 76 + 4 = 80 bytes, so 75 cuts into its header and 81 reaches one byte past
// the payload. It starts at 144, and adding 0xFFFFFFF0 to that in 32 bits wraps to 128, so an end
// computed that way would look harmless. A size of 0 would not move a reader on to another chunk.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedTreeSet,
                         testing::Values(BadChunk{"SizeZero", 0}, BadChunk{"SizeBelowItsHeader", 75},
                                         BadChunk{"SizePastThePayload", 81}, BadChunk{"SizeHuge", 0xFFFFFFF0u}),
                         [](const testing::TestParamInfo<BadChunk>& row) { return row.param.name; });

} // namespace

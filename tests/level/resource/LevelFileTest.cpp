/*
 * Tests how levels are written and read in two forms: the file form, loaded by
 * ERLevel::AllocAndLoadLevel, and the stream form, read by ERLevel::ReadLevel. Some tests compile
 * kLevelText into both forms and compare the resulting levels through Summary. Others assemble
 * structures from Body, Group and Structure to cover older class versions, mid-lot records, and
 * malformed counts or references that both readers must refuse. In the one-instance structures the
 * level is object 1 and the instance object 2, and lists refer to them by those numbers. The last
 * test fixes the exact bytes of a small level.
 */
#include "foundation/io/EMemoryFile.h"
#include "foundation/io/EMemoryStream.h"
#include "level/instances/EIStaticModel.h"
#include "level/lights/EILight.h"
#include "level/resource/ERLevel.h"
#include "tests/support/LevelStructure.h"
#include "tools/disc/level/LevelCompiler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace levelfixture;

namespace
{

// Levels are released through EStorable::SafeDelete and not by plain delete. Holding them in
// LevelPtr makes that happen on a failed ASSERT too, which leaves the test by returning.
struct LevelDeleter
{
    void operator()(ERLevel* level) const { EStorable::SafeDelete(level); }
};
using LevelPtr = std::unique_ptr<ERLevel, LevelDeleter>;

Bytes StreamBytes(EMemoryWriteStream& stream)
{
    Bytes bytes(static_cast<std::size_t>(stream.GetPosition()));
    for (int i = 0; i < stream.GetPosition(); ++i)
        bytes[static_cast<std::size_t>(i)] = stream[i];
    return bytes;
}

LevelPtr LoadFile(const Bytes& bytes, std::string* reason = nullptr)
{
    EMemoryFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    LevelPtr level(ERLevel::AllocAndLoadLevel(file));
    // The reason belongs to the local file object, so it is copied before that goes out of scope.
    // A refused level comes back as a null pointer.
    if (reason)
        *reason = file.GetReason().GetText();
    return level;
}

// The stream counterpart of LoadFile, with the same result on refusal. It takes a structure as it
// is, while LoadFile needs the wrapping that LevelFile adds.
LevelPtr ReadStream(const Bytes& bytes, std::string* reason = nullptr)
{
    EMemoryReadStream stream(bytes.data(), static_cast<int>(bytes.size()));
    LevelPtr level(ERLevel::ReadLevel(stream));
    if (reason)
        *reason = stream.GetReason().GetText();
    return level;
}

Bytes WriteStream(ERLevel& level)
{
    EMemoryWriteStream out;
    ERLevel::WriteLevelStream(out, level);
    return StreamBytes(out);
}

Bytes WriteFile(ERLevel& level)
{
    EMemoryWriteStream out;
    ERLevel::WriteLevelFile(out, level);
    return StreamBytes(out);
}

// Turns a pointer into a place in the instance list, so that two separately loaded levels can be
// compared. An instance that is not in the list gives -1, which then shows in the summary.
int IndexOf(const ERLevel& level, const EInstance* instance)
{
    for (int i = 0; i < level.GetNumInstances(); ++i)
    {
        if (level.GetInstance(i) == instance)
            return i;
    }
    return -1;
}

// Everything the two readers must agree on, the instances by their place.
std::string Summary(const ERLevel& level)
{
    // Tests search this text, so its shape matters. Bars part the sections: versions, counts and
    // update tree, then instances, instance lists, mid-lot objects and masks. The first bar must
    // stay before the instances and the last before the masks, because the class one test cuts the
    // text at those two.
    std::string out = "v" + std::to_string(level.GetClassVersion()) + " f" + std::to_string(level.GetFileVersion());
    out += " sky" + std::to_string(level.GetNumSkydomes()) + " special" +
           std::to_string(level.GetNumSpecialInstances()) + " reserved" + std::to_string(level.GetReserved());
    // The tree is walked by rising key, not in order of insertion: the text names key 9 before key
    // 3, yet the summary must read "key3=2 key9=1".
    for (auto* it = level.GetUpdateTree().Head(); it; it = ERLevel::UpdateTree::Next(it))
        out += " key" + std::to_string(ERLevel::UpdateTree::GetKey(it)) + "=" +
               std::to_string(IndexOf(level, ERLevel::UpdateTree::GetValue(it)));
    out += " |";
    for (int i = 0; i < level.GetNumInstances(); ++i)
    {
        EInstance* instance = level.GetInstance(i);
        const EBound3& b = instance->GetBounds();
        out += std::string(" ") + instance->GetTypeName() + "#" + std::to_string(instance->GetInstanceId()) + "/" +
               std::to_string(instance->GetFlags()) + "/" + std::to_string(b.min.x) + "," + std::to_string(b.max.z);
        if (auto* piece = instance->AsStaticSubModel())
            out += "/m" + std::to_string(piece->GetModelId()) + "s" + std::to_string(piece->GetSubModelId()) + "r" +
                   std::to_string(piece->GetStoredBoundSphere().radius);
    }
    out += " | fade";
    for (int i = 0; i < level.GetNumFadeInstances(); ++i)
        out += " " + std::to_string(IndexOf(level, level.GetFadeInstance(i)));
    out += " B";
    for (int i = 0; i < level.GetNumLegacyInstancesB(); ++i)
        out += " " + std::to_string(IndexOf(level, level.GetLegacyInstanceB(i)));
    out += " D" + std::to_string(level.GetNumLegacyInstancesD()) + " ray";
    for (int i = 0; i < level.GetNumRaycastInstances(); ++i)
        out += " " + std::to_string(IndexOf(level, level.GetRaycastInstance(i)));
    out += " |";
    for (MidLotObject* object : level.GetMidLotObjects())
    {
        out += " mid(" + std::to_string(object->m_position.x) + " " + std::to_string(object->m_streamingRadius) + " " +
               std::to_string(object->GetStreamingPriorityAndType());
        for (unsigned int p = 0; p < object->GetNbProgressionLevel(); ++p)
        {
            object->SetCurrentProgressionLevel(p);
            out += " [" + std::to_string(object->GetLowResModelId()) + " " + std::to_string(object->GetHiResModelId()) +
                   " " + std::to_string(object->GetLowResDatasetsId()) + " " +
                   std::to_string(object->GetHiResDatasetsId()) + "]";
        }
        // The id getters answer for the selected progression level, and the selection is state of
        // the object that outlasts this call even though the level is const here. It is put back
        // to 0 for later readers.
        object->SetCurrentProgressionLevel(0);
        out += ")";
    }
    out += " |";
    for (int m = 0; m < LevelLayout::kMaskCount; ++m)
    {
        const BitArray2D* mask = level.GetMask(m);
        // A missing mask and an empty one must stay distinct: the first prints "none", the second
        // its offsets and zero extents.
        if (!mask)
        {
            out += " none";
            continue;
        }
        out += " " + std::to_string(mask->GetXOffset()) + "," + std::to_string(mask->GetYOffset()) + ":" +
               std::to_string(mask->GetXExtent()) + "x" + std::to_string(mask->GetYExtent()) + "=";
        for (unsigned int i = 0; i < mask->GetByteCount(); ++i)
            out += std::to_string(mask->GetBytes()[i]) + ".";
    }
    return out;
}

// Instances are numbered from 0 in the order of the text: sky 0, ground 1, rock 2, ambient light
// 3, point light 4. The tests fetch instances by these places and spell out the update keys and
// the raycast, listb and fade entries, so inserting an instance line changes the expected strings.
// A dash stands for no id and reads back as 0.
const char* const kLevelText = R"(
skydome sky 0   0 0 0   500
piece ground 2   32 32 0   48 raycast update 9 listb
model rock 5 6 7 update 3
light ambient 0.3 0.3 0.35 1.0
light point 1 0.8 0.6 2.0   30 30 4   10 20 fade
special 1
midlot 80 40 0   0 0 1.5   1 1 1 radius 60 extra 2 priority 3 type 2
level low0 high0 lowset0 highset0
level low1 - lowset1 -
level low2 high2 - highset2
midlot 1 2 3   0 0 0   2 2 2
mask 1 2 9 2
row 110000001
row 011111110
mask 0 0 8 1
row 10101010
)";

LevelPtr Compiled(tavsdisc::LevelImage& image)
{
    // A compile error is recorded without stopping, so callers must check the returned pointer.
    // The file form is loaded here; the stream form stays in image for the test to read itself.
    std::string error;
    EXPECT_TRUE(tavsdisc::CompileLevelText(kLevelText, image, error)) << error;
    return LoadFile(image.fileForm);
}

} // namespace

TEST(LevelFile, TheWrittenLevelReadsBackAlikeThroughBothReaders)
{
    tavsdisc::LevelImage image;
    LevelPtr loaded = Compiled(image);
    ASSERT_TRUE(loaded);
    LevelPtr read = ReadStream(image.streamForm);
    ASSERT_TRUE(read);
    // The stream the level itself writes reads back the same again.
    LevelPtr again = ReadStream(WriteStream(*read));
    ASSERT_TRUE(again);
    const std::string summary = Summary(*loaded);
    EXPECT_EQ(Summary(*read), summary);
    EXPECT_EQ(Summary(*again), summary);
    // Rock has update key 3 and stands at place 2, ground has key 9 at place 1. Below, the point
    // light at place 4 is the one that fades, ground is in list B and the raycast list, and list D
    // is empty.
    EXPECT_NE(summary.find("key3=2 key9=1"), std::string::npos) << summary;
    EXPECT_NE(summary.find("fade 4 B 1 D0 ray 1"), std::string::npos) << summary;
    EXPECT_NE(summary.find("[" + std::to_string(tavsdisc::ResourceId("low1")) + " 0 " +
                           std::to_string(tavsdisc::ResourceId("lowset1")) + " 0]"),
              std::string::npos)
        << summary;
    EXPECT_EQ(loaded->GetNumSkydomes(), 1);
    EXPECT_EQ(loaded->GetNumSpecialInstances(), 1);
    EXPECT_EQ(loaded->GetMidLotObjects()[0]->GetNbProgressionLevel(), 3u);
    EXPECT_EQ(loaded->GetMask(0)->GetByteCount(), 4u);
    // The text gave two masks; the third is written, and read, empty.
    ASSERT_NE(loaded->GetMask(2), nullptr);
    EXPECT_EQ(loaded->GetMask(2)->GetByteCount(), 0u);
    // Only the file form says how many instances lie outside the lots.
    EXPECT_EQ(loaded->GetNumOuterLotInstances(), 5);
    EXPECT_EQ(read->GetNumOuterLotInstances(), 0);
    // Read instances belong to the level that brought them.
    for (int i = 0; i < loaded->GetNumInstances(); ++i)
    {
        EXPECT_EQ(loaded->GetInstance(i)->GetLevel(), loaded.get());
        EXPECT_TRUE(loaded->GetInstance(i)->GetFlags() & EInstance::kInstFromLevelFile);
    }
}

TEST(LevelFile, AFileFormLightKeepsItsConstructorDefaults)
{
    tavsdisc::LevelImage image;
    LevelPtr loaded = Compiled(image);
    ASSERT_TRUE(loaded);
    LevelPtr read = ReadStream(image.streamForm);
    ASSERT_TRUE(read);
    // static_cast checks nothing, so the exact type test below has to pass before the file light's
    // members are used.
    auto* fileLight = static_cast<EIPointLight*>(loaded->GetInstance(4));
    auto* streamLight = static_cast<EIPointLight*>(read->GetInstance(4));
    ASSERT_TRUE(EStorable::IsExactType(fileLight, &EIPointLight::m_typeInfo));
    // The text gives colour 1 0.8 0.6, intensity 2 and position 30 30 4. The file form carries
    // none of these for a light, so it shows what the constructor set, while the stream light has
    // the text's values. The box does survive in both cases of reading the instance record: its
    // low corner is position less outer radius, 30 - 20 = 10 twice and 4 - 20 = -16.
    EXPECT_EQ(fileLight->GetColor(), EVec3(1, 1, 1));
    EXPECT_FLOAT_EQ(fileLight->GetIntensity(), 1.0f);
    EVec3 position;
    fileLight->GetPosition(position);
    EXPECT_EQ(position, EVec3(0, 0, 0));
    EXPECT_FLOAT_EQ(fileLight->GetFalloffEnd(), 20.0f);
    // The instance record itself comes through.
    EXPECT_EQ(fileLight->GetBounds().min, EVec3(10, 10, -16));
    EXPECT_EQ(streamLight->GetColor(), EVec3(1, 0.8f, 0.6f));
    EXPECT_FLOAT_EQ(streamLight->GetIntensity(), 2.0f);
    streamLight->GetPosition(position);
    EXPECT_EQ(position, EVec3(30, 30, 4));
    // A whole-model instance keeps only its instance record too.
    auto* fileModel = static_cast<EIStaticModel*>(loaded->GetInstance(2));
    auto* streamModel = static_cast<EIStaticModel*>(read->GetInstance(2));
    ASSERT_TRUE(EStorable::IsExactType(fileModel, &EIStaticModel::m_typeInfo));
    EXPECT_EQ(fileModel->GetModelId(), 0u);
    EXPECT_EQ(streamModel->GetModelId(), tavsdisc::ResourceId("rock"));
    EXPECT_EQ(streamModel->GetDrawMatrix().GetRow(3), EVec3(5, 6, 7));
}

namespace
{

// A level of the given class version with one plain instance, whose body
// after the head the caller gives.
Bytes OneInstanceLevel(std::uint16_t classVersion, const Body& levelBody, std::uint16_t instanceVersion = 1)
{
    // The level is the first object and the instance the second, so bodies refer to the instance
    // as 2 and the instance names its level as 1. The 0 at the end of the Structure call is the
    // root index, which counts from 0 and selects the level.
    std::vector<Group> groups = BaseGroups(instanceVersion);
    groups.push_back({"ERLevel", classVersion, 1});
    groups.push_back({"EInstance", instanceVersion, 1});
    return Structure(groups, {levelBody.Get(), InstanceRecord(11, 1, 0x0F, instanceVersion)}, 0);
}

} // namespace

TEST(LevelFile, AClassTwoLevelHasOnlyItsUpdateTreeAndInstances)
{
    // Class version 2 goes straight from the update tree to the instance list. A reader that
    // expected the later counts, such as skydomes or list B, would take the list's 1 and 2 for
    // them.
    Body body = LevelHead(30);
    body.U32(1).U32(5).U32(2); // update tree: key 5, the instance
    body.U32(1).U32(2);        // instance list
    const Bytes structure = OneInstanceLevel(2, body);
    for (bool fileForm : {true, false})
    {
        SCOPED_TRACE(fileForm ? "file" : "stream");
        LevelPtr level = fileForm ? LoadFile(LevelFile(structure)) : ReadStream(structure);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->GetClassVersion(), 2);
        EXPECT_EQ(level->GetNumInstances(), 1);
        EXPECT_EQ(level->GetInstance(0)->GetInstanceId(), 11u);
        EXPECT_EQ(level->GetUpdateTree().GetSize(), 1);
        EXPECT_EQ(level->GetNumSkydomes() + level->GetNumSpecialInstances() + level->GetNumFadeInstances() +
                      level->GetNumRaycastInstances() + level->GetNumLegacyInstancesB(),
                  0);
        EXPECT_TRUE(level->GetMidLotObjects().empty());
    }
}

TEST(LevelFile, ListDOfAClassFiveLevelIsNotWrittenAgain)
{
    // Class 5 stores lists D and B between the update tree and the fade list, and has no skydome
    // or raycast count. Lists D, B and the instance list name the same object 2, so one instance
    // is reached three ways but must be freed once.
    Body body = LevelHead(30);
    body.U32(0);        // update tree
    body.U32(1).U32(2); // list D
    body.U32(1).U32(2); // list B
    body.U32(0);        // fade list
    body.U32(1).U32(2); // instance list
    LevelPtr level = LoadFile(LevelFile(OneInstanceLevel(5, body)));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->GetNumLegacyInstancesD(), 1);
    EXPECT_EQ(level->GetNumLegacyInstancesB(), 1);
    LevelPtr again = ReadStream(WriteStream(*level));
    ASSERT_TRUE(again);
    // Writing uses the class 8 layout whatever version was read. That layout has no place for list
    // D, so its entry is lost, while list B is kept.
    EXPECT_EQ(again->GetClassVersion(), 8);
    EXPECT_EQ(again->GetNumLegacyInstancesD(), 0);
    EXPECT_EQ(again->GetNumLegacyInstancesB(), 1);
    // A level read without masks writes three empty ones.
    for (int m = 0; m < LevelLayout::kMaskCount; ++m)
    {
        EXPECT_EQ(level->GetMask(m), nullptr);
        ASSERT_NE(again->GetMask(m), nullptr);
        EXPECT_EQ(again->GetMask(m)->GetByteCount(), 0u);
    }
}

TEST(LevelFile, AnInstanceRecordOfVersionZeroIsTwoWordsLonger)
{
    Body body = LevelHead(30);
    // An empty update tree, then an instance list with object 2. Both levels share this body, so
    // the 8 extra bytes come from the instance record alone. Id and box are right only if the
    // reader steps over those two words.
    body.U32(0).U32(1).U32(2);
    const Bytes one = OneInstanceLevel(2, body, 1);
    const Bytes zero = OneInstanceLevel(2, body, 0);
    EXPECT_EQ(zero.size(), one.size() + 8);
    LevelPtr level = ReadStream(zero);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->GetInstance(0)->GetInstanceId(), 11u);
    EXPECT_EQ(level->GetInstance(0)->GetBounds().max, EVec3(4, 5, 6));
}

TEST(LevelFile, AClassOneLevelCollectsItsBoundTreeThenItsNodeLists)
{
    LevelPtr level = ReadStream(BoundTreeLevel());
    ASSERT_TRUE(level);
    ASSERT_EQ(level->GetNumInstances(), 2);
    EXPECT_EQ(level->GetMaxInstances(), 2);
    // The leaf of the tree, id 21, comes before id 22 from the node lists. Since the tree is not
    // kept, the leaf must lose its parent node and its in-tree flag, or it would still refer to
    // nodes that are gone.
    EInstance* leaf = level->GetInstance(0);
    EXPECT_EQ(leaf->GetInstanceId(), 21u);
    EXPECT_EQ(leaf->GetParentNode(), nullptr);
    EXPECT_FALSE(leaf->GetFlags() & EInstance::kInstInBoundTree);
    EXPECT_EQ(level->GetInstance(1)->GetInstanceId(), 22u);
    EXPECT_EQ(IndexOf(*level, level->GetUpdateTree().Head()->mValue), 1);
    // The level writes what it collected, without the tree (and, as a
    // level without masks, with three empty ones).
    LevelPtr again = ReadStream(WriteStream(*level));
    ASSERT_TRUE(again);
    auto instancesAndLists = [](const std::string& summary) {
        // Takes the text from the first bar up to the last. That leaves out the class version at
        // the front and the masks at the end, which do change when an old level is written again.
        return summary.substr(summary.find('|'), summary.rfind('|') - summary.find('|'));
    };
    EXPECT_EQ(instancesAndLists(Summary(*again)), instancesAndLists(Summary(*level)));
    EXPECT_EQ(again->GetMask(0)->GetByteCount(), 0u);
}

namespace
{

// A class 8 level without instances at file version 39 (mid-lot objects,
// no masks) holding one version 8 mid-lot record of `levels` levels.
Bytes MidLotLevel(std::uint32_t levels)
{
    Body body = LevelHead(39);
    for (int i = 0; i < 8; ++i)
        body.U32(0); // tree, skydomes, B, specials, reserved, fade, raycast, instances
    body.U32(1).Vec(1, 2, 3).Vec(0, 0, 0).Vec(1, 1, 1).U32(0).U32(0).F32(0).F32(0).U32(0x41).U32(levels);
    // Level i gets the ids 100 + i, 200 + i, 300 + i and 400 + i, so a swapped field or a wrong
    // level shows in the value itself.
    for (std::uint32_t i = 0; i < levels; ++i)
        body.U32(100 + i).U32(200 + i).U32(300 + i).U32(400 + i);
    std::vector<Group> groups = BaseGroups();
    groups.push_back({"ERLevel", 8, 1});
    return Structure(groups, {body.Get()}, 0);
}

} // namespace

TEST(LevelFile, AMidLotRecordGetsTheIdsOfEachOfItsProgressionLevels)
{
    LevelPtr none = ReadStream(MidLotLevel(0));
    ASSERT_TRUE(none);
    ASSERT_EQ(none->GetMidLotObjects().size(), 1u);
    MidLotObject& empty = *none->GetMidLotObjects()[0];
    EXPECT_EQ(empty.GetNbProgressionLevel(), 0u);
    // With no progression levels there are no ids to pick from, and the getter must answer 0
    // instead of reading a first level.
    EXPECT_EQ(empty.GetLowResModelId(), 0u);
    EXPECT_EQ(empty.GetStreamingPriorityAndType(), 0x41u);

    LevelPtr three = LoadFile(LevelFile(MidLotLevel(3)));
    ASSERT_TRUE(three);
    MidLotObject& object = *three->GetMidLotObjects()[0];
    ASSERT_EQ(object.GetNbProgressionLevel(), 3u);
    for (unsigned int i = 0; i < 3; ++i)
    {
        object.SetCurrentProgressionLevel(i);
        EXPECT_EQ(object.GetLowResModelId(), 100 + i);
        EXPECT_EQ(object.GetHiResModelId(), 200 + i);
        EXPECT_EQ(object.GetLowResDatasetsId(), 300 + i);
        EXPECT_EQ(object.GetHiResDatasetsId(), 400 + i);
    }
    EXPECT_EQ(three->GetMask(0), nullptr);
}

TEST(LevelFile, AMaskStoresItsRowsInWholeBytes)
{
    BitArray2D mask;
    ASSERT_TRUE(mask.Allocate(9, 2));
    // Offsets place the mask but do not change its own coordinates: Set and Get count from the
    // mask's corner. The sizes are offset plus extent, 3 + 9 = 12 and 4 + 2 = 6.
    mask.SetOffsets(3, 4);
    mask.Set(0, 0, true);
    mask.Set(8, 1, true);
    EXPECT_EQ(mask.GetBytesPerRow(), 2u);
    EXPECT_EQ(mask.GetByteCount(), 4u);
    EXPECT_EQ(mask.GetXSize(), 12);
    EXPECT_EQ(mask.GetYSize(), 6);
    EMemoryWriteStream out;
    out << mask;
    const Bytes bytes = StreamBytes(out);
    // A 16-bit 1, high byte first, then offsets 3 and 4, extents 9 and 2, and the rows. Bits fill
    // a byte from the top, so x 0 is 0x80 in the first byte of its row and x 8 is 0x80 in the
    // second.
    EXPECT_EQ(bytes, (Bytes{0, 1, 3, 4, 9, 2, 0x80, 0x00, 0x00, 0x80}));
    for (bool fileForm : {true, false})
    {
        BitArray2D back;
        if (fileForm)
        {
            EMemoryFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
            file >> back;
            EXPECT_FALSE(file.HasReadError());
        }
        else
        {
            EMemoryReadStream stream(bytes.data(), static_cast<int>(bytes.size()));
            stream >> back;
            EXPECT_FALSE(stream.HasError());
        }
        EXPECT_TRUE(back.Get(0, 0));
        EXPECT_TRUE(back.Get(8, 1));
        EXPECT_FALSE(back.Get(1, 0));
        EXPECT_EQ(back.GetXOffset(), 3);
    }
}

namespace
{

struct Malformed
{
    const char* name;
    Bytes structure;
    const char* reason;
};

// A class 8 level with one instance, file version 38 (no mid-lot objects),
// whose counts the case chooses; the instance list holds `instanceRef`.
Bytes Level8(std::uint32_t fade, std::uint32_t listB, std::uint32_t raycast, std::uint32_t instances,
             std::uint32_t skydomes = 0, std::uint32_t instanceRef = 2, std::uint32_t root = 0,
             std::uint32_t instanceFlags = 0x0F)
{
    // The counts follow one another with no entries between them. A nonzero fade, list B or
    // raycast count therefore suits refusal cases alone, where the count itself must be rejected.
    Body body = LevelHead(38);
    body.U32(0).U32(skydomes).U32(listB).U32(0).U32(0).U32(fade).U32(raycast).U32(instances);
    // Two references at most are written, so a count of 5001 has to be refused by the limit and
    // not by running out of data.
    for (std::uint32_t i = 0; i < instances && i < 2; ++i)
        body.U32(instanceRef);
    std::vector<Group> groups = BaseGroups();
    groups.push_back({"ERLevel", 8, 1});
    groups.push_back({"EInstance", 1, 1});
    return Structure(groups, {body.Get(), InstanceRecord(1, 1, instanceFlags)}, root);
}

Bytes ListDLevel()
{
    Body body = LevelHead(30);
    // List D claims 101 entries and the body stops there, so the limit of 100 must be tested
    // before an entry is read.
    body.U32(0).U32(101);
    std::vector<Group> groups = BaseGroups();
    groups.push_back({"ERLevel", 5, 1});
    return Structure(groups, {body.Get()}, 0);
}

Bytes UnknownTypeLevel()
{
    std::vector<Group> groups = BaseGroups();
    groups.push_back({"ERLevel", 8, 1});
    // The level body ends after its head, so the expected reason can come out only if the type key
    // is looked up before the level is read.
    groups.push_back({"ENoSuchLevelType", 0, 1});
    return Structure(groups, {LevelHead(38).Get(), Body().U32(0).Get()}, 0);
}

Bytes HugeMidLotLevel()
{
    Body body = LevelHead(39);
    for (int i = 0; i < 8; ++i)
        body.U32(0);
    // 0x10000000 is 268435456 objects with no bytes behind them; the count must be refused as it
    // stands.
    body.U32(0x10000000);
    std::vector<Group> groups = BaseGroups();
    groups.push_back({"ERLevel", 8, 1});
    return Structure(groups, {body.Get()}, 0);
}

class LevelRefusal : public testing::TestWithParam<Malformed>
{
};

} // namespace

TEST_P(LevelRefusal, BothFormsRefuseWithTheNumbers)
{
    const Malformed& c = GetParam();
    std::string fileReason;
    std::string streamReason;
    EXPECT_FALSE(LoadFile(LevelFile(c.structure), &fileReason));
    EXPECT_FALSE(ReadStream(c.structure, &streamReason));
    EXPECT_NE(fileReason.find(c.reason), std::string::npos) << fileReason;
    EXPECT_NE(streamReason.find(c.reason), std::string::npos) << streamReason;
}

// The first five cases lie one above their limits. "reference" names object 9 of 2, and
// "not_an_instance" names object 1, the level itself. "skydomes" claims 2 in a list of 1 instance,
// since skydomes and special instances together must fit into the instance list.
INSTANTIATE_TEST_SUITE_P(
    Malformed, LevelRefusal,
    testing::Values(Malformed{"fade", Level8(51, 0, 0, 1), "fade list of 51 entries, at most 50"},
                    Malformed{"list_b", Level8(0, 101, 0, 1), "list B of 101 entries, at most 100"},
                    Malformed{"list_d", ListDLevel(), "list D of 101 entries, at most 100"},
                    Malformed{"raycast", Level8(0, 0, 11, 1), "raycast list of 11 entries, at most 10"},
                    Malformed{"instances", Level8(0, 0, 0, 5001), "instance list of 5001 entries, at most 5000"},
                    Malformed{"reference", Level8(0, 0, 0, 1, 0, 9), "reference 9 beyond its 2 objects"},
                    Malformed{"root", Level8(0, 0, 0, 1, 0, 2, 5), "root index 5 outside its 2 objects"},
                    Malformed{"type_key", UnknownTypeLevel(), "unknown type key"},
                    Malformed{"not_an_instance", Level8(0, 0, 0, 1, 0, 1), "a ERLevel where an instance belongs"},
                    Malformed{"skydomes", Level8(0, 0, 0, 1, 2), "2 skydomes and 0 special instances in 1"},
                    Malformed{"mid_lots", HugeMidLotLevel(), "268435456 mid-lot objects"}),
    [](const testing::TestParamInfo<Malformed>& row) { return std::string(row.param.name); });

// A display object's flag saved with an instance means nothing once read:
// the level frees it with the rest (the leak check sees it otherwise).
TEST(LevelFile, AnInstanceReadFromAFileBelongsToTheLevelWhateverItsFlagsSay)
{
    const Bytes bytes = Level8(0, 0, 0, 1, 0, 2, 0, 0x0F | EInstance::kInstDisplayOwned);
    for (bool fileForm : {true, false})
    {
        LevelPtr level = fileForm ? LoadFile(LevelFile(bytes)) : ReadStream(bytes);
        ASSERT_TRUE(level);
        ASSERT_EQ(level->GetNumInstances(), 1);
        EXPECT_EQ(level->GetInstance(0)->GetFlags() & EInstance::kInstDisplayOwned, 0u);
        EXPECT_NE(level->GetInstance(0)->GetFlags() & EInstance::kInstFromLevelFile, 0u);
    }
}

// Cut anywhere, and the structure fails after, before or while the level read
// references to its instances; whichever frees them, nothing is touched twice.
TEST(LevelFile, AStructureCutAnywhereIsRefusedWithoutTouchingFreedInstances)
{
    const Bytes whole = Level8(0, 0, 0, 1);
    // From one word of 4 bytes up to one byte short of the whole, each prefix must be refused in
    // both forms.
    for (std::size_t length = 4; length < whole.size(); ++length)
    {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(LoadFile(LevelFile(cut))) << length;
        EXPECT_FALSE(ReadStream(cut)) << length;
    }
}

namespace
{

// One ambient light, as small as a level gets.
LevelPtr SmallLevel()
{
    LevelPtr level(new ERLevel);
    auto* light = new EIAmbLight;
    // The id 7, the intensity 0.5 and the unit box are spelled out again as bytes in SmallHead and
    // in the test after it, so they must change together.
    light->SetInstanceId(7);
    light->SetIntensity(0.5f);
    EBound3 box;
    box.max = EVec3(1, 1, 1);
    light->SetBounds(box);
    level->AppendInstance(light);
    return level;
}

// The structure's head: the object count, the base types without objects
// of their own, then the level's and the light's groups, in key order.
Body SmallHead()
{
    Body out;
    // Two objects in all: the level is object 1 and the light object 2. A group is a type key, a
    // version and an object count; the base types have no objects but still state their versions.
    out.U32(2);
    out.U32(0x52C91BCF).U16(0).U32(0); // EStorable
    out.U32(0xAC685E07).U16(1).U32(0); // EInstance
    out.U32(0xCFF15AEA).U16(0).U32(0); // EResource
    out.U32(0xF76B628F).U16(0).U32(0); // EILight
    out.U32(0x57103856).U16(8).U32(1); // ERLevel
    out.U32(0xCFBBD427).U16(0).U32(1); // EIAmbLight
    // The level: its name, file version 52, three reserved words; the
    // update tree, skydomes, list B, specials, reserved, fade, raycast;
    // the instance list (object 2); no mid-lot objects; three empty masks.
    out.Str("N/A").U32(52).U32(0).U32(0).U32(0);
    out.U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    out.U32(1).U32(2).U32(0);
    // An empty mask is six bytes, a 16-bit 1, two offsets and two extents, and has no row bytes
    // because both extents are 0.
    for (int m = 0; m < 3; ++m)
        out.U16(1).U8(0).U8(0).U8(0).U8(0);
    out.U8(0xB7);
    // The light's instance record: id 7, level (object 1), no parent node,
    // its flags, its box.
    out.U32(7).U32(1).U32(0).U32(0x0010000F).Vec(0, 0, 0).Vec(1, 1, 1);
    // Stops in the middle of the light, because the two forms part here: the stream goes on with
    // the light's own record and the file does not.
    return out;
}

} // namespace

TEST(LevelFile, ASmallLevelIsTheseBytesInEachForm)
{
    LevelPtr level = SmallLevel();
    Body stream = SmallHead();
    // The light's own record: enabled, the two light flags, intensity,
    // colour, no related object.
    stream.U8(1).U8(1).U8(0).F32(0.5f).Vec(1, 1, 1).U32(0);
    stream.U8(0xB7).U32(0);
    EXPECT_EQ(WriteStream(*level), stream.Get());
    Body file;
    // The file form has a word before the structure and one more at its end, and closes the light
    // directly behind its instance record. With the light's own record absent, colour and
    // intensity cannot come back from a file.
    file.U32(0).Append(SmallHead().Get()).U8(0xB7).U32(0).U32(0);
    EXPECT_EQ(WriteFile(*level), file.Get());
    LevelPtr back = LoadFile(file.Get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetInstance(0)->GetInstanceId(), 7u);
}

/*
 * Checks the binary record of cameras and dummies by writing objects to bytes and reading them
 * back. The same bytes go through three readers, a memory block, a file and a stream, which must
 * agree on good records and on damaged ones. A record is a 76-byte header followed by its points,
 * with numbers stored high byte first. A refused record must leave the object as it was.
 */
#include "tests/support/MemoryFile.h"

#include "foundation/io/EMemoryStream.h"
#include "foundation/math/ENCamera.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

// The key also sets vector.x and the rotation angle, so points read back in the wrong order or
// from the wrong offset do not match.
ENCameraPoint CameraPoint(unsigned int key)
{
    ENCameraPoint point;
    point.key = key;
    point.vector = EVec3(1.0f * key, 2, 3);
    point.transform.RotateZ(0.1f * key).PostTranslate({4, 5, 6});
    point.fieldOfView = 0.75f;
    point.values[0] = 7;
    point.values[1] = 8;
    point.values[2] = -9;
    return point;
}

// Serialises any node type that has Write; the stream's final position is the record's size.
template <typename Node>
std::vector<unsigned char> Bytes(const Node& node)
{
    EMemoryWriteStream out;
    node.Write(out);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(out.GetPosition()));
    for (int i = 0; i < out.GetPosition(); ++i)
        bytes[static_cast<std::size_t>(i)] = out[i];
    return bytes;
}

void FillTwoPointCamera(ENCamera& camera)
{
    // The spaces are deliberate: writing keeps them and reading drops them.
    camera.SetName("cam 01 ");
    camera.SetValue(0xABCDEF01);
    camera.AddPoint(CameraPoint(1));
    camera.AddPoint(CameraPoint(2));
}

std::vector<unsigned char> TwoPointCameraBytes()
{
    ENCamera camera;
    FillTwoPointCamera(camera);
    return Bytes(camera);
}

// Exact comparison, down to the bytes of the transform: a round trip may not round anything.
void ExpectSamePoint(const ENCameraPoint& a, const ENCameraPoint& b)
{
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.vector, b.vector);
    EXPECT_EQ(std::memcmp(a.transform.m, b.transform.m, sizeof(a.transform.m)), 0);
    EXPECT_EQ(a.fieldOfView, b.fieldOfView);
    EXPECT_EQ(std::memcmp(a.values, b.values, sizeof(a.values)), 0);
}

// Two camera points add 268 - 76 = 192 bytes, 96 each; two dummy points add 160, 80 each.
TEST(ENCamera, RecordSizesFollowThePointCount)
{
    ENCamera empty;
    EXPECT_EQ(Bytes(empty).size(), 76u);
    EXPECT_EQ(TwoPointCameraBytes().size(), 268u);
    ENDummy dummy;
    dummy.AddPoint(ENDummyPoint());
    dummy.AddPoint(ENDummyPoint());
    EXPECT_EQ(Bytes(dummy).size(), 236u);
}

TEST(ENCamera, TheThreeReadersAgreeAndDropSpacesFromTheName)
{
    std::vector<unsigned char> bytes = TwoPointCameraBytes();
    // The layout is the console tools': name at 4, count at 72, points at 76.
    EXPECT_EQ(std::memcmp(bytes.data() + 4, "cam 01 ", 8), 0);
    // The low byte comes last, so the count at 72 shows its 2 at 75.
    EXPECT_EQ(bytes[75], 2);
    EXPECT_EQ(bytes[79], 1) << "first point's key";

    ENCamera fromBlock;
    EXPECT_EQ(fromBlock.Read(bytes.data(), static_cast<unsigned int>(bytes.size())), 268u);
    MemoryFile file(bytes);
    ENCamera fromFile;
    EXPECT_TRUE(fromFile.Read(&file));
    EXPECT_EQ(file.Tell(), 268u);
    EMemoryReadStream stream(bytes.data(), static_cast<int>(bytes.size()));
    ENCamera fromStream;
    EXPECT_TRUE(fromStream.Read(stream));

    for (const ENCamera* camera : {&fromBlock, &fromFile, &fromStream})
    {
        EXPECT_STREQ(camera->GetName(), "cam01");
        EXPECT_EQ(camera->GetValue(), 0xABCDEF01u);
        ASSERT_EQ(camera->GetPointCount(), 2);
        ExpectSamePoint(camera->GetPoint(0), CameraPoint(1));
        ExpectSamePoint(camera->GetPoint(1), CameraPoint(2));
    }
}

TEST(ENCamera, AnotherVersionLeavesTheObjectAsItWas)
{
    ENCamera camera;
    FillTwoPointCamera(camera);
    const unsigned char versionOne[8] = {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF};
    // Returns 4 because just the version is consumed; the bytes behind it are not taken as a name.
    EXPECT_EQ(camera.Read(versionOne, sizeof(versionOne)), 4u);
    EXPECT_STREQ(camera.GetName(), "cam 01 ");
    EXPECT_EQ(camera.GetPointCount(), 2);
}

struct DamageCase
{
    const char* name;
    std::size_t keep;  // bytes of the good record kept
    // As -1 is taken, the negative count in the table is -2, stored as FF FF FF FE.
    int countOverride; // -1 keeps the count
    friend void PrintTo(const DamageCase& row, std::ostream* os) { *os << row.name; }
};

class DamagedRecord : public testing::TestWithParam<DamageCase>
{
};

// One camera goes through all three readers, so a partial change by any of them shows in the final
// name and point count. The block reader reports failure as 0; the other two return false and
// leave an error flag set.
TEST_P(DamagedRecord, IsRefusedWithTheObjectUnchanged)
{
    std::vector<unsigned char> bytes = TwoPointCameraBytes();
    bytes.resize(GetParam().keep);
    if (GetParam().countOverride != -1)
    {
        unsigned int count = static_cast<unsigned int>(GetParam().countOverride);
        bytes[72] = static_cast<unsigned char>(count >> 24);
        bytes[73] = static_cast<unsigned char>(count >> 16);
        bytes[74] = static_cast<unsigned char>(count >> 8);
        bytes[75] = static_cast<unsigned char>(count);
    }
    ENCamera camera;
    camera.SetName("keep");
    EXPECT_EQ(camera.Read(bytes.data(), static_cast<unsigned int>(bytes.size())), 0u);
    MemoryFile file(bytes);
    EXPECT_FALSE(camera.Read(&file));
    EXPECT_TRUE(file.HasReadError());
    EMemoryReadStream stream(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_FALSE(camera.Read(stream));
    EXPECT_TRUE(stream.HasError());
    EXPECT_STREQ(camera.GetName(), "keep");
    EXPECT_EQ(camera.GetPointCount(), 0);
}

// Three points would need 76 + 3 * 96 = 364 bytes, more than the 268 present. For HugeCount that
// product does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(Records, DamagedRecord,
                         testing::Values(DamageCase{"Empty", 0, -1}, DamageCase{"CutInTheName", 40, -1},
                                         DamageCase{"CutInTheLastPoint", 267, -1},
                                         DamageCase{"CountBeyondTheBytes", 268, 3},
                                         DamageCase{"HugeCount", 268, 0x7FFFFFFF},
                                         DamageCase{"NegativeCount", 268, -2}),
                         [](const testing::TestParamInfo<DamageCase>& row) { return row.param.name; });

TEST(ENCamera, ANameWithoutTerminatorIsCut)
{
    ENDummy dummy;
    std::vector<unsigned char> bytes = Bytes(dummy);
    // Fills the whole 64-byte name field, leaving no terminator; the reader keeps 63 characters
    // and still accepts the record.
    std::memset(bytes.data() + 4, 'n', 64);
    ASSERT_EQ(dummy.Read(bytes.data(), static_cast<unsigned int>(bytes.size())), 76u);
    EXPECT_EQ(std::strlen(dummy.GetName()), 63u);
}

} // namespace

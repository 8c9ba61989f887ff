/*
 * Feeds the object database images that are malformed in different ways and checks how it and its
 * readers respond. A bad row size, a missing table or a short length makes Open fail with a
 * reason. An oversized element count inside a record passes Open and is cut down later by the
 * reader of the constants. That reader finds its data through the installed catalogue, so the
 * second test has to swap catalogues around its reads.
 */
#include "tests/simulation/base/objectdata/ObjectDataFixture.h"

namespace
{

using namespace objdata;

// --- damaged databases --------------------------------------------------------

TEST(ObjectDatabase, RefusesImagesItCannotTrust)
{
    tavsdisc::Bytes image;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileObjectDatabase(kObjects, image, error)) << error;
    ObjectDatabase db;
    tavsdisc::Bytes copy = image;
    ASSERT_TRUE(db.Open(copy.data(), static_cast<unsigned int>(copy.size())));
    EXPECT_EQ(db.GetFileCount(), 2u);
    EXPECT_NE(db.GetFileByID(kChair), nullptr);
    EXPECT_EQ(db.GetFileByID(kNoObjectFile), nullptr);

    // Records shorter than an object file's.
    std::string tables = R"({"tables": [{"name": "ResFile", "rowSize": 40,
                             "fields": [{"name": "name", "type": "string"}], "rows": [{"name": "x"}]}]})";
    ASSERT_TRUE(tavsdisc::CompileCompactTables(tables, copy, error)) << error;
    EXPECT_FALSE(db.Open(copy.data(), static_cast<unsigned int>(copy.size())));
    EXPECT_EQ(db.GetReason().GetCode(), EReadCode::kBadValue);
    EXPECT_STREQ(db.GetReason().GetMessage(), "object database: rows of 40 bytes, 76 expected");
    // No "ResFile" table at all, and an image cut short.
    ASSERT_TRUE(tavsdisc::CompileCompactTables(R"({"tables": [{"name": "Other"}]})", copy, error)) << error;
    EXPECT_FALSE(db.Open(copy.data(), static_cast<unsigned int>(copy.size())));
    EXPECT_STREQ(db.GetReason().GetMessage(), "object database: no table \"ResFile\" among 1");
    // Restores the good bytes, so the length of 40 is the only thing wrong. The same db has opened
    // images before, and the failed Open must leave it with no files.
    copy = image;
    EXPECT_FALSE(db.Open(copy.data(), 40));
    EXPECT_NE(db.GetReason().GetCode(), EReadCode::kNone) << "an image cut short";
    EXPECT_EQ(db.GetFileCount(), 0u);
    EXPECT_EQ(db.GetFileByID(kChair), nullptr);
}

TEST(ObjectDatabase, CountsPastTheEndReadAsFewerElements)
{
    tavsdisc::Bytes image;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileObjectDatabase(
        R"({"objects": [{"name": "o", "constants": [{"id": 1, "values": [1, 2]}]}]})", image, error))
        << error;
    ObjectDb db(R"({"objects": [{"name": "o"}]})");
    ObjectDatabase damaged;
    // Claim a huge count for the values vector: find the count word before
    // the two 8-byte value records.
    bool patched = false;
    // The window is 20 bytes: a 4-byte count and two 8-byte records. It matches count 2, then
    // records starting with 1 and 2, the values in the source above.
    for (std::size_t at = 16; at + 20 <= image.size(); at += 4)
    {
        if (ReadU32BE(image.data() + at) == 2 && ReadU16BE(image.data() + at + 4) == 1 &&
            ReadU16BE(image.data() + at + 12) == 2)
        {
            // At 8 bytes a record this count needs 2^33 bytes, which does not fit in 32 bits, so a
            // bounds check by plain 32-bit multiplication would see 0.
            WriteU32BE(image.data() + at, 0x40000000u);
            patched = true;
            break;
        }
    }
    // Without a patched count the rest would pass on an intact image and prove nothing.
    ASSERT_TRUE(patched);
    ASSERT_TRUE(damaged.Open(image.data(), static_cast<unsigned int>(image.size())));
    SetObjectDataFolder(&damaged);
    QuickDataBehaviorConstants constants;
    ASSERT_TRUE(constants.LoadFromDataID(ObjectDataID{ObjectDb::Id("o"), 1}));
    EXPECT_LT(constants.CountValues(), 0x7FFF);
    for (int i = 0; i < constants.CountValues(); ++i)
        (void)constants.GetValue(i); // every read stays inside the image
    // Puts the intact database back before damaged, declared after db, is destroyed.
    SetObjectDataFolder(&db.Database());
}

} // namespace

/*
 * Compiles small JSON object databases and checks both outcomes. The first test finds an object
 * file by name and reads its definitions back through named getters, raw offsets and the links to
 * extension and semi-global file. The second hands bad sources straight to the compiler and
 * expects a refusal with a message.
 */
#include "tests/simulation/base/objectdata/ObjectDbFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Compares names exactly, case included, and gives null when no record matches. The result points
// into the database, so `db` must outlive it.
const ResFile* Named(objtest::ObjectDb& db, const char* name)
{
    for (unsigned int i = 0; i < db.Database().GetFileCount(); ++i)
    {
        if (std::strcmp(db.Database().GetRecord(i).GetName(), name) == 0)
            return &db.Database().GetRecord(i);
    }
    return nullptr;
}

TEST(DefinitionFields, CompiledByNameAndOffset)
{
    // The definitions are listed as 130 then 129 but come back in id order, so index 0 below is
    // 129.
    objtest::ObjectDb db(R"({"extensions": [{"name": "edge", "pool": 1}, {"name": "plain"}],
        "objects": [
        {"name": "shared"},
        {"name": "pool", "semiGlobal": "shared", "definitions": [
            {"id": 130, "guid": 3041587795, "type": 8, "group": 4, "subIndex": [-1, 2], "price": 250,
             "attributeCount": 3, "footprint": 4660, "flags": 6, "extension": "edge", "fields": {"98": -7, "140": 65537}},
            {"id": 129, "group": 4, "subIndex": -1, "lead": 1, "extension": "plain"}]}]})");
    const ResFile* pool = Named(db, "pool");
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->Definitions().size(), 2u);
    const ObjDefinition master = pool->Definitions()[0]; // sorted by id
    const ObjDefinition part = pool->Definitions()[1];
    EXPECT_EQ(part.GetResID(), 130);
    EXPECT_EQ(part.GetGUID(), 0xB54AF253u);
    EXPECT_EQ(part.GetType(), 8);
    EXPECT_EQ(part.GetGroupID(), 4);
    int x = 0;
    int y = 0;
    part.GetMultiTileOffsets(x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, 2);
    // Packing the offsets (-1, 2) again must give the stored field, so reading and packing are
    // checked as inverses.
    EXPECT_EQ(ObjDefinition::GetSubIndex(x, y), part.GetSubIndexField());
    EXPECT_EQ(part.Field(ObjDefinition::kPriceOffset), 250);
    EXPECT_EQ(part.Field(ObjDefinition::kAttrCountOffset), 3);
    EXPECT_EQ(part.Field(ObjDefinition::kFootprintOffset), 4660);
    EXPECT_EQ(part.Field(ObjDefinition::kFlagsOffset), 6);
    EXPECT_EQ(part.Field(98), -7);
    // 65537 is 0x10001; reading just one 16-bit half would give 1.
    EXPECT_EQ(part.U32(140), 65537u);
    EXPECT_TRUE(part.GetExtension().IsSwimmingPool());
    EXPECT_FALSE(part.IsMasterObject());
    // The master's sub-index is the single value -1. The part's pair [-1, 2] also starts with -1,
    // yet must not count as a master.
    EXPECT_TRUE(master.IsMasterObject());
    EXPECT_TRUE(master.GetExtension().IsValid());
    EXPECT_FALSE(master.GetExtension().IsSwimmingPool());
    EXPECT_STREQ(pool->GetSemiGlobalFile().GetName(), "shared");
    EXPECT_FALSE(Named(db, "shared")->GetSemiGlobalFile().IsValid());
}

TEST(DefinitionFields, RefusedSources)
{
    // In order: an unknown key, three refused field offsets, an undeclared extension and a
    // semi-global file that no object supplies.
    const char* sources[] = {
        R"({"objects": [{"name": "a", "definitions": [{"id": 1, "colour": 3}]}]})",
        R"({"objects": [{"name": "a", "definitions": [{"id": 1, "fields": {"30": 1}}]}]})",
        R"({"objects": [{"name": "a", "definitions": [{"id": 1, "fields": {"189": 1}}]}]})",
        R"({"objects": [{"name": "a", "definitions": [{"id": 1, "fields": {"188": 1}}]}]})",
        R"({"objects": [{"name": "a", "definitions": [{"id": 1, "extension": "none"}]}]})",
        R"({"objects": [{"name": "a", "semiGlobal": "b"}]})",
    };
    for (const char* source : sources)
    {
        // Fresh for each source, so a message from an earlier refusal cannot satisfy the check on
        // `error`.
        tavsdisc::Bytes image;
        std::string error;
        EXPECT_FALSE(tavsdisc::CompileObjectDatabase(source, image, error)) << source;
        EXPECT_FALSE(error.empty()) << source;
    }
}

} // namespace

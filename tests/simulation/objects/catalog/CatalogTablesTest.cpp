/*
 * Checks the catalogue entries, float constants and animation tables that objects look up by id,
 * against a small object database built from JSON text. Each database test builds its own
 * database, loads a table through the class under test, then reads values back, including ids,
 * names and indexes that do not exist. The classes differ on a miss: a catalogue entry or
 * constants table loses its earlier binding, while an animation table keeps it. Two further tests
 * need no database and cover reference counting and creation through the installed data services.
 */
#include "simulation/objects/catalog/CatalogTables.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "tests/simulation/base/objectdata/ObjectDbFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The repeated "speed", the differently cased "Speed", the table with no constants and the object
// with no tables each feed a check below, so edits here can change expected values.
const char* kSource = R"({"objects": [
    {"name": "sofa",
     "catalog": [{"id": 10, "name": "Sofa", "description": "Soft", "shortName": "S"}, {"id": 30, "name": "Other"}],
     "floatConstants": [{"id": 2, "constants": [{"name": "speed", "value": 1.5}, {"name": "Speed", "value": 3.0},
                                               {"name": "speed", "value": 9.0}]},
                        {"id": 7, "constants": []}],
     "animTables": [{"id": 4, "anims": ["sit", 77]}]},
    {"name": "empty"}]})";

ObjectDataID Ns(const char* name)
{
    return ObjectDataID{objtest::ObjectDb::Id(name), 0};
}

TEST(CatalogTables, CatalogEntryByIdOrNone)
{
    objtest::ObjectDb db(kSource);
    ObjSelector sofa;
    sofa.mRecord = db.Database().GetRecord(1); // rows sorted by name: empty, sofa
    ASSERT_STREQ(sofa.mRecord.GetName(), "sofa");
    std::unique_ptr<CatalogResource> entry(CatalogResource::CreateInstance());
    EXPECT_EQ(entry->GetName(false), nullptr);
    ASSERT_EQ(entry->Load(&sofa, 10, false), 0);
    const unsigned short* name = entry->GetName(false);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name[0], 'S');
    // The short name is "S", so index 1 holds the terminator.
    EXPECT_EQ(entry->GetShortName(false)[1], 0);
    // Between two stored ids: unbound.
    EXPECT_EQ(entry->Load(&sofa, 20, false), -1);
    // The failed load also dropped entry 10, bound just before.
    EXPECT_EQ(entry->GetName(false), nullptr);
    EXPECT_EQ(entry->Load(nullptr, 10, false), -1);
}

TEST(CatalogTables, FloatConstantsByExactName)
{
    objtest::ObjectDb db(kSource);
    ConsoleAutoRefCount<FloatConstantsQuickData> constants(FloatConstantsQuickData::CreateInstance());
    EXPECT_EQ(constants->Get("x", 2.5f, false), 2.5f); // unbound
    ASSERT_EQ(constants->Load(Ns("sofa").id, 2), 0);
    EXPECT_EQ(constants->GetDataID(), (ObjectDataID{Ns("sofa").id, 2}));
    EXPECT_EQ(constants->Get("speed", 0.0f, false), 1.5f); // the first of the name
    EXPECT_EQ(constants->Get("Speed", 0.0f, false), 3.0f);
    EXPECT_FALSE(constants->Has("SPEED"));
    // A file without the id succeeds and binds nothing.
    EXPECT_EQ(constants->Load(Ns("empty").id, 2), 0);
    EXPECT_EQ(constants->Get("speed", -1.0f, false), -1.0f);
    EXPECT_EQ(constants->Load(kNoObjectFile, 2), FloatConstantsQuickData::kNoFile);
    // The argument is a position, not an id: position 1 is table 7, which loads although it holds
    // no constants. With two tables, position 2 is already past the end.
    EXPECT_TRUE(constants->LoadFromIndex(Ns("sofa").id, 1));
    EXPECT_FALSE(constants->Has("speed"));
    EXPECT_FALSE(constants->LoadFromIndex(Ns("sofa").id, 2));
    EXPECT_FALSE(constants->LoadFromIndex(Ns("sofa").id, -1));
}

TEST(CatalogTables, ConstantsReleasedByTheLastHolderGo)
{
    void* out = nullptr;
    FloatConstantsQuickData* made = FloatConstantsQuickData::CreateInstance();
    EXPECT_EQ(made->QueryInterface(kIID_FloatConstants, &out), 1);
    EXPECT_EQ(out, static_cast<FloatConstants*>(made));
    EXPECT_EQ(made->QueryInterface(0x1234, &out), 0);
    EXPECT_EQ(made->QueryInterface(kIID_FloatConstants, nullptr), 0);
    // One reference is held by now, so this makes 2 and the two releases bring it to 0.
    EXPECT_EQ(made->AddRef(), 2u);
    EXPECT_EQ(made->Release(), 1u);
    EXPECT_EQ(made->Release(), 0u); // deleted; the sanitizer build would see a leak otherwise
}

TEST(CatalogTables, ConstantsAreMadeThroughTheDataServices)
{
    ObjectClassDataServices services;
    SetObjectDataServices(&services);
    void* out = nullptr;
    ASSERT_TRUE(GetSmartDataFactory()->CreateObject(kIID_FloatConstants, ObjectDataID{1, 0}, &out));
    static_cast<IConsoleUnknown*>(out)->Release();
    // The services object is local, so the global pointer is cleared before it goes out of scope.
    SetObjectDataServices(nullptr);
}

TEST(CatalogTables, AnimationTableEntries)
{
    objtest::ObjectDb db(kSource);
    std::unique_ptr<AnimTable> table(AnimTable::CreateInstance());
    EXPECT_EQ(table->CountEntries(), 0);
    EXPECT_EQ(table->Load(Ns("sofa").id, 3), -1);
    ASSERT_EQ(table->Load(Ns("sofa").id, 4), 0);
    EXPECT_EQ(table->GetID(), 4);
    EXPECT_EQ(table->CountEntries(), 2);
    // An animation given by name reads back as its resource id, one given as a number reads back
    // unchanged.
    EXPECT_EQ(table->GetEntry(0), tavsdisc::ResourceId("sit"));
    EXPECT_EQ(table->GetEntry(1), 77u);
    EXPECT_EQ(table->GetEntry(-1), 0u);
    EXPECT_EQ(table->GetEntry(table->CountEntries()), 0u);
    // A miss keeps what was bound.
    EXPECT_EQ(table->Load(Ns("empty").id, 4), -1);
    EXPECT_EQ(table->GetID(), 4);
}

} // namespace

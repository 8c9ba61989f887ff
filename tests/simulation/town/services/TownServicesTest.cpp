/*
 * Tests how the town's services connect catalogue and object code to town records. The fixture
 * installs its own pair of services before each of its tests, and those tests mostly go in through
 * the global getters, as other code would, then compare the answer with the record or the live
 * object behind it. One of them withdraws the services halfway to see what the same lookups give
 * without the town. The last test needs no installation: it calls the catalogue services directly
 * to write a description to bytes, read it back and have a changed copy refused.
 */
#include "simulation/town/services/TownServices.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/town/life/LifeSpan.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/TownTavDescription.h"
#include "tests/simulation/town/TownFixtures.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

namespace
{

class TownServicesTest : public ::testing::Test
{
protected:
    // The installation is given the addresses of the two members below, so TearDown has to
    // withdraw them before the fixture is destroyed.
    void SetUp() override { InstallTownServices(&catalog, &objects); }
    void TearDown() override { InstallTownServices(nullptr, nullptr); }

    TownCatalogServices catalog;
    TownObjectServices objects;
};

TEST_F(TownServicesTest, ObjectsReachRecordsThroughTheTownInterface)
{
    // The singleton outlives a test, so it is dropped here and again at the end; the stage
    // expected for an age of 10 then does not depend on what ran before.
    LifeSpan::DestroySingleton();
    ObjSelector selector;
    Neighbor record(4, &selector);
    ObjectTownServices& town = GetObjectTownServices();
    ASSERT_EQ(&town, &objects);
    EXPECT_EQ(town.GetRecordPersonData(&record), record.GetNeighborPersonDataArray());
    EXPECT_EQ(town.GetRecordSelector(&record), &selector);

    EXPECT_TRUE(town.SetRecordPersonData(&record, Neighbor::kAgeInDays, 10));
    EXPECT_EQ(record.GetTavType(), Neighbor::kTeen) << "a write through the interface updates the stage";
    for (int index : {-1, 109})
        EXPECT_FALSE(town.SetRecordPersonData(&record, index, 1)) << index;
    EXPECT_FALSE(town.SetRecordPersonData(nullptr, 0, 1));

    // An index with no counterpart translates to -1, which SetRecordPersonData refuses as shown
    // above, so passing the result straight on writes nothing.
    EXPECT_EQ(town.TranslateRecordPersonDataIndex(58), Neighbor::kAgeInDays);
    EXPECT_EQ(town.TranslateRecordPersonDataIndex(0), -1);
    EXPECT_EQ(town.TranslateRecordPersonDataIndex(80), -1);

    EXPECT_EQ(town.GetRecordServiceType(&record), 0);
    record.SetServiceNPCType(2);
    EXPECT_EQ(town.GetRecordServiceType(&record), 2);

    // The selector's address only serves as a non-null pointer to compare. No object lies behind
    // it, so nothing may call through it, and it is taken back before the record goes.
    cXObject* person = reinterpret_cast<cXObject*>(&selector);
    town.SetRecordPerson(&record, person);
    EXPECT_EQ(record.GetPerson(), person);
    town.SetRecordPerson(&record, nullptr);
    EXPECT_EQ(record.GetPerson(), nullptr);
    LifeSpan::DestroySingleton();
}

TEST_F(TownServicesTest, TheRegistryMakesARecordsPersonFromItsKindAndRole)
{
    CompiledCatalog kinds("", R"(, {"name": "lamp", "definitions": [{"id": 1, "guid": 4000}]})");
    ObjectModule registry;
    SetObjectModule(&registry);
    registry.Init();
    struct Case
    {
        const char* name;
        int kind;
        short serviceType;
        bool makesPerson;
        short personData13;
    };
    // The lamp has the same service type as the service person, which shows that the kind decides
    // whether a person is made. The role only decides person data 13: type 0 leaves it 0, type 4
    // makes it 2.
    const Case cases[] = {
        {"resident", 2000, 0, true, 0},
        {"service person", 2000, 4, true, 2},
        {"a lamp's kind", 4000, 4, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Neighbor record(1, kinds.folder.GetSelectorByGUID(c.kind));
        record.SetServiceNPCType(c.serviceType);
        cXObject* person = registry.CreateNeighbor(&record);
        EXPECT_EQ(person != nullptr, c.makesPerson);
        EXPECT_EQ(record.GetNeighborPersonData(13), 0) << "the live person's data, not the record's";
        if (!person)
        {
            // A refused kind leaves nothing behind in the registry. This check relies on each
            // earlier case having killed its person.
            EXPECT_EQ(registry.GetFirstXObject(), nullptr);
            continue;
        }
        EXPECT_TRUE(person->IsPerson());
        EXPECT_EQ(person->GetGUID(), 2000u);
        EXPECT_TRUE(registry.GetTavFlag(person->GetID(), ObjectModule::kSimulated));
        EXPECT_EQ(person->GetPersonData(13), c.personData13);
        registry.KillObject(person->GetID());
    }
    registry.Destroy();
    SetObjectModule(nullptr);
}

TEST_F(TownServicesTest, DescriptionsAreAppearanceRecordsOnlyWhileTheTownMakesThem)
{
    ObjSelector selector;
    void* made = GetCatalogServices().CreateTavDescription(1);
    selector.mpTavDescription = made;
    ASSERT_NE(GetSelectorTavDescription(&selector), nullptr);
    EXPECT_EQ(GetSelectorTavDescription(&selector)->GetSpecies(), 1);
    // Goes back to the services that made it, so this has to come before they are withdrawn. The
    // selector keeps the old address until it is given the token below.
    GetCatalogServices().DestroyTavDescription(made);

    // With nothing installed the getter still answers, but what it makes is not an appearance
    // record, so the lookup that succeeded above now gives null.
    InstallTownServices(nullptr, nullptr);
    void* token = GetCatalogServices().CreateTavDescription(0);
    selector.mpTavDescription = token;
    EXPECT_EQ(GetSelectorTavDescription(&selector), nullptr) << "another maker's description is never read as one";
    GetCatalogServices().DestroyTavDescription(token);
    selector.mpTavDescription = nullptr;
    EXPECT_EQ(GetSelectorTavDescription(nullptr), nullptr);
    EXPECT_FALSE(GetServiceNPC(nullptr).IsValid());
    EXPECT_FALSE(GetServiceNPC(&selector).IsValid());
}

} // namespace

// The part of a user record the town keeps: identifier, thumbnail id and
// the two names, read back only behind the identifier.
TEST(TownCatalogDescriptions, StreamTheIdentifierThumbnailAndNames)
{
    TownCatalogServices services;
    TownTavDescription written;
    written.mThumbnailId = 0x00020003;
    SetTavFirstName(written, u"Al");
    SetTavLastName(written, u"");
    std::vector<unsigned char> bytes = recordtest::WriteRecord(
        [&](ReconBuffer* buffer) { EXPECT_TRUE(services.StreamTavDescription(&written, buffer, 226)); });
    ASSERT_FALSE(HasFailure());
    // Guards the comparison below, which would otherwise step past the end of a shorter record.
    ASSERT_GE(bytes.size(), 6u);
    // Both values are stored low byte first: the identifier 0xFEED as ED FE, then the thumbnail id
    // 0x00020003 as 03 00 02 00.
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 6),
              (std::vector<unsigned char>{0xED, 0xFE, 0x03, 0x00, 0x02, 0x00}));

    TownTavDescription read;
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    ASSERT_TRUE(services.StreamTavDescription(&read, &reader, 226));
    EXPECT_EQ(reader.GetPosition(), static_cast<int>(bytes.size()));
    EXPECT_EQ(services.GetTavDescriptionThumbnailId(&read), 0x00020003);
    std::u16string first;
    std::u16string last;
    services.GetTavDescriptionNames(&read, &first, &last);
    EXPECT_EQ(first, u"Al");
    EXPECT_EQ(last, u"");

    // Turns the identifier 0xFEED into 0xFEEF and leaves the rest of the record intact, so the
    // refusal can only come from the identifier.
    bytes[0] = 0xEF;
    TownTavDescription refused;
    ReconBuffer other(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    EXPECT_FALSE(services.StreamTavDescription(&refused, &other, 226));
    EXPECT_EQ(other.GetPosition(), 2) << "nothing past the identifier is read";
    EXPECT_EQ(refused.mThumbnailId, 0);
}

/*
 * Checks what an ObjSelector answers about a kind of object: its tree table, names, animation and
 * function tables, catalogue entry, preload state, picture and file. The catalogue tests build a
 * small database from JSON text, fetch selectors by guid and compare the answers with what the
 * text holds. A selector keeps tables, catalogue entries, thumbnails and its open file once it has
 * them, so an earlier question can settle a later answer. Tests that run several cases therefore
 * build a new catalogue or undo the kept state between them.
 */
#include "foundation/text/EString.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/objects/catalog/CatalogTables.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tests/simulation/person/PersonFixture.h"

#include <map>
#include <string>

using persontest::Persons;

namespace
{

// A group whose master has tree table 40 and whose parts ask for the
// master's (-1) or for none (-2).
const char* kGroup = R"(,
    {"name": "desk", "definitions": [
        {"id": 1, "guid": 8192, "group": 3, "subIndex": -1, "treeTable": 40},
        {"id": 2, "guid": 8193, "group": 3, "subIndex": [0, 0], "treeTable": -1},
        {"id": 3, "guid": 8194, "group": 3, "subIndex": [1, 0], "treeTable": -2},
        {"id": 4, "guid": 8195, "group": 3, "subIndex": [0, 1], "treeTable": 7}]})";

} // namespace

// The four parts cover each way an id is settled. The master 8192 gives its own 40, 8193 asks with
// -1 and gets the master's 40, 8194 asks with -2 and gets 0, and 8195 names 7 and keeps it
// although its master has 40.
TEST(Selector, TreeTableIdFollowsTheMaster)
{
    cattest::Catalog catalog{cattest::Database(kGroup)};
    const struct
    {
        unsigned int guid;
        short id;
    } cases[] = {{8192, 40}, {8193, 40}, {8194, 0}, {8195, 7}};
    for (const auto& c : cases)
    {
        ObjSelector* selector = catalog.Guid(c.guid);
        ASSERT_NE(selector, nullptr) << c.guid;
        EXPECT_EQ(selector->GetEffectiveTreeTableID(), c.id) << c.guid;
    }
}

TEST(Selector, NamesAndSkin)
{
    ObjSelector selector;
    // A selector with no names must still give usable strings: an empty full name, and a skin name
    // of eight zeros with a suffix instead of a name.
    EXPECT_TRUE(selector.GetUserName().empty());
    EXPECT_EQ(selector.GetUserFullName(), u"");
    EString skin;
    selector.GetSkinName(skin, true);
    EXPECT_STREQ(skin.c_str(), "00000000_NPC");

    selector.mUserName = u"Ada";
    EXPECT_EQ(selector.GetUserFullName(), u"Ada");
    // The space goes in only when there is a last name, so "Ada" alone has no trailing blank. The
    // skin name is built from the same two names, upper-cased, with each space turned into an
    // underscore, including the one inside "van Dyke".
    selector.mUserLastName = u"van Dyke";
    EXPECT_EQ(selector.GetUserFullName(), u"Ada van Dyke");
    selector.GetSkinName(skin, false);
    EXPECT_STREQ(skin.c_str(), "ADA_VAN_DYKE");
    // Names are cut to what fits a 32-byte buffer.
    selector.mUserName = std::u16string(40, u'a');
    // Of the 40 letters 31 are left, as the last byte of the buffer holds the terminator. The cut
    // applies to the first name by itself, so the last name still follows whole and the result is
    // longer than 31 characters.
    selector.GetSkinName(skin, false);
    EXPECT_EQ(std::string(skin.c_str()), std::string(31, 'A') + "_VAN_DYKE");
}

TEST(Selector, AnimationTableByLifeStage)
{
    // The position in the array is the life stage. Stages 1 and 6 have an index of their own,
    // while the other stages and the out-of-range -1 fall back to 0.
    const int expected[] = {0, 1, 0, 0, 0, 0, 6, 0, 0};
    for (int stage = 0; stage < 9; ++stage)
        EXPECT_EQ(ObjSelector::GetNewAnimTableIndex(stage), expected[stage]) << stage;
    EXPECT_EQ(ObjSelector::GetNewAnimTableIndex(-1), 0);
}

namespace
{

// A sofa with animation tables of its own (indices 0 and 6) and one (index
// 1) in the file it shares; a stool without a shared file; a lamp whose
// catalogue entry follows its first type attribute.
const char* kTables = R"(, {"name": "shared", "animTables": [{"id": 130, "anims": ["b", 2]}]},
    {"name": "sofa", "semiGlobal": "shared",
     "animTables": [{"id": 129, "anims": ["a", 1]}, {"id": 135, "anims": ["g", 7]}],
     "functionTables": [{"id": 1, "trees": {"0": 4096, "1": 4097}}],
     "definitions": [{"id": 1, "guid": 8300}]},
    {"name": "stool", "animTables": [{"id": 129, "anims": ["a", 1]}], "definitions": [{"id": 1, "guid": 8301}]},
    {"name": "lamp", "catalog": [{"id": 2001, "name": "Lamp"}, {"id": 30, "name": "Other"}],
     "definitions": [{"id": 1, "guid": 8302, "type": 1, "typeAttributeCount": 2}]})";

} // namespace

// In this data a table's id is 129 plus its index: index 0 is 129, index 1 is 130 and index 6 is
// 135. The sofa's own file holds the first and last of these and the shared file holds the middle
// one.
TEST(Selector, AnimationTablesOfTheKindAndOfItsSharedFile)
{
    cattest::Catalog catalog{cattest::Database(kTables)};
    ObjSelector* sofa = catalog.Guid(8300);
    ObjSelector* stool = catalog.Guid(8301);
    ASSERT_NE(sofa, nullptr);
    ASSERT_NE(stool, nullptr);
    AnimTable* own = sofa->GetAnimTable(0);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetID(), 129);
    EXPECT_EQ(sofa->GetAnimTable(0), own) << "kept";
    // Id 130 exists, but only in the shared file. GetAnimTable does not fall back to that file, so
    // a caller who wants either must also ask GetSemiAnimTable.
    EXPECT_EQ(sofa->GetAnimTable(1), nullptr) << "not in the kind's file";
    ASSERT_NE(sofa->GetSemiAnimTable(1), nullptr);
    EXPECT_EQ(sofa->GetSemiAnimTable(1)->GetID(), 130);
    ASSERT_NE(sofa->GetAnimTableForTavType(6), nullptr);
    EXPECT_EQ(sofa->GetAnimTableForTavType(6)->GetID(), 135);
    EXPECT_EQ(sofa->GetSemiAnimTableForTavType(1), sofa->GetSemiAnimTable(1));
    // The index is checked at both ends: -1 and the count itself, one past the last valid index,
    // both answer null.
    EXPECT_EQ(sofa->GetAnimTable(-1), nullptr);
    EXPECT_EQ(sofa->GetAnimTable(ObjSelector::kAnimTableCount), nullptr);
    // Without a shared file there is nothing to load.
    EXPECT_EQ(stool->GetSemiAnimTable(0), nullptr);
    EXPECT_NE(stool->GetAnimTable(0), nullptr);

    // After a reset the tables can be asked for again. They are compared by id and not with the
    // earlier pointer, because a caller may not count on getting the same table object back.
    sofa->ResetAnimTables();
    ASSERT_NE(sofa->GetAnimTable(0), nullptr);
    EXPECT_EQ(sofa->GetAnimTable(0)->GetID(), 129);
    ASSERT_NE(sofa->GetSemiAnimTable(1), nullptr);
    EXPECT_EQ(sofa->GetSemiAnimTable(1)->GetID(), 130);
}

TEST(Selector, FunctionTableOfTheKindOrBuiltFromTheDefinition)
{
    cattest::Catalog catalog{cattest::Database(kTables)};
    ObjSelector* sofa = catalog.Guid(8300);
    ObjSelector* stool = catalog.Guid(8301);
    ASSERT_NE(sofa, nullptr);
    ASSERT_NE(stool, nullptr);
    ObjFnTable* table = sofa->GetFnTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(sofa->GetFnTable(), table) << "kept";
    EXPECT_EQ(table->GetTreeID(1), 4097);
    EXPECT_EQ(sofa->GetTreeID(0), 4096);
    // The sofa's function table lists entries 0 and 1 only, and an entry it does not list answers
    // 0.
    EXPECT_EQ(sofa->GetTreeID(2), 0);
    // Not found: built, naming the global init and main trees, which the
    // kind's entry points do not run.
    ASSERT_NE(stool->GetFnTable(), nullptr);
    EXPECT_EQ(stool->GetFnTable()->GetTreeID(0), kGlobalInitTreeID);
    EXPECT_EQ(stool->GetFnTable()->GetTreeID(1), kGlobalMainTreeID);
    // The table and the kind answer differently here. The built table gives the global ids, but
    // the kind's own GetTreeID gives 0 for them, so 0 means the kind has no tree of its own to
    // run.
    EXPECT_EQ(stool->GetTreeID(0), 0);
    EXPECT_EQ(stool->GetTreeID(1), 0);
}

TEST(Selector, CatalogueEntryFromTheFirstTypeAttribute)
{
    const struct
    {
        short attribute;
        bool lamp;
    } cases[] = {{2001, true}, {1999, false}, {2064, false}, {0, false}};
    for (const auto& c : cases)
    {
        // A new catalogue for each case, since the lamp keeps the entry it finds. The attribute
        // also has to be written before the first request for the name.
        cattest::Catalog catalog{cattest::Database(kTables)};
        ObjSelector* lamp = catalog.Guid(8302);
        ASSERT_NE(lamp, nullptr);
        ASSERT_EQ(lamp->CountTypeAttributes(), 2);
        lamp->GetTypeAttributes()[0] = c.attribute;
        const unsigned short* name = lamp->GetSelectorCatalogName(false);
        // Only 2001 matches the entry "Lamp". The test accepts either no name or another name for
        // the rest, and reads the first letter only once the pointer is known not to be null.
        EXPECT_EQ(name != nullptr && name[0] == 'L', c.lamp) << c.attribute;
        // Asked for by id, the entry replaces the kept one.
        CatalogResource* other = lamp->GetSelectorCatalogResource(30);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(lamp->GetSelectorCatalogResource(), other);
        ASSERT_NE(lamp->GetSelectorCatalogName(false), nullptr);
        EXPECT_EQ(lamp->GetSelectorCatalogName(false)[0], 'O');
    }
    cattest::Catalog catalog{cattest::Database(kTables)};
    EXPECT_EQ(catalog.Guid(8301)->CountTypeAttributes(), 0);
    // A kind without type attributes has no array at all, so the count must be checked before
    // writing to element 0 as above.
    EXPECT_EQ(catalog.Guid(8301)->GetTypeAttributes(), nullptr);
}

// Parts 8400 and 8401 share group 4, 8402 is alone in group 5, and 8403 has no extension and so
// nothing to wait for. Despite the test's name the answer goes by group: group 4 is ready while
// 8402, in the same file, is not.
TEST(Selector, PreloadedWhenEveryShownPartOfItsFileIs)
{
    cattest::Catalog catalog{cattest::Database(R"(, {"name": "sofa", "definitions": [
        {"id": 1, "guid": 8400, "group": 4, "subIndex": -1, "extension": "look"},
        {"id": 2, "guid": 8401, "group": 4, "subIndex": [0, 1], "extension": "look"},
        {"id": 3, "guid": 8402, "group": 5, "subIndex": -1, "extension": "look"},
        {"id": 4, "guid": 8403}]}], "extensions": [{"name": "look", "pool": 1})")};
    ObjSelector* lead = catalog.Guid(8400);
    ObjSelector* part = catalog.Guid(8401);
    ObjSelector* other = catalog.Guid(8402);
    ObjSelector* plain = catalog.Guid(8403);
    ASSERT_TRUE(lead && part && other && plain);
    EXPECT_TRUE(plain->IsPreloaded()) << "nothing to show";
    EXPECT_FALSE(lead->IsPreloaded());
    lead->mPreloadState = 1;
    EXPECT_FALSE(lead->IsPreloaded()) << "its part is not";
    part->mPreloadState = 1;
    EXPECT_TRUE(lead->IsPreloaded());
    EXPECT_TRUE(part->IsPreloaded());
    EXPECT_FALSE(other->IsPreloaded()) << "another group";
}

// The picture that stands for a kind, by what the kind is and holds.
TEST(Selector, TheShaderIdOfAKind)
{
    const char* people = R"({"tables": [{"name": "Tav::NPC", "fields": [{"name": "key", "type": "string"},
        {"name": "gender", "type": "i32"}, {"name": "lifeStage", "type": "i32"}, {"name": "shader", "type": "u32"}],
        "rows": [{"name": "Baby", "key": "npc_baby", "shader": 5}, {"name": "Mailman", "key": "npc_mailman",
        "gender": 0, "lifeStage": 4, "shader": 777}]}]})";
    const std::string objects = R"(, {"name": "lamp", "definitions": [{"id": 1, "guid": 8500, "extension": "lit"},
        {"id": 2, "guid": 8501}]}, {"name": "mailman", "characterRow": "Mailman", "definitions": [
        {"id": 1, "guid": 8502, "type": 2}]}, {"name": "neighbour", "definitions": [{"id": 1, "guid": 8503, "type": 2}]}],
        "extensions": [{"name": "lit", "shader": 4242})";
    cattest::Catalog catalog{cattest::Database(objects), true, cattest::kObjects, people};
    // Rows that stop before the picture field name none.
    cattest::Catalog shortRows{cattest::Database(R"(, {"name": "mailman", "characterRow": "Mailman",
        "definitions": [{"id": 1, "guid": 8502, "type": 2}]})")};
    // Only the address matters: a description pointer that is not null is what makes a person
    // user-made in these cases.
    int description = 0;
    const struct
    {
        const char* name;
        ObjSelector* kind;
        bool thumbnail;
        bool description;
        unsigned int id;
    } cases[] = {
        {"an object with a shown record", catalog.Guid(8500), false, false, 4242},
        {"an object with nothing shown", catalog.Guid(8501), false, false, 0},
        {"a service person", catalog.Guid(8502), false, false, 777},
        {"a service person with a thumbnail", catalog.Guid(8502), true, false, 0},
        {"a service person of short rows", shortRows.Guid(8502), false, false, 0},
        {"a person of its own", catalog.Guid(8503), false, false, 0},
        {"a user-made person", catalog.Guid(8503), false, true, 8503},
        {"a user-made person with a thumbnail", catalog.Guid(8503), true, true, 8503},
    };
    for (const auto& c : cases)
    {
        ASSERT_NE(c.kind, nullptr) << c.name;
        if (c.thumbnail)
            c.kind->mpThumbnail = std::make_unique<SelectorThumbnail>();
        c.kind->mpTavDescription = c.description ? &description : nullptr;
        // A user-made person answers with its own guid, 8503, with or without a thumbnail. A
        // service person gives the 777 of its row, but a thumbnail turns that into 0. An object
        // takes the 4242 of its extension.
        EXPECT_EQ(c.kind->GetShaderId(), c.id) << c.name;
        // Several rows use the same kind, so the pointer and the thumbnail are taken off again.
        // The pointer must also not outlive the local it points to.
        c.kind->mpTavDescription = nullptr;
        c.kind->DestroyThumbnail();
    }
}

TEST(Selector, TheFileOpensOnFirstUse)
{
    cattest::Catalog catalog{cattest::Database(kTables)};
    ObjSelector* sofa = catalog.Guid(8300);
    ASSERT_NE(sofa, nullptr);
    // Unloading puts the selector back to having no open file, so that the next GetFile has to
    // open it and keep it in mpOpenFile.
    catalog.folder.UnloadData(sofa);
    ASSERT_EQ(sofa->mpOpenFile, nullptr);
    iResFile* file = sofa->GetFile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(sofa->mpOpenFile, file);
    EXPECT_EQ(sofa->GetFile(), file);
    StackString<64> name;
    sofa->mTypeName = "objects/sofa";
    sofa->GetShortFilename(&name);
    // The short name is what follows the slash in the type name.
    EXPECT_STREQ(name.c_str(), "sofa");
    ObjSelector loose;
    EXPECT_EQ(loose.GetFile(), nullptr);
}

namespace
{

// Named pictures marked by their first texel, and a display with or
// without a model.
class Pictures : public ThumbnailServices
{
public:
    // Answers null for a name without a mark, and otherwise a new picture that the caller owns.
    // The mark in texel 0 lets a test tell which name was asked for.
    std::unique_ptr<SelectorThumbnail> GetNamedThumbnail(const char* name) override
    {
        const auto found = marks.find(name);
        if (found == marks.end())
            return nullptr;
        auto picture = std::make_unique<SelectorThumbnail>();
        picture->texels[0] = found->second;
        return picture;
    }
    // Counts every call, even one that fails, and stores no picture on the object. That is why the
    // photographed row below expects one photograph and yet a null thumbnail.
    bool CreateThumbnail(cXObject*) override
    {
        ++photographs;
        return model;
    }
    std::map<std::string, unsigned char> marks;
    bool model = false;
    int photographs = 0;
};

} // namespace

// The rows follow the order of choice. A baby gets the baby picture without being photographed. A
// live user-made person is photographed first, and if that fails the generic picture (9) is used,
// or the placeholder when there is none. A kind that is none of these gets null even though a
// generic picture exists.
TEST_F(Persons, TheThumbnailOfAKind)
{
    Pictures pictures;
    SetThumbnailServices(&pictures);
    ObjSelector* kind = Kind(regtest::kVisitor);
    const struct
    {
        const char* name;
        bool live, baby, description, model, generic;
        int mark; // -1: none; 0: the placeholder
        int photographs;
    } cases[] = {
        {"a kind of its own", false, false, false, false, true, -1, 0},
        {"a baby", true, true, false, false, true, 1, 0},
        {"a user-made person photographed", true, false, true, true, true, -1, 1},
        {"a user-made person, the generic picture", true, false, true, false, true, 9, 1},
        {"a user-made person, the placeholder", false, false, true, false, false, 0, 0},
    };
    short id = 80;
    int description = 0;
    for (const auto& c : cases)
    {
        // Assigning the whole map drops the generic mark left by the row before. The baby row
        // expects 1, the male picture, as the test sets no gender.
        pictures.marks = {{ObjSelector::kBabyMaleThumbnail, 1}, {ObjSelector::kBabyFemaleThumbnail, 2}};
        if (c.generic)
            pictures.marks[ObjSelector::kGenericThumbnail] = 9;
        pictures.model = c.model;
        pictures.photographs = 0;
        // GetThumbnail would otherwise answer with the picture kept from the row before.
        kind->DestroyThumbnail();
        kind->mpTavDescription = c.description ? &description : nullptr;
        cXPerson* person = c.live ? AddPerson(id++) : nullptr;
        if (person)
            person->GetNeighbor()->SetNeighborPersonData(Neighbor::kTavTypeIndex,
                                                         c.baby ? Neighbor::kBaby : Neighbor::kAdult);
        // Set on every row, so that a row without a live person clears the one before it.
        kind->mpLivePerson = person;
        const SelectorThumbnail* picture = kind->GetThumbnail();
        EXPECT_EQ(pictures.photographs, c.photographs) << c.name;
        if (c.mark < 0)
        {
            EXPECT_EQ(picture, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(picture, nullptr) << c.name;
        EXPECT_EQ(picture->texels[0], c.mark) << c.name;
        EXPECT_EQ(kind->GetBigThumbnail(), picture) << c.name;
        if (c.mark == 0)
        {
            // Texel 0 is 0 and texel 63 is 255, so the placeholder is a pattern and not a blank
            // picture.
            EXPECT_EQ(picture->texels[63], 255) << "the placeholder's squares";
        }
    }
    kind->mpTavDescription = nullptr;
    kind->DestroyThumbnail();
    // The services are held by pointer and pictures is a local, so they must be unhooked before
    // the test returns.
    SetThumbnailServices(nullptr);
}

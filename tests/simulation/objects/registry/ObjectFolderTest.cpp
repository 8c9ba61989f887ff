/*
 * Checks the object catalogue, from small databases compiled out of JSON text up to the demo
 * content. Initialising turns each definition into a selector, which is then found by GUID, short
 * GUID, name or place in a multi-tile group. A lookup by GUID also reorders its hash bucket, so
 * tests that depend on iteration order read it with care. Later tests follow what hangs off a
 * selector: user-made kinds, loaded data counted by instances, files opened once and shared, and
 * cached tree tables.
 */
#include "simulation/objects/registry/ObjectFolder.h"
#include "engine/formats/data/ERQuickdata.h"
#include "simulation/objects/services/CatalogServices.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tools/disc/gamedata/ObjectDbCompiler.h"
#include "tools/disc/gamedata/QuickdataCompiler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{

using cattest::Catalog;
using cattest::Database;
using cattest::Tables;

TEST(ObjectFolder, RequiredFilesAndCaseOfNames)
{
    Catalog catalog(Database(""));
    EXPECT_TRUE(catalog.folder.IsInitialised());
    // An empty addition still leaves three kinds, which the base database supplies; later tests
    // count from this number.
    EXPECT_EQ(catalog.folder.CountSelectors(), 3);
    // Names match without regard to case, while the record keeps its own spelling.
    ASSERT_NE(catalog.folder.FindResFileByString("GLOBAL"), nullptr);
    EXPECT_STREQ(catalog.folder.FindResFileByString("GLOBAL")->GetName(), "global");
    EXPECT_NE(catalog.folder.GetPlaceholder(), nullptr);
    EXPECT_EQ(catalog.folder.GetSelectorByName("TEMPLATE_PERSON"), catalog.Guid(ObjectFolder::kPlaceholderGUID));
    EXPECT_EQ(catalog.folder.GetObjectsPath(), "./gamedata/objects/");
    EXPECT_EQ(catalog.folder.GetRumbleByName("soft").I32(0), 3);
    EXPECT_FALSE(catalog.folder.GetRumbleByName("hard").IsValid());
    ASSERT_NE(catalog.folder.GetTypeAttrBlock(static_cast<int>(ObjectFolder::kPlaceholderGUID)), nullptr);
    EXPECT_EQ(catalog.folder.GetTypeAttrBlock(static_cast<int>(ObjectFolder::kPlaceholderGUID))->GetCount(), 3);
}

TEST(ObjectFolder, MissingBabyTemplateLeavesTheCatalogueEmpty)
{
    // The second argument leaves out the baby template. The catalogue then stays wholly empty:
    // even GUID 1000, which the base database normally supplies, is not found.
    Catalog catalog(Database("", false));
    EXPECT_EQ(catalog.folder.CountSelectors(), 0);
    EXPECT_EQ(catalog.folder.GetSelectorByGUID(1000), nullptr);
    EXPECT_EQ(catalog.folder.GetFileByID(catalog.folder.GetGlobNamespaceID()), nullptr);
}

TEST(ObjectFolder, SharedLowByteAndMoveToFront)
{
    // 0x105 and 0x205 share bucket 5; the later one added is met first.
    Catalog catalog(Database(R"(, {"name": "pair", "definitions": [{"id": 1, "guid": 261}, {"id": 2, "guid": 517}]})"));
    // Takes a fresh order on each call, so positions before and after a lookup can be compared. A
    // GUID that is absent would give the length of the list.
    auto position = [&](unsigned int guid) {
        const std::vector<unsigned int> order = catalog.Order();
        return std::find(order.begin(), order.end(), guid) - order.begin();
    };
    EXPECT_LT(position(517), position(261));
    EXPECT_EQ(position(261), position(517) + 1);
    ASSERT_NE(catalog.Guid(261), nullptr); // a lookup moves it to the front
    EXPECT_EQ(position(261) + 1, position(517));
    // Iterating and finding by name do not reorder.
    catalog.folder.GetSelectorByName("pair");
    EXPECT_EQ(position(261) + 1, position(517));
}

TEST(ObjectFolder, SkipFlaggedDefinitions)
{
    const std::string source = Database(R"(, {"name": "hidden", "definitions": [{"id": 1, "guid": 77, "skip": 1}]})");
    {
        // The same source is built twice, and the second constructor argument alone decides
        // whether flagged kinds are left out.
        Catalog skipping(source, true);
        EXPECT_EQ(skipping.Guid(77), nullptr);
    }
    Catalog keeping(source, false);
    EXPECT_NE(keeping.Guid(77), nullptr);
}

TEST(ObjectFolder, MultiTileGroup)
{
    // A 2 x 3 group with its master; the part at (1, 2) has key 4.
    Catalog catalog(Database(R"(, {"name": "table", "definitions": [
        {"id": 1, "guid": 500, "group": 7, "subIndex": -1},
        {"id": 2, "guid": 501, "group": 7, "subIndex": [0, 0]},
        {"id": 3, "guid": 502, "group": 7, "subIndex": [1, 0]},
        {"id": 4, "guid": 503, "group": 7, "subIndex": [0, 1]},
        {"id": 5, "guid": 504, "group": 7, "subIndex": [1, 1]},
        {"id": 6, "guid": 505, "group": 7, "subIndex": [0, 2]},
        {"id": 7, "guid": 506, "group": 7, "subIndex": [1, 2], "subTileKey": 4}]},
        {"name": "bench", "definitions": [
        {"id": 1, "guid": 600, "group": 7, "subIndex": [0, 0]},
        {"id": 2, "guid": 601, "group": 7, "subIndex": [1, 0], "lead": 1}]},
        {"name": "lamp", "definitions": [{"id": 1, "guid": 700}]})"));
    ObjSelector* part = catalog.Guid(504);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(catalog.folder.GetMasterSelector(part), catalog.Guid(500));
    // The master found is also stored on the part itself.
    EXPECT_EQ(part->mpMaster, catalog.Guid(500));
    // No lead flag: the part at (0, 0) with key 0.
    EXPECT_EQ(catalog.folder.GetLeadSelector(part), catalog.Guid(501));
    // Here the lead flag on 601 wins over the part at (0, 0).
    EXPECT_EQ(catalog.folder.GetLeadSelector(catalog.Guid(600)), catalog.Guid(601));
    // The place alone is not enough: the part at (1, 2) has key 4, so key 0 finds nothing.
    EXPECT_EQ(catalog.folder.GetSubTileSelector(part, 1, 2, 0), nullptr);
    EXPECT_EQ(catalog.folder.GetSubTileSelector(part, 1, 2, 4), catalog.Guid(506));
    // The master's own subIndex is -1, and asking for that must not return it.
    EXPECT_EQ(catalog.folder.GetSubTileSelector(part, -1, 0, 0), nullptr);
    // The n-th part in iteration order, never the master.
    std::vector<unsigned int> parts;
    for (int n = 0; ObjSelector* nth = catalog.folder.GetNthSubSelector(part, n); ++n)
        parts.push_back(nth->GetGUID());
    // GUID 501 is 0x1F5 and 506 is 0x1FA, so each part has a bucket of its own and the lookups
    // above cannot have changed their order.
    EXPECT_EQ(parts, (std::vector<unsigned int>{501, 502, 503, 504, 505, 506}));
    ObjSelector* lamp = catalog.Guid(700);
    // A kind without a group is its own master, but has neither a lead nor parts.
    EXPECT_EQ(catalog.folder.GetMasterSelector(lamp), lamp);
    EXPECT_EQ(catalog.folder.GetLeadSelector(lamp), nullptr);
    EXPECT_EQ(catalog.folder.GetNthSubSelector(lamp, 0), nullptr);
    EXPECT_EQ(catalog.folder.GetMasterSelector(catalog.Guid(600)), catalog.Guid(600)); // no master in its file
    EXPECT_EQ(catalog.folder.GetFileHead("table"), catalog.Guid(500));
}

TEST(ObjectFolder, SharedShortGuidGoesToTheLastInIterationOrder)
{
    // 0x00010009 and 0x00020009 share short GUID 9 (and bucket 9).
    Catalog catalog(
        Database(R"(, {"name": "twins", "definitions": [{"id": 1, "guid": 65545}, {"id": 2, "guid": 131081}]})"));
    // Read before any lookup by GUID, since a lookup moves a kind to the front of its bucket and
    // could swap the twins.
    const std::vector<unsigned int> order = catalog.Order();
    const auto first = std::find(order.begin(), order.end(), 65545u);
    const auto second = std::find(order.begin(), order.end(), 131081u);
    // Worked out from the real order instead of assumed: the later twin overwrites the earlier one
    // under short GUID 9.
    const unsigned int last = first < second ? 131081u : 65545u;
    EXPECT_EQ(static_cast<unsigned int>(catalog.folder.GetGuidFromGuid16(9)), last);
    // An unknown short GUID gives 0, not an error.
    EXPECT_EQ(catalog.folder.GetGuidFromGuid16(12345), 0);
    // Keeps the low 16 bits, so 0x1234ABCD becomes 0xABCD, a negative number as a short.
    EXPECT_EQ(ObjectFolder::GetGuid16FromGuid(static_cast<int>(0x1234ABCDu)), static_cast<short>(0xABCD));
    // This full GUID is in no definition, but its low half is 9, which the twins already use.
    EXPECT_TRUE(catalog.folder.GuidAlreadyExists(0x7FFF0009)); // by its short GUID
}

TEST(ObjectFolder, UserSelectors)
{
    Catalog catalog(Database(""));
    // GUID 0 and a GUID already in use are both refused, and the count stays at three.
    EXPECT_EQ(catalog.folder.AddUserSelector(0, 1, false), nullptr);
    EXPECT_EQ(catalog.folder.AddUserSelector(1000, 1, false), nullptr); // a database GUID
    EXPECT_EQ(catalog.folder.CountSelectors(), 3);
    // Asking for the baby builds the kind on the baby template; the second argument becomes its
    // definition's resource id.
    ObjSelector* baby = catalog.folder.AddUserSelector(4242, 3, true);
    ASSERT_NE(baby, nullptr);
    EXPECT_EQ(baby->GetGUID(), 4242u);
    EXPECT_EQ(baby->GetDefinition().GetResID(), 3);
    EXPECT_TRUE(baby->GetIsPerson());
    EXPECT_EQ(baby->mName, "UserDefined");
    EXPECT_EQ(baby->mTypeName, "qlm7_baby");
    EXPECT_EQ(baby->mDefID, 128);
    EXPECT_EQ(baby->mCatalogNumber, 3);
    EXPECT_TRUE(baby->mNpcRow.IsValid());
    // Without a GUID given, the folder picks a nonzero one itself, and false selects the person
    // template.
    ObjSelector* made = catalog.folder.CreateNewUserSelector(false);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->FromUserObject());
    EXPECT_EQ(made->GetDefinition().GetResID(), 1);
    EXPECT_EQ(made->mTypeName, "template_person");
    EXPECT_EQ(made->mNamespace, catalog.folder.GetPersonTemplateNamespace());
    // Copied now, because the selector is deleted below and may not be read afterwards.
    const unsigned int madeGuid = made->GetGUID();
    EXPECT_NE(madeGuid, 0u);
    catalog.folder.DeleteUserSelectors(); // only the one with a description
    EXPECT_EQ(catalog.Guid(madeGuid), nullptr);
    EXPECT_EQ(catalog.Guid(4242), baby);
    // The three base kinds plus the baby, which the deletion passes over.
    EXPECT_EQ(catalog.folder.CountSelectors(), 4);
    EXPECT_TRUE(catalog.folder.RemoveSelector(baby, true));
    EXPECT_FALSE(catalog.folder.RemoveSelector(nullptr, true));
    EXPECT_EQ(catalog.folder.CountSelectors(), 3);
}

// Counts the data loads and unloads of kinds.
class CountingServices : public CatalogServices
{
public:
    void LoadSelectorData(ObjSelector* selector, bool flag) override
    {
        // Counts, then hands on to the real service, so the data is still loaded and mpOpenFile
        // gets set.
        ++loads;
        CatalogServices::LoadSelectorData(selector, flag);
    }
    void UnloadSelectorData(ObjSelector* selector) override
    {
        ++unloads;
        CatalogServices::UnloadSelectorData(selector);
    }
    int loads = 0;
    int unloads = 0;
};

TEST(ObjectFolder, DeletingInstanceUnloadsOnce)
{
    CountingServices services;
    SetCatalogServices(&services);
    {
        // The text closes the list of objects and opens one of extensions, leaving that last
        // bracket for Database to close.
        Catalog catalog(Database(R"(, {"name": "pool", "definitions": [{"id": 1, "guid": 900, "extension": "edge"}]})"
                                 R"(], "extensions": [{"name": "edge", "pool": 1})"));
        ObjSelector* pool = catalog.Guid(900);
        ASSERT_NE(pool, nullptr);
        catalog.folder.CreatingInstance(pool); // an extension record preloads
        catalog.folder.CreatingInstance(pool);
        // Two instances share one load.
        EXPECT_EQ(services.loads, 1);
        EXPECT_NE(pool->mpOpenFile, nullptr);
        catalog.folder.DeletingInstance(pool);
        // One instance is left, so the data must stay until the second delete.
        EXPECT_EQ(services.unloads, 0);
        catalog.folder.DeletingInstance(pool);
        EXPECT_EQ(services.unloads, 1);
        EXPECT_EQ(pool->mpOpenFile, nullptr);
        // One delete more than there were creations must not unload again.
        catalog.folder.DeletingInstance(pool);
        EXPECT_EQ(services.unloads, 1);
        catalog.folder.DeletingInstance(nullptr);
        EXPECT_TRUE(catalog.folder.ForceDataPreload(nullptr, true));
        EXPECT_TRUE(catalog.folder.ForceDataPreload(pool, true));
        // The data was unloaded above, so forcing it loads it a second time. The null selector
        // counts as success but loads nothing.
        EXPECT_EQ(services.loads, 2);
    }
    SetCatalogServices(nullptr);
}

TEST(ObjectFolder, FilesAreOpenedOnceAndCounted)
{
    Catalog catalog(Database(R"(, {"name": "shared"}, {"name": "chair", "semiGlobal": "shared"})"));
    QuickFileAllocator& files = *catalog.folder.GetFileAllocator();
    const ResFile* chair = catalog.folder.FindResFileByString("chair");
    ASSERT_NE(chair, nullptr);
    const std::size_t open = files.size();
    // Three files come from the base database, and shared and chair make five.
    EXPECT_EQ(open, 5u); // every record, held by the catalogue
    // A separate allocator shows the counting alone.
    QuickFileAllocator own;
    iResFile* first = own.Get(chair);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(own.Get(chair), first);
    EXPECT_EQ(own.size(), 1u);
    // Two calls to Get need two releases. The result is true just for the one that lets the file
    // go, and a further release finds nothing to do.
    EXPECT_FALSE(own.Release(first));
    EXPECT_TRUE(own.Release(first));
    EXPECT_FALSE(own.Release(first));
    EXPECT_EQ(own.size(), 0u);

    EXPECT_EQ(catalog.folder.GetFileByID(kNoObjectFile), nullptr);
    EXPECT_EQ(catalog.folder.GetFileByID(12345), nullptr);
    const unsigned int chairNs = ObjectFolder::NamespaceOf(chair);
    EXPECT_EQ(catalog.folder.GetFileByID(chairNs), files.Find(chair));
    // The chair names shared as its semi-global file, and that name resolves to the file's
    // namespace. The global file names none and gives kNoObjectFile.
    EXPECT_EQ(catalog.folder.GetSemiGlobalID(chairNs),
              ObjectFolder::NamespaceOf(catalog.folder.FindResFileByString("shared")));
    EXPECT_EQ(catalog.folder.GetSemiGlobalID(catalog.folder.GetGlobNamespaceID()), kNoObjectFile);
    EXPECT_EQ(catalog.folder.GetSemiGlobalID(kNoObjectFile), kNoObjectFile);
    EXPECT_EQ(catalog.folder.GetNamespaceSelector(kNoObjectFile), nullptr);
    // Asking twice must give the same selector both times.
    EXPECT_EQ(catalog.folder.GetNamespaceSelector(chairNs), catalog.folder.GetNamespaceSelector(chairNs));
    // None of the lookups above may open another file or let one go.
    EXPECT_EQ(files.size(), open);
}

TEST(ObjectFolder, TreeTablesOfTheFileOrItsSemiGlobalFile)
{
    Catalog catalog(Database(R"(, {"name": "shared", "treeTables": [{"id": 6, "entries": [{"index": 0}]}]},
        {"name": "desk", "treeTables": [{"id": 5, "entries": [{"index": 0}]}],
         "definitions": [{"id": 1, "guid": 800, "treeTable": 5}]},
        {"name": "chair", "semiGlobal": "shared", "definitions": [{"id": 1, "guid": 801, "treeTable": 6},
                                                                  {"id": 2, "guid": 802, "treeTable": -2}]})"));
    ObjSelector* desk = catalog.Guid(800);
    catalog.folder.GetTreeTable(desk);
    ASSERT_TRUE(desk->mTreeTable);
    ITreeTable* attached = desk->mTreeTable.Get();
    catalog.folder.GetTreeTable(desk);
    // A second call keeps the table that is already attached.
    EXPECT_EQ(desk->mTreeTable.Get(), attached);
    ObjSelector* chair = catalog.Guid(801);
    catalog.folder.GetTreeTable(chair);
    ASSERT_TRUE(chair->mTreeTable);
    // Table 6 is not in the chair's own file, so it comes from shared, and its data id shows that
    // file's namespace.
    EXPECT_EQ(chair->mTreeTable->GetDataID().id, catalog.folder.GetSemiGlobalID(chair->mNamespace));
    ObjSelector* none = catalog.Guid(802);
    catalog.folder.GetTreeTable(none);
    // No table has id -2 in the chair's file or in shared, so the selector is left without one.
    EXPECT_FALSE(none->mTreeTable);
    catalog.folder.ClearAllCaches();
    // Clearing the caches also detaches tables from selectors, so a pointer like attached must not
    // be used after this.
    EXPECT_FALSE(desk->mTreeTable);
}

} // namespace

namespace
{

std::string ContentText(const char* file)
{
    std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/" + file);
    // An ASSERT cannot be used in a function that returns a value. If the file does not open, the
    // failure is noted and the text comes back empty.
    EXPECT_TRUE(in) << file;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The demo disc's object sources make a whole catalogue.
TEST(ObjectFolder, DemoContentMakesTheCatalogue)
{
    const std::string objects = ContentText("quickdatas/TAVSOBJECTS.json");
    const std::string createATav = ContentText("quickdatas/CREATEATAV.json");
    Tables objectTables(objects.c_str());
    Tables createATavTables(createATav.c_str());
    tavsdisc::Bytes image;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileObjectDatabase(ContentText("binaries/allobjects.odf.json"), image, error)) << error;
    // Declared after the tables and the image, so it is destroyed before them; the sources hold
    // plain pointers into all three.
    ObjectFolder folder;
    ObjectFolder::DatabaseSources sources;
    sources.objects = &objectTables.Tables();
    sources.createATav = &createATavTables.Tables();
    sources.image = image.data();
    sources.size = static_cast<unsigned int>(image.size());
    folder.Init("./", true, sources);
    // An exact count, so adding a definition to the demo content or removing one means changing
    // this number.
    EXPECT_EQ(folder.CountSelectors(), 61);
    EXPECT_NE(folder.GetSelectorByName("shell_ad_x_01_up01"), nullptr) << "a catalogue shell";
    // The lookup takes a signed int, so GUIDs above 0x7FFFFFFF need the cast.
    EXPECT_NE(folder.GetSelectorByGUID(static_cast<int>(0x9E12BF3Cu)), nullptr) << "the wishes' string sets";
    EXPECT_NE(folder.GetSelectorByGUID(375144999), nullptr) << "the invitation marker that draws tavs home";
    EXPECT_NE(folder.GetSelectorByGUID(static_cast<int>(0x829242E3u)), nullptr) << "the karma powers' mark";
    EXPECT_NE(folder.GetPlaceholder(), nullptr);
    EXPECT_NE(folder.GetSelectorByGUID(static_cast<int>(ObjectFolder::kMissingObjectGUID)), nullptr);
    EXPECT_NE(folder.GetRumbleByName("Heavy").IsValid(), false);
    ObjSelector* baby = folder.GetSelectorByName("qlm7_baby");
    ASSERT_NE(baby, nullptr);
    EXPECT_TRUE(baby->mNpcRow.IsValid());
    // The user name shows that the baby's row was found in the compiled tables, not just its
    // definition.
    EXPECT_EQ(std::u16string(baby->mUserName), u"npc_baby");
    // A user-made baby needs the template looked up above, so this shows that the demo content can
    // supply it.
    ObjSelector* user = folder.CreateNewUserSelector(true);
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(user->GetIsPerson());
}

} // namespace

// The catalogue trees and the catalogue's browsing: levels, pages of eight,
// the colour sub-list, the money and room answers, and the build kinds.
#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceManager.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "tests/ui/screens/buildbuy/BuildBuyFixture.h"
#include "tools/disc/gamedata/ObjectDbCompiler.h"
#include "tools/disc/graphics/IconSheetWriter.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/base/UI2D.h"

#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace
{

using namespace buildbuytest;
using UI::BBBuildCatalogTarget;
using UI::BBBuyCatalogTarget;
using UI::BBCatalogTarget;
namespace Layouts = UI::BBLayouts;

TEST(CatalogLayouts, TheThreeTopListsAndTheirSubLists)
{
    Layouts::StartupLayouts();
    struct Row
    {
        const BBCatalogTarget::stLevelLayout* list;
        unsigned int count;
        std::vector<unsigned int> subCounts;
    };
    const Row rows[] = {{Layouts::kLayoutByRoomType, 8, {10, 8, 9, 9, 5, 8, 3, 10}},
                        {Layouts::kLayoutByCategory, 11, {3, 5, 11, 3, 3, 1, 5, 3, 2, 6, 0}},
                        {Layouts::kLayoutByType, 5, {0, 6, 8, 6, 6}}};
    for (const Row& row : rows)
    {
        ASSERT_EQ(row.subCounts.size(), row.count);
        for (unsigned int i = 0; i < row.count; ++i)
        {
            const BBCatalogTarget::stLevelLayout& entry = row.list[i];
            EXPECT_EQ(entry.count, row.subCounts[i]) << entry.key;
            EXPECT_EQ(entry.subList != nullptr, entry.count != 0) << entry.key;
            EXPECT_EQ(entry.icon, EResourceManager::CalcId(entry.iconName, true)) << entry.key;
            for (unsigned int j = 0; j < entry.count; ++j)
                EXPECT_EQ(entry.subList[j].subList, nullptr) << entry.subList[j].key;
        }
    }
    // The two leaves of the top lists, and the types the top entries carry.
    EXPECT_STREQ(Layouts::kLayoutByType[0].key, "B_Walls");
    EXPECT_EQ(Layouts::kLayoutByType[0].type, 70);
    EXPECT_STREQ(Layouts::kLayoutByCategory[10].key, "B_Cars");
    EXPECT_EQ(Layouts::kLayoutByCategory[10].type, 69);
    for (unsigned int i = 0; i < 8; ++i)
        EXPECT_EQ(Layouts::kLayoutByRoomType[i].type, 70);
    for (unsigned int i = 1; i < 5; ++i)
        EXPECT_EQ(Layouts::kLayoutByType[i].type, 0);
    // Kids lists three types; sinks (9) sit under kitchen, bathroom and plumbing.
    EXPECT_STREQ(Layouts::kLayoutByRoomType[6].key, "B_Kids");
    EXPECT_EQ(Layouts::kLayoutByRoomType[6].subList[2].type, 45);
    EXPECT_EQ(Layouts::kLayoutByRoomType[0].subList[7].type, 9);
    EXPECT_EQ(Layouts::kLayoutByRoomType[1].subList[5].type, 9);
    EXPECT_EQ(Layouts::kLayoutByCategory[7].subList[0].type, 9);
    EXPECT_STREQ(Layouts::kLayoutByType[3].subList[5].iconName, "BUILD_ICON_OTHERDOUBLEDOOR");
}

class Catalog : public testing::Test
{
protected:
    Catalog() { BBCatalogTarget::SetServices(&folder); }
    ~Catalog() override
    {
        buy.reset();
        BBCatalogTarget::SetServices(nullptr);
    }
    void Enter(unsigned int filter)
    {
        buy = std::make_unique<BBBuyCatalogTarget>(fire);
        buy->SetInitialData(false, 1);
        buy->OnEnter();
        buy->UpdateCatalogFilter(filter);
    }
    void Choose(unsigned int slot)
    {
        const std::string name = "catalog_" + std::to_string(slot);
        buy->OnHighlight(name.c_str());
        buy->OnButtonSelect(name.c_str());
    }
    std::string Read(const std::string& name) { return movie.Read(name.c_str()).value_or("?"); }
    // The answer to a name whether or not it is installed.
    std::string Direct(const char* name)
    {
        char* answer = buy->GetVariable(name);
        std::string text = answer ? answer : "?";
        TavsVurFreeFunc(answer);
        return text;
    }
    // The page's items, as many as are not empty.
    unsigned int Filled()
    {
        unsigned int n = 0;
        for (unsigned int slot = 0; slot < BBCatalogTarget::kSlots; ++slot)
            if (buy->GetMultiPageData().buffer[slot] != UI::MultiPageTargetBase::kEmptySlot &&
                buy->GetMultiPageData().buffer[slot] < buy->GetTotalInPages() &&
                slot >= buy->GetMultiPageData().bufferOffset &&
                slot < buy->GetMultiPageData().bufferOffset + BBCatalogTarget::kItemsPerPage)
                ++n;
        return n;
    }

    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    FakeFolder folder;
    FixedFireCode fire;
    std::unique_ptr<BBBuyCatalogTarget> buy;
};

TEST_F(Catalog, NineteenSofasArePagedEightEightAndThree)
{
    for (unsigned int i = 0; i < 19; ++i)
        folder.Add(100 + i, 29, static_cast<short>(500 + i));
    folder.Add(900, 18, 700); // a bed stays out of the sofas
    Enter(BBBuyCatalogTarget::kByRoom);
    EXPECT_EQ(buy->GetCatalogCurrentLevel(), 0);
    EXPECT_EQ(Read("BAB_catalog_totalNumber"), "8");
    Choose(3); // living room
    EXPECT_EQ(Read("BAB_catalogLvl"), "1");
    EXPECT_EQ(Read("BAB_catalog_isLastLvl"), "0");
    EXPECT_EQ(Read("BAB_catalog_totalNumber"), "9");
    Choose(6); // sofas
    EXPECT_EQ(Read("BAB_catalogLvl"), "2");
    EXPECT_EQ(Read("BAB_catalog_isLastLvl"), "1");
    EXPECT_EQ(Read("BAB_catalog_hasPrice"), "1");
    EXPECT_EQ(Read("BAB_catalog_totalNumber"), "19");
    std::vector<unsigned int> pages;
    pages.push_back(Filled());
    movie.Write("BAB_ScrollNext", "1");
    pages.push_back(Filled());
    movie.Write("BAB_ScrollNext", "1");
    pages.push_back(Filled());
    EXPECT_EQ(pages, (std::vector<unsigned int>{8, 8, 3}));
    EXPECT_EQ(Read("BAB_catalog_currentPage"), "2");

    // The room list's icons are the layout's, the empty slots blank.
    buy->OnButtonBack("catalog_0");
    ASSERT_NE(UI2D::Instance()->FindEntry("BAB_catalogIcon_2"), nullptr);
    EXPECT_EQ(UI2D::Instance()->FindEntry("BAB_catalogIcon_2")->shaderId,
              Layouts::kLayoutByRoomType[3].subList[2].icon);
    Choose(6);

    // Back leaves the object type for its room's list at the sofas' page.
    buy->OnButtonBack("catalog_0");
    EXPECT_EQ(buy->GetCatalogCurrentLevel(), 1);
    EXPECT_EQ(buy->GetHighlighted(), 6u);
}

TEST_F(Catalog, AColourParentOpensItsColourListWithThePlainObjectFirst)
{
    folder.Add(10, 29, 800);        // the plain sofa
    folder.Add(11, 29, 800, 3, 10); // its red variant
    folder.Add(12, 29, 800, 3, 10); // its blue variant
    folder.Add(20, 29, 300);        // a sofa without colours
    Enter(BBBuyCatalogTarget::kByCategory);
    Choose(1); // comfort
    Choose(4); // sofas
    ASSERT_TRUE(buy->IsLastLevel());
    EXPECT_EQ(buy->GetLastBranch().size(), 2u) << "the variants are not listed with the plain objects";
    Choose(0);
    EXPECT_TRUE(buy->IsColourChoice());
    EXPECT_EQ(buy->GetCatalogCurrentLevel(), 3);
    ASSERT_EQ(buy->GetLastBranch().size(), 3u);
    EXPECT_EQ(buy->GetLastBranch()[0]->guid, 10u);
    EXPECT_EQ(buy->GetLastBranch()[1]->guid, 11u);
    EXPECT_EQ(buy->GetLastBranch()[2]->guid, 12u);
    // Back leaves the colours, not the object type.
    buy->OnButtonBack("catalog_0");
    EXPECT_FALSE(buy->IsColourChoice());
    EXPECT_EQ(buy->GetCatalogCurrentLevel(), 2);
    EXPECT_EQ(buy->GetLastBranch().size(), 2u);
    // The plain sofa without variants goes straight to placement.
    Choose(1);
    EXPECT_FALSE(buy->IsColourChoice());
    EXPECT_EQ(buy->GetCatalogCurrentLevel(), 2);
}

TEST_F(Catalog, MoneyAndRoomPerSlot)
{
    folder.Add(1, 69, 900);
    folder.Add(2, 69, 1500);
    Enter(BBBuyCatalogTarget::kByCategory);
    // Above the last level every slot answers yes.
    folder.funds = 0;
    EXPECT_EQ(Read("BAB_catalogEnoughMoney_0"), "1");
    movie.Write("BAB_ScrollNext", "1");
    Choose(10); // cars, the third entry of page 2: a leaf, so already the last level
    ASSERT_TRUE(buy->IsLastLevel());
    EXPECT_EQ(buy->GetCatalogCurrentLevel(), 1);
    folder.funds = 1000;
    EXPECT_EQ(Read("BAB_catalogEnoughMoney_0"), "1");
    EXPECT_EQ(Read("BAB_catalogEnoughMoney_1"), "0");
    EXPECT_EQ(Read("BAB_catalogEnoughMoney_2"), "0") << "an empty slot";
    // Names the movie should never send answer as empty slots.
    // Slot 0 (affordable) read loosely from any of these would answer 1.
    EXPECT_EQ(Direct("BAB_catalogEnoughMoney_0"), "1");
    for (const char* name : {"BAB_catalogEnoughMoney_16", "BAB_catalogEnoughMoney_0x", "BAB_catalogEnoughMoney_",
                             "BAB_catalogEnoughMoney_-0", "BAB_catalogEnoughMoney_ 0", "BAB_catalogEnoughMoney_00000"})
        EXPECT_EQ(Direct(name), "0") << name;
    folder.household = false;
    EXPECT_EQ(Read("BAB_catalogEnoughMoney_1"), "1") << "no household pays for everything";

    struct Row
    {
        float value;
        bool full;
    };
    for (const Row row : {Row{0.97f, false}, Row{0.98f, true}, Row{1.2f, true}})
    {
        fire.value = row.value;
        EXPECT_EQ(buy->IsRoomFull(), row.full) << row.value;
        for (unsigned int slot : {0u, 1u, 7u})
            EXPECT_EQ(Read("BAB_catalogEnoughSpace_" + std::to_string(slot)), row.full ? "0" : "1") << row.value;
    }
}

TEST_F(Catalog, TheBuildCatalogueKnowsItsKinds)
{
    BBBuildCatalogTarget build(fire);
    build.SetInitialData(true, 2);
    build.OnEnter();
    EXPECT_EQ(build.GetTopList(), Layouts::kLayoutByType);
    EXPECT_TRUE(build.IsGridOn());
    EXPECT_EQ(build.GetCurrentStory(), 2);
    struct Row
    {
        const char* slots[2];
        bool createWall;
        bool wall;
        bool floor;
    };
    const Row rows[] = {{{"catalog_0", nullptr}, true, false, false},
                        {{"catalog_1", "catalog_0"}, false, true, false},
                        {{"catalog_2", "catalog_7"}, false, false, true},
                        {{"catalog_3", "catalog_0"}, false, false, false}};
    for (const Row& row : rows)
    {
        build.OnEnter();
        for (const char* slot : row.slots)
            if (slot)
            {
                build.OnHighlight(slot);
                build.OnButtonSelect(slot);
            }
        EXPECT_EQ(build.IsCreateWall(), row.createWall) << row.slots[0];
        EXPECT_EQ(build.IsWall(), row.wall) << row.slots[0];
        EXPECT_EQ(build.IsFloor(), row.floor) << row.slots[0];
        EXPECT_EQ(build.IsBuildSegment(), row.createWall || row.wall || row.floor) << row.slots[0];
    }
    build.OnExit();
}

TEST_F(Catalog, AFloorOrCoveringItemShowsItsTilesNamePriceAndIcon)
{
    // Floor set: a rock tile, two wood ones; wall set: paint, then paper.
    folder.floors = {{30, 101, 201, 0x301, 0, true}, {12, 102, 202, 0x302, 3, true}, {15, 103, 203, 0x303, 3, true}};
    folder.walls = {{5, 111, 0x311, 0, 211}, {10, 112, 0x312, 1, 212}};
    BBBuildCatalogTarget build(fire);
    build.SetInitialData(true, 1);
    struct Row
    {
        const char* slots[2];
        std::vector<int> indexes;
        const char* name;
        int price;
    };
    const Row rows[] = {
        {{"catalog_2", "catalog_3"}, {1, 2}, "#102", 12}, // floors -> wood
        {{"catalog_2", "catalog_0"}, {0}, "#101", 30},    // floors -> rock
        {{"catalog_1", "catalog_1"}, {1}, "#112", 10},    // coverings -> wallpaper
    };
    for (const Row& row : rows)
    {
        build.OnEnter();
        for (const char* slot : row.slots)
        {
            build.OnHighlight(slot);
            build.OnButtonSelect(slot);
        }
        EXPECT_EQ(build.IsFloor() ? build.GetFloorIndexes() : build.GetWallIndexes(), row.indexes) << row.name;
        const std::string name(row.name);
        EXPECT_EQ(build.GetObjectThumnailName(0), std::u16string(name.begin(), name.end()));
        EXPECT_EQ(build.GetObjectThumnailDesc(0), u"<COLOR_FF07306A>" + std::u16string(name.begin(), name.end()))
            << "the description is the name in the catalogue's colour";
        EXPECT_EQ(build.GetItemPrice(0), row.price) << row.name;
        EXPECT_EQ(build.GetObjectThumnailName(static_cast<unsigned int>(row.indexes.size())), u"") << "past the list";
    }
    build.OnExit();
}

} // namespace

namespace
{

// The demo disc's objects as the game's folder holds them, read by the
// catalogue's own collection: every buyable kind lands in its room's and its
// function's list, and the painting's two colour variants wait behind it.
class DemoCatalogue : public Catalog
{
protected:
    void SetUp() override
    {
        std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/binaries/allobjects.odf.json");
        ASSERT_TRUE(in);
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        ASSERT_TRUE(tavsdisc::CompileObjectDatabase(source, image, error)) << error;
        image.push_back(0);
        ObjectFolder::DatabaseSources sources;
        sources.objects = &none;
        sources.createATav = &none;
        sources.image = image.data();
        sources.size = static_cast<unsigned int>(image.size() - 1);
        objects.Init("./", true, sources);
        ASSERT_TRUE(objects.IsInitialised());
        SetObjectFolder(&objects);
        BBCatalogTarget::SetServices(nullptr);
    }
    void TearDown() override
    {
        buy.reset();
        SetObjectFolder(nullptr);
    }
    std::vector<unsigned int> Guids()
    {
        std::vector<unsigned int> guids;
        for (const BBCatalogTarget::Item* item : buy->GetLastBranch())
            guids.push_back(item->guid);
        return guids;
    }

    EQTableSet none;
    tavsdisc::Bytes image;
    ObjectFolder objects;
};

TEST_F(DemoCatalogue, ListsTheBuyableKindsByRoomAndByFunction)
{
    constexpr unsigned int kSofa = 281321505;
    constexpr unsigned int kPainting = 281321503;
    struct Case
    {
        unsigned int filter;
        unsigned int top;
        unsigned int sub;
        std::vector<unsigned int> guids;
    };
    const Case cases[] = {
        {BBBuyCatalogTarget::kByRoom, 3, 6, {kSofa}},         // living room, sofa
        {BBBuyCatalogTarget::kByRoom, 4, 1, {281321484}},     // dining room, tables
        {BBBuyCatalogTarget::kByRoom, 4, 0, {281321473}},     // dining room, chairs
        {BBBuyCatalogTarget::kByRoom, 2, 0, {281321476}},     // bedroom, beds
        {BBBuyCatalogTarget::kByRoom, 3, 7, {281321474}},     // living room, floor lamps
        {BBBuyCatalogTarget::kByRoom, 3, 4, {kPainting}},     // living room, paintings: the plain one
        {BBBuyCatalogTarget::kByRoom, 7, 7, {281321504}},     // outdoors, trees: the hedge
        {BBBuyCatalogTarget::kByCategory, 1, 4, {kSofa}},     // comfort, sofas
        {BBBuyCatalogTarget::kByCategory, 2, 2, {kPainting}}, // decor, paintings
        {BBBuyCatalogTarget::kByRoom, 0, 0, {}},              // kitchen, alarms: none in the demo
    };
    for (const Case& c : cases)
    {
        Enter(c.filter);
        Choose(c.top);
        Choose(c.sub);
        ASSERT_TRUE(buy->IsLastLevel()) << c.filter << " " << c.top << " " << c.sub;
        EXPECT_EQ(Guids(), c.guids) << c.filter << " " << c.top << " " << c.sub;
    }
    // The painting opens its colours, the plain one first.
    Enter(BBBuyCatalogTarget::kByRoom);
    Choose(3);
    Choose(4);
    Choose(0);
    EXPECT_TRUE(buy->IsColourChoice());
    EXPECT_EQ(Guids(), (std::vector<unsigned int>{kPainting, 281321508, 281321509}));
    EXPECT_EQ(Read("BAB_catalog_totalNumber"), "3");
}

} // namespace

namespace
{

// A name is looked up by the kind's catalogue number across the whole
// folder, not by its definition's id: the demo content's entries must sit at
// those numbers for the catalogue to show any name.
TEST_F(DemoCatalogue, EveryBuyableKindShowsItsName)
{
    struct Case
    {
        unsigned int guid;
        const char* name;
    };
    const Case cases[] = {
        {281321473, "Dining Chair"},
        {281321474, "Floor Lamp"},
        {281321475, "Fridge"},
        {281321476, "Single Bed"},
        {281321482, "Toilet"},
        {281321483, "Shower"},
        {281321484, "Dining Table"},
        {281321485, "Television"},
        {281321490, "Bookshelf"},
        {281321491, "Computer"},
        {281321501, "Kitchen Counter"},
        {281321502, "Kitchen Sink"},
        {281321503, "Harbour Landscape"},
        {281321508, "Harbour Landscape"},
        {281321509, "Harbour Landscape"},
        {281321504, "Boxwood Hedge"},
        {281321505, "Two-Seat Sofa"},
    };
    for (const Case& c : cases)
    {
        ObjSelector* kind = objects.GetSelectorByGUID(static_cast<int>(c.guid));
        ASSERT_NE(kind, nullptr) << c.guid;
        const unsigned short* text = kind->GetSelectorCatalogName(false);
        std::string name;
        for (; text && *text; ++text)
            name += static_cast<char>(*text);
        EXPECT_EQ(name, c.name) << c.guid;
    }
}

} // namespace

namespace
{

// At the last level each tile shows its kind's picture, the one its display
// record names, and so does the big icon of the highlighted entry; a kind
// whose record names none leaves the big icon blank rather than showing the
// picture before it.
TEST_F(DemoCatalogue, TheLastLevelShowsEachKindsPictureAndTheHighlightedOnesBigIcon)
{
    const unsigned int sofa = EResourceManager::CalcId("ICON_SOFA", true);
    Enter(BBBuyCatalogTarget::kByRoom);
    Choose(3); // living room
    Choose(6); // sofas
    ASSERT_TRUE(buy->IsLastLevel());
    ASSERT_NE(UI2D::Instance()->FindEntry("BAB_catalogIcon_0"), nullptr);
    EXPECT_EQ(UI2D::Instance()->FindEntry("BAB_catalogIcon_0")->shaderId, sofa);
    unsigned short* text = buy->GetLocalizable("BAB_itemName");
    std::string name;
    for (const unsigned short* c = text; c && *c; ++c)
        name += static_cast<char>(*c);
    TavsVurFreeFunc(text);
    EXPECT_EQ(name, "Two-Seat Sofa");
    ASSERT_NE(UI2D::Instance()->FindEntry("itemTexture"), nullptr);
    EXPECT_EQ(UI2D::Instance()->FindEntry("itemTexture")->shaderId, sofa);
    buy->OnButtonBack("catalog_0");
    Choose(4); // paintings
    ASSERT_TRUE(buy->IsLastLevel());
    EXPECT_EQ(UI2D::Instance()->FindEntry("BAB_catalogIcon_0")->shaderId,
              EResourceManager::CalcId("ICON_PAINTING", true));
}

// Every picture the layout rows, the level-0 bar and the buyable kinds name
// is one the content's picture sheet makes, so none shows as an empty tile.
TEST(CatalogPictures, EveryNamedPictureIsInTheContentSheet)
{
    std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/shaders/catalogue.icons");
    ASSERT_TRUE(in);
    const std::string sheet((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<tavsdisc::Resource> shaders;
    std::vector<tavsdisc::Resource> textures;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileIconSheet(sheet, shaders, textures, error)) << error;
    std::set<unsigned int> made;
    for (const tavsdisc::Resource& shader : shaders)
        made.insert(shader.id);
    std::vector<std::string> names = {"BB_FIRSTFLOOR_ICON", "BB_MIDDLEFLOOR_ICON", "BB_TOPFLOOR_ICON",
                                      "WALL_TOOL_ACTION_QUEUE"};
    for (const auto& top : {std::pair{Layouts::kLayoutByRoomType, 8u}, std::pair{Layouts::kLayoutByCategory, 11u},
                            std::pair{Layouts::kLayoutByType, 5u}})
        for (unsigned int i = 0; i < top.second; ++i)
        {
            names.push_back(top.first[i].iconName);
            for (unsigned int j = 0; j < top.first[i].count; ++j)
                names.push_back(top.first[i].subList[j].iconName);
        }
    for (const std::string& name : names)
        EXPECT_EQ(made.count(EResourceManager::CalcId(name.c_str(), true)), 1u) << name;
}

} // namespace

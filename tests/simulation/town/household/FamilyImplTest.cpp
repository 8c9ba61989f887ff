#include "foundation/memory/QZHeap.h"
#include "simulation/base/common/StringBuffer2.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/town/household/HouseholdRecord.h"
#include "simulation/town/services/TownServices.h"
#include "tests/simulation/base/chunk/FakeResFile.h"
#include "tests/simulation/town/HouseholdFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using namespace housetest;
using Bytes = std::vector<unsigned char>;

std::u16string NameOf(const FamilyImpl& family)
{
    const unsigned short* text = family.GetName();
    std::u16string out;
    for (; text && *text; ++text)
        out += static_cast<char16_t>(*text);
    return out;
}

void Rename(FamilyImpl& family, const std::u16string& name)
{
    unsigned short buffer[128] = {};
    StringBuffer2 text(buffer, 128);
    for (char16_t c : name)
        text.appendChar(c);
    family.SetName(&text);
}

Bytes Stored(FakeResFile& file, short id)
{
    const auto at = file.mEntries.find({kHouseholdRecordType, id});
    if (at == file.mEntries.end())
        return {};
    const auto* data = static_cast<const unsigned char*>(at->second.handle->data);
    return Bytes(data, data + at->second.handle->size);
}

class FamilyTest : public Household
{
protected:
    // A member of the household, its record joined to it.
    Neighbor* Join(FamilyImpl& family, int i, int days)
    {
        Neighbor* record = Person(i, days);
        family.AddMember(record->GetGUID());
        record->SetFamily(&family);
        return record;
    }
};

TEST_F(FamilyTest, FundsOfTheSelectedHouseholdReachTheTreesCapped)
{
    FamilyImpl selected(3);
    FamilyImpl other(4);
    services.selectedFamily = 3;
    selected.SetFunds(12000000, nullptr);
    EXPECT_EQ(selected.GetFunds(), 9999999);
    EXPECT_EQ(simulator.GetGlobal(FamilyImpl::kGlobalFundsLow), 9999);
    EXPECT_EQ(simulator.GetGlobal(FamilyImpl::kGlobalFundsHigh), 999);
    EXPECT_EQ(services.townEvents, std::vector<int>{4});
    EXPECT_EQ(services.fundNotices, 1);

    other.SetFunds(12000000, nullptr);
    EXPECT_EQ(other.GetFunds(), 9999999);
    EXPECT_EQ(services.fundNotices, 1);
    EXPECT_EQ(services.townEvents.size(), 1u);

    // Far apart amounts do not overflow the gain.
    selected.SetFunds(-2000000000, nullptr);
    Neighbor* record = Join(selected, 0, kAdultDays);
    selected.SetFunds(2000000000, record);
    EXPECT_EQ(services.wishes, (std::vector<std::tuple<int, int, int>>{{0xFFEF, 0, 0}, {0xC281, 0, 2147483647}}));
}

TEST_F(FamilyTest, TheLowFundsTopicFollowsTheSelectedHouseholdsMoney)
{
    struct Step
    {
        int funds;
        std::vector<std::pair<int, int>> topics;
    };
    for (const bool isSelected : {true, false})
    {
        FamilyImpl family(3);
        services.selectedFamily = isSelected ? 3 : 9;
        Neighbor* adult = Join(family, 0, kYoungAdultDays);
        Neighbor* child = Join(family, 1, kChildDays);
        family.SetFunds(600, nullptr);
        services.topics.clear();
        const int a = adult->GetGUID();
        const int c = child->GetGUID();
        const Step steps[] = {
            {400, {{a, 247}}},
            {450, {{a, 247}}},
            {800, {{a, -247}, {c, -247}}},
            {900, {}},
        };
        for (const Step& step : steps)
        {
            family.SetFunds(step.funds, nullptr);
            const std::vector<std::pair<int, int>> none;
            EXPECT_EQ(services.topics, isSelected ? step.topics : none) << step.funds;
            services.topics.clear();
        }
        records.clear();
        services.records.clear();
    }
    // Author mode touches no topic.
    FamilyImpl family(3);
    services.selectedFamily = 3;
    services.author = true;
    Join(family, 0, kAdultDays);
    family.SetFunds(10, nullptr);
    EXPECT_TRUE(services.topics.empty());
}

TEST_F(FamilyTest, SingleParentsCountTheOtherMembers)
{
    struct Case
    {
        std::vector<int> ages;
        int kids;
    };
    const Case cases[] = {
        {{kYoungAdultDays, kChildDays, kChildDays}, 2},
        {{kAdultDays, kAdultDays, kChildDays}, 0},
        {{kTeenDays, kChildDays}, 0},
    };
    for (const Case& c : cases)
    {
        FamilyImpl family(2);
        for (std::size_t i = 0; i < c.ages.size(); ++i)
            Join(family, static_cast<int>(i), c.ages[i]);
        EXPECT_EQ(family.CountNumKidsWithSingleParent(), c.kids);
        records.clear();
        services.records.clear();
    }
}

TEST_F(FamilyTest, MembersHaveNoDuplicatesAndLeaveTheirRecordsFree)
{
    FamilyImpl family(2);
    Neighbor* first = Join(family, 0, kAdultDays);
    Join(family, 1, kBabyDays);
    family.AddMember(first->GetGUID());
    family.AddMember(0x5555); // no record: every operation skips it
    EXPECT_EQ(family.CountMembers(), 3);
    EXPECT_EQ(family.GetIndexedMember(3), nullptr);
    EXPECT_EQ(family.GetIndexedMember(-1), nullptr);
    EXPECT_EQ(family.GetMemberByGUID(0x5555), family.GetIndexedMember(2));
    first->GetNeighborPersonDataArray()[Neighbor::kPregnant] = 1;
    EXPECT_EQ(family.CountMembersIncludingPregnancy(), 4);
    EXPECT_TRUE(family.HasAdult());
    first->SetNeighborPersonData(Neighbor::kDying, 1);
    EXPECT_FALSE(family.HasAdult());

    family.SetHouseNumber(6);
    EXPECT_EQ(first->GetNeighborPersonData(Neighbor::kHouseNumber), 6);
    family.RemoveAllMembers();
    EXPECT_EQ(family.CountMembers(), 0);
    EXPECT_EQ(first->GetFamily(), nullptr);
}

TEST_F(FamilyTest, MembersComeIntoTheWorldAndLeaveIt)
{
    TownObjectServices town;
    SetObjectTownServices(&town);
    FamilyImpl family(2);
    Neighbor* first = Join(family, 0, kAdultDays);
    Neighbor* second = Join(family, 1, kChildDays);
    family.AddMember(0x5555);
    // The person code links each record to its person; here the test does.
    auto link = [&]() {
        for (Neighbor* record : {first, second})
            record->SetPerson(registry.GetPersonByGUID(record->GetGUID()));
    };
    EXPECT_EQ(family.FindInstancedFamilyMember(), 0);
    family.CreateFamilyInLot();
    link();
    ASSERT_NE(first->GetPerson(), nullptr);
    ASSERT_NE(second->GetPerson(), nullptr);
    EXPECT_EQ(family.FindInstancedFamilyMember(), first->GetPerson()->GetID());
    EXPECT_TRUE(family.TestMember(first->GetPerson()));
    EXPECT_FALSE(family.TestMember(static_cast<const cXObject*>(nullptr)));
    // Again: the persons there are replaced, not doubled.
    family.CreateFamilyInLot();
    link();
    EXPECT_EQ(registry.GetPersonList().size(), 2u);
    family.RemoveFamilyFromLot();
    EXPECT_EQ(registry.GetPersonList().size(), 0u);
    EXPECT_EQ(family.FindInstancedFamilyMember(), 0);
    SetObjectTownServices(nullptr);
}

TEST_F(FamilyTest, TreesPayThroughTheTownInterface)
{
    TownObjectServices town;
    FamilyImpl family(2);
    Neighbor* member = Join(family, 0, kAdultDays);
    Neighbor* loner = Person(1, kAdultDays);
    family.SetFunds(100, nullptr);
    int funds = -1;
    ASSERT_TRUE(town.GetRecordFunds(member, &funds));
    EXPECT_EQ(funds, 100);
    town.SetRecordFunds(member, 0);
    EXPECT_EQ(family.GetFunds(), 0);
    EXPECT_FALSE(town.GetRecordFunds(loner, &funds));
    EXPECT_FALSE(town.GetRecordFunds(nullptr, &funds));
}

TEST_F(FamilyTest, UnusableHouseholds)
{
    FamilyImpl empty(5);
    EXPECT_FALSE(empty.IsUnusableFamily());
    FamilyImpl zero(0);
    EXPECT_TRUE(zero.IsUnusableFamily());
    FamilyImpl ordinary(5);
    Join(ordinary, 0, kAdultDays);
    EXPECT_FALSE(ordinary.IsUnusableFamily());
    FamilyImpl ghosts(5);
    ghosts.AddMember(0x5555);
    EXPECT_TRUE(ghosts.IsUnusableFamily());
}

TEST_F(FamilyTest, ExportNamesAndCopies)
{
    FamilyImpl family(12);
    unsigned short buffer[64] = {};
    StringBuffer2 out(buffer, 64);
    family.GetExportName(&out);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out.c_str())), u"_12");
    Rename(family, u"Green");
    family.GetExportName(&out);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out.c_str())), u"Green_12");

    Join(family, 0, kAdultDays);
    family.SetFunds(4321, nullptr);
    family.SetHasPhone(true);
    family.GetFamilyInventory()->AddTokenItem(kWood, 3, 0, 0);
    family.GetFridgeInventory()->AddTokenItem(kTomato, 3, 0, 0);
    family.AddOwnedObject(8);
    family.SetFriendCount(3);
    FamilyImpl copy(&family);
    EXPECT_EQ(copy.GetFamilyNumber(), 12);
    EXPECT_EQ(copy.GetMembers().size(), 1u);
    EXPECT_EQ(copy.GetFunds(), 4321);
    EXPECT_TRUE(copy.GetHasPhone());
    EXPECT_EQ(NameOf(copy), u"Green");
    EXPECT_TRUE(copy.IsFriendCountStale());
    EXPECT_EQ(copy.GetFamilyInventory()->CountItems(), 0);
    EXPECT_EQ(copy.GetFridgeInventory()->CountItems(), 0);
    EXPECT_TRUE(copy.GetOwnedObjects().empty());
}

TEST_F(FamilyTest, StartingFundsComeFromTheMembersAges)
{
    FamilyImpl family(2);
    EXPECT_EQ((family.SetInitialFunds(), family.GetFunds()), 33000);
    Join(family, 0, kBabyDays);
    Join(family, 1, kChildDays);
    Join(family, 2, kYoungAdultDays);
    Join(family, 3, kElderDays);
    family.SetInitialFunds();
    EXPECT_EQ(family.GetFunds(), 33000 + 500 + 1000 + 2000 + 2000);
}

TEST_F(FamilyTest, MergedLiquiditiesTakeAShareOfTheOtherHousehold)
{
    FamilyImpl a(1);
    FamilyImpl b(2);
    Neighbor* selected = Join(a, 0, kAdultDays);
    services.selectedRecord = selected;
    services.netWorth[&a] = 1000;
    services.netWorth[&b] = 3000;
    // b has no members: no share.
    EXPECT_EQ(a.GetMergedFamiliesLiquidities(&a, &b), 1000);
    Join(b, 1, kAdultDays);
    Join(b, 2, kAdultDays);
    EXPECT_EQ(a.GetMergedFamiliesLiquidities(&a, &b), 1150);
    // The selected household second: a tenth of the first's worth and its
    // own funds per member.
    b.SetFunds(500, nullptr);
    EXPECT_EQ(a.GetMergedFamiliesLiquidities(&b, &a), 300);
    selected->SetFamily(&b);
    EXPECT_EQ(a.GetMergedFamiliesLiquidities(&a, &b), 100 + 250);
    services.selectedRecord = nullptr;
    EXPECT_EQ(a.GetMergedFamiliesLiquidities(&a, &b), 0);
}

TEST_F(FamilyTest, TotalsAddTheDeadOfThePlayersHousehold)
{
    FamilyImpl family(1);
    Join(family, 0, kAdultDays); // completed wishes: the record's id, 1
    Join(family, 2, kAdultDays); // 3
    services.dead = {{2.5f, 4, 6, true}};
    EXPECT_EQ(family.GetCompletedWishesTotalCount(), 1 + 3 + 6);
    EXPECT_EQ(family.GetCompletedLifetimeWishCount(), 1);
    EXPECT_FLOAT_EQ(family.GetCompletedLifetimeHappinessPointsTotalCount(), 500.0f + 500.0f + 2.5f);
    services.neighborhood = false;
    EXPECT_EQ(family.GetCompletedWishesTotalCount(), 0);
}

TEST_F(FamilyTest, BabiesGetTheirCaregivers)
{
    FamilyImpl family(1);
    Neighbor* teen = Join(family, 0, kTeenDays);
    Neighbor* child = Join(family, 1, kChildDays);
    Neighbor* baby = Join(family, 2, kBabyDays);
    family.RefreshCaregivers();
    EXPECT_EQ(teen->mBabiesUnderCare.count(baby->GetGUID()), 1u);
    EXPECT_TRUE(child->mBabiesUnderCare.empty());
    family.UpdateCaregivers(teen, false);
    EXPECT_TRUE(teen->mBabiesUnderCare.empty());
}

TEST_F(FamilyTest, PlayerStatisticsAndTheRegistrysView)
{
    PlayerFamilyImpl player(7);
    EXPECT_TRUE(player.SetStatValue(24, 99));
    EXPECT_FALSE(player.SetStatValue(25, 1));
    EXPECT_EQ(player.GetStatValue(24), 99);
    EXPECT_EQ(player.GetStatValue(-1), 0);
    const short sentinel = 5;
    const short* cell = &sentinel;
    EXPECT_FALSE(player.GetStatRef(25, &cell));
    EXPECT_EQ(cell, nullptr);
    EXPECT_FALSE(player.GetStatRef(0, nullptr));
    FamilyImpl ordinary(7);
    cell = &sentinel;
    EXPECT_FALSE(ordinary.GetStatRef(0, &cell));
    EXPECT_EQ(cell, &sentinel);

    Neighbor* record = Join(player, 0, kAdultDays);
    TownObjectServices town;
    short* at = town.GetHouseholdStatRef(record, 24);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(*at, 99);
    EXPECT_EQ(town.GetHouseholdStatRef(record, 30), nullptr);
    TownPlacementServices placement;
    player.AddOwnedObject(12);
    EXPECT_TRUE(placement.CheckForOwnedObject(&player, 12));
    EXPECT_FALSE(placement.CheckForOwnedObject(&player, 13));
    EXPECT_FALSE(placement.CheckForOwnedObject(nullptr, 12));
    player.ClearFamily();
    EXPECT_EQ(player.GetStatValue(24), 0);
}

TEST_F(FamilyTest, LotObjectsThatDoNotFitAreSoldAndAllAreKilled)
{
    FamilyImpl family(1);
    family.SetHouseNumber(5);
    family.GetFamilyInventory()->SetMaxItems(2);
    services.lotHouse = 5;
    cXObject* lamp = Add();
    lamp->SetData(41, 120);
    const short bed = registry.MakeNewOutOfWorldObject(Kind(regtest::kBedMaster), nullptr);
    auto* lead = dynamic_cast<cXMTObject*>(registry.GetXObjectFromID(bed));
    std::vector<cXObject*> tiles;
    for (cXMTObject* tile = lead->GetFirstMultiTileObject(); tile; tile = tile->GetNextMultiTileObject())
    {
        tile->SetData(kFieldUserFlags, 2);
        tiles.push_back(tile);
    }
    cXObject* vase = Add(regtest::kVase);
    vase->SetData(41, 80);
    cXObject* fixed = Add();
    fixed->SetData(kFieldUserFlags, 0);
    services.lotObjects = {lamp, tiles[1], tiles[0], vase, fixed};

    int movable = 0;
    int room = 0;
    EXPECT_FALSE(family.CanCopyLotObjectsToInventory(movable, room));
    EXPECT_EQ(movable, 3);
    EXPECT_EQ(room, 2);

    family.SetFunds(1000, nullptr);
    const std::vector<short> ids = {lamp->GetID(), bed, vase->GetID()};
    family.CopyLotObjectsToInventory();
    EXPECT_EQ(family.GetFamilyInventory()->CountItems(), 2);
    EXPECT_EQ(family.GetFamilyInventory()->GetItem(1)->GetItemType(), InventoryItem::kMultiTile);
    EXPECT_EQ(family.GetFunds(), 1080);
    for (short id : ids)
        EXPECT_EQ(registry.GetXObjectFromID(id), nullptr) << id;
    EXPECT_NE(registry.GetXObjectFromID(fixed->GetID()), nullptr);

    // The lot's value joins the funds, never past the cap.
    services.lotValue = 2000000000;
    family.AddMoneyForLotObjects();
    EXPECT_EQ(family.GetFunds(), 9999999);
}

// The household record -----------------------------------------------------

TEST_F(FamilyTest, RecordBytes)
{
    FamilyImpl family(7);
    family.SetHouseNumber(3);
    family.SetCreationOrder(2);
    family.SetFunds(1500, nullptr);
    family.SetPetPoints(4);
    family.SetLotValue(9000);
    family.SetFriendCount(2);
    family.SetHasPhone(true);
    family.SetHasFinishedCaf(true);
    family.AddMember(0x7000);
    Rename(family, u"Ab");
    family.AddOwnedObject(5);
    FakeResFile file;
    ASSERT_TRUE(family.SaveFamily(&file, 226));
    const Bytes inventory = {0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes expected = {
        0x00, 0x00, 0x00, 0x00, 0xE2, 0x00, 0x00, 0x00, 0x49, 0x4D, 0x41, 0x46, // block header: version 226, 'FAMI'
        0x03, 0x00, 0x00, 0x00,                                                 // house
        0x02, 0x00, 0x00, 0x00,                                                 // creation order
        0xDC, 0x05, 0x00, 0x00,                                                 // funds
        0x04, 0x00, 0x00, 0x00,                                                 // pet points
        0x28, 0x23, 0x00, 0x00,                                                 // lot value
        0x02, 0x00, 0x00, 0x00,                                                 // friends
        0x11, 0x00, 0x00, 0x00,                                                 // flags
        0x01, 0x00, 0x00, 0x00, 0x00, 0x70, 0x00, 0x00,                         // one member
        0xFF, 0xFE, 0x00, 0x41, 0x00, 0x62, 0x00, 0x00,                         // "Ab"
    };
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), inventory.begin(), inventory.end());
    const Bytes owned = {0x01, 0x00, 0x00, 0x00, 0x05, 0x00};
    expected.insert(expected.end(), owned.begin(), owned.end());
    EXPECT_EQ(Stored(file, 7), expected);

    FamilyImpl back(0);
    ASSERT_TRUE(back.LoadFamily(&file, 7));
    EXPECT_EQ(back.GetFamilyNumber(), 7);
    EXPECT_EQ(back.GetFunds(), 1500);
    EXPECT_EQ(back.GetFlags(), 0x11u);
    EXPECT_EQ(NameOf(back), u"Ab");
    EXPECT_EQ(back.GetOwnedObjects(), std::vector<short>{5});
    FakeResFile again;
    ASSERT_TRUE(back.SaveFamily(&again, 226));
    EXPECT_EQ(Stored(again, 7), expected);
}

TEST_F(FamilyTest, TheRecordIdFollowsTheNumberAndTheClass)
{
    FakeResFile file;
    FamilyImpl none(-1);
    EXPECT_FALSE(none.SaveFamily(&file, 226));
    EXPECT_TRUE(file.mEntries.empty());

    FamilyImpl seven(7);
    PlayerFamilyImpl player(7);
    player.SetStatValue(0, 0x0102);
    player.SetStatValue(24, -1);
    EXPECT_TRUE(seven.SaveFamily(&file, 226));
    EXPECT_TRUE(player.SaveFamily(&file, 226));
    const Bytes ordinary = Stored(file, 7);
    const Bytes players = Stored(file, 0x4007);
    ASSERT_EQ(players.size(), ordinary.size() + 50);
    EXPECT_EQ(players[ordinary.size()], 0x02);
    EXPECT_EQ(players[ordinary.size() + 1], 0x01);
    EXPECT_EQ(players[players.size() - 1], 0xFF);

    PlayerFamilyImpl back(0);
    ASSERT_TRUE(back.LoadFamily(&file, 7));
    EXPECT_EQ(back.GetStatValue(0), 0x0102);
    EXPECT_EQ(back.GetStatValue(24), -1);

    FamilyImpl reset(3);
    Rename(reset, u"Kept");
    EXPECT_FALSE(reset.LoadFamily(&file, -2));
    EXPECT_EQ(reset.GetFamilyNumber(), -1);
    EXPECT_EQ(NameOf(reset), u"");
}

TEST_F(FamilyTest, OlderRecordsLeaveWhatTheyDoNotHold)
{
    struct Case
    {
        int version;
        bool petPoints; // read from the record
        bool household; // household inventory read
        bool fridge;    // fridge and crafting read
        bool owned;
        bool finishedCaf; // set by the load
    };
    const Case cases[] = {
        {101, false, false, false, false, true}, {102, true, true, false, false, true},
        {115, true, true, false, false, false},  {134, true, true, false, false, false},
        {135, true, true, true, false, false},   {220, true, true, true, false, false},
        {221, true, true, true, true, false},
    };
    for (const Case& c : cases)
    {
        FamilyImpl saved(4);
        saved.SetPetPoints(11);
        saved.GetFamilyInventory()->AddTokenItem(kWood, 2, 0, 0);
        saved.GetFridgeInventory()->AddTokenItem(kTomato, 2, 0, 0);
        saved.GetCraftingInventory()->AddTokenItem(kWood, 2, 0, 0);
        saved.AddOwnedObject(9);
        FakeResFile file;
        ASSERT_TRUE(saved.SaveFamily(&file, c.version));

        FamilyImpl loaded(4);
        loaded.SetPetPoints(77);
        for (InventoryItems* inventory :
             {loaded.GetFamilyInventory(), loaded.GetFridgeInventory(), loaded.GetCraftingInventory()})
            inventory->AddTokenItem(kGem, 1, 0, 0);
        loaded.AddOwnedObject(3);
        ASSERT_TRUE(loaded.LoadFamily(&file, 4)) << c.version;
        EXPECT_EQ(loaded.GetPetPoints(), c.petPoints ? 11 : 77) << c.version;
        EXPECT_EQ(loaded.GetFamilyInventory()->GetItem(0)->GetID(), c.household ? kWood : kGem) << c.version;
        EXPECT_EQ(loaded.GetFridgeInventory()->GetItem(0)->GetID(), c.fridge ? kTomato : kGem) << c.version;
        EXPECT_EQ(loaded.GetCraftingInventory()->GetItem(0)->GetID(), c.fridge ? kWood : kGem) << c.version;
        EXPECT_EQ(loaded.GetOwnedObjects(), std::vector<short>{c.owned ? short(9) : short(3)}) << c.version;
        EXPECT_EQ(loaded.GetHasFinishedCaf(), c.finishedCaf) << c.version;
    }
}

TEST_F(FamilyTest, ANumberSignBeforeTheNameIsDropped)
{
    struct Case
    {
        std::u16string stored;
        std::u16string read;
    };
    const std::u16string longName(70, u'x');
    const Case cases[] = {
        {u"#Green", u"Green"},
        {u"Gr#een", u"Gr#een"},
        {u"#", u""},
        {u"", u""},
        {u"#" + longName, std::u16string(64, u'x')},
    };
    for (const Case& c : cases)
    {
        FamilyImpl family(2);
        Rename(family, c.stored);
        FakeResFile file;
        ASSERT_TRUE(family.SaveFamily(&file, 226));
        FamilyImpl back(2);
        ASSERT_TRUE(back.LoadFamily(&file, 2));
        EXPECT_EQ(NameOf(back), c.read);
    }
}

TEST_F(FamilyTest, AMissingOrDamagedRecordLeavesTheHouseholdAsItWas)
{
    FamilyImpl saved(4);
    saved.SetFunds(2500, nullptr);
    saved.AddMember(0x7001);
    saved.GetFamilyInventory()->AddTokenItem(kWood, 2, 0, 0);
    FakeResFile file;
    ASSERT_TRUE(saved.SaveFamily(&file, 226));
    // Cut the record inside its crafting inventory.
    const Bytes whole = Stored(file, 4);
    Memory::HandleNode* cut = Memory::HAlloc_nodbg(AudioHeap(), static_cast<int>(whole.size() - 10));
    std::copy(whole.begin(), whole.end() - 10, static_cast<unsigned char*>(cut->data));
    auto& entry = file.mEntries[{kHouseholdRecordType, 4}];
    Memory::HFree(entry.handle);
    entry.handle = cut;

    auto check = [](FamilyImpl& family) {
        EXPECT_EQ(family.GetFunds(), 700);
        EXPECT_EQ(family.GetHouseNumber(), 8);
        EXPECT_EQ(family.GetMembers().size(), 2u);
        EXPECT_EQ(NameOf(family), u"Before");
        EXPECT_EQ(family.GetFamilyInventory()->CountItems(), 1);
        EXPECT_EQ(family.GetFamilyInventory()->GetItem(0)->GetID(), kGem);
    };
    for (short number : {short(4), short(5)})
    {
        FamilyImpl family(number);
        family.SetFunds(700, nullptr);
        family.SetHouseNumber(8);
        family.AddMember(1);
        family.AddMember(2);
        Rename(family, u"Before");
        family.GetFamilyInventory()->AddTokenItem(kGem, 1, 0, 0);
        EXPECT_FALSE(family.LoadFamily(&file, number)) << number;
        check(family);
    }
}

TEST_F(FamilyTest, DamagedCountsAreRefusedWithTheirNumbers)
{
    FamilyImpl saved(4);
    saved.AddMember(0x7001);
    saved.AddOwnedObject(2);
    FakeResFile file;
    ASSERT_TRUE(saved.SaveFamily(&file, 226));
    Bytes body = Stored(file, 4);
    body.erase(body.begin(), body.begin() + kReconBlockHeaderSize);
    struct Case
    {
        std::size_t at;
        unsigned char value;
        const char* reason;
    };
    // Member count at 28, the owned-object count 6 bytes before the end.
    for (const Case& c : {Case{31, 0x80, "-2147483647 members"}, Case{28, 0x40, "64 entries stored"},
                          Case{body.size() - 3, 0xFF, "owned objects"}})
    {
        Bytes bad = body;
        bad[c.at] = c.value;
        if (c.at == 31)
            bad[28] = 0x01;
        FamilyImpl back(4);
        ReconBuffer reader(bad.data(), static_cast<int>(bad.size()), ReconBuffer::kRead);
        back.DoStream(&reader, 226);
        ASSERT_TRUE(reader.Failed()) << c.reason;
        EXPECT_NE(std::string(reader.GetReason().GetText()).find(c.reason), std::string::npos)
            << reader.GetReason().GetText();
    }
}

} // namespace

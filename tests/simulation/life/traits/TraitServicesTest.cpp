// The trait catalogue's answers to the persons: a living person's trait
// commodities follow the catalogue's conflicts, the flip-flopper's traits
// are drawn again, older records' trait blocks replace the record's traits,
// and player texts name traits.
#include "simulation/life/traits/TraitServices.h"
#include "simulation/life/services/LifeServices.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/town/record/Neighbor.h"
#include "tests/simulation/town/TraitTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Simulation;

namespace
{

// The fixture's table gives rows to the first three only; kD is used as a trait id without a row
// there.
constexpr unsigned int kA = 0x11000001;
constexpr unsigned int kB = 0x11000002;
constexpr unsigned int kC = 0x11000003;
constexpr unsigned int kD = 0x11000005;

// Installs the neighbor and commodity services globally, so that the managers of the test records
// get their trait rules from the small table below.
class TraitServices : public testing::Test
{
protected:
    TraitServices()
    {
        SetNeighborServices(&neighbors);
        SetCommodityServices(&commodities);
    }
    ~TraitServices() override
    {
        // The records are members and would otherwise outlive this body, so they are destroyed
        // here while the services are still installed.
        records.clear();
        // The text source is static and one test sets it, so it is cleared here to keep it from
        // reaching the next test.
        TraitManager::SetTextSource(nullptr);
        SetCommodityServices(nullptr);
        SetNeighborServices(nullptr);
    }
    // Ids run 700, 701 and so on, and stay unique because the list only grows during a test. The
    // returned pointer stays valid when the vector grows, since only the owning pointers move. The
    // adult age is set before the managers are made.
    Neighbor* Record()
    {
        auto record = std::make_unique<Neighbor>(static_cast<short>(700 + records.size()), nullptr);
        record->SetNeighborPersonData(Neighbor::kAgeInDays, Neighbor::GetStartingAge(Neighbor::kAgeAdult));
        record->InitializeManagers();
        records.push_back(std::move(record));
        return records.back().get();
    }
    static std::vector<CommodityKind> Traits(const Neighbor* record)
    {
        std::vector<CommodityKind> traits;
        GetCommodityManager(record)->GetTraits(traits);
        return traits;
    }

    // A lists B; C is seen from the teens (flag 4) on.
    towntest::TraitTable table{towntest::TraitTable::Row(kA, "[" + std::to_string(kB) + "]", R"(, "nameKey": 5)") +
                               "," + towntest::TraitTable::Row(kB) + "," +
                               towntest::TraitTable::Row(kC, "[]", R"(, "visible": 4)")};
    LifeNeighborServices neighbors;
    TraitCommodityServices commodities;
    std::vector<std::unique_ptr<Neighbor>> records;
};

// The conflict is listed on one side only, and the test fixes which side counts. A person holding
// A is refused B, because A's row lists B; a person holding B may still take A, because B's row
// lists nothing.
TEST_F(TraitServices, APersonsTraitsFollowTheCataloguesConflicts)
{
    CommodityManager& holderOfA = *GetCommodityManager(Record());
    ASSERT_TRUE(holderOfA.AddCommodity(static_cast<CommodityKind>(kA)));
    EXPECT_FALSE(holderOfA.AddCommodity(static_cast<CommodityKind>(kB)));
    CommodityManager& holderOfB = *GetCommodityManager(Record());
    ASSERT_TRUE(holderOfB.AddCommodity(static_cast<CommodityKind>(kB)));
    EXPECT_TRUE(holderOfB.AddCommodity(static_cast<CommodityKind>(kA)));

    EXPECT_EQ(commodities.GetAgeGroupVisible(static_cast<CommodityKind>(kC)), 4);
    EXPECT_EQ(commodities.GetAgeGroupVisible(static_cast<CommodityKind>(0x11000020)), 0) << "no row";
    EXPECT_EQ(commodities.GetMaxTraits(0x80), 0);
    EXPECT_EQ(commodities.GetMaxTraits(0x10), 5);
    SeedRand(3);
    // Many draws are made because a single one could be acceptable by luck; the failure message
    // prints the id in hex, as the constants are written.
    for (int i = 0; i < 100; ++i)
    {
        const CommodityKind drawn = commodities.GetRandomTraitFromDictionary();
        EXPECT_TRUE(IsTrait(drawn) && !IsTraitUnavailable(drawn)) << std::hex << drawn;
    }
    // The random generator is shared, so it is put back to a fixed seed for whatever runs next.
    SeedRand(1);
}

TEST_F(TraitServices, TheFlipFlopperKeepsItsTraitAndAsManyOthers)
{
    const auto flipFlopper = static_cast<CommodityKind>(kFlipFlopperTrait);
    SeedRand(5);
    Neighbor* alone = Record();
    GetCommodityManager(alone)->AddCommodity(flipFlopper);
    ShuffleTraitsForFlipFlopper(*GetCommodityManager(alone));
    const std::vector<CommodityKind> afterAlone = Traits(alone);
    EXPECT_TRUE(GetCommodityManager(alone)->HasCommodity(flipFlopper));
    EXPECT_GE(afterAlone.size(), 1u);
    EXPECT_LE(afterAlone.size(), 2u) << "one draw is made, which may add a trait";

    // B is left out on purpose: A is added first and would refuse it, failing the setup. Three
    // traits besides the flip-flopper go in and three must come out, though they may be different
    // ones.
    Neighbor* four = Record();
    for (unsigned int kind : {kFlipFlopperTrait, kA, kC, kD})
        ASSERT_TRUE(GetCommodityManager(four)->AddCommodity(static_cast<CommodityKind>(kind)));
    ShuffleTraitsForFlipFlopper(*GetCommodityManager(four));
    EXPECT_EQ(Traits(four).size(), 4u);
    EXPECT_TRUE(GetCommodityManager(four)->HasCommodity(flipFlopper));

    // Someone without the flip-flopper trait must come through the shuffle unchanged.
    Neighbor* other = Record();
    GetCommodityManager(other)->AddCommodity(static_cast<CommodityKind>(kA));
    ShuffleTraitsForFlipFlopper(*GetCommodityManager(other));
    EXPECT_EQ(Traits(other), std::vector<CommodityKind>{static_cast<CommodityKind>(kA)});
    SeedRand(1);
}

// Person records 141 to 144 carry a trait list that replaces the record's
// traits; a refused list leaves them.
TEST_F(TraitServices, AnOlderRecordsTraitBlockReplacesTheTraits)
{
    Neighbor* record = Record();
    GetCommodityManager(record)->AddCommodity(static_cast<CommodityKind>(kC));
    // A count byte of 2, then two ids of four bytes, lowest byte first: 01 00 00 11 is 0x11000001
    // (kA) and 05 00 00 11 is 0x11000005 (kD). The kC added above must be gone afterwards.
    std::vector<unsigned char> block = {0x02, 0x01, 0x00, 0x00, 0x11, 0x05, 0x00, 0x00, 0x11};
    ReconBuffer stream(block.data(), static_cast<int>(block.size()), ReconBuffer::kRead);
    GetNeighborServices().ReadLegacyTraits(record, &stream, 142);
    EXPECT_FALSE(stream.Failed());
    EXPECT_EQ(Traits(record),
              (std::vector<CommodityKind>{static_cast<CommodityKind>(kA), static_cast<CommodityKind>(kD)}));

    // The count promises three ids but only one follows, so the read runs out of bytes. The record
    // must keep its two traits, without taking over the part that could be read.
    std::vector<unsigned char> bad = {0x03, 0x01, 0x00, 0x00, 0x11};
    ReconBuffer refused(bad.data(), static_cast<int>(bad.size()), ReconBuffer::kRead);
    GetNeighborServices().ReadLegacyTraits(record, &refused, 142);
    EXPECT_TRUE(refused.Failed());
    EXPECT_EQ(Traits(record).size(), 2u);
}

TEST_F(TraitServices, PlayerTextsNameTraitsWithARowAndAText)
{
    // Static, so that the lambda can use it without a capture and the returned pointer stays
    // valid. Key 5 is the nameKey in A's row.
    static const unsigned short kText[] = {'N', 'e', 'a', 't', 0};
    TraitManager::SetTextSource([](unsigned int key) -> const unsigned short* { return key == 5 ? kText : nullptr; });
    LifeShellServices shell;
    BString2 name;
    EXPECT_TRUE(shell.GetTraitName(kA, &name));
    EXPECT_EQ(name, BString2(kText));
    // Shared by both failing lookups, so the length check at the end shows that neither wrote to
    // it.
    BString2 none;
    EXPECT_FALSE(shell.GetTraitName(kB, &none)) << "a row without text";
    EXPECT_FALSE(shell.GetTraitName(0x11000030, &none)) << "no row";
    EXPECT_EQ(none.length(), 0u);
}

} // namespace

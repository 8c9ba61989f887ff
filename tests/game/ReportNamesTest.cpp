#include "game/report/ReportText.h"

#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "tests/simulation/town/TownFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class ReportNames : public testing::Test
{
protected:
    ReportNames() { SetNeighborhood(&town); }
    ~ReportNames() override { SetNeighborhood(nullptr); }

    // A user-made tav of the town going by `first`.
    Neighbor* Made(const char16_t* first)
    {
        ObjSelector* selector = catalog.folder.AddUserSelector(0x7000 + nextUser, static_cast<short>(nextUser), false);
        ++nextUser;
        selector->SetUserName(first);
        return town.AddNewNeighbor(selector);
    }

    CompiledCatalog catalog{""};
    Neighborhood town;
    int nextUser = 1;
};

// Held or not, a tav goes by the same word: its first name when no other
// neighbour has it, its GUID when one does or it has none.
TEST_F(ReportNames, AHeldTownNamesEachTavAsTheScanDoes)
{
    Neighbor* ann = Made(u"Ann");
    Neighbor* otherAnn = Made(u"Ann");
    Neighbor* bob = Made(u"Bob");
    Neighbor* nameless = Made(u"");
    Neighbor* spaced = Made(u"Mary Jo");
    struct Case
    {
        const Neighbor* record;
        std::string want;
    };
    const std::vector<Case> cases = {
        {ann, "UserDefined-00007001"},
        {otherAnn, "UserDefined-00007002"},
        {bob, "Bob"},
        {nameless, "UserDefined-00007004"},
        {spaced, "Mary_Jo"},
        {nullptr, "none"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GameReport::NameOf(c.record), c.want);
        const GameReport::TownNamesHeld held;
        EXPECT_EQ(GameReport::NameOf(c.record), c.want) << "held";
    }
    // A hold keeps the word it first gave a tav; one made after a rename
    // finds the new name, and the outer one answers again once it goes.
    const GameReport::TownNamesHeld outer;
    const std::string before = GameReport::NameOf(otherAnn);
    const char* bobs = GameReport::NameOf(bob);
    ann->GetSelector()->SetUserName(u"Cleo");
    {
        const GameReport::TownNamesHeld inner;
        EXPECT_EQ(std::string(GameReport::NameOf(otherAnn)), "Ann");
    }
    EXPECT_EQ(GameReport::NameOf(otherAnn), before);
    // Words handed out stay readable while the hold names more tavs.
    for (int i = 0; i < 40; ++i)
        GameReport::NameOf(Made(u"Dee"));
    EXPECT_STREQ(bobs, "Bob");
}

} // namespace

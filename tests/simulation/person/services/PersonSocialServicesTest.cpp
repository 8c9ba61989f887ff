// A tree's moodlets reach the person record's own moodlet manager.
#include "simulation/person/services/PersonSocialServices.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/person/PersonManagers.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/person/MoodletTable.h"
#include "tests/simulation/person/PersonFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace Simulation;
using namespace Simulation::Moodlets;
using persontest::MoodletTable;

// The number written into the call's name byte and looked up again in the manager, so the table
// row loaded by the fixture has to carry the same one.
constexpr MoodletNames kComfy = 32;
constexpr short kIdleTree = 4096;

// Packs one call's seven values into the block in their order, one byte each, so a value outside 0
// to 255 would lose its high bits. Whatever else the block holds stays zero.
XPrimParam Moodlet(int operation, int name, int intensity, int duration)
{
    XPrimParam block{};
    const int bytes[] = {operation, name, 3, 2, intensity, duration, 0};
    for (int i = 0; i < 7; ++i)
        block.bytes[i] = static_cast<std::uint8_t>(bytes[i]);
    return block;
}

class TreeMoodlets : public persontest::Persons
{
protected:
    TreeMoodlets()
    {
        // The services go in before the person is made, and the moodlet row and the idle tree are
        // there before Reset puts the person on that tree, which is where Run takes its element
        // from.
        simulator.Init();
        InstallPersonNeighborServices();
        InstallPersonSocialServices();
        Events::CreateEventManager();
        table.Load({MoodletTable::Row(kComfy, 10, 5, 60)});
        treetest::TreeSpec idle;
        idle.nodes = {treetest::Node(treetest::kTrue, treetest::T, treetest::F)};
        trees.Add(kIdleTree, idle);
        person = AddPerson(41);
        person->TreeTav::Reset(&trees, kIdleTree);
        record = person->GetNeighbor();
    }
    ~TreeMoodlets() override
    {
        // The person goes while the event manager and the services are still in place. The two
        // service pointers outlive the fixture, so they are cleared for the next test.
        registry.KillAllObjects();
        records.clear();
        Events::DestroyEventManager();
        SetObjectSocialServices(nullptr);
        SetNeighborServices(nullptr);
    }
    int Run(XPrimParam block) { return person->TryElement(person->GetCurElem(), 74, &block); }
    MoodletManager& Manager() { return *GetMoodletManager(record); }

    AlarmManager alarms;
    MoodletTable table;
    treetest::TestBehavior trees;
    cXPerson* person = nullptr;
    Neighbor* record = nullptr;
};

TEST_F(TreeMoodlets, AddTestAdjustAndRemove)
{
    person->SetTemp(1, 25);
    person->SetTemp(2, 10);
    EXPECT_EQ(Run(Moodlet(2, kComfy, 0, 0)), 0);
    // The values come through the person's temps, not from the bytes themselves: bytes of 2 and 3
    // end up as the 25 of temp 1 and as 600, sixty times the 10 of temp 2.
    ASSERT_EQ(Run(Moodlet(0, kComfy, 2, 3)), 1);
    const MoodletInstance* held = Manager().GetElement(kComfy);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->mEffectValue, 25);
    EXPECT_EQ(held->mTimeLeft, 600);
    EXPECT_EQ(held->mOrigin, 3u);
    EXPECT_EQ(Run(Moodlet(2, kComfy, 0, 0)), 1);

    person->SetTemp(0, 50);
    EXPECT_EQ(Run(Moodlet(3, kComfy, 0, 0)), 1);
    // After the removal both the test and the adjustment answer 0, so adjusting does not add a
    // missing moodlet.
    EXPECT_EQ(Run(Moodlet(1, kComfy, 0, 0)), 1);
    EXPECT_EQ(Run(Moodlet(2, kComfy, 0, 0)), 0);
    EXPECT_EQ(Run(Moodlet(3, kComfy, 0, 0)), 0);
}

} // namespace

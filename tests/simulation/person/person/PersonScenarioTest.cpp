// A person of the disc's own content lives a few game hours through the
// simulator and is deleted.
#include "engine/core/EEngine.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/person/person/PersonLots.h"
#include "tests/simulation/person/PersonFixture.h"

#include <fstream>
#include <sstream>

namespace
{

constexpr unsigned int kContentPerson = 241115136;

std::string ContentObjects()
{
    std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/binaries/allobjects.odf.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every place lies on lot 5.
class OneLot : public WorldGrid
{
public:
    int GetLotIDAt(const EVec3&) const override { return 5; }
};

class Scenario : public persontest::Persons
{
protected:
    Scenario()
    {
        SetWorldGrid(&grid);
        SetLotsLayout(&lots);
    }
    ~Scenario() override
    {
        _dt = mSavedDt;
        SetLotsLayout(nullptr);
        SetWorldGrid(nullptr);
    }
    // Frames of one tick's length until the simulator has run `ticks` more
    // ticks, the town's clock following; false when it stops advancing.
    bool RunTicks(int ticks)
    {
        const int target = simulator.GetTicks() + ticks;
        for (int frames = 0; simulator.GetTicks() < target; ++frames)
        {
            if (frames > 4 * ticks)
                return false;
            const int before = simulator.GetTicks();
            _dt = cSimulator::kTickMs / 1000.0f;
            simulator.Simulate();
            town.SetNowSeconds(town.NowSeconds() + static_cast<unsigned int>(simulator.GetTicks() - before));
        }
        return true;
    }

    float mSavedDt = _dt;
    OneLot grid;
    LotsLayout lots;
};

} // namespace

TEST_F(Scenario, AContentPersonLivesAFewHoursAndLeavesNothingBehind)
{
    cattest::Catalog content{ContentObjects()};
    ObjSelector* kind = content.Guid(kContentPerson);
    ASSERT_NE(kind, nullptr);
    ASSERT_TRUE(kind->GetIsPerson());

    Neighbor record(12, kind);
    town.AddNeighbor(&record);
    auto* person = dynamic_cast<cXPerson*>(registry.ConstructObject(kind, nullptr));
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(kind->mpLivePerson, person);
    const short id = registry.AddObject(person, 0);
    ASSERT_NE(id, 0);
    person->SetPersonData(cXPerson::kRecordIdEntry, 12);
    person->Initialize();
    EXPECT_EQ(record.GetPerson(), person);
    // The kind brings no behaviour: its machine waits every tick.
    person->SetNoMainTreeTav(true);
    Stand(person, 3, 3);
    person->UpdateAndRegisterLot(person->GetLocationVec(), true);
    AbstractLot* lot = lots.GetLot(5);
    EXPECT_EQ(lot->GetTavs(), (std::vector<cXObject*>{person}));
    EXPECT_EQ(person->GetData(kFieldLotID), 5);
    person->PostInit();
    EXPECT_EQ(spawner.GetSpawned(), (std::vector<cXObject*>{person}));
    registry.SetTavFlag(id, ObjectModule::kSimulated, true);
    town.log.Clear();

    simulator.Init();
    simulator.ReleasePause();
    ASSERT_FALSE(simulator.IsPausedAtAll());
    // A few game hours.
    const int ticks = 3 * 3600;
    const int first = simulator.GetTicks();
    ASSERT_TRUE(RunTicks(ticks));
    EXPECT_EQ(person->GetPersonData(cXPerson::kStepCountEntry), ticks);
    // The person sees the ticks first .. first + ticks - 1; the first
    // update comes 60 ticks after its initialisation at tick 0.
    EXPECT_EQ(town.log.Count("UpdateCommodities"), (first + ticks - 1) / 60);
    EXPECT_EQ(town.log.Count("UpdateAge"), ticks);
    EXPECT_EQ(town.log.Count("AutoSatisfyCommodities"), 0);

    // Paused: the record does not age and the cool moodlet is left alone.
    town.log.Clear();
    simulator.Pause();
    _dt = cSimulator::kTickMs / 1000.0f;
    simulator.Simulate();
    EXPECT_EQ(town.log.Count("UpdateAge"), 0);
    EXPECT_EQ(town.log.Count("AddMoodlet 34 0"), 0);
    EXPECT_EQ(town.log.Count("RemoveMoodlet 34"), 0);
    simulator.Resume();

    // Unspawned and unselectable: no tree, auto-satisfied at most once a
    // minute.
    spawner.UnregisterTav(person);
    town.log.Clear();
    ASSERT_TRUE(RunTicks(180));
    EXPECT_EQ(town.log.Count("AutoSatisfyCommodities"), 3);
    EXPECT_EQ(town.log.Count("UpdateCommodities"), 0);
    EXPECT_EQ(town.log.Count("UpdateMood"), 0);
    // Nor the rest of the full step that runs the person's tree.
    EXPECT_EQ(town.log.Count("UpdateOpportunityManager"), 0);

    person->PostInit();
    registry.KillObject(id);
    EXPECT_TRUE(spawner.GetSpawned().empty());
    EXPECT_TRUE(lot->GetTavs().empty());
    EXPECT_EQ(kind->mpLivePerson, nullptr);
    EXPECT_EQ(record.GetPerson(), nullptr);
}

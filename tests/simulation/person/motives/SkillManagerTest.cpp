// A record's skills: rows from the skill table, levels from points, who may
// learn what, and the skills' part of the record's save.
#include "simulation/person/motives/SkillManager.h"
#include "engine/resource/EResourceManager.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/town/record/Neighbor.h"
#include "tests/simulation/person/SkillTable.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace Simulation;
using namespace Simulation::Skills;

namespace
{

// Listens on the event bus and keeps each event's id and sub id in order of arrival, so a test can
// check both what was announced and in which sequence. The event's parameters are ignored.
struct LevelUps : Events::EventListener
{
    int ProcessEvent(Events::EventID id, unsigned int subId, const Events::EventNotifyParams&) override
    {
        // The ids are cast to int so that the list compares directly with pairs of plain numbers.
        events.push_back({static_cast<int>(id), static_cast<int>(subId)});
        return 1;
    }
    std::vector<std::pair<int, int>> events;
};

// Shared setup for the skill tests. The table member is built before the constructor body runs and
// is destroyed after the destructor body, so the skill rows outlive the records made during a
// test.
class Skills : public testing::Test
{
protected:
    Skills()
    {
        // Services and the event manager have to exist before Record() is called, because
        // InitializeManagers and later point changes run against them.
        InstallPersonNeighborServices();
        Events::CreateEventManager();
    }
    ~Skills() override
    {
        // Records go first. Left to normal member destruction they would die after this body, when
        // the event manager and the neighbor services have already been taken away.
        records.clear();
        Events::DestroyEventManager();
        SetNeighborServices(nullptr);
    }

    // A record of an age (an age flag), with its managers.
    Neighbor* Record(int ageFlag = Neighbor::kAgeAdult)
    {
        // Ids run 900, 901 and so on from the number of records held. Nothing is removed during a
        // test, so two records of the same test never share an id.
        auto record = std::make_unique<Neighbor>(static_cast<short>(900 + records.size()), nullptr);
        // Age is stored in days, so the flag is turned into the first day of that age. It is set
        // before the managers are made.
        record->SetNeighborPersonData(Neighbor::kAgeInDays, Neighbor::GetStartingAge(ageFlag));
        record->InitializeManagers();
        records.push_back(std::move(record));
        // The fixture owns the record. The pointer stays valid when more records are added, since
        // growing the vector moves the unique_ptr and not the Neighbor.
        return records.back().get();
    }
    // Dereferences without a check, so the record must already have its managers, as those from
    // Record() do.
    static SkillManager& Manager(Neighbor* record) { return *GetSkillManager(record); }

    // Athletic: ten levels of 100, children up to 5. Cooking: five levels,
    // not for children, learns faster with Logic. Logic and Writing: ten
    // levels of 100. Fishing's maximum of 11 and Gardening's children's
    // maximum above its maximum leave them without rows, and a second
    // Athletic row is not read.
    persontest::SkillTable table{
        persontest::SkillTable::Row(kAthletic, 10, 5, 100) + "," +
        persontest::SkillTable::Row(kCooking, 5, 0, 100,
                                    R"(, "logic": 1, "age1": 1, "age2": 1, "age3": 1, "age4": 1, "category5": 1)") +
        "," + persontest::SkillTable::Row(kLogic, 10, 10, 100) + "," +
        persontest::SkillTable::Row(kWriting, 10, 10, 100, R"(, "category0": 1, "category6": 1)") + "," +
        persontest::SkillTable::Row(kFishing, 11, 5, 100) + "," + persontest::SkillTable::Row(kGardening, 5, 6, 100) +
        "," + persontest::SkillTable::Row(kAthletic, 10, 10, 7)};
    std::vector<std::unique_ptr<Neighbor>> records;
};

// Covers three ways to end up without a row: a maximum of 11, a children's maximum of 6 above a
// maximum of 5, and Charisma, which the table never mentions.
TEST_F(Skills, RowsTheTableRefusesLeaveTheSkillWithoutARow)
{
    EXPECT_NE(SkillManager::GetSkillQData(kAthletic), nullptr);
    // The second Athletic row asks 7 points a level, so 100 here tells the two rows apart.
    EXPECT_EQ(SkillManager::GetSkillQData(kAthletic)->levelPoints[0], 100) << "the first Athletic row is read";
    EXPECT_EQ(SkillManager::GetSkillQData(kFishing), nullptr);
    EXPECT_EQ(SkillManager::GetSkillQData(kGardening), nullptr);
    EXPECT_EQ(SkillManager::GetSkillQData(kCharisma), nullptr);

    SkillManager& skills = Manager(Record());
    for (int skill : {kFishing, kGardening, kCharisma})
    {
        // A skill without a row still has an object, but it reports id 100 instead of its own
        // number. Its maximum level falls back to 10, yet points given to it are dropped.
        EXPECT_EQ(skills.GetSkill(skill)->GetSkillID(), 100) << skill;
        EXPECT_EQ(skills.GetMaximumLevel(skill), 10) << skill;
        skills.AddSkillPoints(skill, 500.0f, false, false);
        EXPECT_EQ(skills.GetSkill(skill)->GetPoints(), 0.0f) << skill << " gains nothing";
        EXPECT_EQ(skills.GetCurrentLevel(skill), 0) << skill;
    }
    // Skill numbers outside 0 to 13.
    for (int skill : {-1, 14})
    {
        // Outside the range there is no object at all, so callers of GetSkill must expect null.
        // The level queries answer with the same defaults as for a skill without a row.
        EXPECT_EQ(skills.GetSkill(skill), nullptr);
        EXPECT_EQ(skills.GetMaximumLevel(skill), 10);
        EXPECT_EQ(skills.GetCurrentLevel(skill), 0);
        EXPECT_EQ(skills.GetCurrentLevelProgress(skill), 0);
        // Nothing is left to compare afterwards; the call just has to return for a number that has
        // no skill.
        skills.AddSkillPoints(skill, 5.0f, false, false);
    }
    // Categories come back as a bit mask with category n at bit n. Cooking's category5 gives 32,
    // and Writing's category0 and category6 give 1 + 64 = 65.
    EXPECT_EQ(skills.GetCategory(kCooking), 1 << 5);
    EXPECT_EQ(skills.GetCategory(kWriting), 1 | 1 << 6);
    // Age flag n of the row sits at bit n + 1. Cooking's age1 to age4 fill bits 2 to 5, which is
    // 0x3C; Athletic also has the children's bit 1, which makes 0x3E.
    EXPECT_EQ(skills.GetAvailableAgeGroup(kAthletic), 0x3E);
    EXPECT_EQ(skills.GetAvailableAgeGroup(kCooking), 0x3C);
}

// Points added in steps: the level, the progress inside it, and the points
// kept (never below 0, never above the total for the maximum).
TEST_F(Skills, LevelsAndProgressFollowThePoints)
{
    // One step: the amount to add, then the points, level and progress expected after it. Steps
    // build on each other, so their order matters.
    struct Case
    {
        float add;
        float points;
        int level;
        int progress;
    };
    // From 50, adding -80 stops at 0. From 250, adding 749.5 gives 999.5: nine full levels and
    // 99.5 of the next 100, with progress cut down to 99. Adding 5000 stops at 10 * 100 = 1000.
    // After that even -20 changes nothing, because a skill at its maximum takes no more changes
    // through this call.
    const Case cases[] = {
        {0.0f, 0.0f, 0, 0},      {50.0f, 50.0f, 0, 50},   {-80.0f, 0.0f, 0, 0},      {100.0f, 100.0f, 1, 0},
        {150.0f, 250.0f, 2, 50}, {749.5f, 999.5f, 9, 99}, {5000.0f, 1000.0f, 10, 0}, {-20.0f, 1000.0f, 10, 0},
    };
    // A single manager serves all steps, so each one starts from the points the previous one left.
    SkillManager& skills = Manager(Record());
    for (const Case& c : cases)
    {
        skills.AddSkillPoints(kAthletic, c.add, false, false);
        EXPECT_EQ(skills.GetSkill(kAthletic)->GetPoints(), c.points) << c.add;
        EXPECT_EQ(skills.GetCurrentLevel(kAthletic), c.level) << c.add;
        EXPECT_EQ(skills.GetCurrentLevelProgress(kAthletic), c.progress) << c.add;
    }
    // Only Athletic was given points, so the thirteen skills still at zero are not counted.
    EXPECT_EQ(skills.GetNumberOfSkillsPocessed(), 1);
}

TEST_F(Skills, AChildStopsAtTheChildrensMaximumAndKeepsItsPointsGrowingUp)
{
    Neighbor* record = Record(Neighbor::kAgeChild);
    SkillManager& skills = Manager(record);
    // The limit depends on the record's age: the row allows 10 levels, but a child gets the
    // children's maximum of 5. At 100 points a level, the 800 points added next are cut to 500.
    EXPECT_EQ(skills.GetMaximumLevel(kAthletic), 5);
    skills.AddSkillPoints(kAthletic, 800.0f, false, false);
    EXPECT_EQ(skills.GetSkill(kAthletic)->GetPoints(), 500.0f);
    EXPECT_EQ(skills.GetCurrentLevel(kAthletic), 5);
    skills.AddSkillPoints(kAthletic, 10.0f, false, false);
    EXPECT_EQ(skills.GetSkill(kAthletic)->GetPoints(), 500.0f) << "at the maximum nothing is added";
    // Cooking is not open to children.
    EXPECT_FALSE(skills.CanTakeClass(kCooking));
    // Cooking does have a row, so this is a different refusal from that of a skill without one:
    // its children's maximum is 0 and its age mask leaves children out.
    skills.AddSkillPoints(kCooking, 100.0f, false, false);
    EXPECT_EQ(skills.GetSkill(kCooking)->GetPoints(), 0.0f);

    // Only the record's age changes and the manager is not told. The new maximum shows at once
    // because it is worked out from the record when asked for, while the 500 points stay. Adding
    // 150 makes 650, which is level 6.
    record->SetNeighborPersonData(Neighbor::kAgeInDays, Neighbor::GetStartingAge(Neighbor::kAgeTeen));
    EXPECT_EQ(skills.GetMaximumLevel(kAthletic), 10);
    EXPECT_EQ(skills.GetCurrentLevel(kAthletic), 5);
    skills.AddSkillPoints(kAthletic, 150.0f, false, false);
    EXPECT_EQ(skills.GetCurrentLevel(kAthletic), 6);
    EXPECT_TRUE(skills.CanTakeClass(kCooking));
    EXPECT_FALSE(skills.CanTakeClass(kFishing)) << "no row, no age group";
}

TEST_F(Skills, MultipliersScaleWhatIsAddedWithTheMultiplierOnly)
{
    SkillManager& skills = Manager(Record());
    EXPECT_EQ(skills.GetSkillMultiplier(kCooking), 1.0f);
    // The change is added to the multiplier and does not replace it: 1.0 + 0.25 = 1.25. The third
    // argument of AddSkillPoints decides whether it applies, so 40 points become 50 with it, and
    // the next 40 go in unscaled for a total of 90.
    skills.ChangeSkillMultiplier(kCooking, 0.25f);
    skills.AddSkillPoints(kCooking, 40.0f, true, false);
    EXPECT_EQ(skills.GetSkill(kCooking)->GetPoints(), 50.0f);
    skills.AddSkillPoints(kCooking, 40.0f, false, false);
    EXPECT_EQ(skills.GetSkill(kCooking)->GetPoints(), 90.0f);

    // Cooking learns faster with Logic: 0.025 a Logic level.
    const float before = skills.GetSkill(kCooking)->ComputeMultiplier();
    // 400 points put Logic at level 4, and 4 * 0.025 = 0.1. The check is made against the earlier
    // value because Cooking still carries the 0.25 added above.
    skills.AddSkillPoints(kLogic, 400.0f, false, false);
    EXPECT_FLOAT_EQ(skills.GetSkill(kCooking)->ComputeMultiplier(), before + 0.1f);
    EXPECT_EQ(skills.GetSkill(kWriting)->ComputeMultiplier(), 1.0f) << "Writing is not boosted";
}

// What passive influences give is points an hour for the hours passed,
// with the learning multiplier.
TEST_F(Skills, PassiveGainsAreWorthTheHoursPassed)
{
    Neighbor* record = Record();
    Manager(record).ChangeSkillMultiplier(kWriting, 0.5f);
    PersonTownServices town;
    town.HandlePassiveSkillIncrements(record, {SkillIncrement{kWriting, 12}, SkillIncrement{kCharisma, 12}}, 0.5f);
    // 12 points an hour for half an hour is 6, and the multiplier of 1.0 + 0.5 turns that into 9.
    EXPECT_EQ(Manager(record).GetSkill(kWriting)->GetPoints(), 9.0f);
    EXPECT_EQ(Manager(record).GetSkill(kCharisma)->GetPoints(), 0.0f) << "no row";
    // A null record must be tolerated; the call only has to come back.
    town.HandlePassiveSkillIncrements(nullptr, {SkillIncrement{kWriting, 12}}, 1.0f);
}

TEST_F(Skills, ALevelUpIsAnnouncedOnTheBus)
{
    LevelUps listener;
    Events::GetEventManager()->AddEvent(&listener, Events::kEventSkillLevel, Events::kAnySubId);
    Events::GetEventManager()->AddEvent(&listener, static_cast<Events::EventID>(46), Events::kAnySubId);
    SkillManager& skills = Manager(Record());
    // 50 points stay below the first level, so no event may be sent.
    skills.AddSkillPoints(kWriting, 50.0f, false, false);
    EXPECT_TRUE(listener.events.empty());
    skills.AddSkillPoints(kWriting, 250.0f, false, false);
    skills.AddSkillPoints(kAthletic, 2000.0f, false, false);
    // The sub id is the skill. Writing climbs from level 0 to 3 in one call and still sends one
    // event, not three. Athletic is cut to 1000 points, its top level, and sends 46 after its 32;
    // Writing, which stops short of the top, sends no 46.
    EXPECT_EQ(listener.events, (std::vector<std::pair<int, int>>{{32, kWriting}, {32, kAthletic}, {46, kAthletic}}));
    // The listener is a local of this test, while the event manager lives until the fixture's
    // destructor, so it must be taken off the bus before it goes out of scope.
    Events::GetEventManager()->RemoveEvents(&listener);
}

// The skills' save: fourteen floats, then (from version 172) the flag map.
TEST_F(Skills, TheSaveRecordKeepsPointsAndFlags)
{
    SkillManager& skills = Manager(Record());
    skills.AddSkillPoints(kAthletic, 250.0f, false, false);
    skills.AddSkillPoints(kWriting, 1.5f, false, false);
    skills.SetFlag(3, true);

    // Athletic 250.0 first, Writing 1.5 last, then one flag: skill 3 set.
    std::vector<unsigned char> expected(65, 0);
    // Values are stored low byte first. 250.0 is 0x437A0000, so 0x7A and 0x43 land at offsets 2
    // and 3; 1.5 is 0x3FC00000. The flag map starts at 56 with a four-byte count, then a four-byte
    // skill number at 60 and a one-byte value at 64, which makes 65 bytes.
    const std::pair<int, unsigned char> set[] = {
        {2, 0x7A}, {3, 0x43}, {4 * kWriting + 2, 0xC0}, {4 * kWriting + 3, 0x3F}, {56, 0x01}, {60, 0x03}, {64, 0x01},
    };
    for (const auto& [at, byte] : set)
        expected[static_cast<std::size_t>(at)] = byte;

    // The eight spare bytes let a save that grew too long show up as a wrong position instead of a
    // failed write.
    std::vector<unsigned char> bytes(expected.size() + 8, 0xEE);
    ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
    skills.DoStream(&writer, 172);
    ASSERT_FALSE(writer.Failed());
    ASSERT_EQ(writer.GetPosition(), static_cast<int>(expected.size()));
    bytes.resize(expected.size());
    EXPECT_EQ(bytes, expected);

    SkillManager& copy = Manager(Record());
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    copy.DoStream(&reader, 172);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(copy.GetSkill(kAthletic)->GetPoints(), 250.0f);
    // Levels are not in the save; 250 points read back are enough to give level 2 again.
    EXPECT_EQ(copy.GetCurrentLevel(kAthletic), 2);
    EXPECT_EQ(copy.GetSkill(kWriting)->GetPoints(), 1.5f);
    EXPECT_EQ(copy.GetFlags(), (std::map<int, bool>{{3, true}}));

    // Older records: no flag map before 172, no skills before 137.
    struct Version
    {
        int version;
        int size;
    };
    // Fourteen floats of four bytes make 56. Versions 171 and 137 write just those, and 136 writes
    // nothing.
    for (const Version v : {Version{171, 56}, Version{137, 56}, Version{136, 0}})
    {
        // A default-built buffer has no bytes behind it; its position still advances, so it
        // measures how long the save would be.
        ReconBuffer counter;
        skills.DoStream(&counter, v.version);
        EXPECT_EQ(counter.GetPosition(), v.size) << v.version;
    }
}

TEST_F(Skills, ABadSaveRecordFailsTheStream)
{
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> notANumber(56, 0);
    // These two bytes make the first float 0x7FC00000, which is a NaN.
    notANumber[2] = 0xC0;
    notANumber[3] = 0x7F;
    std::vector<unsigned char> hugeCount(60, 0);
    // Offset 59 is the top byte of the flag count, so the count reads 0x7F000000 while no bytes
    // follow it.
    hugeCount[59] = 0x7F;
    std::vector<unsigned char> negativeCount(60, 0xFF);
    // Clearing the fourteen floats leaves the count of -1 as the one thing wrong with this record.
    std::memset(negativeCount.data(), 0, 56);
    // The 30-byte case holds seven whole floats and half of the eighth, so reading stops inside
    // the points, before any flag count.
    const Case cases[] = {
        {"points that are no number", notANumber},
        {"a record cut short", std::vector<unsigned char>(30, 0)},
        {"a flag count the bytes cannot hold", hugeCount},
        {"a negative flag count", negativeCount},
    };
    for (const Case& c : cases)
    {
        SkillManager& skills = Manager(Record());
        // The reader takes a pointer to writable bytes, and the case is const, so it works on a
        // copy.
        std::vector<unsigned char> bytes = c.bytes;
        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        skills.DoStream(&reader, 172);
        EXPECT_TRUE(reader.Failed()) << c.what;
        EXPECT_TRUE(skills.GetFlags().empty()) << c.what;
    }
}

// A record keeps the skill manager it was made with; the record's save
// carries the skills between the moodlets and the careers.
TEST_F(Skills, TheRecordSavesItsSkills)
{
    Neighbor* record = Record();
    Manager(record).AddSkillPoints(kLogic, 320.0f, false, false);
    std::vector<unsigned char> bytes =
        recordtest::WriteRecord([&](ReconBuffer* buffer) { record->DoStream(buffer, 218); });
    // Stops here if writing reported a failure, so that the load is not judged on bad bytes.
    ASSERT_FALSE(HasFailure());

    Neighbor* copy = Record();
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    // Reading must use the version the bytes were written with, since the version decides which
    // parts are expected.
    copy->DoStream(&reader, 218);
    ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
    EXPECT_EQ(Manager(copy).GetSkill(kLogic)->GetPoints(), 320.0f);
    EXPECT_EQ(Manager(copy).GetCurrentLevel(kLogic), 3);
}

} // namespace

namespace
{

// One row as the disc's writer lays it out, byte for byte, and what the
// parse keeps of it.
TEST(SkillsData, TheRowsBytes)
{
    // A plain test without the fixture, so no skill table is installed for it. Fields left unset,
    // such as the points for each level, take the row type's own defaults.
    tavsdisc::SkillsDataSourceRow logic;
    logic.id = 7;
    logic.categories[0] = true;
    logic.categories[5] = true;
    logic.logicBoost = true;
    logic.maxLevel = 10;
    logic.childMaxLevel = 5;
    logic.ages[0] = false;
    logic.icon = "SKILL_ICON_LOGIC";
    logic.nameKey = 0x4D0B0D4E;
    logic.descriptionKey = 0x4D0B0D4F;
    tavsdisc::CompiledTableSet compiled;
    ASSERT_TRUE(compiled.Compile(tavsdisc::SkillsDataSource({logic}))) << compiled.Error();
    const ERQTable<SkillsDataRow> table(compiled.Tables().getTable(SkillsDataRow::kTableName));
    ASSERT_EQ(table.rowCount(), 1u);
    // The bytes are taken straight from the compiled image at the row's offset, not through the
    // row's accessors, so a wrong layout cannot be hidden by a matching mistake in reading.
    const unsigned int at = table[0].Offset();
    std::vector<unsigned char> bytes;
    for (unsigned int i = 0; i < SkillsDataRow::kSize; ++i)
        bytes.push_back(compiled.Image().U8(at + i));
    // Numbers here are stored high byte first, the opposite of the record's save: 0, 0, 1, 0x2C is
    // 256 + 44 = 300.
    const std::vector<unsigned char> expected = {
        7,                                     // skill id
        0,    0,    0,    0,    0, 0, 0,       // not read
        1,    0,    0,    0,    0, 1, 0,       // categories 0 and 5 (no level-up notice)
        1,                                     // faster with Logic
        10,                                    // maximum level
        5,                                     // children's maximum
        0,    0,                               // not read
        0,    0,    0,    40,   0, 0, 0, 60,   // points for levels 1 and 2
        0,    0,    0,    80,   0, 0, 0, 100,  // 3 and 4
        0,    0,    0,    150,  0, 0, 0, 200,  // 5 and 6
        0,    0,    0,    250,  0, 0, 1, 0x2C, // 7 and 8 (300)
        0,    0,    1,    0x90, 0, 0, 1, 0xF4, // 9 and 10 (400, 500)
        0,    1,    1,    1,    1,             // not for children; teens to elders
        0,    0,    0,                         // not read
        0x76, 0xFC, 0xEC, 0xDD,                // the picture's id, its name's hash
        0x4D, 0x0B, 0x0D, 0x4E,                // name key
        0x4D, 0x0B, 0x0D, 0x4F,                // description key
    };
    EXPECT_EQ(bytes, expected);

    // The parsed table is static and shared by the tests in this process. Since the first row for
    // a skill wins, old rows are dropped before this one is parsed.
    SkillManager::DestroySkillTable();
    SkillManager::ParseSkillData(&compiled.Tables());
    const SkillData* row = SkillManager::GetSkillQData(kLogic);
    ASSERT_NE(row, nullptr);
    // The row keeps a hash of the picture's name and not the text, so the expected value is
    // computed from the same name.
    EXPECT_EQ(row->icon, EResourceManager::CalcId("SKILL_ICON_LOGIC", true));
    EXPECT_EQ(row->nameKey, 0x4D0B0D4Eu);
    EXPECT_EQ(row->descriptionKey, 0x4D0B0D4Fu);
    EXPECT_TRUE(row->NoLevelUpNotice());
    SkillManager::DestroySkillTable();
}

} // namespace

// The memory, opportunity, career and lifetime-reward primitives against
// fake managers of fake person records.
#include "simulation/objects/services/RecordManagers.h"
#include "tests/simulation/objects/OperandBlocks.h"
#include "tests/simulation/objects/PrimitiveFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace
{

using namespace primtest;
using operandtest::Bytes;

constexpr short kMemory = 63;
constexpr short kCareer = 75;
constexpr short kOpportunity = 78;
constexpr short kReward = 81;

// Records what the primitive asks for, in order, so a test can compare whole call sequences. The
// two career fields hold 0 while there is no career of that kind.
class Careers : public Simulation::Careers::CareerManager
{
public:
    // Logs -1 for the overload without a career, which keeps it apart from a screen opened on a
    // chosen one.
    void SelectCareer() override { opened.push_back(-1); }
    void SelectCareer(int career) override { opened.push_back(career); }
    // The three answers differ (3, 5 and 1), so a result stored in the wrong temp would show.
    int GetCareerIDSelected() const override { return 3; }
    int GetJobLevelSelected() const override { return 5; }
    int GetPartTimeSelected() const override { return 1; }
    bool LeaveCareer(int type, bool school) override
    {
        // Only the type is logged. The school flag shows in which field is zeroed, and GetCareerID
        // then reports no career of that kind.
        calls.push_back("leave" + std::to_string(type));
        (school ? schoolCareer : workCareer) = 0;
        return true;
    }
    // Neither 0 nor 1, so a test can see that the primitive hands this result on unchanged.
    int AtWorkUpdate() override { return 2; }
    void UpdateJobLevel(int level, bool) override { calls.push_back("level" + std::to_string(level)); }
    void AddSchoolGrade(unsigned char grade) override { calls.push_back("grade" + std::to_string(grade)); }
    int GetCareerID(bool school) const override { return school ? schoolCareer : workCareer; }
    bool JoinCareer(int career, int level, bool school) override
    {
        // Career, level and kind in one string: career 2 at level 4 for work gives "join2/4w".
        calls.push_back("join" + std::to_string(career) + "/" + std::to_string(level) + (school ? "s" : "w"));
        (school ? schoolCareer : workCareer) = career;
        return true;
    }
    std::vector<int> opened;
    std::vector<std::string> calls;
    int workCareer = 0;
    int schoolCareer = 0;
};

class Opportunities : public Simulation::Opportunities::OpportunityManager
{
public:
    // Counts before indexing, so asking about a person without a request adds no entry.
    short HasOpportunityRequest(Neighbor* other) override { return requests.count(other) ? requests[other] : 0; }
    short HasOpportunityTargetInteraction(int type, unsigned char argument, cXObject*) override
    {
        // Packs both arguments into one int. The argument is a single byte, so they cannot
        // overlap: type 7 with argument 2 gives 1794.
        asked.push_back(type * 256 + argument);
        return interaction;
    }
    short GetOpportunityTargetInteraction(int type, unsigned char argument, cXObject*, unsigned char third) override
    {
        asked.push_back(type * 256 + argument);
        lastThird = third;
        return interaction;
    }
    // Indexing the map creates a missing entry, so an opportunity whose time was never set reads
    // 0.
    unsigned char GetTargetInteractionTime(int opportunity) override { return times[opportunity]; }
    void SetTargetInteractionTime(int opportunity, unsigned char time) override { times[opportunity] = time; }
    int IsTargetInteractionDone(int opportunity) override { return done.count(opportunity) ? 1 : 0; }
    void SetTargetInteractionDone(int opportunity, bool on) override
    {
        if (on)
            done.insert(opportunity);
        else
            done.erase(opportunity);
    }
    std::map<Neighbor*, short> requests;
    short interaction = 0;
    std::vector<int> asked;
    // An unsigned char can never yield -1, so this value means that the third argument has not
    // been received yet.
    int lastThird = -1;
    std::map<int, unsigned char> times;
    std::set<int> done;
};

class Rewards : public Simulation::LifetimeRewardManager
{
public:
    bool HasLifetimeReward(unsigned short reward) const override { return owned.count(reward) != 0; }
    std::set<unsigned short> owned;
};

// Finds managers by record pointer and returns null for a record that was not registered. Map
// elements do not move on insertion, so pointers and references to managers stay valid while more
// persons are added.
class ManagingTown : public Town
{
public:
    Simulation::Careers::CareerManager* GetRecordCareerManager(Neighbor* record) override
    {
        return careers.count(record) ? &careers[record] : nullptr;
    }
    Simulation::Opportunities::OpportunityManager* GetRecordOpportunityManager(Neighbor* record) override
    {
        return opportunities.count(record) ? &opportunities[record] : nullptr;
    }
    Simulation::LifetimeRewardManager* GetRecordLifetimeRewardManager(Neighbor* record) override
    {
        return rewards.count(record) ? &rewards[record] : nullptr;
    }
    std::map<Neighbor*, Careers> careers;
    std::map<Neighbor*, Opportunities> opportunities;
    std::map<Neighbor*, Rewards> rewards;
};

// Sets up two persons, actor and other, beside the base fixture's me, which is not a person. Tests
// run a primitive either on me with other as its target, or on actor through RunActor with a frame
// of its own.
class RecordPrimitives : public Primitives
{
protected:
    RecordPrimitives()
    {
        SetObjectTownServices(&records);
        actor = Person(1);
        other = Person(2);
        actor->TreeTav::Initialize(4, actor->GetTemps());
        actorFrame = actor->GetStack().GetNewFrame();
        // Two locals make 0 and 1 the valid numbers; the memory refusals use 2 as the first one
        // past the frame.
        actorFrame->SetNbLocals(2);
        // The frame refers to the other person by id, not by pointer. Target, below, does the
        // matching job for runs on me.
        actorFrame->stackObject = other->GetID();
        Target(other);
    }
    ~RecordPrimitives() override
    {
        // Both are static members of cXObject, so an answer or an open dialog would leak into the
        // next test. The value 4 is what the primitive itself leaves once it has used up an
        // answer.
        cXObject::overrideDialogReturnCode = 4;
        cXObject::sbModalDialogDisplayed = false;
    }
    TestPerson* Person(int n)
    {
        TestPerson* person = AddPerson();
        person->record = FakeRecord(n);
        // Indexing alone creates the default manager. Without these three lines the town would
        // return null for the person's record.
        records.careers[person->record];
        records.opportunities[person->record];
        records.rewards[person->record];
        return person;
    }
    int RunActor(short opcode, const XPrimParam& block) { return Run(actor, opcode, block, actorFrame); }
    Careers& CareersOf(TestPerson* person) { return records.careers[person->record]; }

    ManagingTown records;
    TestPerson* actor = nullptr;
    TestPerson* other = nullptr;
    StackElem* actorFrame = nullptr;
};

TEST_F(RecordPrimitives, TheCareerChoiceWaitsForTheScreensAnswer)
{
    // Marker values 40 to 42, which show later whether a cancelled choice wrote to the temps.
    for (short temp = 0; temp < 3; ++temp)
        me->SetTemp(temp, static_cast<short>(40 + temp));
    const XPrimParam choose = Bytes({0});
    // The first call opens the screen and returns 4. The same primitive has to be run again, once
    // an answer is set, to get a final result.
    EXPECT_EQ(Run(kCareer, choose), 4);
    EXPECT_TRUE(cXObject::sbModalDialogDisplayed);
    EXPECT_EQ(CareersOf(other).opened, std::vector<int>{-1});

    // Cancelled: false, the temps as they were.
    cXObject::SetOverrideDialogReturnCode(0);
    EXPECT_EQ(Run(kCareer, choose), 0);
    // The answer is used up: the code is back at 4, so the next run opens the screen anew instead
    // of reading the old cancellation.
    EXPECT_EQ(cXObject::overrideDialogReturnCode, 4);
    EXPECT_EQ(me->GetTemp(0), 40);
    EXPECT_EQ(me->GetTemp(2), 42);

    // Chosen beforehand, then accepted: the choice lands in temps 0 to 2.
    me->SetTemp(0, 7);
    // Byte 3 set to 1 passes temp 0 to the screen as the career, here 7, where the plain block
    // logged -1.
    EXPECT_EQ(Run(kCareer, Bytes({0, 0, 0, 1})), 4);
    EXPECT_EQ(CareersOf(other).opened.back(), 7);
    cXObject::SetOverrideDialogReturnCode(1);
    EXPECT_EQ(Run(kCareer, choose), 1);
    // The career chosen on the screen, 3, replaces the 7 that was offered.
    EXPECT_EQ(me->GetTemp(0), 3);
    EXPECT_EQ(me->GetTemp(1), 5);
    EXPECT_EQ(me->GetTemp(2), 1);
    EXPECT_EQ(cXObject::overrideDialogReturnCode, 4);
}

TEST_F(RecordPrimitives, CareerOperations)
{
    Careers& careers = CareersOf(other);
    // Operation 5 takes the career from temp 0 and the level from temp 1, so 2 and 4 become
    // "join2/4w".
    me->SetTemp(0, 2);
    me->SetTemp(1, 4);
    EXPECT_EQ(Run(kCareer, Bytes({5})), 1);
    EXPECT_EQ(careers.calls, std::vector<std::string>{"join2/4w"});
    // Already employed: the old career is left first, with leave type 0.
    me->SetTemp(0, 6);
    EXPECT_EQ(Run(kCareer, Bytes({5})), 1);
    // The order matters as much as the calls: career 2 is left before career 6 is joined. The
    // level is still 4, as temp 1 was not touched.
    EXPECT_EQ(careers.calls, (std::vector<std::string>{"join2/4w", "leave0", "join6/4w"}));
    // The school career is another kind: nothing to leave.
    EXPECT_EQ(Run(kCareer, Bytes({5, 0, 0, 0, 0, 1})), 1);
    // Byte 5 set to 1 selects the school career. That field is still 0, so no leave entry comes
    // before the join, although work career 6 is held.
    EXPECT_EQ(careers.calls.back(), "join6/4s");
    careers.calls.clear();
    EXPECT_EQ(Run(kCareer, Bytes({1, 3})), 1);
    // Operation 2 returns the manager's own 2 and adds nothing to the log, which is why the list
    // below has three entries for four runs.
    EXPECT_EQ(Run(kCareer, Bytes({2})), 2);
    EXPECT_EQ(Run(kCareer, Bytes({3})), 1);
    // The grade in byte 4 is treated as unsigned: 200 must arrive as 200, not as -56.
    EXPECT_EQ(Run(kCareer, Bytes({4, 0, 0, 0, 200})), 1);
    EXPECT_EQ(careers.calls, (std::vector<std::string>{"leave3", "level6", "grade200"}));
}

TEST_F(RecordPrimitives, CareerRefusals)
{
    // Operations run from 0 to 5, so 6 is the first unknown one.
    EXPECT_EQ(Run(kCareer, Bytes({6})), -1);
    EXPECT_EQ(me->GetError(), 118);
    // The object me is not a person, so using it as the target gives error 28 before any career is
    // touched.
    Target(me);
    EXPECT_EQ(Run(kCareer, Bytes({1})), -1);
    EXPECT_EQ(me->GetError(), 28);
    // By the stack object's id: no record has the table's id.
    EXPECT_EQ(Run(kCareer, Bytes({1, 0, 1})), -1);
    EXPECT_EQ(me->GetError(), 56);
    Target(nullptr);
    EXPECT_EQ(Run(kCareer, Bytes({1})), -1);
    EXPECT_EQ(me->GetError(), 21);
    // By id: the record found for the stack object's id is used.
    records.records[me->GetID()] = FakeRecord(1);
    Target(me);
    EXPECT_EQ(Run(kCareer, Bytes({3, 0, 1})), 1);
}

TEST_F(RecordPrimitives, LifetimeRewards)
{
    // The two bytes of 0x1234 differ, so reading them in the wrong order would miss the reward.
    // 0x1235 differs in the low byte alone, so ignoring that byte would be noticed too.
    records.rewards[other->record].owned.insert(0x1234);
    EXPECT_EQ(Run(kReward, Words({0x1234})), 1);
    EXPECT_EQ(Run(kReward, Words({0x1235})), 0);
    Target(me);
    EXPECT_EQ(Run(kReward, Words({0x1234})), -1);
    EXPECT_EQ(me->GetError(), 28);
    Target(nullptr);
    EXPECT_EQ(Run(kReward, Words({0x1234})), -1);
    EXPECT_EQ(me->GetError(), 21);
}

TEST_F(RecordPrimitives, OpportunityIdsStopAt296)
{
    Opportunities& mine = records.opportunities[actor->record];
    // 296 is the highest id accepted, so it gets a time that can be told from the 0 of an unset
    // entry.
    mine.times[296] = 9;
    actor->SetTemp(5, -3);
    // Byte 1 becomes 40 here (296 - 256), a valid id whose time was never set. Reading it still
    // succeeds, with 0 as the time.
    EXPECT_EQ(RunActor(kOpportunity, Bytes({4, static_cast<int>(296 & 0xFF), 0, 0, 5})), 1);
    // Byte 1 holds 8 bits: 296 comes from a temp.
    actor->SetTemp(1, 296);
    // Byte 5 set to 1 turns byte 1 into a temp number, so the id is the 296 held in temp 1 and the
    // time lands in temp 5.
    EXPECT_EQ(RunActor(kOpportunity, Bytes({4, 1, 0, 0, 5, 1})), 1);
    EXPECT_EQ(actor->GetTemp(5), 9);
    // One past the limit. Reading the time and asking whether it is done both refuse it with error
    // 116.
    actor->SetTemp(1, 297);
    EXPECT_EQ(RunActor(kOpportunity, Bytes({4, 1, 0, 0, 5, 1})), -1);
    EXPECT_EQ(actor->GetError(), 116);
    EXPECT_EQ(RunActor(kOpportunity, Bytes({6, 1, 0, 0, 5, 1})), -1);
    EXPECT_EQ(actor->GetError(), 116);
}

TEST_F(RecordPrimitives, OpportunityOperations)
{
    Opportunities& mine = records.opportunities[actor->record];
    // No request from the other person: false, the result temp untouched.
    actor->SetTemp(3, 55);
    EXPECT_EQ(RunActor(kOpportunity, Bytes({0, 0, 0, 0, 3})), 0);
    EXPECT_EQ(actor->GetTemp(3), 55);
    // The request is looked up in the other person's manager under the actor's record, not the
    // other way round.
    records.opportunities[other->record].requests[actor->record] = 12;
    EXPECT_EQ(RunActor(kOpportunity, Bytes({0, 0, 0, 0, 3})), 1);
    EXPECT_EQ(actor->GetTemp(3), 12);

    // Arguments from temps: byte 1 = 1 reads temp 1.
    actor->SetTemp(1, 7);
    // Wider than a byte on purpose: the manager receives the low byte, so 0x102 arrives as 2 and
    // 0x1AB in temp 4 as 0xAB.
    actor->SetTemp(2, 0x102);
    actor->SetTemp(4, 0x1AB);
    // The fake's interaction is still 0, so operation 2 returns false.
    EXPECT_EQ(RunActor(kOpportunity, Bytes({2, 1, 2, 0, 3, 1})), 0);
    mine.interaction = 31;
    // Operation 3 also passes a third argument, from the temp named in byte 3, and stores the
    // interaction found in the temp named in byte 4.
    EXPECT_EQ(RunActor(kOpportunity, Bytes({3, 1, 2, 4, 3, 1})), 1);
    EXPECT_EQ(mine.asked, (std::vector<int>{7 * 256 + 2, 7 * 256 + 2}));
    EXPECT_EQ(mine.lastThird, 0xAB);
    EXPECT_EQ(actor->GetTemp(3), 31);

    actor->SetTemp(4, 0x120);
    EXPECT_EQ(RunActor(kOpportunity, Bytes({5, 40, 0, 4})), 1);
    // The time is narrowed to a byte as well: 0x120 in temp 4 is stored as 0x20.
    EXPECT_EQ(mine.times[40], 0x20);
    EXPECT_EQ(RunActor(kOpportunity, Bytes({6, 40})), 0);
    // With byte 7 at 0, byte 3 is the done flag itself, so 1 marks opportunity 40 as done.
    EXPECT_EQ(RunActor(kOpportunity, Bytes({7, 40, 0, 1})), 1);
    EXPECT_EQ(RunActor(kOpportunity, Bytes({6, 40})), 1);
    actor->SetTemp(6, 0);
    // With byte 7 at 1, byte 3 names a temp. Temp 6 holds 0, so the mark is removed; taken as a
    // plain flag, the 6 would have kept it set.
    EXPECT_EQ(RunActor(kOpportunity, Bytes({7, 40, 0, 6, 0, 0, 0, 1})), 1);
    EXPECT_EQ(RunActor(kOpportunity, Bytes({6, 40})), 0);
    EXPECT_EQ(RunActor(kOpportunity, Bytes({1})), 1);
}

// One row of the refusal table: the leading operand bytes, with the rest of the block zero, and
// the error they must raise.
struct BadOpportunity
{
    const char* name;
    std::vector<int> bytes;
    short error;
};

class OpportunityRefusal : public RecordPrimitives, public testing::WithParamInterface<BadOpportunity>
{
};

TEST_P(OpportunityRefusal, RaisesItsError)
{
    XPrimParam block{};
    for (std::size_t i = 0; i < GetParam().bytes.size(); ++i)
        block.bytes[i] = static_cast<std::uint8_t>(GetParam().bytes[i]);
    // Temps are numbered 0 to 7, so 8, 9 and 200 give error 2. Operation 8 follows the last known
    // one, 7, and gives 118.
    EXPECT_EQ(RunActor(kOpportunity, block), -1);
    EXPECT_EQ(actor->GetError(), GetParam().error);
}

// Temp numbers from bytes 1 to 4 are checked before any temp is read.
INSTANTIATE_TEST_SUITE_P(Table, OpportunityRefusal,
                         testing::Values(BadOpportunity{"Operation8", {8}, 118},
                                         BadOpportunity{"FirstArgumentTemp8", {2, 8, 0, 0, 3, 1}, 2},
                                         BadOpportunity{"SecondArgumentTemp9", {2, 1, 9, 0, 3, 1}, 2},
                                         BadOpportunity{"ThirdArgumentTemp8", {3, 1, 1, 8, 3}, 2},
                                         BadOpportunity{"ResultTemp8", {4, 1, 0, 0, 8}, 2},
                                         BadOpportunity{"DoneFlagTemp200", {7, 1, 0, 200, 0, 0, 0, 1}, 2}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(RecordPrimitives, OpportunitiesNeedAPersonWithARecord)
{
    EXPECT_EQ(Run(kOpportunity, Bytes({1})), -1);
    EXPECT_EQ(me->GetError(), 28);
    // Still a person, but without a record: that is error 56, kept apart from the 28 for an object
    // that is no person.
    other->record = nullptr;
    actorFrame->stackObject = other->GetID();
    EXPECT_EQ(Run(other, kOpportunity, Bytes({1})), -1);
    EXPECT_EQ(other->GetError(), 56);
}

// Memory: value operand in byte 5 (scope) and bytes 6 and 7.
XPrimParam MemoryOp(int op, int participants, int index, int flags, int local, int scope, short data)
{
    // Byte 8 and any after it stay zero. In the flags byte, 1 makes the index a temp number and 2
    // selects participants by record id.
    XPrimParam block{};
    block.bytes[0] = static_cast<std::uint8_t>(op);
    block.bytes[1] = static_cast<std::uint8_t>(participants);
    block.bytes[2] = static_cast<std::uint8_t>(index);
    block.bytes[3] = static_cast<std::uint8_t>(flags);
    block.bytes[4] = static_cast<std::uint8_t>(local);
    block.bytes[5] = static_cast<std::uint8_t>(scope);
    // High byte first: 3 is stored as 0 and 3, and -1 as 0xFF twice.
    block.bytes[6] = static_cast<std::uint8_t>((data >> 8) & 0xFF);
    block.bytes[7] = static_cast<std::uint8_t>(data & 0xFF);
    return block;
}

// With scope 8 the data is the number of a temp, which can be read and written. With scope 7 the
// data is the value itself, so it cannot receive a result.
constexpr int kTempScope = 8;
constexpr int kLiteralScope = 7;

TEST_F(RecordPrimitives, MemoryReadsNothingAndFindsNothing)
{
    // Starts at 99 so that the 0 written by the read is visible as a change.
    actor->SetTemp(3, 99);
    EXPECT_EQ(RunActor(kMemory, MemoryOp(0, 0, 2, 0, 0, kTempScope, 3)), 1);
    EXPECT_EQ(actor->GetTemp(3), 0);
    // Finding writes -1 for no match. Index 200 raises no error here, although reading at index 8
    // does.
    EXPECT_EQ(RunActor(kMemory, MemoryOp(4, 1, 200, 0, 0, kTempScope, 3)), 1);
    EXPECT_EQ(actor->GetTemp(3), -1);
    // Set, add and subtract store nothing.
    actor->SetTemp(3, 5);
    // Index 7 is the last valid one. Temp 3 is the operand of these operations, not their
    // destination, so it keeps its 5.
    for (int op : {1, 2, 3})
        EXPECT_EQ(RunActor(kMemory, MemoryOp(op, 0, 7, 0, 0, kTempScope, 3)), 1);
    EXPECT_EQ(actor->GetTemp(3), 5);
    // Participants by the object in a local, and by record ids.
    actorFrame->locals[1] = other->GetID();
    EXPECT_EQ(RunActor(kMemory, MemoryOp(0, 2, 0, 0, 1, kTempScope, 3)), 1);
    EXPECT_EQ(RunActor(kMemory, MemoryOp(0, 3, 0, 2, 1, kTempScope, 3)), 1);
    // Index from a temp.
    actor->SetTemp(6, 4);
    // Flag 1 makes 6 a temp number, so the index used is the 4 held there.
    EXPECT_EQ(RunActor(kMemory, MemoryOp(0, 0, 6, 1, 0, kTempScope, 3)), 1);
}

// The fields follow the argument order of MemoryOp, with the expected error last.
struct BadMemory
{
    const char* name;
    int op;
    int participants;
    int index;
    int flags;
    int local;
    int scope;
    short data;
    short error;
};

class MemoryRefusal : public RecordPrimitives, public testing::WithParamInterface<BadMemory>
{
};

TEST_P(MemoryRefusal, RaisesItsError)
{
    const BadMemory& bad = GetParam();
    // The temps and the local are set for the table rows that use them. Temp 3 holds 8, which
    // operation 1 must refuse as a value, and temp 5 holds -1, an index below the range.
    actor->SetTemp(3, 8);
    actor->SetTemp(5, -1);
    // Local 1 names an object that is not a person, for error 28. Local 2 does not exist in this
    // frame and gives 52 instead.
    actorFrame->locals[1] = me->GetID();
    EXPECT_EQ(
        RunActor(kMemory, MemoryOp(bad.op, bad.participants, bad.index, bad.flags, bad.local, bad.scope, bad.data)),
        -1);
    // The number of a temp and its content are checked apart: index temp 8 gives error 2, while a
    // bad index read from a valid temp gives 20.
    EXPECT_EQ(actor->GetError(), bad.error);
}

INSTANTIATE_TEST_SUITE_P(Table, MemoryRefusal,
                         testing::Values(BadMemory{"SetEight", 1, 0, 0, 0, 0, kTempScope, 3, 20},
                                         BadMemory{"IndexEight", 0, 0, 8, 0, 0, kTempScope, 3, 20},
                                         BadMemory{"IndexFromNegativeTemp", 1, 0, 5, 1, 0, kLiteralScope, 2, 20},
                                         BadMemory{"IndexTempEight", 0, 0, 8, 1, 0, kTempScope, 3, 2},
                                         BadMemory{"GetIntoAConstant", 0, 0, 0, 0, 0, kLiteralScope, 3, 19},
                                         BadMemory{"FindIntoAConstant", 4, 0, 0, 0, 0, kLiteralScope, 3, 19},
                                         BadMemory{"LocalPastTheFrame", 0, 2, 0, 0, 2, kTempScope, 3, 52},
                                         BadMemory{"LocalNotAPerson", 0, 2, 0, 0, 1, kTempScope, 3, 28}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(RecordPrimitives, MemoryNeedsTwoPersons)
{
    const XPrimParam get = MemoryOp(0, 0, 0, 0, 0, kTempScope, 3);
    EXPECT_EQ(Run(kMemory, get), -1);
    EXPECT_EQ(me->GetError(), 28);
    // Id 0 means no stack object, so the second person is missing and the error is 21, not 28.
    actorFrame->stackObject = 0;
    EXPECT_EQ(RunActor(kMemory, get), -1);
    EXPECT_EQ(actor->GetError(), 21);
    // Record ids need only this object to be a person.
    EXPECT_EQ(RunActor(kMemory, MemoryOp(0, 0, 0, 2, 0, kTempScope, 3)), 1);
}

} // namespace

// The primitives that reach person records: relationships between two
// persons, socialising, moodlets, wish events, the wish tree, passive
// influences and the commodity delta that only persons answer.
#include "simulation/base/common/SimServices.h"
#include "tests/simulation/objects/OperandBlocks.h"
#include "tests/simulation/objects/PrimitiveFixture.h"
#include "tests/simulation/objects/SocialTestServices.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace
{

using namespace primtest;

using operandtest::Bytes;

// The influence map as the objects hand objects to it.
class InfluenceWorld : public regtest::World
{
public:
    // Copies the request into the log, so a test can read it after the run that built it has
    // ended. The answer is fixed at true, so refusal by the world is not exercised here.
    bool AddToPassiveInfluences(cXObject* object, const PassiveInfluenceRequest& request) override
    {
        added.emplace_back(object->GetID(), request);
        return true;
    }
    void RemoveFromPassiveInfluences(cXObject* object) override { removed.push_back(object->GetID()); }
    std::vector<std::pair<short, PassiveInfluenceRequest>> added;
    std::vector<short> removed;
};

// Fixture with two persons whose records are reachable by two routes: through the person object,
// and through the town's record ids 101 and 102. Both routes end at the same fake records, so a
// test can switch from object ids to record ids and expect the same relationship.
class SocialPrimitives : public Primitives
{
protected:
    SocialPrimitives()
    {
        // The object code reaches its services through global hooks, so the fakes must be in place
        // before a primitive runs. The hooks hold addresses of this fixture's members, which is
        // why the destructor has to undo them.
        SetObjectSocialServices(&social);
        SetObjectWorldServices(&influences);
        alice = AddPerson();
        bob = AddPerson();
        alice->record = FakeRecord(1);
        bob->record = FakeRecord(2);
        town.records[101] = FakeRecord(1);
        town.records[102] = FakeRecord(2);
        alice->TreeTav::Initialize(4, alice->GetTemps());
        // The frame comes from Alice's own stack and has four parameters and four locals. Index 3
        // is therefore the last good local, and the error tests use 4 and 9 to step past it.
        at = alice->GetStack().GetNewFrame();
        at->SetNbParams(4);
        at->SetNbLocals(4);
        // Bob is the default stack object, so target kind 1 in the relationship operands and the
        // partner in the socialising tests both mean Bob unless a test changes this field.
        at->stackObject = bob->GetID();
    }
    ~SocialPrimitives() override
    {
        // Runs before the members are destroyed, so no hook is left pointing at a dead fake. The
        // world hook goes back to the base fixture's world rather than to null, and the wish hook
        // is cleared for the test that installs a local object.
        SetObjectWorldServices(&world);
        SetObjectSocialServices(nullptr);
        SetObjectWishEvents(nullptr);
    }
    // Passes Alice's prepared frame explicitly. Calls that use Run with the plain object leave it
    // out and so do not see the parameters and locals set through at.
    int RunAlice(short opcode, const XPrimParam& block) { return Run(alice, opcode, block, at); }
    // The error the last run of Alice raised.
    short Error() const { return alice->GetError(); }

    socialtest::Services social;
    InfluenceWorld influences;
    TestPerson* alice = nullptr;
    TestPerson* bob = nullptr;
    StackElem* at = nullptr;
};

// Relationship operands: the two targets (kind, data), the state to test,
// the predicate, by record id, the operation, the liking local and create.
XPrimParam Rel(int kind1, int data1, int kind2, int data2, int state, int predicate, int byRecord, int operation,
               int local = 0, int create = 0)
{
    // The position of each value is the operand layout itself: bytes 0 to 3 name the targets, byte
    // 6 switches object ids to record ids, byte 7 is the operation and bytes 8 and 9 matter when
    // liking is set.
    return Bytes({kind1, data1, kind2, data2, state, predicate, byRecord, operation, local, create});
}

TEST_F(SocialPrimitives, GetLikingWithoutRelationshipIsZero)
{
    // The old value 55 makes the zero visible: with no relationship the primitive still succeeds
    // and must overwrite temp 0, not leave it as it was.
    alice->SetTemp(0, 55);
    EXPECT_EQ(RunAlice(24, Rel(0, 0, 1, 0, 0, 0, 0, 2)), 1);
    EXPECT_EQ(alice->GetTemp(0), 0);

    // The fraction is dropped toward zero, so -12.75 reads as -12. Rounding down or to the nearest
    // would both give -13.
    social.relationships[socialtest::Services::Key(FakeRecord(1), FakeRecord(2))].liking = -12.75f;
    EXPECT_EQ(RunAlice(24, Rel(0, 0, 1, 0, 0, 0, 0, 2)), 1);
    EXPECT_EQ(alice->GetTemp(0), -12);
}

TEST_F(SocialPrimitives, SetLikingOnStrangersNeedsTheCreateByte)
{
    at->locals[2] = 7;
    // With the create byte at 0, strangers give a plain false and not an error, and the manager of
    // relationships is not even asked to create one.
    EXPECT_EQ(RunAlice(24, Rel(0, 0, 1, 0, 0, 0, 0, 1, 2, 0)), 0);
    EXPECT_TRUE(social.relationships.empty());
    EXPECT_EQ(social.creates, 0);

    EXPECT_EQ(RunAlice(24, Rel(0, 0, 1, 0, 0, 0, 0, 1, 2, 1)), 1);
    ASSERT_EQ(social.relationships.size(), 1u);
    EXPECT_FLOAT_EQ(social.relationships.begin()->second.liking, 7.0f);
    // Setting adds to the present liking: local 2 holds 7, so the second run takes 7 to 14. It
    // also shows that the create byte is not needed once the relationship exists.
    EXPECT_EQ(RunAlice(24, Rel(0, 0, 1, 0, 0, 0, 0, 1, 2, 0)), 1);
    EXPECT_FLOAT_EQ(social.relationships.begin()->second.liking, 14.0f);
}

TEST_F(SocialPrimitives, RefusedLocalMakesNoRelationship)
{
    // Local 9 is past the four in the frame. The create byte is set, so an empty map proves that
    // the local is read before anything is created, and a failed run leaves no half-made
    // relationship.
    EXPECT_EQ(RunAlice(24, Rel(0, 0, 1, 0, 0, 0, 0, 1, 9, 1)), -1);
    EXPECT_EQ(Error(), 52);
    EXPECT_TRUE(social.relationships.empty());
}

TEST_F(SocialPrimitives, TestsByStateOrPredicate)
{
    social.relationships[socialtest::Services::Key(FakeRecord(1), FakeRecord(2))].state = 3;
    EXPECT_EQ(RunAlice(24, Rel(0, 0, 1, 0, 3, 0, 0, 0)), 1);
    // A state operand other than 0 decides alone. The pair is in state 3, so asking for 4 is
    // false, although predicate 2 by itself holds for this pair, as the last of these runs shows.
    EXPECT_EQ(RunAlice(24, Rel(0, 0, 1, 0, 4, 2, 0, 0)), 0);
    // The old spelling of the test operation.
    EXPECT_EQ(RunAlice(24, Rel(0, 0, 1, 0, 3, 0, 0, 0xFF)), 1);
    EXPECT_EQ(RunAlice(24, Rel(0, 0, 1, 0, 0, 2, 0, 0xFF)), 1);
    // Clears the log of predicates asked so far, so that the empty check below speaks for the two
    // out-of-range predicates alone.
    social.tested.clear();
    // Predicate 0 and those past 9 are false without asking.
    EXPECT_EQ(RunAlice(24, Rel(0, 0, 1, 0, 0, 0, 0, 0)), 0);
    EXPECT_EQ(RunAlice(24, Rel(0, 0, 1, 0, 0, 10, 0, 0)), 0);
    EXPECT_TRUE(social.tested.empty());
    // Unknown operations are false.
    EXPECT_EQ(RunAlice(24, Rel(0, 0, 1, 0, 0, 2, 0, 3)), 0);
}

TEST_F(SocialPrimitives, ParentPredicatesMirrorWhenTargetsSwap)
{
    // The pair is stored in one order. Predicate 7 holds when the targets come in that order and 8
    // when they come reversed, so the other two combinations must fail; a test that ignored order
    // would pass all four.
    social.parents.insert({FakeRecord(1), FakeRecord(2)});
    EXPECT_EQ(RunAlice(24, Rel(0, 0, 1, 0, 0, 7, 0, 0)), 1);
    EXPECT_EQ(RunAlice(24, Rel(1, 0, 0, 0, 0, 8, 0, 0)), 1);
    EXPECT_EQ(RunAlice(24, Rel(1, 0, 0, 0, 0, 7, 0, 0)), 0);
    EXPECT_EQ(RunAlice(24, Rel(0, 0, 1, 0, 0, 8, 0, 0)), 0);
}

TEST_F(SocialPrimitives, TargetsByLocalTempAndRecordId)
{
    social.relationships[socialtest::Services::Key(FakeRecord(1), FakeRecord(2))].liking = 30.0f;
    // Target kind 2 reads an object id from the local named by the data byte, here local 3, and
    // kind 3 reads from a temp in the same way.
    at->locals[3] = bob->GetID();
    EXPECT_EQ(RunAlice(24, Rel(0, 0, 2, 3, 0, 0, 0, 2)), 1);
    EXPECT_EQ(alice->GetTemp(0), 30);
    alice->SetTemp(5, 101);
    alice->SetTemp(6, 102);
    // Wipes the 30 left by the first run. Otherwise the second check would pass even if the lookup
    // by record id wrote nothing.
    alice->SetTemp(0, 0);
    EXPECT_EQ(RunAlice(24, Rel(3, 5, 3, 6, 0, 0, 1, 2)), 1);
    EXPECT_EQ(alice->GetTemp(0), 30);
}

TEST_F(SocialPrimitives, RelationshipTargetErrors)
{
    cXObject* plate = Add(kPlate);
    // Temp 1 names a real object that is no person and temp 2 names nothing at all, which the
    // cases below pick up through target kind 3.
    alice->SetTemp(1, plate->GetID());
    alice->SetTemp(2, 999);
    struct Case
    {
        const char* name;
        XPrimParam block;
        short error;
    };
    // Each case spoils one target and leaves the other good. Valid temps are 0 to 7, so data 8 is
    // the first refused, and an unknown kind such as 9 ends as a missing record, not as a bad
    // operand.
    const Case cases[] = {
        {"LocalPastTheCount", Rel(0, 0, 2, 4, 0, 2, 0, 0), 52},
        {"TempPastTheEighth", Rel(3, 8, 0, 0, 0, 2, 0, 0), 2},
        {"ObjectNotAPerson", Rel(0, 0, 3, 1, 0, 2, 0, 0), 28},
        {"NoSuchRecordId", Rel(0, 0, 3, 2, 0, 2, 1, 0), 56},
        {"UnknownKindNamesNobody", Rel(0, 0, 9, 0, 0, 2, 1, 0), 56},
    };
    for (const Case& c : cases)
    {
        // Set again for each case, so a surviving 77 shows that the failing run did not touch the
        // result temp.
        alice->SetTemp(0, 77);
        EXPECT_EQ(RunAlice(24, c.block), -1) << c.name;
        EXPECT_EQ(Error(), c.error) << c.name;
        EXPECT_EQ(alice->GetTemp(0), 77) << c.name;
    }
    // This object must be a person for target kind 0.
    EXPECT_EQ(Run(me, 24, Rel(0, 0, 1, 0, 0, 2, 0, 0)), -1);
    EXPECT_EQ(me->GetError(), 28);
    // A person without a record.
    bob->record = nullptr;
    // Being a person is not enough. Without a record the error is 56, the same as for a record id
    // that is not found, while an object of the wrong kind gives 28.
    EXPECT_EQ(RunAlice(24, Rel(0, 0, 1, 0, 0, 2, 0, 0)), -1);
    EXPECT_EQ(Error(), 56);
}

TEST_F(SocialPrimitives, SocialisingAsksTheManager)
{
    socialtest::TestSocialManager manager;
    // The map keeps the address of a local manager, so the manager must stay alive for each run
    // that looks it up.
    social.managers[FakeRecord(1)] = &manager;
    manager.answer = 1;
    at->params[1] = 4;
    at->params[2] = -1;
    at->params[3] = 6;
    alice->SetTemp(3, 250);
    EXPECT_EQ(RunAlice(79, Bytes({1, 3})), 1);
    // Operation 1 sends the temp named by byte 1 and then parameters 1 to 3. Parameter 2 is -1 and
    // arrives as 0xFFFF, so it is passed as an unsigned 16-bit value.
    EXPECT_EQ(manager.starts.back(), (std::vector<int>{250, 4, 0xFFFF, 6}));
    EXPECT_EQ(RunAlice(79, Bytes({9, 3})), 1);
    // Operation 9 starts with the same temp and the same last parameter but sends zeros for the
    // two between, even though parameters 1 and 2 are still set.
    EXPECT_EQ(manager.starts.back(), (std::vector<int>{250, 0, 0, 6}));
    manager.answer = 0;
    EXPECT_EQ(RunAlice(79, Bytes({0})), 0);
    // Done answers true whatever the manager does.
    alice->SetTemp(4, 3);
    // Byte 2 names the temp that holds the outcome. The manager still answers 0 from the step
    // above, so the result 1 cannot have come from it.
    EXPECT_EQ(RunAlice(79, Bytes({4, 0, 4})), 1);
    EXPECT_EQ(manager.outcomes, (std::vector<int>{3}));
    manager.feedback = -9;
    EXPECT_EQ(RunAlice(79, Bytes({6, 0, 0, 5})), 1);
    EXPECT_EQ(alice->GetTemp(5), -9);
    // Either side reserved.
    socialtest::TestSocialManager bobs;
    social.managers[FakeRecord(2)] = &bobs;
    // Neither manager is reserved yet, so the first run is false. Then Bob's flag alone is enough,
    // which shows that the question covers the partner as well as Alice.
    EXPECT_EQ(RunAlice(79, Bytes({21})), 0);
    bobs.reserved = 1;
    EXPECT_EQ(RunAlice(79, Bytes({21})), 1);
}

TEST_F(SocialPrimitives, ConversationQuestions)
{
    socialtest::TestSocialManager manager;
    social.managers[FakeRecord(1)] = &manager;
    // No conversation: false, not an error.
    EXPECT_EQ(RunAlice(79, Bytes({16})), 0);
    EXPECT_EQ(RunAlice(79, Bytes({7, 0, 0, 2})), 0);

    socialtest::TestConversation talk;
    manager.conversation = &talk;
    // Having a conversation is not enough for operation 16: it must be with the stack object, so a
    // talk with record 3 is false until the partner becomes Bob's record.
    talk.with = FakeRecord(3);
    EXPECT_EQ(RunAlice(79, Bytes({16})), 0);
    talk.with = FakeRecord(2);
    talk.topic = 0xC8;
    EXPECT_EQ(RunAlice(79, Bytes({16})), 1);
    EXPECT_EQ(RunAlice(79, Bytes({7, 0, 0, 2})), 1);
    // The topic goes to the temp named by byte 3. 0xC8 is above 127 and comes back as 200, so it
    // is not widened as a signed byte.
    EXPECT_EQ(alice->GetTemp(2), 0xC8);

    // Names by side: Alice acts; Bob receives.
    talk.actor = FakeRecord(1);
    EXPECT_EQ(RunAlice(79, Bytes({12})), 0);
    talk.hasAction = true;
    // One name is filled on each side, and in different places: the first for the actor, the
    // second for the recipient. So 12 and 18 hold while 13 and 17 fail, and a mix-up of side or
    // index would show.
    talk.action.actorNames[0] = "wave";
    talk.action.recipientNames[1] = "nod";
    EXPECT_EQ(RunAlice(79, Bytes({12})), 1);
    EXPECT_EQ(RunAlice(79, Bytes({13})), 0);
    EXPECT_EQ(RunAlice(79, Bytes({17})), 0);
    EXPECT_EQ(RunAlice(79, Bytes({18})), 1);

    // The action may go on unless its data says otherwise.
    {
        socialtest::TestActionSource data;
        talk.action.action = 40;
        // No entry for action 40 yet, which counts as no. With an entry the answer is yes until
        // leaveAfter is set, so both the missing entry and the flag stop the action.
        EXPECT_EQ(RunAlice(79, Bytes({19})), 0);
        data.actions[40] = {5, false};
        EXPECT_EQ(RunAlice(79, Bytes({19})), 1);
        data.actions[40].leaveAfter = true;
        EXPECT_EQ(RunAlice(79, Bytes({19})), 0);
    }
}

TEST_F(SocialPrimitives, AddTopicAndAuthorMode)
{
    socialtest::TestSocialManager bobs;
    social.managers[FakeRecord(2)] = &bobs;
    alice->SetTemp(6, bob->GetID());
    // Bytes 4 and 5 hold the topic with the high byte first: 0x01 and 0x2C make 256 + 44 = 300.
    // Byte 9 names the temp with the person's object id.
    EXPECT_EQ(RunAlice(79, Bytes({8, 0, 0, 0, 0x01, 0x2C, 0, 0, 0, 6})), 1);
    ASSERT_EQ(bobs.topics.size(), 1u);
    EXPECT_EQ(bobs.topics[0], (std::pair<int, Neighbor*>{300, FakeRecord(2)}));
    // Nobody named.
    alice->SetTemp(6, 0);
    EXPECT_EQ(RunAlice(79, Bytes({8, 0, 0, 0, 0, 1, 0, 0, 0, 6})), -1);
    EXPECT_EQ(Error(), 56);
    // In author mode nothing is asked, nobody need be named, and even a
    // plain object may run it.
    influences.author = true;
    EXPECT_EQ(RunAlice(79, Bytes({8, 0, 0, 0, 0, 1, 0, 0, 0, 6})), 1);
    EXPECT_EQ(Run(me, 79, Bytes({8})), 1);
    // Still the one topic from the first run: author mode reports success but must leave the
    // manager untouched.
    EXPECT_EQ(bobs.topics.size(), 1u);
}

TEST_F(SocialPrimitives, SocialisingChecksThePersonsFirst)
{
    struct Case
    {
        const char* name;
        int operation;
        short stackObject;
        short error;
    };
    cXObject* plate = Add(kPlate);
    // Byte 1 is 8 in each case, yet it matters just for operation 10, which reads a temp. The
    // other three fail on the stack object first, even operation 23, which does nothing else.
    const Case cases[] = {
        {"NoStackObject", 16, 0, 21},
        {"StackObjectNotAPerson", 16, plate->GetID(), 28},
        {"PastTheLastStillChecks", 23, 0, 21},
        {"TempPastTheEighth", 10, bob->GetID(), 2},
    };
    for (const Case& c : cases)
    {
        at->stackObject = c.stackObject;
        EXPECT_EQ(RunAlice(79, Bytes({c.operation, 8})), -1) << c.name;
        EXPECT_EQ(Error(), c.error) << c.name;
    }
    at->stackObject = bob->GetID();
    // With both persons in order, operations past the last succeed without effect. The
    // relationship primitive differs here, since it answers false for an operation it does not
    // know.
    EXPECT_EQ(RunAlice(79, Bytes({23})), 1);
    EXPECT_EQ(RunAlice(79, Bytes({200})), 1);
    EXPECT_EQ(Run(me, 79, Bytes({16})), -1);
    EXPECT_EQ(me->GetError(), 28);
}

// Moodlet operands: operation, name, origin, axis, intensity and duration
// temps (n is temp n - 1), and whose.
XPrimParam Moodlet(int operation, int name, int intensity = 0, int duration = 0, int stack = 0)
{
    return Bytes({operation, name, 4, 1, intensity, duration, stack});
}

TEST_F(SocialPrimitives, MoodletDefaultsAndTemps)
{
    EXPECT_EQ(RunAlice(74, Moodlet(0, 20)), 1);
    const auto& given = social.moodlets.at({FakeRecord(1), 20});
    // An operand of 0 means no temp was named, and the moodlet is then given the largest signed
    // 32-bit value for both intensity and duration.
    EXPECT_EQ(given.intensity, 0x7FFFFFFF);
    EXPECT_EQ(given.duration, 0x7FFFFFFF);
    EXPECT_EQ(given.axis, 1);
    EXPECT_EQ(given.origin, 4);

    alice->SetTemp(2, 10);
    alice->SetTemp(7, -3);
    // Intensity operand 8 is temp 7, so -3, and duration operand 3 is temp 2, so 10. The duration
    // is multiplied by 60, giving 600, while the intensity passes through with its sign.
    EXPECT_EQ(RunAlice(74, Moodlet(0, 21, 8, 3)), 1);
    EXPECT_EQ(social.moodlets.at({FakeRecord(1), 21}).duration, 600);
    EXPECT_EQ(social.moodlets.at({FakeRecord(1), 21}).intensity, -3);

    // The stack object's.
    EXPECT_EQ(RunAlice(74, Moodlet(0, 22, 0, 0, 1)), 1);
    EXPECT_EQ(social.moodlets.count({FakeRecord(2), 22}), 1u);
}

TEST_F(SocialPrimitives, MoodletTestRemoveAndTimeout)
{
    // Testing or timing out a moodlet that is not there is false and not an error.
    EXPECT_EQ(RunAlice(74, Moodlet(2, 20)), 0);
    EXPECT_EQ(RunAlice(74, Moodlet(3, 20)), 0);
    RunAlice(74, Moodlet(0, 20));
    EXPECT_EQ(RunAlice(74, Moodlet(2, 20)), 1);
    alice->SetTemp(0, 150);
    EXPECT_EQ(RunAlice(74, Moodlet(3, 20)), 1);
    // Temp 0 is read as a percentage, so 150 reaches the service as the factor 1.5.
    EXPECT_FLOAT_EQ(social.factors.back(), 1.5f);
    EXPECT_EQ(RunAlice(74, Moodlet(1, 20)), 1);
    EXPECT_EQ(RunAlice(74, Moodlet(2, 20)), 0);
    EXPECT_EQ(RunAlice(74, Moodlet(9, 20)), 1);
}

TEST_F(SocialPrimitives, MoodletErrors)
{
    struct Case
    {
        const char* name;
        cXObject* who;
        XPrimParam block;
        short stackObject;
        short error;
    };
    cXObject* plate = Add(kPlate);
    const Case cases[] = {
        {"ThisIsNoPerson", me, Moodlet(0, 1), 0, 28},
        {"NoStackObject", alice, Moodlet(0, 1, 0, 0, 1), 0, 21},
        {"StackObjectNoPerson", alice, Moodlet(0, 1, 0, 0, 1), plate->GetID(), 28},
        {"IntensityTempPastTheEighth", alice, Moodlet(0, 1, 9, 0), 0, 2},
        {"DurationTempPastTheEighth", alice, Moodlet(0, 1, 0, 9), 0, 2},
    };
    for (const Case& c : cases)
    {
        // The stack object is set in both frames because the case decides which one the run uses:
        // Alice's own, or the fixture's frame for the plain object.
        at->stackObject = c.stackObject;
        frame->stackObject = c.stackObject;
        EXPECT_EQ(Run(c.who, 74, c.block, c.who == alice ? at : frame), -1) << c.name;
        EXPECT_EQ(c.who->GetError(), c.error) << c.name;
    }
    alice->record = nullptr;
    EXPECT_EQ(RunAlice(74, Moodlet(0, 1)), -1);
    EXPECT_EQ(Error(), 56);
    // Covers all the failing runs above at once: each asked for a moodlet to be given, and none
    // may have left one behind.
    EXPECT_TRUE(social.moodlets.empty());
}

// The game's wish events as the objects see them: by id, whether a
// notification carries a target and a number.
class TestWishEvents : public ObjectWishEvents
{
public:
    std::map<unsigned short, std::pair<bool, bool>> events;
    bool FindEvent(unsigned short id, bool& hasTarget, bool& hasNumber) const override
    {
        const auto found = events.find(id);
        if (found == events.end())
            return false;
        // The two flags are written just when the event is found, so a caller must look at the
        // result before it trusts them.
        hasTarget = found->second.first;
        hasNumber = found->second.second;
        return true;
    }
};

TEST_F(SocialPrimitives, WishEventsByAudience)
{
    TestWishEvents wishEvents;
    wishEvents.events = {{30, {true, true}}, {31, {false, false}}};
    SetObjectWishEvents(&wishEvents);
    social.known.insert(101);
    // Wider than a temp on purpose. Temp 7 receives the low 16 bits, so 0x12345 comes back as
    // 0x2345.
    social.answer = 0x12345;
    alice->SetTemp(1, 44);
    alice->SetTemp(2, -5);
    // Event 30 carries both values; packed operands 3 and 4 are temps 1, 2.
    for (short audience : {-1, -2, -3, 101})
    {
        at->stackObject = audience;
        EXPECT_EQ(RunAlice(66, Bytes({0, 30, 3, 4})), 1) << audience;
        ASSERT_FALSE(social.sent.empty());
        EXPECT_EQ(social.sent.back().first, audience);
        EXPECT_EQ(social.sent.back().second.target, 44);
        EXPECT_EQ(social.sent.back().second.number, -5);
        EXPECT_EQ(alice->GetTemp(7), 0x2345);
    }
    // Event 31 carries none.
    at->stackObject = -1;
    // The operands still name temps 1 and 2, which hold 44 and -5. The zeros prove that the
    // event's flags, not the block, decide whether the values are sent.
    EXPECT_EQ(RunAlice(66, Bytes({0, 31, 3, 4})), 1);
    EXPECT_EQ(social.sent.back().second.target, 0);
    EXPECT_EQ(social.sent.back().second.number, 0);

    const std::size_t count = social.sent.size();
    at->stackObject = 0;
    EXPECT_EQ(RunAlice(66, Bytes({0, 30, 3, 4})), -1);
    EXPECT_EQ(Error(), 56);
    at->stackObject = 102;
    EXPECT_EQ(RunAlice(66, Bytes({0, 30, 3, 4})), -1);
    EXPECT_EQ(Error(), 56);
    // The stack object is still 102, which alone would give 56. Getting 89 shows that the event is
    // looked up before the audience is checked.
    EXPECT_EQ(RunAlice(66, Bytes({0, 32, 3, 4})), -1);
    EXPECT_EQ(Error(), 89);
    EXPECT_EQ(social.sent.size(), count);
}

TEST_F(SocialPrimitives, WishTreeAsksTheRecord)
{
    // Person-record id operand: literal scope 7, value 101.
    EXPECT_EQ(RunAlice(67, Bytes({0, 0, 0, 101, 7})), 0);
    EXPECT_EQ(RunAlice(67, Bytes({0, 0, 0, 103, 7})), -1);
    EXPECT_EQ(Error(), 56);
}

// Influence operands: object (data, scope), two codes, the radius operand,
// flags, moodlet name and origin, a spare byte, template and limitation.
XPrimParam Influence(short objectId, int code2, int radiusPacked, int flags, int limit = 0)
{
    // The object id is split with its high byte first, and scope 7 marks it as a literal. The
    // template bytes are fixed at 0x01 and 0x02, so a block that uses them yields 0x0102.
    return Bytes({objectId >> 8, objectId & 0xFF, 7, 3, code2, radiusPacked, flags, 20, 2, 0, 0x01, 0x02, limit});
}

TEST_F(SocialPrimitives, PassiveInfluenceRegistersWithClampedRadius)
{
    cXObject* tv = Add(kTable);
    alice->SetTemp(0, 4100);
    alice->SetTemp(1, 9);
    // The radius operand 126 + 40 is the literal 40, cut to 32. Flags 0x60 bring in temp 0 as the
    // trigger tree and temp 1 as the lockout object, and limitation 3 sets both the room and lot
    // bits.
    EXPECT_EQ(RunAlice(65, Influence(tv->GetID(), 1, 126 + 40, 0x60, 3)), 1);
    ASSERT_EQ(influences.added.size(), 1u);
    const PassiveInfluenceRequest& r = influences.added[0].second;
    EXPECT_EQ(influences.added[0].first, tv->GetID());
    EXPECT_EQ(r.kind, 3);
    EXPECT_EQ(r.shape, 1);
    EXPECT_EQ(r.radius, 32);
    EXPECT_EQ(r.flags, 0x60);
    EXPECT_EQ(r.triggerTree, 4100);
    EXPECT_EQ(r.lockoutObject, 9);
    EXPECT_EQ(r.moodletName, 20u);
    EXPECT_EQ(r.moodletOrigin, 2u);
    EXPECT_EQ(r.templateIndex, 0);
    // The room wins over the lot.
    EXPECT_EQ(r.limitation, 1);

    // A template instead of a moodlet; the lot only; a radius in range.
    EXPECT_EQ(RunAlice(65, Influence(tv->GetID(), 1, 126 + 6, 0x80, 2)), 1);
    const PassiveInfluenceRequest& t = influences.added[1].second;
    EXPECT_EQ(t.radius, 6);
    EXPECT_EQ(t.moodletName, 0u);
    EXPECT_EQ(t.templateIndex, 0x0102);
    EXPECT_EQ(t.triggerTree, 0);
    EXPECT_EQ(t.limitation, 2);

    // Code 5 takes it out.
    EXPECT_EQ(RunAlice(65, Influence(tv->GetID(), 5, 0, 0)), 1);
    EXPECT_EQ(influences.removed, (std::vector<short>{tv->GetID()}));
}

TEST_F(SocialPrimitives, PassiveInfluenceOfNothing)
{
    EXPECT_EQ(RunAlice(65, Influence(999, 1, 126, 0)), -1);
    EXPECT_EQ(Error(), 23);
    // An operand that cannot be read clears the stack object.
    XPrimParam bad = Influence(0, 1, 126, 0);
    // Byte 2 is the scope of the object operand, and 99 is not a readable one. The stack object
    // was Bob, so the 0 below is a write made by the failing run.
    bad.bytes[2] = 99;
    EXPECT_EQ(RunAlice(65, bad), -1);
    EXPECT_EQ(at->stackObject, 0);
    EXPECT_TRUE(influences.added.empty());
}

TEST_F(SocialPrimitives, CommodityDeltaIsForPersonsOnly)
{
    // The plain object fails with error 73 here, not with the 28 that the socialising and moodlet
    // primitives raise for a non-person.
    EXPECT_EQ(Run(me, 29, Bytes({})), -1);
    EXPECT_EQ(me->GetError(), 73);
}

} // namespace

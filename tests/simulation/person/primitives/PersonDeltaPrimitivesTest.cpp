// The person's commodity-delta and look primitives, run on a person's own
// frame.
#include "foundation/io/ByteOrder.h"
#include "simulation/base/common/CommodityKind.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/person/presentation/HeadlessAnimator.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/town/services/NeighborServices.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/person/PersonFixture.h"

#include <gtest/gtest.h>

namespace
{

using Simulation::CommodityKind;

// Stands in both scope bytes of the delta operands, so rate and limit are taken as the numbers
// written there and not looked up elsewhere.
constexpr short kScopeLiteral = 7;
constexpr short kIdleTree = 4500;

// The operand block of the commodity-delta primitive.
XPrimParam Delta(short rate, short limit, unsigned int kind, unsigned char flags = 0, unsigned char oldIndex = 0)
{
    XPrimParam p{};
    p.bytes[0] = kScopeLiteral;
    p.bytes[1] = kScopeLiteral;
    p.bytes[2] = oldIndex;
    p.bytes[3] = flags;
    // Operands are stored big-endian. The cast keeps the bits of a negative rate, so -3600 is
    // written as 0xF1F0 and reads back as -3600 when taken as a signed short.
    WriteU16BE(p.bytes + 4, static_cast<std::uint16_t>(rate));
    WriteU16BE(p.bytes + 6, static_cast<std::uint16_t>(limit));
    WriteU32BE(p.bytes + 8, kind);
    return p;
}

XPrimParam Look(short mode)
{
    XPrimParam p{};
    WriteU16BE(p.bytes, static_cast<std::uint16_t>(mode));
    return p;
}

class LookAndDeltaPrimitives : public persontest::Persons
{
protected:
    LookAndDeltaPrimitives()
    {
        Simulation::InstallPersonNeighborServices();
        Simulation::Events::CreateEventManager();
        Simulation::SetCommodityServices(&services);
        // A tree of a single node is enough: the tests need the frame that resetting a person onto
        // it gives, and hand their primitives to TryElement themselves.
        treetest::TreeSpec idle;
        idle.nodes = {treetest::Node(treetest::kTrue, treetest::T, treetest::F)};
        trees.Add(kIdleTree, idle);
    }
    ~LookAndDeltaPrimitives() override
    {
        // The persons go first, while their records, the services and the event manager are still
        // there. The commodity services are a member of this fixture, so the pointer to them is
        // taken back before the member is destroyed.
        registry.KillAllObjects();
        records.clear();
        Simulation::SetCommodityServices(nullptr);
        Simulation::Events::DestroyEventManager();
        SetNeighborServices(nullptr);
    }
    // A person with a frame of its own whose stack object is `object`.
    cXPerson* Person(short id, cXObject* object = nullptr)
    {
        cXPerson* person = AddPerson(id);
        // The reset makes the frame that GetCurElem returns, so it has to come before the stack
        // object is set. An id of 0 stands for no object.
        person->TreeTav::Reset(&trees, kIdleTree);
        person->GetCurElem()->stackObject = object ? object->GetID() : 0;
        return person;
    }
    static int Run(cXPerson* person, short opcode, XPrimParam operands)
    {
        // The operands are passed by value, so whatever a primitive writes into them is gone by
        // the next run.
        return person->TryElement(person->GetCurElem(), opcode, &operands);
    }
    // Runs the primitive until it answers something else than "again".
    static int RunToEnd(cXPerson* person, short opcode, XPrimParam operands)
    {
        // Starting from kPrimWait makes the loop run at least once. After ten runs it gives up and
        // returns kPrimWait, so a primitive that never ends fails the caller's check and does not
        // hang the test.
        int answer = TreeTav::kPrimWait;
        for (int i = 0; i < 10 && answer == TreeTav::kPrimWait; ++i)
            answer = Run(person, opcode, operands);
        return answer;
    }

    Simulation::CommodityServices services;
    treetest::TestBehavior trees;
};

TEST_F(LookAndDeltaPrimitives, ACommodityDeltaAddsItsRateEachStepUpToTheLimit)
{
    cXPerson* person = Person(60);
    Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(person->GetNeighbor());
    ASSERT_NE(commodities, nullptr);
    const auto hunger = Simulation::kMotiveHunger;
    commodities->SetCommodity(hunger, 97.5f);
    // The rate is divided by 1800 to give the change per step, so 1800 becomes 1.0. From 97.5 the
    // value goes to 98.5 and 99.5, and the third step is cut from 100.5 to the limit of 100.
    ASSERT_EQ(Run(person, 29, Delta(1800, 100, hunger)), TreeTav::kPrimTrue);
    ASSERT_EQ(person->GetMotiveIncs().size(), 1u);
    EXPECT_FLOAT_EQ(person->GetMotiveIncs()[0].delta, 1.0f);
    EXPECT_FLOAT_EQ(person->GetMotiveIncs()[0].limit, 100.0f);
    const float expected[] = {98.5f, 99.5f, 100.0f, 100.0f};
    for (float value : expected)
    {
        person->ApplyMotiveIncs();
        EXPECT_FLOAT_EQ(commodities->GetCommodity(hunger), value);
    }

    // A falling one stops at its limit.
    ASSERT_EQ(Run(person, 29, Delta(0, 0, 0, 0x1)), TreeTav::kPrimTrue);
    // Flag 0x1 empties the list. The rising increment has to be gone before the falling one is
    // added, or both would act on hunger in each step.
    EXPECT_TRUE(person->GetMotiveIncs().empty()) << "cleared";
    // A rate of -3600 gives -2 per step: 100 goes to 98 and 96 and then stays, as the limit works
    // as a floor for a falling value.
    ASSERT_EQ(Run(person, 29, Delta(-3600, 96, hunger)), TreeTav::kPrimTrue);
    const float falling[] = {98.0f, 96.0f, 96.0f};
    for (float value : falling)
    {
        person->ApplyMotiveIncs();
        EXPECT_FLOAT_EQ(commodities->GetCommodity(hunger), value);
    }
}

TEST_F(LookAndDeltaPrimitives, ThePersonKeepsAtMostSixteenIncrements)
{
    cXPerson* person = Person(61);
    // The rates run from 60 to 76, so the 16th is 75 and must still be the last one in the list.
    // The 17th is dropped without an error, since the primitive answers kPrimTrue all the same.
    // Increments of the same commodity are kept side by side and not merged.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(Run(person, 29, Delta(static_cast<short>(60 + i), 50, Simulation::kMotiveEnergy)),
                  TreeTav::kPrimTrue);
    ASSERT_EQ(person->GetMotiveIncs().size(), 16u);
    EXPECT_FLOAT_EQ(person->GetMotiveIncs().back().delta, 75.0f / 1800.0f) << "the 17th was not added";
}

TEST_F(LookAndDeltaPrimitives, CommodityDeltaRefusals)
{
    cXObject* lamp = Add();
    // The old index counts when the kind is 0. Index 5 maps to energy and adds an increment, index
    // 0 maps to nothing and still succeeds, and 16 is out of range and fails with error 26. Flag
    // 0x80 aims at the stack object, and both a missing object and a lamp give error 28.
    const struct
    {
        const char* name;
        XPrimParam operands;
        cXObject* stackObject;
        int answer;
        short error;
        std::size_t increments;
    } cases[] = {
        {"an influence block", Delta(60, 10, Simulation::kMotiveHunger, 0x2), nullptr, -1, 73, 0},
        {"on the stack object, none", Delta(60, 10, Simulation::kMotiveHunger, 0x80), nullptr, -1, 28, 0},
        {"on the stack object, not a person", Delta(60, 10, Simulation::kMotiveHunger, 0x80), lamp, -1, 28, 0},
        {"an old index past 15", Delta(60, 10, 0, 0, 16), nullptr, -1, 26, 0},
        {"an old index of no commodity", Delta(60, 10, 0, 0, 0), nullptr, 1, 0, 0},
        {"an old index mapped", Delta(60, 10, 0, 0, 5), nullptr, 1, 0, 1},
    };
    short id = 62;
    for (const auto& c : cases)
    {
        // A new person for each case starts with an empty list, so the count checked below belongs
        // to this case alone.
        cXPerson* person = Person(id++, c.stackObject);
        person->ClearError();
        EXPECT_EQ(Run(person, 29, c.operands), c.answer) << c.name;
        EXPECT_EQ(person->GetError(), c.error) << c.name;
        ASSERT_EQ(person->GetMotiveIncs().size(), c.increments) << c.name;
        if (c.increments)
        {
            EXPECT_EQ(person->GetMotiveIncs()[0].commodity, static_cast<int>(Simulation::kMotiveEnergy)) << c.name;
        }
    }
}

TEST_F(LookAndDeltaPrimitives, LookingTurnsThePersonWithAWalkOfNoLength)
{
    cXObject* lamp = Add();
    lamp->SetLocation(FTilePt{7 * 16 + 8, 5 * 16 + 8});
    // The lamp is 32 units, two tiles, towards larger x, which is direction 2; looking away is the
    // opposite of the eight directions, 6. Turning the camera by 90 degrees takes two off the
    // facing, from 7 to 5.
    const struct
    {
        const char* name;
        short mode;
        float camera;
        short facing;
    } cases[] = {
        {"away from an object two tiles east", 3, 0.0f, 6},
        {"towards it", 2, 0.0f, 2},
        {"towards the camera", 1, 0.0f, 7},
        {"towards the camera turned a quarter", 1, 90.0f, 5},
    };
    short id = 70;
    for (const auto& c : cases)
    {
        cXPerson* person = Person(id++, lamp);
        person->SetLocation(FTilePt{5 * 16 + 8, 5 * 16 + 8});
        town.SetCameraRotationDegrees(c.camera);
        // The turn is made by a walk and may take several runs, so the primitive is repeated until
        // it stops answering kPrimWait.
        EXPECT_EQ(RunToEnd(person, 22, Look(c.mode)), TreeTav::kPrimTrue) << c.name;
        EXPECT_EQ(person->GetDirection(), c.facing) << c.name;
        EXPECT_EQ(person->GetLocation(), (FTilePt{5 * 16 + 8, 5 * 16 + 8})) << c.name << ": it did not move";
        EXPECT_FALSE(person->GetAnimator()->IsFollowing()) << c.name;
    }
}

TEST_F(LookAndDeltaPrimitives, LookRefusals)
{
    // This person has no stack object, which is what makes mode 2 fail below with error 21.
    cXPerson* person = Person(80);
    EXPECT_EQ(Run(person, 22, Look(0)), TreeTav::kPrimTrue) << "nothing to do";
    EXPECT_EQ(Run(person, 22, Look(4)), TreeTav::kPrimError);
    EXPECT_EQ(person->GetError(), 39);
    EXPECT_EQ(Run(person, 22, Look(2)), TreeTav::kPrimError) << "no object to look at";
    EXPECT_EQ(person->GetError(), 21);
    // Set last, so that the answers above are those of a person who is not busy. Being busy
    // answers kPrimFalse, which is not an error.
    person->SetPersonData(cXPerson::kIdleStateEntry, 1);
    EXPECT_EQ(Run(person, 22, Look(1)), TreeTav::kPrimFalse) << "busy sitting";
}

} // namespace

#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/CommodityTuning.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/person/presentation/HeadlessAnimator.h"
#include "tests/simulation/base/objectdata/ObjectDbFixture.h"
#include "tests/simulation/person/PersonFixture.h"

#include <initializer_list>
#include <vector>

namespace
{

using persontest::Persons;

constexpr short kUntouched = 777;

XPrimParam Operands(std::initializer_list<std::uint8_t> bytes)
{
    XPrimParam operands{};
    int i = 0;
    for (std::uint8_t byte : bytes)
        operands.bytes[i++] = byte;
    return operands;
}

// A frame of n parameters that gives its blocks back.
struct Frame
{
    StackElem elem;
    explicit Frame(int params)
    {
        elem.Clear();
        EXPECT_TRUE(elem.SetNbParams(params));
    }
    ~Frame() { elem.FreeParams(); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
};

class PersonPrimitives : public Persons
{
protected:
    // Records with their commodity managers.
    PersonPrimitives()
    {
        Simulation::InstallPersonNeighborServices();
        Simulation::Events::CreateEventManager();
    }
    ~PersonPrimitives() override
    {
        registry.KillAllObjects();
        records.clear();
        Simulation::Events::DestroyEventManager();
        SetNeighborServices(nullptr);
        Simulation::CommodityTuning::Clear();
    }

    // Runs one primitive on the person with its error field at a sentinel.
    int Run(cXPerson* person, short opcode, XPrimParam operands, StackElem* frame = nullptr)
    {
        person->SetError(kUntouched);
        g_bTreeAssert = false;
        return person->TryElement(frame ? frame : &mFrame.elem, opcode, &operands);
    }

    Frame mFrame{4};
};

// Where an opcode lands, told apart by what each person handler shows with
// the operands given: its own result and error.
struct Landing
{
    short opcode;
    std::initializer_list<std::uint8_t> operands;
    bool person;
    int result;
    short error;
};

TEST_F(PersonPrimitives, DispatchOverEveryOpcodeLandsOnThePersonOrTheObject)
{
    // Autonomy's pair: no choice is possible without advertised needs (2,
    // waits), and nothing was chosen to run (error 21).
    constexpr short kErrNoChosenObject = 21;
    const Landing personRows[] = {
        {3, {}, true, 2, kUntouched},
        {6, {0, 3}, true, -1, cXPerson::kErrSuitScope},
        {17, {0, 9}, true, -1, cXObject::kErrFrameIndex},
        // Looking with mode 0 does nothing; a relative place with no object
        // is no route; a commodity delta of no commodity adds nothing; the
        // routing slot and the follow need an object (error 53); a position
        // starts the routing machine.
        {22, {}, true, 1, kUntouched},
        {27, {}, true, 0, kUntouched},
        {29, {}, true, 1, kUntouched},
        {45, {}, true, -1, 53},
        {71, {}, true, -1, 53},
        {80, {}, true, 2, kUntouched},
        {30, {}, true, -1, kErrNoChosenObject},
        {37, {}, true, 0, kUntouched},
        {38, {}, true, -1, kUntouched},
        {44, {}, true, 1, kUntouched},
        {62, {}, true, -1, cXPerson::kErrSocialMode},
        {64, {}, true, 1, kUntouched},
        {73, {0, 0, 0, 1, 3}, true, -1, cXPerson::kErrCommodityLookupMode},
    };
    // Every opcode of the table and past it, and opcodes below zero (which
    // the dispatch's look-up must not take for large ones).
    std::vector<short> opcodes = {-32768, -1};
    for (short opcode = 0; opcode <= 90; ++opcode)
        opcodes.push_back(opcode);
    short recordId = 100;
    for (const short opcode : opcodes)
    {
        const Landing* row = nullptr;
        for (const Landing& each : personRows)
            if (each.opcode == opcode)
                row = &each;
        cXPerson* person = AddPerson(recordId++);
        Frame frame(4);
        if (row)
        {
            EXPECT_EQ(Run(person, opcode, Operands(row->operands), &frame.elem), row->result) << opcode;
            EXPECT_EQ(person->GetError(), row->error) << opcode;
            continue;
        }
        // Everything else, 74 and 81 included, is the object's primitive:
        // the same answer as the object's own dispatch on a twin person.
        const int result = Run(person, opcode, Operands({}), &frame.elem);
        const short error = person->GetError();
        // The tutorial primitive claims the registry's one tutorial object:
        // the twin starts from the same free state.
        registry.SetTutorialObject(nullptr);
        cXPerson* twin = AddPerson(recordId++);
        twin->SetError(kUntouched);
        XPrimParam operands = Operands({});
        Frame twinFrame(4);
        EXPECT_EQ(twin->cXObject::TryElement(&twinFrame.elem, opcode, &operands), result) << opcode;
        EXPECT_EQ(twin->GetError(), error) << opcode;
    }
}

TEST_F(PersonPrimitives, AnimateWithAnObjectBehaviourIsTheObjectsAnimation)
{
    cXPerson* person = AddPerson(3);
    // Behaviour 7 is extended behaviour 4, 8 is 5: the object's animation,
    // which no table here names.
    for (std::uint8_t extended : {4, 5})
        EXPECT_EQ(Run(person, 44, Operands({0, 0, 0, extended})), -1);
    EXPECT_EQ(HeadlessOf(person)->log.Count("TryAnimate"), 0);
    EXPECT_EQ(Run(person, 44, Operands({0, 0, 0, 3})), 1);
    EXPECT_EQ(HeadlessOf(person)->log.Count("TryAnimate"), 1);
}

TEST_F(PersonPrimitives, IdleForInputCountsDownThenEnds)
{
    cXPerson* person = AddPerson(3);
    Frame frame(2);
    frame.elem.params[1] = 3;
    const XPrimParam operands = Operands({0, 1});
    for (int expected : {2, 2, 2, 1})
        EXPECT_EQ(Run(person, 17, operands, &frame.elem), expected);
    EXPECT_EQ(frame.elem.params[1], 0);
    EXPECT_EQ(person->GetData(kFieldFlags) & cXPerson::kFlagIdlingForInput, 0);
    // A parameter index equal to the count.
    EXPECT_EQ(Run(person, 17, Operands({0, 2}), &frame.elem), -1);
    EXPECT_EQ(person->GetError(), cXObject::kErrFrameIndex);
    EXPECT_TRUE(g_bTreeAssert);
}

TEST_F(PersonPrimitives, IdleForInputMayNotInterruptARunningInteraction)
{
    cXPerson* person = AddPerson(3);
    cXObject* lamp = Add();
    Interaction running(person, lamp, 0, 10);
    person->SetCurrentAction(running);
    Interaction waiting(person, lamp, 0, 90);
    person->GetQueue().Enqueue(waiting);
    Frame frame(1);
    frame.elem.params[0] = 5;
    // Allowed to interrupt while an interaction runs: error 82; without the
    // allowance the idle ends.
    EXPECT_EQ(Run(person, 17, Operands({0, 0, 0, 1}), &frame.elem), -1);
    EXPECT_EQ(person->GetError(), cXPerson::kErrIdleInterruptWhileRunning);
    EXPECT_EQ(Run(person, 17, Operands({0, 0, 0, 0}), &frame.elem), 1);
    EXPECT_NE(person->GetData(kFieldFlags) & cXPerson::kFlagIdlingForInput, 0);
}

TEST_F(PersonPrimitives, CommodityLookupAddsTestsAndRemovesTraits)
{
    cXPerson* person = AddPerson(3);
    Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(person->GetNeighbor());
    ASSERT_NE(commodities, nullptr);
    const auto trait29 = static_cast<Simulation::CommodityKind>(0x1100001D);
    const auto lookup = [&](std::uint8_t trait, std::uint8_t mode) {
        return Run(person, 73, Operands({0, 0, 0, trait, mode}));
    };
    EXPECT_EQ(lookup(29, 0), 0);
    EXPECT_EQ(lookup(29, 1), 1);
    EXPECT_TRUE(commodities->HasCommodity(trait29));
    EXPECT_EQ(lookup(29, 0), 1);
    EXPECT_EQ(lookup(29, 1), -1);
    EXPECT_EQ(person->GetError(), cXPerson::kErrCommodityPresent);
    EXPECT_EQ(lookup(29, 2), 1);
    EXPECT_FALSE(commodities->HasCommodity(trait29));
    EXPECT_EQ(lookup(29, 2), -1);
    EXPECT_EQ(person->GetError(), cXPerson::kErrCommodityMissing);

    // Five traits at most: the sixth is refused.
    while (commodities->GetTraitCount() < 5)
    {
        for (std::uint8_t trait = 0; trait < 52 && commodities->GetTraitCount() < 5; ++trait)
            lookup(trait, 1);
    }
    EXPECT_EQ(lookup(51, 1), -1);
    EXPECT_EQ(person->GetError(), cXPerson::kErrTooManyTraits);
    EXPECT_EQ(commodities->GetTraitCount(), 5);

    // Past the traits, a value that names no commodity.
    EXPECT_EQ(Run(person, 73, Operands({0x7F, 0, 0, 0, 0})), -1);
    EXPECT_EQ(person->GetError(), cXPerson::kErrInvalidCommodity);
}

TEST_F(PersonPrimitives, ChangeSuitOfTheOutfitRewritesOnlyADifferentOutfit)
{
    cXPerson* person = AddPerson(3);
    // Preload only: done at once, nothing written.
    EXPECT_EQ(Run(person, 6, Operands({4, 1, 0, 2})), 1);
    EXPECT_EQ(person->GetPersonData(cXPerson::kOutfitEntry), 0);
    EXPECT_EQ(Run(person, 6, Operands({4, 1})), 1);
    EXPECT_EQ(person->GetPersonData(cXPerson::kOutfitEntry), 4);
    // A suit missing from the global prop table.
    EXPECT_EQ(Run(person, 6, Operands({4, 0})), -1);
    EXPECT_EQ(person->GetError(), cXPerson::kErrNoSuchSuit);
}

// The global suit table holds a swimsuit and a tuxedo: a suit found there is
// put on, taken off or only preloaded, as the flags say.
TEST_F(PersonPrimitives, ChangeSuitFromTheSuitTableDressesUndressesOrPreloads)
{
    const unsigned int savedGlobal = GlobalConstantsClient::fGlobalFileID;
    GlobalConstantsClient::fGlobalFileID = objtest::ObjectDb::Id("wardrobe");
    cXPerson* person = AddPerson(3);
    HeadlessAnimator* animator = HeadlessOf(person);
    ASSERT_NE(animator, nullptr);
    const struct
    {
        std::uint8_t suit;
        std::uint8_t flags;
        bool preloads;
        int answer;
        const char* call;
    } cases[] = {
        {1, 0, true, 1, "Dress"},  {0, 1, true, 1, "Undress"}, {1, 2, true, 1, nullptr},
        {1, 2, false, 0, nullptr}, {1, 3, true, 1, "Undress"}, // taking off goes before preloading
        {2, 0, true, -1, nullptr},                             // past the table's two suits
    };
    for (const auto& c : cases)
    {
        animator->log.Clear();
        animator->SetPreloads(c.preloads);
        EXPECT_EQ(Run(person, 6, Operands({c.suit, 0, 0, c.flags})), c.answer)
            << int(c.suit) << " flags " << int(c.flags);
        for (const char* call : {"Dress", "Undress"})
            EXPECT_EQ(animator->log.Count(call), c.call && std::string(c.call) == call ? 1 : 0)
                << call << " for suit " << int(c.suit) << " flags " << int(c.flags);
        EXPECT_EQ(person->GetPersonData(cXPerson::kOutfitEntry), 0) << "a suit is not an outfit";
    }
    EXPECT_EQ(person->GetError(), cXPerson::kErrNoSuchSuit);
    GlobalConstantsClient::fGlobalFileID = savedGlobal;
}

TEST_F(PersonPrimitives, TestInteractingWithLooksAtTheObjectStack)
{
    cXPerson* person = AddPerson(3);
    cXObject* lamp = Add();
    Frame frame(0);
    frame.elem.stackObject = lamp->GetID();
    EXPECT_EQ(Run(person, 37, Operands({}), &frame.elem), 0);
    person->GetObjectStackNC().push_back(cXPerson::ObjectRecord{lamp, 1, false});
    EXPECT_EQ(Run(person, 37, Operands({}), &frame.elem), 1);
}

TEST_F(PersonPrimitives, IdleAnimateCountsItsCallsFromTheLiteral)
{
    cXPerson* person = AddPerson(3);
    // Behaviour 1, literal count 2.
    const XPrimParam operands = Operands({0, 0, 0, 0, 0, 0x10, 1, 2});
    for (int expected : {2, 2, 1})
        EXPECT_EQ(Run(person, 64, operands), expected);
    EXPECT_EQ(person->GetIdleLoopCount(), cXPerson::kIdleLoopUnset);
    // The animator still playing or failing passes its answer on.
    HeadlessOf(person)->SetIdleAnswer(2);
    EXPECT_EQ(Run(person, 64, operands), 2);
    EXPECT_EQ(person->GetIdleLoopCount(), cXPerson::kIdleLoopUnset);
    // The loop count from a parameter the frame lacks.
    HeadlessOf(person)->SetIdleAnswer(1);
    EXPECT_EQ(Run(person, 64, Operands({0, 0, 0, 4, 0, 0, 1})), -1);
    EXPECT_EQ(person->GetError(), cXObject::kErrFrameIndex);
}

} // namespace

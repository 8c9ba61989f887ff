// The iterator primitive and the primitive that takes persons out of the
// world, through the population manager's list of live persons.
#include "simulation/person/primitives/PersonTreeWalk.h"
#include "tests/simulation/person/PersonFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class PersonWalk : public persontest::Persons
{
protected:
    PersonWalk() { InstallPersonTreeWalk(); }
    ~PersonWalk() override { SetTreeWalkServices(nullptr); }

    // The ids the iterator's kind writes from 0 until it answers false.
    std::vector<short> Walk(cXObject* runner, int kind)
    {
        runner->TreeTav::Initialize(4, runner->GetTemps());
        StackElem* frame = runner->GetStack().GetNewFrame();
        frame->stackObject = 0;
        XPrimParam block{};
        block.bytes[4] = static_cast<std::uint8_t>(kind);
        std::vector<short> seen;
        while (runner->TryElement(frame, 31, &block) == TreeTav::kPrimTrue && seen.size() < 8)
            seen.push_back(frame->stackObject);
        EXPECT_EQ(frame->stackObject, 0);
        runner->GetStack().Reset();
        return seen;
    }
};

TEST_F(PersonWalk, TheSpawnersPersonsUntilTheyAreTakenOut)
{
    cXPerson* first = AddPerson(1);
    cXPerson* second = AddPerson(2);
    spawner.RegisterTav(first, false);
    spawner.RegisterTav(second, false);
    cXObject* lamp = Add(regtest::kLamp);
    EXPECT_EQ(Walk(lamp, 1), (std::vector<short>{first->GetID(), second->GetID()}));
    EXPECT_EQ(Walk(lamp, 15), (std::vector<short>{first->GetID(), second->GetID()}));

    // Taking the first out of the world despawns it.
    lamp->TreeTav::Initialize(4, lamp->GetTemps());
    StackElem* frame = lamp->GetStack().GetNewFrame();
    frame->stackObject = first->GetID();
    XPrimParam block{};
    block.bytes[0] = 1;
    ASSERT_EQ(lamp->TryElement(frame, 16, &block), TreeTav::kPrimTrue);
    EXPECT_EQ(spawner.log.Count("DespawnTav"), 1);
    lamp->GetStack().Reset();
    EXPECT_EQ(Walk(lamp, 1), (std::vector<short>{second->GetID()}));
}

} // namespace

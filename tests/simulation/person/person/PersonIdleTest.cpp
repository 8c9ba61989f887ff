/*
 * Calls a person's idle-interrupt primitive directly while one desk interaction waits in the
 * queue. One test lets the interaction start and then calls the primitive again on the same idle
 * frame; the other has the availability test refuse it. Between them they fix the return code, the
 * stack depth, the queue and the caller's counter for both outcomes.
 */
#include "tests/simulation/person/ActionQueueFixture.h"

namespace
{

using namespace queuetest;

TEST_F(Queued, AnIdleInterruptedStartsTheQueuedInteraction)
{
    cXPerson* person = AddPerson();
    cXObject* desk = AddObject(kDesk);
    ASSERT_TRUE(Queue(person, desk, kWork, 60));
    StackElem* idle = person->GetCurElem();
    ASSERT_NE(idle, nullptr);
    const int depth = person->GetStackSize();
    // A nonzero start makes the counter's fate visible: starting the interaction sets it to 0, a
    // refusal leaves the 9.
    short counter = 9;

    EXPECT_EQ(person->executeInterruptOnIdlePrimitve(idle, &counter, true), cXObject::kPrimContinue);
    EXPECT_TRUE(person->HasCurrentAction());
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(idle->interactionMark, 1);
    ASSERT_EQ(person->GetStackSize(), depth + 1);
    EXPECT_EQ(person->GetCurElem()->stackObject, desk->GetID());
    ASSERT_EQ(person->GetObjectStack().size(), 1u);
    EXPECT_EQ(person->GetObjectStack()[0].object, desk);
    EXPECT_NE(person->GetData(kFieldFlags) & cXPerson::kFlagIdlingForInput, 0);

    // Back on the idle frame, the interaction it started is not started again.
    EXPECT_EQ(person->executeInterruptOnIdlePrimitve(idle, &counter, true), cXObject::kPrimTrue);
    EXPECT_EQ(person->GetStackSize(), depth + 1);
}

TEST_F(Queued, AnIdleInterruptedSkipsAnUnavailableInteraction)
{
    cXPerson* person = AddPerson();
    cXObject* desk = AddObject(kDesk);
    ASSERT_TRUE(Queue(person, desk, kWork, 60));
    cXPerson::SetAvailabilityTest(
        [](cXPerson*, cXObject*, Interaction* interaction) { interaction->SetAvailable(false); });
    short counter = 9;
    EXPECT_EQ(person->executeInterruptOnIdlePrimitve(person->GetCurElem(), &counter, true), cXObject::kPrimWait);
    // The refused interaction is dropped, not kept for a later try.
    EXPECT_EQ(person->GetQueue().Count(), 0);
    EXPECT_FALSE(person->HasCurrentAction());
    EXPECT_EQ(counter, 9);
}

} // namespace

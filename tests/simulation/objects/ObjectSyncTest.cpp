// Two objects waiting for each other before a joint action.
#include "tests/simulation/objects/PrimitiveFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace primtest;

// The packed operand for temp 0.
constexpr signed char kTemp0 = 2;

class SyncTest : public Primitives
{
protected:
    SyncTest()
    {
        a = AddPerson();
        b = AddPerson();
        a->SetTemp(0, b->GetID());
        b->SetTemp(0, a->GetID());
    }
    int Check(cXObject* who, int at, float* elapsed = nullptr)
    {
        services.frame = at;
        return who->SyncObjectIsReady(kTemp0, elapsed);
    }
    TestPerson* a = nullptr;
    TestPerson* b = nullptr;
};

TEST_F(SyncTest, PartnersAreReleasedWhenTheSecondChecksAndTheFirstAfterIt)
{
    float elapsed = -1.0f;
    EXPECT_EQ(Check(a, 10, &elapsed), 2);
    EXPECT_TRUE(a->WaitingForSync());
    EXPECT_EQ(Check(b, 15, &elapsed), 1);
    EXPECT_FALSE(b->WaitingForSync());
    EXPECT_EQ(elapsed, 0.0f);
    // The first is released on its next check; the time counts from the
    // second's answer, not from the first's own start.
    EXPECT_EQ(Check(a, 17, &elapsed), 1);
    EXPECT_FLOAT_EQ(elapsed, 2 * services.duration);
    EXPECT_EQ(a->GetSyncObject(), nullptr);
    EXPECT_EQ(b->GetSyncObject(), nullptr);
}

TEST_F(SyncTest, APartnerThatNeverAnswersIsGivenUpAfterThreeSeconds)
{
    b->SetTemp(0, 0);
    std::vector<int> answers;
    for (int tick = 1; tick <= 8; ++tick)
        answers.push_back(Check(a, tick));
    // Naming the partner starts the wait; six frames of half a second each
    // make three seconds.
    EXPECT_EQ(answers, (std::vector<int>{2, 2, 2, 2, 2, 2, 1, 2}));
    EXPECT_FALSE(a->WaitingForSync());
}

TEST_F(SyncTest, NoPartnerOrItselfClearsTheHandshake)
{
    EXPECT_TRUE(a->SetSyncObject(kTemp0, a));
    EXPECT_EQ(a->GetSyncObject(), b);
    EXPECT_TRUE(a->WaitingForSync());
    for (short id : {short{0}, short{999}, a->GetID()})
    {
        SCOPED_TRACE(id);
        a->SetTemp(0, id);
        EXPECT_FALSE(a->SetSyncObject(kTemp0, a));
        EXPECT_EQ(a->GetSyncObject(), nullptr);
        EXPECT_FALSE(a->WaitingForSync());
        EXPECT_EQ(Check(a, 3), -1);
    }
    // The partner-set form without a partner waits out its three seconds.
    int answer = 0;
    int calls = 0;
    while (answer == 0 && calls < 20)
    {
        answer = a->SyncObjectIsReady(nullptr);
        ++calls;
    }
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(calls, 6);
}

TEST_F(SyncTest, DialogsStartUnanswered)
{
    me->SetDialogType(3);
    me->SetDialogValue(5);
    me->InitDialog();
    EXPECT_EQ(me->GetDialogValue(0), -1);
    me->SetDialogValue(5);
    EXPECT_EQ(me->GetDialogValue(3), -1);
}

} // namespace

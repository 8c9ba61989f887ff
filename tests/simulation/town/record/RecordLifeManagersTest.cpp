// The record's stored career, opportunity and reward managers, and the
// career screen answering through the objects' modal answer.
#include "simulation/town/record/RecordLifeManagers.h"

#include "simulation/objects/object/cXObject.h"

#include <gtest/gtest.h>

namespace
{

using Simulation::Careers::CareerChoiceScreen;
using Simulation::Careers::StoredCareerManager;

class CareerScreen : public testing::Test
{
protected:
    ~CareerScreen() override
    {
        CareerChoiceScreen::Cancel();
        cXObject::overrideDialogReturnCode = cXObject::kNoDialogAnswer;
        cXObject::sbModalDialogDisplayed = false;
    }
    StoredCareerManager careers{nullptr};
};

TEST_F(CareerScreen, AcceptingHandsTheChoiceBackAndAnswersOne)
{
    careers.SelectCareer(6);
    cXObject::WaitForModalAnswer();
    EXPECT_TRUE(CareerChoiceScreen::IsOpen());
    EXPECT_EQ(CareerChoiceScreen::GetPresetCareer(), 6);
    CareerChoiceScreen::Accept(6, 2, 1);
    EXPECT_FALSE(CareerChoiceScreen::IsOpen());
    EXPECT_FALSE(cXObject::sbModalDialogDisplayed);
    EXPECT_EQ(cXObject::TakeDialogAnswer(), 1);
    EXPECT_EQ(careers.GetCareerIDSelected(), 6);
    EXPECT_EQ(careers.GetJobLevelSelected(), 2);
    EXPECT_EQ(careers.GetPartTimeSelected(), 1);
}

TEST_F(CareerScreen, CancellingAnswersZeroAndKeepsTheOldChoice)
{
    careers.SelectCareer();
    cXObject::WaitForModalAnswer();
    CareerChoiceScreen::Cancel();
    EXPECT_EQ(cXObject::TakeDialogAnswer(), 0);
    EXPECT_EQ(careers.GetCareerIDSelected(), 0);
    // Closed: a late answer goes nowhere.
    CareerChoiceScreen::Accept(3, 3, 0);
    EXPECT_FALSE(cXObject::IsDialogAnswerPending());
}

TEST_F(CareerScreen, AManagerThatGoesClosesItsScreen)
{
    auto* gone = new StoredCareerManager(nullptr);
    gone->SelectCareer();
    delete gone;
    EXPECT_FALSE(CareerChoiceScreen::IsOpen());
}

TEST(StoredCareerManagerTest, WorkAndSchoolAreKeptApart)
{
    StoredCareerManager careers(nullptr);
    careers.JoinCareer(5, 3, false);
    careers.JoinCareer(4, 1, true);
    careers.LeaveCareer(2, false);
    EXPECT_EQ(careers.GetCareerID(false), Simulation::Careers::cUnemployedCareerID);
    EXPECT_EQ(careers.GetCareerID(true), 4);
    EXPECT_EQ(careers.GetLastLeaveType(), 2);
    careers.UpdateJobLevel(7, true);
    EXPECT_EQ(careers.GetJobLevel(true), 7);
}

TEST(StoredOpportunityManagerTest, KeepsTimesAndCompletion)
{
    Simulation::Opportunities::StoredOpportunityManager opportunities;
    EXPECT_EQ(opportunities.GetTargetInteractionTime(12), 0);
    opportunities.SetTargetInteractionTime(12, 40);
    EXPECT_EQ(opportunities.GetTargetInteractionTime(12), 40);
    opportunities.SetTargetInteractionDone(12, true);
    EXPECT_EQ(opportunities.IsTargetInteractionDone(12), 1);
    opportunities.SetTargetInteractionDone(12, false);
    EXPECT_EQ(opportunities.IsTargetInteractionDone(12), 0);
    opportunities.SetTargetInteraction(3, 9, 77);
    EXPECT_EQ(opportunities.HasOpportunityTargetInteraction(3, 9, nullptr), 77);
    EXPECT_EQ(opportunities.HasOpportunityTargetInteraction(3, 8, nullptr), 0);
}

} // namespace

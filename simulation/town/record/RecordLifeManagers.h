// A person record's career, opportunity and lifetime-reward managers until
// the career subsystem brings its own: each stores what it is told and
// answers from it. Nothing of them is saved; a record's save keeps no bytes
// for them, as it kept none for the stand-ins before.
#pragma once

#include "simulation/objects/services/RecordManagers.h"
#include "simulation/town/services/NeighborServices.h"

#include <map>
#include <set>

namespace Simulation
{

namespace Careers
{

class StoredCareerManager : public NeighborManager, public CareerManager
{
public:
    explicit StoredCareerManager(Neighbor* record) : NeighborManager(kCareer), mpRecord(record) {}
    ~StoredCareerManager() override;

    void SelectCareer() override;
    void SelectCareer(int career) override;
    int GetCareerIDSelected() const override { return mSelectedCareer; }
    int GetJobLevelSelected() const override { return mSelectedLevel; }
    int GetPartTimeSelected() const override { return mSelectedPartTime; }
    void LeaveCareer(int leaveType, bool school) override;
    // At work nothing happens yet: the tree goes on.
    int AtWorkUpdate() override { return 1; }
    void UpdateJobLevel(int level, bool school) override { (school ? mSchoolLevel : mWorkLevel) = level; }
    void AddSchoolGrade(unsigned char grade) override { mGrades += grade; }
    int GetCareerID(bool school) const override { return school ? mSchoolCareer : mWorkCareer; }
    void JoinCareer(int career, int level, bool school) override;

    // The choice the career screen hands back.
    void SetSelection(int career, int level, int partTime);
    int GetJobLevel(bool school) const { return school ? mSchoolLevel : mWorkLevel; }
    int GetGrades() const { return mGrades; }
    int GetLastLeaveType() const { return mLastLeaveType; }
    int GetLeaveCount() const { return mLeaves; }
    Neighbor* GetRecord() const { return mpRecord; }

private:
    Neighbor* mpRecord;
    int mWorkCareer = cUnemployedCareerID;
    int mSchoolCareer = cUnemployedCareerID;
    int mWorkLevel = 0;
    int mSchoolLevel = 0;
    int mGrades = 0;
    int mSelectedCareer = cUnemployedCareerID;
    int mSelectedLevel = 0;
    int mSelectedPartTime = 0;
    int mLastLeaveType = -1;
    int mLeaves = 0;
};

// The career choice screen: one at a time, opened by a record's career
// manager. Accepting hands the choice to that manager and answers 1 through
// the objects' pending dialog answer; cancelling answers 0.
class CareerChoiceScreen
{
public:
    static void Open(StoredCareerManager* owner, int presetCareer);
    static bool IsOpen() { return sOwner != nullptr; }
    static int GetPresetCareer() { return sPreset; }
    static void Accept(int career, int level, int partTime);
    static void Cancel();
    // A manager that goes closes its screen.
    static void Forget(const StoredCareerManager* owner);

private:
    static StoredCareerManager* sOwner;
    static int sPreset;
};

} // namespace Careers

namespace Opportunities
{

class StoredOpportunityManager : public NeighborManager, public OpportunityManager
{
public:
    StoredOpportunityManager() : NeighborManager(kOpportunity) {}

    // The answers the career subsystem would give, as set.
    void SetRequest(Neighbor* other, short answer) { mRequests[other] = answer; }
    void SetTargetInteraction(int targetType, unsigned char argument, short interaction)
    {
        mInteractions[{targetType, argument}] = interaction;
    }

    short HasOpportunityRequest(Neighbor* other) override;
    short HasOpportunityTargetInteraction(int targetType, unsigned char argument, cXObject*) override;
    short GetOpportunityTargetInteraction(int targetType, unsigned char argument, cXObject*, unsigned char) override;
    unsigned char GetTargetInteractionTime(int opportunity) override;
    void SetTargetInteractionTime(int opportunity, unsigned char time) override;
    int IsTargetInteractionDone(int opportunity) override;
    void SetTargetInteractionDone(int opportunity, bool done) override;

private:
    std::map<Neighbor*, short> mRequests;
    std::map<std::pair<int, int>, short> mInteractions;
    std::map<int, unsigned char> mTimes;
    std::set<int> mDone;
};

} // namespace Opportunities

class StoredLifetimeRewardManager : public NeighborManager, public LifetimeRewardManager
{
public:
    StoredLifetimeRewardManager() : NeighborManager(kLifetimeReward) {}
    void AddReward(unsigned short reward) { mRewards.insert(reward); }
    bool HasLifetimeReward(unsigned short reward) const override { return mRewards.count(reward) != 0; }

private:
    std::set<unsigned short> mRewards;
};

} // namespace Simulation

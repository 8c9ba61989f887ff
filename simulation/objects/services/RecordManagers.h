// What the tree primitives ask of a person record's career, opportunity and
// lifetime-reward managers. The career subsystem brings the career manager;
// the town keeps stand-ins for the others that store what they are told.
#pragma once

class Neighbor;
class cXObject;

namespace Simulation
{
namespace Careers
{

class CareerManager
{
public:
    virtual ~CareerManager();
    // Opens the career choice screen, at a career chosen beforehand or at
    // none; the screen answers through the objects' pending dialog answer,
    // 1 accepted and 0 cancelled.
    virtual void SelectCareer() = 0;
    virtual void SelectCareer(int career) = 0;
    virtual int GetCareerIDSelected() const = 0;
    virtual int GetJobLevelSelected() const = 0;
    virtual int GetPartTimeSelected() const = 0;
    // True when the person left; the flag picks the part-time job.
    virtual bool LeaveCareer(int leaveType, bool partTime) = 0;
    // A primitive result.
    virtual int AtWorkUpdate() = 0;
    virtual void UpdateJobLevel(int level, bool partTime) = 0;
    virtual void AddSchoolGrade(unsigned char grade) = 0;
    virtual int GetCareerID(bool partTime) const = 0;
    // True when the person joined.
    virtual bool JoinCareer(int career, int level, bool partTime) = 0;
};

// The career id of a person without work.
constexpr int cUnemployedCareerID = 0;

} // namespace Careers

namespace Opportunities
{

// Opportunity ids are below this.
constexpr int kOpportunityCount = 297;

class OpportunityManager
{
public:
    virtual ~OpportunityManager();
    // Non-zero when this record's person has an opportunity that asks
    // something of the other record's.
    virtual short HasOpportunityRequest(Neighbor* other) = 0;
    virtual short HasOpportunityTargetInteraction(int targetType, unsigned char argument, cXObject* target) = 0;
    virtual short GetOpportunityTargetInteraction(int targetType, unsigned char argument, cXObject* target,
                                                  unsigned char third) = 0;
    virtual unsigned char GetTargetInteractionTime(int opportunity) = 0;
    virtual void SetTargetInteractionTime(int opportunity, unsigned char time) = 0;
    virtual int IsTargetInteractionDone(int opportunity) = 0;
    virtual void SetTargetInteractionDone(int opportunity, bool done) = 0;
};

} // namespace Opportunities

class LifetimeRewardManager
{
public:
    virtual ~LifetimeRewardManager();
    virtual bool HasLifetimeReward(unsigned short reward) const = 0;
};

} // namespace Simulation

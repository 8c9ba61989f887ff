// The story actions that move tavs of the other households into, up and out
// of jobs, through each tav's career manager. Each picks its tav when it is
// made and describes the tav after the change for the prediction.
#pragma once

#include "simulation/life/story/CreationSpecs.h"
#include "simulation/life/story/StoryAction.h"

namespace Simulation
{
namespace Careers
{
class Career;
}

namespace StoryProgression
{

// Every job action: one tav and its description after the change.
class JobAction : public StoryAction
{
public:
    using StoryAction::StoryAction;
    bool IsValid() const override { return mpTav != nullptr; }
    void UpdateDemographics(std::vector<Demographic*>& demographics) override;
    void DescribeSubjects(std::vector<Neighbor*>& out) const override;

    Neighbor* GetTav() const { return mpTav; }
    const TavCreationSpec& GetSpec() const { return mSpec; }

    // The trait kinds that move the multipliers: two that draw a tav to
    // work and two that keep it away.
    static constexpr unsigned int kKeenTraitA = 0x11000034;
    static constexpr unsigned int kKeenTraitB = 0x11000023;
    static constexpr unsigned int kShyTraitA = 0x11000008;
    static constexpr unsigned int kShyTraitB = 0x1100002D;

    // A young adult and an adult stand for each other.
    static bool MatchesAge(int ageType, int wanted);

protected:
    // The keen factor for each keen trait the tav has, the shy one for each
    // shy trait; 1.0 without a tav.
    float TraitMultiplier(float keen, float shy) const;

    Neighbor* mpTav = nullptr;
    TavCreationSpec mSpec;
};

class GetJob : public JobAction
{
public:
    static constexpr const char* kGetJobTeen = "Get Job (Teen)";
    static constexpr const char* kGetJobAdult = "Get Job (Adult)";
    static constexpr const char* kGetJobElder = "Get Job (Elder)";

    struct TavSearchContext
    {
        explicit TavSearchContext(int age) : ageType(age) {}
        bool IsValid(Neighbor* tav) const;
        int ageType;
    };

    struct CandidateJob
    {
        short careerId = 0;
        short jobLevel = 0;
        bool partTime = false;
        float weight = 0.0f;
    };

    class Factory : public StoryActionFactory
    {
    public:
        void GetActionKeys(std::vector<const char*>& keys) override;
        StoryAction* CreateAction(const char* key, const ActionTuning* tuning) override;
    };

    GetJob(const ActionTuning* tuning, int ageType);
    float GetMultiplier() override;
    void Execute() override;

    // The careers the tav may join, each weighed; the drawn one, or the
    // default without any.
    void GetCandidateJobs(std::vector<CandidateJob>& out) const;
    CandidateJob ChooseRandomCareer() const;
    bool CheckJobValidity(const Careers::Career& career, int level) const;
};

class LeaveJob : public JobAction
{
public:
    enum LeaveType : int
    {
        kQuit = 0,
        kFired = 1,
        kRetire = 2,
    };

    static constexpr const char* kQuitJobTeen = "Quit Job (Teen)";
    static constexpr const char* kQuitJobAdult = "Quit Job (Adult)";
    static constexpr const char* kQuitJobElder = "Quit Job (Elder)";
    static constexpr const char* kGetFiredTeen = "Get Fired (Teen)";
    static constexpr const char* kGetFiredElder = "Get Fired (Elder)";
    static constexpr const char* kGetFiredAdult = "Get Fired (Adult)";
    static constexpr const char* kRetireElder = "Retire (Elder)";

    struct TavSearchContext
    {
        TavSearchContext(int age, LeaveType type) : ageType(age), leaveType(type) {}
        bool IsValid(Neighbor* tav) const;
        int ageType;
        LeaveType leaveType;
    };

    class Factory : public StoryActionFactory
    {
    public:
        void GetActionKeys(std::vector<const char*>& keys) override;
        StoryAction* CreateAction(const char* key, const ActionTuning* tuning) override;
    };

    LeaveJob(const ActionTuning* tuning, int ageType, LeaveType leaveType);
    float GetMultiplier() override;
    void Execute() override;
    LeaveType GetLeaveType() const { return mLeaveType; }

private:
    LeaveType mLeaveType = kQuit;
};

class PromoteDemote : public JobAction
{
public:
    enum LevelChangeType : int
    {
        kPromoteChange = 0,
        kDemoteChange = 1,
    };

    static constexpr const char* kPromote = "Promote";
    static constexpr const char* kDemote = "Demote";

    struct TavSearchContext
    {
        TavSearchContext(LevelChangeType type, bool part) : change(type), partTime(part) {}
        bool IsValid(Neighbor* tav) const;
        LevelChangeType change;
        bool partTime;
    };

    class Factory : public StoryActionFactory
    {
    public:
        void GetActionKeys(std::vector<const char*>& keys) override;
        StoryAction* CreateAction(const char* key, const ActionTuning* tuning) override;
    };

    PromoteDemote(const ActionTuning* tuning, LevelChangeType change);
    float GetMultiplier() override;
    void Execute() override;
    LevelChangeType GetChange() const { return mChange; }
    bool IsPartTime() const { return mPartTime; }

private:
    LevelChangeType mChange = kPromoteChange;
    bool mPartTime = false;
};

} // namespace StoryProgression
} // namespace Simulation

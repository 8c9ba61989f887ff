// The story actions that make, move, merge, split and remove whole
// households of the town the player does not play. Each picks its
// households (and lot) when it is made and describes the result for the
// prediction; executing it changes the town.
#pragma once

#include "simulation/life/story/CreationSpecs.h"
#include "simulation/life/story/StoryAction.h"

namespace Simulation
{
namespace StoryProgression
{

// The household terms every household and tav action shares.
struct HouseholdTerms
{
    // The most members a household holds, unborn babies counted.
    static int SizeLimit();
    static bool LivesOutOfTown(const FamilyImpl* household);
    // The member records, in member order; missing records left out.
    static std::vector<Neighbor*> Members(const FamilyImpl* household);
    static bool HasPregnantMember(const FamilyImpl* household);
    static bool SelectedTavExists();
    // A private, editable house lot of the built town; lot 0 and the
    // out-of-town lots never are.
    static bool IsHouseLot(int lot);
    static Neighbor* Find(int guid);
};

class MergeHouseholds : public StoryAction
{
public:
    struct PrimaryHouseholdSearchContext
    {
        bool IsValid(FamilyImpl* household) const;
    };
    struct SecondaryHouseholdSearchContext
    {
        explicit SecondaryHouseholdSearchContext(FamilyImpl* primary) : mpPrimary(primary) {}
        bool IsValid(FamilyImpl* household) const;
        FamilyImpl* mpPrimary;
    };
    class Factory : public StoryActionFactory
    {
    public:
        void GetActionKeys(std::vector<const char*>& keys) override;
        StoryAction* CreateAction(const char* key, const ActionTuning* tuning) override;
    };
    static constexpr const char* kKey = "Merge Households";

    explicit MergeHouseholds(const ActionTuning* tuning);
    bool IsValid() const override;
    float GetMultiplier() override;
    void UpdateDemographics(std::vector<Demographic*>& demographics) override;
    void Execute() override;
    void DescribeSubjects(std::vector<Neighbor*>& out) const override;

    FamilyImpl* GetPrimary() const { return mpPrimary; }
    FamilyImpl* GetSecondary() const { return mpSecondary; }
    const HouseholdCreationSpec& GetCombinedSpec() const { return mCombined; }

private:
    FamilyImpl* mpPrimary = nullptr;
    FamilyImpl* mpSecondary = nullptr;
    HouseholdCreationSpec mCombined;
};

class SplitHousehold : public StoryAction
{
public:
    struct HouseholdSearchContext
    {
        bool IsValid(FamilyImpl* household) const;
    };
    class Factory : public StoryActionFactory
    {
    public:
        void GetActionKeys(std::vector<const char*>& keys) override;
        StoryAction* CreateAction(const char* key, const ActionTuning* tuning) override;
    };
    static constexpr const char* kKey = "Split Household";

    explicit SplitHousehold(const ActionTuning* tuning);
    bool IsValid() const override;
    float GetMultiplier() override;
    void UpdateDemographics(std::vector<Demographic*>& demographics) override;
    void Execute() override;
    void DescribeSubjects(std::vector<Neighbor*>& out) const override;

    // The members who may leave: not pregnant, and a teen or an ex of a
    // member (a teen ex counts twice).
    static std::vector<Neighbor*> Candidates(const FamilyImpl* household);
    // Whether the tav is an ex-spouse or an ex of another member.
    static bool IsExOfMember(const Neighbor* tav, const FamilyImpl* household);

    FamilyImpl* GetHousehold() const { return mpHousehold; }
    Neighbor* GetLeavingTav() const { return mpLeaving; }
    const HouseholdCreationSpec& GetRemainingSpec() const { return mRemaining; }
    const HouseholdCreationSpec& GetNewSpec() const { return mNew; }
    // The household the split made; null before.
    FamilyImpl* GetCreated() const { return mpCreated; }

private:
    FamilyImpl* mpHousehold = nullptr;
    Neighbor* mpLeaving = nullptr;
    HouseholdCreationSpec mRemaining;
    HouseholdCreationSpec mNew;
    FamilyImpl* mpCreated = nullptr;
};

class MoveInHousehold : public StoryAction
{
public:
    static constexpr const char* kMoveInHousehold = "Move In Household";
    static constexpr const char* kMoveInNewHousehold = "Move In Household (new)";

    struct HouseholdSearchContext
    {
        bool IsValid(FamilyImpl* household) const;
    };
    struct LotSearchContext
    {
        explicit LotSearchContext(int members) : memberCount(members) {}
        bool IsValid(int lot) const;
        int memberCount;
    };
    class Factory : public StoryActionFactory
    {
    public:
        void GetActionKeys(std::vector<const char*>& keys) override;
        StoryAction* CreateAction(const char* key, const ActionTuning* tuning) override;
    };

    MoveInHousehold(const ActionTuning* tuning, bool searchHousehold);
    bool IsValid() const override;
    float GetMultiplier() override;
    void UpdateDemographics(std::vector<Demographic*>& demographics) override;
    void Execute() override;
    void DescribeSubjects(std::vector<Neighbor*>& out) const override;

    // Takes the description of a household still to be made and picks a
    // free house lot for it.
    void PickLotForHousehold(const HouseholdCreationSpec& spec);
    void SetHousehold(FamilyImpl* household) { mpHousehold = household; }

    FamilyImpl* GetHousehold() const { return mpHousehold; }
    int GetTargetLot() const { return mTargetLot; }
    const HouseholdCreationSpec& GetSpec() const { return mSpec; }

private:
    FamilyImpl* mpHousehold = nullptr;
    HouseholdCreationSpec mSpec;
    int mTargetLot = 0;
};

class MoveOutHousehold : public StoryAction
{
public:
    struct HouseholdSearchContext
    {
        bool IsValid(FamilyImpl* household) const;
    };
    class Factory : public StoryActionFactory
    {
    public:
        void GetActionKeys(std::vector<const char*>& keys) override;
        StoryAction* CreateAction(const char* key, const ActionTuning* tuning) override;
    };
    static constexpr const char* kKey = "Move Out Household";

    explicit MoveOutHousehold(const ActionTuning* tuning);
    bool IsValid() const override;
    float GetMultiplier() override;
    void UpdateDemographics(std::vector<Demographic*>& demographics) override;
    void Execute() override;
    void DescribeSubjects(std::vector<Neighbor*>& out) const override;

    FamilyImpl* GetHousehold() const { return mpHousehold; }

private:
    FamilyImpl* mpHousehold = nullptr;
    HouseholdCreationSpec mSpec;
};

class EmigrateHousehold : public StoryAction
{
public:
    struct HouseholdSearchContext
    {
        bool IsValid(FamilyImpl* household) const;
    };
    class Factory : public StoryActionFactory
    {
    public:
        void GetActionKeys(std::vector<const char*>& keys) override;
        StoryAction* CreateAction(const char* key, const ActionTuning* tuning) override;
    };
    static constexpr const char* kKey = "Emigrate Household";

    explicit EmigrateHousehold(const ActionTuning* tuning);
    bool IsValid() const override;
    float GetMultiplier() override;
    void UpdateDemographics(std::vector<Demographic*>& demographics) override;
    void Execute() override;
    void DescribeSubjects(std::vector<Neighbor*>& out) const override;

    // A boss, a coworker or a spawned person holds the household in town.
    static bool IsHeldInTown(const Neighbor* tav);

    FamilyImpl* GetHousehold() const { return mpHousehold; }

private:
    FamilyImpl* mpHousehold = nullptr;
};

class CreateHousehold : public StoryAction
{
public:
    class Factory : public StoryActionFactory
    {
    public:
        void GetActionKeys(std::vector<const char*>& keys) override;
        StoryAction* CreateAction(const char* key, const ActionTuning* tuning) override;
    };
    static constexpr const char* kKey = "Create Household";

    explicit CreateHousehold(const ActionTuning* tuning);
    bool IsValid() const override { return true; }
    void UpdateDemographics(std::vector<Demographic*>& demographics) override;
    void Execute() override;
    void DescribeSubjects(std::vector<Neighbor*>& out) const override;

    const HouseholdCreationSpec& GetSpec() const { return mSpec; }
    // The household made; null until executed. The town's, not the action's.
    FamilyImpl* GetCreated() const { return mpCreated; }

private:
    HouseholdCreationSpec mSpec;
    FamilyImpl* mpCreated = nullptr;
};

class CreateAndMoveIn : public CombinationAction
{
public:
    class Factory : public StoryActionFactory
    {
    public:
        void GetActionKeys(std::vector<const char*>& keys) override;
        StoryAction* CreateAction(const char* key, const ActionTuning* tuning) override;
    };
    static constexpr const char* kKey = "Create and Move In";

    explicit CreateAndMoveIn(const ActionTuning* tuning);
    void OnActionACompleted() override;

    CreateHousehold* GetCreate() const;
    MoveInHousehold* GetMoveIn() const;
};

} // namespace StoryProgression
} // namespace Simulation

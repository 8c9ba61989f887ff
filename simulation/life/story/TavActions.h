// The story actions that change single tavs and pairs of tavs the player
// does not play: a household gains a member or a child, a tav dies, two
// tavs grow closer, fall out or climb the romance ladder up to a wedding.
#pragma once

#include "simulation/life/story/CreationSpecs.h"
#include "simulation/life/story/StoryAction.h"

namespace Simulation
{
namespace StoryProgression
{

class AddTav : public StoryAction
{
public:
    static constexpr const char* kAddTavKey = "Add Tav";
    static constexpr const char* kHaveBabyKey = "Have Baby";
    // Draws of a random trait before a new tav is left with fewer traits
    // than its age allows: a tav that can take no more would draw forever.
    static constexpr int kMaxTraitDraws = 1000;
    // A town the spawner knows this few tavs of gains members readily.
    static constexpr unsigned int kSmallTownTavs = 60;

    class Factory : public StoryActionFactory
    {
    public:
        void GetActionKeys(std::vector<const char*>& keys) override;
        StoryAction* CreateAction(const char* key, const ActionTuning* tuning) override;
    };

    AddTav(bool baby, const ActionTuning* tuning);
    bool IsValid() const override;
    float GetMultiplier() override;
    void UpdateDemographics(std::vector<Demographic*>& demographics) override;
    void Execute() override;
    void DescribeSubjects(std::vector<Neighbor*>& out) const override;

    // Whether the tav may be a parent: not of the player's household, its
    // household not full, a grown man, or a young adult or adult woman who
    // is not pregnant; with checkPartner, its partner must qualify too.
    static bool CanParticipateInPregnancy(const Neighbor* tav, bool checkPartner);
    // Random traits until the age's number of them were taken, at most
    // kMaxTraitDraws draws; the number taken.
    static int AddRandomTraits(Neighbor* tav, int ageType);

    FamilyImpl* GetHousehold() const { return mpHousehold; }
    const TavCreationSpec& GetSpec() const { return mSpec; }

private:
    TavCreationSpec mSpec;
    FamilyImpl* mpHousehold = nullptr;
};

class KillTav : public StoryAction
{
public:
    static constexpr const char* kKey = "Kill Tav";

    struct TavSearchContext
    {
        bool IsValid(Neighbor* tav) const;
    };
    class Factory : public StoryActionFactory
    {
    public:
        void GetActionKeys(std::vector<const char*>& keys) override;
        StoryAction* CreateAction(const char* key, const ActionTuning* tuning) override;
    };

    explicit KillTav(const ActionTuning* tuning);
    bool IsValid() const override;
    float GetMultiplier() override;
    void UpdateDemographics(std::vector<Demographic*>& demographics) override;
    void Execute() override;
    void DescribeSubjects(std::vector<Neighbor*>& out) const override;
    static void KillTavExecute(Neighbor* victim);

    Neighbor* GetVictim() const { return mpVictim; }

private:
    Neighbor* mpVictim = nullptr;
};

class ChangeRelationship : public StoryAction
{
public:
    enum ActionType : int
    {
        kIncrease = 1,
        kDecrease = 2,
        kRomance = 3,
    };

    struct RomanceCandidateSearchContext
    {
        bool IsValid(Neighbor* tav) const;
    };
    struct RelationshipChangeSearchContext
    {
        RelationshipChangeSearchContext(Neighbor* first, bool romance) : mpFirst(first), mRomance(romance) {}
        bool IsValid(Neighbor* tav) const;
        Neighbor* mpFirst;
        bool mRomance;
    };
    class Factory : public StoryActionFactory
    {
    public:
        static constexpr const char* kIncreaseRelationship = "Befriend";
        static constexpr const char* kDecreaseRelationship = "Antagonize";
        static constexpr const char* kRomance = "Romance";
        void GetActionKeys(std::vector<const char*>& keys) override;
        StoryAction* CreateAction(const char* key, const ActionTuning* tuning) override;
    };

    // The flip-flopper trait, which holds a romance back to the slow climb.
    static constexpr int kFlipFlopperTrait = 0x1100000B;

    ChangeRelationship(const ActionTuning* tuning, ActionType type, float amount);
    // For the tests: the pair and the change chosen by the caller.
    ChangeRelationship(const ActionTuning* tuning, ActionType type, Neighbor* first, Neighbor* second, float change);
    bool IsValid() const override;
    void UpdateDemographics(std::vector<Demographic*>& demographics) override;
    void Execute() override;
    void DescribeSubjects(std::vector<Neighbor*>& out) const override;

    static LTR::Names NextPositiveRomanceState(LTR::Names state);
    static LTR::Names NextNegativeRomanceState(LTR::Names state);
    // After a story wedding: one last name for both and for the first tav's
    // household's teens and younger.
    static void HandleMarriage(Neighbor* first, Neighbor* second);

    ActionType GetType() const { return mType; }
    Neighbor* GetFirst() const { return mpFirst; }
    Neighbor* GetSecond() const { return mpSecond; }
    const RelationshipSpec& GetTarget() const { return mTarget; }

private:
    void MakeTarget(float change);

    ActionType mType = kIncrease;
    Neighbor* mpFirst = nullptr;
    Neighbor* mpSecond = nullptr;
    RelationshipSpec mTarget;
};

} // namespace StoryProgression
} // namespace Simulation

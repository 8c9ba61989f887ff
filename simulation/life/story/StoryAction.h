// What story progression does to the town: an action picks its subjects
// when it is made (so it is valid or not from the start), predicts its
// effect on copies of the town's measurements, and changes the town when it
// is executed. Factories make actions by name; the search helpers pick the
// subjects among the households the player does not play.
#pragma once

#include "simulation/base/tree/SimRand.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"

#include <vector>

namespace Simulation
{
namespace StoryProgression
{

class ActionTuning;
class Demographic;

class StoryAction
{
public:
    // Takes every tav.
    struct TavSearchAllContext
    {
        bool IsValid(Neighbor* /*tav*/) const { return true; }
    };

    explicit StoryAction(const ActionTuning* tuning) : mpTuning(tuning) {}
    StoryAction(const StoryAction&) = delete;
    StoryAction& operator=(const StoryAction&) = delete;
    virtual ~StoryAction();

    // True when the action found its subjects and can run.
    virtual bool IsValid() const = 0;
    // Scales the action's score.
    virtual float GetMultiplier() { return 1.0f; }
    // Applies the predicted effect to the given measurements.
    virtual void UpdateDemographics(std::vector<Demographic*>& /*demographics*/) {}
    virtual void Execute() {}
    virtual const ActionTuning* GetTuning() { return mpTuning; }
    // The subjects, for the log of executed actions.
    virtual void DescribeSubjects(std::vector<Neighbor*>& /*out*/) const {}

    // The household of the selected person; null without one.
    static FamilyImpl* GetActiveHousehold();
    // Sends a tav of a household living in town back to its house lot.
    static void SendTavHome(Neighbor* tav);
    // The tav's live person, made for it when it has none; null when the
    // kind makes no person.
    static cXObject* GivePerson(Neighbor* tav);
    // Tops the tav's traits up to its age's number, as reading its record
    // does: a tav made in play with fewer would gain them on the next load,
    // and the town saved now would not be the town the load gives back.
    static void FillMissingTraits(Neighbor* tav);
    // After tavs were made or moved between households: the relationships
    // their ties imply, as a load makes them, so that the town saved now is
    // the town a load gives back.
    static void KeepTiesConsistent();
    // A member of the household is a friend, a lover, an ex or an enemy of
    // the tav (who is not a member).
    static bool HasSignificantRelationship(FamilyImpl* household, Neighbor* tav);
    static bool HasSignificantRelationship(FamilyImpl* first, FamilyImpl* second);

    // Uniform draws among the candidates the context accepts: the members
    // of the town's households that live in town, are not the player's and
    // are usable (service persons never), the usable households that are
    // not the player's, or the lots. Null or 0 when none qualifies.
    template <class Context>
    static Neighbor* SelectRandomTavDescription(Context context);
    template <class Context>
    static FamilyImpl* SelectRandomHousehold(Context context);
    template <class Context>
    static int SelectRandomLot(Context context);

protected:
    const ActionTuning* mpTuning;

private:
    template <class T>
    static T Draw(const std::vector<T>& candidates)
    {
        if (candidates.empty())
            return T();
        return candidates[static_cast<unsigned int>(Rand()) % candidates.size()];
    }
};

class StoryActionFactory
{
public:
    StoryActionFactory() = default;
    StoryActionFactory(const StoryActionFactory&) = delete;
    StoryActionFactory& operator=(const StoryActionFactory&) = delete;
    virtual ~StoryActionFactory();
    // Appends the names this factory makes.
    virtual void GetActionKeys(std::vector<const char*>& keys) = 0;
    // A new action, the caller's, for one of the factory's names; null for
    // any other.
    virtual StoryAction* CreateAction(const char* key, const ActionTuning* tuning) = 0;
};

// Two actions carried out as one, each made by its own name.
class CombinationAction : public StoryAction
{
public:
    CombinationAction(const char* nameA, const char* nameB, const ActionTuning* tuning);
    ~CombinationAction() override;

    bool IsValid() const override;
    float GetMultiplier() override;
    void UpdateDemographics(std::vector<Demographic*>& demographics) override;
    void Execute() override;
    void DescribeSubjects(std::vector<Neighbor*>& out) const override;
    virtual void OnActionACompleted() {}
    virtual void OnActionBCompleted() {}

    StoryAction* GetActionA() const { return mpActionA; }
    StoryAction* GetActionB() const { return mpActionB; }

protected:
    StoryAction* mpActionA = nullptr;
    StoryAction* mpActionB = nullptr;
};

template <class Context>
Neighbor* StoryAction::SelectRandomTavDescription(Context context)
{
    std::vector<Neighbor*> candidates;
    Neighborhood* town = GetNeighborhood();
    if (!town)
        return nullptr;
    FamilyImpl* active = GetActiveHousehold();
    for (FamilyImpl* household : town->GetFamilyList())
    {
        if (!household || LotsLayout::IsLotOutOfTown(household->GetHouseNumber()) || household == active ||
            household->IsUnusableFamily())
            continue;
        for (const FamilyMember& member : household->GetMembers())
        {
            Neighbor* tav = town->FindNeighborByGUID(member.guid);
            if (tav && !tav->IsServiceNPC() && context.IsValid(tav))
                candidates.push_back(tav);
        }
    }
    return Draw(candidates);
}

template <class Context>
FamilyImpl* StoryAction::SelectRandomHousehold(Context context)
{
    std::vector<FamilyImpl*> candidates;
    Neighborhood* town = GetNeighborhood();
    if (!town)
        return nullptr;
    FamilyImpl* active = GetActiveHousehold();
    for (FamilyImpl* household : town->GetFamilyList())
        if (household && household != active && !household->IsUnusableFamily() && context.IsValid(household))
            candidates.push_back(household);
    return Draw(candidates);
}

template <class Context>
int StoryAction::SelectRandomLot(Context context)
{
    std::vector<int> candidates;
    for (int lot = LotsLayout::kFirstLotID; lot <= LotsLayout::GetLastLotID(); ++lot)
        if (context.IsValid(lot))
            candidates.push_back(lot);
    return Draw(candidates);
}

} // namespace StoryProgression
} // namespace Simulation

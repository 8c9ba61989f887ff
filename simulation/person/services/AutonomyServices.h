// What a person's autonomy and availability tests ask of the subsystems
// above the person: the player's interactors, the selected person, the lots
// and what they offer, the household, careers, socials and the baby in arms. Each owner installs its implementation
// when a game is set up; the defaults answer as a town of plain lots with no careers, socials or households would, so a
// person can choose on its own.
#pragma once

#include "simulation/base/common/CommodityKind.h"
#include "simulation/objects/object/FTileRect.h"
#include "simulation/person/services/InteractorType.h"

#include <vector>

class AbstractLot;
class Interaction;
class cXObject;
class cXPerson;

namespace InteractorModule
{

// Player 0's direct control of its selected person.
class PersonControl
{
public:
    virtual ~PersonControl() = default;
    // Whether the interactor handed its person to the autonomy.
    bool IsAutonomous() const { return mAutonomous; }
    // The interactor closes its menus when it lets the person go.
    virtual void SetAutonomous(bool on = true) { mAutonomous = on; }
    unsigned int GetControlState() const { return mControlState; }
    void SetControlState(unsigned int state) { mControlState = state; }

private:
    bool mAutonomous = false;
    unsigned int mControlState = 0;
};

// Reports itself initialised; a direct interactor for player 0 only when
// one was given.
class PersonInteractors
{
public:
    static PersonInteractors& GetSingleton();
    bool IsInitialized() const { return mInitialized; }
    void SetInitialized(bool on) { mInitialized = on; }
    PersonControl* GetPlayerInteractor(int player, InteractorType type) const
    {
        return player == 0 && type == kDirectControl ? mpDirect : nullptr;
    }
    void SetDirectInteractor(PersonControl* direct) { mpDirect = direct; }

private:
    bool mInitialized = true;
    PersonControl* mpDirect = nullptr;
};

// Player 0's direct interactor, null without one (headless).
inline PersonControl* PlayerDirectInteractor()
{
    return PersonInteractors::GetSingleton().GetPlayerInteractor(0, kDirectControl);
}

// Wall style 1 is the plain wall.
bool IsNormalStyle(int wallStyle);
// One tile in one of the eight directions (0 north, -y; 2 east, +x).
void OffsetCoordsInDirection(int direction, int& x, int& y);
// Placing a nude person's influence arrives with the person's outfits.
inline void SetNude(cXObject*) {}

} // namespace InteractorModule

class AutonomyServices
{
public:
    virtual ~AutonomyServices();

    // Game shell (its debug options and intro camera are the commodity
    // services').
    virtual cXObject* GetSelectedPerson();
    // The baby-in-arms rules of the availability test.
    virtual bool HaveInteractionWithBabyInArms(cXPerson*, cXObject*) { return false; }
    virtual bool IsInteractionValidWithBabyInArms(cXPerson*, cXObject*) { return true; }
    // The tiles from which the pie menu's entry of the object can be used,
    // by the influence map; false when no area is known, and then the entry
    // is not filtered.
    virtual bool GetActivationArea(cXObject*, int /*entry*/, FTileRect&) { return false; }

    // Lots. The default pools every object on the lot that may be chosen
    // autonomously, in registry order.
    virtual bool PoolLotInteractions(AbstractLot* lot, cXPerson* person, Simulation::CommodityKind need);
    // Every object standing on the lot, in registry order.
    virtual void GetLotObjects(AbstractLot* lot, std::vector<cXObject*>& out);
    // The person's own answer.
    virtual AbstractLot* GetHomeLot(cXPerson* person);
    virtual AbstractLot* GetLotOf(cXObject* object);
    virtual bool IsLogicalLot(AbstractLot* lot);
    virtual bool IsPublicLot(AbstractLot*) { return false; }
    virtual bool IsValidLot(int id);
    virtual AbstractLot* FindBestLot(Simulation::CommodityKind, cXPerson*) { return nullptr; }
    virtual bool AddInvitationObject(AbstractLot*) { return false; }

    // Households and records.
    // These five answer from the person's record.
    virtual void GetBabiesIAmResponsibleFor(cXPerson* person, std::vector<cXPerson*>& babies);
    virtual cXPerson* FindBabyFromCommodity(cXPerson* person, Simulation::CommodityKind need);
    virtual bool IsToddlerDependingOnMe(cXPerson* person);
    virtual bool LivesInSelectedHome(cXPerson* person);
    virtual bool IsViolatingCurfew(cXPerson* person);
    // The player's household moved in fewer than 20 game minutes ago.
    virtual bool JustMovedIntoHome(cXPerson*) { return false; }
    // A party the person attends that keeps the commodity.
    virtual bool GetPartyCommodity(cXPerson*, Simulation::CommodityKind, float&) { return false; }
    // These two answer from the person.
    virtual bool IsHome(cXPerson* person);
    virtual bool IsTeleportPending(cXPerson* person);

    // Careers: a job's start hour and length.
    virtual bool GetJob(cXPerson*, bool /*second*/, int& /*start*/, int& /*length*/) { return false; }
    virtual int GetMinutesUntilWork(cXPerson*, bool /*second*/) { return 0; }
    virtual unsigned int GetWorkplaceGUID(cXPerson*, bool /*second*/) { return 0; }
    virtual bool IsCarpoolOnTheWay(cXPerson*) { return false; }
    virtual bool HasCarpoolBeenNotified(cXPerson*) { return false; }
    // The car pool's get-in interaction while its vehicle waits.
    virtual bool GetCarpoolInteraction(cXPerson*, Interaction&) { return false; }

    // Socials.
    virtual bool IsInSocialMotiveFailure(cXPerson*) { return false; }
    virtual bool ShouldStayInCurrentConversation(cXPerson*) { return false; }
    virtual bool IsConversationWithSelectedOrAnimating(cXPerson*) { return false; }
    virtual bool IsHavingActiveConversation(cXPerson*) { return false; }
    virtual cXPerson* GetConversationPartner(cXPerson*) { return nullptr; }
    virtual void LeaveConversation(cXPerson*) {}
    virtual bool CanSocializeWith(cXPerson*, cXPerson*) { return false; }
    virtual float CalculateDesireToSocializeWith(cXPerson*, cXPerson*) { return 0.0f; }
    virtual bool AllowSocialAttemptWithPlayer(cXPerson*) { return false; }
    virtual void UpdateSocialAttemptWithPlayer(cXPerson*) {}
    // The liking of the person for another; false without a relationship.
    virtual bool GetLiking(cXPerson*, cXPerson*, float&) { return false; }
    // The social action autonomy would start with the partner, as the
    // person's interaction on its social entry.
    virtual bool GetHighestScoringInteractionForAutonomy(cXPerson*, cXPerson*, Interaction&) { return false; }
};

AutonomyServices& GetAutonomyServices();
// Null restores the defaults.
void SetAutonomyServices(AutonomyServices* services);

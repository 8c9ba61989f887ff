// What the town needs of the subsystems above it: the relationships and
// wishes of its records (social and careers), the live persons (the person
// subsystem), the house presentation and the town's lots (level), and the
// game's thumbnails and person models. Each default does nothing or answers
// "none", so the town stands alone in a headless run; the owners install
// their implementation with SetNeighborhoodServices when a game is set up.
#pragma once

#include "foundation/math/EVector.h"

#include <vector>

class Family;
class Neighbor;
class TavModelQLM6;
class cXObject;

namespace Wishes
{
// The parameter of a wish event that names no person.
inline constexpr short kGenericParam = 0;

// One wish event as the town hands it round: what happened, to whom, how much.
struct Notification
{
    unsigned short id = 0;
    short param = kGenericParam;
    int value = 0;
};
} // namespace Wishes

class NeighborhoodServices
{
public:
    virtual ~NeighborhoodServices();

    // Relationships: `owner` forgets what it holds about person `id`; a
    // record forgets all of its own; the level `owner` has with `other`, and
    // whether a level counts as a relationship type.
    // The defaults are the record's own rules.
    virtual void RemoveRelationshipsTo(Neighbor* owner, short id);
    virtual void RemoveAllRelationships(Neighbor* record);
    virtual int CalculateRelationshipLevel(Neighbor* owner, const Neighbor* other);
    virtual bool RelCountsAsRel(int level, int type);

    // Wishes of a record that has a wishes manager.
    virtual void InitWishes(Neighbor*) {}
    virtual void CleanUpWishesReferencingNeighbor(Neighbor* /*owner*/, short /*id*/) {}
    // By default the record's own wishes manager hears it.
    virtual int NotifyWishes(Neighbor* record, const Wishes::Notification& notification);
    virtual void NotifyBuyObject(Neighbor*, short /*objectId*/, int /*price*/) {}
    // The trees' request for another wish tree; by default the record's own
    // wishes manager answers it.
    virtual int ChangeWishesTree(Neighbor* record);

    // Live persons: the person's record and id in its person data, which
    // record a live person belongs to, and whether `viewer`'s person sees
    // `other`'s.
    virtual void SetPersonNeighbor(cXObject* /*person*/, Neighbor*) {}
    virtual short GetPersonNeighborID(cXObject* /*person*/) { return 0; }
    virtual bool CanSeeTav(const Neighbor* viewer, const Neighbor* other);

    // The house presentation and the town's lots. Teleporting a member puts
    // the person on the ground floor and either moves it there or has the
    // spawner bring it near the position.
    virtual bool HasHousePresentation() { return false; }
    virtual int GetRandomOutOfTownLot() { return 0; }
    // False when the house has no lot in the town layout.
    virtual bool GetLotEntrancePosition(int /*house*/, EVec3*) { return false; }
    virtual void TeleportMemberHome(Neighbor*, const EVec3& /*position*/, int /*house*/, bool /*playerHousehold*/) {}
    // Tells player 0's interactor that the story moved on.
    virtual void OnChangeStory() {}

    // Entering and saving a house: the house presentation's household, its
    // day-and-night shading at the loaded time, the conversations' fix-up
    // once the house's persons are back, and the spawned persons' animators
    // forgetting what they were aware of before a save.
    virtual void SetPresentationFamily(Family*) {}
    virtual void InitDayNightShading(int /*hour*/, int /*minute*/) {}
    virtual void FixUpConversationsAfterLoad() {}
    virtual void ResetSpawnedPersonsAwareness() {}
    // A person made for its record as a house is entered goes to the middle
    // of its household's lot.
    virtual void MoveToMiddleOfLot(cXObject* /*person*/) {}
    // The relationship matrix's statistics, counted while the person records
    // are written or read.
    virtual void ResetRelationshipStatistics() {}
    virtual void LogRelationshipStatistics() {}

    // The game's data.
    virtual void UnloadPlayerFamilyThumbnails() {}
    virtual void DeleteTavModel(TavModelQLM6*) {}
};

NeighborhoodServices& GetNeighborhoodServices();
// Null restores the defaults.
void SetNeighborhoodServices(NeighborhoodServices* services);

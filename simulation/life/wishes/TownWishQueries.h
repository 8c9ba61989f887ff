// What the town, the persons, their relationships, careers and wishes know
// of a tav's life, for the wish conditions.
#pragma once

#include "simulation/life/wishes/WishConditions.h"

namespace Simulation::Socializing
{
class RelationshipManager;
}

class TownWishQueries : public WishQueries
{
public:
    // The relationships of the manager given, else the game's.
    explicit TownWishQueries(Simulation::Socializing::RelationshipManager* relationships = nullptr)
        : mpRelationships(relationships)
    {
    }

    bool HasRelationshipSet(const Neighbor* tav) override;
    // -1 when the tav has no relationship set; GetSTC answers the same way.
    int GetLTR(const Neighbor* tav, const Neighbor* other) override;
    int GetSTC(const Neighbor* tav, const Neighbor* other) override;
    short FindTavWithLTR(const Neighbor* tav, int state) override;
    short FindTavWithSTC(const Neighbor* tav, int state) override;
    bool IsInRomanticRelationship(const Neighbor* tav) override;
    int CountFriends(const Neighbor* tav) override;
    bool CanHaveRomance(const Neighbor* tav, const Neighbor* other) override;
    bool IsBloodRelated(const Neighbor* tav, const Neighbor* other) override;
    bool PrefersGenderOf(const Neighbor* who, const Neighbor* of) override;

    bool CanSee(const Neighbor* tav, const Neighbor* other) override;
    short FindVisibleTav(const Neighbor* tav, bool ghosts) override;
    bool IsGhost(const Neighbor* tav) override;
    bool IsDying(const Neighbor* tav) override;
    bool OnSameLot(const Neighbor* tav, const Neighbor* other) override;
    // The id of an object the tav can see on the lot it stands on, or 0 when it has no live
    // person, no lot or nothing in sight.
    short FindVisibleObject(const Neighbor* tav, ObjectTest test) override;
    bool PossessesCategory(const Neighbor* tav, short category) override;
    // Matches by object group, and takes in the selected person's home as well as the inventories
    // of the tav and its family.
    bool AlreadyOwnsDesiredObject(const Neighbor* tav, short group) override;
    bool SelectedPersonHasHome() override;

    // A false result leaves `funds` unwritten, so test it before using the value. The other
    // queries below that fill a reference behave the same.
    bool GetFunds(const Neighbor* tav, int& funds) override;
    bool GetNetWorth(const Neighbor* tav, int& worth) override;
    bool IsHouseholdRich(const Neighbor* tav) override;
    bool HasTrait(const Neighbor* tav, unsigned int kind) override;
    bool GetMotive(const Neighbor* tav, unsigned int kind, float& value) override;
    bool GetMood(const Neighbor* tav, int& mood) override;

    bool HasJob(const Neighbor* tav) override;
    bool IsAtWork(const Neighbor* tav) override;
    bool IsInCareer(const Neighbor* tav, int career) override;
    int GetCareerJobLevel(const Neighbor* tav, int career) override;

    bool HasSkill(const Neighbor* tav, int skill) override;
    // 0 for a skill not held, like the maximum below, so equal values alone do not prove a
    // finished skill.
    int GetSkillLevel(const Neighbor* tav, int skill) override;
    int GetSkillMaxLevel(const Neighbor* tav, int skill) override;
    bool KnowsAllRecipes(const Neighbor* tav) override;
    int CountKnownRecipes(const Neighbor* tav) override;
    int CountRecipes() override;
    // Sums the tav's own inventory; the family inventory is not included.
    int CountItemsOfQuality(const Neighbor* tav, int quality) override;
    bool KnowsRecipe(const Neighbor* tav, int recipe) override;

    unsigned short GetLifetimeWishId(const Neighbor* tav) override;
    bool IsLifetimeWishComplete(const Neighbor* tav) override;

    bool IsAsleep(const Neighbor* tav) override;
    int GetCurrentLotType(const Neighbor* tav) override;
    bool IsOnHomeLot(const Neighbor* tav) override;
    // Needs a known room other than 0 and fewer than two tavs listed on the lot.
    bool IsAlone(const Neighbor* tav) override;
    bool ShouldBeAtWork(const Neighbor* tav) override;
    // Takes no tav, as it counts at the selected person's home.
    int CountHomeFurnitureOfGroup(short group) override;

private:
    // Resolved at each call, so the game's manager may be set up or replaced after this object is
    // built.
    Simulation::Socializing::RelationshipManager* Relationships() const;

    // Not owned. Null means the game's manager is used; a manager given here must outlive this
    // object.
    Simulation::Socializing::RelationshipManager* mpRelationships;
};

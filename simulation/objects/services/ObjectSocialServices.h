// What the balloon, relationship, socialising, moodlet and wish primitives
// need of the person records above the objects: the relationship of two
// records, each record's social manager and its conversation, the social
// action data (installed by the social subsystem), the records' moodlets and wishes, and the wish events the
// game knows. The town and the person subsystem install their
// implementation when a game is set up; until then no two records are
// related, nobody converses, no moodlet is held and no wish hears anything.
#pragma once

#include "simulation/base/common/SocialManager.h"

#include <map>
#include <string>

class Neighbor;

namespace Simulation::Socializing
{

// What the balloon and the socialization primitives read of a social
// action's row: the balloon shown while it plays (0 for none) and whether
// the conversation ends after it.
struct SocialActionView
{
    unsigned int balloon = 0;
    bool leaveAfter = false;
};

// The game's social action data as the objects see it; the social
// subsystem installs its tables, tests a source of their own.
class SocialActionSource
{
public:
    virtual ~SocialActionSource();
    // False when the action has no row.
    virtual bool GetSocialAction(int action, SocialActionView* out) const = 0;
};

// Null removes the source: no action has data.
void SetSocialActionSource(const SocialActionSource* source);
// False, leaving *out alone, without a source or without the action's row.
bool FindSocialAction(int action, SocialActionView* out);

// The names each side of a social action gives it: the actor's and the
// recipient's, in two pairs.
struct SocialActionRecord
{
    int action = 0;
    std::string actorNames[2];
    std::string recipientNames[2];
};

class ConversationView
{
public:
    virtual ~ConversationView();
    virtual bool IsInProgressWith(const Neighbor* other) const = 0;
    virtual bool IsActor(const Neighbor* record) const = 0;
    virtual unsigned char GetCurrentTopic() const = 0;
    // Null when no action is under way.
    virtual const SocialActionRecord* GetCurrentSocialAction() const = 0;
};

} // namespace Simulation::Socializing

namespace Wishes
{

// One wish event as the primitives send it.
struct ObjectNotification
{
    unsigned short id = 0;
    short target = 0;
    int number = 0;
};

} // namespace Wishes

// The objects' view of the game's wish events: which values a notification
// of an event carries. The wishes above the objects install their database
// when a game is set up; until then no event is known.
class ObjectWishEvents
{
public:
    virtual ~ObjectWishEvents();
    // False when the event is unknown.
    virtual bool FindEvent(unsigned short /*id*/, bool& /*hasTarget*/, bool& /*hasNumber*/) const { return false; }
};

ObjectWishEvents& GetObjectWishEvents();
// Null restores the default, which knows no event.
void SetObjectWishEvents(ObjectWishEvents* events);

class ObjectSocialServices
{
public:
    // Who a wish notification goes to: the town's persons, the live
    // persons, the selected household, or a record by id.
    enum WishAudience : short
    {
        kAllNeighbors = -1,
        kAllPersons = -2,
        kAllResidents = -3,
    };

    virtual ~ObjectSocialServices();

    // Relationships. A pair has one relationship whichever record is named
    // first; GetRelationship makes it when asked and answers whether it
    // exists afterwards.
    virtual bool GetRelationship(Neighbor*, Neighbor*, bool /*create*/) { return false; }
    // 0 without a relationship.
    virtual int GetRelationshipState(Neighbor*, Neighbor*) { return 0; }
    virtual float GetLiking(Neighbor*, Neighbor*) { return 0.0f; }
    // False without a relationship.
    virtual bool UpdateLiking(Neighbor*, Neighbor*, float) { return false; }
    // Predicates 1 to 9: enemies, friends, romantic, exes, blood related,
    // the second a baby the first cares for, the first a parent of the
    // second, the second a parent of the first, siblings.
    virtual bool TestRelationship(Neighbor*, Neighbor*, int /*predicate*/) { return false; }

    // The record's social manager; null when it has none.
    virtual Simulation::Socializing::SocialManager* GetSocialManager(Neighbor*) { return nullptr; }

    // Moodlets of a record. False when the record keeps no moodlets.
    virtual bool HasMoodletManager(Neighbor*) { return false; }
    virtual void AddMoodlet(Neighbor*, int /*name*/, int /*intensity*/, int /*duration*/, int /*axis*/, int /*origin*/)
    {
    }
    virtual void RemoveMoodlet(Neighbor*, int /*name*/) {}
    virtual bool HasMoodlet(Neighbor*, int /*name*/) { return false; }
    virtual bool AdjustMoodletTimeout(Neighbor*, int /*name*/, float /*factor*/) { return false; }

    // Sends a wish event to an audience or to the record with that id;
    // false when no record has the id. *answer is the largest answer heard.
    virtual bool NotifyWishes(short /*audience*/, const Wishes::ObjectNotification&, int* answer)
    {
        *answer = 0;
        return false;
    }
    // Asks the record's wishes to change their tree; 0 when they refuse.
    virtual int ChangeWishesTree(Neighbor*) { return 0; }
};

ObjectSocialServices& GetObjectSocialServices();
// Null restores the defaults.
void SetObjectSocialServices(ObjectSocialServices* services);

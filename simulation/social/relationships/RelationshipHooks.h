// What a relationship asks of the rest of the game: the person records by
// GUID, the clock, and the side effects of a change of state (moodlets,
// topics, wishes, the event bus, the notice tree). The game fills them from
// above; the default finds records through the town, reads the simulator's
// clock and has no side effects.
#pragma once

class Neighbor;

namespace Simulation::Socializing
{

class RelationshipHooks
{
public:
    virtual ~RelationshipHooks();
    virtual Neighbor* FindTav(int guid);
    // Game seconds.
    virtual int Now();
    // The person record of the selected person (the player's); null for
    // none.
    virtual Neighbor* GetSelectedTav();
    // Whether a's current conversation is in progress with b, and whether
    // a is its actor.
    virtual bool IsInConversationWith(Neighbor* /*a*/, Neighbor* /*b*/) { return false; }
    // The person's social manager's conversation names it its actor.
    virtual bool IsConversationActor(Neighbor* a);
    // The record's own lifetime rewards by default.
    virtual bool HasLifetimeReward(Neighbor* tav, int reward);
    // The custom value of a lifetime reward's row; 0 outside the table.
    virtual float GetLifetimeRewardValue(int reward);

    virtual bool HasMoodlet(Neighbor* /*tav*/, int /*moodlet*/) { return false; }
    virtual void AddMoodlet(Neighbor* /*tav*/, int /*moodlet*/, int /*origin*/, int /*sourceGuid*/) {}
    // Removes a source of a moodlet; the moodlet goes with its last source.
    virtual void RemoveMoodletSource(Neighbor* /*tav*/, int /*moodlet*/, int /*sourceGuid*/) {}
    virtual void RemoveMoodlet(Neighbor* /*tav*/, int /*moodlet*/) {}
    // The person's social manager's topics.
    virtual void AddTopic(Neighbor* tav, int topic, Neighbor* about);
    virtual void RemoveTopic(Neighbor* tav, int topic, Neighbor* about);
    // The town's wish seam by default: the tav's wishes hear it, naming the
    // other tav.
    virtual void NotifyWish(Neighbor* tav, int wish, Neighbor* naming);
    // The life rules' services hear it by default.
    virtual void NotifySpouseChange(Neighbor* tav, Neighbor* other, bool married);
    virtual void AddMarriage(Neighbor* /*tav*/) {}
    virtual void PostEvent(int /*event*/, int /*value*/, Neighbor* /*tav*/) {}
    // The played household's notice of a new state.
    virtual void RunStateChangeTree(Neighbor* /*tav1*/, int /*state*/, Neighbor* /*tav2*/) {}

    // What learning about each other reaches: the social notice tree of the
    // person with that GUID, the career notice tree, the event bus (about
    // the person of `about`), a career's conversation topic (0 for none;
    // the flag picks the part-time job) and the person's social panel.
    virtual void DisplayTNS(int guid, int index, short a, short b, short c);
    virtual void DisplayCareerOfTav(Neighbor* viewer, Neighbor* subject, bool slot);
    virtual void NotifyEvent(int event, int value, Neighbor* about);
    virtual int GetCareerTopic(Neighbor* tav, bool partTime);
    virtual void UpdateSocializingUI(Neighbor* tav);
};

} // namespace Simulation::Socializing

// Questions about another person as seen from the selected one: does it
// pass one of sixteen person filters (the phone picker's list, the
// relationship panel's filter), which relationship-state icon stands for the
// pair, and how far their liking has come, as a bar's fraction. It holds
// nothing, so every answer is the simulator's at the moment of the call.
#pragma once

class Neighbor;

namespace Simulation::Socializing
{
class Relationship;
class RelationshipManager;
} // namespace Simulation::Socializing

namespace UI
{

// The person filters, 0-15.
enum eTavFilter : int
{
    kTavFilterEveryone = 0,
    kTavFilterFriends = 1,
    kTavFilterCoworkers = 2,
    kTavFilterFamily = 3,
    kTavFilterSkill = 4,
    kTavFilterSameLot = 5,
    kTavFilterHousehold = 6,
    kTavFilterSkillOnLot = 7,
    kTavFilterKnown = 8,
    kTavFilterFriendsOrFamily = 9,
    kTavFilterGrownOnLot = 10,
    kTavFilterChildOrAbove = 11,
    kTavFilterChildOrAboveFriendsOrFamily = 12,
    kTavFilterChildOnLot = 13,
    kTavFilterChildOrAboveOnLot = 14,
    kTavFilterWork = 15,
};

class RelationshipUtil
{
public:
    // Person data word that holds a person's type (0 baby .. 5 elder).
    static constexpr int kPersonTypeEntry = 44;
    static constexpr int kHighestState = 17;

    // Whom the answers are about; the game's selected person and town
    // relationships by default, tests put their own in.
    class Services
    {
    public:
        virtual ~Services();
        virtual const Neighbor* GetSelectedRecord();
        virtual Simulation::Socializing::RelationshipManager* GetRelationships();
        // The lot a live person stands on; null without a live person.
        virtual const void* GetCurrentLot(const Neighbor* record);
    };
    static void SetServices(Services* services);

    static RelationshipUtil& GetSingleton();
    static void DestroySingleton();

    bool IsTavMatch(const Neighbor* candidate, eTavFilter filter, int value, int skill);
    bool IsFamily(const Neighbor* a, const Neighbor* b);
    bool IsFriend(const Neighbor* a, const Neighbor* b, int minLiking);
    bool IsCoworker(const Neighbor* a, const Neighbor* b);
    bool IsBoss(const Neighbor* a, const Neighbor* b);
    bool IsSkillLevelReachMinimum(const Neighbor* n, int skill, int min);
    bool IsInSameLot(const Neighbor* a, const Neighbor* b);
    bool IsInSameHousehold(const Neighbor* a, const Neighbor* b);
    Simulation::Socializing::Relationship* GetRelationshipWith(const Neighbor* n);
    // The town's relationships the answers read; null before there is a town.
    Simulation::Socializing::RelationshipManager* GetRelationshipManager();
    float GetRelationshipProgress(const Neighbor* n);
    unsigned int GetRelationshipShader(const Neighbor* n);
    // The icon's picture name of a long-term state; null above 17.
    static const char* GetRelationshipShaderName(int state);

private:
    Simulation::Socializing::Relationship* Between(const Neighbor* a, const Neighbor* b);
};

} // namespace UI

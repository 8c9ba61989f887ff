// The named callbacks a social rule's right-hand side runs before and after
// its animation: where a social reaches outside the relationship model
// (visitors sent home, marriages and break-ups, fights, careers,
// opportunities, wishes, events, notices and moodlets). Names are keyed by
// the CRC-32 of their bytes, so a name spelt in another case is unknown.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

class Neighbor;

namespace Simulation::Socializing
{

class ActiveTopic;

// Indices of the social notice tree's texts.
enum SocialTNSIndices : int
{
};

// The tree of a person's behaviour that shows a social notice.
inline constexpr const char* gkSocialTNSTree = "TNS Social Action";
inline constexpr const char* gkCareerJoinTree = "Career - Join";
inline constexpr const char* gkCareerQuitTree = "Career - Quit";
inline constexpr const char* gkOrganizeWeddingPartyTree = "Function - Organize Wedding Party";
inline constexpr const char* gkRaiseTreeName = "Sub - Raise (Outside Work)";

class SocialCallbacks
{
public:
    using Callback = void (*)(Neighbor* actor, Neighbor* target, std::shared_ptr<ActiveTopic> topic);
    using Map = std::unordered_map<unsigned int, Callback>;

    // Builds the registry.
    SocialCallbacks();

    void Initialize();
    // Nothing for a null or empty name or one not registered.
    void ActionCallback(const char* name, Neighbor* actor, Neighbor* target,
                        const std::shared_ptr<ActiveTopic>& topic) const;
    // The callback of a name; null when it is not registered.
    Callback Find(const char* name) const;
    const Map& GetMap() const { return mCallbacks; }
    // The callback that the names without an effect share.
    static Callback DoNothing();

private:
    void Register(const char* name, Callback callback);

    Map mCallbacks;
};

// Runs the social notice tree of the person with that GUID with the
// notice's index and three values.
void DisplayTNS(int personGuid, SocialTNSIndices index, short a, short b, short c);
void RemoveRomanceMoodletsOnBreakUp(Neighbor* tav);
void BreakUpDescriptions(Neighbor* a, Neighbor* b);
// Gives the person, and its unmarried children of its household, the last
// name (at most 32 characters are kept).
void ChangeLastName(Neighbor* tav, const std::u16string& name);
// Every best friend of a but b stops being one, hurt.
void FindAndRemoveBFF(Neighbor* a, Neighbor* b);
void AddParentsMoodletsForWedding(const Neighbor* guest, const Neighbor* child);
// The target moves in with the actor.
void OnMoveInWith(Neighbor* actor, Neighbor* target);

} // namespace Simulation::Socializing

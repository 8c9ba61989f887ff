/*
 * Serves what a person's moods need from the rest of the game: influence on others in the room,
 * tutorials, live mode, relationships and conversations. Part of it acts on real systems, namely
 * the simulator's passive influences, the neighborhood and the record's social manager. The rest
 * is kept in the object's own lists and counters, so calls can be read back as text or counts. The
 * adding and removing calls for influences come in pairs, with one counter for bad moods and
 * another for smells.
 */
#include "simulation/person/services/MoodServices.h"

#include "simulation/base/common/SocialManager.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/NeighborServices.h"

#include <algorithm>

namespace Simulation
{

MoodServices::~MoodServices() = default;

void MoodServices::SetGlimmetParmsColor(const float rgb[3])
{
    std::copy(rgb, rgb + 3, glimmetParmsColor);
}

void MoodServices::SetGlimmetColor(const float rgb[3])
{
    std::copy(rgb, rgb + 3, glimmetColor);
    // Counts calls, not differences: setting the same color twice adds two. SetGlimmetParmsColor
    // leaves this counter alone.
    ++glimmetColorChanges;
}

bool MoodServices::IsSelectedPerson(const Neighbor* owner)
{
    // The record must also have a live person; a selected record without one answers false.
    return owner && owner->GetPerson() && GetNeighborServices().IsSelectedPerson(owner);
}

bool MoodServices::ShowTutorial(int tutorial, const char*)
{
    // A tutorial shows once for each services object: the first call records the number and
    // returns true, later calls with it return false.
    if (std::find(shownTutorials.begin(), shownTutorials.end(), tutorial) != shownTutorials.end())
        return false;
    shownTutorials.push_back(tutorial);
    return true;
}

bool MoodServices::WasTutorialDisplayedSince(int tutorial, int)
{
    return std::find(shownTutorials.begin(), shownTutorials.end(), tutorial) != shownTutorials.end();
}

void MoodServices::AddMoodletToLiveMode(unsigned int name, unsigned int, int effect, unsigned int hoursLeft,
                                        const unsigned short*, bool positive)
{
    // Name 12, effect -5, 3 hours left and not positive is recorded as "add 12 -5 3 -". The final
    // sign comes from the positive flag, not from the effect.
    if (recordLiveMode)
        liveModeCalls.push_back("add " + std::to_string(name) + " " + std::to_string(effect) + " " +
                                std::to_string(hoursLeft) + (positive ? " +" : " -"));
}

void MoodServices::DeleteMoodletFromLiveMode(unsigned int name)
{
    if (recordLiveMode)
        liveModeCalls.push_back("delete " + std::to_string(name));
}

void MoodServices::UpdateMoodletInLiveMode(unsigned int name, unsigned int hoursLeft)
{
    if (recordLiveMode)
        liveModeCalls.push_back("update " + std::to_string(name) + " " + std::to_string(hoursLeft));
}

namespace
{
// The person influences of the passive influence tuning, and the limitation
// that keeps them to the person's room.
constexpr unsigned short kBadMoodInfluence = 1;
constexpr unsigned short kSmellInfluence = 2;
constexpr int kPersonsRoom = 1;

::PassiveInfluenceSystem* Influences()
{
    // Null before there is a simulator; the callers then change only their counters.
    cSimulator* simulator = GetSimulator();
    return simulator ? simulator->GetPassiveInfluenceSystem() : nullptr;
}
} // namespace

// A bad moodlet's person spreads its mood to those within ten tiles in its
// room, through the first influence of the tuning.
void MoodServices::AddPersonToPassiveInfluenceMap(cXObject* person)
{
    ++personsInPassiveMap;
    if (::PassiveInfluenceSystem* influences = Influences())
        influences->AddObjectToMap(person, 0, 10, kBadMoodInfluence, kPersonsRoom);
}

// Only the bad mood's influence goes: a smell the person gives off stays
// until its own moodlet ends.
void MoodServices::RemovePersonFromPassiveInfluenceMap(cXObject* person)
{
    // The counter stops at zero, so a removal without a matching add cannot drive it negative. The
    // influence itself is removed whatever the count says.
    if (personsInPassiveMap > 0)
        --personsInPassiveMap;
    if (::PassiveInfluenceSystem* influences = Influences())
        influences->RemoveMovable(person, kBadMoodInfluence);
}

// A smelly tav spoils the mood of those in its room, through the second
// influence of the tuning.
void MoodServices::AddSmellToPassiveInfluenceMap(cXObject* person)
{
    ++personsSmelling;
    if (::PassiveInfluenceSystem* influences = Influences())
        influences->AddObjectToMap(person, 0, 10, kSmellInfluence, kPersonsRoom);
}

void MoodServices::RemoveSmellFromPassiveInfluenceMap(cXObject* person)
{
    if (personsSmelling > 0)
        --personsSmelling;
    // Passing the smell's own influence number leaves a bad mood influence of the same person in
    // place.
    if (::PassiveInfluenceSystem* influences = Influences())
        influences->RemoveMovable(person, kSmellInfluence);
}

Neighbor* MoodServices::FindNeighborByGUID(int guid)
{
    Neighborhood* town = GetNeighborhood();
    return town ? town->FindNeighborByGUID(guid) : nullptr;
}

MoodServices::Relation* MoodServices::FindRelation(const Neighbor* a, const Neighbor* b)
{
    // A pair matches in either order, and the first match wins. The result points into relations,
    // so do not keep it across a change to that list.
    for (Relation& relation : relations)
        if ((relation.a == a && relation.b == b) || (relation.a == b && relation.b == a))
            return &relation;
    return nullptr;
}

void MoodServices::GetBetrayers(const Neighbor* owner, std::vector<Neighbor*>& others)
{
    // The flag on the owner's own side decides. If the owner is a and aBetrayed is set, b is
    // added; if only bBetrayed is set, nothing is added for a, but a appears when b is asked
    // about. Results are appended to the caller's list.
    for (const Relation& relation : relations)
    {
        if (relation.a == owner && relation.aBetrayed)
            others.push_back(relation.b);
        else if (relation.b == owner && relation.bBetrayed)
            others.push_back(relation.a);
    }
}

bool MoodServices::GetShortTermContext(const Neighbor* a, const Neighbor* b, int& context)
{
    const Relation* relation = FindRelation(a, b);
    // Without a relation the caller's context keeps its old value.
    if (!relation)
        return false;
    context = relation->context;
    return true;
}

void MoodServices::UpdateShortTermContext(Neighbor* a, Neighbor* b, int commodity, float amount)
{
    Relation* relation = FindRelation(a, b);
    // Commodity indexes 0 to 15 are accepted; -1 or 16 is ignored. Amounts add up over calls, and
    // a missing relation is not created.
    if (relation && commodity >= 0 && commodity < 16)
        relation->commodities[commodity] += amount;
}

bool MoodServices::IsInConversationWith(const Neighbor* tav, const Neighbor* other)
{
    for (const auto& [first, second] : conversations)
        if ((first == tav && second == other) || (first == other && second == tav))
            return true;
    return false;
}

namespace
{
std::string Guid(const Neighbor* record)
{
    // A null record is written as 0, so the social calls can be logged without an owner.
    return std::to_string(record ? record->GetGUID() : 0);
}
} // namespace

void MoodServices::AddShortTermDesireToSocializeWith(Neighbor* owner, const Neighbor* other, float desire)
{
    // The cast drops the fraction: a desire of 2.9 is logged as 2, and -0.5 as 0.
    socialCalls.push_back("desire " + Guid(owner) + " " + Guid(other) + " " + std::to_string(static_cast<int>(desire)));
}

void MoodServices::RemoveShortTermDesireToSocializeWith(Neighbor* owner, const Neighbor* other)
{
    socialCalls.push_back("no desire " + Guid(owner) + " " + Guid(other));
}

// The record's social manager takes the topic, about its owner.
void MoodServices::AddTopic(Neighbor* owner, int topic)
{
    // The topic is logged first, so the entry is there even when the owner is null or its manager
    // is not a SocialManager and nothing receives the topic.
    socialCalls.push_back("topic " + Guid(owner) + " " + std::to_string(topic));
    auto* social = owner ? dynamic_cast<Simulation::Socializing::SocialManager*>(owner->GetSocialManager()) : nullptr;
    if (social)
        social->AddTopic(topic, owner);
}

namespace
{
MoodServices s_defaultServices;
MoodServices* s_services = &s_defaultServices;
} // namespace

MoodServices& GetMoodServices()
{
    return *s_services;
}

void SetMoodServices(MoodServices* services)
{
    // Null goes back to the default object, so GetMoodServices always has something to return. An
    // installed object stays the caller's to keep alive.
    s_services = services ? services : &s_defaultServices;
}

} // namespace Simulation

/*
 * Gives the mood code working defaults that need no screens: colours, shown tutorials and moodlet
 * calls are kept in public members for later inspection. Selection and passive influence are
 * passed on to the neighbour services and the simulator. All callers share the one installed
 * instance, so what it has recorded carries over between them until another is installed.
 */
#include "simulation/person/MoodServices.h"

#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/cXObject.h"
#include "simulation/town/Neighbor.h"
#include "simulation/town/NeighborServices.h"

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
    // The counter rises on every call, even when the colour is unchanged.
    std::copy(rgb, rgb + 3, glimmetColor);
    ++glimmetColorChanges;
}

bool MoodServices::IsSelectedPerson(const Neighbor* owner)
{
    // A record without a person object is never selected, and the neighbour services are not asked
    // about it.
    return owner && owner->GetPerson() && GetNeighborServices().IsSelectedPerson(owner);
}

bool MoodServices::ShowTutorial(int tutorial, const char*)
{
    if (std::find(shownTutorials.begin(), shownTutorials.end(), tutorial) != shownTutorials.end())
        return false;
    // Remembering the id makes the answer true once: the first call with 7 returns true, later
    // ones false.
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
    // Shader and text are left out of the record. Name 12, effect -5, 8 hours left and not
    // positive gives "add 12 -5 8 -".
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
::PassiveInfluenceSystem* Influences()
{
    // Looked up on each call, and null while there is no simulator, so callers must test the
    // result.
    cSimulator* simulator = GetSimulator();
    return simulator ? simulator->GetPassiveInfluenceSystem() : nullptr;
}
} // namespace

// A bad moodlet's person spreads its mood to those within ten tiles of its
// room, through the first influence of the tuning.
void MoodServices::AddPersonToPassiveInfluenceMap(cXObject* person)
{
    // Counts calls, not distinct persons, and does so even when no influence system exists.
    ++personsInPassiveMap;
    if (::PassiveInfluenceSystem* influences = Influences())
        influences->AddObjectToMap(person, 0, 10, 1, 1);
}

void MoodServices::RemovePersonFromPassiveInfluenceMap(cXObject* person)
{
    // The count stops at 0 on an unmatched removal, yet the influence system is still asked to
    // remove the person.
    if (personsInPassiveMap > 0)
        --personsInPassiveMap;
    if (::PassiveInfluenceSystem* influences = Influences())
        influences->RemoveObjectFromMap(person);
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
    // The pointer is stored without taking ownership, so an installed object must outlive its use
    // here.
    s_services = services ? services : &s_defaultServices;
}

} // namespace Simulation

/*
 * Connects the record, simulation, life and autonomy layers to a person's career manager, which
 * holds the job state. A typical call takes a record or a person, looks up its PersonCareerManager
 * and forwards the question or command; the service classes keep no state of their own. A person
 * without a manager is an ordinary case: questions then get false, zero or the base class's
 * answer, and commands do nothing. Career facts that belong to no person come from the career data
 * manager. InstallCareerServices registers the shared service objects, so it has to run before
 * other layers can reach these answers.
 */
#include "simulation/life/careers/CareerServices.h"

#include "simulation/life/careers/CareerSocialHooks.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/neighborhood/Globs.h"

namespace Simulation
{
namespace Careers
{

NeighborManager* CareerNeighborServices::CreateManager(NeighborManager::Kind kind, Neighbor* record)
{
    // Only the career kind is made here; every other kind goes on to the social services this
    // class extends, so that call must stay for those kinds to be handled.
    if (kind == NeighborManager::kCareer)
        return new PersonCareerManager(record);
    return Socializing::SocialNeighborServices::CreateManager(kind, record);
}

void CareerNeighborServices::InitializeJobData(Neighbor* record, bool clearPension, bool main, bool partTime)
{
    if (PersonCareerManager* careers = GetPersonCareerManager(record))
        careers->InitializeJobData(clearPension, main, partTime);
}

void CareerNeighborServices::ReadLegacyJobHistory(Neighbor*, ReconBuffer* stream, int version)
{
    // No vector is handed over, so the entries are read and dropped. The call is still needed: it
    // moves the stream past the old block to whatever was saved after it.
    ReadLegacyJobHistoryMap(stream, version);
}

bool CareerSimServices::HasCareer(int careerId)
{
    const CareerDataManager* data = GetCareerDataManager();
    return data && data->GetCareerByID(careerId);
}

bool CareerSimServices::GetBehCareerData(int careerId, int level, int kind, short* out)
{
    const CareerDataManager* data = GetCareerDataManager();
    return data && data->GetBehCareerData(data->GetCareerByID(careerId), level, kind, out);
}

bool CareerSimServices::GetCareerConstant(int key, short* out)
{
    // The lookup is static, so unlike the two methods above it does not depend on a career data
    // manager being there.
    return CareerDataManager::GetCareerConstant(key, out);
}

bool CareerLifeServices::IsInSchoolCareer(const Neighbor* record)
{
    const PersonCareerManager* careers = GetPersonCareerManager(record);
    return careers && careers->IsInSchoolCareer();
}

void CareerLifeServices::JoinCareer(Neighbor* record, int careerId, int level, bool partTime)
{
    if (PersonCareerManager* careers = GetPersonCareerManager(record))
        careers->JoinCareer(careerId, level, partTime);
}

void CareerLifeServices::GraduateFromSchool(Neighbor* record)
{
    // The school test leaves a person in another career, or in none, untouched, so callers need
    // not check first. AskContinueInSchool keeps the same rule.
    if (PersonCareerManager* careers = GetPersonCareerManager(record); careers && careers->IsInSchoolCareer())
        careers->GraduateFromSchool();
}

void CareerLifeServices::AskContinueInSchool(Neighbor* record)
{
    if (PersonCareerManager* careers = GetPersonCareerManager(record); careers && careers->IsInSchoolCareer())
        careers->AskContinueInSchool();
}

void CareerLifeServices::KickOutFromWork(Neighbor* record)
{
    if (PersonCareerManager* careers = GetPersonCareerManager(record))
        careers->KickOutFromWork();
}

void CareerLifeServices::PayPension(Neighbor* record)
{
    if (PersonCareerManager* careers = GetPersonCareerManager(record))
        careers->PayPension();
}

bool CareerLifeServices::IsAtWork(const Neighbor* record)
{
    const PersonCareerManager* careers = GetPersonCareerManager(record);
    return careers && careers->IsAtWork();
}

namespace
{
PersonCareerManager* CareersOf(cXPerson* person)
{
    // Accepts a null person, which lets the autonomy answers below test one pointer for both a
    // missing person and a missing manager.
    return person ? GetPersonCareerManager(person->GetNeighbor()) : nullptr;
}
} // namespace

// Here and in the methods below, `second` picks the part-time slot and false the main one. The
// outputs are written only when the result is true.
bool CareerAutonomyServices::GetJob(cXPerson* person, bool second, int& start, int& length)
{
    const PersonCareerManager* careers = CareersOf(person);
    // A missing manager yields a default Job, which tests false just like an empty slot, so one
    // check covers both cases.
    const Job job = careers ? careers->GetCurrentJob(second) : Job();
    if (!job)
        return false;
    start = job.GetStartHour(second);
    length = job.GetShiftHours(second);
    return true;
}

int CareerAutonomyServices::GetMinutesUntilWork(cXPerson* person, bool second)
{
    const PersonCareerManager* careers = CareersOf(person);
    const CareerDataManager* data = GetCareerDataManager();
    // Without a manager or career data the base class answers, so this method never makes up a
    // number of its own.
    if (!careers || !data)
        return AutonomyServices::GetMinutesUntilWork(person, second);
    return data->GetMinutesUntilWork(static_cast<short>(careers->GetCareerID(second)),
                                     static_cast<short>(careers->GetJobLevel(second)), second);
}

unsigned int CareerAutonomyServices::GetWorkplaceGUID(cXPerson* person, bool second)
{
    const PersonCareerManager* careers = CareersOf(person);
    const CareerDataManager* data = GetCareerDataManager();
    // A default Career stands for a missing manager, missing data or an unknown career; it tests
    // false and the result becomes 0, meaning no workplace.
    const Career career = careers && data ? data->GetCareerByID(careers->GetCareerID(second)) : Career();
    return career ? static_cast<unsigned int>(career.GetWorkplaceGUID()) : 0;
}

// The car itself on its way to the pickup: once it waits at the door, the
// person's wish to go to work counts again, so that it walks out to board.
bool CareerAutonomyServices::IsCarpoolOnTheWay(cXPerson* person)
{
    PersonCareerManager* careers = CareersOf(person);
    return careers && careers->GetTransport().IsVehicleOnTheWay();
}

bool CareerAutonomyServices::HasCarpoolBeenNotified(cXPerson* person)
{
    const PersonCareerManager* careers = CareersOf(person);
    return careers && careers->HasCarpoolBeenNotified();
}

bool CareerAutonomyServices::GetCarpoolInteraction(cXPerson* person, Interaction& out)
{
    PersonCareerManager* careers = CareersOf(person);
    // Boarding is offered only while the vehicle waits. While it is still driving up,
    // IsCarpoolOnTheWay is the method that reports it, and this one returns false without touching
    // `out`.
    if (!careers || !careers->GetTransport().IsVehicleWaiting())
        return false;
    return careers->GetTransport().GetRouteAndGetInInteraction(person, out);
}

void InstallCareerServices()
{
    // The setters are given addresses, so the objects must outlive this call; as function statics
    // they last until the program ends. A second call registers the same four objects again.
    static CareerNeighborServices neighbors;
    static CareerLifeServices life;
    static CareerAutonomyServices autonomy;
    static CareerSocialHooks social;
    SetNeighborServices(&neighbors);
    Socializing::SetSocialManagerHooks(&social);
    SetLifeServices(&life);
    SetAutonomyServices(&autonomy);
}

} // namespace Careers
} // namespace Simulation

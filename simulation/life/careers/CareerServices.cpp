#include "simulation/life/careers/CareerServices.h"

#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/town/neighborhood/Globs.h"

namespace Simulation
{
namespace Careers
{

NeighborManager* CareerNeighborServices::CreateManager(NeighborManager::Kind kind, Neighbor* record)
{
    if (kind == NeighborManager::kCareer)
        return new PersonCareerManager(record);
    return PersonNeighborServices::CreateManager(kind, record);
}

void CareerNeighborServices::InitializeJobData(Neighbor* record, bool clearPension, bool main, bool partTime)
{
    if (PersonCareerManager* careers = GetPersonCareerManager(record))
        careers->InitializeJobData(clearPension, main, partTime);
}

void CareerNeighborServices::ReadLegacyJobHistory(Neighbor*, ReconBuffer* stream, int version)
{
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
    // Grades and the diploma come with the school day; until then growing
    // out of school is a plain leave.
    if (PersonCareerManager* careers = GetPersonCareerManager(record); careers && careers->IsInSchoolCareer())
        careers->LeaveCareer(JobHistory::kGraduated, false);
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

void InstallCareerServices()
{
    static CareerNeighborServices neighbors;
    static CareerLifeServices life;
    SetNeighborServices(&neighbors);
    SetLifeServices(&life);
}

} // namespace Careers
} // namespace Simulation

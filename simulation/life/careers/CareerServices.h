// The careers' answers to the libraries below them: the record's career
// manager and its older job-history block, the trees' career data and
// constants, and the life rules' career calls.
#pragma once

#include "simulation/base/common/SimServices.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/person/services/PersonLifeServices.h"

namespace Simulation
{
namespace Careers
{

class CareerNeighborServices : public PersonNeighborServices
{
public:
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override;
    void InitializeJobData(Neighbor* record, bool clearPension, bool main, bool partTime) override;
    void ReadLegacyJobHistory(Neighbor* record, ReconBuffer* stream, int version) override;
};

class CareerSimServices : public SimCareerServices
{
public:
    bool HasCareer(int careerId) override;
    bool GetBehCareerData(int careerId, int level, int kind, short* out) override;
    bool GetCareerConstant(int key, short* out) override;
};

class CareerLifeServices : public PersonLifeServices
{
public:
    bool IsInSchoolCareer(const Neighbor* record) override;
    void JoinCareer(Neighbor* record, int careerId, int level, bool partTime) override;
    void GraduateFromSchool(Neighbor* record) override;
    void PayPension(Neighbor* record) override;
    bool IsAtWork(const Neighbor* record) override;
};

// Installs the record services and the life services of the careers.
void InstallCareerServices();

} // namespace Careers
} // namespace Simulation

// The careers' answers to the libraries below them: the record's career
// manager and its older job-history block, the trees' career data and
// constants, and the life rules' career calls.
#pragma once

#include "simulation/base/common/SimServices.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/person/services/PersonLifeServices.h"
#include "simulation/social/manager/SocialManagerServices.h"

namespace Simulation
{
namespace Careers
{

class CareerNeighborServices : public Socializing::SocialNeighborServices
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
    void AskContinueInSchool(Neighbor* record) override;
    void KickOutFromWork(Neighbor* record) override;
    void PayPension(Neighbor* record) override;
    bool IsAtWork(const Neighbor* record) override;
};

// The autonomy's career questions, answered from the person's record: its
// jobs' hours and workplaces, and where its carpools stand.
class CareerAutonomyServices : public Socializing::SocialAutonomyServices
{
public:
    bool GetJob(cXPerson* person, bool second, int& start, int& length) override;
    int GetMinutesUntilWork(cXPerson* person, bool second) override;
    unsigned int GetWorkplaceGUID(cXPerson* person, bool second) override;
    bool IsCarpoolOnTheWay(cXPerson* person) override;
    bool HasCarpoolBeenNotified(cXPerson* person) override;
    bool GetCarpoolInteraction(cXPerson* person, Interaction& out) override;
};

// Installs the record services, the life services and the autonomy's
// answers of the careers.
void InstallCareerServices();

} // namespace Careers
} // namespace Simulation

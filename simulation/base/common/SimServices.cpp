/*
 * Holds the two process-wide hooks through which the simulator core reaches the subsystems above
 * it: a single object registry pointer, and a table of five service pointers that begin at
 * do-nothing defaults. Installing replaces the pointers only; nothing here takes ownership or
 * deletes what was installed. The remaining bodies are the neutral answers an implementation
 * inherits when it does not override them.
 */
#include "simulation/base/common/SimServices.h"

namespace
{

SimObjectModule* s_objectModule = nullptr;

SimHouseServices s_defaultHouse;
SimPersonServices s_defaultPerson;
SimSocialServices s_defaultSocial;
SimCareerServices s_defaultCareer;
SimGameServices s_defaultGame;

SimServices s_services{&s_defaultHouse, &s_defaultPerson, &s_defaultSocial, &s_defaultCareer, &s_defaultGame};

} // namespace

short SimObject::GetAttr(int) const
{
    return 0;
}

short SimObject::GetData(int) const
{
    return 0;
}

void SimObject::ApplyDamage(const Weather::DamageEvent&, int) {}

short SimObject::GetTreeID(ObjEntryPoint) const
{
    return 0;
}

void SimObject::RunTree(ObjEntryPoint, short, short*) {}

short SimObject::GetPersonData(int) const
{
    return 0;
}

void SimObject::SetPersonData(int, short) {}

SimObjectModule::~SimObjectModule() = default;

int SimObjectModule::PostTav(bool)
{
    return 0;
}

// Null until a registry is installed, since unlike the services it has no default to stand in.
SimObjectModule* GetObjectModule()
{
    return s_objectModule;
}

void SetObjectModule(SimObjectModule* module)
{
    s_objectModule = module;
}

PassiveInfluenceSystem::~PassiveInfluenceSystem() = default;
SimHouseServices::~SimHouseServices() = default;
SimPersonServices::~SimPersonServices() = default;
SimSocialServices::~SimSocialServices() = default;
SimCareerServices::~SimCareerServices() = default;
SimGameServices::~SimGameServices() = default;

const SimServices& GetSimServices()
{
    return s_services;
}

void SetSimServices(const SimServices& services)
{
    // All five entries are rewritten on each call, so a struct with only house set puts the other
    // four back to their defaults. To change one entry, start from a copy of GetSimServices().
    s_services.house = services.house ? services.house : &s_defaultHouse;
    s_services.person = services.person ? services.person : &s_defaultPerson;
    s_services.social = services.social ? services.social : &s_defaultSocial;
    s_services.career = services.career ? services.career : &s_defaultCareer;
    s_services.game = services.game ? services.game : &s_defaultGame;
}

// The service visitors behaviour trees call to a lot: each a new person of
// the town with its service type, its look and, for some, a costume.
#pragma once

class Neighbor;
class cXPerson;

namespace Simulation
{

// A person record's service type, as stored with it.
enum tServiceNPCType : short
{
    kServiceNone = 0,
    kServiceMaid = 1,
    kServiceFirefighter = 2,
    kServiceGrimReaper = 3,
    kServiceRepairman = 4,
    kServiceBabysitter = 5,
    kServiceBurglar = 6,
    kServicePoliceman = 7,
    kServiceRepoman = 8,
};

class ServiceNpcFactory
{
public:
    // The new live person, or null for type 0, a type above 8 or a town
    // that cannot make one. `family` is read only for the babysitter, who
    // takes the babies of its household into care.
    static cXPerson* CreateInstance(int type, Neighbor* family);

    // The handyman's skill and the points he starts with.
    static constexpr int kHandinessSkill = 6;
    static constexpr float kRepairmanHandiness = 99999.99f;
};

// A random first and last name in the record's look, copied to its kind's
// user names.
void SetRandomName(Neighbor* record);

} // namespace Simulation

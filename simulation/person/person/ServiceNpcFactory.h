// Service persons called to a lot: a new person record of the service type
// and its live person, out of the world until the population manager places
// it. The person's kind is the caller's, or that of the first live person
// when no record called.
#pragma once

class Neighbor;
class cXPerson;

namespace Simulation
{

class ServiceNpcFactory
{
public:
    // Null when there is no town, no registry or no person kind to take.
    static cXPerson* CreateInstance(int type, Neighbor* caller);
};

} // namespace Simulation

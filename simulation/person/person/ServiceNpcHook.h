// Service persons are made by the life library, above the person: a tree's
// call for a maid or a repairman reaches the maker it installs. Without one
// nobody comes.
#pragma once

class Neighbor;
class cXPerson;

namespace Simulation
{

// The new live person of the service type, or null; `family` names the
// household a babysitter cares for.
using ServiceNpcMaker = cXPerson* (*)(int type, Neighbor* family);

// Null removes the maker.
void SetServiceNpcMaker(ServiceNpcMaker maker);
ServiceNpcMaker GetServiceNpcMaker();

} // namespace Simulation

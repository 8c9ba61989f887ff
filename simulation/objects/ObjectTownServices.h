// What the simulated objects need of the town above them: the inventory an
// object carries. The town installs its implementation at start-up; until
// then objects carry none.
#pragma once

class InventoryItems;
class cXObject;

class ObjectTownServices
{
public:
    virtual ~ObjectTownServices();
    // A new empty inventory for the object, owned by the object; null when
    // the town brings none.
    virtual InventoryItems* CreateInventory(cXObject*) { return nullptr; }
    virtual void DestroyInventory(InventoryItems*) {}
};

ObjectTownServices& GetObjectTownServices();
// Null restores the default, which brings nothing.
void SetObjectTownServices(ObjectTownServices* services);

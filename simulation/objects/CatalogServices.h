// What the definition catalogue needs of the subsystems above it: the skill
// animation lookup of persons, the game's data manager that loads a kind's
// presentation data, new GUIDs for user-made persons, and create-a-person
// descriptions. The defaults keep the catalogue whole on its own: data counts
// as loaded at once and descriptions are opaque tokens.
#pragma once

class ObjSelector;

class CatalogServices
{
public:
    virtual ~CatalogServices();
    virtual void InitSkillLookup() {}
    virtual void DestroySkillLookup() {}
    // Loads (or frees) the kind's presentation data and sets its loaded and
    // preload state.
    virtual void LoadSelectorData(ObjSelector* selector, bool flag);
    virtual void UnloadSelectorData(ObjSelector* selector);
    // A new GUID no definition uses; `inUse` answers for the catalogue.
    virtual unsigned int MakeNewGUID(bool (*inUse)(unsigned int guid, void* context), void* context);
    // A new empty description of a species, and its end.
    virtual void* CreateTavDescription(int species);
    virtual void DestroyTavDescription(void* description);
};

CatalogServices& GetCatalogServices();
// Null restores the defaults.
void SetCatalogServices(CatalogServices* services);

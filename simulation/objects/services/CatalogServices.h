// What the definition catalogue needs of the subsystems above it: the skill
// animation lookup of persons, the game's data manager that loads a kind's
// presentation data, new GUIDs for user-made persons, and tav-making
// descriptions. The defaults keep the catalogue whole on its own: data counts
// as loaded at once and descriptions are opaque tokens.
#pragma once

#include <string>

class ObjSelector;
class ReconBuffer;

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
    virtual void* CopyTavDescription(const void* description);
    // A description in a user record: it starts with its identifier, and a
    // read whose identifier is not kTavDescriptionID reads no further and
    // answers false.
    static constexpr unsigned short kTavDescriptionID = 0xFEED;
    virtual bool StreamTavDescription(void* description, ReconBuffer* buffer, int version);
    // -1 for a description without a thumbnail.
    virtual int GetTavDescriptionThumbnailId(const void*) { return -1; }
    virtual void GetTavDescriptionNames(const void*, std::u16string* first, std::u16string* last)
    {
        first->clear();
        last->clear();
    }
};

CatalogServices& GetCatalogServices();
// Null restores the defaults.
void SetCatalogServices(CatalogServices* services);

// Edits of the stored town without loading its lots: moving a household into
// a house, evicting one (its lot's objects going or staying), and resetting
// the whole save to a pristine town before a reset save. It works on the
// neighbourhood save file directly: one house's contents are loaded, their
// per-house tables edited and written back in one call.
#pragma once

#include "foundation/io/EMagic.h"
#include "simulation/base/common/BString.h"

#include <cstdint>
#include <vector>

class Family;
class cXObject;
class iResFile;
class ObjSelector;

// One object kind of a house's type table.
struct HRSelector
{
    std::uint32_t guid = 0; // 0 ends a table
    std::uint32_t value1 = 0;
    std::uint32_t value2 = 0;
    std::int16_t saveTypeId = 0;
    std::int16_t secondId = -1;
    BString name;
    // Looked up by GUID in the catalogue after reading; null when unknown.
    ObjSelector* selector = nullptr;
    bool deleteFlag = false;
};

// A house's tables: its object ids with their kinds, and the kinds.
class HouseRecon
{
public:
    static constexpr int kTypeTableType = static_cast<int>(MakeMagic("objt"));
    static constexpr short kTypeTableID = 0;
    static constexpr int kIdTableType = static_cast<int>(MakeMagic("ObjM"));
    static constexpr short kIdTableID = 1;
    static constexpr int kDeleteListType = static_cast<int>(MakeMagic("DUMP"));
    static constexpr short kDeleteListID = 1;
    static constexpr std::size_t kMaxObjects = 10000;
    static constexpr std::size_t kMaxTypes = 2048;

    struct ObjectEntry
    {
        std::int16_t id = 0;
        HRSelector* type = nullptr;
    };

    // The type table, the id table, and the kinds the delete list names
    // flagged. False when the type table cannot be read.
    bool LoadHouseData(iResFile* file);
    // The delete list: the GUIDs of the flagged kinds in table order (an
    // empty list when none is). 0, or the file's error.
    int SaveHouseData(iResFile* file, int version) const;
    // The index of the kind with that GUID; -1 when none.
    int findHRSelector(int guid) const;
    // The kind whose save type id is `saveTypeId`; null when none.
    HRSelector* findHRSel(short saveTypeId);

    std::vector<HRSelector>& Types() { return mTypes; }
    const std::vector<ObjectEntry>& Objects() const { return mObjects; }

private:
    std::vector<HRSelector> mTypes;
    std::vector<ObjectEntry> mObjects;
};

class HoodManager
{
public:
    static bool MoveInFamily(int house, Family* family);
    static void UnmarkFamilyForDeletion(int house, Family* family);
    static void EvictFamily(int house, bool pay);
    static bool ShouldObjectBeDeletedOnEvict(const ObjSelector* selector);
    // False when any household or the person records could not be written;
    // the save that asked stops before the device.
    static bool ResetToPristine();
    static bool ResetNeighbors();
};

// The household living in `house` gets `amount` more funds and leaves for the
// pool (house 0); the town is saved. Nothing without such a household.
void AddFamilyToPool(int house, int amount);
// False for the kinds an eviction leaves on the lot.
bool GuidIsOk(int guid);
// The household living on the lot under the object; null off the town's
// lots, on the out-of-town ones, or where nobody lives.
Family* GetFamilyFromObject(cXObject* object);
// Starts loading the lot's dataset "lot_NN<suffix>"; its resource id, or 0
// when there is no such dataset.
std::uint32_t LoadHousePreloadDataset(int house, const char* suffix);
bool DeleteSelectorOnEvict(int guid);

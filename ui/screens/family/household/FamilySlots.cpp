#include "ui/screens/family/household/FamilySlots.h"

#include "appearance/record/MakTavDescription.h"
#include "game/save/EFamilyConstructData.h"
#include "simulation/base/save/NghResFile.h"
#include "ui/core/screens/GameData.h"

#include <algorithm>

namespace UI
{

int GetMembersPerFamily()
{
    // The file's count is 0 until a layout is read, and a file may name
    // more members than the screens' arrays hold.
    const unsigned count = NghResFile::s_nNumTavsPerFamily;
    if (count == 0)
        return kMaxFamilySlots;
    return static_cast<int>(std::min<unsigned>(count, kMaxFamilySlots));
}

ENeighborhoodCustomChar* GetFamilySlot(int slot)
{
    EFamilyConstructData* data = _gd.GetFamilyConstructData();
    if (!data || slot < 0 || slot >= GetMembersPerFamily() || slot >= EFamilyConstructData::kSlotCount)
        return nullptr;
    return &data->GetSlot(slot);
}

MakTavDescription* GetFamilySlotDescription(int slot)
{
    ENeighborhoodCustomChar* record = GetFamilySlot(slot);
    return record ? dynamic_cast<MakTavDescription*>(record->GetCustomTavDescription()) : nullptr;
}

} // namespace UI

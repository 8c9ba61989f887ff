// The create-a-family slots the game data keeps between the family screens
// and the game, and how many of them a family may fill.
#pragma once

class ENeighborhoodCustomChar;
class MakTavDescription;

namespace UI
{

class CreateAFamilyView;

// The slots the screens hold room for.
constexpr int kMaxFamilySlots = 6;

// The neighbourhood file's members per family, never above the slots the
// screens hold; all of them while no neighbourhood layout has been read.
int GetMembersPerFamily();
// Null out of range or while the game data holds no slots.
ENeighborhoodCustomChar* GetFamilySlot(int slot);
// The slot's appearance record, or null.
MakTavDescription* GetFamilySlotDescription(int slot);
// The family screen's view while that screen exists.
CreateAFamilyView* GetGameCreateAFamilyView();

} // namespace UI

// The household's save record: one 'FAMI' resource per household, its id the
// household's number (with bit 0x4000 for the player's household).
#pragma once

#include "foundation/io/EMagic.h"
#include "simulation/base/save/NghLayout.h"

class BString2;

inline constexpr int kHouseholdRecordType = static_cast<int>(MakeMagic("FAMI"));
// The longest name kept after a leading number sign is taken off.
inline constexpr unsigned int kHouseholdNameKept = 64;

// A stored name that begins with a number sign loses it and keeps at most
// the next 64 characters; any other name stays as it is.
void CleanHouseholdName(BString2& name);

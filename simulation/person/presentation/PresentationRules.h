// Fixed rules the person borrows from the presentation: which wall styles
// are fences, doors, gates and windows, and which commodity each slot of
// the needs panel shows.
#pragma once

using WallStyle = int;

bool IsFenceStyle(WallStyle style);
bool IsDoorStyle(WallStyle style);
bool IsGateStyle(WallStyle style);
bool IsWindowStyle(WallStyle style);
// A door or a gate.
bool IsDoorlikeStyle(WallStyle style);
bool IsDoorLocked(WallStyle style);

// The commodity kind of a needs-panel slot (0 to 5); 0 for any other slot.
unsigned int GetNeedsCommodityKind(unsigned int slot);

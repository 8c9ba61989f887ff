// What kind of wall a wall style is. The lot's walls, the rooms, the
// persons' rules and the wall display all classify styles the same way, so
// the one set of predicates lives here, at the bottom of the stack.
#pragma once

using WallStyle = unsigned int;

// The plain wall.
bool IsNormalStyle(WallStyle style);
bool IsFenceStyle(WallStyle style);
bool IsDoorStyle(WallStyle style);
bool IsGateStyle(WallStyle style);
bool IsWindowStyle(WallStyle style);
// A door or a gate.
bool IsDoorlikeStyle(WallStyle style);
bool IsDoorLocked(WallStyle style);

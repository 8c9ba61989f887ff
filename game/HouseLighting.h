// The displayed house's world lighting until the world presentation exists:
// one world lighting a game, handed to the lot layout and to the house's
// level; the house's day/night table is the default table of the "WORLD"
// data; each frame, after the weather, the outdoor lights follow the clock,
// the rooms' lights take the entry and the grid is refreshed.
#pragma once

#include "level/lights/WorldLighting.h"

#include <vector>

class ERLevel;

namespace HouseLighting
{

// The lights a room keeps for itself: an ambient light and two
// directional lights, lit from the time of day.
struct RoomLights
{
    EIAmbLight* ambient = nullptr;
    EIDirLight* directional[2] = {};
    float ambientMultiplier = 1.0f;
};

// Makes the game's world lighting (once) with the default day/night table.
WorldLighting* Create();
void Destroy();
WorldLighting* Get();
// The default table; null when "WORLD" has none (reported once).
const Level::LightingSequence* GetDefaultLightingSequence();

// The house's level takes the lighting: its own lights go into the list and
// the grid starts over. Leave takes them out again.
void Enter(ERLevel* level);
void Leave(ERLevel* level);

// The clock hour of a game time as the presentation reads it: hour + minute
// / 60 + second / 3,600 of its parts (6.5 to 30.5 over a game day).
float ClockHours(int gameSeconds);
// Once a frame, after the weather.
void Update();
// The rooms' lights from an interpolated entry, and the lamps' dimmer.
void UpdateRoomAmbient(const Level::LightingEntry& entry, std::vector<RoomLights>& rooms);
void UpdateRoomLights();
// The last interpolated entry and the dimmer the rooms' lamps took.
const Level::LightingEntry& GetEntry();
float GetRoomLightsDimmer();

} // namespace HouseLighting

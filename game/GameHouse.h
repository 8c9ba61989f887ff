// The game's part around the displayed lot, which the game-wide globals make
// and keep (one `EHouse` a game): the lot tree it is made over, its entry
// (built when the house is entered), its update and draw each frame, and what
// the lot does not do itself yet: the level's hooks (the scene, the lots under
// the terrain, the ground under a point), the frame effects, the loader's
// queue and the player's camera.
#pragma once

#include "foundation/math/EVector.h"

#include <memory>
#include <string>

class E3DWindow;
class WorldLighting;
class EHouse;
class ERC;
class ERLevel;
class LotsLayout;

namespace Level
{
struct LightingSequence;
}

namespace GameHouse
{

// Before the globals make the displayed lot: it is made over `layout`, or
// over the lot tree of the disc's "WORLD" tables when it is null. The game
// before is left first.
void PrepareLot(std::unique_ptr<LotsLayout> layout);
// After: false, saying why, when the lot got no lot tree (the globals' lot
// is then cleared); the house's level may still be missing (reported by the
// lot).
bool AcceptLot(std::string& reason);
// The globals' lot made over `layout` (PrepareLot, SetCurHouse, AcceptLot);
// null, saying why, without a lot tree.
EHouse* MakeLot(int house, std::unique_ptr<LotsLayout> layout, std::string& reason);
// The house is left and the globals' lot cleared with the game layer; the
// lot's services go.
void ReleaseLot();
// The displayed lot's lot tree; null between games.
LotsLayout* GetLayout();
// The level the lot shows; null without a lot or a level.
ERLevel* GetLevel();

// Entering the house: the lot builds its scene and the level's hooks point
// at it. Leaving cleans the lot up (the level goes with it) and takes the
// hooks back.
void Enter();
void Leave();
// The world streaming starts around the selected person; nothing before the
// house is entered.
void StartStreaming();
// One displayed frame of `seconds`: the lot's own update, the level's
// mid-lot objects near the view, the frame effects, the animators of a
// paused simulator and the loader's queue.
void Update(float seconds);
// The draw step's set-up through `window`: the sun and moon, the light map
// and the shadow map.
void BeginDraw(ERC* rc, E3DWindow& window);
// The renderer's sun and moon lights from the world's lighting: the sun
// first and the moon second, each its direction and its colour.
void SetupSunMoon(WorldLighting& lighting);
// The lot draws (the level asks the weather for its fog and rain on the
// way).
void Draw(ERC* rc);
// The frame's visibility pass through `window`, which every frame runs
// whether or not it is drawn.
void Cull(E3DWindow& window, bool pictured);
// The frame's effects move and draw their random numbers for the frame
// whether or not it is drawn: the weather draws from the same numbers, so
// a frame drawn and one not drawn leave it the same. The level's draw then
// finds the frame moved already.
void MoveEffects(float seconds);

// The ground under a point from the shown level's geometry, cast from
// `raise` above it; false without a level or a hit.
bool FindGroundDown(const EVec3& from, float raise, float& height);
// 0 other, 1 sand, 2 wet sand, 3 water.
int GetGroundSurfaceType(const EVec3& from, float raise);

// The default day/night table of "WORLD", which every house uses; null when
// the disc has none (reported once a game).
const Level::LightingSequence* GetDefaultLightingSequence();

} // namespace GameHouse

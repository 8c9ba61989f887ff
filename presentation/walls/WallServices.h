// What the wall display asks of the game around it: the displayed lot and
// its level, the debug switch and author mode, the house shell's own walls,
// the player's interactor, the objects standing on a tile, the wall set's
// wallpapers, the lot's wall manager and the lights. The game installs its
// own; the default is a headless scene with none of these, where every lot
// is drawn by its wall parts alone.
#pragma once

#include "engine/core/EScene.h"
#include "foundation/math/EVector.h"
#include "simulation/objects/object/CTilePt.h"

#include <vector>

class EInstance;
class EIWallPart;
class ERLevel;
class LogicalLot;

// The key of every per-wall map: a world tile, its level and one segment.
struct WallPosition
{
    int x = -1;
    int y = -1;
    int level = 0;
    unsigned int segment = 0;
    bool operator==(const WallPosition&) const = default;
};

// An object on a tile as the door and window choice sees it.
struct WallTileObject
{
    bool portal = false;
    // The portal's custom wall style: which door or window opening it cuts.
    int customWallStyle = 0;
    // The master object selector: the two halves of a window share it.
    const void* master = nullptr;
};

class WallServices
{
public:
    virtual ~WallServices();

    // The displayed lot's level, null before it is loaded.
    virtual ERLevel* GetDisplayedLevel() { return nullptr; }
    // The displayed lot's stored position, first and second components.
    virtual EVec2 GetDisplayedLotPosition() { return {0.0f, 0.0f}; }
    // The lot whose wall records the parts read.
    virtual LogicalLot* GetActiveLot() { return nullptr; }
    // The debug option "render_shell_ext_dyn_walls".
    virtual bool IsRenderShellExtDynWalls() { return false; }
    virtual bool IsAuthorMode() { return false; }
    // The lot's house shell has a display instance, and its model draws the
    // wall under this key. Without a shell model nothing is drawn by it.
    virtual bool HasShellModel(LogicalLot*) { return false; }
    virtual bool IsShellWall(LogicalLot*, const WallPosition&) { return false; }
    // The story of player 0's interactor (any type); false without one.
    virtual bool GetInteractorStory(int& /*story*/) { return false; }
    // The objects on a world tile, in the order the tile's iterator walks
    // them.
    virtual void GetObjectsOnTile(const CTilePt& /*worldTile*/, std::vector<WallTileObject>& /*out*/) {}
    // The wallpaper shader id of each row of the wall set, in row order;
    // null without a wall set.
    virtual const std::vector<unsigned int>* GetWallSetWallpapers() { return nullptr; }
    // The active wall manager's parts; null while there is none.
    virtual EIWallPart* GetWallFromTileAndSegment(unsigned int /*segment*/, const CTilePt& /*local*/)
    {
        return nullptr;
    }
    virtual EIWallPart* GetWallFromTileAndSegmentAndSide(unsigned int /*segment*/, unsigned int /*side*/,
                                                         const CTilePt& /*local*/)
    {
        return nullptr;
    }
    // The instance's four-light set at a point, and the world lighting's
    // point lights that reach a point in a lighting group.
    virtual void CalcLights4(EInstance& instance, const EVec3& at, ELights& out);
    virtual void GetLightsAtLocation(ERLevel* level, const EVec3& at, float radius, int group, ELights& out);
};

WallServices& GetWallServices();
// Null restores the headless scene.
void SetWallServices(WallServices* services);

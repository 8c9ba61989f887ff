// What the house shell's model asks of the game around it: where its object
// stands, whether it is being placed or previewed, player 0's interactor and
// the camera's rooms, the objects of its lot and the ray down onto shells,
// the lot's wall manager and the debug switches. The game installs its own;
// the default is a headless scene where a shell is finalised on the active
// lot with no interactor, no objects and no wall manager.
#pragma once

#include "engine/core/EScene.h"
#include "foundation/math/EVector.h"
#include "simulation/objects/object/CTilePt.h"

#include <vector>

class ELightGrid;
class ERoom;
class IShellModel;
class LogicalLot;
class cXObject;

// The shell object's place: its tile (x negative before it is placed), its
// elevation in sixteenths of a tile and its direction in eighths of a turn.
struct ShellPlacement
{
    CTilePt tile{-1, -1, 1};
    int elevation = 0;
    int direction = 0;
    // It has a low-detail model, and that is the one it shows now.
    bool hasLowDetail = false;
    bool showsLowDetail = false;
};

// Player 0's interactor as the shell's draw sees it.
struct ShellInteractor
{
    bool active = false;
    int type = -1;
    // The object the prefab placement tool (type 9) is placing.
    const cXObject* placing = nullptr;
    int room = 0;
    int eyeRoom = 0;
    int actualStory = 1;
};

// An object of the shell's lot that the new floors may move.
struct ShellLotObject
{
    cXObject* object = nullptr;
    bool person = false;
    bool shell = false;
    unsigned int room = 0;
    // A person's animator position.
    EVec3 position;
};

class ShellServices
{
public:
    virtual ~ShellServices();

    virtual ShellPlacement GetPlacement(const IShellModel&);
    virtual ShellInteractor GetInteractor() { return {}; }
    // The lot that holds the shell; null off every lot.
    virtual LogicalLot* GetLot(const IShellModel&) { return nullptr; }
    // That lot is the active one (its wall manager is the displayed lot's).
    virtual bool IsOnActiveLot(const IShellModel&) { return true; }
    virtual ERoom* GetActiveWallManager() { return nullptr; }
    // The displayed lot's light grid, and the world lighting's point lights
    // that reach a point (tile axes) in a room, added to the set.
    virtual ELightGrid* GetLightGrid() { return nullptr; }
    virtual void AddLightsAtLocation(const EVec3& /*at*/, float /*radius*/, int /*room*/, ELights& /*set*/) {}
    // The debug options "render_shell_ext_dyn_walls" and "dbg_shell_walls",
    // and author mode.
    virtual bool IsRenderShellExtDynWalls() { return false; }
    virtual bool IsDebugShellWalls() { return false; }
    virtual bool IsAuthorMode() { return false; }

    virtual void GetLotObjects(const IShellModel&, std::vector<ShellLotObject>& /*out*/) {}
    // A ray straight down from the point (engine coordinates) meets a shell
    // of the level.
    virtual bool RaycastShellDown(const EVec3& /*from*/) { return false; }
    // A person's last ray hit is reset and its animator teleported to
    // (x, y).
    virtual void TeleportPerson(cXObject*, float /*x*/, float /*y*/) {}
    // Any other object: last ray hit reset, elevation -100, placed again at
    // its own location and level, its instance re-oriented.
    virtual void PlaceAgain(cXObject*) {}
};

ShellServices& GetShellServices();
// Null restores the headless scene.
void SetShellServices(ShellServices* services);

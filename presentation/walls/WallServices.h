// What the wall display asks of the game around it: the displayed lot and
// its level, the debug switch and author mode, the house shell's own walls,
// the player's interactor, the objects standing on a tile, the wall set's
// wallpapers, the lot's wall manager and the lights. The game installs its
// own; the default is a headless scene with none of these, where every lot
// is drawn by its wall parts alone.
#pragma once

#include "engine/core/EScene.h"
#include "foundation/math/EBound.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"
#include "simulation/objects/object/CTilePt.h"

#include <vector>

class E3DWindow;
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
    // x, then y, then level, then segment, each as a signed number.
    bool operator<(const WallPosition& other) const
    {
        if (x != other.x)
            return x < other.x;
        if (y != other.y)
            return y < other.y;
        if (level != other.level)
            return level < other.level;
        return static_cast<int>(segment) < static_cast<int>(other.segment);
    }
};

// An object on a tile as the door and window choice sees it.
struct WallTileObject
{
    bool portal = false;
    // The portal's custom wall style: which door or window opening it cuts.
    int customWallStyle = 0;
    // The master object selector: the two halves of a window share it.
    const void* master = nullptr;
    // Object kind 8, the object id, its definition's GUID, its facing in
    // eighths (object data 1) and its wall placement bits (object data 13).
    bool kindPortal = false;
    int id = 0;
    unsigned int guid = 0;
    int direction = 0;
    int placement = 0;
};

// What the interest fade reads of the game once a frame, gathered in one
// call: the lot intro and the director, the gameplay camera, player 0's
// interactor and the selected person with the object of their action.
struct InterestFadeScene
{
    // Live mode's lot-intro camera state is not 0.
    bool lotIntro = false;
    // The debug option "enable_3d_wall_fade".
    bool wallFadeOption = true;

    bool hasDirector = false;
    bool directorInControl = false;
    bool letterBox = false;
    bool hasOffsetMatrix = false;
    EMat4 offsetMatrix;

    // The gameplay camera: its eye, its window's look direction, the second
    // row of the window's look-at matrix, and the window itself.
    bool hasCamera = false;
    EVec3 eye;
    EVec3 lookDir;
    EVec3 up;
    E3DWindow* window = nullptr;

    // Player 0's interactor record (position x, y and extents w, h).
    EVec2 infoPosition;
    EVec2 infoExtents;
    // Player 0's current interactor, of any type; its type (0 direct
    // control), position, the inside story at its height, that story's
    // floor height and the story it works on.
    bool hasInteractor = false;
    int interactorType = -1;
    EVec3 interactorPosition;
    int insideStory = 1;
    float insideStoryHeight = 0.0f;
    int actualStory = 1;

    // The selected person and the display instances of the object of its
    // current action and of that object's container; the acted-on object's
    // bounds.
    bool hasSelected = false;
    EVec3 selectedPosition;
    EInstance* actedOn = nullptr;
    EInstance* actedOnContainer = nullptr;
    EBound3 actedOnBounds;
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
    // The active lot's wall manager's parts; null while there is none.
    virtual EIWallPart* GetWallFromTileAndSegment(unsigned int segment, const CTilePt& local);
    virtual EIWallPart* GetWallFromTileAndSegmentAndSide(unsigned int segment, unsigned int side, const CTilePt& local);
    // The displayed lot exists, and its wall mode (1 up and fading, 2 down).
    virtual bool HasDisplayedLot() { return false; }
    virtual int GetDisplayedWallMode() { return 1; }
    // The gameplay camera's eye; false without a camera.
    virtual bool GetCameraEye(EVec3& /*eye*/) { return false; }
    // The lot's house shell model shows or hides its wall at a world
    // position; nothing without a shell model.
    virtual void SetShellWallVisible(LogicalLot*, const WallPosition&, bool /*visible*/) {}
    // The lot's shell model's stamp of its pieces, 0 without one (or
    // without the flags below); while it holds, the flag found for a
    // position stays that piece's. The flag is the piece's visibility as
    // SetShellWallVisible sets it; null where the shell has no piece.
    virtual unsigned long long GetShellWallsStamp(LogicalLot*) { return 0; }
    virtual unsigned char* FindShellWallFlag(LogicalLot*, const WallPosition&) { return nullptr; }
    // The object registry destroys the object.
    virtual void KillObject(int /*id*/) {}
    // What the interest fade reads this frame; false leaves the scene as
    // the headless default (no camera).
    virtual bool GetInterestFadeScene(InterestFadeScene& /*out*/) { return false; }
    // The instance's four-light set at a point, and the world lighting's
    // point lights that reach a point in a lighting group.
    virtual void CalcLights4(EInstance& instance, const EVec3& at, ELights& out);
    virtual void GetLightsAtLocation(ERLevel* level, const EVec3& at, float radius, int group, ELights& out);
};

WallServices& GetWallServices();
// Null restores the headless scene.
void SetWallServices(WallServices* services);

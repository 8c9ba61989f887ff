// Where an object in a build tool's hand may stand: the order in which the
// objects' own placement tests are asked, the slots of what already stands
// on a tile, vehicles, water and the few objects with rules of their own;
// the final placement, turning, and the red shading of a refused model. And
// the object in hand itself, with the grid of tiles under its footprint.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/base/tree/IsoHelpers.h"

#include <vector>

class cXMTObject;
class cXObject;
class ITavInstance;
class InventoryItems;
class Neighbor;
class ObjSelector;

namespace InteractorModule
{

// The slot found by the single-tile test, read by the final placement.
struct PlacementData
{
    short containerId = 0;
    short slotIndex = 0;
    bool onSlot = false;
    bool autoRotate = false;
};

// The objects with rules of their own.
constexpr unsigned int kGroundFloorOnlyGUID = 0x5D20ADCDu;
constexpr unsigned int kWaterOnlyGUID = 0xD0B69E46u;
constexpr unsigned int kNoWaterTestGUIDs[] = {0x6E170C35u, 0xABB032BBu, 0x9AD05862u};
// The catalogue entry of the tile under a carried footprint.
constexpr unsigned int kGridTileGUID = 0x437u;

// The object-side placement error: a tile already taken, and only the
// standard height 4 allowed.
constexpr int kErrTileTaken = 11;
constexpr int kErrOnlyHeightFour = 36;

// What the placement rules ask of the level and the fire code; the default
// asks the house level's ground below and knows no fire.
class PlacementHost
{
public:
    virtual ~PlacementHost() = default;
    // The ground straight below the world point is water.
    virtual bool IsWaterBelow(const EVec3& worldPoint);
    virtual float GetCompositeFireValue() { return 0.0f; }
};
PlacementHost& GetPlacementHost();
// Null restores the default.
void SetPlacementHost(PlacementHost* host);

cXObject* CreateObjectFromSelector(ObjSelector* selector);
// The item's object made for the neighbour; null without the item.
cXObject* CreateObjectFromInventory(Neighbor* person, InventoryItems* inventory, short index);
cXObject* CreateObjectFromGUID(unsigned int guid);
bool DestroyObject(cXObject* object);
bool CanObjectBeDestroyed(cXObject* object);
cXObject* GetObjectFromInt16(short id);
cXObject* GetLeadObjectImpl(cXObject* object);
bool IsObjectInRange(cXObject* object);
bool CoreIsLegalToPlace(cXObject* object, FTilePt& point, int level, bool user);
bool IsLegalToPlaceMultiTileAtLocation(cXObject* object, FTilePt& point, int level, bool user);
bool IsLegalToPlaceSingleTileAtLocation(cXObject* object, FTilePt& point, int level, bool user, PlacementData* data);
bool IsLegalToPlaceAtLocation(cXObject* object, FTilePt& point, int level, bool user, PlacementData* data);
bool FinalUserPlaceObject(cXObject* object, PlacementData* data);
void UpdateAllObjectsInWorldAfterFirstPickupOrFinalPlace(cXObject* object);
void SetDirection(int direction, cXObject* object);
void GetObjectInstancesList(cXObject* object, std::vector<ITavInstance*>& out);
void ShadeModelToShowValidState(cXObject* object, bool valid);
float ComputeZSpanOnFirstLevel(cXObject* object);

// Sets the placement flag of the globals for its lifetime: the objects'
// tests then know that a tool, not a person, moves the object.
class HandlingPlacementObject
{
public:
    HandlingPlacementObject();
    ~HandlingPlacementObject();
    HandlingPlacementObject(const HandlingPlacementObject&) = delete;
    HandlingPlacementObject& operator=(const HandlingPlacementObject&) = delete;

private:
    bool was_;
};

// The object a tool carries, with its grid object.
class PlacementObject
{
public:
    enum RotateDirection : int
    {
        kRotateClockwise = 0,
        kRotateCounterClockwise = 1,
    };
    // The highlights of a grid part: the tile takes the object, or not.
    static constexpr int kGridValid = 2;
    static constexpr int kGridInvalid = 4;

    PlacementObject() = default;
    ~PlacementObject() = default;
    PlacementObject(const PlacementObject&) = delete;
    PlacementObject& operator=(const PlacementObject&) = delete;

    bool CanCreateNewPlacementObject() const;
    bool CreateNewPlacementObjectFromGuid(unsigned int guid, int colour, bool withGrid);
    bool CreateNewPlacementObject(int colour, bool withGrid);
    // From the selected person's household inventory.
    bool CreateNewPlacementObjectFromFamilyInventory(short index, int colour, bool withGrid);
    bool GrabExistingObjectInstanceFromId(short id);
    static void SetObjectColor(cXObject* object, int colour);
    void CreateGridObject(const FTilePt& at, cXObject* object);
    void DestroyGridObject();
    void Pickup();
    bool IsLegalToPlaceAtLocation(FTilePt& tile, PlacementData& data);
    void Place(const FTilePt& tile, const PlacementData& data);
    bool Drop(PlacementData* data);
    bool Destroy();
    void Reset();
    void ResetDirection() { SetDirection(originalDir_); }
    void SetDirection(int direction);
    void ResetLocation();
    void Rotate(RotateDirection direction);
    bool IsObjectHorizontal() const;
    void ValidateCoplanarity();
    void ForceShaderToValidState(bool valid);
    void SetShaderToValidState(bool valid);
    void HideIndoorObjects();
    void ShowHiddenObjects();
    bool CanObjectBeDestroyed() const;
    void Initialize() { ClearDrawOverride(); }
    void ClearDrawOverride() { drawOverride_ = false; }
    bool HasDrawOverride() const { return drawOverride_; }
    void CanMoveObject(bool on) { canMove_ = on; }

    cXObject* GetObject() const { return object_; }
    cXMTObject* GetGridObject() const { return gridObject_; }
    const FTilePt& GetOriginalPos() const { return originalPos_; }
    short GetOriginalDir() const { return originalDir_; }
    int GetOriginalLevel() const { return originalLevel_; }
    EVec3 GetObjectInHandPos() const;
    const std::vector<cXObject*>& GetHiddenObjects() const { return hiddenObjects_; }

private:
    void SetObject(cXObject* object) { object_ = object; }

    cXObject* object_ = nullptr;
    cXMTObject* gridObject_ = nullptr;
    FTilePt originalPos_;
    int originalLevel_ = 0;
    short originalDir_ = 0;
    bool drawOverride_ = false;
    FTilePt drawOverridePos_;
    bool canMove_ = true;
    std::vector<cXObject*> hiddenObjects_;
};

} // namespace InteractorModule

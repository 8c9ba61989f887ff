// The prefab house service of the hut placement tool: finds and reads the
// recipes of catalogue shells, answers their sizes and prices, builds a
// shell with its floors, walls and objects on a lot, and resets or upgrades
// a lot's shell from its recipes.
#pragma once

#include "level/lots/HutRecipe.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/world/grid/LotsLayout.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

class ERBinary;
class ObjSelector;
class cXObject;
class cXMTObject;
class LogicalLot;
struct FTilePt;

// Where recipes come from: the binary resources of the disc by default; a
// test installs its own.
class HutRecipeStore
{
public:
    virtual ~HutRecipeStore();
    // The resource manager knows the id.
    virtual bool IsValid(unsigned id);
    // The resource's bytes; false when it cannot be loaded.
    virtual bool Read(unsigned id, std::vector<unsigned char>& out);
};
HutRecipeStore& GetHutRecipeStore();
// Null restores the default.
void SetHutRecipeStore(HutRecipeStore* store);

// What building a shell asks of the interactors and the game: the
// defaults are the headless answers. Objects are made from their catalogue
// entry as the registry makes them, legality is the objects' own placement
// test (which leaves its reason in the placement error), no architecture
// conflicts beyond the walls' own tests, and nobody holds an object.
class HutServices
{
public:
    virtual ~HutServices();
    // An object out of the world, made from the entry; null when it cannot be.
    virtual cXObject* CreateObjectFromSelector(ObjSelector* selector);
    virtual bool IsLegalToPlaceAtLocation(cXObject* object, const FTilePt& at, int level);
    // The object a new wall segment on the tile would run into; null when none.
    virtual cXObject* ConflictingArchitecture(const CTilePt&, unsigned) { return nullptr; }
    // Shades a part of the placement tool's model to show whether it can
    // stand where it is.
    virtual void ShadeModelToShowValidState(cXObject*, bool) {}
    // The debug option "can_place_without_restriction".
    virtual bool CanPlaceWithoutRestriction() { return false; }
};
HutServices& GetHutServices();
// Null restores the default.
void SetHutServices(HutServices* services);

class HUTIO
{
public:
    HUTIO() = default;
    virtual ~HUTIO();
    HUTIO(const HUTIO&) = delete;
    HUTIO& operator=(const HUTIO&) = delete;

    // Reading.
    static unsigned GetHutRecipeId(const std::string& name, bool furnished);
    static bool ReadHutRecipe(HutRecipe* recipe, unsigned id);
    static bool ReadHutRecipe(HutRecipe* recipe, ERBinary* binary, void* = nullptr, unsigned = 0);
    // The reader itself, over the bytes of a resource; null data reads as
    // no resource.
    static bool ReadHutRecipeData(HutRecipe* recipe, const unsigned char* data, std::size_t size);
    static bool TryReadHutHeaderOnly(HRHeader& header, unsigned id);
    static bool TryReadHutHeaderData(HRHeader& header, const unsigned char* data, std::size_t size);
    static int GetSizeFromHutRecipe(const ObjSelector& selector);
    static int GetPriceFromObjSelector(ObjSelector& selector, bool furnished, bool withCatalogue);
    static int GetPriceFromHutRecipe(ObjSelector& selector, const HutRecipe& recipe, bool withCatalogue);
    // Reads the unfurnished recipe of base_upLL; false when there is none.
    static bool ReadHutRecipeForShellLevel(const std::string& base, int level, HutRecipe& recipe, std::string& name);
    // The 16-bit catalogue price of a GUID; 0 without an entry.
    static int GetCatalogPrice(int guid);

    // Placement. Directions are 0, 2, 4 and 6; a recipe tile turned about
    // the origin by the building's direction and moved by its tile is where
    // the record goes.
    static bool RotatePoint(const CTilePt& in, CTilePt& out, int width, int height, unsigned direction);
    static bool ValidateGuidForRecipeObject(int guid);
    static bool IsUnwantedStairObject(int guid);
    // Builds the shell, its floors, walls and objects on the lot under the
    // tile; protected objects of the map that the recipe places are only
    // re-keyed to their new tile. False for an unread recipe, off every
    // lot, and when the shell itself cannot be made.
    static bool PlaceHut(HutRecipe* recipe, const CTilePt& tile, int direction, int shellGuid,
                         ProtectedObjectMap& protectedObjects, bool keepStairs);
    // Error 0 on success, else 24 (try later) or the placement error.
    static cXObject* AddObject(const CTilePt& pos, int direction, int guid, int shellGuid, int& error);
    static void AddFloor(const CTilePt& tile, unsigned char pattern);
    static void AddWallToTile(const CTilePt& tile, unsigned segment, unsigned style, unsigned thisSide,
                              unsigned otherSide, unsigned side1, unsigned side2);
    static void AddFloorToDiagonalWall(const CTilePt& tile, unsigned segment, unsigned side1, unsigned side2,
                                       unsigned char floor1, unsigned char floor2);
    // Into the household's inventory, else sold (neither in author mode);
    // always out of the world.
    static void AddObjectToInventoryOrSell(cXObject* object);
    static void RemovedObjectOutsideNotOnFirstFloor(LogicalLot& lot);

    // The placement tool.
    bool MakeHutPlacementObject(HutRecipe* recipe);
    bool IsValidFinalHutLocation(HutRecipe* recipe, const CTilePt& tile, int direction);
    void SetPlacementObject(cXMTObject* object) { mpPlacementObject = object; }
    cXMTObject* GetPlacementObject() const { return mpPlacementObject; }
    void SetToolModel(cXObject* model) { mpToolModel = model; }

    // Reset and upgrade.
    static void ResetShellToRecipe(LogicalLot* lot, bool furnished);
    static bool CanUpgradeShell(int level);
    static void UpgradeShell(int level);
    static int GetNumObjectsToRemoveOnUpgrade();
    static void ClearInvalidFloors(int levels);

private:
    cXObject* mpToolModel = nullptr;
    cXMTObject* mpPlacementObject = nullptr;
};

// The shell's name up to "_up" and the level after it; a name without
// "_up" is its own base at level 1.
void GetShellNameAndLevel(cXObject* shell, std::string& base, int& level);
// Every person of the lot's node to the mailbox; nothing without one.
void TeleportTavsToMailbox(LogicalLot* lot);

// Called for every wall segment of every story of a lot.
class WallFtor
{
public:
    explicit WallFtor(LogicalLot* lot) : mpLot(lot) {}
    virtual ~WallFtor();
    virtual void operator()(TileWalls walls, unsigned segment, const CTilePt& tile);

protected:
    LogicalLot* mpLot;
};

// Walks every wall segment of the lot, world tiles.
void ForAllLotWalls(LogicalLot& lot, WallFtor& ftor);

// Takes away the shell's own walls and collects what hangs on them.
class ShellUpgradeWallFtor : public WallFtor
{
public:
    explicit ShellUpgradeWallFtor(LogicalLot* lot) : WallFtor(lot) {}
    void operator()(TileWalls walls, unsigned segment, const CTilePt& tile) override;
    std::vector<cXObject*> objects;

protected:
    void Handle(TileWalls walls, unsigned segment, const CTilePt& tile, bool remove);
};

// Counts what hangs on the shell's own walls.
class ShellWallObjectCountFtor : public ShellUpgradeWallFtor
{
public:
    explicit ShellWallObjectCountFtor(LogicalLot* lot) : ShellUpgradeWallFtor(lot) {}
    void operator()(TileWalls walls, unsigned segment, const CTilePt& tile) override;
};

// What the floors ask of the game around them: the active lot (its tile
// data and rooms), the light grid of the displayed level, the floor set of
// the tiles database, the objects standing on a tile, the selected tav's
// room and the rain. The game installs its own; the default is a headless
// scene with none of these, where no floor is built.
#pragma once

#include "simulation/objects/object/CTilePt.h"

#include <vector>

class ELightGrid;
class LogicalLot;
struct FloorTile;

// An object on a tile as the stair openings see it.
struct FloorTileObject
{
    // The object's own level, and that of the lead of its multi-tile group
    // (its own when it stands alone).
    int level = 1;
    int leadLevel = 1;
    // Its definition's kind and flag word, and its object flags.
    int kind = 0;
    unsigned int definitionFlags = 0;
    unsigned int objectFlags = 0;
};

class FloorServices
{
public:
    virtual ~FloorServices();

    // The lot whose tiles the floors are built from; null without one.
    virtual LogicalLot* GetActiveLot() { return nullptr; }
    // The light grid of the displayed level's world lighting; null without.
    virtual ELightGrid* GetLightGrid() { return nullptr; }
    // The rows of "FloorSet" of "TAVSTILES", indexed by floor pattern. The
    // floors patch rows 0 and 197 once a run, so the list is the game's own.
    virtual std::vector<FloorTile>* GetFloorSet() { return nullptr; }
    // The objects on a world tile, every level.
    virtual void GetObjectsOnTile(const CTilePt& /*worldTile*/, std::vector<FloorTileObject>& /*out*/) {}
    // The selected tav's room number; false when nobody is selected.
    virtual bool GetSelectedTavRoom(int& /*room*/) { return false; }
    // A house is displayed, and the weather's rain blend.
    virtual bool IsHouseDisplayed() { return false; }
    virtual float GetRainBlend() { return 0.0f; }
};

FloorServices& GetFloorServices();
// Null restores the headless scene.
void SetFloorServices(FloorServices* services);

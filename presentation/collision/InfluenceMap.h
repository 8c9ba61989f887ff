// Which interactive objects act around a tile, for the direct-control
// interactor's highlighting and the karma manipulator's ray test. It keeps no
// per-tile data: every query rebuilds one list from the objects within ten
// tiles, each entered once for every tile its advertisements act on.
#pragma once

#include "simulation/objects/object/FTileRect.h"
#include "simulation/world/grid/FixedWorld.h"

#include <vector>

class cXObject;
class ITreeTableEntry;

class InfluenceMap : public WorldInfluenceMap
{
public:
    static constexpr int kQueryRange = 10;
    // The kind whose objects never take part.
    static constexpr unsigned int kIgnoredGuid = 0x81E6BEF9u;

    InfluenceMap(int width, int height);
    ~InfluenceMap() override;

    // Null outside the map, the last list kept; otherwise the rebuilt list.
    std::vector<cXObject*>* GetObjectList(int x, int y);
    void FillObjectList(int x, int y, int range);
    void AddObjectToMap(cXObject* object);
    void AddObjectEntry(cXObject* object, const ITreeTableEntry* entry);
    // In sixteenths of a tile, clamped to the map.
    void CalculateAffectedArea(cXObject* object, const ITreeTableEntry* entry, FTileRect& rect) const;

    // The world's map when it is of this kind.
    static InfluenceMap* GetWorldMap();
    // Makes the world build maps of this kind from now on.
    static void InstallFactory();

private:
    std::vector<cXObject*> mObjectList;
    int mUnused0 = 0;
    int mUnused1 = 0;
};

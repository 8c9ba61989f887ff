// The island cut into a fixed grid of world chunks: 512 x 512 tiles in 64 x 64
// chunks of 8 x 8 tiles, grouped into 64 named regions of 8 x 8 chunks
// (Lot_A01 to Lot_H08). Every placed object is filed under the chunk that
// holds it, so that a lot gathers its objects from the few chunks its
// rectangle overlaps instead of walking every object.
//
// Chunk rows run along tile x (world y), chunk columns along tile y (world x):
// world-order positions carry tile y first.
#pragma once

#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"

#include <vector>

class cXObject;

// A region name: a letter 'A' to 'H' (the column band) and a number 1 to 8
// (the row band).
class NamingConvention
{
public:
    static constexpr const char* ERLevelFormatAsset = "Lot_%c%.2d";
    static constexpr const char* ERLevelFormatR = "%c%d";

    NamingConvention() = default;
    explicit NamingConvention(const char* name) { SetName(name); }
    void SetName(const char* name);
    void SetParam(unsigned short number, char letter);
    // Parses a short region name ("C5", "C05"): a letter A to Z then a
    // number; false, leaving the fields as they were, when it does not parse.
    bool ParseShortName(const char* shortName);

    unsigned short GetCol() const { return static_cast<unsigned short>(mLetter - 'A'); }
    unsigned short GetRow() const { return static_cast<unsigned short>(mNumber - 1); }
    const char* GetName() const { return mName; }
    char GetLetter() const { return mLetter; }
    unsigned short GetNumber() const { return mNumber; }

private:
    char mLetter = 'A';
    unsigned short mNumber = 1;
    char mName[8] = {};
};

class ELotChunk
{
public:
    ELotChunk(const char* regionName, unsigned tileX, unsigned tileY);

    unsigned GetTileX() const { return mTileX; }
    unsigned GetTileY() const { return mTileY; }
    unsigned GetNameHash() const { return mNameHash; }
    // Appends; an object added twice is listed twice.
    void AddObject(cXObject* object) { mObjects.push_back(object); }
    // Removes every occurrence, keeping the order of the rest.
    void RemoveObject(cXObject* object);
    const std::vector<cXObject*>& GetObjects() const { return mObjects; }

private:
    unsigned mTileX;
    unsigned mTileY;
    unsigned mNameHash;
    std::vector<cXObject*> mObjects;
};

class WorldLayout
{
public:
    static constexpr unsigned kChunkTiles = 8;
    static constexpr unsigned kChunksPerRegion = 8;
    static constexpr unsigned kRegions = 8;

    // The one layout of the run, built on first use.
    static WorldLayout& GetInstance();

    WorldLayout();
    ~WorldLayout();
    WorldLayout(const WorldLayout&) = delete;
    WorldLayout& operator=(const WorldLayout&) = delete;

    unsigned GetRowExtent() const { return mRowExtent; }
    unsigned GetColExtent() const { return mColExtent; }
    unsigned GetRowCount() const { return mRowExtent / kChunkTiles; }
    unsigned GetColCount() const { return mColExtent / kChunkTiles; }

    // Null when the row or the column lies outside the grid.
    ELotChunk* GetLotChunk(unsigned short row, unsigned short column) const;
    // World-order position, clamped onto the grid: always a chunk.
    ELotChunk* GetLotChunk(const EVec3& worldPos) const;
    ELotChunk* GetLotChunk(const cXObject* object) const;
    // The first chunk of the region a short name ("C5") names; null when the
    // name does not parse or the region lies outside the grid.
    ELotChunk* GetLotChunk(const char* shortName) const;
    unsigned GetLotChunkRow(const EVec3& worldPos) const;
    unsigned GetLotChunkCol(const EVec3& worldPos) const;
    static float GetValidWorldPosition(float v, unsigned extent);
    // Appends the chunks of the sample points (x0 + 8i, y0 + 8j) of a
    // tile-order rectangle clipped to the grid, row by row.
    void GetLotChunks(std::vector<ELotChunk*>& out, const EBound3& tileBound) const;

    // An object moved from previousWorldPos (world order) to its current
    // location: it changes chunks when the two differ, and then lets its lot
    // know.
    void OnInstancesMoveCB(cXObject* object, const EVec3& previousWorldPos);
    // Files an object under the chunk of its location, or takes it out.
    void AddObject(cXObject* object);
    void RemoveObject(cXObject* object);
    void RemoveObjectEverywhere(cXObject* object);
    // Empties every chunk (a game ends; the chunks stay).
    void ClearObjects();

private:
    void InitializeLayoutByNamingConvention();
    void CreateLotSubdivision(const char* regionName, unsigned rowBand, unsigned columnBand);

    std::vector<std::vector<ELotChunk*>> mRows;
    std::vector<ELotChunk> mChunks;
    unsigned mRowExtent = 0;
    unsigned mColExtent = 0;
};

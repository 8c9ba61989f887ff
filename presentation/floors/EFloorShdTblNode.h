// The floor shading table: one node per floor pattern, each holding the
// strips of tiles that pattern covers, filed by one walk over the lot's tile
// layers. A strip is a run of tiles along one row that share a pattern and a
// room, so a room's floor costs a few long triangle strips instead of one
// quad a tile. The same walk tells the light grid which rooms touch each
// tile corner, and a dry run of it tells the build tools whether a planned
// floor still fits.
#pragma once

#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"
#include "simulation/objects/object/CTilePt.h"
#include "simulation/world/rooms/RoomManager.h"

#include <cstdint>
#include <vector>

class ERC;
class ERShader;
class TileDataSet;

// One strip of one row. The two top bits of a column mark a half tile cut
// by a diagonal wall (which of its triangles belongs to the strip).
struct EFloorStripInfo
{
    static constexpr unsigned int kHalfA = 0x4000;
    static constexpr unsigned int kHalfB = 0x8000;
    static constexpr unsigned int kHalfMask = 0xC000;
    static constexpr unsigned int kColumnMask = 0x3FFF;

    std::uint8_t level = 1;
    std::uint8_t roomId = 255;
    std::uint16_t row = 0;
    std::uint16_t firstColumn = 0;
    std::uint16_t lastColumn = 0;

    bool operator==(const EFloorStripInfo&) const = default;
};

// A built strip: its vertex block is referenced by the display list that
// drew it, so it lives as long as the floor group holding it.
struct EFloorTileStrip
{
    EFloorStripInfo info;
    int vertexCount = 0;
    void* vertices = nullptr;
    unsigned int size = 0;
};

// One side of a diagonal tile while walking.
struct EFloorDiagonalData
{
    short x = 0;
    short y = 0;
    std::uint8_t roomId = 0;
    short wallSide = 0;
    int floorValue = 255;
};

class EFloorShdTblNode
{
public:
    static constexpr int kNodes = 255;
    static constexpr unsigned int kNoFloor = 255;
    static constexpr int kStripPoolSize = 650;
    static constexpr int kMaxStrips = 649;
    static constexpr int kPreviewLimit = 400;
    static constexpr float kFloorLift = 0.005f;

    EFloorShdTblNode() = default;
    ~EFloorShdTblNode();
    EFloorShdTblNode(const EFloorShdTblNode&) = delete;
    EFloorShdTblNode& operator=(const EFloorShdTblNode&) = delete;

    std::vector<EFloorStripInfo>& GetStrips() { return m_strips; }
    ERShader* GetHeldShader() const { return m_shader; }
    // Clears the list and lets the shader go.
    void CleanUp();

    // Once a run: the grass shader id and the patched rows of the floor set.
    static void InitTable();
    // Files every strip of the tile data.
    static void BuildTable(const TileDataSet& tiles);
    static void AddStripToTable(int index, const EFloorStripInfo& strip);
    // The shader of the pattern while its node has strips; when it has none
    // any shader held is let go and the answer is null.
    static ERShader* GetShader(int index);
    static void EmptyTable();
    // Whether the floors of the tile data would stay under the strip limit
    // of the build tools.
    static bool PreviewTable(const TileDataSet& tiles);
    // Records the strip into rc (when given) as one triangle strip over a
    // vertex block of its own, handed to out. False, leaving out empty, when
    // the strip is empty or no block could be had.
    static bool BuildStrip(ERC* rc, const EFloorStripInfo& strip, const EVec2& offset, EFloorTileStrip* out,
                           bool withNormals, const TileDataSet& tiles, EBound3& bounds, bool& boundsEmpty);
    // Stair openings, on world tiles.
    static bool CheckForObjectsInFloor(const CTilePt& tile);
    static bool CheckForObjectsInCeiling(const CTilePt& tile);
    static unsigned int ConvertRoomSideToWallSide(Room::Sides side);

    // The vertex count of a strip: two per column boundary, one less for
    // each half-tile end.
    static int StripVertexCount(const EFloorStripInfo& strip);
    // The strip vertex memory (32-byte aligned blocks).
    static void* AllocVertexData(unsigned int size);
    static void FreeVertexData(void* block);

    static EFloorTileStrip* GetTileStripPool();
    static EFloorShdTblNode& GetNode(int index) { return _eFloorOrderTable[index]; }
    static int GetStripCount() { return _m_nStrips; }
    static bool IsTableInited() { return m_bTableInited; }
    static unsigned int GetGrassShaderId() { return m_grassShaderId; }

private:
    std::vector<EFloorStripInfo> m_strips;
    ERShader* m_shader = nullptr;

    static EFloorShdTblNode _eFloorOrderTable[kNodes];
    static int _m_nStrips;
    static bool m_bTableInited;
    static unsigned int m_grassShaderId;
};

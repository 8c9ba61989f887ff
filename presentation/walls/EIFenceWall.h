// A fence: a wall part that shows one of the fence models, placed by a
// set-up of its segment, never face-culled and never opaque. A fence room
// wall owns exactly one.
#pragma once

#include "presentation/walls/EIWallPart.h"

#include <atomic>

// Offsets in tiles and a turn in eighths.
struct EWallSetup
{
    float xOffset;
    float yOffset;
    float rotation;
    float unused;
};

// By the segment's place in s_wallConfigIdMap.
extern const EWallSetup g_wallConfigs[6];

class EIFenceWall : public EIWallPart
{
    ESTORABLE_DECLARE(EIFenceWall)

public:
    EIFenceWall() = default;
    EIFenceWall(TileWallsSegment& segment, CTilePt& tile, WallStyle style, LogicalLot* lot, DiagonalSideSelector side);
    ~EIFenceWall() override;
    EIFenceWall(const EIFenceWall&) = delete;
    EIFenceWall& operator=(const EIFenceWall&) = delete;

    int VisibilityTest(E3DWindow& window) override;
    void Draw(ELevelDrawData& data) override;
    bool IsOpaque() override { return false; }

    // The fence model name of a style, straight or diagonal; null for a
    // style without fence models.
    static const char* GetFenceModelName(WallStyle style, bool diagonal);

    static std::atomic<int> m_nInstances;
};

extern ETypeInfo* gpTypeInfo_EIFenceWall;

#include "presentation/walls/WallRemap.h"

#include "foundation/text/Printf.h"
#include "presentation/walls/WallServices.h"
#include "presentation/walls/WallTables.h"

#include <cmath>
#include <set>

namespace
{

// CTilePt's neighbour steps, by direction index.
constexpr int kSteps[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}};

CTilePt Step(int direction)
{
    return CTilePt(kSteps[direction][0], kSteps[direction][1], 0);
}

// Wall parts are finalised on the application thread only.
std::set<unsigned int> gReported;

} // namespace

void ForgetReportedWallpaperIds()
{
    gReported.clear();
}

int RemapWallId(unsigned int segment)
{
    for (int i = 0; i < 6; ++i)
        if (s_wallConfigIdMap[i] == segment)
            return i;
    return -1;
}

unsigned int RemapWallpaperId(unsigned int index)
{
    const std::vector<unsigned int>* set = GetWallServices().GetWallSetWallpapers();
    if (set && index < set->size())
        return (*set)[index];
    // The index comes from the lot's saved wall patterns; one the set does
    // not hold keeps the wall's own paper instead of reading past the set.
    if (gReported.insert(index).second)
        Printf("RemapWallpaperId: wall pattern %u is outside the wall set of %u rows; the wallpaper is left as it is\n",
               index, set ? static_cast<unsigned int>(set->size()) : 0u);
    return 0;
}

unsigned int RemapWallShadowId(unsigned int modelId)
{
    for (int row = 1; row < kWallTableRows; ++row)
        for (int v = 0; v < kWallVariants; ++v)
            if (g_wallTable[row][v] == modelId)
                return g_wallTable[0][v];
    return modelId;
}

unsigned int GetWallSegmentFromNormal(const EVec3& normal)
{
    static const float k = 1.0f / std::sqrt(2.0f);
    const float dots[4] = {
        normal.x,
        normal.x * k + normal.y * k,
        normal.x * k - normal.y * k,
        normal.y,
    };
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(dots[i]) > std::fabs(dots[best]))
            best = i;
    switch (best)
    {
    case 0:
        return dots[0] > 0.0f ? 1u : 4u;
    case 1:
        return 16u;
    case 2:
        return 32u;
    default:
        return dots[3] > 0.0f ? 2u : 8u;
    }
}

CTilePt GetDirFromNormal(const EVec3& normal, unsigned int segment, unsigned int& side)
{
    side = 0;
    switch (segment)
    {
    case 1:
        return Step(3);
    case 2:
        return Step(1);
    case 4:
        return Step(2);
    case 8:
        return Step(0);
    case 16:
        side = normal.x > 0.0f ? 2u : 4u;
        return Step(normal.x > 0.0f ? 5 : 4);
    case 32:
        side = normal.x > 0.0f ? 3u : 1u;
        return Step(normal.x > 0.0f ? 6 : 7);
    default:
        return CTilePt(0, 0, 0);
    }
}

unsigned int GetOppositeDiagonalSide(unsigned int side)
{
    switch (side)
    {
    case 1:
        return 3;
    case 2:
        return 4;
    case 3:
        return 1;
    case 4:
        return 2;
    default:
        return 0;
    }
}

/*
 * Holds an axis-aligned rectangle that starts as one tile's unit square and grows tile by tile;
 * growing a default rectangle instead keeps the origin inside it.
 */
#include "presentation/house/EIObjTileBoundRect.h"

#include "simulation/objects/object/CTilePt.h"

#include <algorithm>

void EIObjTileBoundRect::Set(const CTilePt& tile)
{
    const float x = static_cast<float>(tile.GetX());
    const float y = static_cast<float>(tile.GetY());
    m_xMin = x - 0.5f;
    m_xMax = x + 0.5f;
    m_yMin = y - 0.5f;
    m_yMax = y + 0.5f;
}

bool EIObjTileBoundRect::PtInRect(const CTilePt& tile) const
{
    return PtInRect(static_cast<float>(tile.GetX()), static_cast<float>(tile.GetY()));
}

void EIObjTileBoundRect::AddTilePt(const CTilePt& tile)
{
    if (PtInRect(tile))
        return;
    // Tile (3,5) followed by (4,5) gives x 2.5 to 4.5 and y 4.5 to 5.5, so GetCenter returns (3.5,
    // 5).
    const EIObjTileBoundRect square(tile);
    m_xMin = std::min(m_xMin, square.m_xMin);
    m_xMax = std::max(m_xMax, square.m_xMax);
    m_yMin = std::min(m_yMin, square.m_yMin);
    m_yMax = std::max(m_yMax, square.m_yMax);
}

void EIObjTileBoundRect::GetCenter(EVec2& out) const
{
    out.x = m_xMin + 0.5f * (m_xMax - m_xMin);
    out.y = m_yMin + 0.5f * (m_yMax - m_yMin);
}

// The rectangle of tiles an object covers, in tile units: the wall and
// multi-tile models gather the tiles of an object into it.
#pragma once

#include "foundation/math/EVector.h"

class CTilePt;

class EIObjTileBoundRect
{
public:
    EIObjTileBoundRect() = default;
    explicit EIObjTileBoundRect(const CTilePt& tile) { Set(tile); }

    // The unit square centred on the tile.
    void Set(const CTilePt& tile);
    // Strictly inside.
    bool PtInRect(float x, float y) const { return x > m_xMin && x < m_xMax && y > m_yMin && y < m_yMax; }
    bool PtInRect(const CTilePt& tile) const;
    // Grows to take in the tile's square unless its centre is already
    // strictly inside.
    void AddTilePt(const CTilePt& tile);
    void GetCenter(EVec2& out) const;

    float GetXMin() const { return m_xMin; }
    float GetXMax() const { return m_xMax; }
    float GetYMin() const { return m_yMin; }
    float GetYMax() const { return m_yMax; }

private:
    float m_xMin = 0.0f;
    float m_xMax = 0.0f;
    float m_yMin = 0.0f;
    float m_yMax = 0.0f;
};

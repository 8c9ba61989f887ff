// What the level's instances ask of the lots above them: the buildable lot
// under a point, its ground height and the display of its swimming pool.
// The town fills it in at start-up; without it no point lies on a lot.
#pragma once

#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"

class ELevelDrawData;

// A pool as the terrain's lot masks need it: the box of its display
// instance and its own mask shape.
class ELevelPoolMask
{
public:
    virtual ~ELevelPoolMask() = default;
    virtual const EBound3& GetBounds() const = 0;
    virtual void DrawMask(ELevelDrawData& data) = 0;
};

struct ELotUnder
{
    float elevation = 0.0f;
    // Null without a pool, or while the pool is not shown.
    ELevelPoolMask* pool = nullptr;
};

class ELevelLotQueries
{
public:
    virtual ~ELevelLotQueries() = default;
    // The point in world order (tile y first); false outside every lot.
    virtual bool GetLogicalLotFromPosition(const EVec2& point, ELotUnder& out) = 0;
};

ELevelLotQueries* GetLevelLotQueries();
void SetLevelLotQueries(ELevelLotQueries* queries);

// Rays against model triangles: the record of where the previous hit was,
// which lets the next cast of a moving ray try the same triangle first, the
// ray-triangle test, and the tests of a part's strips. A sub-model's cast
// (quad-tree candidates, then their strips) runs through
// ESubModel::RaycastIntersection once the renderer is installed.
#pragma once

#include "foundation/math/EVector.h"

class ERLevel;
class ERModel;
class ESubModel;
class ESubModelShader;
struct ESMSStrip;

class RaycastLastHit
{
public:
    RaycastLastHit() { Reset(); }
    RaycastLastHit(const RaycastLastHit&) = default;
    RaycastLastHit& operator=(const RaycastLastHit&) = default;

    void Reset();
    void Invalidate() { m_valid = false; }

    // The triangles of two hits on the level's ground.
    static void ExtractVertexData(RaycastLastHit a, RaycastLastHit b, EVec3* triangleA, EVec3* triangleB,
                                  ERLevel* level);
    // Their shared corners (at most three); 0 unless both records are valid.
    static int CoincidenceTest(RaycastLastHit a, RaycastLastHit b, EVec3* shared, ERLevel* level);
    // The same, the ground model given.
    static void ExtractVertexData(const RaycastLastHit& a, const RaycastLastHit& b, EVec3* triangleA, EVec3* triangleB,
                                  ERModel* model);
    static int CoincidenceTest(const RaycastLastHit& a, const RaycastLastHit& b, EVec3* shared, ERModel* model);

    // The level's ground model (the instance right after its skydomes); the
    // level installs it, null until then.
    using LevelGroundModel = ERModel* (*)(ERLevel* level);
    static void SetLevelGroundModel(LevelGroundModel find);

    int m_modelId;
    int m_instanceSlot;
    int m_subModelIndex;
    int m_partIndex;
    int m_stripIndex;
    int m_triangle;
    unsigned int m_shaderRenderFlags;
    unsigned int m_shaderId;
    unsigned int m_levelValue;
    unsigned int m_vertexFlags;
    EVec3 m_point;
    bool m_valid;
};

// The ray-triangle test: on a hit at most `distance` away (and beyond 0),
// `distance` and `hitPoint` take it.
bool _RayTriIntersection(const EVec3& origin, const EVec3& direction, const EVec3& cornerA, const EVec3& cornerB,
                         const EVec3& cornerC, float& distance, EVec3& hitPoint, bool twoSided);

// How many triangles the casts have tested, for the benchmark and the tests
// of the last-hit shortcut.
unsigned long long RaycastTriangleTests();

bool RaycastIntersection(ESubModelShader& part, const EVec3& origin, const EVec3& direction, EVec3& hitPoint,
                         float& distance, bool firstHit, bool full, RaycastLastHit* lastHit);
bool RaycastIntersectionStrip(ESubModelShader& part, ESMSStrip* strip, const EVec3& origin, const EVec3& direction,
                              EVec3& hitPoint, float& distance, bool firstHit, RaycastLastHit* lastHit);
bool RaycastIntersectionStripLast(ESubModelShader& part, ESMSStrip* strip, const EVec3& origin, const EVec3& direction,
                                  EVec3& hitPoint, float& distance, RaycastLastHit* lastHit);
bool RaycastIntersection(ESubModel& sub, const EVec3& treeOrigin, const EVec3& origin, const EVec3& direction,
                         EVec3& hitPoint, float& distance, bool firstHit, bool full, RaycastLastHit* lastHit);
// The cells a sub-model keeps for full casts straight down (made at its
// first), let go when its trees or its corners change.
void ForgetDownCasts(ESubModel& sub);

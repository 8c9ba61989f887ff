// The quad trees of a sub-model: each indexes the sub-model's parts in the
// horizontal plane, so that the large level meshes are drawn part by part
// after a frustum query and ray cast without testing every triangle. Only x
// and y are divided; a leaf holds one part.
#pragma once

#include "foundation/containers/TArray.h"
#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"

class E3DWindow;
class ESubModelShader;

// The window's test of a box against its frustum: 1 when the box lies
// outside. The window code installs it; without one every box is inside.

class EQuadTree
{
public:
    enum eQuadrants
    {
        // x <= cx, y >= cy; then clockwise seen from above.
        kQuadrantUpperLeft = 0,
        kQuadrantUpperRight = 1,
        kQuadrantLowerRight = 2,
        kQuadrantLowerLeft = 3,
    };
    // A leaf's actual bounds reach this far below and above z = 0.
    static constexpr float kActualBBZHeight = 50.0f;

    EQuadTree(const EVec3& min, const EVec3& max);
    EQuadTree(EQuadTree* parent, eQuadrants quadrant);
    virtual ~EQuadTree();
    EQuadTree(const EQuadTree&) = delete;
    EQuadTree& operator=(const EQuadTree&) = delete;

    EBound3 GetChildBoundingBox(eQuadrants quadrant) const;

    // Places a part at its stored depth and quadrant, making the nodes on
    // the way; a part whose parent node cannot be found is left out.
    void SetQuadTreeSMS(ESubModelShader* part);
    EQuadTree* ComputeParentForSMS(EBound3& bounds, unsigned int depth);
    void SetActualBoundingBoxFromSMS();
    void UpdateActualBoundingBox();
    void SetSubModelShader(ESubModelShader* part) { m_shader = part; }

    void GetSMSListForRayIntersection(const EVec3& origin, const EVec3& direction,
                                      TArray<ESubModelShader*>& parts) const;
    void GetSMSListForRayIntersection2D(EVec3 point, TArray<ESubModelShader*>& parts) const;
    void GetSMSListForFrustumVisibility(E3DWindow* window, TArray<unsigned int>& partIndices,
                                        TArray<EBound3>* bounds) const;
    void GetSMSListForFrustumVisibility(E3DWindow* window, TArray<unsigned int>& partIndices,
                                        TArray<unsigned int>& filter, TArray<EVec3>& centres) const;

    bool IsLeaf() const { return m_shader != nullptr; }

    EBound3 m_bounds;
    EBound3 m_actualBounds;
    ESubModelShader* m_shader = nullptr;
    EQuadTree* m_parent = nullptr;
    EQuadTree* m_children[4] = {};
    int m_depth = 0;
    int m_quadrant = 0;

private:
    void SetupBoundingBoxFromParent();
};

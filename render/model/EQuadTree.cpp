/*
 * Sorts the parts of a model into a tree of quarters seen from above, so that ray, point and
 * visibility queries can skip whole branches. SetQuadTreeSMS places each part by its depth, its
 * quadrant and the centre of its bounds, creating nodes on the way down. Every node has two boxes:
 * the regular square it covers, used for placing, and the actual bounds, used by the queries.
 * UpdateActualBoundingBox has to run after the parts are placed, because it carries the leaves'
 * actual bounds up to the nodes above them.
 */
#include "render/model/EQuadTree.h"

#include "engine/formats/graphics/ESubModel.h"
#include "render/window/E3DWindow.h"

namespace
{

// Starting the minimum here and the maximum at its negative makes an empty box, which the first
// point given to Grow replaces completely. After the point (2, 3, 4) both corners are (2, 3, 4).
constexpr float kLargest = 3.402823e38f;

bool Holds2D(const EBound3& region, const EVec3& point)
{
    return region.Overlap2D(point);
}

void Grow(EBound3& bounds, const EVec3& point)
{
    bounds.min.x = point.x < bounds.min.x ? point.x : bounds.min.x;
    bounds.min.y = point.y < bounds.min.y ? point.y : bounds.min.y;
    bounds.min.z = point.z < bounds.min.z ? point.z : bounds.min.z;
    bounds.max.x = point.x > bounds.max.x ? point.x : bounds.max.x;
    bounds.max.y = point.y > bounds.max.y ? point.y : bounds.max.y;
    bounds.max.z = point.z > bounds.max.z ? point.z : bounds.max.z;
}

// Without a window nothing is culled.
int WindowTest(E3DWindow* window, const EBound3& box)
{
    return window ? window->Test(box) : 0;
}

} // namespace

EQuadTree::EQuadTree(const EVec3& min, const EVec3& max)
    : m_bounds(min, max), m_actualBounds(EVec3(kLargest, kLargest, kLargest), EVec3(-kLargest, -kLargest, -kLargest))
{
}

// The parent's bounds must be set before a child is made, because the child takes its quarter from
// them at once and does not follow later changes.
EQuadTree::EQuadTree(EQuadTree* parent, eQuadrants quadrant)
    : m_actualBounds(EVec3(kLargest, kLargest, kLargest), EVec3(-kLargest, -kLargest, -kLargest)), m_parent(parent),
      m_depth(parent ? parent->m_depth + 1 : 0), m_quadrant(quadrant)
{
    SetupBoundingBoxFromParent();
}

EQuadTree::~EQuadTree()
{
    for (EQuadTree*& child : m_children)
    {
        if (child)
        {
            // The child would otherwise clear its slot in this node.
            child->m_parent = nullptr;
            delete child;
            child = nullptr;
        }
    }
    // A node that is deleted on its own clears its slot, so the parent is not left with a dangling
    // pointer. The comparison leaves the slot alone if another node is there.
    if (m_parent && m_parent->m_children[m_quadrant] == this)
        m_parent->m_children[m_quadrant] = nullptr;
}

void EQuadTree::SetupBoundingBoxFromParent()
{
    if (m_parent)
        m_bounds = m_parent->GetChildBoundingBox(static_cast<eQuadrants>(m_quadrant));
}

// Upper means larger y. For a square from 0 to 100 the upper left quarter runs from 0 to 50 in x
// and from 50 to 100 in y. Neighbours share the centre lines, and z keeps the full range.
EBound3 EQuadTree::GetChildBoundingBox(eQuadrants quadrant) const
{
    const EVec3 c = m_bounds.Center();
    EBound3 box = m_bounds;
    switch (quadrant)
    {
    case kQuadrantUpperLeft:
        box.max.x = c.x;
        box.min.y = c.y;
        break;
    case kQuadrantUpperRight:
        box.min.x = c.x;
        box.min.y = c.y;
        break;
    case kQuadrantLowerRight:
        box.min.x = c.x;
        box.max.y = c.y;
        break;
    case kQuadrantLowerLeft:
        box.max.x = c.x;
        box.max.y = c.y;
        break;
    }
    return box;
}

// Depth 0 puts the part on this node, so it is meant to be called on the root. A part at depth 3
// becomes a child of the node at depth 2 that holds its centre, in the slot its own quadrant
// names.
void EQuadTree::SetQuadTreeSMS(ESubModelShader* part)
{
    if (!part)
        return;
    EBound3 bounds = part->m_bounds;
    EQuadTree* leaf = this;
    if (part->m_quadTreeDepth != 0)
    {
        // A part without a quadrant has no place below the root.
        if (part->m_quadrant < 0 || part->m_quadrant > 3)
            return;
        // Depth 0 was handled above, so the subtraction cannot wrap round. The result is null when
        // the centre lies outside the tree, and the part is then left out.
        EQuadTree* parent = ComputeParentForSMS(bounds, part->m_quadTreeDepth - 1);
        if (!parent)
            return;
        // A second part at the same place takes over the node instead of
        // orphaning it and what lies below it.
        EQuadTree*& child = parent->m_children[part->m_quadrant];
        if (!child)
            child = new EQuadTree(parent, static_cast<eQuadrants>(part->m_quadrant));
        leaf = child;
    }
    // The part must be set first, because the next call reads its offset and scale from the node.
    leaf->SetSubModelShader(part);
    leaf->SetActualBoundingBoxFromSMS();
}

// Walks down to the node at the given depth whose square holds the centre of the bounds, creating
// missing nodes along the way. From the root, depth 2 passes through one node at depth 1 and
// returns one at depth 2.
EQuadTree* EQuadTree::ComputeParentForSMS(EBound3& bounds, unsigned int depth)
{
    const EVec3 c = bounds.Center();
    const unsigned int here = static_cast<unsigned int>(m_depth);
    if (here == depth)
        return Holds2D(m_bounds, c) ? this : nullptr;
    if (here > depth)
        return nullptr;
    for (int q = 0; q < 4; ++q)
    {
        if (!Holds2D(m_bounds, c))
            break;
        const auto quadrant = static_cast<eQuadrants>(q);
        if (!m_children[q])
        {
            // Tests the quarter before creating it, so no node is made where the centre does not
            // lie. A child that exists already makes the same test in its own call. If two
            // quarters both hold the centre, the lower quadrant number wins.
            if (!Holds2D(GetChildBoundingBox(quadrant), c))
                continue;
            m_children[q] = new EQuadTree(this, quadrant);
        }
        if (EQuadTree* found = m_children[q]->ComputeParentForSMS(bounds, depth))
            return found;
    }
    return nullptr;
}

// The offset is in world units and the scale a fraction of the node's size. A node from 0 to 100
// in x with offset 10 and scale 0.5 gets its centre at 60 and a half width of 25, so it runs from
// 35 to 85. Height is not taken from the part: z always gets the same fixed range.
void EQuadTree::SetActualBoundingBoxFromSMS()
{
    if (!m_shader)
        return;
    const float sx = m_bounds.max.x - m_bounds.min.x;
    const float sy = m_bounds.max.y - m_bounds.min.y;
    EVec3 centre = m_bounds.Center();
    centre.x += m_shader->m_quadOffset.x;
    centre.y += m_shader->m_quadOffset.y;
    const float hx = sx * m_shader->m_quadScaleX * 0.5f;
    const float hy = sy * m_shader->m_quadScaleY * 0.5f;
    m_actualBounds.min = EVec3(centre.x - hx, centre.y - hy, -kActualBBZHeight);
    m_actualBounds.max = EVec3(centre.x + hx, centre.y + hy, kActualBBZHeight);
}

// Children are updated first, since a parent's box is built from theirs. Boxes only grow here, so
// a part that moves or shrinks does not make the boxes above it smaller.
void EQuadTree::UpdateActualBoundingBox()
{
    if (IsLeaf())
        return;
    for (EQuadTree* child : m_children)
    {
        if (!child)
            continue;
        child->UpdateActualBoundingBox();
        Grow(m_actualBounds, child->m_actualBounds.min);
        Grow(m_actualBounds, child->m_actualBounds.max);
    }
}

// Adds to the array without clearing it. The parts are candidates whose boxes the ray meets, in
// quadrant order and not by distance, so finding the nearest hit is up to the caller.
void EQuadTree::GetSMSListForRayIntersection(const EVec3& origin, const EVec3& direction,
                                             TArray<ESubModelShader*>& parts) const
{
    // The box test fills in both of these, but only its yes or no is used here.
    float distance = 0.0f;
    EVec3 point;
    if (!m_actualBounds.IntersectRay(origin, direction, distance, point))
        return;
    if (IsLeaf())
    {
        parts.Add(m_shader);
        return;
    }
    for (const EQuadTree* child : m_children)
    {
        if (child)
            child->GetSMSListForRayIntersection(origin, direction, parts);
    }
}

// Takes a point and not a ray. Boxes can overlap through their offsets and scales, so one point
// may give several parts.
void EQuadTree::GetSMSListForRayIntersection2D(EVec3 point, TArray<ESubModelShader*>& parts) const
{
    if (!m_actualBounds.Overlap2D(point))
        return;
    if (IsLeaf())
    {
        parts.Add(m_shader);
        return;
    }
    for (const EQuadTree* child : m_children)
    {
        if (child)
            child->GetSMSListForRayIntersection2D(point, parts);
    }
}

void EQuadTree::GetSMSListForFrustumVisibility(E3DWindow* window, TArray<unsigned int>& partIndices,
                                               TArray<EBound3>* bounds) const
{
    // Any answer but 1 goes on to the children, which are tested again, so a node that is partly
    // visible still loses its hidden branches.
    if (WindowTest(window, m_actualBounds) == 1)
        return;
    if (IsLeaf())
    {
        partIndices.Add(static_cast<unsigned int>(m_shader->m_index));
        // Added in step with the index, so entry i of both arrays describes the same part if they
        // start out equally long.
        if (bounds)
            bounds->Add(m_actualBounds);
        return;
    }
    for (const EQuadTree* child : m_children)
    {
        if (child)
            child->GetSMSListForFrustumVisibility(window, partIndices, bounds);
    }
}

// As above, but keeps only parts whose index is in the filter, and gives box centres instead of
// boxes. Each visible leaf searches the filter from the start, so a long filter makes this slower.
void EQuadTree::GetSMSListForFrustumVisibility(E3DWindow* window, TArray<unsigned int>& partIndices,
                                               TArray<unsigned int>& filter, TArray<EVec3>& centres) const
{
    if (WindowTest(window, m_actualBounds) == 1)
        return;
    if (IsLeaf())
    {
        const auto index = static_cast<unsigned int>(m_shader->m_index);
        for (int i = 0; i < filter.GetSize(); ++i)
        {
            if (filter[i] == index)
            {
                partIndices.Add(index);
                centres.Add(m_actualBounds.Center());
                // Stops at the first match, so an index listed twice in the filter is still added
                // only once for this leaf.
                break;
            }
        }
        return;
    }
    for (const EQuadTree* child : m_children)
    {
        if (child)
            child->GetSMSListForFrustumVisibility(window, partIndices, filter, centres);
    }
}

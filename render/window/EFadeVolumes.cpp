/*
 * Decides which boxes should fade because they stand between the eye and a point of interest. The
 * objects are globals: a Setup call stores planes, a segment or a height, and the box tests read
 * those stored values without changing them. Between two vectors, * is the dot product and / the
 * cross product. PyramidFade and LineFade keep enough of their Setup input for SetEnabled to work
 * the derived values out again.
 */
#include "render/window/EFadeVolumes.h"

#include <cmath>
#include <cstdint>

PyramidFade g_pyramidFade;
LineFade g_lineFade;
HeightFade g_heightFade;
DepthFade g_depthFade;

// All address bits are set, so it differs from null; it is only for comparing and must not be
// dereferenced.
EInstance* const PyramidFade::kNotAnInstance = reinterpret_cast<EInstance*>(~std::uintptr_t{0});

namespace
{

EVec3 Normalised(EVec3 v)
{
    return v.Normalize();
}

// The fourth component makes the plane equation zero at the point: normal (0, 0, 1) through z = 3
// gives w = -3.
EVec4 PlaneThrough(const EVec3& normal, const EVec3& point)
{
    return {normal, -(point * normal)};
}

// Index 0 to 2 is the minimum's x, y, z and 3 to 5 the maximum's, the numbering m_depthSelector
// uses.
float BoxCoordinate(const EBound3& box, int index)
{
    const float values[6] = {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z};
    return values[index];
}

} // namespace

void PyramidFade::Setup(const EVec3& eye, const EVec3* c)
{
    m_eye = eye;
    const EVec3 e1 = c[1] - eye;
    const EVec3 e2 = c[2] - eye;
    const EVec3 e3 = c[3] - eye;
    const EVec3 n0 = Normalised(e1 / e2);
    // n4 comes before n1, which is built from it. Planes 0, 1, 3 and 4 pass through the eye; plane
    // 2 holds the far edge from c[1] to c[2].
    const EVec3 n4 = Normalised(n0 / e2);
    const EVec3 n1 = Normalised(n4 / e3);
    const EVec3 n2 = Normalised(n0 / (e1 - e2));
    const EVec3 n3 = Normalised(e1 / n0);
    m_planes[0].SetPlane(PlaneThrough(n0, eye));
    m_planes[4].SetPlane(PlaneThrough(n4, eye));
    m_planes[1].SetPlane(PlaneThrough(n1, eye));
    m_planes[2].SetPlane(PlaneThrough(n2, c[1]));
    m_planes[3].SetPlane(PlaneThrough(n3, eye));
    m_depthCentre[0] = 0.5f * (c[0].x + c[1].x);
    m_depthCentre[1] = 0.5f * (c[0].y + c[1].y);
    DeriveDepthData();
}

void PyramidFade::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    DeriveDepthData();
}

void PyramidFade::DeriveDepthData()
{
    const EVec4& n = m_planes[2].GetPlane();
    for (int i = 0; i < 2; ++i)
    {
        // Picks the box side that is last to pass the centre along the normal, so a positive
        // result means the whole box is past it. With n.x = 0.6 and centre 10, min.x = 12 gives
        // -10 + 12 = 2: outside.
        const bool positive = n[i] > 0.0f;
        m_depthSelector[i] = static_cast<std::uint8_t>(positive ? i : 3 + i);
        m_depthSign[i] = positive ? 1.0f : -1.0f;
        m_depthOffset[i] = -m_depthSign[i] * m_depthCentre[i];
    }
    if (!m_enabled)
    {
        // The first depth test then always passes as outside.
        m_depthOffset[0] = 1.0f;
        m_depthSign[0] = 0.0f;
    }
}

bool PyramidFade::IsOutsideFadeVolume(EInstance* instance, const EBound3& box, bool flag) const
{
    if (m_interestFade == kInterestFadeOff)
        return true;
    if (m_interestFade == kInterestFadeSkipFlagged && instance && instance != kNotAnInstance && flag)
        return true;
    if (m_planes[1].IsBoxOutside(box) || m_planes[0].IsBoxOutside(box))
        return true;
    const bool excluded = instance && (instance == m_excluded[0] || instance == m_excluded[1]);
    // Here the depth test on x and y takes the place of plane 2.
    if (m_pointTest)
    {
        for (int i = 0; i < 2; ++i)
        {
            if (m_depthOffset[i] + BoxCoordinate(box, m_depthSelector[i]) * m_depthSign[i] > 0.0f)
                return true;
        }
        if (m_planes[3].IsBoxOutside(box) || m_planes[4].IsBoxOutside(box) || excluded)
            return true;
        const EVec3 toBox = box.Center() - m_eye;
        const EVec3 toPerson = m_interestPos - m_eye;
        // With the person 10 units from the eye, a box centred 11.5 away is outside and one at
        // 10.5 is not.
        return std::sqrt(toBox * toBox) > 1.1f * std::sqrt(toPerson * toPerson);
    }
    return m_planes[2].IsBoxOutside(box) || m_planes[3].IsBoxOutside(box) || m_planes[4].IsBoxOutside(box) || excluded;
}

void LineFade::Setup(const EVec3& start, const EVec3& end)
{
    m_start = start;
    m_end = end;
    m_interest = end;
    m_direction = end - start;
    // An axis the segment hardly moves along gets 10000 instead of a division by almost zero. A
    // face 2 units ahead then gives t = 20000, which IsLineIntersected rejects.
    for (int i = 0; i < 3; ++i)
        m_inverse[i] = std::fabs(m_direction[i]) > 5e-06f ? 1.0f / m_direction[i] : 10000.0f;
    if (!m_enabled)
    {
        m_inverse = EVec3(10000.0f, 10000.0f, 10000.0f);
        m_interest.x = -10000.0f;
        m_interest.y = -10000.0f;
    }
}

void LineFade::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Setup(m_start, m_end);
}

bool LineFade::IsLineIntersected(const EBound3& box) const
{
    for (int i = 0; i < 3; ++i)
    {
        // Only the face the segment would enter by is tried on each axis, so a segment starting
        // strictly inside the box does not count as crossing it.
        const float face = m_inverse[i] > 0.0f ? box.min[i] : box.max[i];
        const float t = (face - m_start[i]) * m_inverse[i];
        if (t < 0.0f || t > 1.0f)
            continue;
        const EVec3 p = m_start + m_direction * t;
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        if (p[j] >= box.min[j] && p[j] <= box.max[j] && p[k] >= box.min[k] && p[k] <= box.max[k])
            return true;
    }
    return false;
}

bool LineFade::IsInterestPointInside2D(const EBound3& box) const
{
    return m_interest.x > box.min.x && m_interest.x < box.max.x && m_interest.y > box.min.y && m_interest.y < box.max.y;
}

// The alpha falls from 1 at height 2.5 to 0 at 3: height 2.6 gives 1 - 0.1 / 0.5 = 0.8.
void HeightFade::Setup(const EVec3& pos, int level)
{
    m_height = pos.z;
    m_level = level;
    if (m_height < 2.5f)
        m_ceilingAlpha = 1.0f;
    else if (m_height < 3.0f)
        m_ceilingAlpha = 1.0f - (m_height - 2.5f) / 0.5f;
    else
        m_ceilingAlpha = 0.0f;
}

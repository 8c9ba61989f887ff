/*
 * Holds a view's camera and derives from it the frustum planes used for culling and the transforms
 * between world and screen. A change of projection or look-at passes through
 * CalcLookAtDotProjection to CalcViewportStructures; viewport changes reach the latter directly.
 * That method rebuilds the planes only when the bits of its inputs differ. The test stamp is
 * renewed with the planes or the distances, so an unchanged stamp means the Test methods would
 * still answer as before.
 */
#include "render/window/E3DWindow.h"

#include <atomic>
#include <bit>
#include <cstring>

#include "engine/core/EGraphics.h"
#include "render/context/ERC.h"

#include <algorithm>
#include <cmath>

namespace
{

// Below about 10 degrees of rise the line to the eye meets a plane too far
// away to be of use.
constexpr float kMinRise = 0.1736f;

float Dot(const EVec3& a, const EVec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

EVec3 Cross(const EVec3& a, const EVec3& b)
{
    return EVec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// A zero vector comes back unchanged rather than divided by zero; MakeLineOnPlane and the
// off-viewport case of Get3DQuadFromScreenTrapAtZ rely on this.
EVec3 Normalised(const EVec3& v)
{
    const float len = std::sqrt(Dot(v, v));
    return len > 0.0f ? EVec3(v.x / len, v.y / len, v.z / len) : v;
}

// The rotation of a camera matrix applied to a vector (row vectors).
EVec3 Rotate(const EVec3& v, const EMat4& m)
{
    return EVec3(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                 v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                 v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]);
}

EVec4 Mul4(const EVec4& v, const EMat4& m)
{
    EVec4 out;
    for (int c = 0; c < 4; ++c)
        out[c] = v.x * m.m[0][c] + v.y * m.m[1][c] + v.z * m.m[2][c] + v.w * m.m[3][c];
    return out;
}

// Without a graphics object, a rectangle from (0, 0) to (800, 600) gives scale (400, -300) and
// offset (400, 300). The negative y scale puts normalised y = 1 at the top row.
void ComputeViewport(EViewport& viewport, const TRect<float>& r)
{
    if (_pGfx)
    {
        _pGfx->ComputeViewport(viewport, r);
        return;
    }
    // The device's depth range: near 1, far 0.
    const float hx = 0.5f * r.Width();
    const float hy = 0.5f * r.Height();
    viewport.scale = EVec4(hx, -hy, -0.5f, 1.0f);
    viewport.offset = EVec4(hx + r.x0, hy + r.y0, 0.5f, 0.0f);
}

// The fallback of 1 matches the fallback viewport: (1 - 0.5) / -0.5 gives normalised depth -1, the
// near plane.
float NearZ()
{
    return _pGfx ? _pGfx->GetNearZVal() : 1.0f;
}

} // namespace

namespace
{
// One counter serves all windows, so two windows do not share a stamp. Relaxed ordering is enough
// because only the uniqueness of the number matters. The first stamp handed out is 1.
std::atomic<unsigned long long> gLastTestStamp{0};
} // namespace

E3DWindow::E3DWindow()
{
    NewTestStamp();
    m_viewportRect = m_inputRect;
    m_viewportOutRect = m_outputRect;
}

E3DWindow::~E3DWindow()
{
    // The current-window pointer is shared, so it is cleared only if it names this window;
    // otherwise it would dangle.
    if (m_pCurrent3DWindow == this)
        m_pCurrent3DWindow = nullptr;
}

// The output rectangle is refreshed from the input one first, then the input one is derived back
// from it. With a null context the rectangles and planes are still brought up to date, but no
// render state is set.
void E3DWindow::Select(ERC* rc)
{
    EWindow::Select(rc);
    OutputCoordinatesChanged();
    CalcViewportInv();
    if (!rc)
        return;
    rc->Viewport(&m_viewportOut);
    rc->ViewMatrix(&m_lookAt, 0, 0.0f);
    rc->ProjectionMatrix(&m_projection);
}

void E3DWindow::InputCoordinatesChanged()
{
    // The output rectangle stays fixed here and the input one follows; OutputCoordinatesChanged
    // works the other way round.
    CalcViewportInv();
}

void E3DWindow::OutputCoordinatesChanged()
{
    CalcViewport();
}

void E3DWindow::CalcViewport()
{
    Transform(m_viewportRect.x0, m_viewportRect.y0, &m_viewportOutRect.x0, &m_viewportOutRect.y0);
    Transform(m_viewportRect.x1, m_viewportRect.y1, &m_viewportOutRect.x1, &m_viewportOutRect.y1);
    CalcViewportStructures();
}

void E3DWindow::CalcViewportInv()
{
    TransformInv(m_viewportOutRect.x0, m_viewportOutRect.y0, &m_viewportRect.x0, &m_viewportRect.y0);
    TransformInv(m_viewportOutRect.x1, m_viewportOutRect.y1, &m_viewportRect.x1, &m_viewportRect.y1);
    CalcViewportStructures();
}

void E3DWindow::SetProjection(float fovDegrees, float aspect, float nearDist, float farDist)
{
    m_projection.Projection(fovDegrees, aspect, nearDist, farDist);
    m_fov = fovDegrees;
    m_aspect = aspect;
    // The fade distance is the near distance capped at 3.2: near 0.5 gives 0.5, near 10 gives 3.2.
    SetDistances(nearDist, std::min(nearDist, 3.2f), farDist);
    ProjectionMatrixChanged();
}

void E3DWindow::SetOrthoProjection(float left, float right, float bottom, float top, float nearDist, float farDist)
{
    m_projection.Ortho(left, right, bottom, top, nearDist, farDist);
    m_fov = 0.0f;
    // Bottom minus top keeps the aspect positive when y grows downwards: 800 wide with bottom 600
    // and top 0 gives 1.33.
    m_aspect = (right - left) / (bottom - top);
    SetDistances(nearDist, nearDist, farDist);
    ProjectionMatrixChanged();
    // This copy maps to 0..1 instead of -1..1, with y flipped: x of -1 goes to 0 and y of 1 goes
    // to 0. Scaling whole rows works because an orthographic matrix has only its diagonal term in
    // rows 0 and 1; the translation in row 3 is set separately.
    m_normalizedProjection = m_projection;
    for (int c = 0; c < 4; ++c)
    {
        m_normalizedProjection.m[0][c] *= 0.5f;
        m_normalizedProjection.m[1][c] *= -0.5f;
    }
    m_normalizedProjection.m[3][0] = m_projection.m[3][0] * 0.5f + 0.5f;
    m_normalizedProjection.m[3][1] = m_projection.m[3][1] * -0.5f + 0.5f;
}

void E3DWindow::SetOrthoProjectionForUIHD(float left, float right, float bottom, float top, float nearDist,
                                          float farDist, float sx, float sy, float sz, float ox, float oy)
{
    SetOrthoProjection(left, right, bottom, top, nearDist, farDist);
    EMat4 pre;
    pre.Scale(EVec3(sx, sy, sz));
    EMat4 post;
    post.Scale(EVec3(ox, oy, 1.0f));
    EMat4 ortho = m_projection;
    // With row vectors the left factor acts first: sx, sy and sz scale the input, then ox and oy
    // scale the projected x and y. The normalised projection and the aspect remain those of the
    // plain orthographic matrix.
    m_projection = pre * ortho * post;
    ProjectionMatrixChanged();
}

void E3DWindow::SetLookAt(const EMat4& view)
{
    m_lookAt = view;
    EMat4 inverse = view;
    // A view that cannot be inverted leaves the previous camera position matrix in place.
    if (inverse.Invert())
        m_lookAtPos = inverse;
    LookAtMatrixChanged();
}

void E3DWindow::SetLookAt(const EVec3& eye, const EVec3& target, const EVec3& up)
{
    m_lookAtPos.LookAtPos(eye, target, up);
    EMat4 inverse = m_lookAtPos;
    if (inverse.Invert())
        m_lookAt = inverse;
    LookAtMatrixChanged();
}

void E3DWindow::SetViewport(const TRect<float>& rect)
{
    m_viewportRect = rect;
    // The clip is set before the recalculation because the frustum corners are taken from the clip
    // rectangle, not from the viewport.
    SetClip(rect);
    CalcViewport();
}

void E3DWindow::SetFrustumType(signed char type)
{
    if (type == m_frustumType)
        return;
    m_frustumType = type;
    CalcViewportStructures();
}

void E3DWindow::ProjectionMatrixChanged()
{
    // Equal bits mean the stored inverse still applies, so only the product with the look-at is
    // redone.
    if (m_inversionKnown && std::memcmp(&m_invertedProjection, &m_projection, sizeof m_projection) == 0)
    {
        CalcLookAtDotProjection();
        return;
    }
    // Recorded before the inversion is tried, so a singular matrix is not tried again on each
    // call.
    m_invertedProjection = m_projection;
    m_inversionKnown = true;
    EMat4 inverse = m_projection;
    float* rows[4] = {inverse.m[0], inverse.m[1], inverse.m[2], inverse.m[3]};
    // A singular projection keeps the last good inverse.
    if (MatrixInvert(rows, 4))
        m_projectionInv = inverse;
    CalcLookAtDotProjection();
}

void E3DWindow::LookAtMatrixChanged()
{
    // Row 3 of the camera matrix is the eye position, and the camera looks down its own negative z
    // axis. Both must be current before the planes are rebuilt, since SetPlane reads the eye.
    m_lookPos = m_lookAtPos.GetRow(3);
    m_lookDir = Rotate(EVec3(0.0f, 0.0f, -1.0f), m_lookAtPos);
    CalcLookAtDotProjection();
}

void E3DWindow::CalcLookAtDotProjection()
{
    m_lookAtDotProjection = m_lookAt * m_projection;
    CalcViewportStructures();
}

void E3DWindow::NewTestStamp()
{
    m_testStamp = gLastTestStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The distances are not among the structure inputs, yet both Test methods read them, so a change
// needs its own new stamp. Comparing bits makes a NaN equal to itself.
void E3DWindow::SetDistances(float nearDist, float fadeDist, float farDist)
{
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    if (bits(nearDist) == bits(m_nearPlane) && bits(fadeDist) == bits(m_fadePlane) && bits(farDist) == bits(m_farPlane))
        return;
    m_nearPlane = nearDist;
    m_fadePlane = fadeDist;
    m_farPlane = farDist;
    NewTestStamp();
}

void E3DWindow::SetPlane(int i, const EVec3& normal)
{
    // Every plane passes through the eye, so with a unit normal the plane equation gives a signed
    // distance from it.
    m_planes[i] = EVec4(normal, -Dot(normal, m_lookPos));
    for (int axis = 0; axis < 3; ++axis)
    {
        const bool positive = normal[axis] >= 0.0f;
        // 0 picks the box's min and 1 its max. For normal (0.6, -0.8, 0) the near corner is (min,
        // max, min), which has the smallest value against the plane; the far corner is the
        // opposite one, with the largest.
        m_planeNearCorner[i][axis] = positive ? 0 : 1;
        m_planeFarCorner[i][axis] = positive ? 1 : 0;
    }
}

// Whatever the plane calculation reads must be listed here, or a change to it would leave stale
// planes. The near depth is included because it can come from the graphics object, where no setter
// of this window sees it change.
E3DWindow::StructureInputs E3DWindow::CurrentStructureInputs() const
{
    StructureInputs inputs{};
    std::size_t at = 0;
    auto put = [&](const float* values, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            inputs[at++] = std::bit_cast<std::uint32_t>(values[i]);
    };
    put(&m_viewport.scale.x, 1);
    put(&m_viewport.scale.y, 1);
    put(&m_viewport.scale.z, 1);
    put(&m_viewport.offset.x, 1);
    put(&m_viewport.offset.y, 1);
    put(&m_viewport.offset.z, 1);
    const float clip[4] = {m_clipRect.x0, m_clipRect.y0, m_clipRect.x1, m_clipRect.y1};
    put(clip, 4);
    for (int r = 0; r < 4; ++r)
        put(m_projectionInv.m[r], 4);
    for (int r = 0; r < 4; ++r)
        put(m_lookAtPos.m[r], 4);
    const float look[3] = {m_lookPos.x, m_lookPos.y, m_lookPos.z};
    put(look, 3);
    const float nearZ = NearZ();
    put(&nearZ, 1);
    inputs[at++] = static_cast<std::uint32_t>(static_cast<unsigned char>(m_frustumType));
    return inputs;
}

void E3DWindow::CalcViewportStructures()
{
    // Both viewports are refreshed before the comparison: the first feeds the inputs, and the
    // output one is not among them, so an early return must not skip it.
    ComputeViewport(m_viewport, m_viewportRect);
    ComputeViewport(m_viewportOut, m_viewportOutRect);
    const StructureInputs inputs = CurrentStructureInputs();
    if (m_structuresKnown && inputs == m_structureInputs)
        return;
    m_structureInputs = inputs;
    m_structuresKnown = true;
    NewTestStamp();

    const EVec4& s = m_viewport.scale;
    const EVec4& o = m_viewport.offset;
    // Corners run (x0, y0), (x1, y0), (x0, y1), (x1, y1); the index pairs given to `side` depend
    // on this order.
    const float cx[4] = {m_clipRect.x0, m_clipRect.x1, m_clipRect.x0, m_clipRect.x1};
    const float cy[4] = {m_clipRect.y0, m_clipRect.y0, m_clipRect.y1, m_clipRect.y1};
    for (int i = 0; i < 4; ++i)
    {
        // Undoes the viewport mapping, then the projection. The result is not divided by w,
        // because the corners serve only as directions from the eye and their length drops out
        // when the normal is normalised.
        const EVec4 ndc((cx[i] - o.x) / s.x, (cy[i] - o.y) / s.y, (NearZ() - o.z) / s.z, 1.0f);
        m_corners[i] = Mul4(ndc, m_projectionInv).XYZ();
    }
    // The order of the two corners decides the normal's sign, which must point out of the frustum.
    // In a square 90-degree view, corners 0 and 2 are along (-1, 1, -1) and (-1, -1, -1); their
    // cross product (-2, 0, 2) faces left, so a positive distance means outside.
    auto side = [&](int plane, int a, int b) {
        SetPlane(plane, Normalised(Rotate(Normalised(Cross(m_corners[a], m_corners[b])), m_lookAtPos)));
    };
    if (m_frustumType != 2)
    {
        side(kLeft, 0, 2);
        side(kBottom, 2, 3);
    }
    if (m_frustumType != 3)
    {
        side(kRight, 3, 1);
        side(kTop, 1, 0);
    }
    // Unlike the side planes, this normal points into the view, so its value is the depth ahead of
    // the eye, to be compared with the near, fade and far distances.
    SetPlane(kDepth, Rotate(EVec3(0.0f, 0.0f, -1.0f), m_lookAtPos));
    // Types 2 and 3 halve the frustum along the diagonal from corner 0 to corner 3: type 2 keeps
    // the top right half, type 3 the bottom left. The diagonal fills both replaced slots, so the
    // Test methods need no case for the type.
    if (m_frustumType == 2)
    {
        side(kLeft, 0, 3);
        m_planes[kBottom] = m_planes[kLeft];
        std::copy(std::begin(m_planeNearCorner[kLeft]), std::end(m_planeNearCorner[kLeft]), m_planeNearCorner[kBottom]);
        std::copy(std::begin(m_planeFarCorner[kLeft]), std::end(m_planeFarCorner[kLeft]), m_planeFarCorner[kBottom]);
    }
    else if (m_frustumType == 3)
    {
        side(kRight, 3, 0);
        m_planes[kTop] = m_planes[kRight];
        std::copy(std::begin(m_planeNearCorner[kRight]), std::end(m_planeNearCorner[kRight]), m_planeNearCorner[kTop]);
        std::copy(std::begin(m_planeFarCorner[kRight]), std::end(m_planeFarCorner[kRight]), m_planeFarCorner[kTop]);
    }
}

// Returns true when the sphere is wholly outside, the reverse of a visibility test. A sphere that
// just touches a plane is kept.
bool E3DWindow::Test(const EBoundSphere& sphere) const
{
    const EVec3& c = sphere.centre;
    const float r = sphere.radius;
    auto at = [&](int i) { return Dot(m_planes[i].XYZ(), c) + m_planes[i].w; };
    return r < at(kLeft) || r < at(kRight) || at(kDepth) < m_nearPlane - r || r < at(kBottom) || r < at(kTop) ||
           at(kDepth) > m_farPlane + r;
}

// Returns kOutside, or a set of flags for a box that was not ruled out. 0 means it lies entirely
// beyond the fade distance; it may still cross a side plane or the far distance.
int E3DWindow::Test(const EBound3& box) const
{
    // A plane's corners are measured only while the planes before it have
    // not ruled the box out: most boxes culled go at the first or second.
    auto measure = [&](int i, float& a, float& b) {
        EVec3 nearCorner;
        EVec3 farCorner;
        for (int axis = 0; axis < 3; ++axis)
        {
            nearCorner[axis] = m_planeNearCorner[i][axis] ? box.max[axis] : box.min[axis];
            farCorner[axis] = m_planeFarCorner[i][axis] ? box.max[axis] : box.min[axis];
        }
        const EVec3 n = m_planes[i].XYZ();
        a = Dot(n, nearCorner) + m_planes[i].w;
        b = Dot(n, farCorner) + m_planes[i].w;
    };
    float a = 0.0f;
    float b = 0.0f;
    measure(kLeft, a, b);
    if (a > 0.0f && b > 0.0f)
        return kOutside;
    measure(kRight, a, b);
    if (a > 0.0f && b > 0.0f)
        return kOutside;
    float depthA = 0.0f;
    float depthB = 0.0f;
    measure(kDepth, depthA, depthB);
    if (depthA < m_nearPlane && depthB < m_nearPlane)
        return kOutside;
    measure(kBottom, a, b);
    if (a > 0.0f && b > 0.0f)
        return kOutside;
    measure(kTop, a, b);
    if ((a > 0.0f && b > 0.0f) || (depthA > m_farPlane && depthB > m_farPlane))
        return kOutside;
    // The flags add up: with a fade distance of 0.5, depths of -1 and 4 set both.
    int result = 0;
    if (depthA <= 0.0f || depthB <= 0.0f)
        result |= kBehindEye;
    if (depthA <= m_fadePlane || depthB <= m_fadePlane)
        result |= kNearFade;
    return result;
}

bool E3DWindow::TransformToScreen(const EVec3& world, EVec2& screen) const
{
    const EVec4 v = Mul4(EVec4(world, 1.0f), m_lookAtDotProjection);
    // Written as a negation so that a NaN w is refused too. On failure `screen` is left untouched.
    if (!(v.w > 0.0f))
        return false;
    screen.x = m_viewport.offset.x + (v.x / v.w) * m_viewport.scale.x;
    screen.y = m_viewport.offset.y + (v.y / v.w) * m_viewport.scale.y;
    return true;
}

bool E3DWindow::TransformToScreen(const EVec3& world, EVec3& screen, float depthOffset) const
{
    const EVec4 v = Mul4(EVec4(world, 1.0f), m_lookAtDotProjection);
    if (!(v.w > 0.0f))
        return false;
    screen.x = m_viewport.offset.x + (v.x / v.w) * m_viewport.scale.x;
    screen.y = m_viewport.offset.y + (v.y / v.w) * m_viewport.scale.y;
    // The offset is added before the division, so its effect shrinks with w: 0.1 at w = 10 shifts
    // the depth by 0.01. The depth stays normalised, without the viewport's depth scale.
    screen.z = (v.z + depthOffset) / v.w;
    return true;
}

// Gives a unit direction from the eye, not a point. Positions on the viewport's edge are accepted;
// beyond it, `direction` is left untouched. In an 800 by 600 viewport at the origin, (400, 300)
// gives 0 for both coordinates, hence straight ahead.
bool E3DWindow::TransformToWorld(const EVec2& screen, EVec3& direction) const
{
    const float nx = (screen.x - m_viewport.offset.x) / m_viewport.scale.x;
    const float ny = (screen.y - m_viewport.offset.y) / m_viewport.scale.y;
    if (!(nx >= -1.0f && nx <= 1.0f && ny >= -1.0f && ny <= 1.0f))
        return false;
    float h = 0.0f;
    float v = 0.0f;
    GetFOVLengths(&h, &v);
    direction = Normalised(m_lookAtPos.GetRow(0) * (h * nx) + m_lookAtPos.GetRow(1) * (v * ny) - m_lookAtPos.GetRow(2));
    return true;
}

// These are half the view's width and height at distance 1, for a perspective projection: 1 each
// at 90 degrees.
void E3DWindow::GetFOVLengths(float* horizontal, float* vertical) const
{
    *horizontal = 1.0f / m_projection.m[0][0];
    *vertical = 1.0f / m_projection.m[1][1];
}

// Follows the line through the eye and the point to height z. With the eye at (0, 0, 10) and the
// point at (3, 0, 6), d is (-0.6, 0, 0.8), and for z = 0 the result is (7.5, 0, 0). A line too
// flat, or a point above the eye, gives a direction instead.
void E3DWindow::ProjectToZPlane(EVec3* out, float z, const EVec3& point) const
{
    EVec3 d = Normalised(m_lookPos - point);
    if (d.z < kMinRise)
    {
        MakeLineOnPlane(out, z, point);
        return;
    }
    *out = m_lookPos + d * ((z - m_lookPos.z) / d.z);
    // Removes the rounding error, so the point lies exactly on the plane.
    out->z = z;
}

// The result is a horizontal unit direction from the eye towards the point, not a position. Its
// third component is z - 1, where ProjectToZPlane's points have z. A point straight above or below
// the eye gives zero x and y.
void E3DWindow::MakeLineOnPlane(EVec3* out, float z, const EVec3& point) const
{
    EVec3 d = m_lookPos - point;
    d.z = 0.0f;
    d = Normalised(d);
    *out = EVec3(-d.x, -d.y, z - 1.0f);
}

void E3DWindow::Get3DQuadFromScreenTrapAtZ(float z, const float* t, Quad* quad) const
{
    // `t` holds the y and width of one edge, then of the other, both centred on x = 0.5. For y 0.2
    // and width 0.4 the corners are (0.7, 0.2) and (0.3, 0.2).
    const EVec2 screen[4] = {EVec2(0.5f + t[1] / 2.0f, t[0]), EVec2(0.5f - t[1] / 2.0f, t[0]),
                             EVec2(0.5f - t[3] / 2.0f, t[2]), EVec2(0.5f + t[3] / 2.0f, t[2])};
    for (int i = 0; i < 4; ++i)
    {
        EVec3 dir;
        // A point off the viewport keeps the eye as its point.
        if (!TransformToWorld(screen[i], dir))
            dir = EVec3();
        const EVec3 p = m_lookPos + dir;
        // The first edge always yields directions, the second yields points where the line is
        // steep enough. A corner left at the eye has no direction, so both branches give (0, 0, z
        // - 1).
        if (i < 2)
            MakeLineOnPlane(&quad->corners[i], z, p);
        else
            ProjectToZPlane(&quad->corners[i], z, p);
    }
}

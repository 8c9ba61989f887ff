/*
 * Draws a planar reflection between a StartRendering and a StopRendering call, with the caller
 * drawing the reflected scene in between. Start works out the reflection matrix first, because a
 * failure there must leave the window untouched; then it builds the strip, swaps the look-at and
 * writes the depth mask. Stop puts the look-at back and uses the same strip for the surface.
 * m_rendering pairs the two, so a Stop after a Start that gave up does nothing.
 */
#include "render/window/EMirrorPortal.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERShader.h"
#include "foundation/math/EMath.h"
#include "foundation/memory/QZHeap.h"
#include "platform/os/OS.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

EMirrorPortal::EMirrorPortal()
{
    // Raw heap memory, so the destructor returns it through MainHeap() and not with delete. It is
    // zeroed because BuildPortalGeometry need not write every byte of a vertex.
    void* memory = MainHeap()->MallocAlignedWrapper(sizeof(EGEVert) * kMaxCorners, 16, 0, 0);
    if (!memory)
        OSPanic(__FILE__, __LINE__, "no memory for a mirror's vertices");
    std::memset(memory, 0, sizeof(EGEVert) * kMaxCorners);
    m_vertices = static_cast<EGEVert*>(memory);
    m_savedLookAt = new EMat4;
    m_mirrorMatrix = new EMat4;
}

EMirrorPortal::~EMirrorPortal()
{
    if (m_mirrorShader)
    {
        m_mirrorShader->DelRef();
        m_mirrorShader = nullptr;
    }
    MainHeap()->Free(m_vertices);
    delete m_mirrorMatrix;
    delete m_savedLookAt;
}

void EMirrorPortal::SetNumCorners(int count)
{
    // The vertex buffer and the texture coordinates are for four.
    m_numCorners = std::clamp(count, 0, kMaxCorners);
}

void EMirrorPortal::SetCorner(int index, const EVec3& p)
{
    if (index >= 0 && index < kMaxCorners)
        m_corners[index] = p;
}

void EMirrorPortal::SetProjectionParams(float fov, float nearDist, float farDist)
{
    m_fov = fov;
    m_nearDist = nearDist;
    m_farDist = farDist;
}

// The reference taken here is held until the next call or the destructor gives it back.
void EMirrorPortal::SetMirrorShader(unsigned int id)
{
    if (m_mirrorShader)
    {
        m_mirrorShader->DelRef();
        m_mirrorShader = nullptr;
    }
    m_mirrorShader = static_cast<ERShader*>(_shaderman.AddRef(id, nullptr, 0));
}

// Moves corner 0 to the origin, turns the normal onto an axis, negates that axis, then turns and
// moves back. For a mirror in the plane x = 2, a point at x = 5 is 3 away, becomes -3 and lands at
// x = -1.
bool EMirrorPortal::CalcMirrorMatrix()
{
    const EVec3& c0 = m_corners[0];
    EVec3 n = (m_corners[1] - c0) / (m_corners[2] - m_corners[1]);
    // Collinear corners give no normal, and the reflection would be NaN.
    if (n * n <= 1e-24f)
        return false;
    n.Normalize();
    EVec3 up(0.0f, 0.0f, 1.0f);
    int axisIndex = 2;
    // Rounding can take the dot product just past 1, where acos would give NaN.
    float angle = std::acos(std::clamp(n * up, -1.0f, 1.0f));
    // Close to -z the cross product with +z nearly vanishes and gives no reliable axis. A normal
    // of (0, 0, -1) is 180 degrees from z but 90 from y, so y serves instead, and the flip below
    // must negate that same axis.
    if (angle > ANGLE_DTOR(kFlipAngleDegrees))
    {
        up = EVec3(0.0f, 1.0f, 0.0f);
        axisIndex = 1;
        angle = std::acos(std::clamp(n * up, -1.0f, 1.0f));
    }
    EVec3 axis = n / up;
    axis.Normalize();

    EMat4 a;
    a.Rotate(axis, angle);
    a.PreTranslate(EVec3(-c0.x, -c0.y, -c0.z));
    EVec3 flip(1.0f, 1.0f, 1.0f);
    (axisIndex == 2 ? flip.z : flip.y) = -1.0f;
    a.PostScale(flip);
    EMat4 b;
    b.Rotate(axis, -angle);
    b.PostTranslate(c0);
    *m_mirrorMatrix = a * b;
    return true;
}

void EMirrorPortal::BuildPortalGeometry()
{
    // Ring order becomes strip order: the last two corners swap.
    for (int i = 0; i < m_numCorners; ++i)
    {
        // Corners 0, 1, 2, 3 go out as 0, 1, 3, 2, so the triangles 0-1-3 and 1-3-2 cover the
        // quad.
        int corner = i == 2 ? 3 : i == 3 ? 2 : i;
        EGEVert& v = m_vertices[i];
        const EVec3& p = m_corners[corner];
        v.position = EVec4(p.x, p.y, p.z, 1.0f);
        for (int k = 0; k < 4; ++k)
            v.normal[k] = 0;
        v.colour[0] = 0;
        v.colour[1] = 0;
        v.colour[2] = 0;
        v.colour[3] = 255;
    }
    static const float kUv[kMaxCorners][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < kMaxCorners; ++i)
    {
        m_vertices[i].uv.x = kUv[i][0];
        m_vertices[i].uv.y = kUv[i][1];
    }
}

void EMirrorPortal::PushPortal(E3DWindow& window)
{
    *m_savedLookAt = window.GetLookAt();
    // Points are row vectors, so the left factor acts first: the world is mirrored, then viewed.
    // There is room for one saved view; a second push before the pop would overwrite it.
    window.SetLookAt(*m_mirrorMatrix * *m_savedLookAt);
}

void EMirrorPortal::PopPortal(E3DWindow& window)
{
    window.SetLookAt(*m_savedLookAt);
}

void EMirrorPortal::InitRC(ERC* rc)
{
    rc->Texture(nullptr, 0);
    rc->SetGeometryModes(0);
    rc->SetRasterModes(0x48, 0);
    // (zero - zero) x fixed alpha + destination: the colours stay.
    rc->SetBlendMode(2, 2, 2, 1, 0.0f, 0);
    rc->ZTest(true, 1, 0, 0);
    rc->AlphaTest(false, 5, 0.5f, 0);
    rc->SetCombineMode(0, 0);
}

// A field of view of 45 on a 1280 by 720 screen gives 45 * 720 / 1280 = 25.3.
float EMirrorPortal::GetMaskFov() const
{
    return m_fov * static_cast<float>(_pGfx->GetScreenHeight()) / static_cast<float>(_pGfx->GetScreenWidth());
}

void EMirrorPortal::StartRendering(E3DWindow& window, ERC* rc)
{
    if (m_rendering)
        return;
    if (!CalcMirrorMatrix())
        return;
    m_rendering = true;
    BuildPortalGeometry();
    PushPortal(window);
    InitRC(rc);
    // Depth 0 over the whole window; the colours stay.
    rc->Rect(EVec2(0.0f, 0.0f), EVec2(1.0f, 1.0f), EVec2(0.0f, 0.0f), EVec2(0.0f, 0.0f), EVec4(1.0f, 1.0f, 1.0f, 1.0f),
             0.0f);
    EMat4 projection;
    projection.Projection(GetMaskFov(), _pGfx->GetScreenAspect(), m_nearDist, m_farDist);
    rc->ProjectionMatrix(&projection);
    // The corners are already world positions, so the model matrix must be the identity.
    rc->ModelMatrixId();
    rc->TriStrip(m_vertices, m_numCorners);
    // Comes last because the mask has put its own projection into the context.
    window.Select(rc);
}

void EMirrorPortal::StopRendering(E3DWindow& window, ERC* rc)
{
    if (!m_rendering)
        return;
    // The saved look-at has to be back before the window is selected again.
    PopPortal(window);
    window.Select(rc);
    InitRC(rc);
    rc->ZClear(0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    if (m_mirrorShader)
    {
        m_mirrorShader->Select(rc, 0);
        rc->ZTest(true, 2, 0, 0);
        rc->ModelMatrixId();
        // The vertices date from StartRendering; a corner moved since then shows at the next one.
        rc->TriStrip(m_vertices, m_numCorners);
    }
    m_rendering = false;
}

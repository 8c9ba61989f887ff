// The level's shadow map: the casters around the selected person drawn from
// the shadow light into a texture, and the receivers and the world outside
// the lots drawn again with it projected onto them.
#include "level/draw/ELevelSceneHooks.h"
#include "level/instances/EIStaticModel.h"
#include "level/instances/EInstance.h"
#include "level/lights/EILight.h"
#include "level/lights/WorldLighting.h"
#include "level/resource/ERLevel.h"
#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// The plane the shadow is projected on, as ShadowCalculatePlane works it out. ShadowSetup keeps
// only the projection, which takes a world point to texture coordinates.
struct ShadowPlane
{
    // Holds the point negated, ready to be the translation that brings the plane to the origin.
    EVec3 point;
    EVec3 scaledNormal;
    EVec3 normal;
    EVec3 up;
    EMat4 projection;
};

float FromBits(std::uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

EVec3 Normalised(EVec3 v)
{
    return v.Normalize();
}

// The projection's scale for a sphere seen from the eye; false when there is
// none (a sphere without radius, or the eye on or inside it).
bool ShadowFindProjPlane(const EBoundSphere& sphere, const EVec3& eye, float margin, float& scale)
{
    const EVec3 d = sphere.centre - eye;
    // Between two vectors * is the dot product, and / further down is the cross product.
    const float dist = std::sqrt(d * d);
    const float r = sphere.radius;
    // Written as negated comparisons so that a NaN radius or distance is refused too.
    if (!(r > 0.0f) || !(dist > r))
        return false;
    const float ratio = r / dist;
    // Half the margin times the cotangent of the sphere's half angle, so a margin of 1.9 lets the
    // outline reach 0.95 of the way to the window's edge. With radius 60 at distance 100 the ratio
    // is 0.6, the root 0.8 and the scale 1.9 * 100 * 0.8 / 120, about 1.27.
    scale = margin * dist * std::sqrt(1.0f - ratio * ratio) / (2.0f * r);
    return std::isfinite(scale);
}

void ShadowCalculatePlane(ShadowPlane* plane, float sx, float sy, EVec3& e, EVec3& dir, EVec3& up, float dist)
{
    const EVec3 p = e + dir * dist;
    const EVec3 n = -dir;
    // Scaled so that q * x is 1 for each point x on the plane. The plane must not pass through the
    // world's origin, where p * n would be 0.
    const EVec3 q = n * (1.0f / (p * n));
    plane->point = -p;
    plane->scaledNormal = q;
    plane->normal = n;
    plane->up = up;
    const float k = 1.0f - q * e;
    EMat4 P;
    for (int r = 0; r < 3; ++r)
    {
        // P moves a point along its line from the eye onto the plane, after the division by w.
        // With the eye at (0, 0, 10) and the plane at z 5, q is (0, 0, 0.2) and k is -1; the point
        // (2, 0, 0) becomes (-2, 0, -10) with w -2, which is (1, 0, 5).
        for (int c = 0; c < 3; ++c)
            P.m[r][c] = q[r] * e[c] + (r == c ? k : 0.0f);
        P.m[r][3] = q[r];
    }
    P.m[3][0] = -e.x;
    P.m[3][1] = -e.y;
    P.m[3][2] = -e.z;
    P.m[3][3] = k - 1.0f;
    EMat4 T;
    T.Translate(plane->point);
    EMat4 B;
    B.SetRow(0, Normalised(n / up), 0.0f);
    B.SetRow(1, up, 0.0f);
    B.SetRow(2, n, 0.0f);
    B.SetRow(3, EVec3(), 1.0f);
    // The rows are perpendicular unit vectors, so the transpose is the inverse and turns world
    // axes into the plane's own.
    B.Transpose();
    EMat4 S;
    // With the sizes of -2 that ShadowSetup passes, -1..1 on the plane becomes 0.5..-0.5 and,
    // after the shift by 0.5, 1..0: the full texture, mirrored on both axes.
    S.Scale(EVec3(1.0f / sx, 1.0f / sy, 1.0f));
    EMat4 U;
    U.Translate(EVec3(0.5f, 0.5f, 1.0f));
    plane->projection = P * T * B * S * U;
}

} // namespace

// The shadow falls from the world lighting's shadow light, which follows the
// time of day and the weather, and is as dark as its alpha; a level shown
// without a world lighting takes what the scene gives.
EVec3 ERLevel::ShadowLightDirection() const
{
    if (m_worldLighting)
        return m_worldLighting->GetShadowLight()->GetDir();
    return GetLevelSceneHooks().GetShadowLightDirection();
}

float ERLevel::ShadowAlpha() const
{
    if (m_worldLighting)
        return m_worldLighting->GetShadowAlpha();
    return GetLevelSceneHooks().GetShadowAlpha();
}

void ERLevel::DrawToShadowMap(ERC* rc)
{
    // Cleared first, so that each early return leaves the map marked as not drawn.
    m_shadowMapActive = false;
    ELevelSceneHooks& scene = GetLevelSceneHooks();
    E3DWindow* window = scene.GetPlayerCameraWindow();
    if (!window)
        return;
    EBaseInstance* target = scene.GetSelectedPersonInstance();
    if (!target)
        return;
    EBaseInstance* shadow = scene.GetShadowInstance(target);
    // No map is made unless the selected person's own shadow is among this level's casters.
    if (!shadow || std::find(m_shadowCasters.begin(), m_shadowCasters.end(), shadow) == m_shadowCasters.end())
        return;
    EBoundSphere sphere;
    target->GetBoundSphere(sphere);
    EVec3 centre = sphere.centre;
    if (auto* instance = dynamic_cast<EInstance*>(shadow))
        instance->GetShadowCenter(centre);
    sphere.centre = centre;
    // The sphere is widened to take in the surroundings: 6 times the radius at zoom ratio 0, 15
    // times at 0.5 and 24 times at 1.
    sphere.radius *= 6.0f + 18.0f * scene.GetActualZoomRatio();
    m_shadowTarget = sphere;

    // Must come before PreDrawShadows, which takes its render context from the draw data.
    m_drawData.Setup(rc, window, ShadowLightDirection());
    m_shadowMapActive = true;
    ELevelDrawData::FogOff();
    PreDrawShadows(sphere);
    // PreDrawShadows clears the flag when no projection can be found; then no caster is drawn and
    // only the fog is restored.
    if (m_shadowMapActive)
    {
        for (EBaseInstance* caster : m_shadowCasters)
            DrawInstanceToShadowTexture(caster, (caster->GetInstanceFlags() & EInstance::kInstShadowCenter) != 0,
                                        window);
        PostDrawShadows();
    }
    ELevelDrawData::FogOn();
}

void ERLevel::PreDrawShadows(const EBoundSphere& sphere)
{
    EVec3 d = ShadowLightDirection();
    // Tilts the light downwards, which shortens the shadows: (0.8, 0, -0.6) becomes (0.8, 0,
    // -1.0), about (0.62, 0, -0.78) at unit length. The eye then stands 1000 units back along that
    // line.
    d.z -= 0.4f;
    d.Normalize();
    m_shadowEye = sphere.centre - d * 1000.0f;
    // The square of the eye's 1000 units, because DrawInstancesWithShadow compares it with a
    // squared distance. Receivers no farther from the eye than the sphere's centre are passed over
    // there.
    m_shadowRange = 1000000.0f;
    ERC* rc = m_drawData.GetRC();
    if (!ShadowSetup(m_shadowEye, sphere, rc))
    {
        m_shadowMapActive = false;
        return;
    }
    if (!rc)
        return;
    m_shadowWindow->Select(rc);
    rc->ZTest(false, 2, 0, 0);
    rc->SetBlendMode(0, 1, 0, 1, 0.0f, 0);
    GetLevelSceneHooks().PrepareFrameBufferToRenderShadow(rc);
    rc->DisableGeometryModes(8);
    rc->EnableGeometryModes(0x4004);
}

void ERLevel::PostDrawShadows()
{
    // The copy has to follow the last caster and precede any other drawing into the frame buffer;
    // the geometry modes set in PreDrawShadows are undone after it.
    GetLevelSceneHooks().CopyFrameBufferToShadowTexture(m_drawData.GetRC());
    if (ERC* rc = m_drawData.GetRC())
    {
        rc->DisableGeometryModes(0x4004);
        rc->EnableGeometryModes(8);
    }
}

bool ERLevel::ShadowSetup(EVec3 eye, EBoundSphere target, ERC*)
{
    float s = 0.0f;
    if (!ShadowFindProjPlane(target, eye, 1.9f, s))
        return false;
    // Made on first use and kept, since the receivers are tested against it after the map is
    // drawn.
    if (!m_shadowWindow)
        m_shadowWindow = std::make_unique<E3DWindow>();
    EMat4 projection;
    projection.m[0][0] = s;
    projection.m[1][1] = s;
    projection.m[2][3] = -1.0f;
    projection.m[3][3] = 0.0f;
    projection.m[2][2] = FromBits(0xB3800001u);
    projection.m[3][2] = FromBits(0xBF800001u);
    m_shadowWindow->SetNearPlaneDistance(1.0f);
    m_shadowWindow->SetFadePlane(1.0f);
    m_shadowWindow->SetFarPlane(16777216.0f);
    m_shadowWindow->SetProjection(projection);
    m_shadowWindow->MarkProjectionChanged();
    EVec3 dir = Normalised(target.centre - eye);
    // The cross product vanishes for a direction along the x axis. The downward tilt in
    // PreDrawShadows keeps a level light off that axis.
    const EVec3 side = Normalised(dir / EVec3(1.0f, 0.0f, 0.0f));
    EVec3 up = Normalised(dir / side);
    EMat4 view;
    view.LookAt(eye, target.centre, up);
    m_shadowWindow->SetLookAt(view);
    m_drawData.SetLastViewMatrix(&m_drawData.GetShadowProjection());
    ShadowPlane plane;
    // At distance s from the eye, positions on the plane equal the window's -1..1 coordinates, so
    // the texture matrix lines up with the image the casters were drawn into.
    ShadowCalculatePlane(&plane, -2.0f, -2.0f, eye, dir, up, s);
    m_shadowTextureMatrix = plane.projection;
    return true;
}

bool ERLevel::DrawInstanceToShadowTexture(EBaseInstance* caster, bool useShadowCentre, E3DWindow* window)
{
    if (!caster || (caster->GetInstanceFlags() & EInstance::kInstNoShadowTexture))
        return false;
    EBoundSphere sphere;
    if (useShadowCentre)
    {
        caster->GetBoundSphere(sphere);
        // Only the centre is replaced; the radius stays that of the caster's bounding sphere.
        if (auto* instance = dynamic_cast<EInstance*>(caster))
            instance->GetShadowCenter(sphere.centre);
    }
    else
        caster->GetBounds().CalcBoundSphere(sphere);
    if ((m_shadowWindow && m_shadowWindow->Test(sphere)) || (window && window->Test(sphere)))
        return false;
    caster->DrawShadow(m_drawData);
    return true;
}

void ERLevel::DrawOuterLotInstancesWithShadow(int first, bool all)
{
    ERC* rc = m_drawData.GetRC();
    if (rc)
    {
        rc->AlphaTest(false, 5, 0.5f, 0);
        rc->ZTest(true, 2, 1, 0);
        rc->EnableRasterModes(0x50, 0);
    }
    const float alpha = ShadowAlpha();
    // Starts at the caller's index and stops at the smaller count. Instances that aren't static
    // submodels are passed over, and all ignores the visibility bits but not this.
    for (int i = first; i < m_numOuterLotInstances && i < m_numInstances; ++i)
    {
        EInstance* inst = m_instances[i];
        if (!inst || (!all && (inst->GetVisibility() & EBaseInstance::kNotVisible)))
            continue;
        if (EIStaticSubModel* sub = inst->AsStaticSubModel())
            sub->DrawWithShadow(m_drawData, m_shadowTextureMatrix, m_shadowWindow.get(), alpha);
    }
    if (rc)
        rc->ZTest(true, 2, 0, 0);
}

void ERLevel::DrawInstancesWithShadow(const std::vector<EBaseInstance*>& list)
{
    ERC* rc = m_drawData.GetRC();
    if (rc)
    {
        rc->AlphaTest(false, 5, 0.5f, 0);
        rc->ZTest(true, 2, 1, 0);
        rc->EnableRasterModes(0x50, 0);
    }
    const float alpha = ShadowAlpha();
    for (EBaseInstance* receiver : list)
    {
        if (!receiver)
            continue;
        EBoundSphere sphere;
        receiver->GetBoundSphere(sphere);
        const EVec3 d = m_shadowEye - sphere.centre;
        if (!(d * d > m_shadowRange))
            continue;
        if (receiver->GetVisibility() & EBaseInstance::kNotVisible)
            continue;
        if (m_shadowWindow && (receiver->VisibilityTest(*m_shadowWindow) & 1))
            continue;
        receiver->DrawWithShadow(m_drawData, m_shadowTextureMatrix, alpha);
    }
    if (rc)
        rc->ZTest(true, 2, 0, 0);
}

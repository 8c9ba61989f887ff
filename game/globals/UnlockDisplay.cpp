/*
 * Loads, frames and draws a linked list of models inside a rectangle of the screen.
 * CUnlockDisplay::Update advances the objects first and its own state second: it waits until they
 * have loaded and measured themselves, then triggers them together and makes the display visible.
 * Draw places a camera, in framing mode from the objects' centres and radii, lights and draws the
 * objects, and selects the previous window again. Both state machines work by polling, so they
 * move on only while Update keeps being called.
 */
#include "game/globals/UnlockDisplay.h"

#include "anim/controller/EAnimController.h"
#include "engine/core/EEngine.h"
#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/resource/EResourceTypes.h"
#include "level/instances/EInstance.h"
#include "render/context/ERC.h"
#include "render/window/EWindow.h"

#include <cmath>
#include <numbers>

namespace
{

constexpr eTrackFlags kMainTrack = 1;

float Radians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// Turned about X, then Y, then Z.
EVec3 Turn(const EVec3& v, const EVec3& angles)
{
    EMat4 turn;
    turn.RotateX(angles.x).PostRotateY(angles.y).PostRotateZ(angles.z);
    return v * turn;
}

EVec3 Unit(EVec3 v)
{
    // A zero vector has no direction and is returned unchanged.
    return v.Mag() > 0.0f ? v.Normalize() : v;
}

} // namespace

// ---------------------------------------------------------------------------
// Objects

CUnlockDisplayObject::CUnlockDisplayObject(std::uint32_t modelId, std::uint32_t characterId, std::uint32_t animationId)
    : m_modelId(modelId), m_characterId(characterId), m_animationId(animationId), m_static(animationId == 0)
{
}

CUnlockDisplayObject::~CUnlockDisplayObject()
{
    // The controller goes first, while the model and animation references are still held. Only
    // references that Update asked for are given back, so an object that was never updated
    // releases none.
    if (m_ownsController)
    {
        m_controller->Shutdown(this);
        delete m_controller;
    }
    if (m_modelAsked)
        _modelman.DelRefAsync(m_modelId, kDelRefDefault);
    if (m_animationAsked)
        _animman.DelRefAsync(m_animationId, kDelRefDefault);
}

void CUnlockDisplayObject::Draw(ERC* rc)
{
    if (!m_model || !rc)
        return;
    EMat4 world;
    // The rotation comes before the world matrix, so the model turns about its own origin.
    // m_position is not applied here; FrameObjects uses the first object's to shift the eye.
    world.RotateX(m_rotation.x).PostRotateY(m_rotation.y).PostRotateZ(m_rotation.z);
    if (m_world)
        world = world * *m_world;
    if (m_controller && !m_static)
        m_controller->Draw(rc, m_model, world);
    else
    {
        rc->ModelMatrices(&world, 1);
        m_model->Draw(rc);
    }
}

void CUnlockDisplayObject::OnResourcesLoaded()
{
    m_model = static_cast<ERModel*>(_modelman.GetRef(m_modelId));
    // A controller that is already set is kept; only one made here is marked as owned and deleted
    // by the destructor.
    if (m_static || m_controller)
        return;
    m_controller = new EAnimController();
    m_ownsController = true;
    m_controller->Init(this, m_characterId, kAnimatedObject, 0);
}

bool CUnlockDisplayObject::AreResourcesLoaded()
{
    return _modelman.IsLoaded(m_modelId) && (m_static || _animman.IsLoaded(m_animationId));
}

void CUnlockDisplayObject::Update()
{
    // An object lacking an id it needs stays in kLoading and never becomes ready, which keeps its
    // display waiting too.
    if (m_modelId == 0 || (!m_static && (m_animationId == 0 || m_characterId == 0)))
        return;
    // One state is handled per call. If the resources load at once, the first call asks for them,
    // the second measures and the third reports ready; once triggered, the fourth enters kShowing
    // and the fifth begins to spin.
    switch (m_state)
    {
    case kLoading:
        _modelman.AddRefAsync(m_modelId);
        m_modelAsked = true;
        if (!m_static)
        {
            _animman.AddRefAsync(m_animationId);
            m_animationAsked = true;
        }
        m_state = kMeasuring;
        break;
    case kMeasuring:
        if (!AreResourcesLoaded())
            break;
        OnResourcesLoaded();
        if (!m_static && m_controller)
        {
            m_controller->SetTrackAnim(kMainTrack, m_animationId, -1, -1.0f, nullptr);
            m_controller->SetGlobalSpeed(1.0f);
            m_controller->SetPostComputeCallback(nullptr, reinterpret_cast<std::uintptr_t>(this));
            m_controller->SetTrackSpeed(kTrackExecuting, 1.0f);
        }
        Measure();
        m_state = kWaiting;
        break;
    case kWaiting:
        m_ready = true;
        // A colour requested too early is tried again on each update in this state until an
        // instance takes it.
        if (m_pendingColour >= 0)
            SetMultiColorIndex(m_pendingColour);
        if (m_triggered)
            m_state = kShowing;
        break;
    case kShowing:
        // m_spin is the turn per sixtieth: a _dt of 1/60 adds it once and 1/30 twice, so the speed
        // does not depend on the frame rate.
        m_rotation += m_spin * (60.0f * _dt);
        m_active = true;
        // A static object has no animation to finish, so it stays in this state and goes on
        // spinning.
        if (m_static || !m_controller)
            break;
        m_controller->Update(nullptr, nullptr, EVec3(1.0f, 1.0f, 1.0f));
        m_controller->Compute(m_world ? *m_world : EMat4());
        if (m_controller->IsTrackAnimComplete(kTrackExecuting))
        {
            // Holding wins over looping: with both set, the track is stopped near its end and the
            // object is done.
            if (m_holdLastFrame)
            {
                m_controller->SetTrackSpeed(kTrackExecuting, 0.0f);
                m_controller->SetTrackPos(kTrackExecuting, kHeldPosition, true);
                m_state = kDone;
            }
            else if (m_loop)
                m_controller->RestartTrack(kTrackExecuting);
            else
                m_state = kDone;
        }
        break;
    case kDone:
        m_done = true;
        break;
    default:
        break;
    }
}

void CUnlockDisplayObject::Measure()
{
    EBound3 box = m_model ? m_model->GetBound() : EBound3();
    const float scale = m_model ? m_model->GetScale() : 1.0f;
    // This model's box is made symmetric in x and y from its shrunken minimum: a min.x of -2 gives
    // -0.6 to 0.6. In z it runs from 0 to a fifth of its top.
    if (m_modelId == kNarrowedModelId)
    {
        box.min.x *= 0.3f;
        box.max.x = -box.min.x;
        box.min.y *= 0.66f;
        box.max.y = -box.min.y;
        box.min.z = 0.0f;
        box.max.z *= 0.2f;
    }
    // Half the box's diagonal, so the sphere encloses the box: sides of 2, 2 and 1 have a diagonal
    // of 3 and give 1.5 at scale 1.
    m_radius = 0.5f * (box.max - box.min).Mag() * scale;
    m_center = (box.min + box.max) * (0.5f * scale);
    if (m_world)
        m_center += m_world->GetRow(3);
}

void CUnlockDisplayObject::SetMultiColorIndex(int index)
{
    // Kept until an instance accepts it; -1 means that no colour is pending.
    m_pendingColour = index;
    if (m_ready && m_instance && m_instance->HasModifiableColor())
    {
        m_instance->ModifyColor(static_cast<unsigned int>(index));
        m_pendingColour = -1;
    }
}

// ---------------------------------------------------------------------------
// The display

CUnlockDisplay::~CUnlockDisplay()
{
    while (m_objects)
    {
        // The link lives inside the object, so it must be read before the delete.
        CUnlockDisplayObject* next = m_objects->GetNext();
        delete m_objects;
        m_objects = next;
    }
}

void CUnlockDisplay::AddObject(CUnlockDisplayObject* object)
{
    // The destructor deletes what is added, so an object must come from new and belong to one
    // display only. Any link it had is cut.
    object->SetNext(nullptr);
    if (!m_objects)
    {
        m_objects = object;
        return;
    }
    CUnlockDisplayObject* last = m_objects;
    while (last->GetNext())
        last = last->GetNext();
    last->SetNext(object);
}

void CUnlockDisplay::SetLight(int light, bool followsView, const EVec3& vector)
{
    // The light must be from 0 to ELights::kMaxDirLights - 1, the range of both arrays.
    m_lightFollowsView[light] = followsView;
    m_lightVector[light] = vector;
}

void CUnlockDisplay::SetDisplayBox(float x0, float y0, float x1, float y1)
{
    // An empty or reversed side is replaced by a small one: 0.4 to 0.4 becomes 0.4 to 0.41.
    // FrameObjects divides by the box's height, which therefore must not be zero.
    if (!(x1 - x0 > 0.0f))
        x1 = x0 + kSmallestBox;
    if (!(y1 - y0 > 0.0f))
        y1 = y0 + kSmallestBox;
    m_box[0] = x0;
    m_box[1] = y0;
    m_box[2] = x1;
    m_box[3] = y1;
}

void CUnlockDisplay::Update()
{
    // Freezing also halts the objects' loading, while the display's own state below can still move
    // on.
    if (!m_frozen)
    {
        for (CUnlockDisplayObject* object = m_objects; object; object = object->GetNext())
            object->Update();
    }
    switch (m_state)
    {
    case kIdle:
        if (m_mode != kNotStarted)
            m_state = kStarting;
        break;
    case kStarting:
    case kWaitingForObjects:
    {
        // Once all objects are ready, control falls through to kShowing within this call. An empty
        // list counts as ready.
        m_state = kWaitingForObjects;
        bool allReady = true;
        for (CUnlockDisplayObject* object = m_objects; object && allReady; object = object->GetNext())
        {
            allReady = object->IsReady();
            // The largest radius is kept as the starting value for FrameObjects.
            if (allReady && object->GetRadius() > m_framingRadius)
                m_framingRadius = object->GetRadius();
        }
        if (!allReady)
            break;
        m_state = kTriggering;
        [[fallthrough]];
    }
    case kTriggering:
        for (CUnlockDisplayObject* object = m_objects; object; object = object->GetNext())
            object->SetTrigger();
        m_visible = true;
        m_state = kShowing;
        [[fallthrough]];
    case kShowing:
        m_allShown = true;
        for (CUnlockDisplayObject* object = m_objects; object; object = object->GetNext())
        {
            if (!(object->IsActive() && object->IsReady()))
                m_allShown = false;
            if (!object->IsDone())
                break;
        }
        break;
    // Entered only through SetState. m_closed is never cleared again, so Draw stays off from then
    // on.
    case kClosing:
        m_closed = true;
        m_visible = false;
        break;
    default:
        break;
    }
}

void CUnlockDisplay::FrameObjects(float fov, float screenW, float screenH)
{
    int count = 0;
    EVec3 sum;
    for (CUnlockDisplayObject* object = m_objects; object; object = object->GetNext(), ++count)
        sum += object->GetCenter();
    m_target = count > 0 ? sum * (1.0f / static_cast<float>(count)) : EVec3();
    if (count > 1)
    {
        for (CUnlockDisplayObject* object = m_objects; object; object = object->GetNext())
        {
            // How far the object reaches from the common centre: 3 away with radius 2 reaches 5.
            // If that exceeds the current framing radius, 0.925 * 5 = 4.625 replaces it.
            const float d = (object->GetCenter() - m_target).Mag() + object->GetRadius();
            if (d > m_framingRadius)
                m_framingRadius = 0.925f * d;
        }
    }
    const CUnlockDisplayObject* first = m_objects;
    const EVec3 firstRotation = first ? first->GetRot() : EVec3();
    // The view direction turns with the first object's rotation. Only the direction of this eye
    // counts, as its distance is replaced below.
    m_eye = m_target + Turn(m_viewDirection, firstRotation) * m_framingRadius;
    const float half = Radians(kFieldOfView / 2.0f);
    const float radius = m_framingRadius;
    // The quotient is the cotangent of half the field of view, about 1.921 at 27.5 degrees, so
    // radius 1 gives 1.05 * 2.921, about 3.07. A divisor of 2 halves the distance; it must not be
    // 0.
    const float distance =
        1.05f * (radius + radius * std::sin(Radians(90.0f) - half) / std::sin(half)) / m_framingDivisor;
    m_eye = m_target + Unit(m_eye - m_target) * distance;
    if (first)
        m_eye -= first->GetPos();
    m_window.SetLookAt(m_eye, m_target, EVec3(0.0f, 0.0f, 1.0f));

    // The depth range spans the first object with a tenth to spare: at distance 3 and radius 1 it
    // runs from 1.9 to 4.1.
    const float r = first ? 1.1f * first->GetRadius() : 0.0f;
    const float d = (m_target - m_eye).Mag();
    float nearDist = d - r;
    float farDist = d + r;
    if (nearDist < 0.0f)
        nearDist = 0.0f;
    if (!(farDist > nearDist))
        farDist = nearDist + 0.01f;
    // The box is in fractions of the screen, so its sides are scaled to pixels first: half the
    // width and the full height of 640 by 480 give 320 / 480.
    const float aspect = ((m_box[2] - m_box[0]) * screenW) / ((m_box[3] - m_box[1]) * screenH);
    m_window.SetProjection(fov, aspect, nearDist, farDist);
}

void CUnlockDisplay::Draw(ERC* rc)
{
    if (!m_visible || m_frozen || m_closed)
        return;
    const float w = _pGfx ? static_cast<float>(_pGfx->GetScreenWidth()) : 640.0f;
    const float h = _pGfx ? static_cast<float>(_pGfx->GetScreenHeight()) : 480.0f;
    // Scaled by height over width: at 640 by 480, 55 becomes 41.25.
    const float fov = kFieldOfView * h / w;
    // Any mode other than kFraming gets the fixed camera, level with its target and looking along
    // y.
    if (m_mode != kFraming)
    {
        m_window.SetProjection(fov, _pGfx ? _pGfx->GetScreenAspect() : w / h, 0.2f, 4.0f);
        m_eye = EVec3(0.0f, 1.205f, 1.64f);
        m_target = EVec3(0.0f, 0.0f, 1.64f);
        m_window.SetLookAt(m_eye, m_target, EVec3(0.0f, 0.0f, 1.0f));
    }
    else
        FrameObjects(fov, w, h);
    m_window.SetViewport(TRect<float>{m_box[0], m_box[1], m_box[2], m_box[3]});
    // Remembered before the display selects its own window, so that the end of the draw can put it
    // back.
    EWindow* window = EWindow::GetCurrentWindow();
    E3DWindow* window3D = EWindow::GetCurrent3DWindow();
    if (rc)
    {
        m_window.Select(rc);
        rc->ZClear(0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    }

    const EVec3 firstRotation = m_objects ? m_objects->GetRot() : EVec3();
    // Worked out on each draw, since the eye and the first object's rotation may have changed. The
    // count is set by the caller, hence the second bound.
    for (int light = 0; light < m_lights.numDirLights && light < ELights::kMaxDirLights; ++light)
    {
        EVec3 direction = m_lightFollowsView[light] ? Turn(m_target - m_eye, m_lightVector[light])
                                                    : Turn(m_lightVector[light], firstRotation);
        m_lights.dirLights[light].direction = Unit(direction);
    }
    if (rc)
        rc->Lights(&m_lights);

    for (CUnlockDisplayObject* object = m_objects; object; object = object->GetNext())
        object->Draw(rc);

    // Without a context the camera and light directions have still been updated; only the drawing
    // is left out.
    if (!rc)
        return;
    if (window3D)
        window3D->Select(rc);
    else if (window)
        window->Select(rc);
}

/*
 * Runs the one shared marker: its lifetime, its owner, its per-frame animation and its drawing.
 * Glimmet decides position, scale and which model is wanted, then hands these to GlimmetModel,
 * which turns them into a matrix and holds the model references. CreateInstance makes the marker
 * without a model and Startup adds it, so most calls test for a model first. Each frame the target
 * position and scale must be set before GlimmetModel::Update, because Draw uses the matrix that
 * call left behind.
 */
#include "presentation/overhead/Glimmet.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/resource/EResourceTypes.h"
#include "presentation/overhead/OverheadServices.h"
#include "presentation/overhead/OverheadTav.h"
#include "render/context/ERC.h"

Glimmet* Glimmet::s_pGlimmet = nullptr;
GlimmetParms Glimmet::s_glimmetParms;

namespace
{

// No model counts as id 0, which lets Swap treat "nothing held" and "nothing wanted" as the same
// case.
unsigned int HeldId(const ERModel* model)
{
    return model ? model->GetResId() : 0;
}

// Asking for the id already held returns early and leaves the reference count alone. Otherwise the
// old reference is dropped and one new one taken, so each held pointer stands for exactly one
// reference; id 0 just releases.
void Swap(ERModel*& held, unsigned int id)
{
    if (id == HeldId(held))
        return;
    if (held)
        _modelman.DelRef(held, kDelRefDefault);
    held = id != 0 ? static_cast<ERModel*>(_modelman.AddRef(id)) : nullptr;
}

} // namespace

// The height is copied here, so a later change to the shared parameters does not reach an existing
// model except through SetBaseHeight.
GlimmetModel::GlimmetModel() : m_baseHeight(Glimmet::s_glimmetParms.m_baseHeight) {}

GlimmetModel::~GlimmetModel()
{
    Swap(m_model, 0);
    Swap(m_shadow, 0);
}

void GlimmetModel::SetModel(unsigned int id)
{
    Swap(m_model, id);
}

void GlimmetModel::SetShadow(unsigned int id)
{
    Swap(m_shadow, id);
}

// Rebuilds the whole matrix from the current settings on each call. Without a model it returns at
// once, leaving the timers and the old matrix as they were.
void GlimmetModel::Update(float frameTime)
{
    if (!m_model)
        return;
    const GlimmetParms& parms = Glimmet::s_glimmetParms;
    m_matrix.Id();
    if (m_rotating)
    {
        // The gem looks the same every quarter of a half turn, so the
        // angle stays within the last eighth of the circle.
        m_spinAngle += parms.m_spinSpeed * frameTime;
        // The angle starts at 0, below the range, so the first step jumps to kTwoPi and the next
        // one past it wraps to kSpinLow. At 3 radians a second the 0.785 of range takes about 0.26
        // seconds.
        if (m_spinAngle < kSpinLow)
            m_spinAngle = kTwoPi;
        else if (m_spinAngle > kTwoPi)
            m_spinAngle = kSpinLow;
        m_matrix.RotateZ(m_spinAngle);
    }
    m_currentHeight = m_baseHeight;
    if (m_bobbing)
    {
        // One pass lasts two half periods, 1 second by default, and f runs from 0 to 1 over it.
        // Flipping the index swaps the two ends, so the next pass starts where this one stopped.
        // With index 0 and 0.25 seconds gone, the offset is -0.03 + 0.25 * 0.06 = -0.015.
        m_bobTimer += frameTime;
        if (m_bobTimer > 2.0f * parms.m_bobHalfPeriod)
        {
            m_bobTimer = 0.0f;
            m_bobIndex = 1 - m_bobIndex;
        }
        const float f = 0.5f * m_bobTimer * parms.m_invBobHalfPeriod;
        const float from = parms.m_bobRange[m_bobIndex];
        const float to = parms.m_bobRange[1 - m_bobIndex];
        m_currentHeight += from + f * (to - from);
    }
    if (m_tilt != 0.0f)
        m_matrix.PostRotateX(m_tilt);
    m_matrix.SetRow(3, EVec3(m_position.x, m_position.y, m_position.z), 1.0f);
    m_matrix.PreScale(EVec3(m_scale, m_scale, m_scale * m_heightFactor));
    const float modelScale = m_model->GetScale();
    if (m_scale > 1.0f)
    {
        // Half of the added height is put back as a raise. A box 0.4 high at model scale 1 and
        // marker scale 2.25 goes up by 0.5 * 0.4 * 1.25 = 0.25. Scales of 1 or less get no
        // correction.
        const EBound3& box = m_model->GetBound();
        m_currentHeight += 0.5f * modelScale * (box.max.z - box.min.z) * (m_scale - 1.0f);
    }
    m_matrix.m[3][2] += m_currentHeight;
    m_matrix.PreScale(modelScale);
}

// Uses the matrix of the last Update, so a new position or scale shows only after Update has run
// again.
void GlimmetModel::Draw(ERC* rc)
{
    if (!m_model || !rc)
        return;
    rc->ModelMatrices(&m_matrix, 1);
    m_model->Draw(rc);
}

void GlimmetModel::DrawShadow(ERC* rc)
{
    if (!m_shadow || !rc)
        return;
    EMat4 matrix;
    // The shadow takes x and y from the marker but stays at height 0, and it ignores spin, bob and
    // marker scale.
    matrix.SetRow(3, EVec3(m_position.x, m_position.y, 0.0f), 1.0f);
    matrix.PreScale(m_shadow->GetScale());
    rc->ModelMatrices(&matrix, 1);
    m_shadow->Draw(rc);
}

// Gives the width in x and the top edge in y. It uses the base height, not the bobbing one, so the
// result holds still while the gem moves. Without a model e is left untouched, so the caller
// should fill it beforehand.
void GlimmetModel::GetExtents(EVec2& e) const
{
    if (!m_model)
        return;
    const float modelScale = m_model->GetScale();
    const EBound3& box = m_model->GetBound();
    e.x = m_scale * modelScale * (box.max.x - box.min.x);
    e.y = m_baseHeight + m_position.w;
    const float b = 0.5f * modelScale * (box.max.z - box.min.z);
    if (m_scale > 1.0f)
        e.y += (m_scale - 1.0f) * b;
    e.y += m_heightFactor * b * m_scale;
}

Glimmet::Glimmet()
{
    m_lights.numDirLights = 1;
    // The entry points back at this object and at its own lights, so both pointers hold only while
    // the marker stays at this address.
    m_entry.sortKey = kSortKey;
    m_entry.callback = &Glimmet::GlimmetOrderTableCallback;
    m_entry.displayList = this;
    m_entry.lights = &m_lights;
}

Glimmet::~Glimmet()
{
    delete m_model;
}

void Glimmet::StartupAll()
{
    CreateInstance();
    s_pGlimmet->Startup();
}

void Glimmet::CreateInstance()
{
    if (s_pGlimmet)
        return;
    // The inverse bob period must be ready before any model is updated, and the colour is set here
    // so the lights are filled from the start.
    s_glimmetParms.Calculate();
    s_pGlimmet = new Glimmet;
    s_pGlimmet->SetPlayerColor();
}

void Glimmet::Startup()
{
    // A second call keeps the existing model, so StartupAll can be repeated.
    if (m_model)
        return;
    m_model = new GlimmetModel;
    m_model->SetModel(EResourceManager::CalcId(kModelName));
    m_model->SetShadow(0);
    m_model->SetBaseHeight(s_glimmetParms.m_baseHeight);
}

void Glimmet::ShutdownAll()
{
    if (!s_pGlimmet)
        return;
    s_pGlimmet->Shutdown();
    delete s_pGlimmet;
    s_pGlimmet = nullptr;
}

void Glimmet::Shutdown()
{
    // The owner is only forgotten, not deleted. Deleting the model gives back its references.
    m_owner = nullptr;
    delete m_model;
    m_model = nullptr;
}

// Creates the marker if needed, then returns it only to its current owner; others get null.
// Passing null returns it only while nobody owns it.
Glimmet* Glimmet::Instance(const GlimmetOwner* owner)
{
    CreateInstance();
    return s_pGlimmet->m_owner == owner ? s_pGlimmet : nullptr;
}

void Glimmet::SetOwner(GlimmetOwner* owner)
{
    CreateInstance();
    // The new owner simply replaces the old one, who is not told and finds out when GetGlimmet
    // returns null.
    s_pGlimmet->m_owner = owner;
}

GlimmetOwner* Glimmet::GetCreateOwner()
{
    CreateInstance();
    return s_pGlimmet->m_owner;
}

Glimmet* GlimmetOwner::GetGlimmet()
{
    return Glimmet::Instance(this);
}

void GlimmetOwner::GrabGlimmet()
{
    if (Glimmet::GetCreateOwner() != this)
        Glimmet::SetOwner(this);
}

void Glimmet::SetState(Glimmet_MotionState state)
{
    // Repeating the current state does nothing, so a fall under way is not restarted at its first
    // velocity.
    if (state == m_motionState)
        return;
    m_motionState = state;
    if (state == kGlimmetMotionFall || state == kGlimmetMotionFallAway)
    {
        // Update copies the target over the position, so the target is moved to the present spot
        // to keep the marker from jumping as the fall begins.
        m_targetPos = m_position;
        m_drag = 0.0f;
        m_velocity = EVec3(0.0f, 0.0f, s_glimmetParms.m_fallVelocity);
        m_further[0] = s_glimmetParms.m_fallScalar;
        m_acceleration = EVec3(0.0f, 0.0f, s_glimmetParms.m_fallAcceleration);
    }
}

void Glimmet::SetModel(unsigned int id)
{
    if (m_model)
        m_model->SetModel(id);
}

void Glimmet::SetShadow(unsigned int id)
{
    if (m_model)
        m_model->SetShadow(id);
}

void Glimmet::SetColor(const EVec3* colour)
{
    // The pointer must not be null. The ambient light is the same colour scaled by the ambient
    // factor: a green of 1.99 gives 1.99 * 0.8 = 1.592.
    m_lights.dirLights[0].colour = *colour;
    m_lights.ambient.colour = *colour * s_glimmetParms.m_ambientFactor;
}

void Glimmet::SetScaleFromTween(float zoomRatio)
{
    if (!m_model)
        return;
    if (GetOverheadServices().IsDirectorInControl())
        m_model->SetScale(1.0f);
    else
        m_model->SetScale(1.0f + (s_glimmetParms.m_zoomScale - 1.0f) * zoomRatio);
}

void Glimmet::SetScale(float scale)
{
    if (m_model)
        m_model->SetScale(scale);
}

float Glimmet::GetScale() const
{
    return m_model ? m_model->GetScale() : 1.0f;
}

void Glimmet::SetRotating(bool on)
{
    if (m_model)
        m_model->SetRotating(on);
}

void Glimmet::SetBobbing(bool on)
{
    if (m_model)
        m_model->SetBobbing(on);
}

void Glimmet::GetExtents(EVec2& e) const
{
    if (m_model)
        m_model->GetExtents(e);
}

void Glimmet::Update(int /*playerIndex*/)
{
    m_flags &= ~kFlagUpdated;
    // Only the first call after ClearFrameUpdateCount does the work, so several callers in one
    // frame do not speed up the animation.
    if (++m_frameUpdates > 1)
        return;
    OverheadServices& services = GetOverheadServices();
    const float dt = services.GetFrameTime();
    m_position = m_targetPos;
    // The scale is set afresh from the zoom each frame. The pulse and swap factors below multiply
    // it, and would pile up from frame to frame without this.
    SetScaleFromTween(services.GetCurZoomRatio());

    if (m_pulseMode == 0)
    {
        m_pulseScale = 1.0f;
        m_pulseDir = 0;
    }
    else
    {
        // The factor moves by 3 a second and turns round once past 1.25 or below 0.8, about 0.15
        // seconds each way. Direction 0 counts as growing.
        m_pulseScale += 3.0f * dt * (m_pulseDir < 0 ? -1.0f : 1.0f);
        if (m_pulseScale > 1.25f)
            m_pulseDir = -1;
        else if (m_pulseScale < 0.8f)
            m_pulseDir = 1;
        SetScale(GetScale() * m_pulseScale);
    }

    // Ends the star after it has been wanted for more than 3 seconds. The kind then falls to the
    // last branch, which clears the timer for the next star.
    if (m_kindTimer > 3.0f)
        m_modelKind = 0;
    const char* wanted = kModelName;
    if (m_modelKind == 1)
    {
        wanted = kArrowModelName;
        m_kindTimer = 0.0f;
        // The arrow request is used up at once, so it must be made again every frame to keep the
        // arrow.
        m_modelKind = 0;
    }
    else if (m_modelKind == 2 || m_modelKind == 3)
    {
        wanted = kStarModelName;
        m_kindTimer += dt;
    }
    else
    {
        m_kindTimer = 0.0f;
    }

    if (m_model)
    {
        const unsigned int wantedId = EResourceManager::CalcId(wanted);
        const float step = 6.0f * dt;
        const bool matches = HeldId(m_model->GetModel()) == wantedId;
        // The exact comparison works because the settling step below stores exactly 1. Once
        // settled, the pulse mode is rewritten each frame: on for the arrow, off for the rest.
        if (matches && m_swapScale == 1.0f)
        {
            m_pulseMode = wanted == kArrowModelName ? 1 : 0;
            m_swapDir = 0;
        }
        else
        {
            if (!matches)
            {
                // The old model swells past 1.2, then shrinks, and is exchanged when it is no
                // larger than one step. With dt 0.05 the step is 0.3 and the scale runs 1.3, 1.0,
                // 0.7, 0.4, 0.1, where the new model comes in. It then grows to at least 1.2 and
                // settles back at 1.
                if (m_swapDir >= 0)
                {
                    m_swapScale += step;
                    if (m_swapScale > 1.2f)
                        m_swapDir = -1;
                }
                else
                {
                    m_swapScale -= step;
                    if (m_swapScale <= step)
                    {
                        m_model->SetModel(wantedId);
                        m_swapDir = 1;
                    }
                }
            }
            else if (m_swapDir >= 0)
            {
                m_swapScale += step;
                if (m_swapScale >= 1.2f)
                    m_swapDir = -1;
            }
            else
            {
                m_swapScale -= step;
                if (m_swapScale <= 1.0f)
                {
                    m_swapScale = 1.0f;
                    m_swapDir = 0;
                }
            }
            SetScale(GetScale() * m_swapScale);
        }
        // Position and scale must be in place before this Update, which builds the matrix from
        // them.
        m_model->SetPosition(m_position);
        m_model->Update(dt);
    }
}

void Glimmet::Draw(ERC* rc)
{
    OverheadServices& services = GetOverheadServices();
    // The marker is not drawn while the selected person is in motive failure or their tav reports
    // one of the four states below. With nobody selected these tests are skipped.
    if (cXObject* selected = services.GetSelectedPerson())
    {
        if (services.IsInMotiveFailure(selected))
            return;
        if (const OverheadTav* tav = services.GetTav(selected))
        {
            const int state = tav->GetGlimmetState();
            if (state == 1 || state == 5 || state == 8 || state == 10)
                return;
        }
    }
    if ((m_flags & kFlagVisible) == 0 || !m_model || !m_model->GetModel() || !rc)
        return;
    EVec3 eye;
    EVec3 target;
    services.GetCamera(eye, target);
    const EVec3 d = target - eye;
    // The horizontal part is the view direction turned by a right angle, so the light comes from
    // the side as the camera moves round. The marker's own height gives the vertical part.
    EVec3 direction(-d.y, d.x, m_position.z);
    direction.Normalize();
    m_lights.dirLights[0].direction = direction;
    if (!services.IsDirectorInControl())
        DrawShadow(rc);
    // Set here as well as in DrawShadow, since the shadow is skipped while the director is in
    // control.
    rc->Lights(&m_lights);
    m_model->Draw(rc);
}

void Glimmet::DrawShadow(ERC* rc)
{
    if (!m_model || !rc)
        return;
    rc->Lights(&m_lights);
    m_model->SetPosition(m_position);
    m_model->DrawShadow(rc);
}

void Glimmet::GlimmetOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry)
{
    // The constructor stored the marker in displayList, which is how this static function finds
    // it.
    auto* glimmet = static_cast<Glimmet*>(entry->displayList);
    if (!glimmet)
        return;
    glimmet->DrawShadow(data.GetRC());
    // The shadow was drawn straight through the render context, so the draw data is told that its
    // shader, matrices and lights no longer hold.
    data.DirtyShader();
    data.DirtyModelMatrix();
    data.DirtyViewMatrix();
    data.DirtyLights();
}

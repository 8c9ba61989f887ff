// How a person's display instance draws itself each frame: its lighting,
// the four order-table entries, the cursor ring and the overhead switch.
#include "presentation/tav/ETav.h"

#include "anim/controller/EAnimController.h"
#include "anim/person/core/SAnimator2.h"
#include "appearance/model/TavModelQLM6.h"
#include "engine/core/EEngine.h"
#include "engine/formats/graphics/ERModel.h"
#include "presentation/overhead/Glimmet.h"
#include "presentation/tav/TavDisplayServices.h"
#include "presentation/tav/TavRenderer.h"
#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/record/Neighbor.h"

// ComputeLights reads this at each draw, so a changed value shows the next time a person is lit.
TavLightingTuning g_tavLightingTuning;

namespace
{

// The phases of the overhead switch, in seconds.
constexpr float kPhase = 0.3f;
// The arriving meter grows to 1.5 times its size by this time and settles to 1 by kPhase. It must
// stay below kPhase, because the settling divides by their difference.
constexpr float kPopIn = 0.21f;
// Half a cycle of the cursor ring: the direction turns every 0.4 seconds, so a full swell and
// shrink takes about 0.8.
constexpr float kPulse = 0.4f;
// The player interactor kind under which the selected person shows its ring.
constexpr int kRingInteractorKind = 11;

// The cast gives null for an entry whose instance is not an ETav, and the callbacks return on
// null.
ETav* Owner(EOrderTableData* entry)
{
    return entry ? dynamic_cast<ETav*>(entry->instance) : nullptr;
}

// Ambient light alone, with the green channel above 1, so the tint does not change with the place
// the person stands in.
ELights MakeGreenLights()
{
    ELights lights;
    lights.ambient.colour = EVec3(0.8f, 1.8f, 0.65f);
    lights.numDirLights = 0;
    lights.numPointLights = 0;
    return lights;
}

bool IsGreenPerson(cXPerson* person)
{
    const Neighbor* record = person ? person->GetNeighbor() : nullptr;
    return record && record->IsGreen();
}

} // namespace

// Built on the first call and shared from then on; ComputeLights copies it, so later changes to a
// person's own lights leave it intact.
const ELights& ETav::GetGreenLights()
{
    static const ELights green = MakeGreenLights();
    return green;
}

// ---------------------------------------------------------------------------
// Lighting and filing

void ETav::ComputeLights()
{
    // Green persons skip both the level's lights and the tuning, and their props get the same
    // green as the body.
    if (IsGreenPerson(m_person))
    {
        m_bodyLights = GetGreenLights();
        m_propLights = m_bodyLights;
        return;
    }
    m_bodyLights = ELights();
    m_bodyLights.numDirLights = 2;
    m_bodyLights.numPointLights = 0;
    // A stored radius of zero or less counts as no sphere, and GetBoundSphere fills the local copy
    // instead.
    EBoundSphere sphere = m_visibilitySphere;
    if (sphere.radius <= 0.0f)
        GetBoundSphere(sphere);
    CalcLights(sphere.centre, m_bodyLights, false, false);
    // The props copy the lights before the tuning; with these two lines swapped, the props would
    // take on the body's tuning as well.
    m_propLights = m_bodyLights;
    TuneLights(m_bodyLights, g_tavLightingTuning);
}

// Scales the ambient first and then lifts it to the minimum, so the floor holds for the scaled
// colour. With a minimum of 0.3, an intensity of 0.2 multiplies the colour by 1.5, which brightens
// it and keeps its hue. An almost black ambient has no usable hue and would make the division
// explode, so it becomes a plain grey.
void ETav::TuneLights(ELights& lights, const TavLightingTuning& tuning)
{
    EVec3& ambient = lights.ambient.colour;
    ambient = ambient * tuning.ambientScale;
    const float intensity = CalcColorIntensity(ambient);
    const float minimum = tuning.minAmbientIntensity;
    if (intensity < minimum)
    {
        if (intensity < 0.000001f)
            ambient = EVec3(minimum, minimum, minimum);
        else
            ambient = ambient * (minimum / intensity);
    }
    // The loops stop at the array's capacity as well as at the count, so a count that is too large
    // cannot run past the end.
    for (int i = 0; i < lights.numDirLights && i < ELights::kMaxDirLights; ++i)
        lights.dirLights[i].colour = lights.dirLights[i].colour * tuning.lightScale;
    for (int i = 0; i < lights.numPointLights && i < ELights::kMaxPointLights; ++i)
        lights.pointLights[i].colour = lights.pointLights[i].colour * tuning.lightScale;
}

void ETav::FileInOrderTable(EOrderTableData& entry)
{
    InsertInOrderTable(entry);
}

// True means that Draw may go on, not that the body shows. The body also needs kDrawnThisFrame,
// which can be cleared here while the entries are still filed, so the ring and the overhead can
// appear without a body. A false return leaves that flag as the last prepared frame set it.
bool ETav::PrepareFrame()
{
    EAnimController* controller = GetController();
    if (!(m_flags & kModelSetUp) || !m_person || !m_person->IsInWorld() || !controller || !controller->GetCharacter() ||
        IsHidden())
        return false;
    m_flags |= kDrawnThisFrame;
    // The first frame uses up kFirstFrame and draws no body; the next one may. A queued operation
    // also holds the body back, except during an outfit change.
    if ((m_flags & kFirstFrame) || !(m_flags & kDrawOn) || (HasQueuedOperation() && !(m_flags & kChangingOutfit)))
        m_flags &= static_cast<unsigned short>(~(kDrawnThisFrame | kFirstFrame));

    // Draw files no censor entry for a half-transparent person, so a censored person at, say,
    // alpha 0.5 is set to 0 and not drawn at all.
    const float alpha = GetInstAlpha();
    if (m_person->GetPersonData(kFieldCensor) != 0 && alpha != 0.0f && alpha < 1.0f)
        SetInstAlpha(0.0f);
    return true;
}

// Repeats the conditions under which Draw and TavOrderTableCallback would render the body. A
// condition changed there has to be changed here too, or the time stamped by Seen no longer
// matches what is drawn.
bool ETav::WouldDrawBody() const
{
    EAnimController* controller = GetController();
    return (m_flags & kDrawnThisFrame) && !(m_flags & kHidden) && m_model && GetInstAlpha() != 0.0f && controller &&
           controller->GetMatrices() && controller->GetNodeCount() > 0 && controller->HasPose();
}

void ETav::Seen()
{
    // Draw takes the stored result if it runs in this same frame.
    m_preparedFrame = _framecount;
    m_prepared = PrepareFrame();
    // The body's draw would stamp the time it was seen; the stamp is made
    // here, where every frame comes, so that the day a player watches is
    // the day the game plays without pictures.
    if (m_prepared && WouldDrawBody())
        m_person->SetLastGameTimeRendered(static_cast<unsigned int>(GameTime::Now().GetSeconds()));
}

void ETav::Draw(ELevelDrawData& data)
{
    // PrepareFrame uses up kFirstFrame, so running it again after Seen would show the body one
    // frame early. The stored answer serves one Draw; a further Draw in the same frame prepares
    // afresh.
    const bool prepared = m_preparedFrame == _framecount ? m_prepared : PrepareFrame();
    m_preparedFrame = -1;
    if (!prepared)
        return;
    ComputeLights();
    m_sortPosition = GetDrawMatrix().GetRow(3);

    // The entries hold pointers into this instance, so it must outlive the running of the order
    // table. The props have their own untuned lights.
    m_bodyEntry.lights = &m_bodyLights;
    m_censorEntry.lights = &m_bodyLights;
    m_overheadEntry.lights = &m_bodyLights;
    m_propEntry.lights = &m_propLights;

    const float a = GetInstAlpha();
    if (a == 0.0f)
        return;
    // A see-through person goes wholly through the order table. An opaque one has its body drawn
    // at once below.
    if (a < 1.0f)
    {
        FileInOrderTable(m_bodyEntry);
        FileInOrderTable(m_propEntry);
        FileInOrderTable(m_overheadEntry);
        return;
    }
    data.Lights(m_bodyEntry.lights);
    m_bodyEntry.callback(data, &m_bodyEntry);
    data.DirtyViewMatrix();
    // Opaque props are drawn right after the body; props with alpha wait in the order table.
    // Without an animator the callback is still called directly.
    SAnimator2* animator = GetAnimator();
    if (animator && animator->PropsHaveAlpha())
        FileInOrderTable(m_propEntry);
    else
    {
        data.Lights(m_propEntry.lights);
        m_propEntry.callback(data, &m_propEntry);
        data.DirtyViewMatrix();
    }
    FileInOrderTable(m_censorEntry);
    FileInOrderTable(m_overheadEntry);
}

// ---------------------------------------------------------------------------
// Callbacks

void ETav::TavOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry)
{
    ETav* tav = Owner(entry);
    if (!tav)
        return;
    ERC* rc = data.GetRC();
    if (tav->m_flags & kDrawnThisFrame)
    {
        EAnimController* controller = tav->GetController();
        const EMat4* matrices = controller ? controller->GetMatrices() : nullptr;
        const int count = controller ? controller->GetNodeCount() : 0;
        // Leaving here skips the ring too, and nothing has been set on the context yet, so nothing
        // needs marking dirty.
        if (!matrices || count == 0)
            return;
        if (!(tav->m_flags & kHidden) && rc)
        {
            // Morphing is on for the selected person alone while the body draws, and is switched
            // back on afterwards whoever was drawn.
            rc->SetVertexMorphingOnOrOff(GetTavDisplayServices().GetSelectedPerson() == tav->m_person);
            // Until its first pose the controller holds the identities it
            // started with, which would stand the body at the origin.
            if (tav->m_model && controller->HasPose())
            {
                TavRenderer::Render(rc, tav->m_model, *controller, nullptr, matrices, static_cast<unsigned int>(count),
                                    true, true);
            }
            rc->SetVertexMorphingOnOrOff(true);
        }
        // The draw above only named the morphed arrays: the processor reads
        // them after this callback has returned, so they cannot go yet.
        if (tav->m_flags & kReleaseMorphs)
            tav->m_flags = static_cast<unsigned short>((tav->m_flags & ~kReleaseMorphs) | kMorphsToRelease);
    }
    // Stands outside the test of kDrawnThisFrame, so the ring can show in a frame that holds the
    // body back.
    tav->DrawTavAndNpcCommonItems(rc);
    data.DirtyModelMatrix();
    data.DirtyShader();
    data.DirtyLights();
}

// Has the controller draw the model from the person's orientation, where TavOrderTableCallback
// passes the node matrices to TavRenderer. It tests neither kHidden nor HasPose.
void ETav::ServiceNpcOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry)
{
    ETav* tav = Owner(entry);
    if (!tav)
        return;
    ERC* rc = data.GetRC();
    if ((tav->m_flags & kDrawnThisFrame) && rc)
    {
        if (EAnimController* controller = tav->GetController())
        {
            EMat4 orient;
            tav->GetOrient(orient);
            controller->Draw(rc, tav->GetModel(), orient);
        }
        if (SAnimator2* animator = tav->GetAnimator())
            animator->DrawProps(rc, false, nullptr);
    }
    tav->DrawTavAndNpcCommonItems(rc);
    data.DirtyModelMatrix();
    data.DirtyShader();
}

void ETav::CensorOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry)
{
    ETav* tav = Owner(entry);
    if (!tav)
        return;
    ERC* rc = data.GetRC();
    if ((tav->m_flags & kDrawnThisFrame) && rc)
    {
        // The censor is drawn at full opacity, then the context gets the instance's alpha back.
        rc->SetAlpha(1.0f);
        if (SAnimator2* animator = tav->GetAnimator())
            animator->DrawCensor(rc);
        rc->SetAlpha(tav->GetInstAlpha());
    }
    data.DirtyModelMatrix();
    data.DirtyShader();
}

// All the early returns come before the context is touched, so the dirty marks are needed only
// after a real draw.
void ETav::PropOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry)
{
    ETav* tav = Owner(entry);
    if (!tav || !(tav->m_flags & kDrawnThisFrame))
        return;
    EAnimController* controller = tav->GetController();
    const EMat4* matrices = controller ? controller->GetMatrices() : nullptr;
    const int count = controller ? controller->GetNodeCount() : 0;
    ERC* rc = data.GetRC();
    if (!matrices || count == 0 || !rc)
        return;
    rc->ModelMatrixList(matrices, count);
    if (SAnimator2* animator = tav->GetAnimator())
        animator->DrawProps(rc, false, nullptr);
    data.DirtyModelMatrix();
    data.DirtyShader();
    data.DirtyLights();
}

void ETav::SkillMeterOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry)
{
    ETav* tav = Owner(entry);
    if (!tav)
        return;
    // The two drawing methods also end the phases that fall to them, so a switch from marker to
    // meter moves on only while this callback runs. With the overhead off, neither is called.
    switch (tav->m_overheadState)
    {
    case kMarker:
    case kMarkerLeaving:
    case kMarkerReturning:
        tav->DrawGlimmet(data.GetRC());
        break;
    case kMeterAtRest:
    case kMeterLeaving:
    case kMeterArriving:
        tav->DrawSkillMeter(data.GetRC());
        break;
    default:
        break;
    }
    data.DirtyShader();
    data.DirtyModelMatrix();
    data.DirtyViewMatrix();
    data.DirtyLights();
}

// ---------------------------------------------------------------------------
// The cursor ring

void ETav::DrawTavAndNpcCommonItems(ERC* rc)
{
    if (GetTavDisplayServices().IsInSocialModePlayerControlledCameraMode() || !m_person)
        return;
    // A person held by another person gets no ring of their own.
    const cXObject* container = m_person->GetContainer();
    if (container && container->IsPerson())
        return;
    // Bit 0x1 asks for the pulsing ring and 0x8 for the steady one; with both set, the ring
    // pulses.
    const unsigned short flags = GetCursFlags();
    if (flags & (0x1 | 0x8))
        DrawCursorHighLight(rc, (flags & 0x1) != 0);
}

void ETav::DrawCursorHighLight(ERC* rc, bool pulse)
{
    TavDisplayServices& services = GetTavDisplayServices();
    if (services.GetDebugOption("disable_object_highlighting"))
        return;
    if (GetPlayerIndex() == 0 && !services.HasPlayerInteractor(0, kRingInteractorKind))
        return;
    if (HasQueuedOperation())
        return;
    EVec3 colour = services.GetGlimmetColor();
    m_highlightTimer += services.GetFrameTime();
    // The steady ring is cyan, and holding the timer at zero keeps its size fixed.
    if (!pulse)
    {
        m_highlightTimer = 0.0f;
        colour = EVec3(0.0f, 1.0f, 1.0f);
    }
    // Time beyond 0.4 seconds is dropped, not carried into the next half.
    if (m_highlightTimer > kPulse)
    {
        m_highlightTimer = 0.0f;
        m_flags ^= kPulseDirection;
    }
    const float t = m_highlightTimer / kPulse;
    // The blend runs between 1.1 and 1.6 in the current direction: at h = 0.5 both directions give
    // 1.35.
    const float h = EAnimController::HermiteBlend(t, 0.0f, 0.0f);
    const bool back = (m_flags & kPulseDirection) != 0;
    const float from = back ? 1.6f : 1.1f;
    const float to = back ? 1.1f : 1.6f;
    float scale = from + h * (to - from);
    float height = 1.0f;
    auto* model = static_cast<ERModel*>(m_cursorModel);
    if (model && model->GetScale() != 1.0f)
    {
        scale *= model->GetScale();
        height *= model->GetScale();
    }
    EVec3 position;
    GetPos(position);
    position.z += 0.1f;
    m_cursorMatrix.Scale(EVec3(scale, scale, height));
    m_cursorMatrix.SetRow(3, position, 1.0f);
    m_cursorLights = ELights();
    m_cursorLights.ambient.colour = colour;
    // Without a context the timer and matrix have still moved on. Both matrix and lights are
    // members, so the addresses given to the context stay valid after the return.
    if (!rc)
        return;
    rc->ModelMatrices(&m_cursorMatrix, 1);
    rc->Lights(&m_cursorLights);
    if (model)
        model->Draw(rc);
}

// ---------------------------------------------------------------------------
// The overhead switch

void ETav::SetGlimmetState(int request)
{
    // Request 0 leads to the marker, 1 to the meter and 10 turns the overhead off; other values
    // change nothing.
    int next = m_overheadState;
    switch (request)
    {
    case 0:
        // A resting meter has to shrink away first. An arriving meter or a leaving marker is cut
        // short and goes straight to the marker's return.
        if (m_overheadState == kMeterAtRest)
            next = kMeterLeaving;
        else if (m_overheadState != kMarker && m_overheadState != kMeterLeaving && m_overheadState != kMarkerReturning)
            next = kMarkerReturning;
        break;
    case 1:
        // The mirror of request 0: a resting marker leaves first, while from off or from a phase
        // leading to the marker the meter arrives directly.
        if (m_overheadState == kMarker)
            next = kMarkerLeaving;
        else if (m_overheadState != kMeterAtRest && m_overheadState != kMarkerLeaving &&
                 m_overheadState != kMeterArriving)
            next = kMeterArriving;
        break;
    case 10:
        next = kOverheadOff;
        break;
    default:
        return;
    }
    // The timer restarts only on a real change, so the same request made every frame does not hold
    // a phase at its start.
    if (next != m_overheadState &&
        (next == kMarkerLeaving || next == kMeterLeaving || next == kMarkerReturning || next == kMeterArriving))
        m_overheadTimer = 0.0f;
    m_overheadState = next;
}

// Only moves the clock. The phases end in the drawing methods, so an overrun phase waits for the
// next draw.
void ETav::UpdateGlimmet()
{
    if (m_overheadState == kMarkerLeaving || m_overheadState == kMeterLeaving || m_overheadState == kMarkerReturning ||
        m_overheadState == kMeterArriving)
        m_overheadTimer += GetTavDisplayServices().GetFrameTime();
}

void ETav::DrawGlimmet(ERC*)
{
    // A queued operation leaves the current phase unfinished until it is gone.
    if (HasQueuedOperation())
        return;
    // A tav that does not hold the marker has none to see off or bring
    // back: its phases end at once, or a tav learning while another is
    // selected would never show its meter.
    if (!GetTavDisplayServices().HoldsGlimmet(this))
    {
        if (m_overheadState == kMarkerLeaving)
        {
            m_overheadState = kMeterArriving;
            m_overheadTimer = 0.0f;
        }
        else if (m_overheadState == kMarkerReturning)
            m_overheadState = kMarker;
        return;
    }
    // Once the marker's 0.3 seconds are over, the meter starts its arrival from a fresh timer.
    if (m_overheadState == kMarkerLeaving && m_overheadTimer >= kPhase)
    {
        m_overheadState = kMeterArriving;
        m_overheadTimer = 0.0f;
    }
    else if (m_overheadState == kMarkerReturning && m_overheadTimer >= kPhase)
        m_overheadState = kMarker;
    // The marker itself is the player's pointer's to draw.
}

// Ends the meter's phases as well as giving the colours and scale, so calling it can change the
// state.
float ETav::UpdateGlimmet(EVec3& inner, EVec3& outer)
{
    // The bob and rotation are shared by all meters, so one player's instance advances them;
    // otherwise they would run faster with each meter drawn.
    if (GetPlayerIndex() == 0)
        SkillMeterParams::UpdateBobAndRotation(GetTavDisplayServices().GetFrameTime());
    float scale = 1.0f;
    if (m_overheadState == kMeterLeaving)
    {
        // Shrinks evenly: 0.5 at 0.15 seconds, and at 0.3 the marker's return takes over.
        if (m_overheadTimer < kPhase)
            scale = 1.0f - m_overheadTimer / kPhase;
        else
        {
            m_overheadState = kMarkerReturning;
            m_overheadTimer = 0.0f;
            scale = 0.0f;
        }
    }
    else if (m_overheadState == kMeterArriving)
    {
        // Overshoots and settles: 0.75 at 0.105 seconds, 1.5 at 0.21, 1.25 at 0.255 and 1 at rest.
        if (m_overheadTimer < kPopIn)
            scale = 1.5f * m_overheadTimer / kPopIn;
        else if (m_overheadTimer < kPhase)
            scale = 1.0f + 0.5f * (1.0f - (m_overheadTimer - kPopIn) / (kPhase - kPopIn));
        else
            m_overheadState = kMeterAtRest;
    }
    // Tested after the changes above, so the frame that ends the meter's leaving already takes the
    // other colour.
    const bool meter =
        m_overheadState == kMeterAtRest || m_overheadState == kMeterLeaving || m_overheadState == kMeterArriving;
    inner = meter ? SkillMeterParams::vSkillMeterColor : SkillMeterParams::vRepairMeterColor;
    outer = inner * SkillMeterParams::OuterColorScaler;
    return scale;
}

void ETav::DrawSkillMeter(ERC* rc)
{
    EVec3 inner;
    EVec3 outer;
    // Runs even without a renderer, because the meter's phases end in this call.
    UpdateGlimmet(inner, outer);
    if (m_skillMeterRenderer)
        GetTavDisplayServices().DrawSkillMeter(m_skillMeterRenderer, rc);
}

// ---------------------------------------------------------------------------
// The level's tests and passes

int ETav::VisibilityTest(E3DWindow& window)
{
    if (HasQueuedOperation())
        return 0;
    EAnimController* controller = GetController();
    // With no node matrices there is no pose to fit a tight box to, so the bounding sphere is
    // tested instead.
    if (!controller || !controller->GetMatrices() || controller->GetNodeCount() == 0)
    {
        EBoundSphere sphere = m_visibilitySphere;
        if (sphere.radius <= 0.0f)
            GetBoundSphere(sphere);
        return window.Test(sphere) ? 1 : 0;
    }
    EMat4 orient;
    GetOrient(orient);
    EBound3 box;
    controller->CalcTightBoundBox(orient, box, nullptr);
    return (window.Test(box) & E3DWindow::kOutside) ? 1 : 0;
}

// Does not ask whether the person is hidden, so the pose keeps up and is current when the person
// shows again.
void ETav::DoAnimation()
{
    if (!(m_flags & kModelSetUp) || !m_person || !m_person->IsInWorld())
        return;
    if (EAnimController* controller = GetController())
    {
        EMat4 orient;
        GetOrient(orient);
        controller->Compute(orient);
    }
}

// Draws the body alone, without shader, props or ring, and looks at neither the alpha nor the
// drawn and hidden flags.
void ETav::DrawGeometry(ERC* rc)
{
    EAnimController* controller = GetController();
    if (!controller || !m_model)
        return;
    TavRenderer::RenderNoShader(rc, m_model, *controller, nullptr, controller->GetMatrices(),
                                static_cast<unsigned int>(controller->GetNodeCount()));
}

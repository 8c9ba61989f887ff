/*
 * Shows what an object's sprite slot asks for: an icon, a two-digit number, a balloon or a
 * person's skill meter. SetSprite turns the slot's values into shader ids and sizes and takes
 * references that may still be loading; Update collects the shaders once they are there.
 * DrawIntoOrderTable queues the sprite with the house, and the callback leads to DrawDirectly and
 * its camera-facing quads. The meter goes its own way: SetSkillMeterState drives a small state
 * machine, Update times it and DrawSkillMeter draws a lit model.
 */
#include "presentation/overhead/ESpriteRender.h"

#include "engine/core/EScene.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/EShader.h"
#include "engine/resource/EResourceTypes.h"
#include "presentation/house/EHouse.h"
#include "presentation/overhead/OverheadServices.h"
#include "presentation/overhead/OverheadTav.h"
#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"

// Shared by all sprites and filled by the first constructor; a zero first entry means it isn't
// filled yet.
unsigned int ESpriteRender::gValueIndexShaders[10] = {};

namespace
{

// The id of the picture shown where a sprite has none of its own.
unsigned int NoSpriteId()
{
    return EResourceManager::CalcId(ESpriteRender::kNoSpriteShader);
}

void SetGeometry(ESpriteRender::SpriteData& data, const SpriteGeometry& geometry)
{
    data.size = geometry.size;
    data.offset = geometry.offset;
}

ERShader* AsShader(EResource* resource)
{
    return static_cast<ERShader*>(resource);
}

// The pending reference of a shader; the resource when it is already there.
ERShader* TakeShader(unsigned int id)
{
    return AsShader(_shaderman.AddRefAsync(id));
}

// A loaded shader is released by pointer, a pending one by its id. Both are cleared afterwards, so
// a second call does nothing.
void DropShader(ERShader*& shader, unsigned int& id)
{
    if (shader)
        _shaderman.DelRef(shader, kDelRefDefault);
    else if (id != 0)
        _shaderman.DelRefAsync(id, kDelRefDefault);
    shader = nullptr;
    id = 0;
}

// Until the load has finished the pointer stays null, and the next update tries again.
void PickUpShader(ERShader*& shader, unsigned int id)
{
    if (id != 0 && !shader)
        shader = AsShader(_shaderman.GetRef(id));
}

bool IsPerson(cXObject* object)
{
    return object && object->IsPersonObject();
}

} // namespace

void ESpriteRender::InitValueIndexShaders()
{
    char name[] = "SEVEN_SEGMENT_0";
    for (int digit = 0; digit < 10; ++digit)
    {
        // sizeof counts the terminator as well, so this is index 14 of 16, the digit.
        name[sizeof name - 2] = static_cast<char>('0' + digit);
        gValueIndexShaders[digit] = EResourceManager::CalcId(name);
    }
}

ESpriteRender::ESpriteRender(cXObject* object) : m_object(object)
{
    if (gValueIndexShaders[0] == 0)
        InitValueIndexShaders();
    m_entry.sortKey = kSortKey;
    m_entry.floatKey = static_cast<float>(kSortBias);
    m_entry.callback = &ESpriteRender::SpriteRenderOrderTableCallback;
    // The callback gets the sprite back through displayList, so the sprite must outlive any table
    // that still holds its entry.
    m_entry.displayList = this;
}

ESpriteRender::~ESpriteRender()
{
    DeleteShaders();
    ReleaseMeterModel();
    m_object = nullptr;
}

ERModel* ESpriteRender::GetMeterModel() const
{
    return static_cast<ERModel*>(m_meterModel);
}

SpriteSlot* ESpriteRender::GetSlot() const
{
    return m_object ? m_object->GetSpriteSlot() : nullptr;
}

void ESpriteRender::DeleteShaders()
{
    DropShader(m_mainShader, m_mainShaderId);
    DropShader(m_secondShader, m_secondShaderId);
    DropShader(m_thirdShader, m_thirdShaderId);
    DropShader(m_onesShader, m_onesShaderId);
    DropShader(m_tensShader, m_tensShaderId);
}

void ESpriteRender::SetSprite()
{
    DeleteShaders();
    SpriteSlot* slot = GetSlot();
    if (!slot)
        return;
    for (SpriteData& data : m_data)
        data.colour = EVec4(1.0f, 1.0f, 1.0f, 1.0f);
    const int index = slot->GetSprite();
    OverheadServices& services = GetOverheadServices();
    bool chosen = false;

    // The cases are tried in order, so a wish icon of -1 passes on to the type picture further
    // down. A meter chooses no shader here.
    if (slot->IsSkillMeter())
    {
        OverheadTav* tav = services.GetTav(m_object);
        if (slot->IsActive())
        {
            // Below 10 the index is a skill value in tenths, from 10 on a repair value: 7 fills
            // the skill meter to 0.7, 13 fills the repair meter to 0.3.
            if (index < 10)
            {
                SetSkillmeterValue(static_cast<float>(index) / 10.0f);
                SetSkillMeterState(kSkillShown);
            }
            else
            {
                SetSkillmeterValue(static_cast<float>(index - 10) / 10.0f);
                SetSkillMeterState(kRepairShown);
            }
            if (tav)
                tav->SetGlimmetState(1);
        }
        else if (tav)
        {
            tav->SetGlimmetState(0);
        }
    }
    else if (slot->IsWishIcon() && index != -1)
    {
        // Here the index is itself a shader id, with 0 standing for the placeholder picture.
        m_mainShaderId = index == 0 ? NoSpriteId() : static_cast<unsigned int>(index);
        m_data[0].size = EVec2(0.2f, 0.2f);
        m_data[0].offset = EVec3(0.0f, 0.0f, 0.65f);
        chosen = true;
    }
    else if (index >= 1000 && index <= 1099)
    {
        const int value = index - 1000;
        // 1042 gives 4 and 2, and 1007 gives 0 and 7, so the leading zero is shown.
        m_tensShaderId = gValueIndexShaders[value / 10];
        m_onesShaderId = gValueIndexShaders[value % 10];
        m_data[0].size = EVec2(0.03f, 0.0875f);
        m_data[0].offset = EVec3(0.0f, 0.0f, 0.8f);
        chosen = true;
    }
    else if (index == -1)
    {
        ObjSelector* type = slot->GetSelector();
        m_mainShaderId = NoSpriteId();
        if (type && type->GetIsPerson())
        {
            if (const unsigned int thumbnail = services.GetPersonThumbnailShaderId(type))
                m_mainShaderId = thumbnail;
        }
        else if (type)
        {
            unsigned int id = services.GetTypeShaderId(type);
            // A part of a multi-tile object borrows the picture of a
            // sibling of the same master.
            for (ObjSelector* other = services.GetNextSelector(nullptr); id == 0 && other;
                 other = services.GetNextSelector(other))
            {
                if (other != type && other->GetMasterSelector() == type->GetMasterSelector())
                    id = services.GetTypeShaderId(other);
            }
            if (id != 0)
                m_mainShaderId = id;
        }
        m_data[0].size = EVec2(0.2f, 0.2f);
        m_data[0].offset = EVec3(0.0f, 0.0f, 0.65f);
        chosen = true;
    }
    else
    {
        SpriteTableRow row;
        if ((slot->GetStyle() & SpriteSlot::kCustomSprite) != 0)
        {
            // The slot keeps only the custom picture's id: it stands where
            // an icon does.
            m_mainShaderId = static_cast<unsigned int>(slot->GetCustomSprite());
            m_data[0].size = EVec2(0.2f, 0.2f);
            m_data[0].offset = EVec3(0.0f, 0.0f, 0.65f);
            chosen = true;
        }
        else if (services.ConvertSpriteIdToResId(index, row))
        {
            m_mainShaderId = row.shaderId;
            if (row.hasGeometry)
                SetGeometry(m_data[0], row.geometry);
            chosen = true;
        }
        // A known row without a shader gets the placeholder. An index the table doesn't know
        // leaves chosen false, and no main picture is loaded.
        if (chosen && m_mainShaderId == 0)
            m_mainShaderId = NoSpriteId();
    }

    if (chosen)
    {
        if (m_mainShaderId != 0)
            m_mainShader = TakeShader(m_mainShaderId);
        if (m_tensShaderId != 0)
            m_tensShader = TakeShader(m_tensShaderId);
        if (m_onesShaderId != 0)
            m_onesShader = TakeShader(m_onesShaderId);
    }

    // The balloon's background goes with m_data[1] and its value with m_data[2]. This runs after
    // each of the cases above, the meter included, and -1 means none.
    const int others[2] = {slot->GetBalloonBackground(), slot->GetBalloonValue()};
    unsigned int* ids[2] = {&m_secondShaderId, &m_thirdShaderId};
    ERShader** shaders[2] = {&m_secondShader, &m_thirdShader};
    for (int i = 0; i < 2; ++i)
    {
        SpriteTableRow row;
        if (others[i] == -1 || !services.ConvertSpriteIdToResId(others[i], row))
            continue;
        *ids[i] = row.shaderId;
        if (row.hasGeometry)
            SetGeometry(m_data[i + 1], row.geometry);
        // Taken for a type's icon too: the update picks the resource up and
        // the clean-up lets it go, so a reference must have been taken.
        if (*ids[i] != 0)
            *shaders[i] = TakeShader(*ids[i]);
    }
    m_new = 0;
}

// Does nothing when no model is held, so the paths that end or restart a meter can call it without
// a test.
void ESpriteRender::ReleaseMeterModel()
{
    if (m_meterModel)
        _modelman.DelRef(m_meterModel, kDelRefDefault);
    m_meterModel = nullptr;
}

// Callers release the old model first; taking another over it would lose a reference.
void ESpriteRender::TakeMeterModel()
{
    m_meterModel = _modelman.AddRef(kMeterModelName);
}

void ESpriteRender::Attach(bool on)
{
    if (OverheadTav* tav = GetOverheadServices().GetTav(m_object))
        tav->SetSkillMeterRenderer(on ? this : nullptr);
}

// The timer restarts only on a real change into an animated state, so entering the same state
// again doesn't hold its animation at the start. The range test relies on those states being
// numbered in a row from kSkillWaiting to kRepairArriving.
void ESpriteRender::EnterState(int state)
{
    if (state != m_meterState && state >= kSkillWaiting && state <= kRepairArriving)
        m_meterTimer = 0.0f;
    m_meterState = state;
}

// A request is a goal and the states are the way there. 0 puts the meter away, the two shown
// states bring it up, kMeterSuppressed takes effect at once and other values are ignored.
// Repeating a request that is being carried out changes nothing, which lets Update ask for 0 on
// each frame.
void ESpriteRender::SetSkillMeterState(int request)
{
    const int state = m_meterState;
    switch (request)
    {
    case 0:
        if (state == kSkillLeaving || state == kRepairLeaving || state == kMarkerReturning || state == kMeterOff)
            return;
        // A meter in full view shrinks away first; one that is waiting, arriving or suppressed is
        // dropped at once.
        if (state == kSkillShown)
            EnterState(kSkillLeaving);
        else if (state == kRepairShown)
            EnterState(kRepairLeaving);
        else
        {
            ReleaseMeterModel();
            Attach(false);
            EnterState(kMarkerReturning);
        }
        return;
    case kSkillShown:
    case kRepairShown:
    {
        const bool skill = request == kSkillShown;
        const int shown = skill ? kSkillShown : kRepairShown;
        const int waiting = skill ? kSkillWaiting : kRepairWaiting;
        const int arriving = skill ? kSkillArriving : kRepairArriving;
        // From off, a fade is waited out before the meter comes. From other states, such as the
        // other kind's meter or one that is leaving, the new meter starts arriving at once.
        if (state == kMeterOff)
            EnterState(waiting);
        else if (state != shown && state != waiting && state != arriving)
        {
            ReleaseMeterModel();
            Attach(true);
            TakeMeterModel();
            EnterState(arriving);
        }
        return;
    }
    case kMeterSuppressed:
        EnterState(kMeterSuppressed);
        return;
    default:
        return;
    }
}

// Only this overload advances the clock. The other one also runs when drawing, so adding time
// there would make the animation faster with each extra draw.
void ESpriteRender::UpdateSkillMeter()
{
    if (m_meterState >= kSkillWaiting && m_meterState <= kRepairArriving)
        m_meterTimer += GetOverheadServices().GetFrameTime();
    EVec3 inner;
    EVec3 outer;
    UpdateSkillMeter(inner, outer);
}

namespace
{

// Over 0.21 s up to half again its size, then back to its size at 0.3 s.
float PopIn(float timer)
{
    // The scale passes 1 at 0.14 s and is 1.5 at 0.21 s; halfway down, at 0.255 s, it is 1.25.
    if (timer < ESpriteRender::kPopPeak)
        return 1.5f * timer / ESpriteRender::kPopPeak;
    return 1.0f +
           0.5f * (1.0f - (timer - ESpriteRender::kPopPeak) / (ESpriteRender::kMeterFade - ESpriteRender::kPopPeak));
}

} // namespace

// Moves the state machine on when the timer has run out, and returns the scale for the state it
// found. In the waiting and returning states that scale isn't the meter's own, as DrawSkillMeter
// draws nothing then.
float ESpriteRender::UpdateSkillMeter(EVec3& inner, EVec3& outer)
{
    float scale = 1.0f;
    switch (m_meterState)
    {
    case kSkillWaiting:
    case kRepairWaiting:
        if (m_meterTimer < kMeterFade)
            scale = 1.0f - m_meterTimer / kMeterFade;
        else
        {
            // The model is taken only once the wait is over. The timer is cleared by hand because
            // m_meterState is set without EnterState.
            ReleaseMeterModel();
            Attach(true);
            TakeMeterModel();
            m_meterState = m_meterState == kSkillWaiting ? kSkillArriving : kRepairArriving;
            m_meterTimer = 0.0f;
        }
        break;
    case kSkillLeaving:
    case kRepairLeaving:
        if (m_meterTimer < kMeterFade)
            scale = 1.0f - m_meterTimer / kMeterFade;
        else
        {
            ReleaseMeterModel();
            Attach(false);
            m_meterState = kMarkerReturning;
            m_meterTimer = 0.0f;
            // Zero ends the fade where it was heading; the initial 1 would jump back to full size.
            scale = 0.0f;
        }
        break;
    case kMarkerReturning:
        if (m_meterTimer < kMeterFade)
            scale = PopIn(m_meterTimer);
        else
            m_meterState = kMeterOff;
        break;
    case kSkillArriving:
    case kRepairArriving:
        if (m_meterTimer < kMeterFade)
            scale = PopIn(m_meterTimer);
        else
            m_meterState = m_meterState == kSkillArriving ? kSkillShown : kRepairShown;
        break;
    default:
        break;
    }
    const bool skill = m_meterState == kSkillShown || m_meterState == kSkillLeaving || m_meterState == kSkillArriving;
    inner = skill ? SkillMeterParams::vSkillMeterColor : SkillMeterParams::vRepairMeterColor;
    outer = inner * SkillMeterParams::OuterColorScaler;
    return scale;
}

void ESpriteRender::DrawSkillMeter(ERC* rc)
{
    if (!rc || !IsPerson(m_object))
        return;
    EVec3 inner;
    EVec3 outer;
    const float s = UpdateSkillMeter(inner, outer);
    // Read after the update, which may just have changed it.
    const int state = m_meterState;
    if (s == 0.0f || state == kMeterOff || state == kSkillWaiting || state == kRepairWaiting ||
        state == kMarkerReturning || state == kMeterSuppressed)
        return;
    ERModel* model = GetMeterModel();
    // Submodel 0 is the fill and submodel 1 the shell, so both must be there.
    if (!model || model->GetSubModelCount() < 2)
        return;
    OverheadServices& services = GetOverheadServices();
    EVec3 bone;
    if (!services.GetOverheadPoint(m_object, bone))
        return;
    EVec3 eye;
    EVec3 target;
    services.GetCamera(eye, target);
    const EVec3 d = target - eye;
    // The horizontal part is the view direction turned by a quarter, so the light comes across the
    // view: a view along (3, 4) gives (-4, 3).
    EVec3 direction(-d.y, d.x, bone.z);
    direction.Normalize();

    ELights fill;
    fill.ambient.colour = inner;
    fill.numDirLights = 1;
    fill.dirLights[0].colour = inner;
    fill.dirLights[0].direction = direction;
    ELights shell;
    shell.ambient.colour = outer * 0.3f;
    shell.numDirLights = 1;
    shell.dirLights[0].colour = outer;
    shell.dirLights[0].direction = direction;

    float k = model->GetScale();
    if (services.GetSelectedPerson() != m_object)
        k *= 0.6f;
    EMat4 m;
    m.Translate(bone + EVec3(0.0f, 0.0f, SkillMeterParams::fTranslateZ + SkillMeterParams::fBobHeight));
    // s stretches the height alone, on top of the overall size k.
    m.PreScale(EVec3(k, k, k * s));
    EMat4 f = m;
    // The fill starts from the shell's matrix and is then cut to the value: 0.7 leaves seven
    // tenths of the height.
    f.PreScale(EVec3(1.0f, 1.0f, m_meterValue));
    f.PreRotateZ(SkillMeterParams::fRotateZ);

    rc->Lights(&fill);
    rc->ModelMatrices(&f, 1);
    model->GetSubModel(0).Draw(rc);
    rc->Lights(&shell);
    rc->ModelMatrices(&m, 1);
    model->GetSubModel(1).Draw(rc);
}

void ESpriteRender::Update()
{
    if (m_marked)
        return;
    PickUpShader(m_mainShader, m_mainShaderId);
    PickUpShader(m_secondShader, m_secondShaderId);
    PickUpShader(m_thirdShader, m_thirdShaderId);
    PickUpShader(m_onesShader, m_onesShaderId);
    PickUpShader(m_tensShader, m_tensShaderId);
    UpdateSkillMeter();
    if (!IsPerson(m_object))
        return;
    SpriteSlot* slot = GetSlot();
    OverheadTav* tav = GetOverheadServices().GetTav(m_object);
    if (!slot || !slot->IsActive())
    {
        SetSkillMeterState(0);
        if (tav)
            tav->SetGlimmetState(0);
    }
    else if (m_mainShaderId != 0 && !slot->IsSkillMeter())
    {
        if (tav)
            tav->SetGlimmetState(10);
    }
}

// Gives the point the sprite hangs on, or false when it should not show. Both DrawIntoOrderTable
// and DrawDirectly call it, so a sprite that went inactive after it was queued isn't drawn.
bool ESpriteRender::ComputeAnchor(EVec3& anchor) const
{
    // A marked sprite's object may be gone already.
    if (!GetCurHouse() || m_marked)
        return false;
    SpriteSlot* slot = GetSlot();
    if (!slot || !slot->IsActive() || !m_object->GetITavInstance())
        return false;
    OverheadServices& services = GetOverheadServices();
    if (IsPerson(m_object))
    {
        if (!services.GetOverheadPoint(m_object, anchor))
            return false;
        // For a person the slot's z is added to the overhead point, while for other objects it
        // replaces the centre's height. A z of 0.5 raises a person's sprite by 0.5 but puts
        // another object's at height 0.5.
        anchor.z += slot->z;
    }
    else
    {
        float radius = 0.0f;
        if (!services.GetInstanceCentre(m_object, anchor, radius))
            return false;
        anchor.z = slot->z;
    }
    if (E3DWindow* window = EWindow::GetCurrent3DWindow())
        anchor += window->GetLookAt().GetRow(2) * 0.125f;
    return true;
}

void ESpriteRender::DrawIntoOrderTable()
{
    EVec3 anchor;
    if (!ComputeAnchor(anchor))
        return;
    // The entry keeps a pointer to the position, so it has to point at a member and not at the
    // local anchor.
    m_position = anchor;
    m_entry.position = &m_position;
    GetCurHouse()->InsertHouseObject(&m_entry);
}

void ESpriteRender::SpriteRenderOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry)
{
    auto* sprite = static_cast<ESpriteRender*>(entry->displayList);
    if (!sprite)
        return;
    sprite->DrawDirectly(data.GetRC());
    // DrawDirectly sets the shader and the model matrix on the context itself, so the draw data
    // must not rely on what it set before.
    data.DirtyShader();
    data.DirtyModelMatrix();
    data.DirtyViewMatrix();
}

void ESpriteRender::DrawDirectly(ERC* rc)
{
    if (!rc)
        return;
    // The quad corners are already in world coordinates, so no object's matrix may remain in
    // force.
    rc->ModelMatrixId();
    EVec3 anchor;
    if (!ComputeAnchor(anchor))
        return;
    SpriteSlot* slot = GetSlot();
    const float alpha = slot->GetAlpha();
    const float mx = slot->GetSizeMultiplierX();
    const float my = slot->GetSizeMultiplierY();
    E3DWindow* window = EWindow::GetCurrent3DWindow();
    const EVec3 towards = window ? window->GetLookAt().GetRow(2) : EVec3();

    // The balloon goes behind whatever it carries, a number as much as a
    // picture, and shows while that is still loading.
    if (m_secondShader)
    {
        SpriteData& second = m_data[1];
        float sort = 0.0f;
        if (EShader* shader = m_secondShader->GetShader())
        {
            EShaderDef& def = shader->GetMutableDef();
            // This changes the shader's own definition, so the bit stays set after the draw;
            // setting it again changes nothing.
            for (EShaderRenderPassDef& pass : def.passes)
                pass.passFlags |= 0x10;
            // A sort offset of 5 moves the balloon by 0.05 along the look-at's third row.
            sort = static_cast<float>(def.sortOffset) * 0.01f;
        }
        second.colour.w = alpha;
        m_secondShader->Select(rc, 0);
        if (!SetUpRect(rc, anchor + second.offset + towards * sort, mx * second.size.x, my * second.size.y, second))
            return;
    }
    if (m_mainShader)
    {
        SpriteData& main = m_data[0];
        main.colour.w = alpha;
        m_mainShader->Select(rc, 0);
        SetUpRect(rc, anchor + main.offset, mx * main.size.x, my * main.size.y, main);
        if (m_thirdShader)
        {
            SpriteData& third = m_data[2];
            float sort = 0.0f;
            if (EShader* shader = m_thirdShader->GetShader())
                sort = static_cast<float>(shader->GetDef().sortOffset) * 0.01f;
            third.colour.w = alpha;
            m_thirdShader->Select(rc, 0);
            SetUpRect(rc, anchor + third.offset + towards * sort, mx * third.size.x, my * third.size.y, third);
        }
    }
    else if (m_tensShader && m_onesShader)
    {
        // Reached only when both digits are loaded, so half a number is never shown.
        SpriteData& main = m_data[0];
        main.colour.w = alpha;
        SetUpDoubleRect(rc, anchor + main.offset, mx * main.size.x, my * main.size.y, m_tensShader, m_onesShader, main);
    }
}

namespace
{

// Two corners of a camera-facing quad into the frame's memory, submitted
// as one sprite.
void SubmitQuad(ERC* rc, const EVec3& centre, const EVec3& halfDiagonal, const ESpriteRender::SpriteData& data)
{
    auto* positions = static_cast<float*>(rc->Alloc(8 * sizeof(float), 32));
    auto* uvs = static_cast<float*>(rc->Alloc(4 * sizeof(float), 32));
    auto* colours = static_cast<unsigned char*>(rc->Alloc(8, 32));
    if (!positions || !uvs || !colours)
        return;
    const EVec3 a = centre + halfDiagonal;
    const EVec3 b = centre - halfDiagonal;
    const float p[8] = {a.x, a.y, a.z, 0.0f, b.x, b.y, b.z, 0.0f};
    const float t[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    for (int i = 0; i < 8; ++i)
        positions[i] = p[i];
    for (int i = 0; i < 4; ++i)
        uvs[i] = t[i];
    // Both corners get the same colour. Its components have to lie between 0 and 1 to fit a byte;
    // 0.5 becomes 127.
    for (int corner = 0; corner < 2; ++corner)
        for (int c = 0; c < 4; ++c)
            colours[corner * 4 + c] = static_cast<unsigned char>(255.0f * data.colour[c]);
    rc->SpriteList(2, positions, uvs, colours, nullptr, nullptr);
}

} // namespace

// The caller selects the shader first. width and height are half extents along the camera's axes:
// 0.2 by 0.2 covers 0.4 by 0.4. False means there is no current 3-D window.
bool ESpriteRender::SetUpRect(ERC* rc, const EVec3& centre, float width, float height, SpriteData& data)
{
    E3DWindow* window = EWindow::GetCurrent3DWindow();
    if (!window)
        return false;
    const EMat4& lookAt = window->GetLookAt();
    const EVec3 e = lookAt.GetRow(0) * width + lookAt.GetRow(1) * height;
    SubmitQuad(rc, centre, e, data);
    return true;
}

bool ESpriteRender::SetUpDoubleRect(ERC* rc, const EVec3& centre, float width, float height, ERShader* tens,
                                    ERShader* ones, SpriteData& data)
{
    E3DWindow* window = EWindow::GetCurrent3DWindow();
    if (!window)
        return false;
    const EMat4& lookAt = window->GetLookAt();
    const EVec3 right = lookAt.GetRow(0);
    const EVec3 e = right * width + lookAt.GetRow(1) * height;
    tens->Select(rc, 0);
    // The digits stand on either side of the centre. With a size of 0.03 and a multiplier of 1 the
    // tens reach from -0.06 to 0 and the ones from 0 to 0.06, so they just touch.
    SubmitQuad(rc, centre - right * data.size.x, e, data);
    ones->Select(rc, 0);
    SubmitQuad(rc, centre + right * data.size.x, e, data);
    return true;
}

/*
 * Opens, times and draws one framed view of an object. DoPictureInPicture fills in the state and
 * sets up the window. Update can open the view for the selected person, runs the clock and closes
 * the view. Draw aims the window, renders the current house into it, selects the previous window
 * again and lays the frame on top. When Draw finds the object gone it clears m_object, and the
 * next Update resets the view.
 */
#include "presentation/overhead/EPictureInPicture.h"

#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceTypes.h"
#include "presentation/house/EHouse.h"
#include "presentation/overhead/OverheadServices.h"
#include "render/context/ERC.h"
#include "render/window/EFadeVolumes.h"
#include "simulation/objects/object/cXObject.h"

#include <algorithm>
#include <cmath>

// Must stay in the order of Piece: one index picks the name, the shader and the rectangle.
const char* const EPictureInPicture::kPieceNames[kPieces] = {"PIP_TOP", "PIP_BTM", "PIP_LFT", "PIP_RGT",
                                                             "PIP_TL",  "PIP_TR",  "PIP_BL",  "PIP_BR"};

namespace
{

constexpr float kU = 1.0f / 640.0f;
constexpr float kV = 1.0f / 448.0f;

} // namespace

EPictureInPicture::EPictureInPicture()
{
    resetPiP();
    // The caption is kept but never drawn, so no font is loaded for it.
    for (int i = 0; i < kPieces; ++i)
        m_frame[i] = static_cast<ERShader*>(_shaderman.AddRefAsync(kPieceNames[i]));
}

EPictureInPicture::~EPictureInPicture()
{
    for (int i = 0; i < kPieces; ++i)
    {
        // A null entry has no resource to hand back yet, so its pending reference is given back by
        // id.
        if (m_frame[i])
            _shaderman.DelRef(m_frame[i], kDelRefDefault);
        else
            _shaderman.DelRefAsync(EResourceManager::CalcId(kPieceNames[i]), kDelRefDefault);
        m_frame[i] = nullptr;
    }
}

// m_objectId keeps its old value here; Draw tests m_active before using it.
void EPictureInPicture::resetPiP()
{
    m_active = false;
    m_object = nullptr;
    m_value = 1;
    m_sizeSteps = 0;
    m_caption[0] = 0;
    m_hasCaption = false;
    m_timer = 0.0f;
    m_duration = 0.0f;
    m_flag = false;
}

void EPictureInPicture::DoPictureInPicture(bool on, cXObject* object, bool, int durationMs, int value, int sizeSteps,
                                           bool, bool refuse, const unsigned short* caption, bool flag)
{
    // Asking again for the object on view closes it, so a caller that repeats its request toggles
    // the view.
    if (on && m_active && object == m_object)
    {
        resetPiP();
        return;
    }
    if (!on)
    {
        resetPiP();
        return;
    }
    // A view open for another object stays as it is; it has to be closed before a new one can
    // start.
    if (refuse || m_active)
        return;
    m_active = true;
    m_object = object;
    m_objectId = object ? object->GetID() : -1;
    m_value = value;
    m_sizeSteps = sizeSteps;
    m_hasCaption = caption && caption[0] != 0;
    m_caption[0] = 0;
    if (m_hasCaption)
    {
        int i = 0;
        for (; i < kCaptionChars - 1 && caption[i] != 0; ++i)
            m_caption[i] = caption[i];
        m_caption[i] = 0;
    }
    // Divided rather than multiplied by 0.001 so whole seconds stay exact.
    m_duration = durationMs > 0 ? static_cast<float>(durationMs) / 1000.0f : -1.0f;
    m_flag = flag;
    setupPortal();
}

void EPictureInPicture::Update()
{
    OverheadServices& services = GetOverheadServices();
    cXObject* selected = services.GetSelectedPerson();
    // The !m_active test keeps this call away from the toggle in DoPictureInPicture, which would
    // close the view one frame after opening it. The 100000 ms become 100 seconds.
    if (selected && !m_active && services.GetPictureInPictureFlag())
        DoPictureInPicture(true, selected, true, 100000, 3, 2, false, false, nullptr, false);
    if (!m_active)
        return;
    if (!services.ShouldH2DBeVisible() || !m_object)
    {
        resetPiP();
        return;
    }
    // The clock runs for a view without a time limit too: it is what ends
    // the quiet first quarter second before anything is drawn.
    m_timer += services.GetFrameTime();
    // A view without a time limit has a duration of -1 and skips this whole test, the 120-second
    // cap included. A timed view of 150 seconds would be ended by the cap.
    if (m_duration > 0.001f && (m_duration <= m_timer || m_timer > kLongestSeconds))
        resetPiP();
}

TRect<float> EPictureInPicture::GetPIPRect() const
{
    const float s = 0.1f * static_cast<float>(m_sizeSteps + 1);
    TRect<float> rect;
    rect.x0 = 1.015625f;
    rect.y0 = 40.0f / 448.0f;
    rect.x1 = rect.x0 + s;
    rect.y1 = rect.y0 + s * GetOverheadServices().GetScreenAspect();
    return rect;
}

float EPictureInPicture::ClampToPixelX(float x)
{
    constexpr float a = 0.00078125f;
    return std::fabs((x + a) * 320.0f) / 320.0f + a;
}

float EPictureInPicture::ClampToPixelY(float y)
{
    constexpr float b = 0.00111607f;
    return std::fabs((y + b) * 448.0f) / 448.0f + b;
}

void EPictureInPicture::setupPortal()
{
    m_window.SetViewport(GetPIPRect());
    // The first projection argument follows the size: two steps give s = 0.3 and 45 * 0.3 = 13.5.
    const float s = 0.1f * static_cast<float>(m_sizeSteps + 1);
    m_window.SetProjection(45.0f / 1.0f * s, 1.0f, 1.0f, 200.0f);
}

void EPictureInPicture::GetFraming(cXObject* object, EVec3& target, float& r)
{
    OverheadServices& services = GetOverheadServices();
    float radius = 2.0f;
    if (!services.GetInstanceCentre(object, target, radius))
    {
        target = services.GetTilePosition(object);
        radius = 2.0f;
    }
    // A radius of 6 gives 3, while anything below 2 is held at 1 so that the eye doesn't close in
    // on small objects.
    r = std::max(0.5f * radius, 1.0f);
}

// Corner pieces are 16 by 16 units of a 640 by 448 grid. Each edge starts where one corner ends
// and stops where the next begins: the top runs from x0 + 11 to x1 - 5 units. The pieces therefore
// meet without a gap or an overlap.
void EPictureInPicture::GetPieceRect(Piece piece, const TRect<float>& v, EVec2& ul, EVec2& lr)
{
    const float u = kU;
    const float w = kV;
    switch (piece)
    {
    case kTop:
        ul = EVec2(v.x0 + 11 * u, v.y0 - 5 * w);
        lr = EVec2(v.x1 - 5 * u, v.y0 + 11 * w);
        break;
    case kBottom:
        ul = EVec2(v.x0 + 11 * u, v.y1 - 6 * w);
        lr = EVec2(v.x1 - 5 * u, v.y1 + 10 * w);
        break;
    case kLeft:
        ul = EVec2(v.x0 - 5 * u, v.y0 + 11 * w);
        lr = EVec2(v.x0 + 11 * u, v.y1 - 6 * w);
        break;
    case kRight:
        ul = EVec2(v.x1 - 5 * u, v.y0 + 11 * w);
        lr = EVec2(v.x1 + 11 * u, v.y1 - 6 * w);
        break;
    case kTopLeft:
        ul = EVec2(v.x0 - 5 * u, v.y0 - 5 * w);
        lr = EVec2(v.x0 + 11 * u, v.y0 + 11 * w);
        break;
    case kTopRight:
        ul = EVec2(v.x1 - 5 * u, v.y0 - 5 * w);
        lr = EVec2(v.x1 + 11 * u, v.y0 + 11 * w);
        break;
    case kBottomLeft:
        ul = EVec2(v.x0 - 5 * u, v.y1 - 6 * w);
        lr = EVec2(v.x0 + 11 * u, v.y1 + 10 * w);
        break;
    case kBottomRight:
    default:
        ul = EVec2(v.x1 - 5 * u, v.y1 - 6 * w);
        lr = EVec2(v.x1 + 11 * u, v.y1 + 10 * w);
        break;
    }
}

void EPictureInPicture::Draw(ERC* rc)
{
    if (!m_active || !rc)
        return;
    OverheadServices& services = GetOverheadServices();
    // Looked up by id on each draw, as the stored pointer may outlive the object.
    cXObject* object = services.GetObjectFromID(m_objectId);
    if (!object || !object->IsInWorld())
    {
        m_object = nullptr;
        return;
    }
    EVec3 target;
    float r = 1.0f;
    GetFraming(object, target, r);
    // The offset is 22.5 times r long, so a larger object is seen from farther away.
    const EVec3 eye = target + EVec3(-7.5f * r, -15.0f * r, 15.0f * r);
    m_window.SetLookAt(eye, target, EVec3(0.0f, 0.0f, 1.0f));

    TRect<float> view = GetPIPRect();
    view.x0 = ClampToPixelX(view.x0);
    view.x1 = ClampToPixelX(view.x1);
    view.y0 = ClampToPixelY(view.y0);
    view.y1 = ClampToPixelY(view.y1);
    m_window.SetViewport(view);

    if (m_timer < kFirstDrawSeconds)
        return;
    view.y1 -= kV;
    view.x1 -= kU;
    // Remembered before m_window is selected, so that the frame and later drawing go to the
    // caller's window again.
    EWindow* window = EWindow::GetCurrentWindow();
    E3DWindow* window3D = EWindow::GetCurrent3DWindow();
    m_window.Select(rc);
    // Without cleared depth, what the main view has drawn could hide the house in here.
    rc->ZClear(0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    if (EHouse* house = GetCurHouse())
    {
        g_heightFade.SetCeilingForceInvisible(true);
        house->Draw(rc);
        g_heightFade.SetCeilingForceInvisible(house->GetWallMode() == 2);
    }
    rc->ModelMatrixId();
    if (window3D)
        window3D->Select(rc);
    else if (window)
        window->Select(rc);

    for (ERShader* shader : m_frame)
    {
        if (!shader)
            return;
    }
    const EVec4 white(1.0f, 1.0f, 1.0f, 1.0f);
    for (int i = 0; i < kPieces; ++i)
    {
        EVec2 ul;
        EVec2 lr;
        GetPieceRect(static_cast<Piece>(i), view, ul, lr);
        m_frame[i]->Select(rc, 0);
        rc->Rect(ul, lr, EVec2(0.0f, 0.0f), EVec2(1.0f, 1.0f), white, 0.0f);
    }
}

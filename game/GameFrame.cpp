/*
 * Shows the displayed lot through a camera window, as a live frame or as a picture copied out of
 * the graphics processor. See finds what is in view and moves the effects, and Draw then runs the
 * drawing passes in a fixed order. DrawFrame wraps a live draw in a render context and adds to a
 * running record of how often walls hid the selected tav. Both forms of WritePicture end in
 * DrawPicture, which leaves that record alone.
 */
#include "game/GameFrame.h"

#include "engine/core/EEngine.h"
#include "engine/core/EGraphics.h"
#include "game/GameHouse.h"
#include "game/GamePlayer.h"
#include "game/display/GameOverhead.h"
#include "game/globals/EGlobal.h"
#include "level/resource/ERLevel.h"
#include "platform/gx/GX.h"
#include "platform/vi/VI.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/EHouse.h"
#include "presentation/walls/ERoom.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace GameFrame
{

namespace
{

// The sky behind the island where nothing is drawn.
constexpr GXColor kClearColour{40, 60, 90, 255};

// Heights above a tav's feet the camera should see: its waist and its head.
constexpr float kSightWaist = 0.9f;
constexpr float kSightHead = 1.6f;

SightRecord sSight;

// A frame with nobody selected is not counted, but it ends a hidden stretch. Hidden, hidden, seen,
// hidden gives 4 frames, 3 hidden, a longest stretch of 2 and a current one of 1.
void NoteSight()
{
    const TavSight sight = SelectedTavSight();
    if (sight == TavSight::kNobody)
    {
        sSight.currentHidden = 0;
        return;
    }
    ++sSight.frames;
    if (sight == TavSight::kHidden)
    {
        ++sSight.hidden;
        sSight.longestHidden = std::max(sSight.longestHidden, ++sSight.currentHidden);
    }
    else
        sSight.currentHidden = 0;
}

} // namespace

E3DWindow* GetViewWindow()
{
    ETavsCam* camera = _globals.GetCam();
    return camera ? &camera->GetWin() : nullptr;
}

void See(bool pictured)
{
    if (E3DWindow* window = GetViewWindow(); window && GameHouse::GetLevel())
    {
        GameHouse::Cull(*window, pictured);
        // The level's own draw skips its effects update when they have already moved in this
        // frame, so taking a picture does not move them twice.
        GameHouse::MoveEffects(_dt);
    }
}

void Draw(ERC* rc, E3DWindow& window)
{
    if (!GameHouse::GetLevel())
        return;
    // The order matters: BeginDraw selects the window and renders the shadow and light maps, and
    // the sprites must be in the order table before the lot is drawn.
    GameHouse::BeginDraw(rc, window);
    GameOverhead::DrawIntoOrderTable();
    GameHouse::Draw(rc);
    GameOverhead::Draw(rc);
    // A scripted shot's letterbox lies over the level.
    GamePlayer::DrawDirector(rc);
}

void DrawFrame(const std::function<void(ERC*)>& draw)
{
    E3DWindow* window = GetViewWindow();
    if (!GameHouse::GetLevel() || !window || !_pGfx)
        return;
    ERC* rc = _pGfx->Open(RC_IMMEDIATE);
    if (!rc)
        return;
    rc->ZTest(true, 2, 0, 0);
    rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
    draw(rc);
    if (EDL* list = _pGfx->Close(rc))
        _pGfx->Execute(list, true);
    // Reached only when a context was opened, so frames that were not drawn do not count.
    NoteSight();
}

TavSight SelectedTavSight()
{
    const ETavsCam* camera = _globals.GetCam();
    EVec3 feet;
    if (!camera || !camera->GetSelectedTavPosition(feet))
        return TavSight::kNobody;
    const EHouse* house = _globals.GetCurHouse();
    const ERoom* walls = house ? house->GetActiveWallManager() : nullptr;
    // With no walls to ask, nothing can hide the tav.
    if (!walls)
        return TavSight::kInSight;
    const EVec3& eye = camera->GetEye();
    // A wall nearer than the near plane is cut away where it crosses the
    // line, which starts to count at the plane's depth.
    const E3DWindow& window = camera->GetWin();
    auto hidden = [&](const EVec3& point) {
        // The depth along the look direction turns the near plane into a fraction of the line from
        // the eye. A near plane of 0.5 and a depth of 10 give 0.05, so walls in the first
        // twentieth are ignored. A point level with or behind the eye gets 0, and the whole line
        // counts.
        const float depth = (point - eye) * window.GetLookDir();
        const float nearest = depth > 0.0f ? window.GetNearPlane() / depth : 0.0f;
        return walls->HidesFrom(eye, point, nearest);
    };
    const bool waist = hidden(feet + EVec3(0.0f, 0.0f, kSightWaist));
    const bool head = hidden(feet + EVec3(0.0f, 0.0f, kSightHead));
    // A wall that covers the waist but not the head leaves the tav in sight.
    return waist && head ? TavSight::kHidden : TavSight::kInSight;
}

const SightRecord& GetSightRecord()
{
    return sSight;
}

bool WritePicture(const std::string& path, int width, int height, std::string& error)
{
    E3DWindow* window = GetViewWindow();
    if (!window)
    {
        error = "no camera to draw through";
        return false;
    }
    return WritePicture(*window, path, width, height, error);
}

bool DrawPicture(E3DWindow* window, int width, int height, std::vector<std::uint16_t>& frame, std::string& error,
                 bool readBack)
{
    if (window && !GameHouse::GetLevel())
    {
        error = "no displayed lot to draw";
        return false;
    }
    // Checked before the casts below, which would turn a negative size into a huge one.
    if (width <= 0 || height <= 0)
    {
        error = "the picture has no size";
        return false;
    }
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    ENgcRenderStateCache& cache = _ngcRenderer.GetRenderStateCache();
    cache.InitToDefaults(w, h);
    _ngcRenderer.InitGXVertexFormats();
    cache.Invalidate();
    GXSetNumChans(1);
    GXSetCopyClear(kClearColour, 0xFFFFFF);
    GXSetDispCopySrc(0, 0, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h));
    GXSetDispCopyDst(static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h));
    // Rows are as wide as the padded width, which rounds up to a multiple of 16: a width of 650
    // takes 656 entries a row. Whoever reads the frame must step by that.
    frame.assign(VIPadFrameBufferWidth(w) * h, VI_XFB_BLACK);
    // The first copy clears the frame; the second writes every pixel the
    // first would have read back.
    GXHostCopyDispUnread(frame.data(), true);
    if (window)
    {
        ERC* rc = _pGfx ? _pGfx->Open(RC_IMMEDIATE) : nullptr;
        if (!rc)
        {
            error = "the graphics device has no render context";
            return false;
        }
        rc->ZTest(true, 2, 0, 0);
        rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
        Draw(rc, *window);
        if (EDL* list = _pGfx->Close(rc))
            _pGfx->Execute(list, true);
    }
    if (readBack)
        GXCopyDisp(frame.data(), true);
    else
        GXHostCopyDispUnread(frame.data(), true);
    // Waits for the processor to finish, so the frame can be read on return.
    GXDrawDone();
    return true;
}

bool WritePicture(E3DWindow& window, const std::string& path, int width, int height, std::string& error)
{
    // The device's screen is the frame the processor draws into.
    if (_pGfx && _pGfx->GetScreenWidth() > 0 && _pGfx->GetScreenHeight() > 0)
    {
        // The device's screen size replaces the one asked for: 320 by 240 on a 640 by 480 screen
        // writes 640 by 480.
        width = _pGfx->GetScreenWidth();
        height = _pGfx->GetScreenHeight();
    }
    std::vector<std::uint16_t> frame;
    if (!DrawPicture(&window, width, height, frame, error))
        return false;
    if (!VIHostWriteFramePNG(frame.data(), static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                             path.c_str()))
    {
        error = "the picture '" + path + "' cannot be written";
        return false;
    }
    return true;
}

} // namespace GameFrame

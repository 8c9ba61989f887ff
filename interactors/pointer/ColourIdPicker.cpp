/*
 * Finds what lies under a screen point in two ways. For objects it draws the candidates into an
 * off-screen surface, each in a colour that encodes its index in the candidate list, then reads
 * back the pixel under the arrow and decodes the index. For walls and for given lists of instances
 * it casts a ray from the window's eye through a world point and keeps the nearest bounding box
 * hit. Encoding and decoding share one table of byte values and must be changed together. Both
 * ways need a window and find nothing without one.
 */
#include "interactors/pointer/ColourIdPicker.h"

#include "anim/controller/EAnimController.h"
#include "engine/core/EGraphics.h"
#include "engine/core/EScene.h"
#include "engine/formats/graphics/ERenderSurface.h"
#include "engine/formats/graphics/EShaderFormat.h"
#include "engine/formats/graphics/ETexture.h"
#include "foundation/math/RayPicker.h"
#include "level/resource/ERLevel.h"
#include "platform/gx/GXBackend.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/EHouse.h"
#include "presentation/objects/ITavsObjectModel.h"
#include "presentation/walls/EIWallPart.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/console/texture/ENgcRenderSurface.h"
#include "render/console/texture/ENgcTexture.h"
#include "render/console/texture/ENgcTextureUtil.h"
#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"

#include "foundation/text/Printf.h"
#include <algorithm>
#include <cfloat>
#include <vector>

namespace InteractorModule
{

namespace
{

// Candidates fainter than this are left out of the picture, so the pointer reaches what is behind
// them.
constexpr float kAlphaDrawn = 0.3f;
// The 16-bit copy's texture format.
constexpr unsigned char kFormat16 = 0x82;

bool sToldNoDevice = false;

// Without a device that draws, the picture stays black and nothing is ever
// picked: said once, as the renderer says it.
void TellNoDevice()
{
    if (sToldNoDevice)
        return;
    sToldNoDevice = true;
    Printf("ColourIdPicker: no graphics processor that draws; nothing is picked\n");
}

// The model matrices of one candidate: its skeleton's when it is animated,
// else its own.
void SetModelMatrices(ERC* rc, ITavsObjectModel& model)
{
    EAnimController* controller = model.GetController();
    if (controller && controller->GetNodeCount() > 0 && controller->GetMatrices())
    {
        rc->ModelMatrixList(controller->GetMatrices(), controller->GetNodeCount());
        return;
    }
    rc->ModelMatrices(&model.GetDrawMatrix(), 1);
}

} // namespace

ScopedRenderStateGuard::ScopedRenderStateGuard(ERC* rc) : rc_(rc)
{
    if (rc_)
        rc_->SaveState();
}

// Clearing rc_ makes a second Reset do nothing, which matters because the picker closes the
// context right after the first one.
void ScopedRenderStateGuard::Reset()
{
    if (rc_)
        rc_->RestoreState();
    rc_ = nullptr;
}

ColourIdPicker::ColourIdPicker() = default;

// A window set on the picker wins over the camera's. The result is null when neither exists, and
// the callers then give up.
E3DWindow* ColourIdPicker::GetWindow() const
{
    if (window_)
        return window_;
    CameraManager* cameras = CameraManager::GetSingleton();
    ETavsCam* camera = cameras ? cameras->GetCamera() : nullptr;
    return camera ? &camera->GetWin() : nullptr;
}

// Entries run 8, 16, 24 and so on, with i clamped into the table. 0 is not an entry, which keeps
// the black background apart from the numbers.
unsigned int ColourIdPicker::TableEntry(int i)
{
    i = std::clamp(i, 0, kColourCount - 1);
    return static_cast<unsigned int>(i + 1) * 8u;
}

void ColourIdPicker::EncodeNumber(int n, float& green, float& blue)
{
    // The first 32 numbers are green alone; every later one repeats the
    // greens with a blue that counts the rounds, so none reads as another.
    const int round = n / kGreensPerBlue;
    // Number 37 is round 1 with index 5: green is TableEntry(5) = 48 and blue is TableEntry(0) =
    // 8, both divided by 255. Index 31 comes to 256, hence the limit to 1.0.
    green = std::min(1.0f, static_cast<float>(TableEntry(n % kGreensPerBlue)) / 255.0f);
    blue = round == 0 ? 0.0f : std::min(1.0f, static_cast<float>(TableEntry(round - 1)) / 255.0f);
}

namespace
{

// The table entry a byte lies within 4 of; -1 for none.
int MatchEntry(unsigned int value, int count)
{
    for (int n = 0; n < count; ++n)
    {
        // The ranges meet without overlapping: entry 8 takes 4 to 11, entry 16 takes 12 to 19. A
        // green held in five bits as 6 reads back as 47 and still matches 48.
        const unsigned int c = ColourIdPicker::TableEntry(n);
        const unsigned int low = c >= 4 ? c - 4 : 0;
        if (value >= low && value < c + 4)
            return n;
    }
    return -1;
}

} // namespace

// Undoes EncodeNumber: green 48 and blue 8 give 1 * 32 + 5 = 37. Green 0 is the background, and
// blue below 4 means round 0. A number past the end of the list gives -1, so a result of 0 or more
// can be used directly as an index.
int ColourIdPicker::DecodeNumber(unsigned int green, unsigned int blue, int candidateCount)
{
    if (green == 0)
        return -1;
    const int g = MatchEntry(green, kGreensPerBlue);
    if (g < 0)
        return -1;
    int round = 0;
    if (blue >= 4)
    {
        const int b = MatchEntry(blue, kColourCount);
        if (b < 0)
            return -1;
        round = b + 1;
    }
    const int n = round * kGreensPerBlue + g;
    return n < candidateCount ? n : -1;
}

// A point outside the image, or a missing image, reads as all zeros, which DecodeNumber takes for
// background. Any depth other than 16 is read as four bytes a pixel, copied in their stored order.
void ColourIdPicker::GetColorFromFrameBuffer(const unsigned char* pixels, int pitch, int bits, int width, int height,
                                             int column, int row, unsigned char rgba[4])
{
    if (!pixels || column < 0 || row < 0 || column >= width || row >= height)
    {
        rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
        return;
    }
    if (bits != 16)
    {
        const unsigned char* p = pixels + static_cast<std::size_t>(row) * pitch + static_cast<std::size_t>(column) * 4;
        std::copy(p, p + 4, rgba);
        return;
    }
    const unsigned char* p = pixels + static_cast<std::size_t>(row) * pitch + static_cast<std::size_t>(column) * 2;
    // The high byte comes first, and its top bit tells the two layouts apart pixel by pixel.
    const unsigned int word = static_cast<unsigned int>(p[0]) << 8 | p[1];
    if (word & 0x8000u)
    {
        // 5-5-5, opaque.
        rgba[0] = static_cast<unsigned char>(((word >> 10) & 31u) * 255u >> 5);
        rgba[1] = static_cast<unsigned char>(((word >> 5) & 31u) * 255u >> 5);
        rgba[2] = static_cast<unsigned char>((word & 31u) * 255u >> 5);
        rgba[3] = 255;
        return;
    }
    // 4-4-4 with three bits of alpha on top.
    rgba[0] = static_cast<unsigned char>(((word >> 8) & 15u) * 255u >> 4);
    rgba[1] = static_cast<unsigned char>(((word >> 4) & 15u) * 255u >> 4);
    rgba[2] = static_cast<unsigned char>((word & 15u) * 255u >> 4);
    rgba[3] = static_cast<unsigned char>(((word >> 12) & 7u) * 255u >> 3);
}

// Scales the screen position to the square image. An x equal to kScreenWidth would give
// kImageSide, one past the last column, so the clamp is what keeps the read inside.
void ColourIdPicker::ImagePixel(int x, int y, int& px, int& py)
{
    px = static_cast<int>(static_cast<float>(kImageSide) * static_cast<float>(x) / kScreenWidth);
    py = static_cast<int>(static_cast<float>(kImageSide) * static_cast<float>(y) / kScreenHeight);
    // The pixel under the arrow itself, up to the image's edges.
    px = std::clamp(px, 0, kImageSide - 1);
    py = std::clamp(py, 0, kImageSide - 1);
}

// The result is a point on the ray through the screen position, not a hit; the ray searches
// subtract the look position again to get the direction. On failure world is left unchanged.
bool ColourIdPicker::ScreenToWorld(const E3DWindow& window, float x, float y, EVec3& world)
{
    EVec3 direction;
    if (!window.TransformToWorld(EVec2(x / kScreenWidth, y / kScreenHeight), direction))
        return false;
    world = window.GetLookPos() + direction;
    return true;
}

// Appends at most one candidate to picked and leaves the list unchanged when a step fails. The
// window's own render surface is swapped out for the drawing and put back before the pixel is
// read.
void ColourIdPicker::CreateImageMultiSampled(const std::vector<ITavInstance*>& candidates, int x, int y,
                                             const std::vector<EInstance*>&, std::vector<ITavInstance*>& picked)
{
    E3DWindow* window = GetWindow();
    if (!window)
        return;
    // The null processor draws nothing that could be read back.
    GXBackend* backend = GXHostGetBackend();
    if (!backend || dynamic_cast<GXNullBackend*>(backend))
    {
        TellNoDevice();
        return;
    }
    ERC* rc = _pGfx ? _pGfx->Open(RC_IMMEDIATE) : nullptr;
    if (!rc)
    {
        TellNoDevice();
        return;
    }
    ERenderSurfaceDef def;
    def.width = imageWidth_;
    def.height = imageHeight_;
    def.format = (bitDepth_ == 16 ? 0 : 1) | ERenderSurfaceDef::kFormatClearOnSelect;
    def.background = EVec3(0.0f, 0.0f, 0.0f);
    auto* surface = dynamic_cast<ENgcRenderSurface*>(_pGfx->CreateRenderSurface(def));
    if (!surface)
    {
        // The context is already open here, so it is closed and its list destroyed unexecuted
        // before leaving.
        if (EDL* list = _pGfx->Close(rc))
            _pGfx->Destroy(list);
        TellNoDevice();
        return;
    }
    ERenderSurface* oldSurface = window->GetRenderSurface();
    const int oldIndex = window->GetRenderSurfaceIndex();
    {
        ScopedRenderStateGuard guard(rc);
        window->SetRenderSurface(surface, oldIndex);
        window->Select(rc);
        EMaterial material;
        rc->Material(&material);
        rc->Texture(nullptr, 0);
        rc->SetAlpha(1.0f);
        rc->ZTest(true, 2, 0, 0);
        rc->DisableRasterModes(0x40 | 0x800, 0);
        // No stencil, no blending, and a destination alpha on every drawn
        // pixel: the 16-bit copy keeps only pixels with alpha as opaque
        // colours.
        rc->Stencil(0, 0, 1);
        rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
        ELights lights;
        // n is the position in candidates, and skipped candidates use up their number too, so the
        // decoded number indexes the same list directly.
        for (std::size_t n = 0; n < candidates.size(); ++n)
        {
            auto* model = dynamic_cast<ITavsObjectModel*>(candidates[n]);
            if (!model || !model->HasModel() || model->IsHidden() || model->GetInstAlpha() < kAlphaDrawn)
                continue;
            SetModelMatrices(rc, *model);
            float green = 0.0f;
            float blue = 0.0f;
            EncodeNumber(static_cast<int>(n), green, blue);
            // The number travels in the green and blue of the ambient light; red stays 0 and is
            // not used in decoding.
            lights.ambient.colour = EVec3(0.0f, green, blue);
            rc->Lights(&lights);
            model->DrawGeometry(rc);
        }
        // Leaving the surface copies the picture into it.
        rc->RenderSurface(nullptr, oldIndex);
        // The state has to be restored while the context is still open, since Close ends it on the
        // next line.
        guard.Reset();
        if (EDL* list = _pGfx->Close(rc))
            _pGfx->Execute(list, true);
    }
    window->SetRenderSurface(oldSurface, oldIndex);

    int px = 0;
    int py = 0;
    ImagePixel(x, y, px, py);
    unsigned char rgba[4] = {};
    if (bitDepth_ == 16)
    {
        ETextureDef textureDef;
        textureDef.width = imageWidth_;
        textureDef.height = imageHeight_;
        textureDef.format = kFormat16;
        textureDef.bitsPerPixel = 16;
        textureDef.flags = ETextureDef::kFlagTiled;
        textureDef.name = "*Picker_Image*";
        ETexture* image = _pGfx->CreateTexture(textureDef, false);
        auto* console = dynamic_cast<ENgcTexture*>(image);
        // If one of these conditions fails, rgba stays all zeros and nothing is picked.
        if (console && console->GetImpl() && surface->CopyToTexture(image))
        {
            std::vector<unsigned char> pixels(static_cast<std::size_t>(imageWidth_) * imageHeight_ * 2);
            ENgcTextureUtil::SwizzleFromRGB5A3(console->GetImpl()->GetHardwareBuffer(), imageWidth_, imageHeight_,
                                               pixels.data());
            GetColorFromFrameBuffer(pixels.data(), imageWidth_ * 2, 16, imageWidth_, imageHeight_, px, py, rgba);
        }
        if (image)
            _pGfx->Destroy(image);
    }
    else
    {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(imageWidth_) * imageHeight_ * 4);
        surface->GetImageData(pixels.data());
        GetColorFromFrameBuffer(pixels.data(), imageWidth_ * 4, 32, imageWidth_, imageHeight_, px, py, rgba);
    }
    // Destroyed after the window has its old surface back, so the window is not left with a
    // deleted one.
    _pGfx->Destroy(static_cast<ERenderSurface*>(surface));

    const int n = DecodeNumber(rgba[1], rgba[2], static_cast<int>(candidates.size()));
    // A candidate already in picked is not added again, so several calls can share one list.
    if (n >= 0 && std::find(picked.begin(), picked.end(), candidates[static_cast<std::size_t>(n)]) == picked.end())
        picked.push_back(candidates[static_cast<std::size_t>(n)]);
}

// Turns the screen position into a world point and hands over to the ray search below; distance
// and walls are left alone if that fails.
EInstance* ColourIdPicker::FindClosestArchitectureHit(ETavsCam* camera, unsigned int x, unsigned int y, int story,
                                                      float& distance, std::vector<EInstance*>& walls, bool collect)
{
    E3DWindow* window = GetWindow();
    EVec3 world;
    if (!window || !ScreenToWorld(*window, static_cast<float>(x), static_cast<float>(y), world))
        return nullptr;
    return FindClosestArchitectureHit(camera, world, story, distance, walls, collect);
}

// Looks through the level's visible wall parts on one story. distance is written only when a wall
// is found, so the caller has to test the result before using it.
EInstance* ColourIdPicker::FindClosestArchitectureHit(ETavsCam* camera, const EVec3& worldPoint, int story,
                                                      float& distance, std::vector<EInstance*>& walls, bool collect)
{
    E3DWindow* window = GetWindow();
    EHouse* house = GetCurHouse();
    ERLevel* level = house ? house->GetCurrentERLevel() : nullptr;
    if (!window || !level)
        return nullptr;
    const EVec3 eye = window->GetLookPos();
    const EVec3 towards = worldPoint - eye;
    const float nearPlane = camera ? camera->GetNearPlane() : 0.0f;
    float best = FLT_MAX;
    EInstance* result = nullptr;
    for (unsigned int i = 0; i < level->GetNumVisibleInstances(); ++i)
    {
        EInstance* instance = level->GetVisInstance(i);
        if (!instance || !instance->IsWall() || instance->IsShadow())
            continue;
        auto* part = dynamic_cast<EIWallPart*>(instance);
        if (!part || part->GetTile().GetLevel() != story || part->IsCollisionWallOnly())
            continue;
        EBound3 box = instance->GetBounds();
        if (stayInRoom_ && collect)
        {
            // A one-tile wall grows a tile each way along its length, so a
            // room's walls are met from inside it.
            if (box.max.x - box.min.x == 1.0f)
            {
                box.min.x -= 1.0f;
                box.max.x += 1.0f;
            }
            else if (box.max.y - box.min.y == 1.0f)
            {
                box.min.y -= 1.0f;
                box.max.y += 1.0f;
            }
        }
        float t = FLT_MAX;
        EVec3 hit;
        if (!RayPicker::IntersectRayAABB(eye, towards, box, t, hit))
            continue;
        // Hits at or before the near plane do not count, nor do walls that are hidden or down, so
        // the search goes on to the wall behind them.
        if (t == 0.0f || t <= nearPlane || instance->IsHidden() || part->IsDown())
            continue;
        // In this mode walls gets each wall that is hit, and one that is also the nearest so far
        // is added again below, so expect duplicates. Otherwise the call adds successively nearer
        // walls, and the last one added is the result.
        if (stayInRoom_ && collect)
            walls.push_back(instance);
        if (t < best)
        {
            best = t;
            distance = t;
            result = instance;
            walls.push_back(instance);
        }
    }
    return result;
}

// Takes the list as given, skipping nulls but not testing for hidden instances. Of two boxes at
// the same distance the earlier one stays, and distance keeps its old value when null is returned.
EInstance* ColourIdPicker::FindClosestBasedOnBBox(const std::vector<EInstance*>& instances, ETavsCam* camera,
                                                  const EVec3& worldPoint, float& distance, EVec3& hitPoint)
{
    E3DWindow* window = GetWindow();
    if (!window)
        return nullptr;
    const EVec3 eye = window->GetLookPos();
    const EVec3 towards = worldPoint - eye;
    const float nearPlane = camera ? camera->GetNearPlane() : 0.0f;
    float best = FLT_MAX;
    EInstance* result = nullptr;
    for (EInstance* instance : instances)
    {
        if (!instance)
            continue;
        float t = FLT_MAX;
        EVec3 hit;
        if (!RayPicker::IntersectRayAABB(eye, towards, instance->GetBounds(), t, hit))
            continue;
        hitPoint = hit;
        if (t == 0.0f || t <= nearPlane || t >= best)
            continue;
        best = t;
        distance = t;
        result = instance;
    }
    return result;
}

} // namespace InteractorModule

// The callback record's drawing half: the layer slots the loads reserve, the
// textures and shapes of the loaded movies, the player's matrix and colour
// transform, dynamic texts and the custom controls, all drawn into the render
// context the viewer sets each frame.
#include "ui/core/host/VurAuxPCEorGL.h"

#include "engine/formats/data/ERFlash.h"
#include "engine/formats/graphics/ERFont.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/EShader.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "game/globals/UnlockDisplay.h"
#include "platform/os/OS.h"
#include "render/context/ERC.h"
#include "ui/core/base/UI2D.h"
#include "ui/core/base/UI3D.h"
#include "ui/core/base/UIFrameTables.h"
#include "ui/core/host/VurAuxDraw.h"
#include "ui/core/host/VurAuxLayers.h"
#include "ui/core/host/VurAuxLoads.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/render/VurRenderItem.h"
#include "uiplayer/timeline/VurCharacterInst.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{

std::unique_ptr<VurAuxLayers> gpLayers;
std::unique_ptr<VurAuxDraw> gpDraw;
ERC* gPrc = nullptr;
VurAuxLoadStarter gLoadStarter = nullptr;
// Whether the host took the game font itself, and so gives it back.
bool gbHoldsFont = false;
EMat4 gNormalizedProjection;

constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 480.0f;

// The player holds a texture as an opaque word: the handle plus one, so
// that no texture is null.
void* TextureWord(int handle)
{
    return handle < 0 ? nullptr : reinterpret_cast<void*>(static_cast<std::intptr_t>(handle) + 1);
}

int TextureHandle(void* word)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(word)) - 1;
}

void DefaultProjection()
{
    gNormalizedProjection.Id();
    gNormalizedProjection.m[0][0] = 1.0f / kScreenWidth;
    gNormalizedProjection.m[1][1] = 1.0f / kScreenHeight;
}

// A movie point through the vertex matrix and the normalised projection:
// a fraction of the screen.
EVec2 ToScreen(const EMat4& matrix, float x, float y)
{
    const float mx = x * matrix.m[0][0] + y * matrix.m[1][0] + matrix.m[3][0];
    const float my = x * matrix.m[0][1] + y * matrix.m[1][1] + matrix.m[3][1];
    const EMat4& p = gNormalizedProjection;
    return EVec2(mx * p.m[0][0] + my * p.m[1][0] + p.m[3][0], mx * p.m[0][1] + my * p.m[1][1] + p.m[3][1]);
}

// The movie's place for a text drawn through a matrix, whose glyphs land in
// the screen's pixels: the movie's frame is stretched over the screen as its
// shapes are, so a 480-line movie on a 448-line screen keeps its texts on
// their panels and buttons.
EMat4 MovieToScreenPixels(const EMat4& movie)
{
    float width = 0.0f;
    float height = 0.0f;
    GetFontRenderer().GetScreenSize(width, height);
    const float sx = width * gNormalizedProjection.m[0][0];
    const float sy = height * gNormalizedProjection.m[1][1];
    EMat4 matrix = movie;
    for (int row = 0; row < 4; ++row)
    {
        matrix.m[row][0] *= sx;
        matrix.m[row][1] *= sy;
    }
    return matrix;
}

// The colour transform's (alpha, red, green, blue) as a colour (red, green,
// blue, alpha), each clamped to 0..1.
EVec4 Clamped(const float argb[4])
{
    auto c = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return EVec4(c(argb[1]), c(argb[2]), c(argb[3]), c(argb[0]));
}

// A custom control's box in screen fractions: the bounding box of its one
// two-triangle unit; empty for any other shape.
struct Box
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box's centre and half size in movie units, before the matrix.
    float cx = 0, cy = 0, hx = 0, hy = 0;
};

Box ControlBox(const VurAuxCharacter& shape, const EMat4& matrix)
{
    Box box;
    if (shape.units.size() != 1 || shape.units[0].TriangleCount() != 2)
        return box;
    const std::vector<float>& v = shape.units[0].vertices;
    float lx = v[0], ly = v[1], hx = v[0], hy = v[1];
    box.x0 = box.x1 = ToScreen(matrix, v[0], v[1]).x;
    box.y0 = box.y1 = ToScreen(matrix, v[0], v[1]).y;
    for (std::size_t i = 0; i < 12; i += 2)
    {
        lx = std::min(lx, v[i]);
        hx = std::max(hx, v[i]);
        ly = std::min(ly, v[i + 1]);
        hy = std::max(hy, v[i + 1]);
        const EVec2 s = ToScreen(matrix, v[i], v[i + 1]);
        box.x0 = std::min(box.x0, s.x);
        box.x1 = std::max(box.x1, s.x);
        box.y0 = std::min(box.y0, s.y);
        box.y1 = std::max(box.y1, s.y);
    }
    box.cx = (lx + hx) / 2.0f;
    box.cy = (ly + hy) / 2.0f;
    box.hx = (hx - lx) / 2.0f;
    box.hy = (hy - ly) / 2.0f;
    return box;
}

// The named picture as one rectangle centred on the box, turned and scaled
// as the vertex matrix turns and scales the control.
void DrawPicture(ERC* rc, ERShader* picture, const Box& box, const EMat4& matrix, const EVec4& colour, float depth)
{
    picture->Select(rc, 0);
    const EVec2 centre = ToScreen(matrix, box.cx, box.cy);
    const float a = matrix.m[0][0], b = matrix.m[0][1], c = matrix.m[1][0], d = matrix.m[1][1];
    const float sx = std::sqrt(a * a + b * b);
    const float sy = std::sqrt(c * c + d * d);
    const float hx = box.hx * sx * gNormalizedProjection.m[0][0];
    const float hy = box.hy * sy * gNormalizedProjection.m[1][1];
    float rect[16] = {centre.x - hx, centre.y - hy, centre.x + hx, centre.y + hy, 0.0f, 0.0f, 1.0f, 1.0f};
    // The turn alone: the scale is in the rectangle already.
    rect[8] = sx > 0.0f ? a / sx : 1.0f;
    rect[9] = sx > 0.0f ? b / sx : 0.0f;
    rect[12] = sy > 0.0f ? c / sy : 0.0f;
    rect[13] = sy > 0.0f ? d / sy : 1.0f;
    rc->RectListRot(1, rect, colour, depth);
}

void CustomControl(const VurCustomControlRenderParams& params)
{
    VurAuxDraw& draw = *gpDraw;
    const auto* shape = static_cast<const VurAuxCharacter*>(params.childUnit);
    if (!shape || !params.first)
        return;
    const char* path = params.second ? params.second : "";
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    const Box box = ControlBox(*shape, draw.vertexMatrix);
    const EVec4 scale = Clamped(draw.colourScale);
    const EVec4 translate = Clamped(draw.colourTranslate);
    const EVec4 colour(scale.x + translate.x, scale.y + translate.y, scale.z + translate.z, scale.w + translate.w);
    const std::string kind = params.first;
    ERC* rc = gPrc;
    if (kind == "CCR2D" || kind == "CCRMA" || kind == "CCRMS")
    {
        float depth = 0.5f;
        if (kind == "CCR2D")
        {
            if (draw.iUseStencil || draw.iUseStencilCCR)
            {
                if (rc && draw.iUseStencil)
                {
                    rc->Stencil(1, 0, 1);
                    rc->ZTest(true, 5, 1, 0);
                }
                else if (rc)
                    rc->ZTest(true, 4, 1, 0);
                depth = 0.25f;
            }
            else if (rc)
            {
                rc->Stencil(1, 0, 0);
                rc->ZTest(false, 2, 0, 0);
            }
        }
        else
        {
            if (rc)
            {
                rc->Stencil(2, 0, 1);
                rc->ZTest(true, 1, 0, 0);
            }
            depth = kind == "CCRMA" ? 0.25f : 0.5f;
            // Counted whatever is drawn, so that an open and a close
            // always balance.
            draw.iUseStencilCCR += kind == "CCRMA" ? 1 : -1;
        }
        UI2D* pictures = UI2D::Instance();
        ERShader* picture = pictures ? pictures->GetShader(name) : nullptr;
        // The blank picture stands for no picture at all: an empty slot or
        // a name not installed shows the movie behind it.
        static const unsigned int blank = EResourceManager::CalcId(UI2D::kDefaultPictureName);
        const UI2D::Record* entry = pictures ? pictures->FindEntry(name) : nullptr;
        if (picture && (picture == pictures->GetDefaultPicture() || !entry || entry->shaderId == blank))
            picture = nullptr;
        if (rc && picture && draw.drawUI)
            DrawPicture(rc, picture, box, draw.vertexMatrix, colour, depth);
    }
    else if (kind == "CCR3D")
    {
        UI3D* displays = UI3D::Instance();
        CUnlockDisplay* display = displays ? displays->GetDisplayObject(name) : nullptr;
        if (display && rc)
        {
            display->SetDisplayBox(box.x0, box.y0, box.x1, box.y1);
            display->Draw(rc);
        }
    }
    else if (kind == "CCRCB")
    {
        if (draw.drawUI && rc)
        {
            // The callback draws into the control's box, in the 640 by 480
            // units its record speaks.
            static EVec2 upperLeft;
            static EVec2 lowerRight;
            upperLeft = EVec2(box.x0 * 640.0f, box.y0 * 480.0f);
            lowerRight = EVec2(box.x1 * 640.0f, box.y1 * 480.0f);
            s_drawCBparams.upperLeft = &upperLeft;
            s_drawCBparams.lowerRight = &lowerRight;
            UIUserDrawCBTable::Instance()->ExecuteCallback(rc, name);
        }
    }
    EShader::DirtyShader();
}

// The debug outline of a text's box, in one of eight colours by where the
// box is, so that neighbours tell apart.
void DrawTextBox(ERC* rc, const VurAllocString& record, const EMat4& matrix)
{
    static const EVec4 kColours[8] = {{1, 0, 0, 0.25f}, {0, 1, 0, 0.25f}, {0, 0, 1, 0.25f}, {1, 1, 0, 0.25f},
                                      {1, 0, 1, 0.25f}, {0, 1, 1, 0.25f}, {1, 1, 1, 0.25f}, {1, 0.5f, 0, 0.25f}};
    const EVec2 a = ToScreen(matrix, record.left, record.top);
    const EVec2 b = ToScreen(matrix, record.right, record.bottom);
    const int pick = (static_cast<int>(record.left) + static_cast<int>(record.top)) & 7;
    rc->Rect(a, b, EVec2(0, 0), EVec2(1, 1), kColours[pick], 0.0f);
}

} // namespace

namespace vurauxhost
{

void StartDrawing()
{
    gpLayers = std::make_unique<VurAuxLayers>();
    gpDraw = std::make_unique<VurAuxDraw>(gpLayers->GetTextures());
    gPrc = nullptr;
    DefaultProjection();
    const std::uint32_t font = GetGameFontID();
    if (!gpFont && _fontman.GetSize(font) != 0)
    {
        gpFont = static_cast<ERFont*>(_fontman.AddRef(font));
        gbHoldsFont = gpFont != nullptr;
    }
}

void StopDrawing()
{
    gpDraw.reset();
    gpLayers.reset();
    gPrc = nullptr;
    if (gbHoldsFont && gpFont)
        _fontman.DelRef(gpFont, kDelRefDefault);
    if (gbHoldsFont)
        gpFont = nullptr;
    gbHoldsFont = false;
}

void FillDrawingSlots(vurhost::VurFuncs& f)
{
    f.loadAnimation = VurAuxPCEorGL_LoadAnimation;
    f.freeAnimation = VurAuxPCEorGL_FreeAnimation;
    f.drawStringEor = drawStringEor;
    f.loadTexture = loadTexture;
    f.freeTexture = freeTexture;
    f.bindTexture = bindTexture;
    f.loadRenderingUnit = loadRenderingUnit;
    f.setVertexMatrix = setVertexMatrix;
    f.setColourTransform = setColourTransform;
    f.drawRenderingUnit = drawRenderingUnit;
    f.customControlRender = customControlRender;
}

void* loadTexture(void* layer, int character)
{
    if (!gpLayers || character < 0)
        return nullptr;
    return TextureWord(
        gpLayers->LoadTexture(static_cast<VurAuxLayerInfo*>(layer), static_cast<std::uint32_t>(character)));
}

void freeTexture(void* texture, int)
{
    if (gpLayers && texture)
        gpLayers->FreeTexture(TextureHandle(texture));
}

void bindTexture(void* layer, int character, void* texture)
{
    if (gpLayers && texture && character >= 0)
        gpLayers->BindTexture(static_cast<VurAuxLayerInfo*>(layer), static_cast<std::uint32_t>(character),
                              TextureHandle(texture));
}

void* loadRenderingUnit(void* layer, int character)
{
    if (!gpLayers || character < 0)
        return nullptr;
    return gpLayers->LoadRenderingUnit(static_cast<VurAuxLayerInfo*>(layer), static_cast<std::uint32_t>(character));
}

void setVertexMatrix(const float* m)
{
    if (gpDraw && m)
        gpDraw->SetVertexMatrix(m[0], m[1], m[2], m[3], m[4], m[5]);
}

void setColourTransform(const float* transform)
{
    if (!gpDraw || !transform)
        return;
    // The player's components are bytes, 255 a whole.
    float scale[4];
    float translate[4];
    for (int c = 0; c < 4; ++c)
    {
        scale[c] = transform[c] / 255.0f;
        translate[c] = transform[4 + c] / 255.0f;
    }
    gpDraw->SetColourTransform(scale, translate);
}

void drawRenderingUnit(void* unit, int maskOperation, int)
{
    if (gpDraw)
        gpDraw->DrawRenderingUnit(gPrc, static_cast<const VurAuxCharacter*>(unit), maskOperation);
}

void customControlRender(void* control)
{
    if (gpDraw && control)
        CustomControl(*static_cast<const VurCustomControlRenderParams*>(control));
}

void drawStringEor(void* handle, int)
{
    if (!gpFont || !gpDraw || !handle || handle == sEmptyAssetString)
        return;
    const auto& record = *static_cast<const VurAllocString*>(handle);
    VurAuxDraw& draw = *gpDraw;
    const EVec4 scale = Clamped(draw.colourScale);
    const EVec4 translate = Clamped(draw.colourTranslate);
    const EVec4 base(static_cast<float>((record.colour >> 16) & 0xFF) / 255.0f,
                     static_cast<float>((record.colour >> 8) & 0xFF) / 255.0f,
                     static_cast<float>(record.colour & 0xFF) / 255.0f, 1.0f);
    const EVec4 colour(base.x * scale.x + translate.x, base.y * scale.y + translate.y, base.z * scale.z + translate.z,
                       base.w * scale.w + translate.w);
    ERC* rc = gPrc;
    if (!rc)
        return;
    if (_globals.enable_flash_bounding_boxes)
        DrawTextBox(rc, record, draw.vertexMatrix);
    gpFont->SetColor(colour);
    gpFont->Select(rc);
    if (record.paragraph)
    {
        if (draw.iUseStencil)
        {
            rc->Stencil(1, 2, 0);
            rc->ZTest(true, 5, 1, 0);
        }
        else
        {
            rc->Stencil(1, 0, 0);
            rc->ZTest(false, 2, 0, 0);
        }
        EShader::DirtyShader();
        gpFont->SetSize(record.paragraph->fontSize, 1.0f, true);
        if (draw.drawUI)
        {
            EMat4 matrix = MovieToScreenPixels(draw.vertexMatrix);
            record.paragraph->Draw(rc, matrix, scale, translate);
        }
        return;
    }
    unsigned short text[kVurTextScratchUnits];
    UTF8ToUCS2(record.text, -1, text, kVurTextScratchUnits);
    if (draw.drawUI)
    {
        const EVec2 centre((record.left + record.right) / 2.0f / kScreenWidth,
                           (record.top + record.bottom) / 2.0f / kScreenHeight);
        gpFont->DoDrawAlign(rc, text, true, centre, kFontAlignCentreX, kFontAlignCentreY, nullptr, nullptr, 0, nullptr,
                            false);
    }
}

} // namespace vurauxhost

void VurAuxPCEorGL_SetRC(ERC* rc)
{
    gPrc = rc;
}

ERC* VurAuxPCEorGL_GetRC()
{
    return gPrc;
}

void VurAuxPCEorGL_VertexMatrixId()
{
    if (gpDraw)
        gpDraw->VertexMatrixId();
}

void VurAuxPCEorGL_ClearStencil()
{
    if (gpDraw)
        gpDraw->iUseStencil = 0;
}

void VurAuxPCEorGL_SetNormalizedProjection(const EMat4& projection)
{
    gNormalizedProjection = projection;
}

VurAuxLayers* VurAuxPCEorGL_GetLayers()
{
    return gpLayers.get();
}

VurAuxDraw* VurAuxPCEorGL_GetDrawing()
{
    return gpDraw.get();
}

void VurAuxPCEorGL_SetLoadStarter(VurAuxLoadStarter starter)
{
    gLoadStarter = starter;
}

void* VurAuxPCEorGL_LoadAnimation(const char* name)
{
    if (!gpLayers || !name)
        return nullptr;
    VurAuxLayerInfo* layer = gpLayers->Reserve();
    if (!layer)
    {
        VurAuxComplain("the movie \"%s\" is not loaded: every one of the %d layer slots is in use", name,
                       VurAuxLayers::kSlots);
        return nullptr;
    }
    if (!gLoadStarter || !gLoadStarter(name, layer))
    {
        VurAuxComplain("the movie \"%s\" is not loaded: its load could not start, its layer slot is freed", name);
        gpLayers->FreeAnimation(layer);
        return nullptr;
    }
    return layer;
}

void VurAuxPCEorGL_FreeAnimation(void* layer)
{
    if (gpLayers && layer)
        gpLayers->FreeAnimation(static_cast<VurAuxLayerInfo*>(layer));
}

bool VurAuxPCEorGL_LoadGeometry(const char* base, VurAuxLayerInfo* layer)
{
    if (!gpLayers || !layer)
        return false;
    std::string reason;
    if (gpLayers->LoadGeometry(base, layer, reason))
        return true;
    VurAuxComplain("the movie \"%s\" is not loaded: %s", base ? base : "", reason.c_str());
    return false;
}

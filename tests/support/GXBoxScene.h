// A small scene drawn with the graphics processor's calls as the renderer
// makes them: textured, lit boxes from an indexed list, through the display
// copy. The picture tests and the frame-time benchmark draw it.
#pragma once

#include "platform/gx/GD.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXTexture.h"
#include "platform/os/OSCache.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace gxscene
{

constexpr std::uint16_t kWidth = 640;
constexpr std::uint16_t kHeight = 448;

// A textured, lit box: 24 corners (four a face, each face its own normal),
// drawn from a list of indexed quads through vertex format 2.
struct Box
{
    alignas(32) float positions[24][4] = {};
    alignas(32) std::int8_t normals[24][4] = {};
    alignas(32) float coords[24][2] = {};
    alignas(32) std::uint8_t list[128] = {};
    std::uint32_t listSize = 0;
    // 16 x 16 RGB565 checks of two colours, tiled.
    alignas(32) std::uint8_t texture[16 * 16 * 2] = {};

    Box()
    {
        static const int kFaces[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
        for (int f = 0; f < 6; ++f)
        {
            float n[3] = {float(kFaces[f][0]), float(kFaces[f][1]), float(kFaces[f][2])};
            // Two axes across the face, so that the corners wind anticlockwise
            // seen from outside.
            float u[3];
            if (std::fabs(n[0]) > 0)
                u[0] = 0, u[1] = 1, u[2] = 0;
            else if (std::fabs(n[1]) > 0)
                u[0] = 0, u[1] = 0, u[2] = 1;
            else
                u[0] = 1, u[1] = 0, u[2] = 0;
            float v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
            static const float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int c = 0; c < 4; ++c)
            {
                int i = f * 4 + c;
                for (int k = 0; k < 3; ++k)
                {
                    positions[i][k] = n[k] + kCorners[c][0] * u[k] + kCorners[c][1] * v[k];
                    normals[i][k] = static_cast<std::int8_t>(n[k] * 64);
                }
                coords[i][0] = (kCorners[c][0] + 1) * 0.5f;
                coords[i][1] = (kCorners[c][1] + 1) * 0.5f;
            }
        }
        GDLObj object;
        GDInitGDLObj(&object, list, sizeof list);
        GDSetCurrent(&object);
        GDBegin(GX_QUADS, static_cast<GXVtxFmt>(2), 24);
        for (std::uint8_t i = 0; i < 24; ++i)
            for (int attr = 0; attr < 3; ++attr)
                GDWriteU8(i);
        GDPadCurr32();
        GDFlushCurrToMem();
        GDSetCurrent(nullptr);
        listSize = object.offset;

        std::uint8_t linear[16 * 16 * 2];
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                bool light = ((x / 4) + (y / 4)) % 2 == 0;
                std::uint16_t colour = light ? 0xFFE0 : 0x3A7F; // yellow, blue
                linear[(y * 16 + x) * 2] = static_cast<std::uint8_t>(colour >> 8);
                linear[(y * 16 + x) * 2 + 1] = static_cast<std::uint8_t>(colour);
            }
        GXTexture::Tile(GX_TF_RGB565, linear, 16, 16, texture);
        DCFlushRange(texture, sizeof texture);
    }
};

inline void Rotation(float angleY, float angleX, Mtx m)
{
    float cy = std::cos(angleY), sy = std::sin(angleY), cx = std::cos(angleX), sx = std::sin(angleX);
    // Turn about y, then about x, then move 5 units away from the eye.
    float r[3][3] = {{cy, 0, sy}, {sx * sy, cx, -sx * cy}, {-cx * sy, sx, cx * cy}};
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
            m[i][j] = r[i][j];
        m[i][3] = 0;
    }
    m[2][3] = -5.0f;
}

// What a frame draws: lists over arrays in one vertex format, every
// attribute indexed, with one texture.
struct MeshDraw
{
    const void* positions = nullptr;
    const void* normals = nullptr;
    const void* coords = nullptr;
    const std::uint8_t* list = nullptr;
    std::uint32_t listSize = 0;
};

struct Mesh
{
    GXVtxFmt format = static_cast<GXVtxFmt>(2);
    GXAttrType indexType = GX_INDEX8;
    GXCompType positionType = GX_F32;
    std::uint8_t normalFrac = 6;
    std::uint8_t positionStride = 16;
    std::uint8_t normalStride = 4;
    std::uint8_t coordStride = 8;
    const void* texture = nullptr;
    std::uint16_t textureWidth = 0;
    std::uint16_t textureHeight = 0;
    GXTexFmt textureFormat = GX_TF_RGB565;
    // An indexed image's RGB565 palette, loaded into the first palette slot.
    const void* palette = nullptr;
    std::uint16_t paletteEntries = 0;
    std::vector<MeshDraw> draws;
};

inline Mesh BoxMesh(const Box& box)
{
    Mesh mesh;
    mesh.texture = box.texture;
    mesh.textureWidth = 16;
    mesh.textureHeight = 16;
    mesh.draws.push_back({box.positions, box.normals, box.coords, box.list, box.listSize});
    return mesh;
}

// One frame as the renderer draws it: the whole state, the meshes (one in
// the middle, or a grid of `models` with a matrix each), the copy.
inline void DrawFrame(const Mesh& mesh, void* xfb, int models = 1)
{
    GXSetCopyClear(GXColor{40, 40, 60, 255}, 0xFFFFFF);
    GXSetViewport(0, 0, kWidth, kHeight, 0, 1);
    GXSetScissor(0, 0, kWidth, kHeight);
    GXSetDispCopySrc(0, 0, kWidth, kHeight);
    GXSetDispCopyDst(kWidth, kHeight);
    GXCopyDisp(xfb, true); // the clear

    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, mesh.indexType);
    GXSetVtxDesc(GX_VA_NRM, mesh.indexType);
    GXSetVtxDesc(GX_VA_TEX0, mesh.indexType);
    GXSetVtxAttrFmt(mesh.format, GX_VA_POS, GX_POS_XYZ, mesh.positionType, 0);
    GXSetVtxAttrFmt(mesh.format, GX_VA_NRM, GX_NRM_XYZ, GX_S8, mesh.normalFrac);
    GXSetVtxAttrFmt(mesh.format, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
    auto arrays = [&](const MeshDraw& draw) {
        GXSetArray(GX_VA_POS, draw.positions, mesh.positionStride);
        GXSetArray(GX_VA_NRM, draw.normals, mesh.normalStride);
        GXSetArray(GX_VA_TEX0, draw.coords, mesh.coordStride);
    };
    const bool oneArraySet = mesh.draws.size() == 1;
    if (oneArraySet)
        arrays(mesh.draws[0]);

    // A 50-degree vertical field of view, near 1, far 100: near to -1, far to 0.
    float t = 1.0f / std::tan(25.0f * 3.14159265f / 180.0f);
    float aspect = float(kWidth) / float(kHeight);
    float n = 1.0f, f = 100.0f;
    Mtx44 projection = {{t / aspect, 0, 0, 0}, {0, t, 0, 0}, {0, 0, -n / (f - n), -f * n / (f - n)}, {0, 0, -1, 0}};
    GXSetProjection(projection, GX_PERSPECTIVE);

    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, true, GX_SRC_REG, GX_SRC_REG, GX_LIGHT0, GX_DF_CLAMP, GX_AF_NONE);
    GXSetChanAmbColor(GX_COLOR0A0, GXColor{60, 60, 60, 255});
    GXSetChanMatColor(GX_COLOR0A0, GXColor{255, 255, 255, 255});
    GXLightObj light;
    // A directional light: far along its direction, up, right and behind the eye.
    GXInitLightPos(&light, 1.0e6f, 1.5e6f, 2.0e6f);
    GXInitLightColor(&light, GXColor{230, 230, 220, 255});
    GXInitLightSpot(&light, 0.0f, GX_SP_OFF);
    GXInitLightDistAttn(&light, 0.0f, 0.0f, GX_DA_OFF);
    GXLoadLightObjImm(&light, GX_LIGHT0);

    GXTexObj texture;
    if (mesh.palette != nullptr)
    {
        GXTlutObj tlut;
        GXInitTlutObj(&tlut, mesh.palette, GX_TL_RGB565, mesh.paletteEntries);
        GXLoadTlut(&tlut, 0);
        GXInitTexObjCI(&texture, mesh.texture, mesh.textureWidth, mesh.textureHeight, mesh.textureFormat, GX_REPEAT,
                       GX_REPEAT, false, 0);
    }
    else
        GXInitTexObj(&texture, mesh.texture, mesh.textureWidth, mesh.textureHeight, mesh.textureFormat, GX_REPEAT,
                     GX_REPEAT, false);
    GXInitTexObjLOD(&texture, GX_NEAR, GX_NEAR, 0, 0, 0, false, false, GX_ANISO_1);
    GXLoadTexObj(&texture, GX_TEXMAP0);
    GXSetNumTexGens(1);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, false, GX_PTIDENTITY);

    // One stage: texture times the lit colour.
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);

    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
    GXSetZMode(true, GX_LEQUAL, true);
    GXSetCullMode(GX_CULL_BACK);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    GXSetColorUpdate(true);

    // A grid of meshes side by side that fills most of the frame; one mesh
    // stands alone in the middle.
    int across = 1;
    while (across * across < models)
        ++across;
    float spread = across > 1 ? 4.0f / static_cast<float>(across) : 0.0f;
    for (int i = 0; i < models; ++i)
    {
        Mtx model;
        Rotation(0.6f + 0.1f * static_cast<float>(i % 7), 0.45f, model);
        if (across > 1)
        {
            float scale = 1.6f / static_cast<float>(across);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    model[r][c] *= scale;
            model[0][3] = (static_cast<float>(i % across) - 0.5f * static_cast<float>(across - 1)) * spread * aspect;
            model[1][3] = (static_cast<float>(i / across) - 0.5f * static_cast<float>(across - 1)) * spread;
        }
        GXLoadPosMtxImm(model, GX_PNMTX4);
        GXLoadNrmMtxImm(model, GX_PNMTX4);
        GXSetCurrentMtx(GX_PNMTX4);
        for (const MeshDraw& draw : mesh.draws)
        {
            if (!oneArraySet)
                arrays(draw);
            GXCallDisplayList(draw.list, draw.listSize);
        }
    }
    GXCopyDisp(xfb, true);
    GXDrawDone();
}

inline void DrawFrame(const Box& box, void* xfb, int models = 1)
{
    DrawFrame(BoxMesh(box), xfb, models);
}

} // namespace gxscene

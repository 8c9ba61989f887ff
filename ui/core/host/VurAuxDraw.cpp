/*
 * Turns a character's units into triangles for the render context, choosing a solid or a textured
 * draw for each. The open mask count links the draws: solid units change it when they add to or
 * take from a mask, and later units read it to pick their depth and tests. Textures are reached by
 * handle through a fixed table.
 */
#include "ui/core/host/VurAuxDraw.h"

#include "engine/formats/graphics/EShader.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"

#include <algorithm>

int VurAuxTextureTable::Take()
{
    // The lowest free entry is taken, so a released handle is soon given out again.
    for (int i = 0; i < kEntries; ++i)
    {
        if (!mUsed[i])
        {
            mUsed[i] = true;
            mShaders[i] = nullptr;
            return i;
        }
    }
    return -1;
}

void VurAuxTextureTable::Release(int handle)
{
    if (!IsHandle(handle))
        return;
    // The table only forgets the shader here and does not free it.
    mUsed[handle] = false;
    mShaders[handle] = nullptr;
}

void VurAuxDraw::SetVertexMatrix(float a, float b, float c, float d, float tx, float ty)
{
    // Only these six places are written; the rest of the matrix keeps what it held. A point
    // becomes x * a + y * c + tx, x * b + y * d + ty.
    vertexMatrix.m[0][0] = a;
    vertexMatrix.m[0][1] = b;
    vertexMatrix.m[1][0] = c;
    vertexMatrix.m[1][1] = d;
    vertexMatrix.m[3][0] = tx;
    vertexMatrix.m[3][1] = ty;
}

void VurAuxDraw::SetColourTransform(const float scale[4], const float translate[4])
{
    std::copy(scale, scale + 4, colourScale);
    std::copy(translate, translate + 4, colourTranslate);
}

void VurAuxDraw::GetScaledVertexColor(unsigned int colour, int out[4]) const
{
    const float most = clampVurColorsAt128 ? 128.0f : 255.0f;
    // The transform's components run alpha, red, green, blue; the output
    // red, green, blue, alpha.
    const int shifts[4] = {24, 16, 8, 0};
    const int outIndex[4] = {3, 0, 1, 2};
    for (int i = 0; i < 4; ++i)
    {
        const float byte = static_cast<float>((colour >> shifts[i]) & 0xff) / 255.0f;
        // Scale comes first, then the shift, and the fraction is cut off: a red of 255 at scale
        // 0.5 gives 127.5, stored as 127. Under the 128 limit values are cut, not rescaled, so 200
        // and 255 both give 128.
        const float value = (byte * colourScale[i] + colourTranslate[i]) * 255.0f;
        out[outIndex[i]] = static_cast<int>(std::clamp(value, 0.0f, most));
    }
}

void VurAuxDraw::BeginDraw(ERC* rc)
{
    EShader::DirtyShader();
    rc->ModelMatrices(&vertexMatrix, 1);
}

void VurAuxDraw::SendTriangles(ERC* rc, const VurAuxUnit& unit, float depth, bool textured)
{
    // Callers have set their states and mask count by now, so hiding the UI drops only the
    // triangles.
    if (!drawUI)
        return;
    int colour[4];
    GetScaledVertexColor(unit.colour, colour);
    int uvIndex = 0;
    EGEVert verts[3] = {};
    for (int t = 0; t < unit.TriangleCount(); ++t)
    {
        for (int v = 0; v < 3; ++v)
        {
            EGEVert& vert = verts[v];
            // Six floats a triangle, two a vertex: triangle 1, vertex 2 starts at 1 * 6 + 2 * 2 =
            // 10.
            const float* xy = &unit.vertices[static_cast<std::size_t>(t * 6 + v * 2)];
            vert.position = {xy[0], xy[1], depth, 1.0f};
            for (int c = 0; c < 4; ++c)
                vert.colour[c] = colour[c];
            if (textured)
            {
                vert.uv.x = unit.uv[kTriangleUVidx[uvIndex][0]];
                vert.uv.y = unit.uv[kTriangleUVidx[uvIndex][1]];
                // The index runs on across triangles, so each pair covers the whole UV rectangle
                // and a third triangle starts again at its first corner.
                uvIndex = (uvIndex + 1) % 6;
            }
        }
        rc->TriStrip(verts, 3);
    }
}

void VurAuxDraw::DrawTriSolid(ERC* rc, const VurAuxUnit& unit, int maskOp)
{
    BeginDraw(rc);
    // A solid unit has no texture coordinates and carries its alpha in its
    // colour: it draws untextured and blended by that alpha, whatever the
    // draw before it (a movie's picture, or a mask's depth clear, which
    // writes no colour) left selected.
    rc->Texture(nullptr, 0);
    rc->SetBlendMode(kSolidBlend[0], kSolidBlend[1], kSolidBlend[2], kSolidBlend[3], 1.0f, 0);
    float depth = kDepthOpen;
    // A mask operation is checked before the count, so a shape that changes the mask is not itself
    // drawn as masked content. The count moves once for each solid draw, so a mask must be removed
    // with as many units as added it.
    if (maskOp == kMaskAdd || maskOp == kMaskRemove)
    {
        rc->ZTest(true, 1, 0, 0);
        rc->Stencil(2, 0, 1);
        if (maskOp == kMaskAdd)
        {
            rc->ZClear(0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
            ++iUseStencil;
            depth = kDepthMasked;
        }
        else
            --iUseStencil;
    }
    else if (iUseStencil > 0)
    {
        rc->ZTest(true, 4, 1, 0);
        depth = kDepthMasked;
    }
    else
        rc->ZTest(false, 2, 0, 0);
    SendTriangles(rc, unit, depth, false);
    // Reads the count as just changed: removing the last mask takes it from 1 to 0 and selects the
    // unmasked stencil state for what follows.
    if (iUseStencil > 0)
        rc->Stencil(1, 2, 0);
    else
        rc->Stencil(1, 0, 0);
    rc->ZTest(true, 2, 0, 0);
}

void VurAuxDraw::DrawTriTiledClipped(ERC* rc, const VurAuxUnit& unit)
{
    EShader* shader = mTextures.GetShader(unit.textureHandle);
    // Leaves before any render state is touched, so a unit without a shader has no effect on later
    // draws.
    if (!shader)
        return;
    BeginDraw(rc);
    shader->Select(rc, 0);
    float depth = kDepthOpen;
    if (iUseStencil > 0)
    {
        // Inside a mask the stencil state is left as earlier draws set it; only the depth test
        // changes.
        rc->ZTest(true, 4, 1, 0);
        depth = kDepthMasked;
    }
    else
    {
        rc->Stencil(0, 3, 0);
        rc->ZTest(false, 2, 0, 0);
    }
    SendTriangles(rc, unit, depth, true);
    rc->ZTest(true, 2, 0, 0);
}

void VurAuxDraw::DrawRenderingUnit(ERC* rc, const VurAuxCharacter* character, int maskOp)
{
    if (!rc || !character)
        return;
    for (const VurAuxUnit& unit : character->units)
    {
        if (!vurgeo::IsDrawn(unit.type))
            continue;
        // Textured shapes added to or taken from a mask only shape it.
        if (vurgeo::IsTextured(unit.type) && maskOp == kMaskNone)
            DrawTriTiledClipped(rc, unit);
        else
            DrawTriSolid(rc, unit, maskOp);
    }
}

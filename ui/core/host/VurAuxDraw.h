// The host's drawing of a movie's shapes: each unit of a character's
// geometry as solid or textured triangles through the render context, in the
// player's vertex matrix and colour transform, and shapes added to or taken
// from the stencil mask.
#pragma once

#include "foundation/math/EMat4.h"
#include "ui/core/host/VurGeoLayout.h"

class ERC;
class EShader;

// The host draws the units as the geometry entry's reader gives them.
using VurAuxUnit = vurgeo::Unit;
using VurAuxCharacter = vurgeo::Character;

// The movies' textures by handle: an index into the table, or -1 for none.
class VurAuxTextureTable
{
public:
    static constexpr int kEntries = 350;

    // The first free entry, now in use; -1 when every one is.
    int Take();
    void Release(int handle);
    bool IsUsed(int handle) const { return IsHandle(handle) && mUsed[handle]; }
    // Null for a handle out of range, free or without a shader.
    EShader* GetShader(int handle) const { return IsUsed(handle) ? mShaders[handle] : nullptr; }
    void SetShader(int handle, EShader* shader)
    {
        if (IsUsed(handle))
            mShaders[handle] = shader;
    }
    static bool IsHandle(int handle) { return handle >= 0 && handle < kEntries; }

private:
    bool mUsed[kEntries] = {};
    EShader* mShaders[kEntries] = {};
};

class VurAuxDraw
{
public:
    // The mask operation of a draw.
    static constexpr int kMaskAdd = 1;
    static constexpr int kMaskRemove = -1;
    static constexpr int kMaskNone = 0;
    // The depths the triangles are given inside and outside a mask.
    static constexpr float kDepthMasked = 10.0f;
    static constexpr float kDepthOpen = 20.0f;
    // Consecutive triangles take these corners of a unit's UV rectangle
    // (left u, top v, right u, bottom v), one pair a vertex.
    static constexpr int kTriangleUVidx[6][2] = {{0, 3}, {0, 1}, {2, 1}, {2, 1}, {2, 3}, {0, 3}};
    // The blend of a solid unit: by the source's alpha over what is there.
    static constexpr int kSolidBlend[4] = {0, 1, 0, 1};

    explicit VurAuxDraw(VurAuxTextureTable& textures) : mTextures(textures) {}

    // Every unit of the character in order; a null character draws nothing.
    void DrawRenderingUnit(ERC* rc, const VurAuxCharacter* character, int maskOp);
    void DrawTriSolid(ERC* rc, const VurAuxUnit& unit, int maskOp);
    void DrawTriTiledClipped(ERC* rc, const VurAuxUnit& unit);

    // The unit's 0xAARRGGBB through the colour transform: red, green, blue,
    // alpha in 0..255, or 0..128 while colours are clamped.
    void GetScaledVertexColor(unsigned int colour, int out[4]) const;

    // The player's 2x3 matrix (a, b, c, d, tx, ty) into its places of the 4x4.
    void SetVertexMatrix(float a, float b, float c, float d, float tx, float ty);
    void VertexMatrixId() { vertexMatrix.Id(); }
    // Both in the player's order: alpha, red, green, blue.
    void SetColourTransform(const float scale[4], const float translate[4]);

    EMat4 vertexMatrix;
    float colourScale[4] = {1, 1, 1, 1};
    float colourTranslate[4] = {0, 0, 0, 0};
    // Open shape masks: counted whether or not anything is drawn.
    int iUseStencil = 0;
    int iUseStencilCCR = 0;
    bool clampVurColorsAt128 = false;
    // Off while the game hides the UI: the states still change.
    bool drawUI = true;

private:
    void BeginDraw(ERC* rc);
    void SendTriangles(ERC* rc, const VurAuxUnit& unit, float depth, bool textured);

    VurAuxTextureTable& mTextures;
};

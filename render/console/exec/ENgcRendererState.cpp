// The commands that change state without drawing: they write wanted values
// into the render-state cache or the renderer's own fields and mark what
// changed, and the next draw's Apply sends them.
#include "render/console/exec/ENgcRenderer.h"
#include "render/console/texture/ENgcTexture.h"
#include "render/context/ERenderTypes.h"

#include <cmath>
#include <cstring>

// RunRecord sends a display-list record through the jump table to its handler, which unpacks
// bytes, a word or a pointer and in several cases passes them to a typed method such as SetTexture
// or SetShader. Hardware state goes into mCache with a modified mark, while inputs of the lighting
// and TEV setup stay in the renderer and raise mLightingDirty or mTevDirty. Order matters:
// ModelMatrixIndex copies from the table that ModelMatrices filled, and SetShader overwrites the
// pass definitions, raster modes, depth and alpha tests left by earlier commands. Stencil and
// SetCoPlanarMode also call GX directly, so part of their effect does not wait for a draw.
float _ngcAlphaTestThresholdMultiplier = 255.0f;

// EMat4 is indexed column first and Mtx row first, so the copy transposes: the translation in
// m[3][0..2] lands in out[0..2][3]. The fourth row is dropped, so this suits affine matrices only.
void EMatToMtx34(const EMat4& m, Mtx out)
{
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 4; ++c)
            out[r][c] = m.m[c][r];
    }
}

// Same transposition as EMatToMtx34, but the fourth row is kept because a projection needs it.
void EMatToMtx44(const EMat4& m, Mtx44 out)
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            out[r][c] = m.m[c][r];
    }
}

namespace
{

// Indexed by the compare byte the recorders store.
constexpr GXCompare kZCompareMap[7] = {GX_NEVER, GX_ALWAYS, GX_LEQUAL, GX_LESS, GX_EQUAL, GX_GEQUAL, GX_GREATER};
// The numbering differs from the depth map, so the two tables cannot be swapped: byte 2 is
// GX_LEQUAL for depth but GX_LESS for alpha. Only this table has an entry 7.
constexpr GXCompare kAlphaCompareMap[8] = {GX_NEVER, GX_ALWAYS, GX_LESS,    GX_LEQUAL,
                                           GX_EQUAL, GX_GEQUAL, GX_GREATER, GX_NEQUAL};

constexpr std::uint32_t kCullBack = 0x2;
constexpr std::uint32_t kCullFront = 0x4;
constexpr std::uint32_t kLightingBits = 0x4008;

enum class ModeOp
{
    Enable,
    Disable,
    Set
};

// The cull mode each command derives from the two cull bits of the new word.
int CullMode(ModeOp op, std::uint32_t word)
{
    const bool back = (word & kCullBack) != 0;
    const bool front = (word & kCullFront) != 0;
    // The result depends on the command as well as on the word. With both bits set, a disable
    // gives no culling and the other two cull everything; with 0x4 alone, an enable gives
    // GX_CULL_FRONT and a set or disable gives GX_CULL_BACK.
    if (back && front)
        return op == ModeOp::Disable ? GX_CULL_NONE : GX_CULL_ALL;
    if (front)
        return op == ModeOp::Enable ? GX_CULL_FRONT : GX_CULL_BACK;
    if (back)
        return op == ModeOp::Enable ? GX_CULL_BACK : GX_CULL_FRONT;
    return GX_CULL_NONE;
}

// A float screen coordinate as the scissor's unsigned value: negative and
// unrepresentable values become 0.
std::uint32_t ScissorValue(float f)
{
    // Written as a negated comparison so that NaN also ends here; converting NaN to an integer is
    // undefined.
    if (!(f > 0.0f))
        return 0;
    // This is the largest float below 2^32. From here up, infinity included, the result is pinned
    // to the same number as an integer, since a cast from 2^32 or more would be undefined.
    if (f >= 4294967040.0f)
        return 0xFFFFFF00u;
    return static_cast<std::uint32_t>(f);
}

// The inverse transpose of the rotation part; the translation column is
// cleared. A singular matrix leaves the identity.
void InverseTranspose(const Mtx m, Mtx out)
{
    // All nine elements are read before out is written, so m and out may be the same matrix.
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
    // Expansion along the first row, which reuses the three cofactors needed for the result
    // anyway.
    const float det = a * c00 + b * c01 + c * c02;
    std::memset(out, 0, sizeof(Mtx));
    // An infinite or NaN determinant is treated like a singular one, so it never reaches the
    // division.
    if (det == 0.0f || !std::isfinite(det))
    {
        out[0][0] = out[1][1] = out[2][2] = 1.0f;
        return;
    }
    // For a rotation part of diag(2, 1, 1), c00 is 1 and the determinant 2, so out[0][0] becomes
    // 0.5 and the other diagonal elements stay 1.
    const float k = 1.0f / det;
    // (M^-1)^T is the cofactor matrix over the determinant.
    out[0][0] = c00 * k;
    out[0][1] = c01 * k;
    out[0][2] = c02 * k;
    out[1][0] = (c * h - b * i) * k;
    out[1][1] = (a * i - c * g) * k;
    out[1][2] = (b * g - a * h) * k;
    out[2][0] = (b * f - c * e) * k;
    out[2][1] = (c * d - a * f) * k;
    out[2][2] = (a * e - b * d) * k;
}

} // namespace

void ENgcRenderer::RunRecord(EDLEntry* record)
{
    // The op indexes both mRuns and the jump table, so it must be checked before either is used.
    if (!record || record->op >= kDLOpCount)
        return;
    // While the handler runs, mpCurrent points just past this record. The old position is put back
    // afterwards, so a handler's own changes to mpCurrent do not outlast the call.
    EDLEntry* resume = mpCurrent;
    mpCurrent = record + 1;
    ++mRuns[record->op];
    (this->*m_jumpTable[record->op])(record);
    mpCurrent = resume;
}

// Viewport and scissor ----------------------------------------------------------

void ENgcRenderer::Viewport(EDLEntry* e)
{
    const EViewport* v = e->Ptr<EViewport>(4);
    if (!v)
        return;
    // The half height is negative for a y-down screen, which makes the
    // height positive.
    const float sx = v->scale.x, sy = v->scale.y;
    // An offset of (320, 240) with a scale of (320, -240) gives left 0, top 0, width 640 and
    // height 480.
    SetViewport(v->offset.x - sx, v->offset.y + sy, 2.0f * sx, -2.0f * sy);
}

void ENgcRenderer::SetViewport(float left, float top, float width, float height)
{
    mCache.viewport = ENgcRSViewport{left, top, width, height, 0.0f, 1.0f};
    mCache.SetModified(ENgcRenderStateCache::kViewport);
}

void ENgcRenderer::Scissor(EDLEntry* e)
{
    const TRect<float>* r = e->Ptr<TRect<float>>(4);
    if (!r)
    {
        // No rectangle is what the recorder's null means: scissor off.
        mCache.scissor = ENgcRSScissor{0, 0, mRenderMode.fbWidth, mRenderMode.efbHeight};
    }
    else
    {
        const float left = (*r)[0], top = (*r)[1], right = (*r)[2], bottom = (*r)[3];
        // The third and fourth values are sizes, not edges: left 10, top 20, right 100, bottom 80
        // gives 10, 20, 92, 62. A right edge more than 2 short of the left gives width 0.
        mCache.scissor = ENgcRSScissor{ScissorValue(left), ScissorValue(top), ScissorValue(right - left + 2.0f),
                                       ScissorValue(bottom - top + 2.0f)};
    }
    mCache.SetModified(ENgcRenderStateCache::kScissor);
}

// Matrices ---------------------------------------------------------------------

void ENgcRenderer::ModelMatrices(EDLEntry* e)
{
    ModelMatrices(e->Ptr<const EMat4>(4), e->b1);
}

void ENgcRenderer::ModelMatrices(const EMat4* m, int n)
{
    // The count byte reaches 255; the table holds 248.
    if (n < 0)
        n = 0;
    if (n > kMaxModelMatrices)
        n = kMaxModelMatrices;
    mModelMatrixCount = n;
    // A null pointer changes the count and leaves the table's contents alone. Filling the table
    // does not touch the matrices already copied into mCache.modelMtx; those change when
    // ModelMatrixIndex runs again.
    if (m)
    {
        for (int i = 0; i < n; ++i)
            mModelMatrices[i] = m[i];
    }
    mTevDirty = true;
}

void ENgcRenderer::ModelMatrixIndices(EDLEntry* e)
{
    for (int k = 0; k < 4; ++k)
        ModelMatrixIndex(k, static_cast<int>(e->WordByte(k)));
}

void ENgcRenderer::ModelMatrixIndex(int slot, int index)
{
    if (slot < 0 || slot > 3)
        return;
    // 254 and 255 both select the identity rather than a table entry. Any other index outside the
    // table leaves the slot unchanged and marks nothing.
    if (index == 254 || index == 255)
        MTXIdentity(mCache.modelMtx[slot]);
    else if (index >= 0 && index < kMaxModelMatrices)
        EMatToMtx34(mModelMatrices[index], mCache.modelMtx[slot]);
    else
        return;
    mCache.SetModified(ENgcRenderStateCache::kModelMtx);
    mTevDirty = true;
}

void ENgcRenderer::ViewMatrix(EDLEntry* e)
{
    const EMat4* m = e->Ptr<const EMat4>(4);
    if (!m)
        return;
    EMatToMtx34(*m, mCache.viewMtx);
    // Derived from the view matrix just converted, so it has to follow that copy; the two must
    // change together.
    InverseTranspose(mCache.viewMtx, mInvTransposeView);
    mCache.SetModified(ENgcRenderStateCache::kViewMtx);
    mLightingDirty = true;
}

void ENgcRenderer::ProjectionMatrix(EDLEntry* e)
{
    const EMat4* m = e->Ptr<const EMat4>(4);
    if (!m)
        return;
    EMatToMtx44(*m, ENgcRenderStateCache::projMtx);
    // The fog reads the clip planes back out of the projection.
    mProjNear = m->m[3][2] / (m->m[2][2] - 1.0f);
    // For a near plane of 1 and a far plane of 101, m[2][2] is -0.01 and m[3][2] is -1.01: near is
    // -1.01 / -1.01 = 1 and far is -1.01 / -0.01 = 101. The formulas hold for a perspective matrix
    // with this depth mapping.
    mProjFar = m->m[3][2] / m->m[2][2];
    mCache.projectionMode = ENgcRenderStateCache::kPerspective;
    mCache.SetModified(ENgcRenderStateCache::kProjection);
}

void ENgcRenderer::WindowMatrix(EDLEntry* e)
{
    if (const EMat4* m = e->Ptr<const EMat4>(4))
        mWindowMatrix = *m;
}

void ENgcRenderer::TextureMatrix(EDLEntry* e)
{
    const EMat4* m = e->Ptr<const EMat4>(4);
    if (!m)
        return;
    // The source and stage bytes are not read: the matrix is stage 0's.
    EMatToMtx34(*m, mCache.texMtx[0]);
    if (mShadow)
    {
        Mtx product;
        // The product applies the model matrix first and the texture matrix second. It uses slot 0
        // as it stands now, so the model matrix has to be selected before this command.
        MTXConcat(mCache.texMtx[0], mCache.modelMtx[0], product);
        std::memcpy(mCache.texMtx[0], product, sizeof(Mtx));
    }
    mCache.SetModified(ENgcRenderStateCache::kTexMtx);
}

// Textures ---------------------------------------------------------------------

void ENgcRenderer::Texture(EDLEntry* e)
{
    SetTexture(e->Ptr<ETexture>(4), e->b1);
}

// Returns the first texture index the stage uses, or -1 when the stage is out of range or is being
// emptied.
int ENgcRenderer::SetTexture(ETexture* texture, int stage)
{
    if (stage < 0 || stage > 1)
        return -1;
    // The outgoing texture is released before the slot is overwritten. An empty slot, or a texture
    // of another kind, fails the cast and needs no unlock.
    if (auto* held = dynamic_cast<ENgcTexture*>(mLayerTextures[stage]))
        held->Unlock();
    mTevDirty = true;
    // The count moves only when a stage goes from empty to filled or back; swapping one texture
    // for another leaves it alone.
    if (texture && !mLayerTextures[stage])
        ++mStagesWithTexture;
    else if (!texture && mLayerTextures[stage] && mStagesWithTexture > 0)
        --mStagesWithTexture;
    mLayerTextures[stage] = texture;
    mVertexBlend = false;
    if (!texture)
        return -1;
    // A texture can take several texture indices, so stage 1 starts after those of stage 0: if
    // stage 0 reports 2, the base is 2. It is worked out from what is bound now, so stage 0 has to
    // be set first.
    int base = 0;
    for (int below = 0; below < stage; ++below)
    {
        if (ETexture* t = mLayerTextures[below])
        {
            const auto* ngc = dynamic_cast<const ENgcTexture*>(t);
            base += ngc ? ngc->GetTEXCount() : 1;
        }
    }
    if (auto* ngc = dynamic_cast<ENgcTexture*>(texture))
    {
        ngc->Lock();
        ngc->Select(stage, base);
    }
    return base;
}

// Mode words -------------------------------------------------------------------

void ENgcRenderer::EnableGeometryModes(EDLEntry* e)
{
    mCache.SetModified();
    const std::uint32_t old = mCache.geometryModes;
    // The old word is compared with the command's word, not with the result. Every real change of
    // a lighting bit is caught, but an unchanged one may also mark the lighting: enabling 0x2
    // while 0x8 is set does so.
    if ((old ^ e->Word()) & kLightingBits)
        mLightingDirty = true;
    mCache.geometryModes = old | e->Word();
    mCache.cullMode = CullMode(ModeOp::Enable, mCache.geometryModes);
    mTevDirty = true;
}

void ENgcRenderer::DisableGeometryModes(EDLEntry* e)
{
    mCache.SetModified();
    const std::uint32_t old = mCache.geometryModes;
    if ((old ^ e->Word()) & kLightingBits)
        mLightingDirty = true;
    // The recorder stores the complement of the bits to clear.
    mCache.geometryModes = old & e->Word();
    mCache.cullMode = CullMode(ModeOp::Disable, mCache.geometryModes);
    mTevDirty = true;
}

void ENgcRenderer::SetGeometryModes(EDLEntry* e)
{
    mCache.SetModified();
    const std::uint32_t old = mCache.geometryModes;
    if ((old ^ e->Word()) & kLightingBits)
        mLightingDirty = true;
    mCache.geometryModes = e->Word();
    mCache.cullMode = CullMode(ModeOp::Set, mCache.geometryModes);
    mTevDirty = true;
}

void ENgcRenderer::EnableRasterModes(EDLEntry* e)
{
    mCache.rasterModes |= e->Word();
    mCache.SetModified(ENgcRenderStateCache::kPixel);
}

void ENgcRenderer::DisableRasterModes(EDLEntry* e)
{
    // The word is a mask of the bits to keep: to clear 0x10 it must arrive as 0xFFFFFFEF.
    mCache.rasterModes &= e->Word();
    mCache.SetModified(ENgcRenderStateCache::kPixel);
}

void ENgcRenderer::SetRasterModes(EDLEntry* e)
{
    mCache.rasterModes = e->Word();
    mCache.SetModified(ENgcRenderStateCache::kPixel);
}

// Material, tests and blends -----------------------------------------------------

void ENgcRenderer::Material(EDLEntry* e)
{
    if (const EMaterial* m = e->Ptr<const EMaterial>(4))
    {
        mMaterial = *m;
        mLightingDirty = true;
    }
}

void ENgcRenderer::ZTest(EDLEntry* e)
{
    mDepthTest[0] = e->b1;
    mDepthTest[1] = e->b2;
    mDepthTest[2] = e->b3;
    // The raw bytes above are stored even for a compare value outside the map; the cached depth
    // mode then stays as it was.
    if (e->b2 >= std::size(kZCompareMap))
        return;
    // Byte 3 set means no depth writes.
    mCache.SetZMode(e->b1 != 0, kZCompareMap[e->b2], e->b3 == 0);
}

void ENgcRenderer::AlphaTest(EDLEntry* e)
{
    if (e->b1 != 0)
    {
        if (e->b2 >= std::size(kAlphaCompareMap))
            return;
        // The second comparison passes everything, so under AND the first one alone decides.
        mCache.SetAlphaCompare(kAlphaCompareMap[e->b2], e->b3, GX_AOP_AND, GX_ALWAYS, 0);
        // Depth is compared after texturing here; otherwise a pixel that the alpha test rejects
        // could already have written its depth.
        mCache.SetZCompLoc(false);
    }
    else
    {
        mCache.SetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
        mCache.SetZCompLoc(true);
    }
}

void ENgcRenderer::SetCombineMode(EDLEntry* e)
{
    const unsigned int pass = e->Short();
    if (pass > 1)
        return;
    const auto mode = static_cast<std::uint8_t>(e->Word());
    // An unchanged mode leaves mTevDirty alone and so asks for no new TEV setup.
    if (mPassDefs[pass].byteA != mode)
    {
        mPassDefs[pass].byteA = mode;
        mTevDirty = true;
    }
}

void ENgcRenderer::SetBlendMode(EDLEntry* e)
{
    // Both values share one word and go to pass 0: a word of 0x8005 gives blend mode 5 and alpha
    // level 0x80.
    mPassDefs[0].blendMode = static_cast<std::uint8_t>(e->Word());
    mPassDefs[0].alphaLevel = static_cast<std::uint8_t>(e->Word() >> 8);
    mTevDirty = true;
}

void ENgcRenderer::Stencil(EDLEntry* e)
{
    LightAndTevSetup();
    // Destination alpha is written straight to the processor, around the
    // cache.
    const std::uint8_t value = e->b3 == 1 ? 64 : 0;
    // Byte 1 picks the channels that are written: 0 for colour and alpha, 1 for colour only, 2 for
    // alpha only. Other values leave the write masks and the destination alpha setting as they
    // were.
    switch (e->b1)
    {
    case 0:
        GXSetColorUpdate(true);
        GXSetAlphaUpdate(true);
        GXSetDstAlpha(true, value);
        break;
    case 1:
        GXSetColorUpdate(true);
        GXSetAlphaUpdate(false);
        GXSetDstAlpha(true, value);
        break;
    case 2:
        GXSetColorUpdate(false);
        GXSetAlphaUpdate(true);
        GXSetDstAlpha(true, value);
        break;
    default:
        break;
    }
    // Modes 1 and 2 mix by the alpha already in the frame buffer. Where 64 was written, about a
    // quarter, mode 1 takes roughly 75% source and 25% destination, and mode 2 the reverse. Unlike
    // the write masks, this goes through the cache.
    switch (e->b2)
    {
    case 0:
        mCache.SetBlendMode(GX_BL_ONE, GX_BL_ZERO);
        break;
    case 1:
        mCache.SetBlendMode(GX_BL_INVDSTALPHA, GX_BL_DSTALPHA);
        break;
    case 2:
        mCache.SetBlendMode(GX_BL_DSTALPHA, GX_BL_INVDSTALPHA);
        break;
    default:
        break;
    }
}

// The shader and its passes --------------------------------------------------------

void ENgcRenderer::Shader(EDLEntry* e)
{
    SetShader(e->Ptr<EShader>(4), e->b1);
}

void ENgcRenderer::SetShader(EShader* shader, unsigned int flags)
{
    (void)flags;
    if (!shader)
        return;
    mpCurrentShader = shader;
    const EShaderDef& def = shader->GetDef();
    constexpr std::uint32_t kLit = 0x8;
    if (def.word2 & kLit)
    {
        const EMaterial& m = def.material;
        // The material is replaced, and the lighting marked, only when one of its two colours
        // differs from the current one.
        if (std::memcmp(m.colour0, mMaterial.colour0, sizeof(m.colour0)) != 0 ||
            std::memcmp(m.colour1, mMaterial.colour1, sizeof(m.colour1)) != 0)
        {
            mLightingDirty = true;
            mMaterial = m;
        }
        mLightingOn = true;
    }
    else
    {
        mLightingOn = false;
    }
    // The renderer holds two passes.
    int layers = def.passCount;
    if (layers > 2)
        layers = 2;
    // The declared pass count is also held to the passes actually present, so the copy below
    // cannot index past the end.
    if (layers > static_cast<int>(def.passes.size()))
        layers = static_cast<int>(def.passes.size());
    mLayerCount = layers;
    // These are copies: SetCombineMode and SetBlendMode edit them without touching the shader's
    // definition, and the next SetShader discards those edits.
    for (int i = 0; i < layers; ++i)
        mPassDefs[i] = def.passes[static_cast<std::size_t>(i)];
    // Has to follow the copy above, because it reads mPassDefs[0].
    SetShaderPass(0);
    for (int i = 0; i < layers; ++i)
    {
        EMat4& t = mLayerTextureMatrices[i];
        // Starting from the identity drops the previous shader's matrix. The steps below cannot be
        // reordered freely, since scaling and translation do not commute.
        t.Id();
        const float* scroll = shader->GetScrollOffset(i);
        // Scrolling needs both the pass option and an offset from the shader; a null offset is
        // skipped.
        if ((mPassDefs[i].option & EShaderRenderPassDef::kOptionScrolls) && scroll)
            t.Translate(EVec3(scroll[0], scroll[1], 0.0f));
        t.PreTranslate(EVec3(mPassDefs[i].vectorC[0], mPassDefs[i].vectorC[1], 0.0f));
        t.PreScale(EVec3(mPassDefs[i].vectorB[0], mPassDefs[i].vectorB[1], 1.0f));
    }
    mTevDirty = true;
}

void ENgcRenderer::SetShaderPass(int layer)
{
    if (layer < 0 || layer > 1)
        return;
    const EShaderRenderPassDef& pass = mPassDefs[layer];
    // Replaces the whole word, so bits set by earlier raster mode commands are lost.
    mCache.rasterModes = pass.passFlags;
    mCache.SetModified(ENgcRenderStateCache::kPixel);
    constexpr std::uint8_t kAlphaTest = 0x04, kDepthCompare = 0x08, kDepthWrite = 0x10;
    // GX_EQUAL limits a coplanar surface to pixels whose stored depth it matches exactly.
    const GXCompare depth = mCoPlanarMode && !mCoPlanarMask ? GX_EQUAL : GX_LEQUAL;
    mCache.SetZMode((pass.option & kDepthCompare) != 0, depth, (pass.option & kDepthWrite) != 0);
    if (pass.option & kAlphaTest)
    {
        const float scaled = pass.alphaThreshold * _ngcAlphaTestThresholdMultiplier;
        // Clamping to a billion either way keeps the cast to int defined, and a threshold that is
        // not finite counts as 0. A threshold of 0.5 gives 127.5 and so 127. The last cast keeps
        // the low byte, so only products from 0 to 255 come through unchanged.
        auto ref = static_cast<std::uint8_t>(
            std::isfinite(scaled) ? static_cast<int>(std::fmax(std::fmin(scaled, 1e9f), -1e9f)) : 0);
        // A threshold just above 0 still rejects fully clear pixels.
        if (pass.alphaThreshold > 0.0f && ref == 0)
            ref = 1;
        // The comparison includes the reference itself: a threshold of 0.002 scales to 0.51, is
        // raised to 1, and alpha 1 still passes.
        mCache.SetAlphaCompare(GX_GEQUAL, ref, GX_AOP_AND, GX_ALWAYS, 0);
        mCache.SetZCompLoc(false);
    }
    else
    {
        mCache.SetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
        mCache.SetZCompLoc(true);
    }
}

void ENgcRenderer::SetCoPlanarMode(bool on)
{
    // Kept for SetShaderPass, which picks the depth comparison from it; the cached depth mode does
    // not change until a pass is set again, while the GX call acts at once.
    mCoPlanarMode = on;
    GXSetCoPlanar(on);
}

/*
 * Holds the wanted GX pipeline state beside a copy of what was last sent, so that redundant GX
 * calls are left out. Setters write the wanted side and mark a group in mDirty, with finer bits in
 * mTevDirty and mLightingDirty. Apply compares the two sides and sends the differences, or hands
 * over to Reset when mDirty equals kInvalid; both end in Finish, which clears the marks. The save
 * and restore stacks and the projection matrices are static, so instances share them, and a
 * restored value reaches GX only through a later Apply.
 */
#include "render/console/state/ENgcRenderStateCache.h"

#include "foundation/text/Printf.h"

#include <cstring>

namespace
{
// Stage i owns bit i of mTevDirty, so the sixteen entries fill exactly the 0xFFFF mask that Apply
// tests before looking at single stages.
constexpr std::uint32_t kTevFlagMap[16] = {1u << 0,  1u << 1,  1u << 2,  1u << 3, 1u << 4,  1u << 5,
                                           1u << 6,  1u << 7,  1u << 8,  1u << 9, 1u << 10, 1u << 11,
                                           1u << 12, 1u << 13, 1u << 14, 1u << 15};
// Channels take bits 8 to 11 of mLightingDirty. The lights take 1 << index from bit 0 in the same
// word, so the two ranges must not meet.
constexpr std::uint32_t kLightFlagMap[4] = {0x100, 0x200, 0x400, 0x800};

// The attributes the cache compares and sends, in the order they are sent.
constexpr GXAttr kSentAttrs[10] = {GX_VA_PNMTXIDX, GX_VA_POS,  GX_VA_NRM,  GX_VA_CLR0, GX_VA_TEX0,
                                   GX_VA_TEX1,     GX_VA_TEX2, GX_VA_TEX3, GX_VA_TEX4, GX_VA_TEX5};

constexpr GXPosNrmMtx kPaletteSlots[4] = {GX_PNMTX0, GX_PNMTX1, GX_PNMTX2, GX_PNMTX3};

bool ColourEqual(GXColor a, GXColor b)
{
    return GXColorEqual(a, b);
}

void CopyMtx(Mtx dst, const Mtx src)
{
    std::memcpy(dst, src, sizeof(Mtx));
}

// Each misuse of a stack is told once: callers that lose their pairing tend
// to do it every frame.
void ReportOnce(bool& told, const char* what, int depth)
{
    if (told)
        return;
    told = true;
    Printf("ENgcRenderStateCache: %s (stack depth %d); ignored\n", what, depth);
}

// One flag for each kind of misuse, so that reporting one does not silence the others.
bool sToldStateOverflow = false;
bool sToldStateUnderflow = false;
bool sToldViewportOverflow = false;
bool sToldViewportUnderflow = false;
} // namespace

// Apply watches projectionMode and the kProjection mark, not the contents of these matrices, so
// whoever writes one in place has to mark kProjection as well.
Mtx44 ENgcRenderStateCache::rectOrthoMtx;
Mtx44 ENgcRenderStateCache::screenOrthoMtx;
Mtx44 ENgcRenderStateCache::projMtx;
ENgcRenderStateCache::StateEntry ENgcRenderStateCache::s_stateStack[kStateStackDepth];
int ENgcRenderStateCache::s_stackPos = 0;
ENgcRenderStateCache::ViewportEntry ENgcRenderStateCache::s_viewportStack[kViewportStackDepth];
int ENgcRenderStateCache::s_vpStackPos = 0;

void MTXIdentity(Mtx m)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = r == c ? 1.0f : 0.0f;
}

void MTXConcat(const Mtx a, const Mtx b, Mtx ab)
{
    // The product is built in a local, so ab may be the same matrix as a or b.
    Mtx out;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            float v = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
            // The fourth row, which a Mtx does not store, counts as 0 0 0 1, so only the last
            // column picks up the translation of a. With identity rotations, an x offset of 5 in a
            // and 2 in b gives 1 * 2 + 5 = 7.
            if (c == 3)
                v += a[r][3];
            out[r][c] = v;
        }
    }
    std::memcpy(ab, out, sizeof(Mtx));
}

// Builds an orthographic projection with the GX depth range of -1 to 0. Opposite bounds must
// differ, since each difference is a divisor. With left 0 and right 640, x = 0 gives -1 and x =
// 640 gives 2 - 1 = 1; z = -nearZ gives -1 and z = -farZ gives 0.
void C_MTXOrtho(Mtx44 m, float top, float bottom, float left, float right, float nearZ, float farZ)
{
    std::memset(m, 0, sizeof(Mtx44));
    m[0][0] = 2.0f / (right - left);
    m[0][3] = -(right + left) / (right - left);
    m[1][1] = 2.0f / (top - bottom);
    m[1][3] = -(top + bottom) / (top - bottom);
    m[2][2] = -1.0f / (farZ - nearZ);
    m[2][3] = -farZ / (farZ - nearZ);
    m[3][3] = 1.0f;
}

// Leaves out rasSwap and texSwap, which go out through their own GX call under kTevSwap. A field
// added to SendStage has to be added here too, or Apply will not notice that it changed.
bool ENgcRSTevStage::SameOrderInputsAndOps(const ENgcRSTevStage& o) const
{
    for (int i = 0; i < 4; ++i)
    {
        if (colorIn[i] != o.colorIn[i] || alphaIn[i] != o.alphaIn[i])
            return false;
    }
    return texCoord == o.texCoord && texMap == o.texMap && channel == o.channel && colorOp == o.colorOp &&
           colorBias == o.colorBias && colorScale == o.colorScale && colorClamp == o.colorClamp &&
           colorOut == o.colorOut && alphaOp == o.alphaOp && alphaBias == o.alphaBias && alphaScale == o.alphaScale &&
           alphaClamp == o.alphaClamp && alphaOut == o.alphaOut;
}

ENgcRenderStateCache::ENgcRenderStateCache()
{
    for (Mtx& m : modelMtx)
        MTXIdentity(m);
    MTXIdentity(viewMtx);
    MTXIdentity(combinedMtx);
    for (int i = 0; i < 2; ++i)
    {
        MTXIdentity(texMtx[i]);
        MTXIdentity(postMtx[i]);
        MTXIdentity(mAppliedTexMtx[i]);
        MTXIdentity(mAppliedPostMtx[i]);
    }
}

void ENgcRenderStateCache::ResetStacks()
{
    s_stackPos = 0;
    s_vpStackPos = 0;
}

bool ENgcRenderStateCache::MtxEqual(const Mtx a, const Mtx b)
{
    // The comparison is exact, so the smallest change counts. A NaN differs even from itself, so a
    // matrix holding one is sent again whenever its group is marked.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            if (a[r][c] != b[r][c])
                return false;
    return true;
}

void ENgcRenderStateCache::GXSetViewportv(const ENgcRSViewport& v)
{
    GXSetViewport(v.left, v.top, v.width, v.height, v.nearZ, v.farZ);
}

// Setters --------------------------------------------------------------------

void ENgcRenderStateCache::SetVtxDesc(GXAttr attr, GXAttrType type)
{
    // An attribute past the table is dropped. One that is inside it but not in kSentAttrs is
    // stored, yet takes no part in comparing or sending.
    if (attr < GX_VA_MAX_ATTR)
        mVtxDesc[attr] = type;
    SetModified(kVtxDesc);
}

void ENgcRenderStateCache::ClearVtxDesc()
{
    for (GXAttr attr : kSentAttrs)
        mVtxDesc[attr] = GX_NONE;
    SetModified(kVtxDesc);
}

void ENgcRenderStateCache::SetCurrentMtx(GXPosNrmMtx slot)
{
    mCurrentMtx = slot;
    SetModified();
}

void ENgcRenderStateCache::SetTevOrder(int stage, GXTexCoordID coord, GXTexMapID map, GXChannelID channel)
{
    // A stage out of range is ignored without a message, as in the other stage setters.
    if (stage < 0 || stage >= kStages)
        return;
    ENgcRSTevStage& s = mStages[stage];
    s.texCoord = coord;
    s.texMap = map;
    s.channel = channel;
    // Two marks are needed: kTev lets Apply enter the TEV block, and the stage bit picks the
    // stage. Stage 3, for example, sets bit 3, or 0x8.
    mTevDirty |= kTevFlagMap[stage];
    SetModified(kTev);
}

void ENgcRenderStateCache::SetTevColorIn(int stage, GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d)
{
    if (stage < 0 || stage >= kStages)
        return;
    ENgcRSTevStage& s = mStages[stage];
    s.colorIn[0] = a;
    s.colorIn[1] = b;
    s.colorIn[2] = c;
    s.colorIn[3] = d;
    mTevDirty |= kTevFlagMap[stage];
    SetModified(kTev);
}

void ENgcRenderStateCache::SetTevAlphaIn(int stage, GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d)
{
    if (stage < 0 || stage >= kStages)
        return;
    ENgcRSTevStage& s = mStages[stage];
    s.alphaIn[0] = a;
    s.alphaIn[1] = b;
    s.alphaIn[2] = c;
    s.alphaIn[3] = d;
    mTevDirty |= kTevFlagMap[stage];
    SetModified(kTev);
}

void ENgcRenderStateCache::SetTevColorOp(int stage, GXTevOp op, GXTevBias bias, GXTevScale scale, bool clamp,
                                         GXTevRegID out)
{
    if (stage < 0 || stage >= kStages)
        return;
    ENgcRSTevStage& s = mStages[stage];
    s.colorOp = op;
    s.colorBias = bias;
    s.colorScale = scale;
    s.colorClamp = clamp ? 1 : 0;
    s.colorOut = out;
    mTevDirty |= kTevFlagMap[stage];
    SetModified(kTev);
}

void ENgcRenderStateCache::SetTevAlphaOp(int stage, GXTevOp op, GXTevBias bias, GXTevScale scale, bool clamp,
                                         GXTevRegID out)
{
    if (stage < 0 || stage >= kStages)
        return;
    ENgcRSTevStage& s = mStages[stage];
    s.alphaOp = op;
    s.alphaBias = bias;
    s.alphaScale = scale;
    s.alphaClamp = clamp ? 1 : 0;
    s.alphaOut = out;
    mTevDirty |= kTevFlagMap[stage];
    SetModified(kTev);
}

void ENgcRenderStateCache::SetTevOutReg(int stage, GXTevRegID reg)
{
    if (stage < 0 || stage >= kStages)
        return;
    mStages[stage].colorOut = reg;
    mStages[stage].alphaOut = reg;
    mTevDirty |= kTevFlagMap[stage];
    SetModified(kTev);
}

void ENgcRenderStateCache::SetTevSwapMode(int stage, GXTevSwapSel ras, GXTevSwapSel tex)
{
    if (stage < 0 || stage >= kStages)
        return;
    mStages[stage].rasSwap = ras;
    mStages[stage].texSwap = tex;
    // One mark serves the swaps of all stages; Apply finds the changed ones by comparing. No stage
    // bit is needed, as SendStage does not send swaps.
    mTevDirty |= kTevSwap;
    SetModified(kTev);
}

void ENgcRenderStateCache::SetNumTevStages(unsigned char count)
{
    mTevStageCount = count;
    SetModified(kTev);
}

void ENgcRenderStateCache::SetChanCtrl(int channel, bool enable, GXColorSrc ambSrc, GXColorSrc matSrc,
                                       std::uint32_t lightMask, GXDiffuseFn diffFn, GXAttnFn attnFn)
{
    if (channel < 0 || channel >= kChannels)
        return;
    mChannels[channel] =
        ENgcRSChanCtrl{static_cast<std::uint8_t>(enable ? 1 : 0), ambSrc, matSrc, lightMask, diffFn, attnFn};
    // Apply sends a channel on this bit alone, without comparing, so setting the same values again
    // still costs a GX call.
    mLightingDirty |= kLightFlagMap[channel];
    SetModified(kLighting);
}

void ENgcRenderStateCache::SetChanAmbColor(GXColor colour)
{
    mAmbient = colour;
    mLightingDirty |= kAmbient;
    SetModified(kLighting);
}

void ENgcRenderStateCache::SetChanMatColor(GXColor colour)
{
    mMaterial = colour;
    mLightingDirty |= kMaterial;
    SetModified(kLighting);
}

void ENgcRenderStateCache::LoadLightObjImm(const GXLightObj& light, int index)
{
    if (index < 0 || index >= kLights)
        return;
    // The light is held here until the next Apply. The bit for light 2 is 4, which is also the id
    // GX uses for it.
    mLights[index] = light;
    mLightingDirty |= 1u << index;
    SetModified(kLighting);
}

void ENgcRenderStateCache::SetBlendMode(GXBlendMode mode, GXBlendFactor src, GXBlendFactor dst, GXLogicOp logic)
{
    // The mode is kept even while blending is switched off: SendBlend sends it only when
    // kRasterBlend is set in rasterModes.
    mBlend = ENgcRSBlendMode{mode, src, dst, logic};
    SetModified(kPixel);
}

void ENgcRenderStateCache::SetBlendMode(GXBlendFactor src, GXBlendFactor dst)
{
    SetBlendMode(GX_BM_BLEND, src, dst, GX_LO_CLEAR);
}

void ENgcRenderStateCache::SetZMode(unsigned char enable, GXCompare function, unsigned char update)
{
    mZMode = ENgcRSZMode{enable, function, update};
    SetModified(kPixel);
}

void ENgcRenderStateCache::SetZCompLoc(unsigned char beforeTexturing)
{
    mAlphaCompare.zCompLoc = beforeTexturing;
    SetModified(kPixel);
}

void ENgcRenderStateCache::SetAlphaCompare(GXCompare comp0, unsigned char ref0, GXAlphaOp op, GXCompare comp1,
                                           unsigned char ref1)
{
    mAlphaCompare.comp0 = comp0;
    mAlphaCompare.ref0 = ref0;
    mAlphaCompare.op = op;
    mAlphaCompare.comp1 = comp1;
    mAlphaCompare.ref1 = ref1;
    SetModified(kPixel);
}

// Set-up ---------------------------------------------------------------------

void ENgcRenderStateCache::InitMatrices()
{
    for (Mtx& m : modelMtx)
        MTXIdentity(m);
    MTXIdentity(viewMtx);
    for (int i = 0; i < 2; ++i)
    {
        MTXIdentity(texMtx[i]);
        MTXIdentity(postMtx[i]);
    }
    SetModified(kModelMtx | kViewMtx | kTexMtx | kPostMtx);
}

void ENgcRenderStateCache::ClearLightingState()
{
    mAmbient = GXColor{};
    mMaterial = GXColor{};
    for (ENgcRSChanCtrl& c : mChannels)
        c = ENgcRSChanCtrl{0, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_SPEC};
    for (GXLightObj& l : mLights)
    {
        l = GXLightObj{};
        std::memset(l.angleAttn, 0, sizeof(l.angleAttn));
        std::memset(l.distAttn, 0, sizeof(l.distAttn));
    }
}

void ENgcRenderStateCache::InitToDefaults(unsigned short width, unsigned short height)
{
    InitMatrices();
    ClearLightingState();
    Invalidate();
    ClearVtxDesc();

    SetVtxDesc(GX_VA_POS, GX_DIRECT);
    SetVtxDesc(GX_VA_NRM, GX_DIRECT);
    SetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    SetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    SetVtxDesc(GX_VA_TEX1, GX_NONE);

    geometryModes = 0;
    rasterModes = 0;
    SetModified(kPixel);

    SetBlendMode(GX_BM_NONE, GX_BL_ZERO, GX_BL_ZERO, GX_LO_CLEAR);
    SetAlphaCompare(GX_ALWAYS, 0, GX_AOP_OR, GX_ALWAYS, 0);
    SetZCompLoc(1);

    SetChanAmbColor(GXColor{0, 0, 0, 0});
    SetChanMatColor(GXColor{0, 0, 0, 0});
    for (int c = 0; c < kChannels; ++c)
        SetChanCtrl(c, false, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_CLAMP, GX_AF_NONE);

    SetNumTevStages(1);
    for (int s = 0; s < kStages; ++s)
    {
        SetTevSwapMode(s, GX_TEV_SWAP0, GX_TEV_SWAP0);
        SetTevOrder(s, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
        // Zero for a, b and c leaves only d, so with add, no bias and a scale of 1 each stage
        // passes on the rasterised colour. The alpha set-up below does the same with the
        // rasterised alpha.
        SetTevColorIn(s, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
        SetTevAlphaIn(s, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
        SetTevColorOp(s, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
        SetTevAlphaOp(s, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    }

    // One generator is in use, but all are filled in: generator i passes on texture coordinate i
    // through the identity matrix. The cast counts on the GX_TG_TEX values being consecutive.
    texGenCount = 1;
    for (int i = 0; i < kGenerators; ++i)
        texGens[i] = ENgcRSTexCoordGen{static_cast<GXTexCoordID>(i),
                                       GX_TG_MTX2x4,
                                       static_cast<GXTexGenSrc>(GX_TG_TEX0 + i),
                                       GX_IDENTITY,
                                       0,
                                       GX_PTIDENTITY,
                                       0};

    SetZMode(1, GX_LEQUAL, 1);
    cullMode = GX_CULL_NONE;

    // Covers the whole screen and the full depth range: 640 by 480 gives 0, 0, 640, 480 and depth
    // 0 to 1.
    viewport = ENgcRSViewport{0, 0, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f};
    scissor = ENgcRSScissor{0, 0, width, height};
    SetModified(kViewport | kScissor);

    // Has to match the slot SendMatrices loads for single-matrix draws.
    mCurrentMtx = GX_PNMTX4;
    projectionMode = kPerspective;

    Invalidate();
    for (Mtx& m : modelMtx)
        MTXIdentity(m);
}

// Sending --------------------------------------------------------------------

void ENgcRenderStateCache::SendVtxDesc()
{
    for (GXAttr attr : kSentAttrs)
        mAppliedVtxDesc[attr] = mVtxDesc[attr];
    // The clear drops every attribute, so all ten are sent again even if just one changed.
    GXClearVtxDesc();
    for (GXAttr attr : kSentAttrs)
        GXSetVtxDesc(attr, mVtxDesc[attr]);
}

void ENgcRenderStateCache::SendScissor()
{
    // The applied copy holds the requested rectangle, not the narrowed one. Otherwise a scissor
    // that was cut would differ in each later comparison and be sent again.
    mAppliedScissor = scissor;
    std::uint32_t width = scissor.width;
    // Cuts the right edge at kLastColumn: with a left of 40, a width reaching past it becomes
    // kLastColumn - 40.
    if (scissor.left + scissor.width > kLastColumn)
        width = kLastColumn - scissor.left;
    GXSetScissor(scissor.left, scissor.top, width, scissor.height);
}

void ENgcRenderStateCache::SendBlend()
{
    // Records the wanted mode even when the off mode is sent, which is why Apply has to watch the
    // kRasterBlend bit separately.
    mAppliedBlend = mBlend;
    if (rasterModes & kRasterBlend)
        GXSetBlendMode(mBlend.mode, mBlend.src, mBlend.dst, mBlend.logic);
    else
        GXSetBlendMode(GX_BM_NONE, GX_BL_ZERO, GX_BL_ZERO, GX_LO_CLEAR);
}

void ENgcRenderStateCache::SendMatrices()
{
    mAppliedMatrixPalette = mMatrixPalette;
    if (mMatrixPalette)
    {
        // In a palette draw each vertex picks its slot through GX_VA_PNMTXIDX, so no current
        // matrix is set here, and combinedMtx keeps its earlier value.
        for (int i = 0; i < 4; ++i)
        {
            Mtx m;
            // The order matters: a vertex goes through the model matrix first and then through the
            // view matrix.
            MTXConcat(viewMtx, modelMtx[i], m);
            GXLoadPosMtxImm(m, kPaletteSlots[i]);
            GXLoadNrmMtxImm(m, kPaletteSlots[i]);
        }
    }
    else
    {
        MTXConcat(viewMtx, modelMtx[0], combinedMtx);
        GXLoadPosMtxImm(combinedMtx, GX_PNMTX4);
        GXLoadNrmMtxImm(combinedMtx, GX_PNMTX4);
        GXSetCurrentMtx(mCurrentMtx);
    }
}

void ENgcRenderStateCache::SendProjection()
{
    mAppliedProjectionMode = projectionMode;
    switch (projectionMode)
    {
    case kRectOrtho:
        GXSetProjection(rectOrthoMtx, GX_ORTHOGRAPHIC);
        break;
    case kScreenOrtho:
        GXSetProjection(screenOrthoMtx, GX_ORTHOGRAPHIC);
        break;
    case kPerspective:
        // The last row tells the two kinds apart: a perspective matrix has -1 at [3][2] to divide
        // by depth, an orthographic one has 0 there. So projMtx may hold either.
        GXSetProjection(projMtx, projMtx[3][2] == 0.0f ? GX_ORTHOGRAPHIC : GX_PERSPECTIVE);
        break;
    default:
        break;
    }
}

void ENgcRenderStateCache::SendStage(int i)
{
    const ENgcRSTevStage& s = mStages[i];
    // The copy covers the swap fields too. Apply sends swaps before stages, so a pending swap is
    // not recorded as applied before it has gone out.
    mAppliedStages[i] = s;
    auto stage = static_cast<GXTevStageID>(i);
    GXSetTevOrder(stage, s.texCoord, s.texMap, s.channel);
    GXSetTevColorIn(stage, s.colorIn[0], s.colorIn[1], s.colorIn[2], s.colorIn[3]);
    GXSetTevAlphaIn(stage, s.alphaIn[0], s.alphaIn[1], s.alphaIn[2], s.alphaIn[3]);
    GXSetTevColorOp(stage, s.colorOp, s.colorBias, s.colorScale, s.colorClamp != 0, s.colorOut);
    GXSetTevAlphaOp(stage, s.alphaOp, s.alphaBias, s.alphaScale, s.alphaClamp != 0, s.alphaOut);
}

void ENgcRenderStateCache::SendGenerator(int i)
{
    const ENgcRSTexCoordGen& g = texGens[i];
    mAppliedTexGens[i] = g;
    GXSetTexCoordGen2(g.dst, g.type, g.src, g.mtx, g.normalise != 0, g.postMtx);
}

// Has to come last in both callers: clearing the marks or copying rasterModes any earlier would
// hide changes that are still waiting to be sent.
void ENgcRenderStateCache::Finish()
{
    mDirty = 0;
    mTevDirty = 0;
    mLightingDirty = 0;
    mAppliedGeometryModes = geometryModes;
    mAppliedRasterModes = rasterModes;
}

void ENgcRenderStateCache::Apply(bool matrixPalette)
{
    // No marks means no work, whatever matrixPalette says. Fields compared directly further down,
    // such as cullMode and texGenCount, are therefore noticed only if something has been marked.
    if (mDirty == 0)
        return;
    if (mDirty == kInvalid)
    {
        Reset(matrixPalette);
        return;
    }

    if (mDirty & kVtxDesc)
    {
        bool differs = false;
        for (GXAttr attr : kSentAttrs)
            differs = differs || mVtxDesc[attr] != mAppliedVtxDesc[attr];
        if (differs)
            SendVtxDesc();
    }

    if ((mDirty & kViewport) && viewport != mAppliedViewport)
    {
        mAppliedViewport = viewport;
        GXSetViewportv(viewport);
    }
    if ((mDirty & kScissor) && scissor != mAppliedScissor)
        SendScissor();

    if (cullMode != mAppliedCullMode)
    {
        mAppliedCullMode = cullMode;
        GXSetCullMode(static_cast<GXCullMode>(cullMode));
    }

    // XOR leaves the bits that differ. The blend bit can change while mBlend stays equal, so it
    // opens this block and forces SendBlend by itself.
    bool blendBitChanged = ((rasterModes ^ mAppliedRasterModes) & kRasterBlend) != 0;
    if ((mDirty & kPixel) || blendBitChanged)
    {
        if (blendBitChanged || !(mBlend == mAppliedBlend))
            SendBlend();
        // Dithering is tested only inside this block, so a change to kRasterDither has to come
        // with a kPixel mark.
        if ((rasterModes ^ mAppliedRasterModes) & kRasterDither)
        {
            mAppliedRasterModes ^= kRasterDither;
            GXSetDither((rasterModes & kRasterDither) != 0);
        }
        if (!(mZMode == mAppliedZMode))
        {
            mAppliedZMode = mZMode;
            GXSetZMode(mZMode.compare != 0, mZMode.function, mZMode.update != 0);
        }
        if (mAlphaCompare.zCompLoc != mAppliedAlphaCompare.zCompLoc)
        {
            mAppliedAlphaCompare.zCompLoc = mAlphaCompare.zCompLoc;
            GXSetZCompLoc(mAlphaCompare.zCompLoc != 0);
        }
        if (!mAlphaCompare.SameCompare(mAppliedAlphaCompare))
        {
            // The struct copy would carry zCompLoc along, so its applied value is set aside and
            // put back: that field is tracked by the branch above.
            std::uint8_t loc = mAppliedAlphaCompare.zCompLoc;
            mAppliedAlphaCompare = mAlphaCompare;
            mAppliedAlphaCompare.zCompLoc = loc;
            GXSetAlphaCompare(mAlphaCompare.comp0, mAlphaCompare.ref0, mAlphaCompare.op, mAlphaCompare.comp1,
                              mAlphaCompare.ref1);
        }
    }

    // Set before SendMatrices, which reads it to choose the slots to load.
    mMatrixPalette = matrixPalette ? 1 : 0;
    if ((mDirty & (kModelMtx | kViewMtx)) || mMatrixPalette != mAppliedMatrixPalette)
        SendMatrices();

    if ((mDirty & kProjection) || projectionMode != mAppliedProjectionMode)
        SendProjection();

    if (mDirty & kTev)
    {
        if (mTevStageCount != mAppliedTevStageCount)
        {
            mAppliedTevStageCount = mTevStageCount;
            GXSetNumTevStages(mTevStageCount);
        }
        if (mTevDirty & kTevSwap)
        {
            for (int i = 0; i < kStages; ++i)
            {
                ENgcRSTevStage& a = mAppliedStages[i];
                const ENgcRSTevStage& s = mStages[i];
                if (s.rasSwap != a.rasSwap || s.texSwap != a.texSwap)
                {
                    a.rasSwap = s.rasSwap;
                    a.texSwap = s.texSwap;
                    GXSetTevSwapMode(static_cast<GXTevStageID>(i), s.rasSwap, s.texSwap);
                }
            }
        }
        if (mTevDirty & 0xFFFFu)
        {
            for (int i = 0; i < kStages; ++i)
            {
                // The bit narrows the search and the comparison confirms it: if stage 2 is changed
                // and then set back, bit 0x4 is set but nothing is sent.
                if ((mTevDirty & kTevFlagMap[i]) && !mStages[i].SameOrderInputsAndOps(mAppliedStages[i]))
                    SendStage(i);
            }
        }
    }

    if (mDirty & kLighting)
    {
        if ((mLightingDirty & kAmbient) && !ColourEqual(mAmbient, mAppliedAmbient))
        {
            mAppliedAmbient = mAmbient;
            GXSetChanAmbColor(GX_COLOR0A0, mAmbient);
        }
        if ((mLightingDirty & kMaterial) && !ColourEqual(mMaterial, mAppliedMaterial))
        {
            mAppliedMaterial = mMaterial;
            GXSetChanMatColor(GX_COLOR0A0, mMaterial);
        }
        for (int i = 0; i < kLights; ++i)
        {
            if (mLightingDirty & (1u << i))
                GXLoadLightObjImm(&mLights[i], 1u << i);
        }
        for (int c = 0; c < kChannels; ++c)
        {
            if (mLightingDirty & kLightFlagMap[c])
            {
                const ENgcRSChanCtrl& ch = mChannels[c];
                // The index is also the GX channel id: 0 and 1 are the two colour channels, 2 and
                // 3 the two alpha channels.
                GXSetChanCtrl(static_cast<GXChannelID>(c), ch.enable != 0, ch.ambSrc, ch.matSrc, ch.lightMask,
                              ch.diffFn, ch.attnFn);
            }
        }
    }

    // In palette mode the slot is left pending: mAppliedCurrentMtx keeps its old value, so a later
    // single-matrix Apply still sees the difference.
    if (mCurrentMtx != mAppliedCurrentMtx && !mMatrixPalette)
    {
        mAppliedCurrentMtx = mCurrentMtx;
        GXSetCurrentMtx(mCurrentMtx);
    }

    if (texGenCount != mAppliedTexGenCount)
    {
        mAppliedTexGenCount = texGenCount;
        GXSetNumTexGens(texGenCount);
    }
    // The second bound keeps the index inside the table if texGenCount is larger. Generators past
    // the count are neither sent nor recorded as applied.
    for (int i = 0; i < texGenCount && i < kGenerators; ++i)
    {
        if (!(texGens[i] == mAppliedTexGens[i]))
            SendGenerator(i);
    }

    for (int i = 0; i < 2; ++i)
    {
        if ((mDirty & kPostMtx) && !MtxEqual(postMtx[i], mAppliedPostMtx[i]))
        {
            CopyMtx(mAppliedPostMtx[i], postMtx[i]);
            // A 3x4 matrix takes three rows of matrix memory, and GX numbers the slots by row. So
            // i = 1 gives GX_PTTEXMTX0 + 3, the second slot; the texture matrices below step the
            // same way.
            GXLoadTexMtxImm(postMtx[i], GX_PTTEXMTX0 + 3 * static_cast<std::uint32_t>(i), GX_MTX3x4);
        }
        if ((mDirty & kTexMtx) && !MtxEqual(texMtx[i], mAppliedTexMtx[i]))
        {
            CopyMtx(mAppliedTexMtx[i], texMtx[i]);
            GXLoadTexMtxImm(texMtx[i], GX_TEXMTX0 + 3 * static_cast<std::uint32_t>(i), GX_MTX3x4);
        }
    }

    Finish();
}

void ENgcRenderStateCache::Reset(bool matrixPalette)
{
    // The group marks are not consulted from here on, but the applied copies are still written, so
    // that the next Apply has a current base to compare against.
    SendVtxDesc();
    mAppliedViewport = viewport;
    GXSetViewportv(viewport);
    SendScissor();
    mAppliedCullMode = cullMode;
    GXSetCullMode(static_cast<GXCullMode>(cullMode));
    SendBlend();
    if ((rasterModes ^ mAppliedRasterModes) & kRasterDither)
    {
        mAppliedRasterModes ^= kRasterDither;
        GXSetDither((rasterModes & kRasterDither) != 0);
    }
    mAppliedZMode = mZMode;
    GXSetZMode(mZMode.compare != 0, mZMode.function, mZMode.update != 0);
    mAppliedAlphaCompare = mAlphaCompare;
    GXSetZCompLoc(mAlphaCompare.zCompLoc != 0);
    GXSetAlphaCompare(mAlphaCompare.comp0, mAlphaCompare.ref0, mAlphaCompare.op, mAlphaCompare.comp1,
                      mAlphaCompare.ref1);
    mMatrixPalette = matrixPalette ? 1 : 0;
    SendMatrices();
    SendProjection();
    mAppliedTevStageCount = mTevStageCount;
    GXSetNumTevStages(mTevStageCount);
    for (int i = 0; i < kStages; ++i)
    {
        mAppliedStages[i].rasSwap = mStages[i].rasSwap;
        mAppliedStages[i].texSwap = mStages[i].texSwap;
        GXSetTevSwapMode(static_cast<GXTevStageID>(i), mStages[i].rasSwap, mStages[i].texSwap);
    }
    // Stages beyond the count in use are sent as well, so raising the count later finds them set
    // up.
    for (int i = 0; i < kStages; ++i)
        SendStage(i);
    mAppliedAmbient = mAmbient;
    GXSetChanAmbColor(GX_COLOR0A0, mAmbient);
    mAppliedMaterial = mMaterial;
    GXSetChanMatColor(GX_COLOR0A0, mMaterial);
    for (int i = 0; i < kLights; ++i)
        GXLoadLightObjImm(&mLights[i], 1u << i);
    for (int c = 0; c < kChannels; ++c)
    {
        const ENgcRSChanCtrl& ch = mChannels[c];
        GXSetChanCtrl(static_cast<GXChannelID>(c), ch.enable != 0, ch.ambSrc, ch.matSrc, ch.lightMask, ch.diffFn,
                      ch.attnFn);
    }
    mAppliedCurrentMtx = mCurrentMtx;
    GXSetCurrentMtx(mCurrentMtx);
    mAppliedTexGenCount = texGenCount;
    GXSetNumTexGens(texGenCount);
    for (int i = 0; i < texGenCount && i < kGenerators; ++i)
        SendGenerator(i);
    for (int i = 0; i < 2; ++i)
    {
        CopyMtx(mAppliedPostMtx[i], postMtx[i]);
        GXLoadTexMtxImm(postMtx[i], GX_PTTEXMTX0 + 3 * static_cast<std::uint32_t>(i), GX_MTX3x4);
    }
    for (int i = 0; i < 2; ++i)
    {
        CopyMtx(mAppliedTexMtx[i], texMtx[i]);
        GXLoadTexMtxImm(texMtx[i], GX_TEXMTX0 + 3 * static_cast<std::uint32_t>(i), GX_MTX3x4);
    }
    Finish();
}

// Stacks -----------------------------------------------------------------------

void ENgcRenderStateCache::SaveState()
{
    // When the stack is full the save is dropped. Its matching restore then pops an older entry,
    // so pairs nested deeper than kStateStackDepth come back with outer values.
    if (s_stackPos >= kStateStackDepth)
    {
        ReportOnce(sToldStateOverflow, "a pixel-state save past the stack's depth", s_stackPos);
        return;
    }
    // Copies depth, alpha compare and the two mode words. Blend factors, cull mode and TEV state
    // are not included, so a caller that changes those has to put them back itself.
    s_stateStack[s_stackPos++] = StateEntry{mZMode, mAlphaCompare, geometryModes, rasterModes};
}

void ENgcRenderStateCache::RestoreState()
{
    if (s_stackPos <= 0)
    {
        ReportOnce(sToldStateUnderflow, "a pixel-state restore of an empty stack", s_stackPos);
        return;
    }
    const StateEntry& e = s_stateStack[--s_stackPos];
    mZMode = e.zMode;
    mAlphaCompare = e.alphaCompare;
    geometryModes = e.geometryModes;
    rasterModes = e.rasterModes;
    // Without this mark Apply could pass over the restored depth, alpha compare and dither
    // settings. Values that match the applied ones cost no GX call.
    SetModified(kPixel);
}

void ENgcRenderStateCache::SaveViewportState()
{
    if (s_vpStackPos >= kViewportStackDepth)
    {
        ReportOnce(sToldViewportOverflow, "a viewport save past the stack's depth", s_vpStackPos);
        return;
    }
    // The scissor is saved as requested, before any narrowing by SendScissor, so a restore brings
    // back the full rectangle.
    s_viewportStack[s_vpStackPos++] = ViewportEntry{viewport, scissor};
}

void ENgcRenderStateCache::RestoreViewportState()
{
    if (s_vpStackPos <= 0)
    {
        ReportOnce(sToldViewportUnderflow, "a viewport restore of an empty stack", s_vpStackPos);
        return;
    }
    const ViewportEntry& e = s_viewportStack[--s_vpStackPos];
    viewport = e.viewport;
    scissor = e.scissor;
    SetModified(kViewport | kScissor);
}

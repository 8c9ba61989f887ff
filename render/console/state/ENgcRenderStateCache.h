// The back end's shadow of the graphics processor's fixed-function state.
// Users write wanted values through setters that mark what changed; Apply,
// just before geometry goes out, sends only the marked groups whose values
// differ from what was last sent. An all-ones mark word means the hardware
// state is unknown, and the next Apply sends everything.
#pragma once

#include "platform/gx/GX.h"

#include <cstdint>

// The defaults pass the lit vertex colour straight through. A stage computes d plus a blend of a
// and b by c, and with a, b and c at zero and d at the rasterised value, the result written to
// GX_TEVPREV is that value, unbiased and unscaled. The alpha half works alike.
struct ENgcRSTevStage
{
    GXTexCoordID texCoord = GX_TEXCOORD_NULL;
    GXTexMapID texMap = GX_TEXMAP_NULL;
    GXChannelID channel = GX_COLOR0A0;
    GXTevColorArg colorIn[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC};
    GXTevOp colorOp = GX_TEV_ADD;
    GXTevBias colorBias = GX_TB_ZERO;
    GXTevScale colorScale = GX_CS_SCALE_1;
    std::uint8_t colorClamp = 1;
    GXTevRegID colorOut = GX_TEVPREV;
    GXTevAlphaArg alphaIn[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA};
    GXTevOp alphaOp = GX_TEV_ADD;
    GXTevBias alphaBias = GX_TB_ZERO;
    GXTevScale alphaScale = GX_CS_SCALE_1;
    std::uint8_t alphaClamp = 1;
    GXTevRegID alphaOut = GX_TEVPREV;
    GXTevSwapSel rasSwap = GX_TEV_SWAP0;
    GXTevSwapSel texSwap = GX_TEV_SWAP0;

    // The twenty order, input and op fields; the swap selections are not
    // among them.
    bool SameOrderInputsAndOps(const ENgcRSTevStage& o) const;
};

// By default, pixels at or nearer than the stored depth pass and write theirs, so geometry drawn
// again at equal depth still shows. The defaulted comparison covers all three fields.
struct ENgcRSZMode
{
    std::uint8_t compare = 1;
    GXCompare function = GX_LEQUAL;
    std::uint8_t update = 1;
    bool operator==(const ENgcRSZMode&) const = default;
};

// Two tests joined by an operator. The defaults pass every pixel, as "always or always" is true
// whatever the references hold.
struct ENgcRSAlphaCompareMode
{
    GXCompare comp0 = GX_ALWAYS;
    std::uint8_t ref0 = 0;
    GXAlphaOp op = GX_AOP_OR;
    GXCompare comp1 = GX_ALWAYS;
    std::uint8_t ref1 = 0;
    // Travels with the record: true compares depth before texturing.
    std::uint8_t zCompLoc = 1;

    // Leaves zCompLoc out, because the processor takes it through a call of its own. Code that
    // needs to know whether the whole record changed must compare zCompLoc as well.
    bool SameCompare(const ENgcRSAlphaCompareMode& o) const
    {
        return comp0 == o.comp0 && ref0 == o.ref0 && op == o.op && comp1 == o.comp1 && ref1 == o.ref1;
    }
};

// By default the channel is unlit and shows its material register. The type has no comparison, and
// the cache holds no last-sent copy of its channels.
struct ENgcRSChanCtrl
{
    std::uint8_t enable = 0;
    GXColorSrc ambSrc = GX_SRC_REG;
    GXColorSrc matSrc = GX_SRC_REG;
    std::uint32_t lightMask = 0;
    GXDiffuseFn diffFn = GX_DF_CLAMP;
    GXAttnFn attnFn = GX_AF_NONE;
};

// With GX_BM_NONE the source colour simply replaces the frame's, and the factors and the logic
// operation have no effect. They still count in the comparison.
struct ENgcRSBlendMode
{
    GXBlendMode mode = GX_BM_NONE;
    GXBlendFactor src = GX_BL_ZERO;
    GXBlendFactor dst = GX_BL_ZERO;
    GXLogicOp logic = GX_LO_CLEAR;
    bool operator==(const ENgcRSBlendMode&) const = default;
};

// The default passes texture coordinate 0 through both identity matrices unchanged.
struct ENgcRSTexCoordGen
{
    GXTexCoordID dst = GX_TEXCOORD0;
    GXTexGenType type = GX_TG_MTX2x4;
    GXTexGenSrc src = GX_TG_TEX0;
    std::uint32_t mtx = GX_IDENTITY;
    std::uint8_t normalise = 0;
    std::uint32_t postMtx = GX_PTIDENTITY;
    // Compared and copied, never sent.
    std::uint8_t spare = 0;
    bool operator==(const ENgcRSTexCoordGen&) const = default;
};

struct ENgcRSViewport
{
    float left = 0, top = 0, width = 0, height = 0, nearZ = 0, farZ = 1;
    // Compares floats exactly, so the smallest change counts as a difference, and a viewport
    // holding a NaN differs even from itself.
    bool operator!=(const ENgcRSViewport& o) const
    {
        return left != o.left || top != o.top || width != o.width || height != o.height || nearZ != o.nearZ ||
               farZ != o.farZ;
    }
};

struct ENgcRSScissor
{
    std::uint32_t left = 0, top = 0, width = 0, height = 0;
    bool operator!=(const ENgcRSScissor& o) const
    {
        return left != o.left || top != o.top || width != o.width || height != o.height;
    }
};

// Most wanted values sit beside an mApplied twin holding what was last sent. The stacks and the
// three projection matrices are static, so all caches share them, while the dirty words and
// applied values belong to one cache.
class ENgcRenderStateCache
{
public:
    // Marks of the dirty word.
    static constexpr std::uint32_t kVtxDesc = 0x1;
    static constexpr std::uint32_t kModelMtx = 0x2;
    static constexpr std::uint32_t kViewMtx = 0x4;
    static constexpr std::uint32_t kTexMtx = 0x8;
    static constexpr std::uint32_t kPostMtx = 0x10;
    static constexpr std::uint32_t kProjection = 0x20;
    static constexpr std::uint32_t kPixel = 0x40;
    static constexpr std::uint32_t kTev = 0x80;
    static constexpr std::uint32_t kLighting = 0x100;
    static constexpr std::uint32_t kViewport = 0x200;
    static constexpr std::uint32_t kScissor = 0x400;
    static constexpr std::uint32_t kModified = 0x80000000u;
    static constexpr std::uint32_t kInvalid = 0xFFFFFFFFu;
    static constexpr std::uint32_t kTevSwap = 0x10000;
    static constexpr std::uint32_t kAmbient = 0x8000;
    // The same bit as kTevSwap, so one word could not hold both marks apart.
    static constexpr std::uint32_t kMaterial = 0x10000;
    // Raster-mode bits the cache reads.
    static constexpr std::uint32_t kRasterBlend = 0x40;
    // The raster bits are tested in rasterModes, not in the dirty word. There 0x40 means blending,
    // while in the dirty word the same value is kPixel.
    static constexpr std::uint32_t kRasterDither = 0x800;

    // Sizes both stage arrays, so valid stage numbers run from 0 to 8.
    static constexpr int kStages = 9;
    static constexpr int kLights = 8;
    static constexpr int kChannels = 4;
    static constexpr int kGenerators = 6;
    static constexpr int kStateStackDepth = 9;
    static constexpr int kViewportStackDepth = 5;
    // The scissor never reaches past this column.
    static constexpr std::uint32_t kLastColumn = 639;

    // Projection modes.
    static constexpr int kRectOrtho = 0;
    static constexpr int kScreenOrtho = 1;
    static constexpr int kPerspective = 2;

    ENgcRenderStateCache();

    void SetVtxDesc(GXAttr attr, GXAttrType type);
    void ClearVtxDesc();
    void SetCurrentMtx(GXPosNrmMtx slot);
    void SetTevOrder(int stage, GXTexCoordID coord, GXTexMapID map, GXChannelID channel);
    void SetTevColorIn(int stage, GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d);
    void SetTevAlphaIn(int stage, GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d);
    void SetTevColorOp(int stage, GXTevOp op, GXTevBias bias, GXTevScale scale, bool clamp, GXTevRegID out);
    void SetTevAlphaOp(int stage, GXTevOp op, GXTevBias bias, GXTevScale scale, bool clamp, GXTevRegID out);
    void SetTevOutReg(int stage, GXTevRegID reg);
    void SetTevSwapMode(int stage, GXTevSwapSel ras, GXTevSwapSel tex);
    void SetNumTevStages(unsigned char count);
    void SetChanCtrl(int channel, bool enable, GXColorSrc ambSrc, GXColorSrc matSrc, std::uint32_t lightMask,
                     GXDiffuseFn diffFn, GXAttnFn attnFn);
    void SetChanAmbColor(GXColor colour);
    void SetChanMatColor(GXColor colour);
    void LoadLightObjImm(const GXLightObj& light, int index);
    void SetBlendMode(GXBlendMode mode, GXBlendFactor src, GXBlendFactor dst, GXLogicOp logic);
    void SetBlendMode(GXBlendFactor src, GXBlendFactor dst);
    void SetZMode(unsigned char enable, GXCompare function, unsigned char update);
    void SetZCompLoc(unsigned char beforeTexturing);
    void SetAlphaCompare(GXCompare comp0, unsigned char ref0, GXAlphaOp op, GXCompare comp1, unsigned char ref1);
    // Marks add up: SetModified(kTev) on a clean word gives 0x80000080. On an all-ones word the OR
    // changes nothing, so an invalid cache stays invalid whatever is set afterwards.
    void SetModified(std::uint32_t bits) { mDirty |= bits | kModified; }
    // Makes IsModified true without naming a group.
    void SetModified() { mDirty |= kModified; }
    void Invalidate() { mDirty = kInvalid; }

    bool IsModified() const { return mDirty != 0; }
    // Needs every bit, not just every group. Marking all eleven groups from kVtxDesc to kScissor
    // gives 0x800007FF, which is modified but not invalid.
    bool IsInvalid() const { return mDirty == kInvalid; }

    void InitToDefaults(unsigned short width, unsigned short height);
    void InitMatrices();
    void ClearLightingState();
    void Apply(bool matrixPalette);
    void Reset(bool matrixPalette);
    // A save past the stack's depth is not stored, and a restore of an empty
    // stack changes nothing; each is reported once.
    void SaveState();
    void RestoreState();
    void SaveViewportState();
    void RestoreViewportState();

    static bool MtxEqual(const Mtx a, const Mtx b);
    static void GXSetViewportv(const ENgcRSViewport& v);
    static int GetStateStackPos() { return s_stackPos; }
    static int GetViewportStackPos() { return s_vpStackPos; }
    // Empties both stacks (a test's fresh start).
    static void ResetStacks();

    // Written directly by their users, who then mark the group.
    std::uint32_t geometryModes = 0;
    std::uint32_t rasterModes = 0;
    int cullMode = GX_CULL_NONE;
    // texMtx and postMtx have last-sent copies to compare with; modelMtx, viewMtx and combinedMtx
    // have none, so a writer's mark is the only record that one of them changed.
    Mtx modelMtx[4];
    Mtx viewMtx;
    Mtx combinedMtx;
    Mtx texMtx[2];
    Mtx postMtx[2];
    ENgcRSViewport viewport;
    // With kLastColumn at 639, a scissor starting at column 600 can cover 40 columns at most.
    ENgcRSScissor scissor;
    int projectionMode = kPerspective;
    std::uint8_t texGenCount = 1;
    // Six entries, so a texGenCount above kGenerators would reach past the array.
    ENgcRSTexCoordGen texGens[kGenerators];
    std::uint8_t lightTextureFlag = 0;

    GXPosNrmMtx GetCurrentMtx() const { return mCurrentMtx; }
    std::uint32_t GetDirty() const { return mDirty; }
    const ENgcRSZMode& GetZMode() const { return mZMode; }
    const ENgcRSAlphaCompareMode& GetAlphaCompare() const { return mAlphaCompare; }
    const ENgcRSBlendMode& GetBlendMode() const { return mBlend; }

    // The three projection matrices the modes select.
    static Mtx44 rectOrthoMtx;
    static Mtx44 screenOrthoMtx;
    // Only the selected mode's number has a last-sent copy, not the matrix contents. New contents
    // under an unchanged mode cannot be found by comparing, so the writer must mark kProjection.
    static Mtx44 projMtx;

private:
    void SendVtxDesc();
    void SendScissor();
    void SendBlend();
    void SendMatrices();
    void SendProjection();
    void SendStage(int i);
    void SendGenerator(int i);
    void Finish();

    GXPosNrmMtx mCurrentMtx = GX_PNMTX4;
    GXPosNrmMtx mAppliedCurrentMtx = GX_PNMTX4;
    // Indexed by GXAttr. The empty initialiser leaves every entry at zero, which is GX_NONE: the
    // attribute is absent from the vertices.
    GXAttrType mVtxDesc[GX_VA_MAX_ATTR] = {};
    GXAttrType mAppliedVtxDesc[GX_VA_MAX_ATTR] = {};
    std::uint8_t mTevStageCount = 1;
    std::uint8_t mAppliedTevStageCount = 1;
    ENgcRSTevStage mStages[kStages];
    ENgcRSTevStage mAppliedStages[kStages];
    ENgcRSZMode mZMode;
    ENgcRSZMode mAppliedZMode;
    ENgcRSAlphaCompareMode mAlphaCompare;
    ENgcRSAlphaCompareMode mAppliedAlphaCompare;
    GXColor mAmbient;
    GXColor mMaterial;
    ENgcRSChanCtrl mChannels[kChannels];
    GXLightObj mLights[kLights];
    GXColor mAppliedAmbient;
    GXColor mAppliedMaterial;
    std::uint8_t mMatrixPalette = 0;
    std::uint8_t mAppliedMatrixPalette = 0;
    // Starts invalid because nothing is known of the hardware before the first Apply, so the
    // defaults in the mApplied fields are not taken as sent.
    std::uint32_t mDirty = kInvalid;
    std::uint32_t mTevDirty = 0;
    std::uint32_t mLightingDirty = 0;
    ENgcRSBlendMode mBlend;
    ENgcRSBlendMode mAppliedBlend;
    std::uint32_t mAppliedGeometryModes = 0;
    std::uint32_t mAppliedRasterModes = 0;
    std::uint8_t mAppliedTexGenCount = 1;
    ENgcRSTexCoordGen mAppliedTexGens[kGenerators];
    int mAppliedCullMode = GX_CULL_NONE;
    Mtx mAppliedTexMtx[2];
    Mtx mAppliedPostMtx[2];
    ENgcRSViewport mAppliedViewport;
    ENgcRSScissor mAppliedScissor;
    int mAppliedProjectionMode = kPerspective;

    // What SaveState can bring back. The blend switch travels inside rasterModes, but the blend
    // factors, the cull mode and the TEV stages are not kept, so code that changes those between a
    // save and a restore must put them back itself.
    struct StateEntry
    {
        ENgcRSZMode zMode;
        ENgcRSAlphaCompareMode alphaCompare;
        std::uint32_t geometryModes;
        std::uint32_t rasterModes;
    };
    // Viewport and scissor are kept as a pair, so that a restore cannot leave one clipping for the
    // other's area. The projection mode is not part of it.
    struct ViewportEntry
    {
        ENgcRSViewport viewport;
        ENgcRSScissor scissor;
    };
    // Shared by all caches, so saves and restores must nest across the whole program, not just
    // within one cache.
    static StateEntry s_stateStack[kStateStackDepth];
    static int s_stackPos;
    static ViewportEntry s_viewportStack[kViewportStackDepth];
    static int s_vpStackPos;
};

// Ortho and concatenation for the processor's matrices (rows of the
// column-vector form, translation in the fourth column).
void C_MTXOrtho(Mtx44 m, float top, float bottom, float left, float right, float nearZ, float farZ);
// Writes a times b into ab. With column vectors b acts first: to move a point by the model matrix
// and then by the view matrix, pass the view as a and the model as b.
void MTXConcat(const Mtx a, const Mtx b, Mtx ab);
void MTXIdentity(Mtx m);

// Host stand-in for the console's graphics processor. Every call is recorded
// into a command list as the processor's FIFO would hold it; the list goes to
// the processor (a host thread, GXProcessor.h) at GXFlush, GXDrawDone, copies
// and peeks, and a back end there draws it (OpenGL), prints it (recording) or
// drops it (null). The calls' values are this program's own; where the
// drawing code names a number (a format, a blend factor, a matrix slot) it is
// that number.
#pragma once

#include "platform/vi/VI.h"

#include <cstdint>

// ---------------------------------------------------------------------------
// Values

struct GXColor
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

struct GXColorS10
{
    std::int16_t r = 0;
    std::int16_t g = 0;
    std::int16_t b = 0;
    std::int16_t a = 0;
};

// Rows of the processor's 3 x 4 matrices (and 4 x 4 projections).
using Mtx = float[3][4];
using Mtx44 = float[4][4];
// The vector library's three floats.
struct Vec
{
    float x, y, z;
};

enum GXAttr : std::uint32_t
{
    GX_VA_PNMTXIDX = 0,
    GX_VA_TEX0MTXIDX = 1, // .. 8
    GX_VA_POS = 9,
    GX_VA_NRM = 10,
    GX_VA_CLR0 = 11,
    GX_VA_CLR1 = 12,
    GX_VA_TEX0 = 13,
    GX_VA_TEX1 = 14,
    GX_VA_TEX2 = 15,
    GX_VA_TEX3 = 16,
    GX_VA_TEX4 = 17,
    GX_VA_TEX5 = 18,
    GX_VA_TEX6 = 19,
    GX_VA_TEX7 = 20,
    GX_VA_MAX_ATTR = 26,
    GX_VA_NULL = 255,
};

enum GXAttrType : std::uint32_t
{
    GX_NONE = 0,
    GX_DIRECT = 1,
    GX_INDEX8 = 2,
    GX_INDEX16 = 3,
};

// Component counts and types of a vertex format's attribute.
enum GXCompCnt : std::uint32_t
{
    GX_POS_XY = 0,
    GX_POS_XYZ = 1,
    GX_NRM_XYZ = 0,
    GX_CLR_RGB = 0,
    GX_CLR_RGBA = 1,
    GX_TEX_S = 0,
    GX_TEX_ST = 1,
};

enum GXCompType : std::uint32_t
{
    GX_U8 = 0,
    GX_S8 = 1,
    GX_U16 = 2,
    GX_S16 = 3,
    GX_F32 = 4,
    // Colour component types.
    GX_RGB565 = 0,
    GX_RGB8 = 1,
    GX_RGBX8 = 2,
    GX_RGBA4 = 3,
    GX_RGBA6 = 4,
    GX_RGBA8 = 5,
};

enum GXVtxFmt : std::uint32_t
{
    GX_VTXFMT0 = 0,
    GX_VTXFMT7 = 7,
    GX_MAX_VTXFMT = 8,
};

enum GXPrimitive : std::uint32_t
{
    GX_QUADS = 0x80,
    GX_TRIANGLES = 0x90,
    GX_TRIANGLESTRIP = 0x98,
    GX_TRIANGLEFAN = 0xA0,
    GX_LINES = 0xA8,
    GX_LINESTRIP = 0xB0,
    GX_POINTS = 0xB8,
};

enum GXCompare : std::uint32_t
{
    GX_NEVER = 0,
    GX_LESS = 1,
    GX_EQUAL = 2,
    GX_LEQUAL = 3,
    GX_GREATER = 4,
    GX_NEQUAL = 5,
    GX_GEQUAL = 6,
    GX_ALWAYS = 7,
};

enum GXAlphaOp : std::uint32_t
{
    GX_AOP_AND = 0,
    GX_AOP_OR = 1,
    GX_AOP_XOR = 2,
    GX_AOP_XNOR = 3,
};

enum GXBlendMode : std::uint32_t
{
    GX_BM_NONE = 0,
    GX_BM_BLEND = 1,
    GX_BM_LOGIC = 2,
    GX_BM_SUBTRACT = 3,
};

enum GXBlendFactor : std::uint32_t
{
    GX_BL_ZERO = 0,
    GX_BL_ONE = 1,
    GX_BL_SRCCLR = 2,
    GX_BL_INVSRCCLR = 3,
    GX_BL_SRCALPHA = 4,
    GX_BL_INVSRCALPHA = 5,
    GX_BL_DSTALPHA = 6,
    GX_BL_INVDSTALPHA = 7,
};

enum GXLogicOp : std::uint32_t
{
    GX_LO_CLEAR = 0,
    GX_LO_AND = 1,
    GX_LO_COPY = 3,
    GX_LO_NOOP = 5,
    GX_LO_OR = 7,
    GX_LO_SET = 15,
};

enum GXCullMode : std::uint32_t
{
    GX_CULL_NONE = 0,
    GX_CULL_FRONT = 1,
    GX_CULL_BACK = 2,
    GX_CULL_ALL = 3,
};

enum GXProjectionType : std::uint32_t
{
    GX_PERSPECTIVE = 0,
    GX_ORTHOGRAPHIC = 1,
};

// Position-normal matrix slots (three rows each) and texture matrix slots.
enum GXPosNrmMtx : std::uint32_t
{
    GX_PNMTX0 = 0,
    GX_PNMTX1 = 3,
    GX_PNMTX2 = 6,
    GX_PNMTX3 = 9,
    GX_PNMTX4 = 12,
    GX_PNMTX5 = 15,
    GX_PNMTX9 = 27,
};

enum GXTexMtx : std::uint32_t
{
    GX_TEXMTX0 = 30,
    GX_TEXMTX1 = 33,
    GX_IDENTITY = 60,
    GX_PTTEXMTX0 = 64,
    GX_PTTEXMTX1 = 67,
    GX_PTIDENTITY = 125,
};

enum GXTexMtxType : std::uint32_t
{
    GX_MTX3x4 = 0,
    GX_MTX2x4 = 1,
};

enum GXTexCoordID : std::uint32_t
{
    GX_TEXCOORD0 = 0,
    GX_MAX_TEXCOORD = 8,
    GX_TEXCOORD_NULL = 255,
};

enum GXTexMapID : std::uint32_t
{
    GX_TEXMAP0 = 0,
    GX_MAX_TEXMAP = 8,
    GX_TEXMAP_NULL = 255,
};

enum GXChannelID : std::uint32_t
{
    GX_COLOR0 = 0,
    GX_COLOR1 = 1,
    GX_ALPHA0 = 2,
    GX_ALPHA1 = 3,
    GX_COLOR0A0 = 4,
    GX_COLOR1A1 = 5,
    GX_COLOR_NULL = 255,
};

enum GXTexGenType : std::uint32_t
{
    GX_TG_MTX3x4 = 0,
    GX_TG_MTX2x4 = 1,
    GX_TG_SRTG = 10,
};

enum GXTexGenSrc : std::uint32_t
{
    GX_TG_POS = 0,
    GX_TG_NRM = 1,
    GX_TG_BINRM = 2,
    GX_TG_TANGENT = 3,
    GX_TG_TEX0 = 4, // .. GX_TG_TEX7 = 11
    GX_TG_COLOR0 = 19,
    GX_TG_COLOR1 = 20,
};

enum GXTevStageID : std::uint32_t
{
    GX_TEVSTAGE0 = 0,
    GX_MAX_TEVSTAGE = 16,
};

enum GXTevColorArg : std::uint32_t
{
    GX_CC_CPREV = 0,
    GX_CC_APREV = 1,
    GX_CC_C0 = 2,
    GX_CC_A0 = 3,
    GX_CC_C1 = 4,
    GX_CC_A1 = 5,
    GX_CC_C2 = 6,
    GX_CC_A2 = 7,
    GX_CC_TEXC = 8,
    GX_CC_TEXA = 9,
    GX_CC_RASC = 10,
    GX_CC_RASA = 11,
    GX_CC_ONE = 12,
    GX_CC_HALF = 13,
    GX_CC_KONST = 14,
    GX_CC_ZERO = 15,
};

enum GXTevAlphaArg : std::uint32_t
{
    GX_CA_APREV = 0,
    GX_CA_A0 = 1,
    GX_CA_A1 = 2,
    GX_CA_A2 = 3,
    GX_CA_TEXA = 4,
    GX_CA_RASA = 5,
    GX_CA_KONST = 6,
    GX_CA_ZERO = 7,
};

enum GXTevOp : std::uint32_t
{
    GX_TEV_ADD = 0,
    GX_TEV_SUB = 1,
};

enum GXTevBias : std::uint32_t
{
    GX_TB_ZERO = 0,
    GX_TB_ADDHALF = 1,
    GX_TB_SUBHALF = 2,
};

enum GXTevScale : std::uint32_t
{
    GX_CS_SCALE_1 = 0,
    GX_CS_SCALE_2 = 1,
    GX_CS_SCALE_4 = 2,
    GX_CS_DIVIDE_2 = 3,
};

enum GXTevRegID : std::uint32_t
{
    GX_TEVPREV = 0,
    GX_TEVREG0 = 1,
    GX_TEVREG1 = 2,
    GX_TEVREG2 = 3,
};

enum GXTevKColorID : std::uint32_t
{
    GX_KCOLOR0 = 0,
    GX_KCOLOR3 = 3,
};

// Konstant selections: whole colours K0..K3 at 12..15, their red, green,
// blue and alpha components from 16, 20, 24 and 28 on.
enum GXTevKColorSel : std::uint32_t
{
    GX_TEV_KCSEL_1 = 0,
    GX_TEV_KCSEL_K0 = 12,
    GX_TEV_KCSEL_K3 = 15,
    GX_TEV_KCSEL_K0_R = 16,
    GX_TEV_KCSEL_K0_G = 20,
    GX_TEV_KCSEL_K0_B = 24,
    GX_TEV_KCSEL_K0_A = 28,
};

enum GXTevKAlphaSel : std::uint32_t
{
    GX_TEV_KASEL_1 = 0,
    GX_TEV_KASEL_K0_R = 16,
    GX_TEV_KASEL_K0_G = 20,
    GX_TEV_KASEL_K0_B = 24,
    GX_TEV_KASEL_K0_A = 28,
};

enum GXTevSwapSel : std::uint32_t
{
    GX_TEV_SWAP0 = 0,
    GX_TEV_SWAP1 = 1,
    GX_TEV_SWAP2 = 2,
    GX_TEV_SWAP3 = 3,
};

enum GXTevColorChan : std::uint32_t
{
    GX_CH_RED = 0,
    GX_CH_GREEN = 1,
    GX_CH_BLUE = 2,
    GX_CH_ALPHA = 3,
};

enum GXColorSrc : std::uint32_t
{
    GX_SRC_REG = 0,
    GX_SRC_VTX = 1,
};

enum GXDiffuseFn : std::uint32_t
{
    GX_DF_NONE = 0,
    GX_DF_SIGN = 1,
    GX_DF_CLAMP = 2,
};

enum GXAttnFn : std::uint32_t
{
    GX_AF_SPEC = 0,
    GX_AF_SPOT = 1,
    GX_AF_NONE = 2,
};

enum GXSpotFn : std::uint32_t
{
    GX_SP_OFF = 0,
};

enum GXDistAttnFn : std::uint32_t
{
    GX_DA_OFF = 0,
    GX_DA_GENTLE = 1,
    GX_DA_MEDIUM = 2,
    GX_DA_STEEP = 3,
};

// Hardware lights 0..7 as bits.
enum GXLightID : std::uint32_t
{
    GX_LIGHT0 = 0x1,
    GX_LIGHT_NULL = 0,
};

enum GXTexFmt : std::uint32_t
{
    GX_TF_I4 = 0,
    GX_TF_I8 = 1,
    GX_TF_IA4 = 2,
    GX_TF_IA8 = 3,
    GX_TF_RGB565 = 4,
    GX_TF_RGB5A3 = 5,
    GX_TF_RGBA8 = 6,
    GX_TF_C4 = 8,
    GX_TF_C8 = 9,
    GX_TF_C14X2 = 10,
    GX_TF_CMPR = 14,
    // Copies into textures: depth.
    GX_TF_Z24X8 = 0x16,
};

enum GXTlutFmt : std::uint32_t
{
    GX_TL_IA8 = 0,
    GX_TL_RGB565 = 1,
    GX_TL_RGB5A3 = 2,
};

enum GXTexWrapMode : std::uint32_t
{
    GX_CLAMP = 0,
    GX_REPEAT = 1,
    GX_MIRROR = 2,
};

enum GXTexFilter : std::uint32_t
{
    GX_NEAR = 0,
    GX_LINEAR = 1,
    GX_NEAR_MIP_NEAR = 2,
    GX_LIN_MIP_NEAR = 3,
    GX_NEAR_MIP_LIN = 4,
    GX_LIN_MIP_LIN = 5,
};

enum GXAnisotropy : std::uint32_t
{
    GX_ANISO_1 = 0,
    GX_ANISO_2 = 1,
    GX_ANISO_4 = 2,
};

enum GXPixelFmt : std::uint32_t
{
    GX_PF_RGB8_Z24 = 0,
    GX_PF_RGBA6_Z24 = 1,
    GX_PF_RGB565_Z16 = 2,
};

enum GXZFmt16 : std::uint32_t
{
    GX_ZC_LINEAR = 0,
};

enum GXFogType : std::uint32_t
{
    GX_FOG_NONE = 0,
    GX_FOG_LIN = 2,
    GX_FOG_EXP = 4,
    GX_FOG_EXP2 = 5,
    GX_FOG_REVEXP = 6,
    GX_FOG_REVEXP2 = 7,
};

enum GXIndTexStageID : std::uint32_t
{
    GX_INDTEXSTAGE0 = 0,
};

// An indirect stage's coordinate divided by 2 to the value.
enum GXIndTexScale : std::uint32_t
{
    GX_ITS_1 = 0,
    GX_ITS_2 = 1,
    GX_ITS_4 = 2,
};

enum GXIndTexMtxID : std::uint32_t
{
    GX_ITM_OFF = 0,
    GX_ITM_0 = 1,
    GX_ITM_1 = 2,
    GX_ITM_2 = 3,
};

// A texture object: what GXInitTexObj* put in it; the processor reads the
// image when it is loaded into a map.
struct GXTexObj
{
    const void* image = nullptr;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    GXTexFmt format = GX_TF_I8;
    GXTexWrapMode wrapS = GX_CLAMP;
    GXTexWrapMode wrapT = GX_CLAMP;
    bool mipmap = false;
    bool indexed = false;
    std::uint32_t tlut = 0;
    GXTexFilter minFilter = GX_LINEAR;
    GXTexFilter magFilter = GX_LINEAR;
    float minLod = 0.0f;
    float maxLod = 0.0f;
    float lodBias = 0.0f;
    bool biasClamp = false;
    bool edgeLod = false;
    GXAnisotropy anisotropy = GX_ANISO_1;
};

struct GXTlutObj
{
    const void* palette = nullptr;
    GXTlutFmt format = GX_TL_IA8;
    std::uint16_t entries = 0;
};

struct GXLightObj
{
    GXColor color;
    float position[3] = {};
    float direction[3] = {};
    float angleAttn[3] = {1.0f, 0.0f, 0.0f};
    float distAttn[3] = {1.0f, 0.0f, 0.0f};
};

// The FIFO the CPU writes: a block of memory; the write pointer advances
// with every recorded command and wraps within the block.
struct GXFifoObj
{
    void* base = nullptr;
    std::uint32_t size = 0;
    std::uint32_t writeOffset = 0;
};

using GXBreakPtCallback = void (*)();
using GXDrawSyncCallback = void (*)(std::uint16_t token);

// Render modes of the 480-line video.
extern GXRenderModeObj GXNtsc480IntDf;
extern GXRenderModeObj GXNtsc480Prog;

// ---------------------------------------------------------------------------
// Set-up, FIFO and synchronisation

GXFifoObj* GXInit(void* fifoBase, std::uint32_t fifoSize);
GXFifoObj* GXGetCPUFifo();
void GXGetFifoPtrs(GXFifoObj* fifo, void** readPointer, void** writePointer);
void GXGetFifoLimits(GXFifoObj* fifo, std::uint32_t* high, std::uint32_t* low);
// Overflow, underflow, read idle, command idle, breakpoint reached.
void GXGetGPStatus(bool* overHigh, bool* underLow, bool* readIdle, bool* commandIdle, bool* breakpoint);
// Hands the recorded commands to the processor.
void GXFlush();
// Flushes and waits until the processor has finished everything sent.
void GXDrawDone();
void GXPixModeSync();
void GXEnableBreakPt(void* breakPointer);
void GXDisableBreakPt();
GXBreakPtCallback GXSetBreakPtCallback(GXBreakPtCallback callback);
GXDrawSyncCallback GXSetDrawSyncCallback(GXDrawSyncCallback callback);
void GXSetGPMetric(std::uint32_t perf0, std::uint32_t perf1);
void GXClearGPMetric();

// ---------------------------------------------------------------------------
// Vertices

void GXClearVtxDesc();
void GXSetVtxDesc(GXAttr attr, GXAttrType type);
void GXSetVtxAttrFmt(GXVtxFmt format, GXAttr attr, GXCompCnt count, GXCompType type, std::uint8_t frac);
// The array an indexed attribute reads: the processor reads it from memory
// when it draws.
void GXSetArray(GXAttr attr, const void* base, std::uint8_t stride);
void GXInvalidateVtxCache();
void GXBegin(GXPrimitive primitive, GXVtxFmt format, std::uint16_t vertices);
// The vertex writes between GXBegin and GXEnd, in the attribute order of the
// vertex description (matrix index, position, normal, colours, coordinates).
void GXWriteMatrixIndex(std::uint8_t index);
void GXWritePosition3f(float x, float y, float z);
void GXWritePosition3s16(std::int16_t x, std::int16_t y, std::int16_t z);
void GXWriteNormal3f(float x, float y, float z);
void GXWriteNormal3s8(std::int8_t x, std::int8_t y, std::int8_t z);
void GXWriteColor4u8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
void GXWriteColor1u32(std::uint32_t rgba);
void GXWriteTexCoord2f(float s, float t);
void GXWriteTexCoord2s16(std::int16_t s, std::int16_t t);
void GXWriteTexCoord2s8(std::int8_t s, std::int8_t t);
void GXWriteTexCoord2u16(std::uint16_t s, std::uint16_t t);
void GXWriteIndex8(std::uint8_t index);
void GXWriteIndex16(std::uint16_t index);
void GXEnd();
// Runs a list of draw commands (GXList.h) from memory; size in bytes.
void GXCallDisplayList(const void* list, std::uint32_t size);

// ---------------------------------------------------------------------------
// Transform

void GXSetProjection(const Mtx44 matrix, GXProjectionType type);
void GXLoadPosMtxImm(const Mtx matrix, std::uint32_t slot);
void GXLoadNrmMtxImm(const Mtx matrix, std::uint32_t slot);
void GXLoadTexMtxImm(const Mtx matrix, std::uint32_t slot, GXTexMtxType type);
void GXSetCurrentMtx(std::uint32_t slot);
void GXSetViewport(float left, float top, float width, float height, float nearZ, float farZ);
void GXSetScissor(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t height);
void GXSetScissorBoxOffset(std::int32_t x, std::int32_t y);
void GXSetCullMode(GXCullMode mode);
void GXSetCoPlanar(bool enable);

// ---------------------------------------------------------------------------
// Texture coordinates, textures and palettes

void GXSetNumTexGens(std::uint8_t count);
void GXSetTexCoordGen2(GXTexCoordID dst, GXTexGenType type, GXTexGenSrc src, std::uint32_t matrix, bool normalise,
                       std::uint32_t postMatrix);
void GXInitTexObj(GXTexObj* object, const void* image, std::uint16_t width, std::uint16_t height, GXTexFmt format,
                  GXTexWrapMode wrapS, GXTexWrapMode wrapT, bool mipmap);
void GXInitTexObjCI(GXTexObj* object, const void* image, std::uint16_t width, std::uint16_t height, GXTexFmt format,
                    GXTexWrapMode wrapS, GXTexWrapMode wrapT, bool mipmap, std::uint32_t tlut);
void GXInitTexObjLOD(GXTexObj* object, GXTexFilter minFilter, GXTexFilter magFilter, float minLod, float maxLod,
                     float lodBias, bool biasClamp, bool edgeLod, GXAnisotropy anisotropy);
void GXInitTexObjFilter(GXTexObj* object, GXTexFilter minFilter, GXTexFilter magFilter);
void GXInitTexObjTlut(GXTexObj* object, std::uint32_t tlut);
void GXLoadTexObj(const GXTexObj* object, GXTexMapID map);
void GXInitTlutObj(GXTlutObj* object, const void* palette, GXTlutFmt format, std::uint16_t entries);
void GXLoadTlut(const GXTlutObj* object, std::uint32_t tlut);
// Forgets every texture the processor has read; they are read again.
void GXInvalidateTexAll();
// Bytes an image of that size and format takes, all levels when mipmapped.
std::uint32_t GXGetTexBufferSize(std::uint16_t width, std::uint16_t height, std::uint32_t format, bool mipmap,
                                 std::uint8_t maxLod);

// ---------------------------------------------------------------------------
// Texture environment

void GXSetNumTevStages(std::uint8_t count);
void GXSetTevOrder(GXTevStageID stage, GXTexCoordID coord, GXTexMapID map, GXChannelID channel);
void GXSetTevColorIn(GXTevStageID stage, GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d);
void GXSetTevAlphaIn(GXTevStageID stage, GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d);
void GXSetTevColorOp(GXTevStageID stage, GXTevOp op, GXTevBias bias, GXTevScale scale, bool clamp, GXTevRegID out);
void GXSetTevAlphaOp(GXTevStageID stage, GXTevOp op, GXTevBias bias, GXTevScale scale, bool clamp, GXTevRegID out);
void GXSetTevColor(GXTevRegID reg, GXColor color);
void GXSetTevColorS10(GXTevRegID reg, GXColorS10 color);
void GXSetTevKColor(GXTevKColorID id, GXColor color);
void GXSetTevKColorSel(GXTevStageID stage, GXTevKColorSel select);
void GXSetTevKAlphaSel(GXTevStageID stage, GXTevKAlphaSel select);
void GXSetTevSwapMode(GXTevStageID stage, GXTevSwapSel rasterSwap, GXTevSwapSel textureSwap);
void GXSetTevSwapModeTable(GXTevSwapSel table, GXTevColorChan red, GXTevColorChan green, GXTevColorChan blue,
                           GXTevColorChan alpha);
void GXSetNumIndStages(std::uint8_t count);
void GXSetTevDirect(GXTevStageID stage);
// Indirect texturing: an indirect stage reads a texture map through a
// coordinate; its alpha, blue and green bytes (s, t, u) go through a 2 x 3
// matrix scaled by 2 to the exponent and offset a stage's coordinate, in
// texels of the stage's map.
void GXSetIndTexOrder(GXIndTexStageID stage, GXTexCoordID coord, GXTexMapID map);
void GXSetIndTexCoordScale(GXIndTexStageID stage, GXIndTexScale scaleS, GXIndTexScale scaleT);
void GXSetIndTexMtx(GXIndTexMtxID matrix, const float offsets[2][3], std::int8_t scaleExp);
// The stage's coordinate warped by the indirect stage: signed offsets take
// 128 off each byte; replace mode drops the stage's own coordinate.
void GXSetTevIndWarp(GXTevStageID stage, GXIndTexStageID indStage, bool signedOffsets, bool replaceMode,
                     GXIndTexMtxID matrix);

// ---------------------------------------------------------------------------
// Lighting

void GXSetNumChans(std::uint8_t count);
void GXSetChanCtrl(GXChannelID channel, bool enable, GXColorSrc ambientSource, GXColorSrc materialSource,
                   std::uint32_t lightMask, GXDiffuseFn diffuse, GXAttnFn attenuation);
void GXSetChanAmbColor(GXChannelID channel, GXColor color);
void GXSetChanMatColor(GXChannelID channel, GXColor color);
void GXInitLightPos(GXLightObj* light, float x, float y, float z);
void GXInitLightDir(GXLightObj* light, float x, float y, float z);
void GXInitLightColor(GXLightObj* light, GXColor color);
void GXInitLightAttnA(GXLightObj* light, float a0, float a1, float a2);
void GXInitLightAttnK(GXLightObj* light, float k0, float k1, float k2);
void GXInitLightSpot(GXLightObj* light, float cutoff, GXSpotFn function);
void GXInitLightDistAttn(GXLightObj* light, float referenceDistance, float referenceBrightness, GXDistAttnFn function);
void GXLoadLightObjImm(const GXLightObj* light, std::uint32_t lightId);

// ---------------------------------------------------------------------------
// Pixels

void GXSetBlendMode(GXBlendMode mode, GXBlendFactor source, GXBlendFactor destination, GXLogicOp logic);
void GXSetZMode(bool compare, GXCompare function, bool update);
void GXSetZCompLoc(bool beforeTexturing);
void GXSetAlphaCompare(GXCompare comp0, std::uint8_t ref0, GXAlphaOp op, GXCompare comp1, std::uint8_t ref1);
void GXSetColorUpdate(bool update);
void GXSetAlphaUpdate(bool update);
void GXSetDstAlpha(bool enable, std::uint8_t alpha);
void GXSetDither(bool dither);
void GXSetPixelFmt(GXPixelFmt pixelFormat, GXZFmt16 depthFormat);
void GXSetFog(GXFogType type, float start, float end, float nearZ, float farZ, GXColor color);
void GXSetFogRangeAdj(bool enable, std::uint16_t center, const void* table);
void GXSetZScaleOffset(float scale, float offset);

// ---------------------------------------------------------------------------
// Copies, peeks and pokes

void GXSetCopyClear(GXColor color, std::uint32_t depth);
void GXSetCopyFilter(bool antiAlias, const std::uint8_t (*samplePattern)[2], bool verticalFilter,
                     const std::uint8_t* verticalCoefficients);
void GXSetDispCopySrc(std::uint16_t left, std::uint16_t top, std::uint16_t width, std::uint16_t height);
void GXSetDispCopyDst(std::uint16_t width, std::uint16_t height);
float GXGetYScaleFactor(std::uint16_t efbHeight, std::uint16_t xfbHeight);
std::uint32_t GXSetDispCopyYScale(float scale);
void GXSetDispCopyGamma(float gamma);
// Copies the embedded frame buffer into an external one (VI.h's YUV 4:2:2)
// and clears it to the copy-clear values when asked.
void GXCopyDisp(void* destination, bool clear);
// Host: the display copy of a frame whose picture nobody looks at: recorded
// as GXCopyDisp is, the embedded frame buffer cleared when asked, but no
// picture read back, so `destination` keeps what it held. Reading a
// picture back takes the software rasteriser a good part of a frame.
void GXHostCopyDispUnread(void* destination, bool clear);
void GXSetTexCopySrc(std::uint16_t left, std::uint16_t top, std::uint16_t width, std::uint16_t height);
void GXSetTexCopyDst(std::uint16_t width, std::uint16_t height, std::uint32_t format, bool mipmap);
void GXCopyTex(void* destination, bool clear);
void GXAdjustForOverscan(const GXRenderModeObj* in, GXRenderModeObj* out, std::uint16_t horizontal,
                         std::uint16_t vertical);
// Embedded frame-buffer access; peeks wait for the processor.
void GXPeekARGB(std::uint16_t x, std::uint16_t y, std::uint32_t* color);
void GXPeekZ(std::uint16_t x, std::uint16_t y, std::uint32_t* depth);
void GXPokeARGB(std::uint16_t x, std::uint16_t y, std::uint32_t color);
void GXPokeZ(std::uint16_t x, std::uint16_t y, std::uint32_t depth);
void GXPokeAlphaMode(GXCompare function, std::uint8_t threshold);
void GXPokeBlendMode(GXBlendMode mode, GXBlendFactor source, GXBlendFactor destination, GXLogicOp logic);

inline bool GXColorEqual(GXColor a, GXColor b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

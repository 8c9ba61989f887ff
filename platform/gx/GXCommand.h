// One recorded graphics call as the processor stand-in receives it: the
// call's name, its arguments by name, and the bulk data it carries
// (matrices, the vertices written between GXBegin and GXEnd). Back ends
// dispatch on the call's op; the recording back end prints it as it stands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class GXOp : std::uint16_t
{
    ClearVtxDesc,
    SetVtxDesc,
    SetVtxAttrFmt,
    SetArray,
    InvalidateVtxCache,
    Begin,
    CallDisplayList,
    SetProjection,
    LoadPosMtxImm,
    LoadNrmMtxImm,
    LoadTexMtxImm,
    SetCurrentMtx,
    SetViewport,
    SetScissor,
    SetScissorBoxOffset,
    SetCullMode,
    SetCoPlanar,
    SetNumTexGens,
    SetTexCoordGen2,
    LoadTexObj,
    LoadTlut,
    InvalidateTexAll,
    SetNumTevStages,
    SetTevOrder,
    SetTevColorIn,
    SetTevAlphaIn,
    SetTevColorOp,
    SetTevAlphaOp,
    SetTevColor,
    SetTevColorS10,
    SetTevKColor,
    SetTevKColorSel,
    SetTevKAlphaSel,
    SetTevSwapMode,
    SetTevSwapModeTable,
    SetNumIndStages,
    SetTevDirect,
    SetIndTexOrder,
    SetIndTexCoordScale,
    SetIndTexMtx,
    SetTevIndWarp,
    SetNumChans,
    SetChanCtrl,
    SetChanAmbColor,
    SetChanMatColor,
    LoadLightObjImm,
    SetBlendMode,
    SetZMode,
    SetZCompLoc,
    SetAlphaCompare,
    SetColorUpdate,
    SetAlphaUpdate,
    SetDstAlpha,
    SetDither,
    SetPixelFmt,
    SetFog,
    SetFogRangeAdj,
    SetZScaleOffset,
    SetCopyClear,
    SetCopyFilter,
    SetDispCopySrc,
    SetDispCopyDst,
    SetDispCopyYScale,
    SetDispCopyGamma,
    CopyDisp,
    SetTexCopySrc,
    SetTexCopyDst,
    CopyTex,
    PixModeSync,
    PeekARGB,
    PeekZ,
    PokeARGB,
    PokeZ,
    PokeAlphaMode,
    PokeBlendMode,
    SetGPMetric,
    ClearGPMetric,
    DrawDone,
    Count,
};

// The call's name as the program spells it ("GXSetZMode").
const char* GXOpName(GXOp op);

struct GXArg
{
    enum class Kind : std::uint8_t
    {
        Unsigned,
        Signed,
        Float,
        Pointer, // printed as present or null: addresses differ between runs
        Named,   // an unsigned value printed by its name where it has one
        Colour,  // a packed 0xRRGGBBAA colour, printed in hexadecimal
    };

    const char* name = "";
    Kind kind = Kind::Unsigned;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0.0;
    // Named: the value's name, or null for a value without one.
    const char* (*nameOf)(std::uint64_t value) = nullptr;
};

struct GXCommand
{
    GXOp op = GXOp::Count;
    std::vector<GXArg> args;
    // Matrices (row by row), vertex values in write order, copied texture
    // and light objects' fields.
    std::vector<float> data;
    // Where a result goes (peeks) or what a copy writes; the processor
    // writes through it.
    void* out = nullptr;
    const void* in = nullptr;
    std::uint32_t inSize = 0;

    const GXArg* Find(const char* name) const;
    std::uint64_t U(const char* name) const;
    double F(const char* name) const;
};

using GXCommandList = std::vector<GXCommand>;

// One line of text: the call's name and its arguments as name=value, then
// the data as "[v, v, ...]". Floats print with up to six significant digits.
std::string GXFormatCommand(const GXCommand& command);

// Names of the values that read better by name in a recording; null for a
// value without one.
const char* GXNamePrimitive(std::uint64_t value);
const char* GXNameAttr(std::uint64_t value);
const char* GXNameAttrType(std::uint64_t value);
const char* GXNameCompare(std::uint64_t value);
const char* GXNameCullMode(std::uint64_t value);
const char* GXNameBlendMode(std::uint64_t value);
const char* GXNameBlendFactor(std::uint64_t value);
const char* GXNameTexFmt(std::uint64_t value);
const char* GXNameProjection(std::uint64_t value);

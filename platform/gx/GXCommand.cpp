/*
 * Gives recorded commands a readable form and lets their arguments be looked up by name.
 * Formatting starts from the operation's name, adds each argument according to its kind, and ends
 * with the command's float data in brackets. Arguments of the named kind carry a pointer to a
 * function like the GXName* ones below, which return null for values they don't know so that the
 * number is printed instead.
 */
#include "platform/gx/GXCommand.h"

#include "platform/gx/GX.h"

#include <cstdio>
#include <cstring>

namespace
{
// Indexed by GXOp, so the entries must stand in the enum's order. A new operation needs its name
// at the same position here.
constexpr const char* kOpNames[] = {
    "GXClearVtxDesc",
    "GXSetVtxDesc",
    "GXSetVtxAttrFmt",
    "GXSetArray",
    "GXInvalidateVtxCache",
    "GXBegin",
    "GXCallDisplayList",
    "GXSetProjection",
    "GXLoadPosMtxImm",
    "GXLoadNrmMtxImm",
    "GXLoadTexMtxImm",
    "GXSetCurrentMtx",
    "GXSetViewport",
    "GXSetScissor",
    "GXSetScissorBoxOffset",
    "GXSetCullMode",
    "GXSetCoPlanar",
    "GXSetNumTexGens",
    "GXSetTexCoordGen2",
    "GXLoadTexObj",
    "GXLoadTlut",
    "GXInvalidateTexAll",
    "GXSetNumTevStages",
    "GXSetTevOrder",
    "GXSetTevColorIn",
    "GXSetTevAlphaIn",
    "GXSetTevColorOp",
    "GXSetTevAlphaOp",
    "GXSetTevColor",
    "GXSetTevColorS10",
    "GXSetTevKColor",
    "GXSetTevKColorSel",
    "GXSetTevKAlphaSel",
    "GXSetTevSwapMode",
    "GXSetTevSwapModeTable",
    "GXSetNumIndStages",
    "GXSetTevDirect",
    "GXSetIndTexOrder",
    "GXSetIndTexCoordScale",
    "GXSetIndTexMtx",
    "GXSetTevIndWarp",
    "GXSetNumChans",
    "GXSetChanCtrl",
    "GXSetChanAmbColor",
    "GXSetChanMatColor",
    "GXLoadLightObjImm",
    "GXSetBlendMode",
    "GXSetZMode",
    "GXSetZCompLoc",
    "GXSetAlphaCompare",
    "GXSetColorUpdate",
    "GXSetAlphaUpdate",
    "GXSetDstAlpha",
    "GXSetDither",
    "GXSetPixelFmt",
    "GXSetFog",
    "GXSetFogRangeAdj",
    "GXSetZScaleOffset",
    "GXSetCopyClear",
    "GXSetCopyFilter",
    "GXSetDispCopySrc",
    "GXSetDispCopyDst",
    "GXSetDispCopyYScale",
    "GXSetDispCopyGamma",
    "GXCopyDisp",
    "GXSetTexCopySrc",
    "GXSetTexCopyDst",
    "GXCopyTex",
    "GXPixModeSync",
    "GXPeekARGB",
    "GXPeekZ",
    "GXPokeARGB",
    "GXPokeZ",
    "GXPokeAlphaMode",
    "GXPokeBlendMode",
    "GXSetGPMetric",
    "GXClearGPMetric",
    "GXDrawDone",
};
// Catches a missing or surplus name at compile time, but not two names in swapped places.
static_assert(sizeof(kOpNames) / sizeof(kOpNames[0]) == static_cast<std::size_t>(GXOp::Count));

// Six significant digits hide the noise of widening a float to double: 0.1f prints as 0.1.
void AppendFloat(std::string& out, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    // -0 and 0 mean the same to the processor; print them alike.
    out += std::strcmp(text, "-0") == 0 ? "0" : text;
}
} // namespace

const char* GXOpName(GXOp op)
{
    // The bounds check also covers GXOp::Count and stray values, which print as "GX?".
    auto index = static_cast<std::size_t>(op);
    return index < sizeof(kOpNames) / sizeof(kOpNames[0]) ? kOpNames[index] : "GX?";
}

// Compares the text of the names, not their pointers, and returns the first match. The pointer
// leads into args, so it holds only while that container is unchanged.
const GXArg* GXCommand::Find(const char* name) const
{
    for (const GXArg& arg : args)
        if (std::strcmp(arg.name, name) == 0)
            return &arg;
    return nullptr;
}

// A missing argument reads as 0, which callers can't tell from a recorded 0; use Find where that
// matters.
std::uint64_t GXCommand::U(const char* name) const
{
    const GXArg* arg = Find(name);
    if (arg == nullptr)
        return 0;
    // A signed value wraps: -1 becomes 2^64 - 1, so an upper-bound check such as the ones in
    // GXVertexState::Follow rejects it. Floats lose their fraction, 2.75 giving 2. The other kinds
    // all keep their value in u.
    return arg->kind == GXArg::Kind::Signed  ? static_cast<std::uint64_t>(arg->i)
           : arg->kind == GXArg::Kind::Float ? static_cast<std::uint64_t>(arg->f)
                                             : arg->u;
}

// The counterpart of U for floats: integers are converted by value, so a signed -1 gives -1.0, and
// a missing argument gives 0.0.
double GXCommand::F(const char* name) const
{
    const GXArg* arg = Find(name);
    if (arg == nullptr)
        return 0.0;
    return arg->kind == GXArg::Kind::Float    ? arg->f
           : arg->kind == GXArg::Kind::Signed ? static_cast<double>(arg->i)
                                              : static_cast<double>(arg->u);
}

// Produces one line without a line break, in the form "name arg=value arg=value [data]", with the
// arguments in recorded order.
std::string GXFormatCommand(const GXCommand& command)
{
    std::string out = GXOpName(command.op);
    for (const GXArg& arg : command.args)
    {
        out += ' ';
        out += arg.name;
        out += '=';
        switch (arg.kind)
        {
        case GXArg::Kind::Unsigned:
            out += std::to_string(arg.u);
            break;
        case GXArg::Kind::Signed:
            out += std::to_string(arg.i);
            break;
        case GXArg::Kind::Float:
            AppendFloat(out, arg.f);
            break;
        case GXArg::Kind::Pointer:
            // The address itself is left out, since it can differ between runs and would make
            // equal recordings compare unequal.
            out += arg.u != 0 ? "set" : "null";
            break;
        case GXArg::Kind::Colour:
        {
            char text[16];
            // Always eight hex digits, so 0xFF prints as 0x000000ff. The mask keeps the text to
            // ten characters, which fit the buffer with its terminator.
            std::snprintf(text, sizeof text, "0x%08llx", static_cast<unsigned long long>(arg.u & 0xFFFFFFFFu));
            out += text;
            break;
        }
        case GXArg::Kind::Named:
        {
            // Both a missing name function and a value it doesn't know end in the plain number:
            // with GXNameCompare, 3 prints as "lequal" and 9 as "9".
            const char* name = arg.nameOf != nullptr ? arg.nameOf(arg.u) : nullptr;
            out += name != nullptr ? std::string(name) : std::to_string(arg.u);
            break;
        }
        }
    }
    // Commands without float data get no brackets at all.
    if (!command.data.empty())
    {
        out += " [";
        for (std::size_t i = 0; i < command.data.size(); ++i)
        {
            if (i != 0)
                out += ' ';
            AppendFloat(out, command.data[i]);
        }
        out += ']';
    }
    return out;
}

// A switch rather than a table, because the values lie eight or more apart, from 0x80 to 0xB8.
const char* GXNamePrimitive(std::uint64_t value)
{
    switch (value)
    {
    case GX_QUADS:
        return "quads";
    case GX_TRIANGLES:
        return "triangles";
    case GX_TRIANGLESTRIP:
        return "strip";
    case GX_TRIANGLEFAN:
        return "fan";
    case GX_LINES:
        return "lines";
    case GX_LINESTRIP:
        return "linestrip";
    case GX_POINTS:
        return "points";
    default:
        return nullptr;
    }
}

const char* GXNameAttr(std::uint64_t value)
{
    // The position in the table is the GXAttr value: "pos" is entry 9 and "tex0" entry 13. Values
    // from 21 on, GX_VA_NULL among them, give null.
    static constexpr const char* kNames[] = {
        "pnmtxidx",   "tex0mtxidx", "tex1mtxidx", "tex2mtxidx", "tex3mtxidx", "tex4mtxidx", "tex5mtxidx",
        "tex6mtxidx", "tex7mtxidx", "pos",        "nrm",        "clr0",       "clr1",       "tex0",
        "tex1",       "tex2",       "tex3",       "tex4",       "tex5",       "tex6",       "tex7"};
    return value < sizeof(kNames) / sizeof(kNames[0]) ? kNames[value] : nullptr;
}

const char* GXNameAttrType(std::uint64_t value)
{
    static constexpr const char* kNames[] = {"none", "direct", "index8", "index16"};
    return value < 4 ? kNames[value] : nullptr;
}

const char* GXNameCompare(std::uint64_t value)
{
    // Entries follow GXCompare from 0 to 7; the bound in the return must grow with the table.
    static constexpr const char* kNames[] = {"never",   "less",   "equal",  "lequal",
                                             "greater", "nequal", "gequal", "always"};
    return value < 8 ? kNames[value] : nullptr;
}

const char* GXNameCullMode(std::uint64_t value)
{
    static constexpr const char* kNames[] = {"none", "front", "back", "all"};
    return value < 4 ? kNames[value] : nullptr;
}

const char* GXNameBlendMode(std::uint64_t value)
{
    static constexpr const char* kNames[] = {"none", "blend", "logic", "subtract"};
    return value < 4 ? kNames[value] : nullptr;
}

const char* GXNameBlendFactor(std::uint64_t value)
{
    static constexpr const char* kNames[] = {"zero",     "one",         "srcclr",   "invsrcclr",
                                             "srcalpha", "invsrcalpha", "dstalpha", "invdstalpha"};
    return value < 8 ? kNames[value] : nullptr;
}

// The format values have gaps at 7 and 11 to 13, hence the switch. The depth copy format
// GX_TF_Z24X8 has no name here, so a named argument holding it prints as 22.
const char* GXNameTexFmt(std::uint64_t value)
{
    switch (value)
    {
    case GX_TF_I4:
        return "I4";
    case GX_TF_I8:
        return "I8";
    case GX_TF_IA4:
        return "IA4";
    case GX_TF_IA8:
        return "IA8";
    case GX_TF_RGB565:
        return "RGB565";
    case GX_TF_RGB5A3:
        return "RGB5A3";
    case GX_TF_RGBA8:
        return "RGBA8";
    case GX_TF_C4:
        return "C4";
    case GX_TF_C8:
        return "C8";
    case GX_TF_C14X2:
        return "C14X2";
    case GX_TF_CMPR:
        return "CMPR";
    default:
        return nullptr;
    }
}

const char* GXNameProjection(std::uint64_t value)
{
    return value == GX_PERSPECTIVE ? "perspective" : value == GX_ORTHOGRAPHIC ? "orthographic" : nullptr;
}

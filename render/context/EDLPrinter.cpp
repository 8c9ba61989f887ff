/*
 * Turns a recorded display list into text, one line per record, without executing or changing it.
 * EDLPrint starts a recursive walk that follows Goto from block to block and descends into called
 * lists, and EDLPrintRecord formats each record the walk reaches. Names, record lengths and field
 * layouts are all chosen by opcode, so the name table, the length switch and the print switch have
 * to stay in step with EDLOp and with the recorders.
 */
#include "render/context/EDLPrinter.h"

#include "foundation/text/Printf.h"
#include "render/context/EDL.h"
#include "render/context/EDLEntry.h"

#include <charconv>
#include <cstdarg>

namespace
{
// Indexed directly by opcode, so the order must match EDLOp, and "(none)" holds place 10 to keep
// the later names aligned. The explicit size rejects a surplus name at compile time, but a
// forgotten one would only shift the names after it and leave a null at the end.
const char* const kNames[kDLOpCount] = {
    "TriStrip",
    "TriFan",
    "TriList",
    "QuadList",
    "PointList",
    "SpriteList",
    "DisplayList",
    "Goto",
    "End",
    "Viewport",
    "(none)",
    "Scissor",
    "ModelMatrices",
    "ViewMatrix",
    "ProjectionMatrix",
    "WindowMatrix",
    "TextureMatrix",
    "Texture",
    "EnableGeometryModes",
    "DisableGeometryModes",
    "SetGeometryModes",
    "EnableRasterModes",
    "DisableRasterModes",
    "SetRasterModes",
    "Lights",
    "SendGSDisplayList",
    "LineList",
    "LineStrip",
    "SaveState",
    "RestoreState",
    "CallbackParam",
    "Callback",
    "GEList",
    "Rect",
    "ModelMatrixIndices",
    "Material",
    "MipMapSetup",
    "RecalcMatrices",
    "Debug",
    "SetMipMap",
    "GeometrySetup",
    "DirectRect",
    "TriStripPacked",
    "ZTest",
    "AlphaTest",
    "RenderSurface",
    "Vertex",
    "TriIndexed",
    "SaveImageData",
    "PointListPacked",
    "SpriteListPacked",
    "SetCombineMode",
    "SetBlendMode",
    "Noop",
    "ClipRect",
    "MovieFrame",
    "TriStripPackedInt",
    "VerifyMpg",
    "RectList",
    "RectListRot",
    "ParticleList",
    "ParticleListRot",
    "LineStreakList",
    "SetAlpha",
    "CopyScreenToTexture",
    "Stencil",
    "NgcTexInvalidateAll",
    "NgcGXDisplayListInt",
    "NgcGXDisplayList",
    "NgcTriListInt",
    "NgcTriList",
    "NgcScreenTriList",
    "ReadMetrics",
    "Shader",
    "ScrambleRect",
    "VertexMorph",
    "VertexMorphEnd",
};

// One call has 256 bytes to format into, terminator included, so long records are put together
// from several calls.
void Append(std::string& out, const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    Vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    out += buffer;
}

// Pointers are shown only as present or absent, which keeps addresses that differ between runs out
// of these fields.
const char* SetOrNull(std::uint64_t slot)
{
    return slot ? "set" : "null";
}

// The shortest text that reads back as the same float.
void Float(std::string& out, float f)
{
    char buffer[32];
    // to_chars writes no terminator, so the end of the text is taken from result.ptr. 32 bytes are
    // ample for the shortest form of a float.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), f);
    out.append(buffer, result.ptr);
}

// Prints consecutive float fields. The offset is in console bytes, so a step of 4 moves one 8-byte
// slot: offset 40 with count 4 reads slots 10 to 13.
void Floats(std::string& out, const char* label, const EDLEntry& e, int offset, int count)
{
    Append(out, " %s=(", label);
    for (int i = 0; i < count; ++i)
    {
        if (i)
            out += ", ";
        Float(out, e.Float(offset + 4 * i));
    }
    out += ")";
}

// Label i names the field at firstOffset + 4 * i, so the label array needs at least `count` names
// in the order of the slots.
void Pointers(std::string& out, const EDLEntry& e, const char* const* labels, int firstOffset, int count)
{
    for (int i = 0; i < count; ++i)
        Append(out, " %s=%s", labels[i], SetOrNull(e.At(firstOffset + 4 * i)));
}
} // namespace

const char* EDLOpName(int op)
{
    return op >= 0 && op < kDLOpCount ? kNames[op] : "?";
}

// The length is counted in 16-byte entries of two slots each, and must cover the last field that
// is read. TriStripPackedInt has 5 entries, slots 0 to 9, and its gx field at offset 36 is slot 9,
// the very last. Too small a value here would make the walk take a record's own fields for the
// next opcode.
int EDLOpEntries(int op)
{
    switch (op)
    {
    case DL_QuadList:
    case DL_TriStripPacked:
    case DL_Vertex:
    case DL_PointListPacked:
    case DL_SpriteListPacked:
    case DL_RectList:
    case DL_RectListRot:
    case DL_CopyScreenToTexture:
    case DL_NgcTriListInt:
    case DL_NgcTriList:
    case DL_VertexMorph:
        return 4;
    case DL_TriStripPackedInt:
    case DL_LineStreakList:
    case DL_NgcGXDisplayListInt:
    case DL_NgcGXDisplayList:
        return 5;
    case DL_ClipRect:
    case DL_NgcScreenTriList:
    case DL_ScrambleRect:
        return 3;
    case DL_DirectRect:
        return 6;
    case DL_Rect:
        return 8;
    default:
        return 1;
    }
}

std::string EDLPrintRecord(const EDLEntry& e)
{
    std::string out = EDLOpName(e.op);
    // Labels for the run of data pointers in packed records, in slot order. The cases below pass
    // their own first offset and count, as the run starts at 8 in some layouts and at 12 in
    // others.
    static const char* const kPacked[] = {"pos", "uv", "colours", "normals", "blend", "gx"};
    switch (e.op)
    {
    case DL_TriStrip:
    case DL_SpriteList:
    case DL_LineList:
    case DL_LineStrip:
        Append(out, " n=%u verts=%s", e.Short(), SetOrNull(e.word));
        break;
    case DL_QuadList:
    case DL_TriStripPacked:
    case DL_NgcTriListInt:
    case DL_NgcTriList:
        Append(out, " n=%u twoSets=%u", e.Word(), e.b1);
        // Only four labels are taken from the table, covering offsets 8 to 20; the field at 24
        // gets a label of its own.
        Pointers(out, e, kPacked, 8, 4);
        Append(out, " blend/size=%s gx=%s", SetOrNull(e.At(24)), SetOrNull(e.At(28)));
        break;
    case DL_PointListPacked:
    case DL_SpriteListPacked:
        Append(out, " n=%u", e.Word());
        Pointers(out, e, kPacked, 8, 5);
        break;
    case DL_Vertex:
        Append(out, " n=%u k=%u", e.Word(), e.U32(28));
        Pointers(out, e, kPacked, 8, 5);
        break;
    case DL_TriStripPackedInt:
        // The count comes from the header's 16 bits because the word holds the GX size. The GX
        // display list records below do the reverse: the count is in the word and the size at
        // offset 32. In both, the stride fills offset 8, so the pointers start at 12.
        Append(out, " n=%u gxSize=%u flags=%u stride=%u", e.Short(), e.Word(), e.b1, e.U32(8));
        Pointers(out, e, kPacked, 12, 5);
        Append(out, " param=%u gx=%s", e.U32(32), SetOrNull(e.At(36)));
        break;
    case DL_NgcGXDisplayListInt:
    case DL_NgcGXDisplayList:
        Append(out, " n=%u flags=%u stride=%u", e.Word(), e.b1, e.U32(8));
        Pointers(out, e, kPacked, 12, 4);
        Append(out, " gx=%s gxSize=%u", SetOrNull(e.At(28)), e.U32(32));
        break;
    case DL_NgcScreenTriList:
        Append(out, " n=%u", e.Word());
        Pointers(out, e, kPacked, 8, 3);
        break;
    // These print the name alone. For Goto and DisplayList the walk shows the target by printing
    // the records found there.
    case DL_Goto:
    case DL_End:
    case DL_DisplayList:
    case DL_SaveState:
    case DL_RestoreState:
    case DL_GeometrySetup:
    case DL_Noop:
    case DL_NgcTexInvalidateAll:
    case DL_ReadMetrics:
    case DL_VertexMorphEnd:
        break;
    case DL_Viewport:
    case DL_Scissor:
    case DL_ViewMatrix:
    case DL_ProjectionMatrix:
    case DL_WindowMatrix:
    case DL_Material:
    case DL_RenderSurface:
    case DL_SaveImageData:
    case DL_MovieFrame:
    case DL_Shader:
        // Within this group only RenderSurface has a header byte printed as well as its pointer.
        if (e.op == DL_RenderSurface)
            Append(out, " b1=%u", e.b1);
        Append(out, " p=%s", SetOrNull(e.word));
        break;
    case DL_ModelMatrices:
        Append(out, " count=%u p=%s", e.b1, SetOrNull(e.word));
        break;
    case DL_TextureMatrix:
        Append(out, " src=%u flags=%u p=%s", e.b1, e.b2, SetOrNull(e.word));
        break;
    case DL_Texture:
        Append(out, " stage=%u texture=%s", e.b1, SetOrNull(e.word));
        break;
    case DL_EnableGeometryModes:
    case DL_DisableGeometryModes:
    case DL_SetGeometryModes:
        Append(out, " w=0x%X", e.Word());
        break;
    case DL_EnableRasterModes:
    case DL_DisableRasterModes:
    case DL_SetRasterModes:
        Append(out, " b1=%u w=0x%X", e.b1, e.Word());
        break;
    case DL_Lights:
        Append(out, " dir=%u point=%u p=%s", e.b1, e.b2, SetOrNull(e.word));
        break;
    case DL_CallbackParam:
        Append(out, " a=%u b=%u c=%u", e.Word(), e.Short(), e.b1);
        break;
    case DL_Callback:
        Append(out, " fn=%s", SetOrNull(e.word));
        break;
    case DL_Rect:
        // The three runs adjoin: points in slots 2 to 9, colour in slots 10 to 13 and z in slot
        // 14, inside the record's 16 slots.
        Floats(out, "points", e, 8, 8);
        Floats(out, "colour", e, 40, 4);
        Floats(out, "z", e, 56, 1);
        break;
    case DL_ModelMatrixIndices:
        // Byte 0 is the word's most significant, so a word of 0x01020304 prints as (1, 2, 3, 4).
        Append(out, " indices=(%u, %u, %u, %u)", e.WordByte(0), e.WordByte(1), e.WordByte(2), e.WordByte(3));
        break;
    case DL_RecalcMatrices:
        Append(out, " a=%u b=%u", e.b1, e.b2);
        break;
    case DL_Debug:
        Append(out, " first=%u second=%u", e.Word(), e.b1);
        break;
    case DL_SetMipMap:
        // The word holds the float's bit pattern here, so it is read with Float; Word would give
        // the raw bits as an integer.
        Append(out, " b1=%u bias=", e.b1);
        Float(out, e.Float(4));
        break;
    case DL_DirectRect:
        Floats(out, "p0", e, 8, 2);
        Floats(out, "p1", e, 16, 2);
        Floats(out, "colour", e, 24, 4);
        Floats(out, "z", e, 40, 1);
        break;
    case DL_ZTest:
    case DL_AlphaTest:
        Append(out, " enable=%u compare=%u b3=%u w=%u", e.b1, e.b2, e.b3, e.Word());
        break;
    case DL_TriIndexed:
        Append(out, " n=%u indices=%s", e.Short(), SetOrNull(e.word));
        break;
    case DL_SetCombineMode:
        Append(out, " mode=%u pass=%u", e.Word(), e.Short());
        break;
    case DL_SetBlendMode:
        Append(out, " w=0x%X e=%u", e.Word(), e.Short());
        break;
    case DL_ClipRect:
        Floats(out, "rect", e, 8, 4);
        break;
    case DL_RectList:
    case DL_RectListRot:
        Append(out, " n=%u rects=%s", e.Short(), SetOrNull(e.word));
        Floats(out, "colour", e, 8, 4);
        Floats(out, "z", e, 24, 1);
        break;
    case DL_ParticleList:
    case DL_ParticleListRot:
        Append(out, " n=%u particles=%s", e.Short(), SetOrNull(e.word));
        break;
    case DL_LineStreakList:
        Append(out, " n=%u", e.Word());
        Floats(out, "a", e, 8, 4);
        Floats(out, "b", e, 24, 4);
        break;
    case DL_SetAlpha:
        out += " alpha=";
        Float(out, e.Float(4));
        break;
    case DL_CopyScreenToTexture:
        // Coordinates are stored as unsigned 32-bit values, and the casts bring back the sign:
        // 0xFFFFFFFF prints as -1.
        Append(out, " texture=%s rect=(%d, %d, %d, %d) pos=(%d, %d)", SetOrNull(e.word), static_cast<int>(e.U32(8)),
               static_cast<int>(e.U32(12)), static_cast<int>(e.U32(16)), static_cast<int>(e.U32(20)),
               static_cast<int>(e.U32(24)), static_cast<int>(e.U32(28)));
        break;
    case DL_Stencil:
        Append(out, " a=%u b=%u c=%u", e.b1, e.b2, e.b3);
        break;
    case DL_ScrambleRect:
        out += " z=";
        Float(out, e.Float(4));
        Floats(out, "p0", e, 8, 2);
        Floats(out, "p1", e, 16, 2);
        break;
    case DL_VertexMorph:
        Append(out, " n=%u src=%s", e.Short(), SetOrNull(e.At(8)));
        break;
    default:
        // Opcodes without a case above, such as TriFan, and values past the table show their raw
        // header bytes. The whole 64-bit word is printed, since Word() would drop its upper half.
        Append(out, " b1=%u b2=%u b3=%u w=0x%llX", e.b1, e.b2, e.b3, static_cast<unsigned long long>(e.word));
        break;
    }
    return out;
}

namespace
{
// Prints one list depth first, indented two spaces per level. `records` is shared by reference
// with the nested walks, so the limit covers the whole tree and also ends a walk whose Gotos or
// calls form a loop. A null list, or one without a start, prints nothing.
void Walk(const EDL* list, int depth, int& records, int maxRecords, std::string& out)
{
    const EDLEntry* entry = list ? list->GetStart() : nullptr;
    const EDLEntry* blockStart = entry;
    int block = 0;
    std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    while (entry)
    {
        // Counted before printing, so at most maxRecords records appear. After a nested walk stops
        // here, its caller goes on to its next record and stops in the same way. With a limit of
        // 1, a DisplayList record followed by End prints that one record, then a notice from the
        // called list and another from the outer one.
        if (++records > maxRecords)
        {
            out += indent + "... more records than the walk allows\n";
            return;
        }
        // The position is block number and entry index, not record index: a four-entry record at
        // 0:2 is followed by one at 0:6.
        Append(out, "%s%d:%d ", indent.c_str(), block, static_cast<int>(entry - blockStart));
        out += EDLPrintRecord(*entry);
        out += "\n";
        // Past the table the record's length is unknown, so the walk of this list ends once the
        // raw line is out.
        if (entry->op >= kDLOpCount)
            return;
        switch (entry->op)
        {
        case DL_End:
            return;
        case DL_Goto:
            // Offset 4 is the entry's word, which holds the next block's address; a null there
            // ends the loop. `continue` skips the advance at the bottom, because the entry already
            // stands on the new block's first record.
            entry = entry->Ptr<const EDLEntry>(4);
            blockStart = entry;
            ++block;
            continue;
        case DL_DisplayList:
            // The called list returns here at its End, and this list then goes on after the call.
            Walk(entry->Ptr<const EDL>(4), depth + 1, records, maxRecords, out);
            break;
        default:
            break;
        }
        // Steps over the whole record, so that the next pass lands on a header.
        entry += EDLOpEntries(entry->op);
    }
}
} // namespace

std::string EDLPrint(const EDL* list, int maxRecords)
{
    std::string out;
    // The count starts afresh for each call, so the limit applies to one printout.
    int records = 0;
    Walk(list, 0, records, maxRecords, out);
    return out;
}

// The bytes of a display list as the processor reads it from memory, GD
// writes it and model files hold it (big-endian), defined once.
//
// A list is a run of commands:
//   0x00                     no operation (lists are padded to 32 bytes with it)
//   primitive | format, count (16 bits), then `count` vertices
// where the primitive is one of GXPrimitive's values (its low three bits
// clear) and the format a vertex format 0..7. A vertex holds its attributes
// in attribute order (GXAttr), each as the vertex description says: an 8- or
// 16-bit index into the attribute's array, or the value itself in the vertex
// format's component type.
#pragma once

#include "platform/gx/GX.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint8_t kGXListNop = 0x00;
inline constexpr std::uint8_t kGXListPrimitiveMask = 0xF8;
inline constexpr std::uint8_t kGXListFormatMask = 0x07;
inline constexpr std::uint32_t kGXListDrawHeader = 3;

// True for a byte that starts a draw command.
bool GXListIsDraw(std::uint8_t command);

struct GXAttrFormat
{
    GXCompCnt count = GX_POS_XYZ;
    GXCompType type = GX_F32;
    std::uint8_t frac = 0;
};

// What a list's vertices are made of: the vertex description, the eight
// vertex formats and, for the indexed attributes, how many elements their
// arrays hold (kGXUncheckedCount: not known, not checked).
inline constexpr std::uint32_t kGXUncheckedCount = 0xFFFFFFFFu;
struct GXVertexLayout
{
    GXAttrType type[GX_VA_MAX_ATTR] = {};
    GXAttrFormat format[GX_MAX_VTXFMT][GX_VA_MAX_ATTR] = {};
    std::uint32_t arrayCount[GX_VA_MAX_ATTR] = {};

    GXVertexLayout();
    // Bytes of one attribute of a vertex in the given format.
    std::uint32_t AttrSize(std::uint32_t format, std::uint32_t attr) const;
    std::uint32_t VertexSize(std::uint32_t format) const;
};

// Bytes of a direct attribute's value: components times component size
// (colours by their packed type).
std::uint32_t GXDirectAttrSize(std::uint32_t attr, const GXAttrFormat& format);

struct GXListDraw
{
    std::uint32_t offset = 0; // of the command byte
    GXPrimitive primitive = GX_TRIANGLES;
    std::uint32_t format = 0;
    std::uint32_t vertices = 0;
    std::uint32_t vertexSize = 0; // bytes a vertex
};

// Reads a list of `size` bytes, checking every command and count against
// the bytes left and every index against its array. False with the reason
// (offset and numbers) in `error`; nothing is half returned.
bool GXParseList(const std::uint8_t* list, std::uint32_t size, const GXVertexLayout& layout,
                 std::vector<GXListDraw>& draws, std::string& error);

// The index (or 0 for a direct attribute) of attribute `attr` of vertex
// `vertex` of a parsed draw.
std::uint32_t GXListIndex(const std::uint8_t* list, const GXListDraw& draw, const GXVertexLayout& layout,
                          std::uint32_t vertex, std::uint32_t attr);

// Appends a draw command's header to a list being built.
void GXListPutDraw(std::vector<std::uint8_t>& list, GXPrimitive primitive, std::uint32_t format,
                   std::uint16_t vertices);
// Pads with no-operations to a multiple of 32 bytes.
void GXListPad32(std::vector<std::uint8_t>& list);

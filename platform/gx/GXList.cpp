/*
 * Measures vertices, then uses those sizes to walk and build display lists. GXParseList steps
 * through the bytes command by command and asks the GXVertexLayout how wide a vertex is, because a
 * draw header carries a vertex count but no byte length. GXListIndex later finds one index from
 * the draw's stored offset and vertex size, so it needs the same list and layout that the parse
 * used. When building, GXListPutDraw writes a header, the vertices are appended after it, and
 * GXListPad32 comes last.
 */
#include "platform/gx/GXList.h"

#include "platform/gx/GXCommand.h"

namespace
{
std::uint32_t ComponentSize(GXCompType type)
{
    switch (type)
    {
    case GX_U8:
    case GX_S8:
        return 1;
    case GX_U16:
    case GX_S16:
        return 2;
    default:
        return 4;
    }
}

std::uint32_t ColourSize(GXCompType type)
{
    switch (type)
    {
    case GX_RGB565:
    case GX_RGBA4:
        return 2;
    case GX_RGB8:
    case GX_RGBA6:
        return 3;
    default:
        return 4;
    }
}
} // namespace

// The low three bits carry the vertex format, so they are masked off before the test: 0x93 is
// looked up as 0x90.
bool GXListIsDraw(std::uint8_t command)
{
    switch (command & kGXListPrimitiveMask)
    {
    case GX_QUADS:
    case GX_TRIANGLES:
    case GX_TRIANGLESTRIP:
    case GX_TRIANGLEFAN:
    case GX_LINES:
    case GX_LINESTRIP:
    case GX_POINTS:
        return true;
    default:
        return false;
    }
}

GXVertexLayout::GXVertexLayout()
{
    // The member initialiser leaves the counts at zero, and a zero count would make GXParseList
    // refuse every index into that array.
    for (std::uint32_t& count : arrayCount)
        count = kGXUncheckedCount;
}

// The count field is read according to the attribute, so the attribute is tested first. A
// GX_POS_XY position in GX_S16 takes 2 * 2 = 4 bytes, and a GX_TEX_S coordinate in GX_U8 takes 1.
std::uint32_t GXDirectAttrSize(std::uint32_t attr, const GXAttrFormat& format)
{
    if (attr <= GX_VA_TEX0MTXIDX + 7)
        return 1; // matrix indices are one byte
    if (attr == GX_VA_CLR0 || attr == GX_VA_CLR1)
        return ColourSize(format.type);
    std::uint32_t components = 0;
    if (attr == GX_VA_POS)
        components = format.count == GX_POS_XY ? 2 : 3;
    else if (attr == GX_VA_NRM)
        components = 3;
    else
        components = format.count == GX_TEX_S ? 1 : 2;
    return components * ComponentSize(format.type);
}

// The attribute type is shared by all eight formats; the format matters only for direct values.
// Masking it keeps the table lookup in range. An attribute that is not in the vertex takes 0
// bytes, so callers can add up sizes without testing for presence.
std::uint32_t GXVertexLayout::AttrSize(std::uint32_t vertexFormat, std::uint32_t attr) const
{
    switch (type[attr])
    {
    case GX_INDEX8:
        return 1;
    case GX_INDEX16:
        return 2;
    case GX_DIRECT:
        return GXDirectAttrSize(attr, format[vertexFormat & kGXListFormatMask][attr]);
    default:
        return 0;
    }
}

// A 16-bit position index, an 8-bit normal index and a direct GX_RGB565 colour add up to 2 + 1 + 2
// = 5 bytes.
std::uint32_t GXVertexLayout::VertexSize(std::uint32_t vertexFormat) const
{
    std::uint32_t size = 0;
    for (std::uint32_t attr = 0; attr < GX_VA_MAX_ATTR; ++attr)
        size += AttrSize(vertexFormat, attr);
    return size;
}

bool GXParseList(const std::uint8_t* list, std::uint32_t size, const GXVertexLayout& layout,
                 std::vector<GXListDraw>& draws, std::string& error)
{
    std::vector<GXListDraw> found;
    std::uint32_t at = 0;
    while (at < size)
    {
        std::uint8_t command = list[at];
        if (command == kGXListNop)
        {
            ++at;
            continue;
        }
        if (!GXListIsDraw(command))
        {
            error = "list: unknown command 0x" +
                    [&] {
                        static const char* digits = "0123456789abcdef";
                        return std::string{digits[command >> 4], digits[command & 15]};
                    }() +
                    " at offset " + std::to_string(at);
            return false;
        }
        // Checked before the two count bytes are read. It also guarantees body <= size, so the
        // unsigned subtraction size - body below cannot wrap.
        if (size - at < kGXListDrawHeader)
        {
            error = "list: draw command at offset " + std::to_string(at) + " needs 3 bytes, " +
                    std::to_string(size - at) + " left";
            return false;
        }
        GXListDraw draw;
        draw.offset = at;
        draw.primitive = static_cast<GXPrimitive>(command & kGXListPrimitiveMask);
        draw.format = command & kGXListFormatMask;
        draw.vertices = static_cast<std::uint32_t>(list[at + 1] << 8 | list[at + 2]);
        draw.vertexSize = layout.VertexSize(draw.format);
        std::uint32_t body = at + kGXListDrawHeader;
        std::uint64_t bytes = std::uint64_t{draw.vertices} * draw.vertexSize;
        if (bytes > size - body)
        {
            error = "list: draw command at offset " + std::to_string(at) + " has " + std::to_string(draw.vertices) +
                    " vertices of " + std::to_string(draw.vertexSize) + " bytes, " + std::to_string(size - body) +
                    " bytes left";
            return false;
        }
        // Vertices of zero bytes pass the length check above whatever their count, so they are
        // refused here. A draw of zero vertices is accepted and recorded.
        if (draw.vertexSize == 0 && draw.vertices != 0)
        {
            error = "list: draw command at offset " + std::to_string(at) + " with vertices of no attributes";
            return false;
        }
        // Walks the attributes in order to keep field on the current one. The length check has
        // already covered these reads, so only the index values need testing.
        for (std::uint32_t v = 0; v < draw.vertices; ++v)
        {
            std::uint32_t field = body + v * draw.vertexSize;
            for (std::uint32_t attr = 0; attr < GX_VA_MAX_ATTR; ++attr)
            {
                std::uint32_t width = layout.AttrSize(draw.format, attr);
                if (layout.type[attr] == GX_INDEX8 || layout.type[attr] == GX_INDEX16)
                {
                    std::uint32_t index =
                        width == 1 ? list[field] : static_cast<std::uint32_t>(list[field] << 8 | list[field + 1]);
                    if (layout.arrayCount[attr] != kGXUncheckedCount && index >= layout.arrayCount[attr])
                    {
                        error = "list: index " + std::to_string(index) + " at offset " + std::to_string(field) +
                                " is past the " + std::to_string(layout.arrayCount[attr]) + " elements of the " +
                                std::string(GXNameAttr(attr) != nullptr ? GXNameAttr(attr) : "?") + " array";
                        return false;
                    }
                }
                field += width;
            }
        }
        found.push_back(draw);
        at = body + static_cast<std::uint32_t>(bytes);
    }
    // The caller's vector is replaced only here, so a failed parse leaves it as it was. An empty
    // list succeeds with no draws.
    draws = std::move(found);
    return true;
}

// Does no bounds checks of its own and relies on GXParseList having accepted the draw. With a draw
// at offset 0 and 5-byte vertices, vertex 2 starts at 0 + 3 + 2 * 5 = 13, and the widths of the
// earlier attributes are added to that.
std::uint32_t GXListIndex(const std::uint8_t* list, const GXListDraw& draw, const GXVertexLayout& layout,
                          std::uint32_t vertex, std::uint32_t attr)
{
    std::uint32_t field = draw.offset + kGXListDrawHeader + vertex * draw.vertexSize;
    for (std::uint32_t a = 0; a < attr; ++a)
        field += layout.AttrSize(draw.format, a);
    switch (layout.type[attr])
    {
    case GX_INDEX8:
        return list[field];
    case GX_INDEX16:
        return static_cast<std::uint32_t>(list[field] << 8 | list[field + 1]);
    default:
        return 0;
    }
}

// The count goes out high byte first, as GXParseList reads it: 300 vertices become 0x01 0x2C.
void GXListPutDraw(std::vector<std::uint8_t>& list, GXPrimitive primitive, std::uint32_t format, std::uint16_t vertices)
{
    list.push_back(static_cast<std::uint8_t>(primitive | (format & kGXListFormatMask)));
    list.push_back(static_cast<std::uint8_t>(vertices >> 8));
    list.push_back(static_cast<std::uint8_t>(vertices));
}

// A list of 35 bytes gains 29, while an empty one or an exact multiple of 32 is left alone.
void GXListPad32(std::vector<std::uint8_t>& list)
{
    while (list.size() % 32 != 0)
        list.push_back(kGXListNop);
}

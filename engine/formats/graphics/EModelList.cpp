/*
 * Writes a triangle strip as a draw list and describes how that list is to be read. The part flags
 * are turned into an ordered set of streams in one helper, and the stride, the layout and the
 * writer all take it from there, so the indices written match those the layout declares.
 */
#include "engine/formats/graphics/EModelList.h"

#include "engine/formats/graphics/ESubModel.h"

namespace
{

// The streams a part's flags declare, in the order a list vertex holds them.
int Attributes(unsigned int partFlags, GXAttr* out)
{
    // Fills at most five entries, the size of the callers' arrays. The second coordinate set
    // counts only when texture coordinates are present at all.
    int n = 0;
    out[n++] = GX_VA_POS;
    if (partFlags & ESubModelShader::kNormals)
        out[n++] = GX_VA_NRM;
    if (partFlags & ESubModelShader::kColours)
        out[n++] = GX_VA_CLR0;
    if (partFlags & ESubModelShader::kTexCoords)
    {
        out[n++] = GX_VA_TEX0;
        if (partFlags & ESubModelShader::kTwoTexCoordSets)
            out[n++] = GX_VA_TEX1;
    }
    return n;
}

} // namespace

std::uint32_t EModelListStride(unsigned int partFlags)
{
    GXAttr attributes[5];
    return static_cast<std::uint32_t>(Attributes(partFlags, attributes));
}

std::uint32_t EModelListFormat(unsigned int partFlags)
{
    return (partFlags & ESubModelShader::kShort) ? 6u : 7u;
}

GXVertexLayout EModelListLayout(unsigned int partFlags, const EModelListCounts& counts)
{
    GXVertexLayout layout;
    GXAttr attributes[5];
    int n = Attributes(partFlags, attributes);
    for (int i = 0; i < n; ++i)
    {
        layout.type[attributes[i]] = GX_INDEX16;
        switch (attributes[i])
        {
        case GX_VA_POS:
            layout.arrayCount[GX_VA_POS] = counts.positions;
            break;
        case GX_VA_NRM:
            layout.arrayCount[GX_VA_NRM] = counts.normals;
            break;
        case GX_VA_CLR0:
            layout.arrayCount[GX_VA_CLR0] = counts.colours;
            break;
        default: // both coordinate sets share the count
            layout.arrayCount[attributes[i]] = counts.texCoords;
            break;
        }
    }
    return layout;
}

std::vector<std::uint8_t> EModelWriteList(unsigned int partFlags, const std::vector<std::uint16_t>& order,
                                          std::uint32_t& indexStart)
{
    std::vector<std::uint8_t> list;
    // The draw's vertex count is 16 bits wide, so `order` must hold no more than 65535 entries.
    GXListPutDraw(list, GX_TRIANGLESTRIP, EModelListFormat(partFlags), static_cast<std::uint16_t>(order.size()));
    // Must be taken after the draw command and before the first index, since it is the list's
    // length at that moment.
    indexStart = static_cast<std::uint32_t>(list.size());
    const std::uint32_t stride = EModelListStride(partFlags);
    // Each vertex repeats one index for every stream, high byte first: vertex 0x0102 with a stride
    // of 3 gives 01 02 01 02 01 02.
    for (std::uint16_t vertex : order)
        for (std::uint32_t a = 0; a < stride; ++a)
        {
            list.push_back(static_cast<std::uint8_t>(vertex >> 8));
            list.push_back(static_cast<std::uint8_t>(vertex));
        }
    GXListPad32(list);
    return list;
}

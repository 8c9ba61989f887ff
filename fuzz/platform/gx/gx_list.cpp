// The display-list reader. The first six bytes describe the vertices (the
// types of the matrix index, position, normal, colour and two coordinate
// sets), the seventh how many elements every array holds; the rest is the
// list. A list the reader takes must let every index of every vertex be read
// inside its array and inside the list.
#include "platform/gx/GXList.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kHeader = 7;
    if (size < kHeader)
        return 0;
    static constexpr GXAttr kAttrs[] = {GX_VA_PNMTXIDX, GX_VA_POS, GX_VA_NRM, GX_VA_CLR0, GX_VA_TEX0, GX_VA_TEX1};
    GXVertexLayout layout;
    for (std::size_t i = 0; i < 6; ++i)
    {
        layout.type[kAttrs[i]] = static_cast<GXAttrType>(data[i] & 3);
        layout.arrayCount[kAttrs[i]] = data[6];
        for (std::uint32_t format = 0; format < GX_MAX_VTXFMT; ++format)
            layout.format[format][kAttrs[i]].type = static_cast<GXCompType>((data[i] >> 2) % 5);
    }
    const std::uint8_t* list = data + kHeader;
    auto length = static_cast<std::uint32_t>(size - kHeader);
    std::vector<GXListDraw> draws;
    std::string error;
    if (!GXParseList(list, length, layout, draws, error))
    {
        if (error.empty() || !draws.empty())
            std::abort();
        return 0;
    }
    for (const GXListDraw& draw : draws)
    {
        std::uint64_t end =
            std::uint64_t{draw.offset} + kGXListDrawHeader + std::uint64_t{draw.vertices} * draw.vertexSize;
        if (end > length)
            std::abort();
        for (std::uint32_t v = 0; v < draw.vertices; ++v)
            for (GXAttr attr : kAttrs)
            {
                bool indexed = layout.type[attr] == GX_INDEX8 || layout.type[attr] == GX_INDEX16;
                if (indexed && GXListIndex(list, draw, layout, v, attr) >= layout.arrayCount[attr])
                    std::abort();
            }
    }
    return 0;
}

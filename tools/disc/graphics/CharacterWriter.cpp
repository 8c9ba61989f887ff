#include "tools/disc/graphics/CharacterWriter.h"

#include "engine/resource/EResourceFormats.h"
#include "tools/disc/ByteWriter.h"
#include "tools/disc/DiscWriter.h"
#include "tools/disc/LineReader.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace tavsdisc
{

Bytes WriteCharacterPayload(const CharacterDesc& desc)
{
    ByteWriter w;
    w.S32(desc.nodeCountOverride >= 0 ? static_cast<std::int32_t>(desc.nodeCountOverride)
                                      : static_cast<std::int32_t>(desc.nodes.size()));
    for (const CharacterNode& node : desc.nodes)
    {
        w.U32(node.first);
        w.U32(static_cast<std::uint32_t>(node.indices.size()));
        for (std::int32_t index : node.indices)
            w.S32(index);
        w.Floats(node.rest.data(), 3);
        w.Floats(node.block.data(), 4);
        w.Bool(node.flag);
        w.Floats(node.matrix1.data(), 16);
        w.Floats(node.matrix2.data(), 16);
        w.Text(node.name);
    }
    w.Floats(desc.sphere.data(), 4);
    w.U32(desc.trailing);
    return w.bytes;
}

Bytes WriteCharacter(const CharacterDesc& desc)
{
    return MakeDataHeader(EFormats::kCharacters.maxVersion, EFormats::kCharacters.magic, WriteCharacterPayload(desc));
}

Bytes WriteCharacterOldForm(const CharacterDesc& desc, const std::string& prefix)
{
    ByteWriter w;
    w.Text(prefix);
    w.Raw(WriteCharacterPayload(desc));
    return w.bytes;
}

bool CompileCharacterText(const std::string& text, CharacterDesc& desc, std::string& error)
{
    desc = CharacterDesc{};
    LineReader lines(text, LineReader::Comments::kFromHash);
    while (lines.Next())
    {
        std::istringstream& in = lines.Words();
        CharacterNode node;
        int parent = -1;
        if (lines.First() != "node" || !(in >> node.name >> parent >> node.rest[0] >> node.rest[1] >> node.rest[2]))
            return lines.Fail(error, "expected: node NAME PARENT X Y Z");
        if (parent < -1 || parent >= static_cast<int>(desc.nodes.size()))
            return lines.Fail(error, "the parent must be an earlier node or -1");
        // The parent goes in the node's first field (the root's is -1) and,
        // as before, in its index list.
        node.first = static_cast<std::uint32_t>(static_cast<std::int32_t>(parent));
        if (parent >= 0)
            node.indices.push_back(parent);
        desc.nodes.push_back(node);
    }
    if (desc.nodes.empty())
    {
        error = "a skeleton needs a node";
        return false;
    }
    std::array<float, 3> centre{};
    for (const CharacterNode& node : desc.nodes)
    {
        for (int c = 0; c < 3; ++c)
            centre[c] += node.rest[c] / static_cast<float>(desc.nodes.size());
    }
    float radius = 0.0f;
    for (const CharacterNode& node : desc.nodes)
    {
        float d = 0.0f;
        for (int c = 0; c < 3; ++c)
            d += (node.rest[c] - centre[c]) * (node.rest[c] - centre[c]);
        radius = std::max(radius, std::sqrt(d));
    }
    desc.sphere = {centre[0], centre[1], centre[2], radius};
    return true;
}

} // namespace tavsdisc

/*
 * Compiles the text form of a skeleton into a CharacterDesc and turns such a description into file
 * bytes. CompileCharacterText takes one node a line, passes optional axes to SetRestAxes, and
 * works out the bounding sphere once every node is known. Both file forms share
 * WriteCharacterPayload and differ in what stands before it, a data header or a text prefix. The
 * writers put out the description as it stands, so parent order and a fitting sphere hold only
 * where the caller or the compiler saw to them.
 */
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
    // An override replaces the count alone; the records still follow the real list. With two nodes
    // and an override of 5, the payload says 5 and holds two records.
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

namespace
{

// A node's own axes as body axes: the rows of its rest orientation. They
// must make a turn, not a mirror, or whatever the node's frame places would
// come out reflected.
bool SetRestAxes(CharacterNode& node, const std::string (&axes)[3], std::string& reason)
{
    std::array<std::array<float, 3>, 3> rows{};
    for (int r = 0; r < 3; ++r)
    {
        const std::string& axis = axes[r];
        const bool negative = !axis.empty() && axis[0] == '-';
        const std::string name = negative ? axis.substr(1) : axis;
        if (name != "x" && name != "y" && name != "z")
        {
            reason = "\"" + axis + "\" is not a body axis (x, y, z, -x, -y or -z)";
            return false;
        }
        // Subtracting 'x' maps x, y and z to columns 0, 1 and 2, so "-z" as the first axis makes
        // row 0 equal to 0, 0, -1.
        rows[r][name[0] - 'x'] = negative ? -1.0f : 1.0f;
    }
    const auto& a = rows;
    // Each row holds a single 1 or -1, so the determinant is exactly 1 for a turn, -1 for a mirror
    // and 0 when two rows share a column. The axes y x z give -1, and x -x z give 0.
    const float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                      a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                      a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    if (det < 0.5f)
    {
        reason = det < -0.5f ? "the axes mirror the node; name them so they turn it" : "the axes repeat a body axis";
        return false;
    }
    // The node is changed only from here on, after the axes have passed. A node without axes keeps
    // its true flag, identity matrix and all-zero block.
    node.flag = false;
    // The nine values fill the upper left of the 4 by 4 matrix, row by row; its last row and
    // column stay those of the identity.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            node.matrix1[r * 4 + c] = rows[r][c];
    // The pose turns nodes in the body's axes, so the bind turn it composes
    // with stays none.
    node.block = {0.0f, 0.0f, 0.0f, 1.0f};
    return true;
}

} // namespace

bool CompileCharacterText(const std::string& text, CharacterDesc& desc, std::string& error)
{
    // Starting from an empty description drops whatever the caller had in it. After a failure it
    // holds the nodes read before the bad line.
    desc = CharacterDesc{};
    LineReader lines(text, LineReader::Comments::kFromHash);
    while (lines.Next())
    {
        std::istringstream& in = lines.Words();
        CharacterNode node;
        int parent = -1;
        if (lines.First() != "node" || !(in >> node.name >> parent >> node.rest[0] >> node.rest[1] >> node.rest[2]))
            return lines.Fail(error, "expected: node NAME PARENT X Y Z [axes AX AY AZ]");
        std::string word;
        if (in >> word)
        {
            if (word != "axes")
                return lines.Fail(error, "after the place only \"axes\" may follow, not \"" + word + "\"");
            std::string axes[3];
            // The extra read must fail: a fourth word after the axes makes the line an error.
            if (!(in >> axes[0] >> axes[1] >> axes[2]) || (in >> word))
                return lines.Fail(error, "axes takes three body axes: x, y, z, -x, -y or -z");
            std::string reason;
            if (!SetRestAxes(node, axes, reason))
                return lines.Fail(error, reason);
        }
        // The node is not in the list yet, so it cannot name itself, and the first node can only
        // have -1. A later node may have -1 too.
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
    // The centre is the mean of the rest positions, not the middle of their extent.
    std::array<float, 3> centre{};
    for (const CharacterNode& node : desc.nodes)
    {
        for (int c = 0; c < 3; ++c)
            centre[c] += node.rest[c] / static_cast<float>(desc.nodes.size());
    }
    // The radius reaches the farthest node from that mean. Four nodes at x = 0, 0, 0 and 4 give
    // centre 1 and radius 3, which encloses them without being the smallest such sphere. A single
    // node gives radius 0.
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

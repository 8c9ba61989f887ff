// The skeleton format's writer, and the compiler of the skeleton description
// the content folder holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavsdisc
{

using Bytes = std::vector<std::uint8_t>;

struct CharacterNode
{
    std::uint32_t first = 0;
    std::vector<std::int32_t> indices;
    std::array<float, 3> rest{};
    std::array<float, 4> block{};
    bool flag = true;
    std::array<float, 16> matrix1{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<float, 16> matrix2{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::string name;
};

struct CharacterDesc
{
    std::vector<CharacterNode> nodes;
    std::array<float, 4> sphere{};
    std::uint32_t trailing = 0;
    // Node count written; -1 takes the number of nodes.
    std::int64_t nodeCountOverride = -1;
};

Bytes WriteCharacterPayload(const CharacterDesc& desc);
// The data header and payload; or, for the old form, the text prefix and
// the payload with no header.
Bytes WriteCharacter(const CharacterDesc& desc);
Bytes WriteCharacterOldForm(const CharacterDesc& desc, const std::string& prefix);

// One statement a line, '#' starts a comment:
//   node NAME PARENT X Y Z      (PARENT: an earlier node's index, or -1)
// X Y Z is where the node rests in the body's space, not its offset from
// the parent: the pose turns each node about that place. The node's first
// field holds its parent (-1 for the root), and so does its index list; the
// bounding sphere holds every rest position.
//   node NAME PARENT X Y Z axes AX AY AZ
// also gives the node's rest orientation: where its own x, y and z point in
// the body (each of x, y, z, -x, -y, -z; a turn, not a mirror). A node's
// frame, not the pose, carries it: what is bound to the node stays where
// the body puts it.
bool CompileCharacterText(const std::string& text, CharacterDesc& desc, std::string& error);

} // namespace tavsdisc

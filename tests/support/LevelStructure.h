// Level structures written by hand, for the versions and the faults the
// level's own writer never makes: type groups with chosen versions, object
// bodies built field by field, and the root index.
#pragma once

#include "foundation/io/EStorable.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace levelfixture
{

using Bytes = std::vector<unsigned char>;

// Big-endian fields, as the structure stores them.
class Body
{
public:
    Body& U32(std::uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            mBytes.push_back(static_cast<unsigned char>(v >> shift));
        return *this;
    }
    Body& U16(std::uint16_t v)
    {
        mBytes.push_back(static_cast<unsigned char>(v >> 8));
        mBytes.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Body& U8(std::uint8_t v)
    {
        mBytes.push_back(v);
        return *this;
    }
    Body& F32(float f)
    {
        std::uint32_t v = 0;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    Body& Vec(float x, float y, float z) { return F32(x).F32(y).F32(z); }
    Body& Str(const char* text)
    {
        for (std::size_t i = 0; i <= std::strlen(text); ++i)
            mBytes.push_back(static_cast<unsigned char>(text[i]));
        return *this;
    }
    Body& Append(const Bytes& more)
    {
        mBytes.insert(mBytes.end(), more.begin(), more.end());
        return *this;
    }
    const Bytes& Get() const { return mBytes; }

private:
    Bytes mBytes;
};

struct Group
{
    std::string type;
    std::uint16_t version;
    std::uint32_t objects;
};

// The object count, the groups, each body and its separator, the root.
inline Bytes Structure(const std::vector<Group>& groups, const std::vector<Bytes>& bodies, std::uint32_t root)
{
    Body out;
    out.U32(static_cast<std::uint32_t>(bodies.size()));
    for (const Group& group : groups)
        out.U32(ETypeInfo::CalcKey(group.type.c_str())).U16(group.version).U32(group.objects);
    for (const Bytes& body : bodies)
        out.Append(body).U8(183);
    out.U32(root);
    return out.Get();
}

// The resource body around a structure.
inline Bytes LevelFile(const Bytes& structure)
{
    Body out;
    out.U32(0).Append(structure).U32(0);
    return out.Get();
}

// An instance record of version 1 (or 0, with its two extra words).
inline Bytes InstanceRecord(std::uint32_t id, std::uint32_t levelRef, std::uint32_t flags, int version = 1,
                            std::uint32_t parentRef = 0)
{
    Body out;
    out.U32(id).U32(levelRef).U32(parentRef).U32(flags).Vec(-1, -2, -3).Vec(4, 5, 6);
    if (version == 0)
        out.U32(0xAAAAAAAA).U32(0xBBBBBBBB);
    return out.Get();
}

// The level record's head: the resource's name, the file version, three
// reserved words.
inline Body LevelHead(std::uint32_t fileVersion)
{
    Body out;
    out.Str("N/A").U32(fileVersion).U32(0).U32(0).U32(0);
    return out;
}

// The base groups every level structure gives first, so that no version
// is left from an earlier structure.
inline std::vector<Group> BaseGroups(std::uint16_t instanceVersion = 1)
{
    return {{"EStorable", 0, 0}, {"EResource", 0, 0}, {"EInstance", instanceVersion, 0}};
}

// A class 1 level of the stream form: a bound tree of one node over a
// first instance, then a second instance in the first node list. The table
// is node, level, the two instances.
inline Bytes BoundTreeLevel()
{
    Body level = LevelHead(20);
    level.U32(1);        // the bound tree's root: the node
    level.U32(1).U32(4); // node list 1: the second instance
    level.U32(0);        // node list 2
    level.U32(1).U32(8).U32(4);
    level.U32(0); // read and ignored
    Body node;
    node.Vec(0, 0, 0).Vec(1, 1, 1).U32(0).U32(3).U32(0);
    std::vector<Group> groups = BaseGroups();
    groups.push_back({"EBoundTreeNode", 0, 1});
    groups.push_back({"ERLevel", 1, 1});
    groups.push_back({"EIGameInstance", 0, 2});
    return Structure(groups, {node.Get(), level.Get(), InstanceRecord(21, 2, 0x8F, 1, 1), InstanceRecord(22, 2, 0x0F)},
                     1);
}

} // namespace levelfixture

/*
 * Turns a model description into the bytes of a model file, and compiles the line-based mesh text
 * into such a description. CompileModelText fills a ModelDesc statement by statement, adding to
 * the newest sub-model, part and strip, and runs AddPrecompiledLists and ComputeModelBounds once
 * the whole text is read. WriteModel puts a data header before WriteModelPayload, which writes the
 * fields in one fixed order where the version and the part flags decide which are present. The two
 * halves share nothing but the ModelDesc, so a description built by hand needs its bounds and
 * lists filled in before it is written.
 */
#include "tools/disc/graphics/ModelWriter.h"

#include "engine/formats/graphics/EModelList.h"
#include "engine/resource/EResourceFormats.h"
#include "tools/disc/ByteWriter.h"
#include "tools/disc/DiscWriter.h"
#include "tools/disc/LineReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

namespace tavsdisc
{

namespace
{

// In the short form a value is rounded to the nearest whole number, halves away from zero, and
// stored as a signed 16-bit number: 12.5 becomes 13 and -2.5 becomes -3, held as 0xFFFD. Nothing
// is scaled or clamped here, so the caller keeps short values within -32768 to 32767.
void WriteValues(ByteWriter& w, const std::vector<float>& values, bool shorts)
{
    for (float value : values)
    {
        if (shorts)
            w.U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value))));
        else
            w.F32(value);
    }
}

// Writes one strip: its counts, then whole arrays one after another (positions, texture
// coordinates, colours, normals, weights, morph deltas), then the precompiled list. The part's
// flags choose the arrays, not whether a vector is empty, so flags and data have to agree. The
// weights argument is the on/off state WritePart has already announced in the byte stream.
void WriteStrip(ByteWriter& w, const ModelPart& part, const ModelStrip& strip, std::uint32_t version, bool weights)
{
    int components = part.Components();
    bool shorts = (part.flags & 0x10) != 0;
    // Twelve position values are four vertices when flag 0x200 gives three components each, but
    // three vertices when it is clear and each has four.
    auto count = static_cast<std::uint32_t>(strip.positions.size() / static_cast<std::size_t>(components));
    // An override changes the number written and nothing else: the arrays below still go out at
    // their real length.
    w.U32(strip.positionCountOverride >= 0 ? static_cast<std::uint32_t>(strip.positionCountOverride) : count);
    // Under this flag each array has a count of its own, and all three are written even for an
    // array whose own flag is clear, where an empty vector gives 0. Without the flag the position
    // count is the single count written. A texture coordinate entry is two values, or four under
    // flag 0x40.
    if (part.flags & 0x200)
    {
        w.U32(static_cast<std::uint32_t>(strip.normals.size() / static_cast<std::size_t>(components)));
        w.U32(static_cast<std::uint32_t>(strip.colours.size() / 4));
        w.U32(static_cast<std::uint32_t>(strip.texCoords.size() / ((part.flags & 0x40) ? 4 : 2)));
    }
    WriteValues(w, strip.positions, shorts);
    if (part.flags & 0x2)
        WriteValues(w, strip.texCoords, shorts);
    if (part.flags & 0x4)
        w.Raw(strip.colours);
    if (part.flags & 0x8)
        w.Raw(strip.normals.data(), strip.normals.size());
    if (weights)
        w.Raw(strip.weights);
    // The four delta arrays follow each other whole, not interleaved by vertex. Before version 60
    // they are left out even when the part has the flag.
    if ((part.flags & 0x100) && version >= 60)
    {
        for (const auto& deltas : strip.morphDeltas)
        {
            for (std::int16_t value : deltas)
                w.U16(static_cast<std::uint16_t>(value));
        }
    }
    if (part.flags & 0x20)
    {
        w.U32(strip.listVertexCount);
        w.U8(strip.indexStride);
        w.U32(static_cast<std::uint32_t>(strip.commandList.size()));
        w.U32(strip.indexOffset);
        w.Raw(strip.commandList);
        if (version >= 74)
            w.Bool(strip.hasVertexFlags);
        if (version >= 63 && strip.hasVertexFlags)
        {
            for (std::uint16_t value : strip.vertexFlags)
                w.U16(value);
        }
    }
}

// Writes a part's header and then its strips as a stream of command bytes: 2 and 3 turn skin on
// and off, 4 and 5 turn weights on and off, 1 brings a palette entry, 0 a strip, and 6 ends the
// part. Which fields the header has depends on the version, with bounds and quad tree place from
// 66 and the offset from 68.
void WritePart(ByteWriter& w, const ModelPart& part, std::uint32_t version)
{
    w.U32(part.flags);
    w.U32(part.shaderId);
    // The count is settled before the byte list because that list's length depends on it as well.
    // An override leaves the strips themselves alone: the loop further down still writes each one.
    auto strips = part.stripCountOverride >= 0 ? static_cast<std::uint32_t>(part.stripCountOverride)
                                               : static_cast<std::uint32_t>(part.strips.size());
    w.U32(strips);
    // One byte a strip: as many as there are strips, or as the count claims
    // when it claims fewer.
    for (std::size_t i = 0; i < std::min<std::size_t>(part.strips.size(), strips); ++i)
        w.U8(0);
    w.F32(part.mipMapValue);
    if (version >= 66)
    {
        w.Floats(part.bounds.data(), 6);
        w.U32(part.quadTreeDepth);
        w.U32(static_cast<std::uint32_t>(part.quadrant));
        w.F32(part.quadScaleX);
        w.F32(part.quadScaleY);
    }
    if (version >= 68)
        w.Floats(part.quadOffset.data(), 2);
    // Both states start off, and a command byte is written just where a strip differs from the one
    // before it. Three strips with skin off, on, on therefore give a single 2, ahead of the
    // second.
    bool skin = false;
    bool weights = false;
    for (const ModelStrip& strip : part.strips)
    {
        if (strip.skin != skin)
        {
            w.U8(strip.skin ? 2 : 3);
            skin = strip.skin;
            // Switching skin carries weights along with it, so the tracked state has to follow or
            // the next test would compare with a stale value. A strip with skin on and weights off
            // after a plain one is written as 2 and then 5; with both on, the 2 is enough.
            weights = strip.skin;
        }
        if (strip.weightsOn != weights)
        {
            w.U8(strip.weightsOn ? 4 : 5);
            weights = strip.weightsOn;
        }
        // Palette entries come after the state changes and before the 0 that starts the strip they
        // belong to. Each is a matrix number in 16 bits and its slot in 8.
        for (const ModelPalette& entry : strip.palette)
        {
            w.U8(1);
            w.U16(entry.matrix);
            w.U8(entry.slot);
        }
        w.U8(0);
        WriteStrip(w, part, strip, version, weights);
    }
    w.U8(6);
}

// Turns a marker point, already placed, to look at a target with the world's
// up above it: its rows are the side, the up and the backward axes, as the
// game's look-at matrices are. False when no such turn exists.
bool AimMarker(ModelMarkerPoint& point, const std::array<float, 3>& target)
{
    using V = std::array<float, 3>;
    auto cross = [](const V& a, const V& b) {
        return V{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    // Scales to length one and reports false for a vector shorter than 1e-6, where the division
    // would give huge or undefined values. Both ways of having no valid turn are caught through
    // this result.
    auto normalise = [](V& v) {
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length < 1e-6f)
            return false;
        for (float& c : v)
            c /= length;
        return true;
    };
    // Elements 12 to 14 hold the marker's position, so this points from the target back to the
    // marker. It is zero in length when the two coincide.
    V back{point.transform[12] - target[0], point.transform[13] - target[1], point.transform[14] - target[2]};
    if (!normalise(back))
        return false;
    // The cross product with the world's up, which is +Z, vanishes when the view runs straight up
    // or down, and the turn is then refused. For a marker at (0, -5, 0) looking at the origin,
    // back is (0, -1, 0), side comes out as (1, 0, 0) and up as (0, 0, 1).
    V side = cross(V{0.0f, 0.0f, 1.0f}, back);
    if (!normalise(side))
        return false;
    // Needs no scaling of its own, as the product of two perpendicular vectors of length one has
    // length one too.
    const V up = cross(back, side);
    // Just the nine turning elements are replaced. The position in 12 to 14 stays, and since this
    // is reached after both checks, a refused marker keeps its old transform.
    for (int i = 0; i < 3; ++i)
    {
        point.transform[i] = side[i];
        point.transform[4 + i] = up[i];
        point.transform[8 + i] = back[i];
    }
    return true;
}

// Dummies and cameras share this record, except that each camera point carries four more floats:
// the field of view and three zeros. The flag must match the list being written, since nothing in
// the record tells the two apart.
void WriteMarker(ByteWriter& w, const ModelMarker& marker, bool camera)
{
    w.U32(0);
    w.FixedText(marker.name, 64);
    w.U32(marker.value);
    w.U32(static_cast<std::uint32_t>(marker.points.size()));
    for (const ModelMarkerPoint& point : marker.points)
    {
        w.U32(point.key);
        w.Floats(point.vector.data(), 3);
        w.Floats(point.transform.data(), 16);
        if (camera)
        {
            w.F32(point.fieldOfView);
            for (int i = 0; i < 3; ++i)
                w.F32(0.0f);
        }
    }
}

// An absent volume is the single word 1 and nothing more; a present one starts with 0. The number
// of points is not written, so the vector must hold exactly the floats the sizes imply: two frames
// of 2 by 2 by 2 are 48. With one frame or none, no points are written.
void WriteVolume(ByteWriter& w, const ModelVolume& volume)
{
    w.U32(volume.absent ? 1 : 0);
    if (volume.absent)
        return;
    w.FixedText(volume.name, 128);
    w.S32(0);
    w.S32(volume.nx);
    w.S32(volume.ny);
    w.S32(volume.nz);
    w.S32(volume.frames);
    if (volume.frames > 1)
        w.Floats(volume.points.data(), static_cast<int>(volume.points.size()));
}

// Calls visit with a pointer to the x, y and z of each vertex, the shared part first when there is
// one. The step is the part's component count, so a fourth value is passed over, and the i + 2
// test keeps an incomplete last vertex from being read. The pointer leads into the strip's own
// vector.
template <typename F>
void ForEachPosition(const ModelDesc& desc, F visit)
{
    for (const ModelSubModel& sub : desc.subModels)
    {
        auto visitPart = [&](const ModelPart& part) {
            auto components = static_cast<std::size_t>(part.Components());
            for (const ModelStrip& strip : part.strips)
            {
                for (std::size_t i = 0; i + 2 < strip.positions.size(); i += components)
                    visit(&strip.positions[i]);
            }
        };
        if (sub.hasShared)
            visitPart(sub.shared);
        for (const ModelPart& part : sub.parts)
            visitPart(part);
    }
}

} // namespace

// Lays out the payload in file order. The version steers the layout but is not itself written
// here, so these bytes can be read back only along with the version, which WriteModel puts in the
// data header. The bounds are written as they stand in the description; nothing is computed on the
// way.
Bytes WriteModelPayload(const ModelDesc& desc)
{
    std::uint32_t version = desc.version;
    ByteWriter w;
    w.U32(desc.word);
    w.Floats(desc.vectors.data(), 12);
    w.U8(desc.itemByte);
    w.U32(static_cast<std::uint32_t>(desc.attachments.size()));
    for (const auto& attachment : desc.attachments)
        w.Raw(attachment.data(), attachment.size());
    w.U32(static_cast<std::uint32_t>(desc.volumes.size()));
    for (const ModelVolume& volume : desc.volumes)
        WriteVolume(w, volume);
    w.U32(static_cast<std::uint32_t>(desc.dummies.size()));
    for (const ModelMarker& dummy : desc.dummies)
        WriteMarker(w, dummy, false);
    w.U32(static_cast<std::uint32_t>(desc.cameras.size()));
    for (const ModelMarker& camera : desc.cameras)
        WriteMarker(w, camera, true);
    w.U32(static_cast<std::uint32_t>(desc.lights.size()));
    // This record has no place for the light's position. That goes out in the extended lights near
    // the end, so below version 71 it is not in the file.
    for (const ModelLight& light : desc.lights)
    {
        w.U16(light.kind);
        w.U16(0);
        w.U32(0);
        w.Floats(light.colour.data(), 3);
        w.F32(light.intensity);
        w.U32(0);
    }
    w.Bool(desc.sortFirst);
    w.F32(desc.scale);
    w.U32(static_cast<std::uint32_t>(desc.subModels.size()));
    for (const ModelSubModel& sub : desc.subModels)
    {
        w.S32(sub.node);
        if (version >= 67)
        {
            w.U32(static_cast<std::uint32_t>(sub.trees.size()));
            for (const ModelTree& tree : sub.trees)
            {
                w.U32(tree.key);
                w.Floats(tree.bounds.data(), 6);
            }
        }
        // From version 73 a bool tells whether a shared part follows. Older versions get neither
        // the bool nor the part.
        if (version >= 73)
        {
            w.Bool(sub.hasShared);
            if (sub.hasShared)
                WritePart(w, sub.shared, version);
        }
        w.U32(static_cast<std::uint32_t>(sub.parts.size()));
        for (const ModelPart& part : sub.parts)
            WritePart(w, part, version);
    }
    w.Floats(desc.sphere.data(), 4);
    w.Floats(desc.box.data(), 6);
    w.Floats(desc.secondBox.data(), 6);
    w.U8(desc.flags);
    w.Bool(desc.matsInDisplayLists);
    w.Bool(desc.shortPositions);
    w.Bool(desc.sortByDepth);
    if (version >= 69)
    {
        for (bool value : desc.displayListBools)
            w.Bool(value);
    }
    if (version >= 71)
    {
        // The count is written even when extended lights are turned off, as 0, because the field
        // itself belongs to the layout from version 71 on.
        std::size_t count = desc.extendedLights ? desc.lights.size() : 0;
        w.U32(static_cast<std::uint32_t>(count));
        for (std::size_t i = 0; i < count; ++i)
        {
            std::array<float, 16> placement{};
            std::copy_n(IdentityMatrix(), 16, placement.begin());
            // An identity matrix with the light's position in elements 12 to 14, the same places
            // the markers use. The fields after the matrix are all written as zeros.
            std::copy(desc.lights[i].position.begin(), desc.lights[i].position.end(), placement.begin() + 12);
            w.Floats(placement.data(), 16);
            for (int j = 0; j < 8; ++j)
                w.F32(0.0f);
            w.U8(0);
            for (int j = 0; j < 3; ++j)
                w.F32(0.0f);
            for (int j = 0; j < 4; ++j)
                w.U32(0);
        }
    }
    return w.bytes;
}

Bytes WriteModel(const ModelDesc& desc)
{
    return MakeDataHeader(desc.version, EFormats::kModels.magic, WriteModelPayload(desc));
}

// Goes over the vertices twice: first for the box, then for the radius around the box's centre.
// The vertices (0, 0, 0), (4, 0, 0) and (0, 2, 0) give a box from (0, 0, 0) to (4, 2, 0), the
// centre (2, 1, 0) and a radius of about 2.24. A model without vertices gets zeros throughout.
void ComputeModelBounds(ModelDesc& desc)
{
    bool any = false;
    std::array<float, 3> lo{};
    std::array<float, 3> hi{};
    ForEachPosition(desc, [&](const float* p) {
        for (int c = 0; c < 3; ++c)
        {
            // The first vertex replaces the starting zeros rather than being compared with them.
            // Otherwise a model lying wholly at x = 5 and beyond would have a box reaching back to
            // 0.
            lo[c] = any ? std::min(lo[c], p[c]) : p[c];
            hi[c] = any ? std::max(hi[c], p[c]) : p[c];
        }
        any = true;
    });
    std::array<float, 3> centre{};
    for (int c = 0; c < 3; ++c)
    {
        desc.box[c] = lo[c];
        desc.box[3 + c] = hi[c];
        centre[c] = (lo[c] + hi[c]) * 0.5f;
    }
    desc.secondBox = desc.box;
    float radius = 0.0f;
    // A pass of its own, because the centre is not known until the last vertex has gone into the
    // box. The radius is the distance of the farthest vertex, which can be less than half the
    // box's diagonal.
    ForEachPosition(desc, [&](const float* p) {
        float d = std::sqrt((p[0] - centre[0]) * (p[0] - centre[0]) + (p[1] - centre[1]) * (p[1] - centre[1]) +
                            (p[2] - centre[2]) * (p[2] - centre[2]));
        radius = std::max(radius, d);
    });
    desc.sphere = {centre[0], centre[1], centre[2], radius};
}

// Expects three components a position, as CompileModelText sets up, and covers the parts but not a
// sub-model's shared one. It belongs after the last vertex and flag are in, because the list is
// built from both. When it returns false, the parts before the long strip have already been
// changed.
bool AddPrecompiledLists(ModelDesc& desc, std::string& error)
{
    // Every strip carries its precompiled list, as the renderer's fast path
    // draws it.
    for (ModelSubModel& sub : desc.subModels)
        for (ModelPart& part : sub.parts)
        {
            part.flags |= 0x20;
            for (ModelStrip& strip : part.strips)
            {
                std::size_t vertices = strip.positions.size() / 3;
                if (vertices > 0xFFFF)
                {
                    error = "a strip of " + std::to_string(vertices) + " vertices is longer than a list draws (65535)";
                    return false;
                }
                // The vertices are drawn in the order they were given, so four of them make the
                // indices 0, 1, 2, 3. Sixteen bits hold each index, which is where the limit above
                // comes from.
                std::vector<std::uint16_t> order(vertices);
                for (std::size_t i = 0; i < vertices; ++i)
                    order[i] = static_cast<std::uint16_t>(i);
                strip.commandList = EModelWriteList(part.flags, order, strip.indexOffset);
                strip.listVertexCount = static_cast<std::uint32_t>(vertices);
                strip.indexStride = static_cast<std::uint8_t>(EModelListStride(part.flags));
                // The field starts out true, and there are no flag values here to write.
                strip.hasVertexFlags = false;
            }
            // A part placed in a quad tree is found by the centre of its
            // bounds.
            if (!sub.trees.empty())
            {
                // Declared outside the strip loop so that the bounds cover all strips of the part
                // together. A part without vertices keeps the bounds it had.
                bool any = false;
                for (const ModelStrip& strip : part.strips)
                    for (std::size_t i = 0; i + 2 < strip.positions.size(); i += 3)
                        for (int c = 0; c < 3; ++c)
                        {
                            float v = strip.positions[i + static_cast<std::size_t>(c)];
                            float& lo = part.bounds[static_cast<std::size_t>(c)];
                            float& hi = part.bounds[static_cast<std::size_t>(c) + 3];
                            lo = any ? std::min(lo, v) : v;
                            hi = any ? std::max(hi, v) : v;
                            // Set once z is done, not at x, so that all three axes of the first
                            // vertex replace the old bounds.
                            if (c == 2)
                                any = true;
                        }
            }
        }
    return true;
}

// Clears the description and then reads one statement a line, each checked for the parent it
// needs. A false return leaves the description half filled. Lists and bounds wait until the loop
// has ended, so a tree may stand before or after the parts it concerns.
bool CompileModelText(const std::string& text, ModelDesc& desc, std::string& error)
{
    desc = ModelDesc{};
    LineReader lines(text, LineReader::Comments::kFromHash);
    auto fail = [&](const std::string& why) { return lines.Fail(error, why); };
    while (lines.Next())
    {
        std::istringstream& in = lines.Words();
        const std::string& word = lines.First();
        if (word == "version")
        {
            if (!(in >> desc.version) || desc.version < 57 || desc.version > 74)
                return fail("version must be 57 to 74");
        }
        else if (word == "scale")
        {
            if (!(in >> desc.scale))
                return fail("scale needs a number");
        }
        else if (word == "flags")
        {
            // Several flags may share a line, and further flags lines add to the earlier ones. The
            // value set by indextrees is stored apart from the flag byte and reaches the file from
            // version 69 on.
            std::string flag;
            while (in >> flag)
            {
                if (flag == "weldable")
                    desc.flags |= 0x02;
                else if (flag == "nofrontplanefade")
                    desc.flags |= 0x04;
                else if (flag == "nodisplaylists")
                    desc.flags |= 0x10;
                else if (flag == "dontinterestfade")
                    desc.flags |= 0x40;
                else if (flag == "dontcull")
                    desc.flags |= 0x80;
                else if (flag == "indextrees")
                    desc.displayListBools[2] = true;
                else
                    return fail("unknown flag \"" + flag + "\"");
            }
        }
        else if (word == "submodel")
        {
            ModelSubModel sub;
            if (!(in >> sub.node))
                return fail("submodel needs a node index (-1 for none)");
            desc.subModels.push_back(sub);
        }
        else if (word == "part")
        {
            if (desc.subModels.empty())
                return fail("part outside a submodel");
            std::string shader;
            std::string option;
            if (!(in >> shader))
                return fail("part needs a shader name");
            ModelPart part;
            part.shaderId = ResourceId(shader);
            // Three components a position: the form the welder and the
            // renderer share.
            part.flags = 0x200;
            if (in >> option)
            {
                if (option != "short")
                    return fail("unknown part option \"" + option + "\"");
                // WriteStrip rounds under this flag, texture coordinates as well as positions. One
                // short part is enough to set the model's own short mark.
                part.flags |= 0x10;
                desc.shortPositions = true;
            }
            desc.subModels.back().parts.push_back(part);
        }
        else if (word == "tree")
        {
            if (desc.subModels.empty())
                return fail("tree outside a submodel");
            ModelTree tree;
            if (!(in >> tree.key))
                return fail("tree needs a key and its bounds");
            for (float& value : tree.bounds)
                if (!(in >> value))
                    return fail("tree needs a key and its bounds");
            desc.subModels.back().trees.push_back(tree);
        }
        else if (word == "place")
        {
            if (desc.subModels.empty() || desc.subModels.back().parts.empty())
                return fail("place outside a part");
            ModelPart& part = desc.subModels.back().parts.back();
            if (!(in >> part.quadTreeDepth >> part.quadrant >> part.quadScaleX >> part.quadScaleY))
                return fail("place needs a depth, a quadrant and two scales");
            if (part.quadrant < -1 || part.quadrant > 3)
                return fail("a quadrant is 0 to 3, or -1 for none");
            // The offset is optional: with no numbers it stays at zero, while one number without
            // the second is refused.
            if (in >> part.quadOffset[0] && !(in >> part.quadOffset[1]))
                return fail("place's offset needs two numbers");
        }
        else if (word == "strip")
        {
            if (desc.subModels.empty() || desc.subModels.back().parts.empty())
                return fail("strip outside a part");
            ModelStrip& strip = desc.subModels.back().parts.back().strips.emplace_back();
            // "strip node N": the strip follows node N of the skeleton the
            // model is drawn on.
            std::string option;
            if (in >> option)
            {
                int node = -1;
                if (option != "node" || !(in >> node) || node < 0 || node > 0xFFFF)
                    return fail("a strip takes only \"node\" and a node index");
                // WritePart puts this out as a palette command just before the strip, with the
                // node as the matrix and 0 as the slot.
                strip.palette.push_back({static_cast<std::uint16_t>(node), 0});
            }
        }
        else if (word == "v")
        {
            if (desc.subModels.empty() || desc.subModels.back().parts.empty() ||
                desc.subModels.back().parts.back().strips.empty())
                return fail("vertex outside a strip");
            std::vector<float> values;
            float value;
            while (in >> value)
                values.push_back(value);
            if (values.size() != 3 && values.size() != 6 && values.size() != 8)
                return fail("a vertex has 3, 6 or 8 numbers");
            ModelPart& part = desc.subModels.back().parts.back();
            ModelStrip& strip = part.strips.back();
            // Three numbers want no flags, six want 0x8 for normals, and eight want 0xA for
            // normals and texture coordinates.
            unsigned int want = values.size() >= 6 ? 0x8u : 0u;
            want |= values.size() == 8 ? 0x2u : 0u;
            // The first vertex in the part's first strip settles the form, and later ones must
            // match. The arrays are written for the part as a whole, so a vertex without a normal
            // would leave them of unequal length.
            bool first = strip.positions.empty() && part.strips.size() == 1;
            if (first)
                part.flags |= want;
            else if ((part.flags & 0xAu) != want)
                return fail("every vertex of a part has the same numbers");
            strip.positions.insert(strip.positions.end(), values.begin(), values.begin() + 3);
            if (values.size() >= 6)
            {
                for (int c = 3; c < 6; ++c)
                    strip.normals.push_back(
                        static_cast<std::int8_t>(std::clamp(std::lround(values[c] * 127.0f), -127L, 127L)));
            }
            if (values.size() == 8)
                strip.texCoords.insert(strip.texCoords.end(), values.begin() + 6, values.end());
        }
        else if (word == "light")
        {
            std::string kind;
            ModelLight light;
            if (!(in >> kind >> light.colour[0] >> light.colour[1] >> light.colour[2] >> light.intensity))
                return fail("light needs a kind, a colour and an intensity");
            // The place in this list is the number stored in the file, from 0 for point to 3 for
            // ambient, so the order must stay as it is.
            static const char* const kKinds[] = {"point", "directional", "spot", "ambient"};
            auto found = std::find(std::begin(kKinds), std::end(kKinds), kind);
            if (found == std::end(kKinds))
                return fail("unknown light kind \"" + kind + "\"");
            light.kind = static_cast<std::uint16_t>(found - std::begin(kKinds));
            if (std::string at; in >> at)
            {
                if (at != "at" || !(in >> light.position[0] >> light.position[1] >> light.position[2]))
                    return fail("a light stands \"at\" a point: at X Y Z");
                if (std::string more; in >> more)
                    return fail("unexpected \"" + more + "\" after the light's place");
            }
            desc.lights.push_back(light);
        }
        else if (word == "dummy" || word == "camera")
        {
            ModelMarker marker;
            ModelMarkerPoint point;
            if (!(in >> marker.name >> point.transform[12] >> point.transform[13] >> point.transform[14]))
                return fail(word + " needs a name and a position");
            if (word == "camera" && !(in >> point.fieldOfView))
                return fail("camera needs a field of view");
            // Without the extra words the transform keeps its identity turn, with backward along
            // +Z.
            if (std::string at; word == "camera" && in >> at)
            {
                std::array<float, 3> target{};
                if (at != "at" || !(in >> target[0] >> target[1] >> target[2]))
                    return fail("a camera looks \"at\" a point: at X Y Z");
                if (!AimMarker(point, target))
                    return fail("a camera cannot look at its own place or straight up or down");
            }
            marker.points.push_back(point);
            (word == "dummy" ? desc.dummies : desc.cameras).push_back(marker);
        }
        else
            return fail("unknown statement \"" + word + "\"");
    }
    if (desc.subModels.empty())
    {
        error = "a model needs a submodel";
        return false;
    }
    if (!AddPrecompiledLists(desc, error))
        return false;
    ComputeModelBounds(desc);
    return true;
}

} // namespace tavsdisc

/*
 * Prints models, fonts, skeletons and effects on standard output, and reports a file it cannot
 * read on standard error. Each dump function takes the same path: ReadPart cuts the wanted bytes
 * out of the file, their count is noted before they are moved into an in-memory file, the engine's
 * resource class loads from that, and its accessors supply the text. The answer is the exit code,
 * 0 after a dump and 1 after a refusal. Resources made with new are released through SafeDelete on
 * both outcomes, so an added early return needs that call too.
 */
#include "tools/dump/ResourceDump.h"

#include "engine/formats/graphics/EModelList.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/EDataHeader.h"
#include "foundation/io/EFile.h"
#include "foundation/io/EMemoryFile.h"
#include "platform/gx/GXCommand.h"
#include "tools/common/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// ": " before a reader's reason for refusing the file, when it gave one.
const char* Because(const EFile& file)
{
    return file.GetReason().IsSet() ? ": " : "";
}

// Loads the whole file and copies the wanted range to `out`, which is replaced only on success.
// Every failure has already been reported when this returns false, so callers just return 1.
bool ReadPart(const std::string& path, std::size_t offset, std::size_t length, std::vector<unsigned char>& out)
{
    std::vector<unsigned char> all;
    std::string error;
    if (!tavscli::ReadFile(path, all, error))
    {
        std::fprintf(stderr, "tavs-dump: %s\n", error.c_str());
        return false;
    }
    // The dump functions pass sizes on as unsigned int. This limit keeps those casts from losing
    // high bits.
    if (all.size() > 0xFFFFFFFFu)
    {
        std::fprintf(stderr, "tavs-dump: %s is larger than 4 GiB\n", path.c_str());
        return false;
    }
    // The offset is tested first so that the subtraction cannot wrap, and offset + length is never
    // formed before it is known to fit. In a 100-byte file, offset 40 with length 70 is refused
    // because only 60 bytes remain; offset 40 with length 0 passes and yields bytes 40 to 99. An
    // offset equal to the size with length 0 gives an empty part.
    if (offset > all.size() || (length != 0 && length > all.size() - offset))
    {
        std::fprintf(stderr, "tavs-dump: %zu bytes at %zu lie outside %s (%zu bytes)\n", length, offset, path.c_str(),
                     all.size());
        return false;
    }
    std::size_t end = length ? offset + length : all.size();
    out.assign(all.begin() + static_cast<std::ptrdiff_t>(offset), all.begin() + static_cast<std::ptrdiff_t>(end));
    return true;
}

void PrintVec(const char* label, const EVec3& v)
{
    std::printf("%s(%g, %g, %g)", label, static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z));
}

// The draw commands of a strip's precompiled list, read as the renderer
// reads it; a list that does not read says why.
void PrintList(const ESubModelShader& part, const ESMSStrip& strip)
{
    EModelListCounts counts;
    // Only a part with this flag has its own count for each attribute; otherwise the position
    // count stands in for all of them. A strip with 40 positions and 12 normals passes on 40 and
    // 12 with the flag, 40 and 40 without it. The layout needed to parse the list is built from
    // these counts, so they must be settled first.
    const bool separate = (part.GetFlags() & ESubModelShader::kSeparateCounts) != 0;
    counts.positions = static_cast<std::uint32_t>(strip.positionCount);
    counts.normals = static_cast<std::uint32_t>(separate ? strip.normalCount : strip.positionCount);
    counts.colours = static_cast<std::uint32_t>(separate ? strip.colourCount : strip.positionCount);
    counts.texCoords = static_cast<std::uint32_t>(separate ? strip.texCoordCount : strip.positionCount);
    const GXVertexLayout layout = EModelListLayout(part.GetFlags(), counts);
    std::vector<GXListDraw> draws;
    std::string error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(strip.commandList.GetData());
    // A list that cannot be parsed costs only its own lines: the rest of the model is still
    // printed and the exit code does not change.
    if (!GXParseList(bytes, static_cast<std::uint32_t>(strip.commandList.GetSize()), layout, draws, error))
    {
        std::printf("          list refused: %s\n", error.c_str());
        return;
    }
    for (const GXListDraw& draw : draws)
        std::printf("          list draw at %u: %s, format %u, %u vertices of %u bytes\n", draw.offset,
                    GXNamePrimitive(draw.primitive), draw.format, draw.vertices, draw.vertexSize);
}

// Prints one shader part, then each of its strips with the optional data it carries. DumpModel
// uses it for a submodel's shared part as well as its numbered parts, with the label telling them
// apart.
void PrintPart(const char* label, const ESubModelShader& part)
{
    std::printf("      %s: flags %04x, shader %08x, %d components, %d strips\n", label, part.GetFlags(),
                part.GetShaderId(), part.GetComponents(), part.GetStripCount());
    const EBound3& b = part.m_bounds;
    std::printf("        mip map %g, bounds (%g, %g, %g) to (%g, %g, %g), quad-tree depth %u, quadrant %d, scale "
                "(%g, %g), offset (%g, %g)\n",
                static_cast<double>(part.m_mipMapValue), static_cast<double>(b.min.x), static_cast<double>(b.min.y),
                static_cast<double>(b.min.z), static_cast<double>(b.max.x), static_cast<double>(b.max.y),
                static_cast<double>(b.max.z), part.m_quadTreeDepth, part.m_quadrant,
                static_cast<double>(part.m_quadScaleX), static_cast<double>(part.m_quadScaleY),
                static_cast<double>(part.m_quadOffset.x), static_cast<double>(part.m_quadOffset.y));
    for (int t = 0; t < part.GetStripCount(); ++t)
    {
        const ESMSStrip& strip = part.GetStrip(t);
        // A count is shown only when its array holds data, since the count field alone does not
        // prove that the data is there. Texture coordinates can sit in either of two arrays, so
        // the sizes are added: 0 and 24 still show the count, 0 and 0 show 0.
        std::printf("        strip %d: %d positions, %d normals, %d colours, %d texture coordinates%s%s", t,
                    strip.positionCount, strip.normals.GetSize() > 0 ? strip.normalCount : 0,
                    strip.colours.GetSize() > 0 ? strip.colourCount : 0,
                    strip.texCoords16.GetSize() + strip.texCoordsF.GetSize() > 0 ? strip.texCoordCount : 0,
                    strip.skinned ? ", skinned" : "", strip.weights.GetSize() ? ", weights" : "");
        if (strip.morphDeltas[0].GetSize())
            std::printf(", morph deltas");
        if (strip.hasIndexData)
            std::printf(", list of %d bytes: %u vertices of %u indices from %u, %d vertex flags",
                        strip.commandList.GetSize(), strip.listVertexCount, strip.indexStride, strip.indexOffset,
                        strip.vertexFlags.GetSize());
        std::printf("\n");
        // The same test is made again after the line end because PrintList writes whole lines of
        // its own. Joined with the test above, the first draw would run on from the strip's line.
        if (strip.hasIndexData)
            PrintList(part, strip);
        if (strip.paletteCount)
        {
            std::printf("          palette of %u%s:", strip.paletteCount,
                        strip.explicitPalette ? "" : " (from weights)");
            for (unsigned char bone : strip.palette)
                std::printf(" %u", bone);
            std::printf("\n");
        }
    }
}

} // namespace

// `offset` serves the message only. The in-memory file holds just the part that was cut out, so
// positions inside it do not include that offset.
bool HasHeaderOf(EFile& file, const EResourceFormat& format, const std::string& path, std::size_t offset,
                 const char* what)
{
    const unsigned int start = file.Tell();
    EDataHeader header;
    if (!header.Read(file, format.magic, format.minVersion, format.maxVersion))
    {
        std::fprintf(stderr, "tavs-dump: %s at %zu is not %s this program reads%s%s\n", path.c_str(), offset, what,
                     Because(file), file.GetReason().GetText());
        return false;
    }
    // The loader that follows reads the header again, so the position has to go back to where it
    // was. The reason is cleared because a later refusal prints whatever the file carries, and
    // text left from this check would be blamed on the load.
    file.GetReason().Clear();
    file.Seek(start, EFile::eSeekStart);
    return true;
}

int DumpModel(const std::string& path, std::size_t offset, std::size_t length)
{
    std::vector<unsigned char> bytes;
    if (!ReadPart(path, offset, length, bytes))
        return 1;
    unsigned int size = static_cast<unsigned int>(bytes.size());
    EOwnedMemoryFile file(std::move(bytes));
    // This must come before LoadModel, which can accept a file of another kind and hand back an
    // empty model; the dump would then describe a model that the file does not hold.
    if (!HasHeaderOf(file, EFormats::kModels, path, offset, "a model"))
        return 1;
    auto* model = new ERModel;
    if (!model->LoadModel(&file, size))
    {
        std::fprintf(stderr, "tavs-dump: %s at %zu is not a model this program reads%s%s\n", path.c_str(), offset,
                     Because(file), file.GetReason().GetText());
        model->SafeDelete();
        return 1;
    }
    std::printf("model: %u payload bytes, word %08x, item byte %u, scale %g, flags %02x\n", model->GetResSize(),
                model->GetWord(), model->GetItemByte(), static_cast<double>(model->GetScale()), model->GetFlagsByte());
    std::printf("  drawing flags:");
    for (bool flag : model->GetMdfData().flags)
        std::printf(" %d", flag ? 1 : 0);
    std::printf("\n  matrices in display lists %d\n", model->AreMatsInDLs() ? 1 : 0);
    // The sphere, like the volumes, parts and trees further down, is a reference into the model.
    // All of them must be used before SafeDelete at the end.
    const EBoundSphere& sphere = model->GetBoundSphere();
    PrintVec("  sphere ", sphere.centre);
    std::printf(" radius %g\n", static_cast<double>(sphere.radius));
    PrintVec("  box ", model->GetBound().min);
    PrintVec(" to ", model->GetBound().max);
    std::printf("\n  %d attachment vertices\n", model->GetAttachmentVertexCount());
    for (int i = 0; i < model->GetVolumeCount(); ++i)
    {
        const BSplineVolume& volume = model->GetVolume(i);
        std::printf("  volume %d \"%s\": %d x %d x %d, %d frames%s\n", i, volume.GetName(), volume.GetNX(),
                    volume.GetNY(), volume.GetNZ(), volume.GetFrameCount(),
                    volume.HasLattices() ? "" : " (no lattice)");
    }
    for (int i = 0; i < model->GetDummyCount(); ++i)
        std::printf("  dummy \"%s\": %d points\n", model->GetDummy(i).GetName(), model->GetDummy(i).GetPointCount());
    for (int i = 0; i < model->GetCameraCount(); ++i)
    {
        const ENCamera& camera = model->GetCamera(i);
        std::printf("  camera \"%s\": %d points", camera.GetName(), camera.GetPointCount());
        // The field of view is that of the first point, so a camera without points must skip it.
        if (camera.GetPointCount())
            std::printf(", field of view %g", static_cast<double>(camera.GetPoint(0).fieldOfView));
        std::printf("\n");
    }
    static const char* const kKinds[] = {"point", "directional", "spot", "ambient"};
    for (int i = 0; i < model->GetLightCount(); ++i)
    {
        const TavsLightInfo& light = model->GetLight(i);
        // Kinds 0 to 3 pick a name from the table. A kind of 4 or more is printed as unknown and
        // the table is not indexed.
        std::printf("  light %d: %s", i, light.kind < 4 ? kKinds[light.kind] : "unknown kind");
        PrintVec(" colour ", light.colour);
        std::printf(" intensity %g\n", static_cast<double>(light.intensity));
    }
    std::printf("  %d extended lights\n  %d submodels, %d shader parts\n", model->GetLightExCount(),
                model->GetSubModelCount(), model->GetShaderCount());
    for (int s = 0; s < model->GetSubModelCount(); ++s)
    {
        const ESubModel& sub = model->GetSubModel(s);
        std::printf("    submodel %d: node %d, %d spatial trees\n", s, sub.GetNodeIndex(), sub.GetTreeCount());
        for (int t = 0; t < sub.GetTreeCount(); ++t)
        {
            const ESMTreeBound& tree = sub.GetTree(t);
            std::printf("      quad tree %u: (%g, %g, %g) to (%g, %g, %g)\n", tree.key, static_cast<double>(tree.min.x),
                        static_cast<double>(tree.min.y), static_cast<double>(tree.min.z),
                        static_cast<double>(tree.max.x), static_cast<double>(tree.max.y),
                        static_cast<double>(tree.max.z));
        }
        // The shared part is optional: a submodel without one answers null here and goes straight
        // to its numbered parts.
        if (sub.GetSharedPart())
            PrintPart("shared part", *sub.GetSharedPart());
        for (int p = 0; p < sub.GetShaderCount(); ++p)
        {
            // The longest label is "part " with an 11-character int, 17 bytes with the ending
            // zero, so 32 is ample.
            char label[32];
            std::snprintf(label, sizeof(label), "part %d", p);
            PrintPart(label, sub.GetPart(p));
        }
    }
    model->SafeDelete();
    return 0;
}

int DumpFont(const std::string& path, std::size_t offset, std::size_t length)
{
    std::vector<unsigned char> bytes;
    if (!ReadPart(path, offset, length, bytes))
        return 1;
    unsigned int size = static_cast<unsigned int>(bytes.size());
    EOwnedMemoryFile file(std::move(bytes));
    auto* font = new ERFont;
    if (!font->LoadFont(file, size))
    {
        std::fprintf(stderr, "tavs-dump: %s at %zu is not a font this program reads%s%s\n", path.c_str(), offset,
                     Because(file), file.GetReason().GetText());
        font->SafeDelete();
        return 1;
    }
    // These references and the metrics pointer lead into the font, so it is released only after
    // the last glyph has been printed.
    const EFontData& data = font->GetFontData();
    const int* m = data.mMetrics;
    std::printf("font: %d sizes; height top %d, height bottom %d, metric C %d, default spacing %d, line spacing %d, "
                "metric D %d; %d kerning pairs\n",
                data.GetSizeCount(), m[EFontData::kHeightTop], m[EFontData::kHeightBottom], m[EFontData::kMetricC],
                m[EFontData::kDefaultSpacing], m[EFontData::kLineSpacing], m[EFontData::kMetricD],
                data.GetKerning().GetSize());
    for (int i = 0; i < data.GetSizeCount(); ++i)
    {
        const EFontSize& fontSize = data.GetSize(i);
        std::printf("  size %d: cell height %d, mode %d, %d glyphs, %d pages\n", fontSize.mNominalSize,
                    fontSize.mCellHeight, fontSize.mMode, fontSize.GetGlyphCount(), fontSize.GetPageCount());
        for (int p = 0; p < fontSize.GetPageCount(); ++p)
            std::printf("    page %d: shader %08x, %d x %d\n", p, fontSize.GetPage(p).shaderId,
                        fontSize.GetPage(p).width, fontSize.GetPage(p).height);
        // Glyphs come in the hash table's own order, which need not be that of their codes. The
        // key is the character code and the value holds the address of the glyph's record.
        for (EHashTableNode* node = fontSize.GetGlyphs().Head(); node; node = EHashTable::Next(node))
        {
            const auto* glyph = reinterpret_cast<const EFontCharacter*>(EHashTable::GetValue(node));
            auto code = static_cast<unsigned int>(EHashTable::GetKey(node));
            // Only printable ASCII is shown as itself. Code 0x41 prints as "U+0041 A", while 0xE9
            // prints as "U+00E9" and a blank, which keeps control characters off the terminal and
            // the columns in line.
            std::printf("    U+%04X %c  x %d..%d  row %u  page %u\n", code, code >= 0x20 && code < 0x7F ? code : ' ',
                        glyph->x0, glyph->x1, glyph->row, glyph->page);
        }
    }
    font->SafeDelete();
    return 0;
}

int DumpCharacter(const std::string& path, std::size_t offset, std::size_t length)
{
    std::vector<unsigned char> bytes;
    if (!ReadPart(path, offset, length, bytes))
        return 1;
    unsigned int size = static_cast<unsigned int>(bytes.size());
    EOwnedMemoryFile file(std::move(bytes));
    auto* character = new ERCharacter;
    if (!character->LoadCharacter(file, size))
    {
        std::fprintf(stderr, "tavs-dump: %s at %zu is not a skeleton this program reads%s%s\n", path.c_str(), offset,
                     Because(file), file.GetReason().GetText());
        character->SafeDelete();
        return 1;
    }
    // Runs after a successful load and before the mirror map is read at the end of the dump; keep
    // that order.
    character->InitializeMirrorBones();
    std::printf("skeleton: %d nodes, trailing value %08x\n", character->GetNodeCount(), character->GetTrailingValue());
    PrintVec("  sphere ", character->GetBoundSphere().centre);
    std::printf(" radius %g\n", static_cast<double>(character->GetBoundSphere().radius));
    for (int i = 0; i < character->GetNodeCount(); ++i)
    {
        // The node is dereferenced without a test, which relies on `i` staying below GetNodeCount.
        const ECharacterNode& node = *character->GetNode(i);
        std::printf("  node %d \"%s\": parent %d", i, node.GetNodeName(), node.GetParent());
        PrintVec(" rest ", node.mRestPosition);
        std::printf(" %s, indices", node.mFlag ? "translation only" : "first matrix");
        for (int k = 0; k < node.mIndices.GetSize(); ++k)
            std::printf(" %d", node.mIndices[k]);
        std::printf("\n");
    }
    std::printf("  mirror map:");
    const auto& map = character->GetMirrorMap();
    // Each pair is a key of the map and the value stored under it, so "3->7" means that looking up
    // 3 gives 7.
    for (auto* node = map.Head(); node; node = map.Next(node))
        std::printf(" %u->%u", map.GetKey(node), map.GetValue(node));
    std::printf("\n");
    character->SafeDelete();
    return 0;
}

namespace
{

// Prints a raw effect block by following a table: each entry gives a name, a byte offset into
// `block` and a kind that says how to read the bytes there. The values are read most significant
// byte first, whatever machine runs the tool. The block must reach past the last field in the
// table, as no length is passed to check against.
void PrintFields(const char* label, const EffectsLayout::Field* fields, std::size_t count, const std::uint8_t* block)
{
    std::printf("  %s:\n", label);
    for (std::size_t i = 0; i < count; ++i)
    {
        const EffectsLayout::Field& field = fields[i];
        const std::uint8_t* at = block + field.at;
        std::printf("    %-22s", field.name);
        // There is no default case: a kind added to the enumeration needs a case here, or its
        // field prints a name with neither value nor line end.
        switch (field.kind)
        {
        case EffectsLayout::FieldKind::kF32:
            std::printf(" %g\n", static_cast<double>(ReadF32BE(at)));
            break;
        case EffectsLayout::FieldKind::kS16:
            std::printf(" %d\n", ReadS16BE(at));
            break;
        case EffectsLayout::FieldKind::kU32:
            std::printf(" 0x%08x\n", ReadU32BE(at));
            break;
        case EffectsLayout::FieldKind::kU8:
            std::printf(" %u\n", *at);
            break;
        case EffectsLayout::FieldKind::kVec3:
        case EffectsLayout::FieldKind::kVec4:
            // Both vector kinds are runs of 4-byte floats and differ only in their number. A kVec3
            // at offset 12 is read from bytes 12, 16 and 20; a kVec4 there also reads byte 24.
            for (int k = 0; k < (field.kind == EffectsLayout::FieldKind::kVec3 ? 3 : 4); ++k)
                std::printf(" %g", static_cast<double>(ReadF32BE(at + 4 * k)));
            std::printf("\n");
            break;
        }
    }
}

// Always answers 1, so that a failed load can report and leave with the exit code in one return
// statement.
int RefuseEffect(const std::string& path, std::size_t offset, const EFile& file, const char* what)
{
    std::fprintf(stderr, "tavs-dump: %s at %zu is not %s this program reads%s%s\n", path.c_str(), offset, what,
                 Because(file), file.GetReason().GetText());
    return 1;
}

} // namespace

// Picks the reader by the magic number in the header. Attachments, emitters and sequencers are
// matched by name, and whatever is left goes to the particle reader, since its legacy form has no
// header to recognise. A damaged magic number therefore ends up as a refused particle description
// and not as a message about an unknown kind.
int DumpEffect(const std::string& path, std::size_t offset, std::size_t length)
{
    std::vector<unsigned char> bytes;
    if (!ReadPart(path, offset, length, bytes))
        return 1;
    const auto size = static_cast<unsigned int>(bytes.size());
    // Both words are read here because the next step moves the bytes away and leaves nothing to
    // read from. A part too short for a header gets 0 for both, which avoids reading past its end.
    // The version is the first word of the header.
    const std::uint32_t magic = size >= EDataHeader::kHeaderSize ? ReadU32BE(bytes.data() + EDataHeader::kMagicAt) : 0;
    const std::uint32_t version = size >= EDataHeader::kHeaderSize ? ReadU32BE(bytes.data()) : 0;
    EOwnedMemoryFile file(std::move(bytes));
    if (magic == EFormats::kEffectsAttachments.magic)
    {
        REffectsAttachment attachment;
        if (!attachment.Load(&file, size))
            return RefuseEffect(path, offset, file, "an effects attachment");
        std::printf("effects attachment, version %u: %zu nodes\n", version, attachment.GetNodes().size());
        int i = 0;
        for (const AttachmentNode& node : attachment.GetNodes())
            std::printf("  node %d: type %d%s%s, second byte %u, order value %d, emitter %08x\n", i++,
                        node.GetAttachmentType(),
                        node.GetFlag(AttachmentNode::kUseEmitterPosForAlphaSort) ? ", sorted by its own position" : "",
                        node.GetFlag(AttachmentNode::kSendEmitterPosToForeground) ? ", foreground" : "", node.second,
                        node.orderValue, node.emitterId);
        return 0;
    }
    if (magic == EFormats::kEffectsEmitters.magic)
    {
        auto* emitter = new REffectsEmitter;
        if (!emitter->Load(&file, size))
        {
            // The reason is kept by the file and not by the emitter, so the emitter can be
            // released before the refusal is printed.
            emitter->SafeDelete();
            return RefuseEffect(path, offset, file, "an effects emitter");
        }
        std::printf("effects emitter, version %u: %u payload bytes%s\n", emitter->GetDataVersion(),
                    emitter->GetResSize(), emitter->GetDataVersion() == 1 ? " (old emitter block converted)" : "");
        // Both data versions are printed with the same field tables, as a version 1 block has been
        // converted by the time it gets here. std::size takes the count from the table itself, so
        // a table can grow without a change here.
        PrintFields("emitter block", EffectsLayout::kEmitterFields, std::size(EffectsLayout::kEmitterFields),
                    emitter->GetEmitterBlock());
        PrintFields("particle block", EffectsLayout::kParticleFields, std::size(EffectsLayout::kParticleFields),
                    emitter->GetParticleBlock());
        emitter->SafeDelete();
        return 0;
    }
    if (magic == EFormats::kEffectsSequencers.magic)
    {
        REffectsSequencer sequencer;
        if (!sequencer.Load(&file, size))
            return RefuseEffect(path, offset, file, "an effects sequencer");
        // Only the version and the payload size are reported, because the payload itself is not
        // interpreted.
        std::printf("effects sequencer, version %u: %u payload bytes (not read)\n", version, sequencer.GetResSize());
        return 0;
    }
    auto* particle = new RParticle;
    // This loader also takes files without a header, so its answer is the only test of whether the
    // bytes are a particle description at all.
    if (!particle->Load(&file, 0, size))
    {
        particle->SafeDelete();
        return RefuseEffect(path, offset, file, "a particle description");
    }
    const std::uint32_t flags = particle->GetFlags();
    // "Legacy" here means only that the magic number was not that of kEmitters. The model flags
    // are tested in order, so a description with both set is shown as "several models", and one
    // with neither as "a shader".
    std::printf("particle description, %s form: %u bytes, flags 0x%08x, %s\n",
                magic == EFormats::kEmitters.magic ? "current" : "legacy", particle->GetResSize(), flags,
                (flags & EffectsLayout::kSeveralModels) ? "several models"
                : (flags & EffectsLayout::kOneModel)    ? "one model"
                                                        : "a shader");
    for (int i = 0; i < particle->GetSubResourceCount(); ++i)
        std::printf("  slot %d: id %u\n", i, particle->GetSlotId(i));
    particle->SafeDelete();
    return 0;
}

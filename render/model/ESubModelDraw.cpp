/*
 * Turns model parts into recorded display lists and replays them, and owns the quad trees that ray
 * casts walk. Both build entry points go through Record, which opens a retained context, writes
 * any morph steps and then the strips, and stores the closed list in the part's m_displayList. The
 * draw calls skip a part while that pointer is null, so a build must come first. CreateQuadTrees
 * fills the sub-model's tree entries. Cells cached for vertical rays derive from those trees and
 * the parts' corners, so both release and corner changes drop them.
 */
#include "render/model/ESubModelDraw.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/EShader.h"
#include "render/console/context/ENgcRC.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/context/EDL.h"
#include "render/context/ERC.h"
#include "render/model/EQuadTree.h"
#include "render/model/RaycastLastHit.h"
#include "render/window/E3DWindow.h"

#include <algorithm>

namespace
{

// Both bits are tested in the word that RenderFlags returns.
constexpr unsigned int kVertexBlend = 0x10000000;
constexpr unsigned int kNoRayCast = 0x20000000;

// All or nothing: one empty array makes the strip count as having no morph, because the callers
// hand over the four delta pointers together.
bool AllMorphDeltas(const ESMSStrip& strip)
{
    for (const auto& deltas : strip.morphDeltas)
    {
        if (deltas.GetSize() == 0)
            return false;
    }
    return true;
}

} // namespace

void InstallSubModelDraw()
{
    // A function-local static lives until the program ends, so the pointer handed to the engine
    // stays valid, and a second call installs the same object.
    static ESubModelDraw draw;
    SetSubModelRenderer(&draw);
}

// The cast is unchecked: a part's shader must be an ERShader or null, and null comes back as null.
ERShader* ESubModelDraw::Shader(const ESubModelShader& part)
{
    return static_cast<ERShader*>(part.GetShader());
}

// A part without a shader or a shader definition reads as 0, so it takes part in ray casts and is
// drawn without vertex blending.
unsigned int ESubModelDraw::RenderFlags(const ESubModelShader& part)
{
    ERShader* shader = Shader(part);
    EShader* e = shader ? shader->GetShader() : nullptr;
    return e ? e->GetDef().word2 : 0u;
}

// Ray casts ask this at cast time, also when they use the cached cells, so the cells need not be
// rebuilt when the flag changes.
bool ESubModelDraw::NoRayCast(const ESubModelShader& part)
{
    return (RenderFlags(part) & kNoRayCast) != 0;
}

bool ESubModelDraw::VertexBlend(const ESubModelShader& part)
{
    return (RenderFlags(part) & kVertexBlend) != 0;
}

// Only the first pass decides. It must have kPassBlend set and the value 1 in bits 0-1, 2-3 or 6-7
// of its mode: 0x04 gives (4 >> 2) & 3 = 1 and passes, while 0x10 sets only bit 4, which is not
// looked at, and fails.
bool ESubModelDraw::IsAlphaShader(const ESubModelShader& part)
{
    ERShader* shader = Shader(part);
    EShader* e = shader ? shader->GetShader() : nullptr;
    if (!e || e->GetDef().passes.empty())
        return false;
    const EShaderRenderPassDef& pass = e->GetDef().passes[0];
    const unsigned int mode = pass.blendMode;
    return (pass.passFlags & EShaderRenderPassDef::kPassBlend) != 0 &&
           ((mode & 3u) == 1u || ((mode >> 2) & 3u) == 1u || ((mode >> 6) & 3u) == 1u);
}

// Entries without a tree, such as the earlier ones of a repeated key, are passed over. The ray
// cast's stack-held list follows this same order, so a change here must be made there too.
std::vector<EQuadTree*> ESubModelDraw::TreesInKeyOrder(const ESubModel& sub)
{
    std::vector<const ESMTreeBound*> entries;
    for (int i = 0; i < sub.GetTreeCount(); ++i)
    {
        if (sub.GetTree(i).tree)
            entries.push_back(&sub.GetTree(i));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ESMTreeBound* a, const ESMTreeBound* b) { return a->key < b->key; });
    std::vector<EQuadTree*> trees;
    for (const ESMTreeBound* entry : entries)
        trees.push_back(entry->tree);
    return trees;
}

void ESubModelDraw::CreateQuadTrees(ESubModel& sub)
{
    // Frees the trees of an earlier build and nulls every entry, which the loop below relies on:
    // an entry it skips must hold no tree.
    ReleaseSubModel(sub);
    // One root a key: a key given twice keeps its last region.
    for (int i = 0; i < sub.GetTreeCount(); ++i)
    {
        ESMTreeBound& entry = sub.GetTree(i);
        bool later = false;
        // With keys 5, 7, 5 the first entry meets its key again at the third and gets no tree; the
        // second and third each get one.
        for (int j = i + 1; j < sub.GetTreeCount() && !later; ++j)
            later = sub.GetTree(j).key == entry.key;
        if (!later)
            entry.tree = new EQuadTree(entry.min, entry.max);
    }
    // The tree is tested as well as the key, since a superseded entry has the same key but a null
    // tree.
    auto find = [&sub](unsigned int key) -> EQuadTree* {
        for (int i = 0; i < sub.GetTreeCount(); ++i)
        {
            if (sub.GetTree(i).key == key && sub.GetTree(i).tree)
                return sub.GetTree(i).tree;
        }
        return nullptr;
    };
    // Only the first part's quadrant is looked at. On this return the roots stay, with no parts
    // placed in them.
    if (sub.GetShaderCount() > 0 && (sub.GetPart(0).m_quadrant < 0 || sub.GetTreeCount() == 0))
        return;
    const ERModel* model = sub.GetParent();
    const bool byIndex = model && model->KeysTreesByPartIndex();
    for (int i = 0; i < sub.GetShaderCount(); ++i)
    {
        ESubModelShader& part = sub.GetPart(i);
        // A ray hit stores this index, and a later cast uses it to try the same part first. It is
        // set even when no tree takes the part.
        part.m_index = i;
        if (EQuadTree* tree = find(byIndex ? static_cast<unsigned int>(i) : part.GetShaderId()))
            tree->SetQuadTreeSMS(&part);
    }
    // Runs after the last part is placed, so that it sees finished trees; ray casts clip to the
    // actual bounds.
    for (EQuadTree* tree : TreesInKeyOrder(sub))
        tree->UpdateActualBoundingBox();
}

// Both outputs are left untouched when there is no current window.
bool ESubModelDraw::GetCurrent3DView(EVec3& lookPos, EVec3& lookDir)
{
    const E3DWindow* window = EWindow::GetCurrent3DWindow();
    if (!window)
        return false;
    lookPos = window->GetLookPos();
    lookDir = window->GetLookDir();
    return true;
}

void ESubModelDraw::ReleaseSubModel(ESubModel& sub)
{
    // The cached cells were built from these trees' leaves and bounds, so they go with them;
    // otherwise a later vertical cast would still answer from the old trees.
    ForgetDownCasts(sub);
    for (int i = 0; i < sub.GetTreeCount(); ++i)
    {
        delete sub.GetTree(i).tree;
        sub.GetTree(i).tree = nullptr;
    }
}

// The cells are sorted by corner positions and must be dropped when those change. The trees stay,
// and the next full vertical cast builds new cells.
void ESubModelDraw::ForgetCorners(ESubModel& sub)
{
    ForgetDownCasts(sub);
}

void ESubModelDraw::ReleasePart(ESubModelShader& part)
{
    // The list's entries point into the part's own arrays, which go with
    // it: a frame the processor has not drawn yet would read freed memory.
    DeallocateDisplayList(part, true);
}

// The pointer is cleared in either case, so later draws skip the part and a second call frees
// nothing.
void ESubModelDraw::DeallocateDisplayList(ESubModelShader& part, bool wait)
{
    // A list outliving its device has nothing left to free it.
    if (part.m_displayList && _pGfx)
        ::DeallocateDisplayList(part.m_displayList, wait);
    part.m_displayList = nullptr;
}

// Records the morph of one strip's 16-bit positions ahead of the drawing. Float positions, indexed
// strips, incomplete deltas and contexts other than ENgcRC are passed over silently.
void ESubModelDraw::CreateVertexMorphRCPrimitive(ESubModelShader& part, unsigned int count, ERC* rc, ESMSStrip* strip)
{
    if (count < 3 || !strip || !AllMorphDeltas(*strip) || !part.IsCompressed() ||
        (part.GetFlags() & ESubModelShader::kIndexData))
        return;
    auto* ngc = dynamic_cast<ENgcRC*>(rc);
    if (!ngc)
        return;
    short* deltas[4] = {strip->morphDeltas[0].GetData(), strip->morphDeltas[1].GetData(),
                        strip->morphDeltas[2].GetData(), strip->morphDeltas[3].GetData()};
    ngc->VertexMorphAndSyncCache(strip->positionCount, strip->positions16.GetData(), deltas);
}

// A morph copy replaces the positions only; the counts and all other arrays still come from the
// strip, so the copy must hold at least positionCount positions. The vertex count passed in serves
// just for the minimum of three and the result.
unsigned int ESubModelDraw::CreateRCPrimitive(ESubModelShader& part, unsigned int count, ERC* rc, ESMSStrip* strip,
                                              const ESMSStrip* morph)
{
    if (count < 3 || !strip || !rc)
        return 0;
    const unsigned int flags = part.GetFlags();
    const bool twoSets = (flags & ESubModelShader::kTwoTexCoordSets) != 0;
    const bool blend = VertexBlend(part);
    const bool shorts = part.IsCompressed();
    const ESMSStrip& positions = morph ? *morph : *strip;
    const short* pos16 = positions.positions16.GetSize() ? positions.positions16.GetData() : nullptr;
    const float* posF = positions.positionsF.GetSize() ? positions.positionsF.GetData() : nullptr;
    const bool hasUV = (flags & ESubModelShader::kTexCoords) != 0;
    const bool hasColours = (flags & ESubModelShader::kColours) != 0;
    const bool hasNormals = (flags & ESubModelShader::kNormals) != 0;
    // An attribute needs both its flag and a filled array; otherwise null is passed on.
    const unsigned char* colours = hasColours && strip->colours.GetSize() ? strip->colours.GetData() : nullptr;
    const signed char* normals = hasNormals && strip->normals.GetSize() ? strip->normals.GetData() : nullptr;
    const unsigned char* weights = strip->weights.GetSize() ? strip->weights.GetData() : nullptr;
    short* deltaArrays[4] = {strip->morphDeltas[0].GetData(), strip->morphDeltas[1].GetData(),
                             strip->morphDeltas[2].GetData(), strip->morphDeltas[3].GetData()};
    // Null unless all four arrays are filled, as in the morph step.
    short** deltas = AllMorphDeltas(*strip) ? deltaArrays : nullptr;
    const int components = part.GetComponents();
    auto* ngc = dynamic_cast<ENgcRC*>(rc);

    // Indexed strips need the ENgcRC call; on another context they fall through to the plain strip
    // calls below. This path passes neither weights nor deltas.
    if ((flags & ESubModelShader::kIndexData) && ngc)
    {
        const int size = strip->commandList.GetSize();
        const unsigned char* block = strip->commandList.GetData();
        const int uvCount = hasUV ? strip->texCoordCount : 0;
        const int colourCount = colours ? strip->colourCount : 0;
        const int normalCount = normals ? strip->normalCount : 0;
        // The position pointer's type selects the overload, so positions and texture coordinates
        // are both 16-bit or both float.
        if (shorts)
            ngc->TriStripDLRef(block, size, components, strip->positionCount, pos16, uvCount,
                               hasUV && strip->texCoords16.GetSize() ? strip->texCoords16.GetData() : nullptr,
                               colourCount, colours, normalCount, normals, twoSets, blend);
        else
            ngc->TriStripDLRef(block, size, components, strip->positionCount, posF, uvCount,
                               hasUV && strip->texCoordsF.GetSize() ? strip->texCoordsF.GetData() : nullptr,
                               colourCount, colours, normalCount, normals, twoSets, blend);
    }
    else if (shorts)
    {
        const short* uv = hasUV && strip->texCoords16.GetSize() ? strip->texCoords16.GetData() : nullptr;
        if (ngc)
        {
            // Full animation or skinning on the CPU takes one weight per palette entry: a palette
            // of 4 gives 4 weights a vertex, otherwise 1.
            const bool perVertex = part.ShouldFullyAnimate() || _UseCPUSmoothSkins;
            const auto weightsPerVertex = static_cast<unsigned char>(perVertex ? strip->paletteCount : 1);
            ngc->TriStripRefNumWeights(components, strip->positionCount, pos16, uv, colours, normals, weightsPerVertex,
                                       weights, deltas, twoSets, blend);
        }
        else
        {
            rc->TriStripRef(strip->positionCount, pos16, uv, colours, normals, weights, deltas, twoSets);
        }
    }
    else
    {
        const float* uv = hasUV && strip->texCoordsF.GetSize() ? strip->texCoordsF.GetData() : nullptr;
        rc->TriStripRef(strip->positionCount, posF, uv, colours, normals, weights, deltas, twoSets);
    }
    // Each vertex after the second closes a triangle, so 10 vertices give 8. The check at the top
    // keeps this from wrapping below zero.
    return count - 2;
}

void ESubModelDraw::Record(ESubModelShader& part, const char* name, bool morphs, bool fromMorphStrips)
{
    // The old list goes first, so if there is no device or no context opens, the part is left
    // without a list and is not drawn.
    DeallocateDisplayList(part, false);
    if (!_pGfx)
        return;
    ERC* rc = _pGfx->Open(RC_RETAINED);
    if (!rc)
        return;
    rc->SetName(name ? name : "");
    // All morphs are recorded and closed with the end call before the first strip is drawn from
    // the positions.
    if (morphs)
    {
        for (int i = 0; i < part.GetStripCount(); ++i)
            CreateVertexMorphRCPrimitive(part, part.GetStrip(i).primitiveVertexCount, rc, &part.GetStrip(i));
        if (auto* ngc = dynamic_cast<ENgcRC*>(rc))
            ngc->VertexMorphAndSyncCacheEnd();
    }
    for (int i = 0; i < part.GetStripCount(); ++i)
    {
        ESMSStrip& strip = part.GetStrip(i);
        if (strip.explicitPalette)
        {
            // Matrix indices go in ahead of the strip that uses them, bounded by both the
            // palette's count and the slots available.
            for (int j = 0; j < strip.paletteCount && j < ESMSStrip::kPaletteSlots; ++j)
                rc->ModelMatrixIndex(j, strip.palette[j]);
        }
        // Morph strip i stands in for strip i; strips past the last morph strip keep their own
        // positions.
        const ESMSStrip* morph = fromMorphStrips && i < part.GetMorphStripCount() ? &part.GetMorphStrip(i) : nullptr;
        CreateRCPrimitive(part, strip.primitiveVertexCount, rc, &strip, morph);
    }
    part.m_displayList = _pGfx->Close(rc);
}

void ESubModelDraw::BuildDisplayList(ESubModelShader& part, ESMBuildDisplayListData* data)
{
    // Without data the list is unnamed and has no morph step.
    if (!data)
    {
        Record(part, "", false, false);
        return;
    }
    Record(part, data->name, true, false);
    // The result is only ever raised to 1, so the caller must set its starting value.
    if (Shader(part) && IsAlphaShader(part))
        data->result = 1;
}

void ESubModelDraw::BuildDisplayListStripsMorph(ESubModelShader& part)
{
    // Returning before Record leaves an existing list in place.
    if (part.GetMorphStripCount() == 0)
        return;
    Record(part, "ESubModelShader::BuildDisplayListStripsMorph", true, true);
}

void ESubModelDraw::Draw(ESubModelShader& part, ERC* rc)
{
    if (!part.m_displayList || !rc)
        return;
    ERShader* shader = Shader(part);
    if (!shader)
        return;
    // The shader selects its passes' textures with itself, once while it
    // stays the last shader selected.
    shader->Select(rc, 0);
    // The mip map value is not part of the recorded list, so it is set before each replay.
    rc->SetMipMap(part.m_mipMapValue, 0);
    rc->DisplayList(part.m_displayList);
}

// Selects no shader: whatever the caller has selected applies, and parts without a shader are
// drawn too.
void ESubModelDraw::DrawGeometry(ESubModelShader& part, ERC* rc)
{
    if (!part.m_displayList || !rc)
        return;
    rc->SetMipMap(part.m_mipMapValue, 0);
    rc->DisplayList(part.m_displayList);
}

// Unlike DrawGeometry, this needs the part's shader, which sets up its own shadow mask state.
void ESubModelDraw::DrawAsShadow(ESubModelShader& part, ERC* rc)
{
    ERShader* shader = Shader(part);
    if (!part.m_displayList || !shader || !rc)
        return;
    shader->SelectForShadowMask(rc);
    rc->SetMipMap(part.m_mipMapValue, 0);
    rc->DisplayList(part.m_displayList);
}

// Parts go in index order, and one without a list or shader is skipped without stopping the rest.
void ESubModelDraw::Draw(ESubModel& sub, ERC* rc)
{
    for (int i = 0; i < sub.GetShaderCount(); ++i)
        Draw(sub.GetPart(i), rc);
}

void ESubModelDraw::DrawGeometry(ESubModel& sub, ERC* rc)
{
    for (int i = 0; i < sub.GetShaderCount(); ++i)
        DrawGeometry(sub.GetPart(i), rc);
}

void ESubModelDraw::DrawAsShadow(ESubModel& sub, ERC* rc)
{
    for (int i = 0; i < sub.GetShaderCount(); ++i)
        DrawAsShadow(sub.GetPart(i), rc);
}

bool ESubModelDraw::RaycastIntersection(ESubModel& sub, const EVec3& treeOrigin, const EVec3& origin,
                                        const EVec3& direction, EVec3& hitPoint, float& distance, bool firstHit,
                                        bool full, RaycastLastHit* lastHit)
{
    // The leading :: is needed: without it the call would find this method again and recurse
    // without end.
    return ::RaycastIntersection(sub, treeOrigin, origin, direction, hitPoint, distance, firstHit, full, lastHit);
}

// A null context is ignored, as in the draw calls.
void ESubModelDraw::ModelMatrices(ERC* rc, const EMat4* m, int n)
{
    if (rc)
        rc->ModelMatrices(m, n);
}

void ESubModelDraw::ModelMatrixList(ERC* rc, const EMat4* m, int n)
{
    if (rc)
        rc->ModelMatrixList(m, n);
}

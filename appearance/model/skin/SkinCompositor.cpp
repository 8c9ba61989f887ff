/*
 * Composites a person's skin quadrant on the CPU, or copies a finished texture into it. CreateSkin
 * fixes resolution and quadrant first, since the sizes, layer rectangles and record lookups that
 * follow depend on them. Layers then go in order into a 32-bit work texture while a separate byte
 * map collects the reflection mask; the mask replaces the work texture's alpha only after the last
 * layer, and FinalizeTexture copies the result to the target. The pixel pointer is set only while
 * LoadTextureLayers holds the work texture open, so BlendTexture and GetFinalReflectionMask do
 * nothing outside it.
 */
#include "appearance/model/skin/SkinCompositor.h"

#include "appearance/bodyparts/TavBodyPart.h"
#include "appearance/model/OpenTexture.h"
#include "appearance/model/TavModelQLM6.h"
#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/formats/graphics/ETexture.h"
#include "foundation/io/EChecksum.h"
#include "render/console/texture/ENgcTexture.h"
#include "render/console/texture/TextureUtils.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{

// Takes the most significant byte first whatever the host's byte order: bytes 12 34 56 78 (hex)
// give 0x12345678, so a texel's alpha, its fourth byte, lands in the low eight bits. The casts
// come before the shifts because a byte of 0x80 or more shifted by 24 would not fit a signed int.
unsigned int ReadWord(const unsigned char* p)
{
    return static_cast<unsigned int>(p[0]) << 24 | static_cast<unsigned int>(p[1]) << 16 |
           static_cast<unsigned int>(p[2]) << 8 | p[3];
}

// Inverse of ReadWord: each cast keeps the low eight bits of the shifted value, so a word read and
// written back leaves the bytes unchanged.
void WriteWord(unsigned char* p, unsigned int word)
{
    p[0] = static_cast<unsigned char>(word >> 24);
    p[1] = static_cast<unsigned char>(word >> 16);
    p[2] = static_cast<unsigned char>(word >> 8);
    p[3] = static_cast<unsigned char>(word);
}

// Texture-name ids that show nothing in a prebaked overlay name.
constexpr const char* kListA[] = {"344088049", "1695611391", "3182053432", "3426282550", "1960765626", "88886452"};
// Each list applies to one position of the name: an id from this one is dropped as the second part
// but kept as the first or third.
constexpr const char* kListB[] = {"4011803172", "148307335", "219025445", "3938955142", "242321033", "3921164586"};
constexpr const char* kListC[] = {"547895320", "3628647407", "4278800529", "132754278", "2026144217", "2149874222"};

// The whole text has to match, character by character; a prefix of an entry does not count.
template <std::size_t N>
bool InList(const std::string& text, const char* const (&list)[N])
{
    return std::any_of(std::begin(list), std::end(list), [&](const char* entry) { return text == entry; });
}

// The name at its first '_' into p1 and the rest, the rest at its first
// '_' into p2 and p3.
void SplitOverlayName(const std::string& name, std::string& p1, std::string& p2, std::string& p3)
{
    // "a_b_c_d" splits into "a", "b" and "c_d", as later underscores stay in p3. With no '_' at
    // all, substr(0, npos) puts the whole name in p1 and leaves the other two empty.
    const std::size_t first = name.find('_');
    p1 = name.substr(0, first);
    const std::string rest = first == std::string::npos ? std::string() : name.substr(first + 1);
    const std::size_t second = rest.find('_');
    p2 = rest.substr(0, second);
    p3 = second == std::string::npos ? std::string() : rest.substr(second + 1);
}

unsigned int Symbol(const std::string& text)
{
    return EChecksum::ComputeSymbol(text.c_str(), 0);
}

// Folds a null resource and a resource without a texture into one null result, so callers need a
// single check.
ETexture* TextureOf(ERTexture* resource)
{
    return resource ? resource->GetTexture() : nullptr;
}

} // namespace

// Work textures --------------------------------------------------------------------------

namespace SkinCompositorNS
{

bool CreateTexture(ETexture*& texture, const ETextureDef& def, bool renderTarget)
{
    if (texture || !_pGfx)
        return false;
    texture = _pGfx->CreateTexture(def, renderTarget);
    return texture != nullptr;
}

// A texture that already has the wanted size is kept for reuse. Otherwise the pointer ends up
// null, which CreateTexture requires before it will fill it again.
void ResetTexture(ETexture*& texture, unsigned short size)
{
    if (!texture)
        return;
    if (size != 0 && texture->GetDef().width == size && texture->GetDef().height == size)
        return;
    if (_pGfx)
    {
        // Flush has to stay ahead of Destroy; TavTexturePart::InitializeTexture keeps the same
        // order.
        _pGfx->Flush();
        _pGfx->Destroy(texture);
    }
    texture = nullptr;
}

bool FinalizeTexture(ETexture* source, ETexture* target, bool withOverlay)
{
    if (!source || !target)
        return false;
    // The target's own flag picks the copy, so the caller need not know the format. Only the
    // compressed path is told about the overlay.
    if (target->GetDef().flags & TextureUtils::kFlagCompressTarget)
        return TextureUtils::CopyTexture32ToDxt1(source, target, withOverlay);
    return TextureUtils::CopyTexture32To32(source, target, nullptr);
}

bool ValidateTexture(ERTexture* texture, unsigned short size)
{
    ETexture* t = TextureOf(texture);
    return t && t->GetDef().width == size && t->GetDef().height == size;
}

} // namespace SkinCompositorNS

SkinCompositor::~SkinCompositor()
{
    // Size 0 matches no texture, so both work textures are destroyed rather than kept.
    Reset(0);
}

void SkinCompositor::Reset(unsigned short size)
{
    SkinCompositorNS::ResetTexture(m_scratch, size);
    SkinCompositorNS::ResetTexture(m_overlayScratch, size);
}

bool SkinCompositor::InitScratchpadTextures(unsigned short size, bool withOverlay)
{
    // Has to precede the creation below: it drops work textures of another size, and those that
    // survive are reused.
    Reset(size);
    ETextureDef def;
    def.name = "*skincompositor*";
    def.width = size;
    def.height = size;
    def.bitsPerPixel = 32;
    def.format = kTexFormatRGBA32;
    def.flags = ETextureDef::kFlagTiled;
    if (!m_scratch)
        SkinCompositorNS::CreateTexture(m_scratch, def, false);
    if (withOverlay && !m_overlayScratch)
        SkinCompositorNS::CreateTexture(m_overlayScratch, def, false);
    m_reflectionMap.assign(static_cast<std::size_t>(size) * size, 0);
    // Only the main work texture decides success; a failed overlay one is not reported.
    return m_scratch != nullptr;
}

// Reads m_loRes, so that must be set before any size or rectangle is worked out.
unsigned short SkinCompositor::Multiplier() const
{
    return m_loRes ? gTavPartsMapSizeMultiplier_Game : gTavPartsMapSizeMultiplier_MAK;
}

// A multiplier of 2 gives an edge of 512 texels. BlendTexture scales layer rectangles by the same
// factor, so they are written for a 256-texel quadrant.
void SkinCompositor::CalculateDestSize()
{
    m_size = static_cast<unsigned short>(256 * Multiplier());
}

bool SkinCompositor::CreateSkinQuadrantHiRes(ERTexture* base, ERTexture* overlay, int quadrant,
                                             const MakTavDescription& record, bool prebaked, bool withOverlay)
{
    return CreateSkin(base, overlay, quadrant, record, prebaked, withOverlay, false);
}

bool SkinCompositor::CreateSkinQuadrantLoRes(ERTexture* base, ERTexture* overlay, int quadrant,
                                             const MakTavDescription& record, bool prebaked, bool withOverlay)
{
    return CreateSkin(base, overlay, quadrant, record, prebaked, withOverlay, true);
}

// Answers whether the base texture was filled. The prebaked route normally needs no work textures,
// so they are made up front only for the composited one.
bool SkinCompositor::CreateSkin(ERTexture* base, ERTexture* overlay, int quadrant, const MakTavDescription& record,
                                bool prebaked, bool withOverlay, bool loRes)
{
    m_loRes = loRes;
    m_quadrant = static_cast<unsigned char>(quadrant);
    // Compositing into a missing texture does nothing.
    if (!TextureOf(base))
        return false;
    if (!prebaked)
        InitScratchpadTextures(static_cast<unsigned short>(256 * Multiplier()), withOverlay);
    CalculateDestSize();
    if (prebaked)
    {
        if (LoadPrebaked(base, overlay, record, withOverlay))
            return true;
        // A skin the disc does not hold prebaked is composited from its
        // layers, clothes included, as a played person's is; left alone it
        // would show whatever the new texture held.
        InitScratchpadTextures(static_cast<unsigned short>(256 * Multiplier()), false);
        withOverlay = false;
    }
    if (!m_scratch)
        return false;
    LoadAllTextureLayers(record);
    return SkinCompositorNS::FinalizeTexture(m_scratch, base->GetTexture(), withOverlay);
}

bool SkinCompositor::CreateSkinQuadrantPrecomposited(ERTexture* target, unsigned int textureId, bool highRes)
{
    if (!TextureOf(target) || textureId == 0)
        return false;
    // The target already is that texture, so there is nothing to copy.
    if (textureId == target->GetResId())
        return true;
    EResource* resource = _textureman.AddRef(textureId);
    auto* source = dynamic_cast<ERTexture*>(resource);
    bool copied = false;
    if (source && source->GetTexture())
    {
        const unsigned short edge = static_cast<unsigned short>(
            256 * (highRes ? gTavPartsMapSizeMultiplier_MAK : gTavPartsMapSizeMultiplier_Game));
        // Only a square texture of exactly the edge for this resolution is accepted; any other
        // size gives false, and TavTexturePart::Composite then composites the skin instead.
        if (SkinCompositorNS::ValidateTexture(source, edge))
            copied = TextureUtils::LoadTexture(textureId, target->GetTexture(), nullptr);
    }
    // Tests the resource, not the cast result: something that is not a texture still took a
    // reference that must be given back.
    if (resource)
        resource->DelRef();
    return copied;
}

// Layers ---------------------------------------------------------------------------------

void SkinCompositor::LoadAllTextureLayers(const MakTavDescription& record)
{
    // Relies on m_quadrant and m_loRes as CreateSkin left them. The record fills at most the
    // kMaxLayers entries declared here, and a missing torso counts as not one-piece.
    TextureBlendInfo infos[kMaxLayers];
    const int n = record.GetBodyPartTextureInfo(m_quadrant, infos, m_loRes);
    const TavBodyPart* torso = record.GetBodyPart(Character::kTorso);
    const bool onePiece = torso && (torso->GetClothingFlags() & Tav::kOnePiece) != 0;
    LoadTextureLayers(record.GetSkinTextureID(m_quadrant, m_loRes), infos, n, onePiece);
}

void SkinCompositor::LoadTextureLayers(unsigned int skinTextureId, TextureBlendInfo* infos, int count, bool onePiece)
{
    m_skinTextureId = skinTextureId;
    // The base goes in before the work texture is opened for direct access, so that the layers
    // land on top of it.
    const bool based = m_skinTextureId != 0 && TextureUtils::LoadTexture(m_skinTextureId, m_scratch, nullptr);
    OpenTexture scratch(m_scratch, kTextureUpdateLinear);
    // Checked once for the whole quadrant, because the loops below index rows and texels without
    // further tests: an edge of 512 needs 512 rows of at least 2048 bytes.
    if (!scratch.pixels || scratch.rows < m_size || scratch.pitch < 4 * m_size)
        return;
    m_pixels = scratch.pixels;
    m_pitch = scratch.pitch;
    // A base that could not be copied leaves the work texture as it was
    // made, which is no skin either.
    if (!based)
        for (int y = 0; y < m_size; ++y)
            std::memset(m_pixels + static_cast<std::size_t>(y) * m_pitch, 0, static_cast<std::size_t>(m_size) * 4);
    // Texels that no layer covers keep this value and so end with the strongest mask, 0xE0.
    m_reflectionMap.assign(static_cast<std::size_t>(m_size) * m_size, 0xFF);

    const int n = std::clamp(count, 0, kMaxLayers);
    for (int i = 0; infos && i < n; ++i)
    {
        TextureBlendInfo& info = infos[i];
        const bool clothing = info.bodyPart == Character::kTorso || info.bodyPart == Character::kLowerBody;
        if (clothing && !_textureman.IsValid(info.textureId) && !_textureman.IsLoaded(info.textureId))
            info.textureId = kMissingClothingTexture;
        if (info.textureId == 0)
            continue;
        if (info.bodyPart == Character::kLowerBody && onePiece)
            continue;
        if (info.textureId == info.reflectionMaskId)
            continue;
        BlendTexture(info);
    }
    // Must follow the last layer, since copied and blended texels bring their own alpha into the
    // work texture, and must come before m_pixels is cleared.
    GetFinalReflectionMask();
    m_pixels = nullptr;
    scratch.Close();
}

// A row at a time, the texel's bytes copied where the blend would give the
// source back (no base to blend over, or full alpha). Layers are mostly
// clear, so four clear texels in a row are passed over together.
void SkinCompositor::BlendRows(const unsigned char* pixels, int pitch, const unsigned char* palette, int left, int top,
                               int w, int h, bool fullReflection)
{
    const bool overBase = m_skinTextureId != 0;
    for (int y = 0; y < h; ++y)
    {
        const unsigned char* row = pixels + static_cast<std::size_t>(y) * pitch;
        unsigned char* target = m_pixels + static_cast<std::size_t>(top + y) * m_pitch + 4 * left;
        // The map has no padding, unlike rows stepped by m_pitch: with an edge of 512, row 3 and
        // left 10 start at byte 1546.
        unsigned char* reflection = m_reflectionMap.data() + static_cast<std::size_t>(m_size) * (top + y) + left;
        // Marks the full width of the rectangle, including texels where the layer is clear.
        if (fullReflection)
            std::memset(reflection, 0xFF, static_cast<std::size_t>(w));
        int x = 0;
        while (x < w)
        {
            // The OR is zero only when all four alphas are. Palette layers hold indices, not
            // alphas, so they go one by one, as do the last texels when fewer than four remain.
            if (!palette && x + 4 <= w && (row[4 * x + 3] | row[4 * x + 7] | row[4 * x + 11] | row[4 * x + 15]) == 0)
            {
                // Matches the single-texel path, where a clear texel also sets its mask to 0.
                if (!fullReflection)
                    std::memset(reflection + x, 0, 4);
                x += 4;
                continue;
            }
            // Palette entries are four bytes each, so index 5 starts at byte 20.
            const unsigned char* texel = palette ? palette + 4 * row[x] : row + 4 * x;
            const unsigned char alpha = texel[3];
            unsigned char* out = target + 4 * x;
            // An alpha of 0x80 is blended over a base skin but copied unchanged when the skin id
            // is 0.
            if (alpha == 0xFF || (alpha != 0 && !overBase))
                std::memcpy(out, texel, 4);
            else if (alpha != 0)
                WriteWord(out, TextureUtils::BlendPixels32(ReadWord(out), ReadWord(texel), false));
            if (!fullReflection)
                reflection[x] = alpha;
            ++x;
        }
    }
}

void SkinCompositor::BlendTexture(const TextureBlendInfo& info)
{
    if (!m_pixels)
        return;
    const int multiplier = Multiplier();
    const int left = info.rect.x0 * multiplier;
    const int top = info.rect.y0 * multiplier;
    int w = (info.rect.x1 - info.rect.x0) * multiplier;
    int h = (info.rect.y1 - info.rect.y0) * multiplier;
    // The rectangle comes from the data: whatever lies outside the quadrant
    // is not drawn.
    if (left < 0 || top < 0 || left >= m_size || top >= m_size || w <= 0 || h <= 0)
        return;
    // The right and bottom are cut, never shifted: in a 512 quadrant, left 448 with width 128
    // draws the layer's first 64 columns.
    w = std::min(w, m_size - left);
    h = std::min(h, m_size - top);

    EResource* resource = _textureman.AddRef(info.textureId);
    auto* layerResource = dynamic_cast<ERTexture*>(resource);
    ETexture* layer = TextureOf(layerResource);
    if (!layer)
    {
        if (resource)
            resource->DelRef();
        return;
    }
    const ETextureDef& def = layer->GetDef();
    if (def.width != w || def.height != h)
    {
        // Layers are not scaled; one smaller than its rectangle covers only the top left part of
        // it.
        w = std::min<int>(w, def.width);
        h = std::min<int>(h, def.height);
    }
    const int bits = def.bitsPerPixel;
    {
        OpenTexture source(layer, kTextureUpdateTiled);
        const unsigned char* palette = nullptr;
        if (bits == 8 && source.Texture())
            palette = def.format == kTexFormatIndex8b ? source.Texture()->UpdatePaletteDeswizzled()
                                                      : source.Texture()->UpdatePalette();
        // Compares in bits to serve both depths: 64 texels need a pitch of 64 bytes at 8 bits and
        // 256 at 32.
        const bool readable =
            source.pixels && (bits == 32 || (bits == 8 && palette)) && source.rows >= h && source.pitch * 8 >= w * bits;
        if (readable)
            BlendRows(source.pixels, source.pitch, bits == 32 ? nullptr : palette, left, top, w, h,
                      info.fullReflection != 0);
    }
    // The inner block ends first, so the texture is closed before the reference that keeps it is
    // released.
    resource->DelRef();
}

void SkinCompositor::GetFinalReflectionMask()
{
    if (!m_pixels)
        return;
    for (int y = 0; y < m_size; ++y)
    {
        unsigned char* row = m_pixels + static_cast<std::size_t>(y) * m_pitch;
        // Colour bytes stay as they are; a mask of 0x9C becomes an alpha of 0x80.
        for (int x = 0; x < m_size; ++x)
            row[4 * x + 3] =
                static_cast<unsigned char>(m_reflectionMap[static_cast<std::size_t>(y) * m_size + x] & 0xE0);
    }
}

// Prebaked -------------------------------------------------------------------------------

unsigned int SkinCompositor::PrebakedOverlayId(const std::string& name)
{
    std::string p1;
    std::string p2;
    std::string p3;
    SplitOverlayName(name, p1, p2, p3);
    std::string r;
    // "7_148307335_9" becomes "7_9", and "7_8_547895320" becomes "7_8" once the trailing '_' is
    // popped. If all three parts are listed nothing remains, and the empty overlay is used.
    if (!InList(p1, kListA))
        r += p1 + "_";
    if (!InList(p2, kListB))
        r += p2 + "_";
    if (!InList(p3, kListC))
        r += p3;
    else if (!r.empty())
        r.pop_back();
    return r.empty() ? kEmptyOverlayTexture : Symbol(r);
}

bool SkinCompositor::LoadPrebaked(ERTexture* base, ERTexture* overlay, const MakTavDescription& record,
                                  bool withOverlay)
{
    const std::string name = record.GetPrebakedTextureName(true, m_quadrant);
    // Tries the full name, then the part before the first '_': "12_34" falls back to "12".
    const bool found = TextureUtils::LoadTexture(Symbol(name), TextureOf(base), nullptr) ||
                       TextureUtils::LoadTexture(Symbol(name.substr(0, name.find('_'))), TextureOf(base), nullptr);
    ETexture* target = TextureOf(overlay);
    if (!withOverlay || !target)
        return found;
    const std::string overlayName = record.GetPrebakedTextureName(false, m_quadrant);
    // From here the overlay has no effect on the result, which tells only whether the base was
    // found. For "7_8_9" the tries are that name, then "7_9", then the empty overlay.
    if (TextureUtils::LoadTexture(PrebakedOverlayId(overlayName), target, nullptr))
        return found;
    std::string p1;
    std::string p2;
    std::string p3;
    SplitOverlayName(overlayName, p1, p2, p3);
    if (TextureUtils::LoadTexture(Symbol(p1 + "_" + p3), target, nullptr))
        return found;
    TextureUtils::LoadTexture(kEmptyOverlayTexture, target, nullptr);
    return found;
}

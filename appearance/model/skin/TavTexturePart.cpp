/*
 * Owns the base and overlay textures of one skin quadrant and keeps them registered with the
 * texture manager. Init must supply the owner first, because its record provides the names and
 * layers. Create then allocates and registers textures without filling them, using the stored
 * resolution, and Composite fills them later from the same stored settings. References are given
 * back by Deallocate, which Create and the destructor both call.
 */
#include "appearance/model/skin/TavTexturePart.h"

#include "appearance/model/TavModelQLM6.h"
#include "appearance/model/skin/SkinCompositor.h"
#include "appearance/record/MakTavDescription.h"
#include "appearance/record/MakUtils.h"
#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/formats/graphics/ETexture.h"
#include "foundation/text/Printf.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/console/texture/ESquish.h"

#include <new>

TavTexturePart::~TavTexturePart()
{
    Deallocate();
}

// A null owner leaves the part untouched; with no owner set, InitializeTexture answers null and
// Composite does nothing. The location later serves as the compositor's quadrant number.
void TavTexturePart::Init(TavModelQLM6* owner, int location, const char* quadrantName)
{
    if (!owner)
        return;
    m_owner = owner;
    m_location = static_cast<unsigned char>(location);
    m_quadrantName = EString(quadrantName ? quadrantName : "");
}

// Gives up this part's reference and clears the caller's pointer, so a second call is harmless.
void TavTexturePart::DeallocateTexture(ERTexture*& texture)
{
    if (texture)
        texture->DelRef();
    texture = nullptr;
}

void TavTexturePart::Deallocate()
{
    DeallocateTexture(m_baseTexture);
    DeallocateTexture(m_overlayTexture);
}

// No reference count changes: the caller takes over the returned texture's reference, and the part
// will release the one it was given.
ERTexture* TavTexturePart::SwapChangingData(ERTexture* base)
{
    ERTexture* previous = m_baseTexture;
    m_baseTexture = base;
    return previous;
}

ERTexture* TavTexturePart::SwapOverlay(ERTexture* overlay)
{
    ERTexture* previous = m_overlayTexture;
    m_overlayTexture = overlay;
    return previous;
}

void TavTexturePart::GetSkinTextureDef(ETextureDef& def, bool highRes) const
{
    def = ETextureDef();
    const unsigned short edge =
        static_cast<unsigned short>(256 * (highRes ? gTavPartsMapSizeMultiplier_MAK : gTavPartsMapSizeMultiplier_Game));
    def.width = edge;
    def.height = edge;
    // The flag must agree with the format, as SkinCompositorNS::FinalizeTexture picks its copy by
    // the target's flags.
    if (ImproveMAKVisualsHack)
    {
        def.format = kTexFormatRGBA32b;
        def.bitsPerPixel = 32;
        def.flags &= ~kFlagCompressTarget;
    }
    else
    {
        def.format = kTexFormatCompressed;
        def.bitsPerPixel = 4;
        def.flags |= kFlagCompressTarget;
    }
    def.flags |= ETextureDef::kFlagTiled;
    def.flags &= ~(ETextureDef::kFlagRepeatS | ETextureDef::kFlagRepeatT);
}

void TavTexturePart::Create(const char* baseName, bool highRes, bool prebaked, bool withOverlay)
{
    m_withOverlay = withOverlay;
    m_prebaked = prebaked;
    // Old textures are released before new ones are named, so their names can become free again.
    Deallocate();
    // InitializeTexture reads m_highRes for the texture's size, so it is set before the calls
    // below.
    m_highRes = highRes;
    m_baseName = EString(baseName ? baseName : "");
    m_baseTexture = InitializeTexture(m_baseName.c_str(), m_textureName);
    if (withOverlay)
    {
        // The overlay's final name is not kept; m_textureName stays the base's, which Composite
        // looks up.
        EString overlayName;
        const EString name(m_baseName.c_str(), "_overlay");
        m_overlayTexture = InitializeTexture(name.c_str(), overlayName);
    }
}

ERTexture* TavTexturePart::InitializeTexture(const char* name, EString& outName)
{
    const MakTavDescription* record = m_owner ? m_owner->GetTavDescription() : nullptr;
    if (!record || !_pGfx)
        return nullptr;
    ETextureDef def;
    GetSkinTextureDef(def, m_highRes);
    unsigned int id = record->GetCompositeTextureID(name, m_location);
    outName = record->GetCompositeTextureName(name, m_location);
    if (_textureman.IsLoaded(id))
    {
        bool found = false;
        // The first pass takes any free number as things stand. Only when all 98 are loaded does
        // the second purge unreferenced resources and search again.
        for (int pass = 0; pass < 2 && !found; ++pass)
        {
            if (pass == 1)
                _textureman.FreeUnreferencedResources();
            // For "head" the candidates run from "head2" to "head99"; the plain name is not
            // retried after the purge.
            for (int i = 2; i <= 99 && !found; ++i)
            {
                char numbered[256];
                Snprintf(numbered, sizeof numbered, "%s%i", name, i);
                const unsigned int candidate = record->GetCompositeTextureID(numbered, m_location);
                if (!_textureman.IsLoaded(candidate))
                {
                    id = candidate;
                    // Name and id must change together, or the lookup by name in Composite would
                    // miss this resource.
                    outName = record->GetCompositeTextureName(numbered, m_location);
                    found = true;
                }
            }
        }
        if (!found)
            return nullptr;
    }
    ETexture* texture = _pGfx->CreateTexture(def, false);
    if (!texture)
        return nullptr;
    auto* resource = new (std::nothrow) ERTexture;
    if (!resource)
    {
        // No resource holds the texture yet, so it has to be destroyed directly. After Attach, the
        // failure path deletes just the resource.
        _pGfx->Flush();
        _pGfx->Destroy(texture);
        return nullptr;
    }
    resource->Attach(texture);
    // A 512 x 512 quadrant counts 1048576 bytes uncompressed and 131072 as DXT1, which packs each
    // 4 x 4 block into 8 bytes.
    const unsigned int size =
        ImproveMAKVisualsHack
            ? static_cast<unsigned int>(def.width) * def.height * 4
            : static_cast<unsigned int>(ESquish::GetStorageRequirements(def.width, def.height, ESquish::kDxt1));
    resource->SetResSize(size);
    if (_textureman.AddResource(resource, id, true) != resource)
    {
        // Not entered (another copy came first, or the map is full): it is
        // ours to free, and the quadrant goes without.
        delete resource;
        return nullptr;
    }
    return resource;
}

void TavTexturePart::Composite()
{
    const MakTavDescription* record = m_owner ? m_owner->GetTavDescription() : nullptr;
    if (!record)
        return;
    if (record->GetFlag(MakTavDescription::kUsePrecompositedSkin))
    {
        const unsigned int id = MakUtils::GetGameStateTextureID(m_textureName.c_str(), !m_highRes);
        // A failed copy falls through to normal compositing, so a flagged person still gets a
        // skin.
        if (SkinCompositor::CreateSkinQuadrantPrecomposited(m_baseTexture, id, m_highRes))
            return;
    }
    // Lives for this call only; its destructor frees the work textures.
    SkinCompositor compositor;
    if (m_highRes)
        compositor.CreateSkinQuadrantHiRes(m_baseTexture, m_overlayTexture, m_location, *record, m_prebaked,
                                           m_withOverlay);
    else
        compositor.CreateSkinQuadrantLoRes(m_baseTexture, m_overlayTexture, m_location, *record, m_prebaked,
                                           m_withOverlay);
}

#include "ui/core/host/VurAuxLayers.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/data/ERFlash.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/formats/graphics/EShader.h"
#include "foundation/text/Printf.h"
#include "ui/core/host/VurGeoLayout.h"

namespace
{

ERTexture* ArchiveTexture(const FlashBigFile* archive, const char* name, int& width, int& height)
{
    return archive ? archive->GetTexture(name, width, height) : nullptr;
}

// The pass flags of a movie texture's one-pass shader.
constexpr std::uint32_t kTexturePassFlags = 0x50;

} // namespace

VurAuxLayers::VurAuxLayers() : mSource(ArchiveTexture) {}

VurAuxLayers::~VurAuxLayers()
{
    for (VurAuxLayerInfo& slot : mSlots)
    {
        if (slot.inUse)
            FreeAnimation(&slot);
    }
    for (int i = 0; i < VurAuxTextureTable::kEntries; ++i)
    {
        if (mTextures.IsUsed(i))
            FreeTexture(i);
    }
}

VurAuxLayerInfo* VurAuxLayers::Reserve()
{
    for (VurAuxLayerInfo& slot : mSlots)
    {
        if (!slot.inUse)
        {
            slot = VurAuxLayerInfo{};
            slot.inUse = true;
            return &slot;
        }
    }
    return nullptr;
}

void VurAuxLayers::FreeAnimation(VurAuxLayerInfo* layer)
{
    if (!layer)
        return;
    delete layer->archive;
    *layer = VurAuxLayerInfo{};
}

VurAuxIDToChar& VurAuxLayers::Entry(VurAuxLayerInfo* layer, std::uint32_t character)
{
    if (character >= layer->ids.size())
        layer->ids.resize(character + 1);
    return layer->ids[character];
}

bool VurAuxLayers::LoadGeometry(const char* base, VurAuxLayerInfo* layer, std::string& reason)
{
    if (!layer || !base)
        return false;
    layer->geometry.reset();
    const std::string name = std::string(base) + ".geo";
    const unsigned char* bytes = layer->archive ? layer->archive->GetGeometry(name.c_str()) : nullptr;
    if (!bytes)
        return true;
    unsigned int size = 0;
    layer->archive->GetDataSection(name.c_str(), &size);
    auto geometry = std::make_unique<vurgeo::Geometry>();
    std::string why;
    if (!vurgeo::Read(bytes, size, *geometry, why))
    {
        reason = name + ": " + why;
        return false;
    }
    // The cache and the units' handles are the host's own at run time:
    // whatever the entry holds there, nothing of this movie is loaded yet.
    for (vurgeo::Texture& texture : geometry->textures)
        texture.cached = -1;
    for (VurAuxCharacter& character : geometry->characters)
    {
        for (VurAuxUnit& unit : character.units)
            unit.textureHandle = -1;
        if (character.id > kMaxCharacterId)
        {
            char text[96];
            Snprintf(text, sizeof(text), ": character %u is above the highest id %u", character.id, kMaxCharacterId);
            reason = name + text;
            return false;
        }
    }
    layer->geometry = std::move(geometry);
    for (VurAuxCharacter& character : layer->geometry->characters)
    {
        VurAuxIDToChar& entry = Entry(layer, character.id);
        entry.kind = VurAuxIDToChar::kGeometry;
        entry.geometry = &character;
    }
    return true;
}

int VurAuxLayers::LoadTexture(VurAuxLayerInfo* layer, std::uint32_t character)
{
    if (!layer)
        return -1;
    vurgeo::Geometry* geometry = layer->geometry.get();
    const int record = geometry ? geometry->FindTexture(character) : -1;
    if (record >= 0 && geometry->textures[static_cast<std::size_t>(record)].cached != -1)
        return geometry->textures[static_cast<std::size_t>(record)].cached;
    const int handle = mTextures.Take();
    if (handle < 0)
    {
        Printf("VurAux: no free texture entry of %d for character %u\n", VurAuxTextureTable::kEntries, character);
        return -1;
    }
    char name[32];
    Snprintf(name, sizeof(name), "%03u.tgq",
             record >= 0 ? geometry->textures[static_cast<std::size_t>(record)].index : character);
    int width = 0;
    int height = 0;
    ERTexture* picture = mSource(layer->archive, name, width, height);
    mPictures[handle] = picture;
    mWXH[handle][0] = static_cast<float>(width);
    mWXH[handle][1] = static_cast<float>(height);
    if (picture && _pGfx)
    {
        EShaderDef def;
        def.passes[0].texture = picture->GetTexture();
        def.passes[0].passFlags = kTexturePassFlags;
        mTextures.SetShader(handle, _pGfx->CreateShader(def));
    }
    if (record >= 0)
        geometry->textures[static_cast<std::size_t>(record)].cached = handle;
    return handle;
}

void VurAuxLayers::FreeTexture(int handle)
{
    if (!mTextures.IsUsed(handle))
        return;
    if (EShader* shader = mTextures.GetShader(handle); shader && _pGfx)
        _pGfx->Destroy(shader);
    if (mPictures[handle])
        mPictures[handle]->DelRef();
    mPictures[handle] = nullptr;
    mTextures.Release(handle);
}

void VurAuxLayers::BindTexture(VurAuxLayerInfo* layer, std::uint32_t character, int handle)
{
    if (!layer || character > kMaxCharacterId)
        return;
    VurAuxIDToChar& bound = Entry(layer, character);
    bound.kind = VurAuxIDToChar::kTexture;
    bound.texture = handle;
    for (VurAuxIDToChar& entry : layer->ids)
    {
        if (entry.kind != VurAuxIDToChar::kGeometry || !entry.geometry)
            continue;
        for (VurAuxUnit& unit : entry.geometry->units)
        {
            if (!vurgeo::IsTextured(unit.type) || unit.textureCharacter >= layer->ids.size())
                continue;
            const VurAuxIDToChar& texture = layer->ids[unit.textureCharacter];
            if (texture.kind == VurAuxIDToChar::kTexture && texture.texture == handle)
                unit.textureHandle = handle;
        }
    }
}

VurAuxCharacter* VurAuxLayers::LoadRenderingUnit(VurAuxLayerInfo* layer, std::uint32_t character) const
{
    if (!layer || character >= layer->ids.size() || layer->ids[character].kind != VurAuxIDToChar::kGeometry)
        return nullptr;
    return layer->ids[character].geometry;
}

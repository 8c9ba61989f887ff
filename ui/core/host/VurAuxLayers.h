// The movies the host has loaded, one layer slot each, with the geometry and
// textures their characters draw with. The player holds a slot as its opaque
// layer handle; the slot owns the movie's archive.
#pragma once

#include "ui/core/host/VurAuxDraw.h"
#include "ui/core/host/VurGeoLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ERTexture;
class FlashBigFile;

// What a character id of a layer stands for.
struct VurAuxIDToChar
{
    static constexpr std::uint32_t kNone = 0;
    static constexpr std::uint32_t kGeometry = 1;
    static constexpr std::uint32_t kTexture = 2;

    std::uint32_t kind = kNone;
    VurAuxCharacter* geometry = nullptr;
    int texture = -1;
};

struct VurAuxLayerInfo
{
    bool inUse = false;
    FlashBigFile* archive = nullptr; // owned
    std::unique_ptr<vurgeo::Geometry> geometry;
    std::vector<VurAuxIDToChar> ids;
    const unsigned char* image = nullptr;
};

class VurAuxLayers
{
public:
    static constexpr int kSlots = 60;
    // A character id indexes a layer's table, which grows to it: an entry
    // naming a higher one is refused rather than grown to.
    static constexpr std::uint32_t kMaxCharacterId = 0xffff;

    // Where a texture's picture comes from: the layer's archive by default.
    // The texture with one reference taken and its width and height, or null.
    using TextureSource = ERTexture* (*)(const FlashBigFile* archive, const char* name, int& width, int& height);

    VurAuxLayers();
    ~VurAuxLayers();
    VurAuxLayers(const VurAuxLayers&) = delete;
    VurAuxLayers& operator=(const VurAuxLayers&) = delete;

    // A free slot, now in use; null when all are.
    VurAuxLayerInfo* Reserve();
    // Frees the slot, empties its table and deletes its archive.
    void FreeAnimation(VurAuxLayerInfo* layer);

    // The archive's "<base>.geo" read into the layer. No entry is no
    // geometry (only textures are served); a bad one refuses the movie with
    // the reason.
    bool LoadGeometry(const char* base, VurAuxLayerInfo* layer, std::string& reason);
    // The texture handle of a character: the cached one when its record has
    // one, else a new entry of the table; -1 when none can be had.
    int LoadTexture(VurAuxLayerInfo* layer, std::uint32_t character);
    void FreeTexture(int handle);
    void BindTexture(VurAuxLayerInfo* layer, std::uint32_t character, int handle);
    // The character's geometry record, or null.
    VurAuxCharacter* LoadRenderingUnit(VurAuxLayerInfo* layer, std::uint32_t character) const;

    void SetTextureSource(TextureSource source) { mSource = source; }
    VurAuxTextureTable& GetTextures() { return mTextures; }
    ERTexture* GetTexture(int handle) const
    {
        return VurAuxTextureTable::IsHandle(handle) ? mPictures[handle] : nullptr;
    }
    const float* GetWXH(int handle) const { return VurAuxTextureTable::IsHandle(handle) ? mWXH[handle] : nullptr; }
    VurAuxLayerInfo& GetSlot(int i) { return mSlots[i]; }

private:
    VurAuxIDToChar& Entry(VurAuxLayerInfo* layer, std::uint32_t character);

    VurAuxLayerInfo mSlots[kSlots];
    VurAuxTextureTable mTextures;
    ERTexture* mPictures[VurAuxTextureTable::kEntries] = {};
    float mWXH[VurAuxTextureTable::kEntries][2] = {};
    TextureSource mSource;
};

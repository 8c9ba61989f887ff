// Builds one skin quadrant: the record's base skin texture with the
// texture layers of the quadrant's body parts blended over it, a
// reflection mask kept in the alpha's top three bits, then compressed into
// the quadrant's texture. Prebaked persons load finished textures instead,
// and marked ones a precomposited game texture.
#pragma once

#include "appearance/record/MakTavDescription.h"

class ERTexture;
class ETexture;
struct ETextureDef;

class SkinCompositor
{
public:
    static constexpr int kMaxLayers = 32;
    static constexpr unsigned short kDefaultSize = 256;
    // Stands in for a missing torso or lower-body layer.
    static constexpr unsigned int kMissingClothingTexture = 0x3C99DDF1;
    static constexpr unsigned int kEmptyOverlayTexture = 0x59FB57CD;

    SkinCompositor() = default;
    ~SkinCompositor();
    SkinCompositor(const SkinCompositor&) = delete;
    SkinCompositor& operator=(const SkinCompositor&) = delete;

    bool CreateSkinQuadrantHiRes(ERTexture* base, ERTexture* overlay, int quadrant, const MakTavDescription& record,
                                 bool prebaked, bool withOverlay);
    bool CreateSkinQuadrantLoRes(ERTexture* base, ERTexture* overlay, int quadrant, const MakTavDescription& record,
                                 bool prebaked, bool withOverlay);
    static bool CreateSkinQuadrantPrecomposited(ERTexture* target, unsigned int textureId, bool highRes);
    void Reset(unsigned short size);
    bool InitScratchpadTextures(unsigned short size, bool withOverlay);
    void CalculateDestSize();
    void LoadAllTextureLayers(const MakTavDescription& record);
    // The work texture filled from the base skin (none for 0) and the
    // layers in order; a one-piece torso outfit hides the lower body's.
    void LoadTextureLayers(unsigned int skinTextureId, TextureBlendInfo* infos, int count, bool onePiece);
    void BlendTexture(const TextureBlendInfo& info);
    void GetFinalReflectionMask();

    // The overlay id of a prebaked overlay name: the three parts of the
    // name, each kept unless it is one of the ids that show nothing.
    static unsigned int PrebakedOverlayId(const std::string& name);

    ETexture* GetScratch() const { return m_scratch; }
    unsigned short GetSize() const { return m_size; }
    const unsigned char* GetReflectionMap() const { return m_reflectionMap.data(); }

private:
    bool CreateSkin(ERTexture* base, ERTexture* overlay, int quadrant, const MakTavDescription& record, bool prebaked,
                    bool withOverlay, bool loRes);
    // False when neither the prebaked skin nor its fallback is on the disc.
    bool LoadPrebaked(ERTexture* base, ERTexture* overlay, const MakTavDescription& record, bool withOverlay);
    unsigned short Multiplier() const;
    // The layer's w x h texels (32-bit, or 8-bit indices into `palette`)
    // over the work texture at left, top.
    void BlendRows(const unsigned char* pixels, int pitch, const unsigned char* palette, int left, int top, int w,
                   int h, bool fullReflection);

    ETexture* m_scratch = nullptr;
    ETexture* m_overlayScratch = nullptr;
    unsigned char* m_pixels = nullptr;
    int m_pitch = 0;
    bool m_scratchWasTiled = false;
    // One byte a texel. Each compositor keeps its own: the loader thread
    // composites a changing skin while the application thread may build
    // another person's.
    std::vector<unsigned char> m_reflectionMap;
    unsigned int m_skinTextureId = 0;
    unsigned short m_size = kDefaultSize;
    unsigned char m_quadrant = 0;
    bool m_loRes = false;
};

namespace SkinCompositorNS
{
// Creates into a null pointer only.
bool CreateTexture(ETexture*& texture, const ETextureDef& def, bool renderTarget);
// Destroys the texture unless its width and height are the nonzero size.
void ResetTexture(ETexture*& texture, unsigned short size);
bool FinalizeTexture(ETexture* source, ETexture* target, bool withOverlay);
bool ValidateTexture(ERTexture* texture, unsigned short size);
} // namespace SkinCompositorNS

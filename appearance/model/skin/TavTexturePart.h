// One skin quadrant texture of a person model (head, body or scalp): made
// under a unique name in the texture manager, filled by compositing the
// skin and its layers (or by loading finished textures), released with the
// part.
#pragma once

#include "appearance/record/AppearanceTypes.h"
#include "foundation/text/EString.h"

class ERTexture;
class TavModelQLM6;
struct ETextureDef;

class TavTexturePart
{
public:
    static constexpr unsigned int kFlagCompressTarget = 0x2000;

    TavTexturePart() = default;
    TavTexturePart(const TavTexturePart&) = delete;
    TavTexturePart& operator=(const TavTexturePart&) = delete;
    virtual ~TavTexturePart();
    virtual void Init(TavModelQLM6* owner, int location, const char* quadrantName);

    void Create(const char* baseName, bool highRes, bool prebaked, bool withOverlay);
    void Composite();
    void Deallocate();
    static void DeallocateTexture(ERTexture*& texture);
    // Stores the given base texture and answers the one it held.
    ERTexture* SwapChangingData(ERTexture* base);
    ERTexture* SwapOverlay(ERTexture* overlay);
    bool IsHighRes() const { return m_highRes; }
    const char* GetBaseName() const { return m_baseName.c_str(); }
    void GetSkinTextureDef(ETextureDef& def, bool highRes) const;
    // A new skin texture registered under the record's composite name for
    // `name`, or the first of name2 to name99 not loaded; null when every
    // name is taken or the texture cannot be made.
    ERTexture* InitializeTexture(const char* name, EString& outName);

    ERTexture* GetBaseTexture() const { return m_baseTexture; }
    ERTexture* GetOverlayTexture() const { return m_overlayTexture; }
    const EString& GetTextureName() const { return m_textureName; }
    int GetLocation() const { return m_location; }
    TavModelQLM6* GetOwner() const { return m_owner; }

private:
    TavModelQLM6* m_owner = nullptr;
    ERTexture* m_baseTexture = nullptr;
    ERTexture* m_overlayTexture = nullptr;
    EString m_quadrantName;
    EString m_baseName;
    EString m_textureName;
    unsigned char m_location = 0;
    bool m_highRes = true;
    bool m_withOverlay = false;
    bool m_prebaked = false;
};

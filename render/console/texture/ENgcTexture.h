// The console's texture: an implementation object chosen by the pixel format
// owns the image in the processor's tiled layout, a linear copy while the CPU
// writes it, the palette and the processor's texture and palette objects.
// Textures whose 32-bit palette the processor cannot read are kept as two
// 16-bit palettes over one image and drawn with two texture maps.
#pragma once

#include "engine/formats/graphics/ETexture.h"
#include "foundation/thread/ESyncObject.h"
#include "platform/gx/GX.h"

#include <cstddef>
#include <cstdint>
#include <new>

// Live console textures and the bytes of their hardware images.
extern int _ngcTexCount;
extern std::uint32_t _ngcTexMem;

class ENgcTextureBase : public ETexture
{
public:
    // Implementation objects live in the texture manager's heap.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* pointer);

    ENgcTextureBase(GXTexFmt format, int tileWidth, int tileHeight);
    ~ENgcTextureBase() override;

    virtual bool Lock();
    virtual void Unlock();
    virtual void Invalidate() {}
    bool UpdateBegin(ETextureUpdateType type) override;
    // Null for a level the texture lacks or when no buffer can be had.
    unsigned char* UpdateMipLevel(int level, int& pitch, int& height) override;
    unsigned char* UpdatePalette() override;
    virtual unsigned char* UpdatePaletteDeswizzled();
    virtual void ClearTileFlags();
    virtual void ClearSwizzleFlag();
    virtual void SetSwizzleFlag();
    void UpdateEnd() override;
    // False, leaving the texture empty, when a buffer cannot be had, a side
    // is beyond the processor's reach, or an external texture does not fit
    // the work buffers.
    bool Create(const ETextureDef& def, bool external) override;
    virtual void Test1() {}
    virtual int GetTEVStageCount() const { return 1; }
    virtual int GetTEXCount() const { return 1; }
    virtual void Select(int stage, int map);
    // Between the linear rows and the tiles of one level of whole tiles.
    virtual void SwizzleImage(const unsigned char* source, int width, int height, unsigned char* destination);
    virtual void UnswizzleImage(const unsigned char* source, int width, int height, unsigned char* destination);

    GXTexFmt GetGXTexFmt() const { return mFormat; }
    void FlushImageMemoryRange(bool sync);
    void CopyFrameBufferIntoTexture();

    // The byte offset of a level and its width and height padded to whole
    // tiles; with the level count, the size of every level together.
    std::uint32_t ComputeMipLevelOffset(int level, int& width, int& height) const;
    std::uint32_t GetTotalSize() const { return mTotalSize; }

    // The next of the 16 palette slots, shared by every texture.
    static int GetPaletteLocation();
    // Tests: the slots start again at 0.
    static void ResetPaletteLocation();

    const unsigned char* GetHardwareBuffer() const { return mpImage; }
    // Where the processor's copies write the image.
    unsigned char* GetImageBuffer() { return mpImage; }
    const unsigned char* GetLinearBuffer() const { return mpLinear; }
    const unsigned char* GetPaletteBuffer() const { return mpPalette; }
    std::uint32_t GetPaletteBytes() const { return mPaletteBytes; }
    int GetLockCount() const { return mLockCount; }
    ETextureUpdateType GetUpdateType() const { return mUpdateType; }
    GXTexWrapMode GetWrapS() const { return mWrapS; }
    GXTexWrapMode GetWrapT() const { return mWrapT; }
    const GXTexObj& GetTexObj() const { return mTexObj; }
    bool IsExternal() const { return mExternal; }

protected:
    // The texture's flags as Create copied them.
    std::uint32_t Flags() const { return GetDef().flags; }
    void SetFlags(std::uint32_t flags) { MutableDef().flags = flags; }
    int LevelCount() const { return GetDef().LevelCount(); }
    int BitsForSize() const { return GetDef().bitsPerPixel == 24 ? 32 : GetDef().bitsPerPixel; }
    // Memory from the texture manager (null for a size of 0).
    static unsigned char* AllocBuffer(std::uint32_t bytes);
    static void FreeBuffer(void* buffer);
    // The linear buffer, made when missing; null when it cannot be had.
    unsigned char* EnsureLinear();
    void Release();

    EMutex mMutex;
    int mLockCount = 0;
    GXTexObj mTexObj;
    GXTexWrapMode mWrapS = GX_CLAMP;
    GXTexWrapMode mWrapT = GX_CLAMP;
    GXTexFmt mFormat;
    unsigned char* mpImage = nullptr;
    unsigned char* mpLinear = nullptr;
    int mTileWidth;
    int mTileHeight;
    bool mSelected = false;
    GXTlutObj mTlutObj;
    unsigned char* mpPalette = nullptr;
    std::uint32_t mPaletteBytes = 0;
    int mPaletteLocation = 0;
    ETextureUpdateType mUpdateType = kTextureUpdateNone;
    bool mExternal = false;
    std::uint32_t mTotalSize = 0;
    bool mCounted = false;
};

class ENgcTextureRGBA8 : public ENgcTextureBase
{
public:
    ENgcTextureRGBA8() : ENgcTextureBase(GX_TF_RGBA8, 4, 4) {}
    void SwizzleImage(const unsigned char* source, int width, int height, unsigned char* destination) override;
    void UnswizzleImage(const unsigned char* source, int width, int height, unsigned char* destination) override;
};

// The blocks arrive in the processor's layout: converting is copying.
class ENgcTextureCMPR : public ENgcTextureBase
{
public:
    ENgcTextureCMPR() : ENgcTextureBase(GX_TF_CMPR, 8, 8) {}
};

class ENgcTextureRGB5A3 : public ENgcTextureBase
{
public:
    ENgcTextureRGB5A3() : ENgcTextureBase(GX_TF_RGB5A3, 4, 4) {}
    void SwizzleImage(const unsigned char* source, int width, int height, unsigned char* destination) override;
    void UnswizzleImage(const unsigned char* source, int width, int height, unsigned char* destination) override;
};

class ENgcTextureC4 : public ENgcTextureBase
{
public:
    ENgcTextureC4() : ENgcTextureBase(GX_TF_C4, 8, 8) {}
    void SwizzleImage(const unsigned char* source, int width, int height, unsigned char* destination) override;
    void UnswizzleImage(const unsigned char* source, int width, int height, unsigned char* destination) override;
};

class ENgcTextureC8 : public ENgcTextureBase
{
public:
    ENgcTextureC8() : ENgcTextureBase(GX_TF_C8, 8, 4) {}
    void SwizzleImage(const unsigned char* source, int width, int height, unsigned char* destination) override;
    void UnswizzleImage(const unsigned char* source, int width, int height, unsigned char* destination) override;
};

// Written in the processor's layout, as the blocks are.
class ENgcTexture565 : public ENgcTextureBase
{
public:
    ENgcTexture565() : ENgcTextureBase(GX_TF_RGB565, 4, 4) {}
};

// A 32-bit palette (red, green, blue, alpha a byte each) split for the
// processor into two intensity-alpha palettes: red and green in the first,
// blue and alpha in the second. Two maps sample the image, one a half.
class ENgcTextureC4_32 : public ENgcTextureC4
{
public:
    ~ENgcTextureC4_32() override;
    bool Create(const ETextureDef& def, bool external) override;
    void UpdateEnd() override;
    int GetTEVStageCount() const override { return 2; }
    int GetTEXCount() const override { return 2; }
    void Select(int stage, int map) override;

    const unsigned char* GetPaletteHalf(int half) const { return half == 0 ? mpPaletteA : mpPaletteB; }

protected:
    // The split palettes from the 32-bit entries at `source`.
    void SplitPalette(const unsigned char* source);
    void ReleaseHalves();

    unsigned char* mpPaletteA = nullptr;
    unsigned char* mpPaletteB = nullptr;
    GXTlutObj mTlutObjB;
    GXTexObj mTexObjB;
};

class ENgcTextureC8_32 : public ENgcTextureC8
{
public:
    ~ENgcTextureC8_32() override;
    bool Create(const ETextureDef& def, bool external) override;
    // A 32-bit palette rebuilt from the two halves; UpdateEnd splits it
    // again. Null when it cannot be had.
    unsigned char* UpdatePaletteDeswizzled() override;
    void UpdateEnd() override;
    int GetTEVStageCount() const override { return 2; }
    int GetTEXCount() const override { return 2; }
    void Select(int stage, int map) override;

    const unsigned char* GetPaletteHalf(int half) const { return half == 0 ? mpPaletteA : mpPaletteB; }

private:
    void ReleaseHalves();

    unsigned char* mpPaletteA = nullptr;
    unsigned char* mpPaletteB = nullptr;
    unsigned char* mpPalette32 = nullptr;
    GXTlutObj mTlutObjB;
    GXTexObj mTexObjB;
};

// What the device hands out: a facade over the implementation the format
// chose, keeping its own copy of the definition's flags in step.
class ENgcTexture : public ETexture
{
public:
    ENgcTexture() = default;
    ~ENgcTexture() override;

    // False when the format has no implementation or the implementation
    // cannot be made; the texture is then empty.
    bool Create(const ETextureDef& def, bool external) override;
    virtual bool Lock();
    virtual void Unlock();
    virtual void Invalidate();
    bool UpdateBegin(ETextureUpdateType type) override;
    unsigned char* UpdateMipLevel(int level, int& pitch, int& height) override;
    unsigned char* UpdatePalette() override;
    virtual unsigned char* UpdatePaletteDeswizzled();
    virtual void ClearTileFlags();
    virtual void ClearSwizzleFlag();
    virtual void SetSwizzleFlag();
    void UpdateEnd() override;
    virtual int GetTEVStageCount() const;
    // Texture maps (and coordinates) the texture's stages read.
    virtual int GetTEXCount() const;
    // Loads the texture into `map` (and the map after it for a split
    // palette).
    virtual void Select(int stage, int map);

    GXTexFmt GetGXTexFmt() const;
    void FlushImageMemoryRange(bool sync);
    void CopyFrameBufferIntoTexture();

    // Null before a successful Create.
    ENgcTextureBase* GetImpl() const { return mpImpl; }
    // The implementation the format code picks (bits per pixel and palette
    // depth decide for code 0), or null.
    static ENgcTextureBase* MakeImpl(const ETextureDef& def);

private:
    ENgcTextureBase* mpImpl = nullptr;
};

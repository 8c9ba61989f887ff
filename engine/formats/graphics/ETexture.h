// The renderer's texture: the 32-byte definition that texture files carry,
// and the texture object that holds a texture's pixels in the console's tiled
// layout. The renderer may derive its own texture from ETexture; the engine
// only fills one through the update calls.
#pragma once

#include "foundation/memory/QZHeap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The image format codes of the definition.
enum ETextureFormat : std::uint8_t
{
    kTexFormatPalettised = 0, // palette indices of the definition's bits per pixel
    kTexFormatRGBA32 = 1,
    kTexFormatCompressed = 129, // 4-bit colour blocks
    kTexFormatRGB5A3 = 130,     // 16-bit colour with alpha
    kTexFormatIndex4 = 131,
    kTexFormatIndex8 = 132,
    kTexFormatRGBA32b = 133,
    kTexFormatIndex4b = 137,
    kTexFormatIndex8b = 138,
    kTexFormatRGB565 = 139, // 16-bit colour without alpha
    kTexFormatRaw143 = 143, // stored raw by the data compiler; no renderer format
};

struct ETextureDef
{
    static constexpr unsigned int kSize = 32;
    static constexpr std::uint32_t kFlagRepeatS = 0x1;
    static constexpr std::uint32_t kFlagRepeatT = 0x2;
    static constexpr std::uint32_t kFlagMipmapped = 0x20;
    static constexpr std::uint32_t kFlagTiled = 0x80;
    static constexpr std::uint32_t kFlagKeepLinear = 0x800;

    std::uint32_t reserved0 = 0;
    std::uint32_t reserved1 = 0;
    std::uint32_t flags = 0;
    // A float on the console, copied with the rest and read by nobody.
    std::uint32_t reserved2 = 0;
    std::uint16_t width = 64;
    std::uint16_t height = 64;
    std::uint16_t paletteSize = 0;
    std::uint16_t mipCount = 0;
    std::uint8_t format = kTexFormatRGBA32;
    std::uint8_t paletteFlag = 0;
    std::uint8_t bitsPerPixel = 32;
    std::uint8_t bitsPerPaletteEntry = 0;
    // The file's word here is a console pointer and means nothing; the loader
    // puts the resource's name here for messages.
    std::uint32_t storedName = 0;
    const char* name = nullptr;

    // Big-endian, as texture files store it: kSize bytes.
    static ETextureDef FromBytes(const unsigned char* bytes);
    void ToBytes(unsigned char* bytes) const;

    // 0 and 1 both mean one level.
    int LevelCount() const { return mipCount > 1 ? mipCount : 1; }
    // Halved with truncation, not clamped at 1.
    unsigned int LevelWidth(int level) const { return level < 16 ? width >> level : 0; }
    unsigned int LevelHeight(int level) const { return level < 16 ? height >> level : 0; }
    unsigned int LevelRowSize(int level) const { return (LevelWidth(level) * bitsPerPixel + 7) / 8; }
    unsigned int PaletteBytes() const { return (paletteSize * bitsPerPaletteEntry + 7u) / 8u; }
};

enum ETextureUpdateType
{
    kTextureUpdateNone = 0,
    kTextureUpdateTiled = 1,
    // Each level is written linearly into a staging copy and tiled at the end.
    kTextureUpdateLinear = 2,
    // The palette only: the image is neither converted nor flushed.
    kTextureUpdatePalette = 3,
};

// Pixel memory comes from the texture heap, whose out-of-memory handler
// frees unreferenced textures, aligned as the graphics processor reads it.
template <typename T>
struct TextureHeapAllocator
{
    using value_type = T;
    TextureHeapAllocator() = default;
    template <typename U>
    TextureHeapAllocator(const TextureHeapAllocator<U>&)
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(TextureHeap()->MallocAlignedWrapper(n * sizeof(T), 32, 0, 0)); }
    void deallocate(T* pointer, std::size_t) { TextureHeap()->Free(pointer); }
    template <typename U>
    bool operator==(const TextureHeapAllocator<U>&) const
    {
        return true;
    }
};

using TexturePixels = std::vector<unsigned char, TextureHeapAllocator<unsigned char>>;

class ETexture
{
public:
    // The largest side the console's texture unit addresses.
    static constexpr unsigned int kMaxSide = 1024;
    // The marker of a live texture, and of one whose destructor has run: a
    // context handed a stale pointer can tell.
    static constexpr std::uint32_t kValidMarker = 0x900DBEEF;
    static constexpr std::uint32_t kDestroyedMarker = 0xDEADBEEF;

    ETexture() = default;
    virtual ~ETexture();
    ETexture(const ETexture&) = delete;
    ETexture& operator=(const ETexture&) = delete;

    // (Re)builds the texture for a definition; false for a format the
    // renderer has no use for, a format whose bits per pixel do not match
    // it, a side beyond kMaxSide, or no memory. A failed Create leaves the
    // texture empty.
    virtual bool Create(const ETextureDef& def, bool renderTarget);
    virtual bool UpdateBegin(ETextureUpdateType type);
    // Where the linear pixels of a level go; pitch receives the row size in
    // bytes and rows the number of rows the memory holds. Null outside an
    // update or for a level the texture does not have.
    virtual unsigned char* UpdateMipLevel(int level, int& pitch, int& rows);
    // Null when the texture has no palette.
    virtual unsigned char* UpdatePalette();
    // Tiles every level and drops the staging copy unless the definition
    // keeps it.
    virtual void UpdateEnd();

    bool IsValid() const { return ReadMarker() == kValidMarker; }
    // Read as memory, never cached: it is read through stale pointers.
    std::uint32_t ReadMarker() const { return *static_cast<const volatile std::uint32_t*>(&mValidity); }

    const ETextureDef& GetDef() const { return mDef; }
    int GetLevelCount() const { return static_cast<int>(mLevels.size()); }
    // The level as the graphics processor reads it (whole tiles).
    const TexturePixels& GetTiledLevel(int level) const { return mLevels[static_cast<std::size_t>(level)].tiled; }
    const TexturePixels& GetPalette() const { return mPalette; }
    bool HasLinearCopy() const { return !mLevels.empty() && !mLevels[0].linear.empty(); }

    // The level's pixels as rows of 8-bit red, green, blue and alpha, read
    // back from the tiled layout. False for a level the texture lacks.
    bool DecodeRGBA(int level, std::vector<unsigned char>& rgba) const;
    // The level's linear bytes, rows of LevelRowSize bytes, read back from
    // the tiles.
    bool ReadLinear(int level, std::vector<unsigned char>& bytes) const;

protected:
    // For a renderer texture that keeps its pixels itself: the definition
    // alone, without this base's levels.
    void SetDef(const ETextureDef& def) { mDef = def; }
    ETextureDef& MutableDef() { return mDef; }

private:
    std::uint32_t mValidity = kValidMarker;

    struct Level
    {
        int pitch = 0; // bytes per row of the linear image
        int rows = 0;
        TexturePixels linear;
        TexturePixels tiled;
    };

    ETextureDef mDef;
    std::vector<Level> mLevels;
    TexturePixels mPalette;
    bool mUpdating = false;
};

// Re-lays an 8-bit image from rows into tiles of 8 x 4 pixels, tiles taken a
// row of tiles at a time and each stored as its four 8-byte rows; width a
// multiple of 8, height of 4.
namespace ENgcTextureUtil
{
void SwizzleToC8(const unsigned char* source, int width, int height, unsigned char* destination);
}

/*
 * Stores textures in the graphics processor's tiled layout and loads them for drawing. ENgcTexture
 * picks an implementation by format and forwards to it, while ENgcTextureBase owns the image, an
 * optional linear copy and the palette. An update runs from UpdateBegin, through writes to the
 * buffers handed out, to UpdateEnd, which tiles the linear pixels, flushes them to memory and
 * releases the mutex. Select builds the hardware objects on first use and loads them on each call.
 * Palette slots are handed out in rotation from one counter shared by all textures.
 */
#include "render/console/texture/ENgcTexture.h"

#include "engine/console/ENgcEngine.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/memory/QZHeap.h"
#include "platform/os/OS.h"
#include "platform/os/OSCache.h"
#include "render/console/texture/ENgcTextureUtil.h"

#include <algorithm>
#include <cstring>

int _ngcTexCount = 0;
// Counts the tiled images only; linear copies and palettes are not in it.
std::uint32_t _ngcTexMem = 0;

namespace
{

constexpr std::uint32_t kFlagWrapS = ETextureDef::kFlagRepeatS;
constexpr std::uint32_t kFlagWrapT = ETextureDef::kFlagRepeatT;
constexpr std::uint32_t kTileFlags = 0x3;
constexpr std::uint32_t kFlagMip = ETextureDef::kFlagMipmapped;
constexpr std::uint32_t kFlagSwizzled = ETextureDef::kFlagTiled;
constexpr std::uint32_t kFlagKeep = ETextureDef::kFlagKeepLinear;

// The next palette slot to hand out, from 0 to 15.
int sPaletteLocation = 0;

std::uint32_t RoundUp(std::uint64_t value, std::uint32_t to)
{
    // Works for any step, not just powers of two. With a step of 32, 33 becomes 64, 32 stays and 0
    // stays 0.
    return static_cast<std::uint32_t>((value + to - 1) / to * to);
}

bool IsPaletteFormat(GXTexFmt format)
{
    return format == GX_TF_C4 || format == GX_TF_C8 || format == GX_TF_C14X2;
}

// The bits a texel of the processor's format takes: what the tiling reads
// and writes whatever the definition says.
int FormatBits(GXTexFmt format)
{
    switch (format)
    {
    case GX_TF_RGBA8:
        return 32;
    case GX_TF_RGB5A3:
    case GX_TF_RGB565:
        return 16;
    case GX_TF_C8:
        return 8;
    // Compressed and 4-bit indexed texels both take four bits.
    default:
        return 4;
    }
}

} // namespace

// ENgcTextureBase ---------------------------------------------------------------

void* ENgcTextureBase::operator new(std::size_t size)
{
    void* memory = _textureman.Alloc(size, 8);
    if (!memory)
        OSPanic(__FILE__, __LINE__, "no memory for a texture");
    return memory;
}

void* ENgcTextureBase::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Returning null makes the new expression skip the constructor and give null, which MakeImpl
    // passes on as its failure result.
    return _textureman.Alloc(size, 8);
}

void ENgcTextureBase::operator delete(void* pointer)
{
    _textureman.Free(pointer);
}

ENgcTextureBase::ENgcTextureBase(GXTexFmt format, int tileWidth, int tileHeight)
    : mFormat(format), mTileWidth(tileWidth), mTileHeight(tileHeight)
{
}

ENgcTextureBase::~ENgcTextureBase()
{
    Release();
}

unsigned char* ENgcTextureBase::AllocBuffer(std::uint32_t bytes)
{
    // A null result therefore means either "nothing asked for" or "no memory". Callers that may
    // ask for zero bytes have to tell the two apart, as Create does for the palette.
    if (bytes == 0)
        return nullptr;
    // Texture and palette data must start on a 32-byte boundary for the hardware, which is also
    // the size of a cache line.
    return static_cast<unsigned char*>(_textureman.Alloc(bytes, 32));
}

void ENgcTextureBase::FreeBuffer(void* buffer)
{
    if (buffer)
        _textureman.Free(buffer);
}

// Can run again on an already released texture: mCounted keeps the totals from dropping twice, and
// the pointers are null by then. It relies on mTotalSize and mExternal still describing the old
// buffers, so Create calls it before changing either.
void ENgcTextureBase::Release()
{
    if (mCounted)
    {
        --_ngcTexCount;
        _ngcTexMem -= mTotalSize;
        mCounted = false;
    }
    // An external texture borrows the engine's work buffers and must not free them. Its palette is
    // its own either way.
    if (!mExternal)
    {
        FreeBuffer(mpLinear);
        FreeBuffer(mpImage);
    }
    mpLinear = nullptr;
    mpImage = nullptr;
    FreeBuffer(mpPalette);
    mpPalette = nullptr;
    mPaletteBytes = 0;
}

// Walks the levels before the wanted one, adding up their padded sizes, and gives the wanted
// level's padded sides. Asked for the level after the last, it returns the whole chain's size. For
// 20 x 12 texels at 4 bits with 8 x 8 tiles, level 0 pads to 24 x 16 and takes 192 bytes, and
// level 1, 10 x 6, pads to 16 x 8 and takes 64, so level 2 starts at 256.
std::uint32_t ENgcTextureBase::ComputeMipLevelOffset(int level, int& width, int& height) const
{
    const ETextureDef& def = GetDef();
    const auto bits = static_cast<std::uint64_t>(BitsForSize());
    std::uint32_t across = def.width;
    std::uint32_t down = def.height;
    auto pad = [](std::uint32_t side, int tile) { return RoundUp(side, static_cast<std::uint32_t>(tile)); };
    std::uint32_t w = pad(across, mTileWidth);
    std::uint32_t h = pad(down, mTileHeight);
    std::uint64_t offset = 0;
    for (int i = 0; i < level; ++i)
    {
        // Rounding to 32 keeps every level's start aligned like the buffer itself.
        offset += RoundUp((bits * w * h + 7) / 8, 32);
        // The true sides are halved, not the padded ones; halving padded sides would make the
        // smaller levels too large.
        across /= 2;
        down /= 2;
        w = pad(across, mTileWidth);
        h = pad(down, mTileHeight);
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return static_cast<std::uint32_t>(offset);
}

bool ENgcTextureBase::Create(const ETextureDef& def, bool external)
{
    Release();
    mExternal = external;
    mSelected = false;
    // Must come before the sizes are worked out, since ComputeMipLevelOffset reads the stored
    // definition.
    SetDef(def);
    // The processor addresses 1024 texels a side at most; and the tiling
    // reads a texel at its format's depth, so a definition that sizes the
    // buffers at another depth would have it run past them.
    int bits = def.bitsPerPixel == 24 ? 32 : def.bitsPerPixel;
    if (def.width > kMaxSide || def.height > kMaxSide || bits != FormatBits(mFormat))
        return false;
    int w = 0;
    int h = 0;
    mTotalSize = ComputeMipLevelOffset(LevelCount(), w, h);
    // Counted before the buffers are made, so each failure below can call Release and have the
    // totals corrected there.
    ++_ngcTexCount;
    _ngcTexMem += mTotalSize;
    mCounted = true;
    if (external)
    {
        // Both work buffers stand in for the image and its linear copy.
        if (mTotalSize > ENgcEngine::kTextureWorkBufferSize)
        {
            Release();
            return false;
        }
        mpImage = static_cast<unsigned char*>(ENgcEngine::GetTextureWorkBuffer());
        if (!(def.flags & kFlagSwizzled))
            mpLinear = static_cast<unsigned char*>(ENgcEngine::GetSwizzledTextureWorkBuffer());
        if (!mpImage || (!(def.flags & kFlagSwizzled) && !mpLinear))
        {
            mpImage = nullptr;
            mpLinear = nullptr;
            Release();
            return false;
        }
    }
    else
    {
        mpImage = AllocBuffer(mTotalSize);
        // A tiled texture is written in the hardware layout directly and needs no linear copy.
        if (!(def.flags & kFlagSwizzled))
            mpLinear = AllocBuffer(mTotalSize);
        if (!mpImage || (!(def.flags & kFlagSwizzled) && !mpLinear))
        {
            Release();
            return false;
        }
    }
    if (IsPaletteFormat(mFormat))
    {
        mPaletteBytes = def.PaletteBytes();
        mpPalette = AllocBuffer(mPaletteBytes);
        // An empty palette is no failure; only a wanted one that could not be allocated is.
        if (mPaletteBytes != 0 && !mpPalette)
        {
            Release();
            return false;
        }
    }
    return true;
}

bool ENgcTextureBase::Lock()
{
    // Only counts, and neither waits nor excludes anyone. Exclusion comes from the mutex that
    // UpdateBegin takes.
    ++mLockCount;
    return true;
}

void ENgcTextureBase::Unlock()
{
    --mLockCount;
}

bool ENgcTextureBase::UpdateBegin(ETextureUpdateType type)
{
    // Held until UpdateEnd, so every successful begin needs its end, or the next update from
    // another thread waits for ever.
    mMutex.Acquire(kWaitForever);
    mUpdateType = type;
    return true;
}

// A copy made here is not filled from the image. UpdateEnd tiles every level out of it, so whoever
// writes to a new copy has to fill all the levels.
unsigned char* ENgcTextureBase::EnsureLinear()
{
    if (!mpLinear)
        mpLinear = mExternal ? static_cast<unsigned char*>(ENgcEngine::GetSwizzledTextureWorkBuffer())
                             : AllocBuffer(mTotalSize);
    return mpLinear;
}

unsigned char* ENgcTextureBase::UpdateMipLevel(int level, int& pitch, int& height)
{
    // Cleared first, so a caller that gets null also sees a pitch and a height of zero.
    pitch = 0;
    height = 0;
    if (!mpImage || level < 0 || level >= LevelCount())
        return nullptr;
    unsigned char* buffer = nullptr;
    if (Flags() & kFlagSwizzled)
        buffer = mpImage;
    else
        // Every type stages in the linear copy, made again when it was
        // released, so that UpdateEnd tiles what was written.
        buffer = EnsureLinear();
    if (!buffer)
        return nullptr;
    int w = 0;
    int h = 0;
    std::uint32_t offset = ComputeMipLevelOffset(level, w, h);
    // Taken from the padded width: 20 texels at 4 bits pad to 24 and give 12 bytes a row. A writer
    // must step by this pitch and not by the texture's own width.
    pitch = (w * GetDef().bitsPerPixel + 7) / 8;
    height = h;
    return buffer + offset;
}

unsigned char* ENgcTextureBase::UpdatePalette()
{
    return mpPalette;
}

unsigned char* ENgcTextureBase::UpdatePaletteDeswizzled()
{
    // Palettes are kept here in the order they are written, so there is nothing to convert.
    // ENgcTextureC8_32 has to rebuild its entries instead.
    return UpdatePalette();
}

void ENgcTextureBase::UpdateEnd()
{
    // A palette update leaves the image alone and skips both its tiling and its flush.
    if (mUpdateType != kTextureUpdatePalette && mpImage)
    {
        mWrapS = (Flags() & kFlagWrapS) ? GX_REPEAT : GX_CLAMP;
        mWrapT = (Flags() & kFlagWrapT) ? GX_REPEAT : GX_CLAMP;
        if (!(Flags() & kFlagSwizzled))
        {
            // The tiled type says that the linear copy has nothing new, so the image stays as it
            // is.
            if (mUpdateType != kTextureUpdateTiled && mpLinear)
            {
                for (int level = 0; level < LevelCount(); ++level)
                {
                    int w = 0;
                    int h = 0;
                    std::uint32_t offset = ComputeMipLevelOffset(level, w, h);
                    SwizzleImage(mpLinear + offset, w, h, mpImage + offset);
                }
            }
            // Without the keep flag the linear copy lives only from one update to its end, and
            // EnsureLinear makes another when needed. A borrowed copy is forgotten rather than
            // freed.
            if (!(Flags() & kFlagKeep))
            {
                if (!mExternal)
                    FreeBuffer(mpLinear);
                mpLinear = nullptr;
            }
        }
        // The graphics processor reads main memory and not the cache, so pixels left in the cache
        // would not be drawn.
        DCFlushRange(mpImage, mTotalSize);
    }
    if (mpPalette)
        DCFlushRange(mpPalette, mPaletteBytes);
    // Last, so that no other update can begin while tiling or flushing is under way.
    mMutex.Release();
}

void ENgcTextureBase::ClearTileFlags()
{
    // The wrap modes are set here as well, because otherwise they would follow the flags only at
    // the next UpdateEnd.
    SetFlags(Flags() & ~kTileFlags);
    mWrapS = GX_CLAMP;
    mWrapT = GX_CLAMP;
}

void ENgcTextureBase::ClearSwizzleFlag()
{
    // Unpacks the tiles into the linear copy, so that a later UpdateMipLevel hands out the present
    // pixels.
    if ((Flags() & kFlagSwizzled) && mpImage && EnsureLinear())
    {
        UpdateBegin(kTextureUpdateLinear);
        for (int level = 0; level < LevelCount(); ++level)
        {
            int w = 0;
            int h = 0;
            std::uint32_t offset = ComputeMipLevelOffset(level, w, h);
            UnswizzleImage(mpImage + offset, w, h, mpLinear + offset);
        }
        // The flag is still set at this point, which keeps UpdateEnd from tiling the image again
        // and from freeing the linear copy just filled. Clearing it any earlier would lose that
        // copy unless the keep flag is set.
        UpdateEnd();
    }
    SetFlags(Flags() & ~kFlagSwizzled);
}

void ENgcTextureBase::SetSwizzleFlag()
{
    // Changes the flag and converts nothing, so the image must already hold tiles, as it does
    // after an UpdateEnd that tiled it.
    SetFlags(Flags() | kFlagSwizzled);
}

void ENgcTextureBase::SwizzleImage(const unsigned char* source, int width, int height, unsigned char* destination)
{
    // The bytes are already in the processor's layout.
    std::memcpy(destination, source, static_cast<std::size_t>(width) * height * FormatBits(mFormat) / 8);
}

void ENgcTextureBase::UnswizzleImage(const unsigned char* source, int width, int height, unsigned char* destination)
{
    std::memcpy(destination, source, static_cast<std::size_t>(width) * height * FormatBits(mFormat) / 8);
}

int ENgcTextureBase::GetPaletteLocation()
{
    int slot = sPaletteLocation;
    // Sixteen slots in rotation: the seventeenth request gets slot 0 again, and loading there
    // replaces the palette that was in it. A palette therefore lasts for fifteen further requests.
    sPaletteLocation = (sPaletteLocation + 1) % 16;
    return slot;
}

void ENgcTextureBase::ResetPaletteLocation()
{
    sPaletteLocation = 0;
}

void ENgcTextureBase::Select(int, int map)
{
    const ETextureDef& def = GetDef();
    // Size, format, wrap modes and filter are fixed in the object here and not looked at again
    // while mSelected is set. Create clears it, so a texture made anew builds a new object.
    if (!mSelected)
    {
        mSelected = true;
        const bool mip = (Flags() & kFlagMip) != 0;
        if (mpPalette)
        {
            // Only a starting value for the object. The slot really used is taken below, so the
            // first Select of a palettised texture uses up two slots and later ones take one.
            mPaletteLocation = GetPaletteLocation();
            GXInitTlutObj(&mTlutObj, mpPalette, GX_TL_RGB5A3, def.paletteSize);
            GXInitTexObjCI(&mTexObj, mpImage, def.width, def.height, mFormat, mWrapS, mWrapT, false,
                           static_cast<std::uint32_t>(mPaletteLocation));
        }
        else
        {
            GXInitTexObj(&mTexObj, mpImage, def.width, def.height, mFormat, mWrapS, mWrapT, mip);
        }
        // The last level bounds the detail range: three levels give 0 to 2. With the bias of -1
        // the sharper level is chosen sooner.
        if (mip)
            GXInitTexObjLOD(&mTexObj, mpPalette ? GX_LIN_MIP_NEAR : GX_LIN_MIP_LIN, GX_LINEAR, 0.0f,
                            static_cast<float>(std::max(LevelCount() - 1, 0)), -1.0f, true, true, GX_ANISO_4);
        else
            GXInitTexObjLOD(&mTexObj, GX_LINEAR, GX_LINEAR, 0.0f, 0.0f, 0.0f, false, false, GX_ANISO_1);
    }
    if (mpPalette)
    {
        // A new slot and a new load every time, because textures selected since may have taken the
        // old slot. The object must name the slot before GXLoadTexObj sends it.
        mPaletteLocation = GetPaletteLocation();
        GXInitTexObjTlut(&mTexObj, static_cast<std::uint32_t>(mPaletteLocation));
        GXLoadTlut(&mTlutObj, static_cast<std::uint32_t>(mPaletteLocation));
    }
    GXLoadTexObj(&mTexObj, static_cast<GXTexMapID>(map));
}

void ENgcTextureBase::FlushImageMemoryRange(bool sync)
{
    if (!mpImage)
        return;
    // The synchronous flush returns once the data is in memory; the other only starts it, so the
    // caller must synchronise before the hardware reads the image.
    if (sync)
        DCFlushRange(mpImage, mTotalSize);
    else
        DCFlushRangeNoSync(mpImage, mTotalSize);
}

void ENgcTextureBase::CopyFrameBufferIntoTexture()
{
    if (!mpImage)
        return;
    const ETextureDef& def = GetDef();
    // Takes the frame's top left corner at the texture's size. The copy writes tiles straight into
    // the image, so a linear copy, if there is one, does not receive these pixels.
    GXSetTexCopySrc(0, 0, def.width, def.height);
    GXSetTexCopyDst(def.width, def.height, mFormat, false);
    // The second argument clears the copied area of the frame buffer.
    GXCopyTex(mpImage, true);
    GXPixModeSync();
}

// Formats ------------------------------------------------------------------------

void ENgcTextureRGBA8::SwizzleImage(const unsigned char* source, int width, int height, unsigned char* destination)
{
    // UpdateEnd calls this for each level with the padded sides, so only whole tiles are handled.
    ENgcTextureUtil::SwizzleToRGBA8(source, width, height, destination);
}

void ENgcTextureRGBA8::UnswizzleImage(const unsigned char* source, int width, int height, unsigned char* destination)
{
    ENgcTextureUtil::SwizzleFromRGBA8(source, width, height, destination);
}

void ENgcTextureRGB5A3::SwizzleImage(const unsigned char* source, int width, int height, unsigned char* destination)
{
    ENgcTextureUtil::SwizzleToRGB5A3(source, width, height, destination);
}

void ENgcTextureRGB5A3::UnswizzleImage(const unsigned char* source, int width, int height, unsigned char* destination)
{
    ENgcTextureUtil::SwizzleFromRGB5A3(source, width, height, destination);
}

void ENgcTextureC4::SwizzleImage(const unsigned char* source, int width, int height, unsigned char* destination)
{
    ENgcTextureUtil::SwizzleToC4(source, width, height, destination);
}

void ENgcTextureC4::UnswizzleImage(const unsigned char* source, int width, int height, unsigned char* destination)
{
    ENgcTextureUtil::SwizzleFromC4(source, width, height, destination);
}

void ENgcTextureC8::SwizzleImage(const unsigned char* source, int width, int height, unsigned char* destination)
{
    ENgcTextureUtil::SwizzleToC8(source, width, height, destination);
}

void ENgcTextureC8::UnswizzleImage(const unsigned char* source, int width, int height, unsigned char* destination)
{
    ENgcTextureUtil::SwizzleFromC8(source, width, height, destination);
}

// Split palettes -------------------------------------------------------------------

namespace
{

// Entry i of the 32-bit palette (b0, b1, b2, b3) becomes (b1, b0) in the
// first half and (b3, b2) in the second: each half read as intensity-alpha.
void Split(const unsigned char* source, unsigned int entries, unsigned char* first, unsigned char* second)
{
    // The bytes 10 20 30 40 put 20 10 in the first half and 40 30 in the second.
    for (unsigned int i = 0; i < entries; ++i)
    {
        const unsigned char* e = source + 4 * i;
        first[2 * i] = e[1];
        first[2 * i + 1] = e[0];
        second[2 * i] = e[3];
        second[2 * i + 1] = e[2];
    }
}

// Both split classes share their palette halves' life.
bool MakeHalves(const ETextureDef& def, unsigned char* palette, unsigned char*& first, unsigned char*& second,
                unsigned char* (*alloc)(std::uint32_t))
{
    // Each half takes two bytes an entry, so 256 entries make 512 bytes a half.
    const std::uint32_t half = 2u * def.paletteSize;
    // A tiled texture's palette already holds the two halves one after the other, so these
    // pointers look into it and own nothing. Otherwise the palette stays in four-byte entries and
    // the halves get buffers of their own.
    if (def.flags & ETextureDef::kFlagTiled)
    {
        first = palette;
        second = palette ? palette + half : nullptr;
        return half == 0 || palette != nullptr;
    }
    first = alloc(half);
    second = alloc(half);
    // If just one allocation worked, its pointer is still set, and the caller's ReleaseHalves
    // frees it.
    return half == 0 || (first && second);
}

// Two intensity-alpha palettes over the halves and two texture objects over
// the one image, loaded into map and map + 1.
void SelectSplit(bool& selected, const ETextureDef& def, int levels, const unsigned char* image, GXTexFmt format,
                 GXTexWrapMode wrapS, GXTexWrapMode wrapT, GXTlutObj& tlutA, GXTlutObj& tlutB, GXTexObj& texA,
                 GXTexObj& texB, const unsigned char* first, const unsigned char* second, int map)
{
    if (!selected)
    {
        selected = true;
        // Starting values again, so the first selection takes four slots and each later one takes
        // two.
        const int initialA = ENgcTextureBase::GetPaletteLocation();
        const int initialB = ENgcTextureBase::GetPaletteLocation();
        GXInitTlutObj(&tlutA, first, GX_TL_IA8, def.paletteSize);
        GXInitTlutObj(&tlutB, second, GX_TL_IA8, def.paletteSize);
        GXInitTexObjCI(&texA, image, def.width, def.height, format, wrapS, wrapT, false,
                       static_cast<std::uint32_t>(initialA));
        GXInitTexObjCI(&texB, image, def.width, def.height, format, wrapS, wrapT, false,
                       static_cast<std::uint32_t>(initialB));
        // Both objects get the same filter, so the two halves are sampled alike at each pixel.
        for (GXTexObj* t : {&texA, &texB})
        {
            if (def.flags & ETextureDef::kFlagMipmapped)
                GXInitTexObjLOD(t, GX_LIN_MIP_NEAR, GX_LINEAR, 0.0f, static_cast<float>(std::max(levels - 1, 0)), 0.0f,
                                false, false, GX_ANISO_1);
            else
                GXInitTexObjLOD(t, GX_LINEAR, GX_LINEAR, 0.0f, 0.0f, 0.0f, false, false, GX_ANISO_1);
        }
    }
    const int slotA = ENgcTextureBase::GetPaletteLocation();
    const int slotB = ENgcTextureBase::GetPaletteLocation();
    GXInitTexObjTlut(&texA, static_cast<std::uint32_t>(slotA));
    GXInitTexObjTlut(&texB, static_cast<std::uint32_t>(slotB));
    GXLoadTlut(&tlutA, static_cast<std::uint32_t>(slotA));
    GXLoadTlut(&tlutB, static_cast<std::uint32_t>(slotB));
    // Occupies two maps, so the caller must leave map + 1 free for the second half.
    GXLoadTexObj(&texA, static_cast<GXTexMapID>(map));
    GXLoadTexObj(&texB, static_cast<GXTexMapID>(map + 1));
}

// The split formats read four bytes an entry from the palette.
bool HasWholeEntries(const ETextureDef& def)
{
    // Smaller entries would be read past the palette's end: 16 entries of 16 bits fill 32 bytes,
    // but splitting reads 64.
    return def.bitsPerPaletteEntry == 32;
}

} // namespace

ENgcTextureC4_32::~ENgcTextureC4_32()
{
    // The base destructor runs next and frees the palette, but it knows nothing of the halves.
    ReleaseHalves();
}

void ENgcTextureC4_32::ReleaseHalves()
{
    // The flag tells who owns the halves. In a tiled texture they point into mpPalette, which the
    // base frees, so freeing them here would release that memory twice.
    if (!(Flags() & kFlagSwizzled))
    {
        FreeBuffer(mpPaletteA);
        FreeBuffer(mpPaletteB);
    }
    mpPaletteA = nullptr;
    mpPaletteB = nullptr;
}

bool ENgcTextureC4_32::Create(const ETextureDef& def, bool external)
{
    // Comes before the base's Create, since that replaces the flags which say how the old halves
    // were made.
    ReleaseHalves();
    // The order matters: the entry size is checked before anything is allocated, and MakeHalves
    // needs the palette that the base's Create has just made.
    if (!HasWholeEntries(def) || !ENgcTextureBase::Create(def, external) ||
        !MakeHalves(def, mpPalette, mpPaletteA, mpPaletteB, &AllocBuffer))
    {
        ReleaseHalves();
        Release();
        return false;
    }
    return true;
}

void ENgcTextureC4_32::SplitPalette(const unsigned char* source)
{
    if (!source || !mpPaletteA || !mpPaletteB)
        return;
    Split(source, GetDef().paletteSize, mpPaletteA, mpPaletteB);
    DCFlushRange(mpPaletteA, 2u * GetDef().paletteSize);
    DCFlushRange(mpPaletteB, 2u * GetDef().paletteSize);
}

void ENgcTextureC4_32::UpdateEnd()
{
    // Done before the base's UpdateEnd, while the mutex is still held. In a tiled texture the
    // halves are the palette itself, and the base's flush covers them.
    if (mUpdateType != kTextureUpdateTiled && !(Flags() & kFlagSwizzled))
        SplitPalette(mpPalette);
    ENgcTextureBase::UpdateEnd();
}

void ENgcTextureC4_32::Select(int, int map)
{
    SelectSplit(mSelected, GetDef(), LevelCount(), mpImage, mFormat, mWrapS, mWrapT, mTlutObj, mTlutObjB, mTexObj,
                mTexObjB, mpPaletteA, mpPaletteB, map);
}

ENgcTextureC8_32::~ENgcTextureC8_32()
{
    ReleaseHalves();
}

void ENgcTextureC8_32::ReleaseHalves()
{
    if (!(Flags() & kFlagSwizzled))
    {
        FreeBuffer(mpPaletteA);
        FreeBuffer(mpPaletteB);
    }
    mpPaletteA = nullptr;
    mpPaletteB = nullptr;
    // This buffer comes from the main heap and not from the texture manager, so it goes back
    // there. It belongs to the texture whatever the flag says.
    if (mpPalette32)
        MainHeap()->Free(mpPalette32);
    mpPalette32 = nullptr;
}

bool ENgcTextureC8_32::Create(const ETextureDef& def, bool external)
{
    ReleaseHalves();
    if (!HasWholeEntries(def) || !ENgcTextureBase::Create(def, external) ||
        !MakeHalves(def, mpPalette, mpPaletteA, mpPaletteB, &AllocBuffer))
    {
        ReleaseHalves();
        Release();
        return false;
    }
    return true;
}

// Undoes Split into a temporary buffer of four-byte entries: 20 10 and 40 30 become 10 20 30 40
// again. The caller edits that buffer, and UpdateEnd splits it back and frees it. A second call
// before then refills it from the halves, dropping edits not yet split.
unsigned char* ENgcTextureC8_32::UpdatePaletteDeswizzled()
{
    const unsigned int entries = GetDef().paletteSize;
    if (!mpPaletteA || !mpPaletteB || entries == 0)
        return nullptr;
    if (!mpPalette32)
        mpPalette32 = static_cast<unsigned char*>(MainHeap()->MallocAlignedWrapper(4u * entries, 32, 0, 0));
    if (!mpPalette32)
        return nullptr;
    for (unsigned int i = 0; i < entries; ++i)
    {
        unsigned char* e = mpPalette32 + 4 * i;
        e[0] = mpPaletteA[2 * i + 1];
        e[1] = mpPaletteA[2 * i];
        e[2] = mpPaletteB[2 * i + 1];
        e[3] = mpPaletteB[2 * i];
    }
    return mpPalette32;
}

void ENgcTextureC8_32::UpdateEnd()
{
    // A tiled texture is split only from the temporary buffer. Its mpPalette is the same memory as
    // the halves, and splitting it onto itself would overwrite entries before they were read.
    if (mUpdateType != kTextureUpdateTiled && (!(Flags() & kFlagSwizzled) || mpPalette32))
    {
        // The temporary buffer wins when there is one, since it holds the latest edits.
        const unsigned char* source = mpPalette32 ? mpPalette32 : mpPalette;
        if (source && mpPaletteA && mpPaletteB)
            Split(source, GetDef().paletteSize, mpPaletteA, mpPaletteB);
        if (mpPalette32)
            MainHeap()->Free(mpPalette32);
        mpPalette32 = nullptr;
        if (mpPaletteA && mpPaletteB)
        {
            DCFlushRange(mpPaletteA, 2u * GetDef().paletteSize);
            DCFlushRange(mpPaletteB, 2u * GetDef().paletteSize);
        }
    }
    ENgcTextureBase::UpdateEnd();
}

void ENgcTextureC8_32::Select(int, int map)
{
    SelectSplit(mSelected, GetDef(), LevelCount(), mpImage, mFormat, mWrapS, mWrapT, mTlutObj, mTlutObjB, mTexObj,
                mTexObjB, mpPaletteA, mpPaletteB, map);
}

// ENgcTexture ------------------------------------------------------------------------

ENgcTextureBase* ENgcTexture::MakeImpl(const ETextureDef& def)
{
    // The object returned has no buffers until its Create runs. Null stands for an unsupported
    // format and for lack of memory alike, and Create fails the same way on both.
    switch (def.format)
    {
    case kTexFormatRGBA32:
    case kTexFormatRGBA32b:
        return new (std::nothrow) ENgcTextureRGBA8;
    case kTexFormatCompressed:
        return new (std::nothrow) ENgcTextureCMPR;
    case kTexFormatRGB5A3:
        return new (std::nothrow) ENgcTextureRGB5A3;
    case kTexFormatIndex4:
        return new (std::nothrow) ENgcTextureC4;
    case kTexFormatIndex8:
        return new (std::nothrow) ENgcTextureC8;
    case kTexFormatRGB565:
        return new (std::nothrow) ENgcTexture565;
    case kTexFormatIndex4b:
        return new (std::nothrow) ENgcTextureC4_32;
    case kTexFormatIndex8b:
        return new (std::nothrow) ENgcTextureC8_32;
    // The format alone does not settle the class here: four-byte palette entries with 4 or 8 bits
    // a texel are taken, and any other mix is refused.
    case kTexFormatPalettised:
        if (def.bitsPerPaletteEntry == 32 && def.bitsPerPixel == 4)
            return new (std::nothrow) ENgcTextureC4_32;
        if (def.bitsPerPaletteEntry == 32 && def.bitsPerPixel == 8)
            return new (std::nothrow) ENgcTextureC8_32;
        return nullptr;
    default:
        return nullptr;
    }
}

ENgcTexture::~ENgcTexture()
{
    delete mpImpl;
}

bool ENgcTexture::Create(const ETextureDef& def, bool external)
{
    // The old implementation goes first, so its memory can serve the new one. If creation then
    // fails, the old image is gone and the texture stays without an implementation.
    delete mpImpl;
    mpImpl = nullptr;
    SetDef(def);
    ENgcTextureBase* impl = MakeImpl(def);
    if (!impl)
        return false;
    if (!impl->Create(def, external))
    {
        delete impl;
        return false;
    }
    // Stored only once its buffers exist, so the forwarding methods find either a complete
    // implementation or null.
    mpImpl = impl;
    return true;
}

bool ENgcTexture::Lock()
{
    return mpImpl ? mpImpl->Lock() : false;
}

void ENgcTexture::Unlock()
{
    if (mpImpl)
        mpImpl->Unlock();
}

void ENgcTexture::Invalidate()
{
    if (mpImpl)
        mpImpl->Invalidate();
}

bool ENgcTexture::UpdateBegin(ETextureUpdateType type)
{
    // Without an implementation no mutex is taken, and UpdateEnd then does nothing either, so the
    // pair still matches.
    return mpImpl ? mpImpl->UpdateBegin(type) : false;
}

unsigned char* ENgcTexture::UpdateMipLevel(int level, int& pitch, int& height)
{
    pitch = 0;
    height = 0;
    return mpImpl ? mpImpl->UpdateMipLevel(level, pitch, height) : nullptr;
}

unsigned char* ENgcTexture::UpdatePalette()
{
    return mpImpl ? mpImpl->UpdatePalette() : nullptr;
}

unsigned char* ENgcTexture::UpdatePaletteDeswizzled()
{
    return mpImpl ? mpImpl->UpdatePaletteDeswizzled() : nullptr;
}

void ENgcTexture::ClearTileFlags()
{
    // The definition is held twice, here and in the implementation. Both must change together,
    // since users read this one while the buffers are handled by the other.
    MutableDef().flags &= ~kTileFlags;
    if (mpImpl)
        mpImpl->ClearTileFlags();
}

void ENgcTexture::ClearSwizzleFlag()
{
    MutableDef().flags &= ~kFlagSwizzled;
    if (mpImpl)
        mpImpl->ClearSwizzleFlag();
}

void ENgcTexture::SetSwizzleFlag()
{
    MutableDef().flags |= kFlagSwizzled;
    if (mpImpl)
        mpImpl->SetSwizzleFlag();
}

void ENgcTexture::UpdateEnd()
{
    if (mpImpl)
        mpImpl->UpdateEnd();
}

int ENgcTexture::GetTEVStageCount() const
{
    return mpImpl ? mpImpl->GetTEVStageCount() : 1;
}

int ENgcTexture::GetTEXCount() const
{
    return mpImpl ? mpImpl->GetTEXCount() : 1;
}

void ENgcTexture::Select(int stage, int map)
{
    // With no implementation nothing is loaded, and the map keeps whatever texture it had.
    if (mpImpl)
        mpImpl->Select(stage, map);
}

GXTexFmt ENgcTexture::GetGXTexFmt() const
{
    return mpImpl ? mpImpl->GetGXTexFmt() : GX_TF_RGBA8;
}

void ENgcTexture::FlushImageMemoryRange(bool sync)
{
    if (mpImpl)
        mpImpl->FlushImageMemoryRange(sync);
}

void ENgcTexture::CopyFrameBufferIntoTexture()
{
    if (mpImpl)
        mpImpl->CopyFrameBufferIntoTexture();
}

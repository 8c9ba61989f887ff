/*
 * Fills a renderer texture from a texture file or from memory and owns it until it is deallocated.
 * Both loaders parse a definition, let Prepare create or rebuild the texture and open the update,
 * write the levels from 0 upward and then the palette, and close the update again. LevelSource
 * counts the given bytes down, so neither loader reads past its size. A load that fails ends with
 * no texture held, even when an older one was there before.
 */
#include "engine/formats/graphics/ERTexture.h"
#include "engine/resource/EResourceBytes.h"
#include "engine/resource/EResourceFactory.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ETexture.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EDataHeader.h"
#include "foundation/io/EFile.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "platform/os/OS.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Hands a null back to the caller when the manager has no memory, where the plain form below
// panics instead.
void* ERTexture::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return _textureman.Alloc(size, 8);
}

void* ERTexture::operator new(std::size_t size)
{
    void* memory = _textureman.Alloc(size, 8);
    if (!memory)
        OSPanic(__FILE__, __LINE__, "no memory for an ERTexture");
    return memory;
}

void ERTexture::operator delete(void* pointer)
{
    _textureman.Free(pointer);
}

template <typename T>
unsigned int rle_decode(unsigned char* destination, const unsigned char* source, unsigned int length,
                        unsigned int limit)
{
    constexpr unsigned int kRun = 1 + sizeof(T);
    unsigned int total = 0;
    unsigned int written = 0;
    // A run that the length cuts short is not read: its value would lie
    // beyond the coded bytes.
    for (unsigned int at = 0; length - at >= kRun; at += kRun)
    {
        unsigned int count = source[at];
        total += count;
        // Once the limit is reached a run still adds to the total but writes nothing. With a limit
        // of 10, 8 values written and a run of 5, n is 2, written becomes 10 and the total grows
        // by 5.
        const unsigned int n = written < limit ? std::min(count, limit - written) : 0;
        unsigned char* out = destination + static_cast<std::size_t>(written) * sizeof(T);
        if constexpr (sizeof(T) == 1)
            std::memset(out, source[at + 1], n);
        else
        {
            // The value is copied byte for byte in its stored order, through memcpy because source
            // + at + 1 need not be aligned for T.
            T value;
            std::memcpy(&value, source + at + 1, sizeof(T));
            for (unsigned int k = 0; k < n; ++k)
                std::memcpy(out + static_cast<std::size_t>(k) * sizeof(T), &value, sizeof(T));
        }
        written += n;
    }
    return total;
}

// The header only declares the template, so these three instantiations are what other source files
// can link against; a further value size needs its own line here.
template unsigned int rle_decode<unsigned char>(unsigned char*, const unsigned char*, unsigned int, unsigned int);
template unsigned int rle_decode<unsigned short>(unsigned char*, const unsigned char*, unsigned int, unsigned int);
template unsigned int rle_decode<unsigned int>(unsigned char*, const unsigned char*, unsigned int, unsigned int);

bool ERTexture::IsRawLevel(int bitsPerPixel, int format)
{
    return bitsPerPixel <= 4 || format == kTexFormatRGBA32 || format == kTexFormatCompressed ||
           format == kTexFormatRaw143;
}

ERTexture::~ERTexture()
{
    Deallocate();
}

void ERTexture::Attach(ETexture* texture)
{
    Deallocate();
    mpTexture = texture;
}

// Also runs when no texture is held, for example from the destructor after a failed load, so
// Destroy has to accept a null pointer. Clearing the member keeps a second call from destroying
// the same texture twice.
void ERTexture::Deallocate()
{
    _pGfx->Destroy(mpTexture);
    mpTexture = nullptr;
}

bool ERTexture::IsSafeToDelete()
{
    ERenderer* renderer = GetCurrentRenderer();
    // With no texture or no current renderer nothing can be selected, so deletion may go ahead.
    // Otherwise the texture must be in neither of the renderer's two slots, 0 and 1.
    if (!mpTexture || !renderer)
        return true;
    return renderer->GetCurrentTexture(0) != mpTexture && renderer->GetCurrentTexture(1) != mpTexture;
}

void ERTexture::Refresh(EFile* file)
{
    if (!file)
        return;
    if (!mpTexture)
    {
        Load(*file);
        return;
    }
    // Prepare rebuilds an existing texture in place rather than making a new one, so the renderer
    // is flushed before the contents change and again afterwards. A first load has no texture in
    // use and skips both.
    _pGfx->Flush();
    Load(*file);
    _pGfx->Flush();
}

void ERTexture::Load(EFile& file)
{
    unsigned int position = file.Tell();
    // The comparison guards an unsigned subtraction: at position 120 in a file of 100 bytes the
    // size is 0, not 4294967276.
    LoadSized(file, file.GetLength() > position ? file.GetLength() - position : 0);
}

bool ERTexture::LoadSized(EFile& file, unsigned int size)
{
    EDataHeader header;
    if (!ReadResourceHeader(file, size, EFormats::kTextures, header, "texture"))
    {
        Deallocate();
        return false;
    }
    // Provisional: once the definition has been read, Prepare replaces this payload size with one
    // worked out from the dimensions.
    SetResSize(header.GetPayloadSize());
    return LoadFromFile(&file, header.GetPayloadSize());
}

void ERTexture::DescribeName()
{
    Snprintf(mName, sizeof(mName), "%08x", GetResId());
}

bool ERTexture::Prepare(ETextureDef& def)
{
    DescribeName();
    def.name = mName;
    // Counts the palette and level 0 only, in 64 bits so that large dimensions cannot overflow
    // before the cap. A 256x256 texture at 8 bits with 256 palette entries of 32 bits gives 8192 +
    // 524288 = 532480 bits, so 66560 bytes.
    unsigned long long bits = static_cast<unsigned long long>(def.paletteSize) * def.bitsPerPaletteEntry +
                              static_cast<unsigned long long>(def.bitsPerPixel) * def.width * def.height;
    SetResSize(static_cast<unsigned int>(bits / 8 > kMaxResSize ? kMaxResSize : bits / 8));
    if (mpTexture)
    {
        // The existing object is reused, so pointers to it stay valid when this succeeds; on
        // failure it is destroyed and they dangle.
        if (!mpTexture->Create(def, false))
        {
            Deallocate();
            return false;
        }
    }
    else
    {
        mpTexture = _pGfx->CreateTexture(def, false);
    }
    if (!mpTexture)
    {
        Printf("ERTexture: the renderer refused texture %s (%ux%u, format %u at %u bits)\n", mName, def.width,
               def.height, def.format, def.bitsPerPixel);
        return false;
    }
    // After success the update is left open, and the caller must call UpdateEnd on every path from
    // there.
    if (!mpTexture->UpdateBegin(kTextureUpdateLinear))
    {
        Deallocate();
        return false;
    }
    return true;
}

namespace
{

// Where the bytes of a level come from: the file or memory, never beyond the
// bytes the texture was given.
class LevelSource
{
public:
    LevelSource(EFile* file, const unsigned char* memory, unsigned int size)
        : mpFile(file), mpMemory(memory), mRemaining(size)
    {
    }
    bool Read(void* destination, unsigned int count)
    {
        // A request that does not fit is refused whole, before the file or the memory pointer
        // moves.
        if (count > mRemaining)
            return false;
        if (mpFile)
        {
            if (mpFile->Read(destination, count) != count)
                return false;
        }
        else
        {
            std::memcpy(destination, mpMemory, count);
            mpMemory += count;
        }
        mRemaining -= count;
        return true;
    }
    unsigned int Remaining() const { return mRemaining; }

private:
    EFile* mpFile;
    const unsigned char* mpMemory;
    unsigned int mRemaining;
};

bool ReadRawLevel(LevelSource& source, unsigned char* destination, int pitch, int rows, unsigned int rowSize,
                  unsigned int height)
{
    // The whole level is checked against the remaining bytes first, so a short level is refused
    // before any row is written.
    unsigned long long bytes = static_cast<unsigned long long>(rowSize) * height;
    if (bytes > source.Remaining())
        return false;
    if (bytes == 0)
        return true;
    if (!destination || static_cast<unsigned int>(pitch) < rowSize || static_cast<unsigned int>(rows) < height)
        return false;
    if (static_cast<unsigned int>(pitch) == rowSize)
        return source.Read(destination, static_cast<unsigned int>(bytes));
    // A pitch wider than the row leaves padding that the file does not store. With rows of 48
    // bytes and a pitch of 64, they go to offsets 0, 64 and 128, and the gaps are not touched.
    for (unsigned int y = 0; y < height; ++y)
    {
        if (!source.Read(destination + static_cast<std::size_t>(y) * pitch, rowSize))
            return false;
    }
    return true;
}

bool ReadCodedLevel(LevelSource& source, unsigned char* destination, int pitch, int rows, int bitsPerPixel,
                    unsigned int pixels)
{
    unsigned char lengthBytes[4];
    if (!source.Read(lengthBytes, 4))
        return false;
    // The one little-endian number of the file.
    unsigned int length = ReadU32LE(lengthBytes);
    // Checked before the allocation, so a corrupt length cannot ask the heap for more than the
    // data could hold.
    if (length > source.Remaining())
        return false;
    unsigned char* runs = nullptr;
    if (length != 0)
    {
        runs = static_cast<unsigned char*>(ResourceHeap()->MallocWrapper(length, 0));
        if (!runs)
            return false;
    }
    // The runs are read even when the renderer gave no destination, which leaves the source at the
    // start of the next level.
    bool ok = length == 0 || source.Read(runs, length);
    if (ok && destination)
    {
        // Values go contiguously, so never beyond the memory the level has.
        unsigned int pixelBytes = static_cast<unsigned int>(bitsPerPixel) / 8;
        // Capacity is counted in values, not bytes: a pitch of 64 over 16 rows at 16 bits holds
        // 1024 / 2 = 512. The smaller of this and the pixel count becomes the limit. Depths under
        // 8 bits would divide by zero, hence the test.
        unsigned long long capacity = pixelBytes ? static_cast<unsigned long long>(pitch) * rows / pixelBytes : 0;
        unsigned int limit = capacity < pixels ? static_cast<unsigned int>(capacity) : pixels;
        switch (bitsPerPixel)
        {
        case 8:
            rle_decode<unsigned char>(destination, runs, length, limit);
            break;
        case 16:
            rle_decode<unsigned short>(destination, runs, length, limit);
            break;
        case 32:
            rle_decode<unsigned int>(destination, runs, length, limit);
            break;
        default:
            break; // another depth: the runs are read and dropped
        }
    }
    if (runs)
        ResourceHeap()->Free(runs);
    return ok;
}

} // namespace

bool ERTexture::LoadFromFile(EFile* file, unsigned int size)
{
    if (!file)
    {
        Deallocate();
        return false;
    }
    const unsigned int start = file->Tell();
    unsigned char bytes[ETextureDef::kSize];
    if (size < ETextureDef::kSize || file->Read(bytes, sizeof(bytes)) != sizeof(bytes))
    {
        file->GetReason().Set(EReadCode::kTruncated, start, "texture: %u definition bytes wanted, %u present",
                              ETextureDef::kSize, size);
        Deallocate();
        return false;
    }
    ETextureDef def = ETextureDef::FromBytes(bytes);
    // Cleared for textures from files only; LoadFromMemory passes the flag on as the definition
    // has it.
    def.flags &= ~ETextureDef::kFlagKeepLinear;
    if (!Prepare(def))
    {
        file->GetReason().Set(EReadCode::kBadValue, start, "texture: %ux%u, format %u at %u bits, %u levels refused",
                              def.width, def.height, def.format, def.bitsPerPixel, def.LevelCount());
        return false;
    }
    LevelSource source(file, nullptr, size - ETextureDef::kSize);
    bool raw = IsRawLevel(def.bitsPerPixel, def.format);
    bool ok = true;
    int level = 0;
    for (; ok && level < def.LevelCount(); ++level)
    {
        int pitch = 0;
        int rows = 0;
        unsigned char* destination = mpTexture->UpdateMipLevel(level, pitch, rows);
        if (raw)
            ok = ReadRawLevel(source, destination, pitch, rows, def.LevelRowSize(level), def.LevelHeight(level));
        else
            ok = ReadCodedLevel(source, destination, pitch, rows, def.bitsPerPixel,
                                def.LevelWidth(level) * def.LevelHeight(level));
    }
    // The loop increments the level once more after a failure, so level - 1 names the one that
    // failed.
    if (!ok)
        file->GetReason().Set(EReadCode::kTruncated, file->Tell(),
                              "texture: level %d of %d overruns the data, %u bytes left", level - 1, def.LevelCount(),
                              source.Remaining());
    if (ok && def.paletteFlag)
    {
        // A null palette pointer is no error: the bytes stay unread, which harms nothing since the
        // palette comes last.
        if (unsigned char* palette = mpTexture->UpdatePalette())
            ok = source.Read(palette, def.PaletteBytes());
        if (!ok)
            file->GetReason().Set(EReadCode::kTruncated, file->Tell(), "texture: a palette of %u bytes, %u present",
                                  def.PaletteBytes(), source.Remaining());
    }
    // Closes the update that Prepare opened, after failures too, and must come before Deallocate
    // destroys the texture.
    mpTexture->UpdateEnd();
    if (!ok)
        Deallocate();
    return ok;
}

bool ERTexture::Load(const unsigned char* data, unsigned int size)
{
    if (!data || size < 4)
    {
        Deallocate();
        return false;
    }
    return LoadFromMemory(data + 4, size - 4);
}

bool ERTexture::LoadFromMemory(const unsigned char* definition, unsigned int size)
{
    if (!definition || size < ETextureDef::kSize)
    {
        Deallocate();
        return false;
    }
    ETextureDef def = ETextureDef::FromBytes(definition);
    if (!Prepare(def))
        return false;
    LevelSource source(nullptr, definition + ETextureDef::kSize, size - ETextureDef::kSize);
    bool ok = true;
    int level = 0;
    for (; ok && level < def.LevelCount(); ++level)
    {
        int pitch = 0;
        int rows = 0;
        unsigned char* destination = mpTexture->UpdateMipLevel(level, pitch, rows);
        // Levels in memory are raw at every depth, so IsRawLevel is not asked; data with coded
        // levels must go through LoadFromFile.
        ok = ReadRawLevel(source, destination, pitch, rows, def.LevelRowSize(level), def.LevelHeight(level));
    }
    if (ok && def.paletteFlag)
    {
        if (unsigned char* palette = mpTexture->UpdatePalette())
            ok = source.Read(palette, def.PaletteBytes());
    }
    mpTexture->UpdateEnd();
    if (!ok)
    {
        FaultPrintf("ERTexture: texture %s in memory is cut short\n", mName);
        Deallocate();
    }
    return ok;
}

QZHeap* ETextureManager::GetHeap()
{
    return TextureHeap();
}

EResource* ETextureManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    // LoadSized is used rather than Load because it reports failure and stays within this
    // resource's size, while Load takes everything to the end of the file.
    return NewCheckedResource<ERTexture>(file, id, [&](ERTexture& r) { return r.LoadSized(*file, size); });
}

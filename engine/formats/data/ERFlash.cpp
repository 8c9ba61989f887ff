/*
 * Loads a UI movie's archive into memory entry by entry and answers lookups by name or index.
 * ERFlash checks the data header and owns the FlashBigFile until GetFlashBigData hands it over.
 * The archive keeps its directory, an array of slots and an array of sizes in step by index. A
 * slot holds either the entry's raw bytes or, when the name ends in .tgq, a FlashTexture, so code
 * that uses a slot must consult the name first.
 */
#include "engine/formats/data/ERFlash.h"
#include "engine/resource/EResourceBytes.h"
#include "engine/resource/EResourceFactory.h"

#include "engine/formats/graphics/ERTexture.h"
#include "foundation/io/BigDirectory.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EDataHeader.h"
#include "foundation/io/EFile.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "platform/os/OS.h"

#include <cstring>
#include <new>

// A null from here makes the new expression yield null without running the constructor, so nothrow
// callers must test it.
void* ERFlash::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return _flashman.Alloc(size, 8);
}

void* ERFlash::operator new(std::size_t size)
{
    void* memory = _flashman.Alloc(size, 8);
    if (!memory)
        OSPanic(__FILE__, __LINE__, "no memory for an ERFlash");
    return memory;
}

void ERFlash::operator delete(void* pointer)
{
    _flashman.Free(pointer);
}

namespace
{

constexpr unsigned int kFirstRead = 24;
constexpr unsigned int kTextureHead = 36; // the word and the definition
constexpr unsigned int kTexturePalette = 1024;

bool EndsWithTgq(const char* name)
{
    std::size_t length = std::strlen(name);
    return length >= 4 && BIG_stricmp(name + length - 4, ".tgq") == 0;
}

// Reverses the four bytes in place whatever the host's order: 01 02 03 04 reads as 0x04030201 and
// is written as 04 03 02 01. A second call would undo the first.
void SwapU32At(unsigned char* p)
{
    WriteU32BE(p, ReadU32LE(p));
}

void SwapU16At(unsigned char* p)
{
    WriteU16BE(p, ReadU16LE(p));
}

} // namespace

FlashBigFile::~FlashBigFile()
{
    Release();
}

void FlashBigFile::Release()
{
    // The directory and the count must outlive this loop, since IsTexture looks up the name in
    // them to tell a FlashTexture from a raw block. Null slots are entries that were missing or
    // failed to load.
    for (int i = 0; i < mCount && mpEntries; ++i)
    {
        if (!mpEntries[i])
            continue;
        if (IsTexture(i))
        {
            auto* texture = static_cast<FlashTexture*>(mpEntries[i]);
            if (texture->texture)
                texture->texture->DelRef();
            delete texture;
        }
        else
        {
            _flashman.Free(mpEntries[i]);
        }
    }
    _flashman.Free(mpEntries);
    _flashman.Free(mpSizes);
    _flashman.Free(mpHeader);
    mpEntries = nullptr;
    mpSizes = nullptr;
    mpHeader = nullptr;
    mHeaderSize = 0;
    mCount = 0;
}

bool FlashBigFile::LoadFiles(EFile* file, unsigned int size)
{
    Release();
    if (!file)
        return false;
    // Directory offsets count from here, the archive's first byte, not from the start of the file.
    unsigned int start = file->Tell();
    unsigned char first[kFirstRead] = {};
    unsigned int firstBytes = size < kFirstRead ? size : kFirstRead;
    EReadReason& reason = file->GetReason();
    if (file->Read(first, firstBytes) != firstBytes)
    {
        reason.Set(EReadCode::kTruncated, start, "UI movie: %u archive bytes announced, fewer present", size);
        return false;
    }
    unsigned int headerSize = BIG_sizeofheader(first, firstBytes);
    if (BIG_typeofheader(first, firstBytes) == 0 || headerSize > size || headerSize < 6)
    {
        reason.Set(EReadCode::kBadValue, start, "UI movie: no archive directory that fits %u bytes (header of %u)",
                   size, headerSize);
        return false;
    }
    mpHeader = static_cast<unsigned char*>(_flashman.Alloc(headerSize, 8));
    if (!mpHeader)
        return false;
    mHeaderSize = headerSize;
    // A 100-byte directory takes the 24 bytes already read and 76 more. One of 20 takes only 20;
    // the other 4 are not kept, as entries are read again by offset.
    unsigned int copied = firstBytes < headerSize ? firstBytes : headerSize;
    std::memcpy(mpHeader, first, copied);
    if (headerSize > copied)
    {
        if (file->Seek(start + copied, EFile::eSeekStart) != start + copied ||
            file->Read(mpHeader + copied, headerSize - copied) != headerSize - copied)
        {
            reason.Set(EReadCode::kTruncated, start + copied, "UI movie: a directory of %u bytes cut short",
                       headerSize);
            Release();
            return false;
        }
    }
    // A negative count turns into a huge unsigned value here and fails the test below.
    auto count = static_cast<unsigned int>(BIG_count(mpHeader, mHeaderSize));
    // Every entry takes at least a byte of the directory.
    if (count > mHeaderSize)
    {
        reason.Set(EReadCode::kBadCount, start, "UI movie: %u entries announced, a directory of %u bytes", count,
                   mHeaderSize);
        Release();
        return false;
    }
    if (count)
    {
        mpEntries = static_cast<void**>(_flashman.Alloc(sizeof(void*) * count, 8));
        mpSizes = static_cast<unsigned int*>(_flashman.Alloc(sizeof(unsigned int) * count, 8));
        if (!mpEntries || !mpSizes)
        {
            _flashman.Free(mpEntries);
            _flashman.Free(mpSizes);
            mpEntries = nullptr;
            mpSizes = nullptr;
            Release();
            return false;
        }
        std::memset(mpEntries, 0, sizeof(void*) * count);
        std::memset(mpSizes, 0, sizeof(unsigned int) * count);
    }
    // Set only once the slots are zeroed; until then a Release sees a count of 0 and does not walk
    // uninitialised pointers.
    mCount = static_cast<int>(count);
    for (int i = 0; i < mCount; ++i)
    {
        int index = i;
        int offset = 0;
        int length = 0;
        if (!BIG_locateentry(mpHeader, mHeaderSize, nullptr, &index, &offset, &length) || length == -1)
            continue;
        // As unsigned values, negative offsets and lengths fail the test below too. In an archive
        // of 1000 bytes, an entry at 900 may hold 100 bytes but not 101.
        auto at = static_cast<unsigned int>(offset);
        auto bytes = static_cast<unsigned int>(length);
        // One bad entry costs the movie that entry only, as a missing one
        // does: the player draws the rest.
        if (at > size || bytes > size - at)
        {
            FaultPrintf("FlashBigFile: entry %d lies at %u+%u, outside the archive's %u bytes; it stays empty\n", i, at,
                        bytes, size);
            continue;
        }
        auto* block = static_cast<unsigned char*>(_flashman.Alloc(bytes ? bytes : 1, 8));
        if (!block)
        {
            Release();
            return false;
        }
        mpSizes[i] = bytes;
        bool read = file->Seek(start + at, EFile::eSeekStart) == start + at && file->Read(block, bytes) == bytes;
        // Until it is made a texture, a texture entry's block is not yet
        // what its name says, so a failure frees it here.
        if (read)
            mpEntries[i] = block;
        else
            _flashman.Free(block);
        // The slot must be filled first, because CreateTexture works on it. On failure it still
        // holds the raw block, which is freed as such before Release could take it for a
        // FlashTexture.
        if (read && IsTexture(i) && !CreateTexture(i))
        {
            FaultPrintf("FlashBigFile: texture entry \"%s\" does not load; it stays empty\n", GetEntryName(i));
            _flashman.Free(mpEntries[i]);
            mpEntries[i] = nullptr;
            mpSizes[i] = 0;
            continue;
        }
        if (!read)
        {
            reason.Set(EReadCode::kTruncated, start + at, "UI movie: entry %d of %u bytes cut short", i, bytes);
            Release();
            return false;
        }
    }
    return true;
}

// Replaces a raw block in its slot with a FlashTexture. The block is freed only on success; on
// failure it stays in the slot, perhaps with its header fields already swapped, and the caller
// must free it.
bool FlashBigFile::CreateTexture(int index)
{
    auto* block = static_cast<unsigned char*>(mpEntries[index]);
    unsigned int size = mpSizes[index];
    if (size < kTextureHead)
        return false;
    // Little-endian on disc; the texture loader reads big-endian.
    SwapU32At(block);
    SwapU32At(block + 4 + 8);
    for (unsigned int at : {16u, 18u, 20u, 22u})
        SwapU16At(block + 4 + at);
    unsigned long long pixels = static_cast<unsigned long long>(ReadU16BE(block + 4 + 16)) * ReadU16BE(block + 4 + 18);
    // For 64 by 32 there are 2048 pixel bytes, so extras is 36 + 2048 + 1024 = 3108 and the entry
    // needs at least 3116 bytes to hold the two words after the palette.
    unsigned long long extras = kTextureHead + pixels + kTexturePalette;
    if (extras + 8 > size)
        return false;
    auto* holder = new (std::nothrow) FlashTexture;
    auto* texture = new (std::nothrow) ERTexture;
    if (!holder || !texture)
    {
        delete holder;
        if (texture)
            texture->SafeDelete();
        return false;
    }
    // These two words were not swapped and are still little-endian; they must be read before the
    // block is freed.
    holder->a = ReadU32LE(block + extras);
    holder->b = ReadU32LE(block + extras + 4);
    if (!texture->Load(block, size))
    {
        texture->SafeDelete();
        delete holder;
        return false;
    }
    holder->texture = texture;
    _flashman.Free(block);
    mpEntries[index] = holder;
    return true;
}

const char* FlashBigFile::GetEntryName(int index) const
{
    if (!mpHeader || index < 0 || index >= mCount)
        return nullptr;
    int i = index;
    return BIG_locateentry(mpHeader, mHeaderSize, nullptr, &i, nullptr, nullptr);
}

unsigned int FlashBigFile::GetEntrySize(int index) const
{
    return index >= 0 && index < mCount ? mpSizes[index] : 0;
}

const char* FlashBigFile::GetFlashName() const
{
    return GetEntryName(0);
}

bool FlashBigFile::IsTexture(int index) const
{
    const char* name = GetEntryName(index);
    return name && EndsWithTgq(name);
}

const unsigned char* FlashBigFile::GetDataSection(const char* name, unsigned int* size) const
{
    if (size)
        *size = 0;
    if (!mpHeader || !name)
        return nullptr;
    int index = -1;
    if (!BIG_locateentry(mpHeader, mHeaderSize, name, &index, nullptr, nullptr) || index < 0 || index >= mCount)
        return nullptr;
    if (size)
        *size = mpSizes[index];
    return static_cast<const unsigned char*>(mpEntries[index]);
}

const unsigned char* FlashBigFile::GetGeometry(const char* name) const
{
    unsigned int size = 0;
    const unsigned char* data = GetDataSection(name, &size);
    int index = -1;
    // A texture slot holds a FlashTexture rather than file bytes, so it is ruled out before the
    // signature is compared.
    if (!data || size < kGeometrySignatureSize ||
        (BIG_locateentry(mpHeader, mHeaderSize, name, &index, nullptr, nullptr) && IsTexture(index)))
        return nullptr;
    return std::memcmp(data, kGeometrySignature, kGeometrySignatureSize) == 0 ? data : nullptr;
}

ERTexture* FlashBigFile::GetTexture(const char* name, int& a, int& b) const
{
    if (!mpHeader || !name)
        return nullptr;
    int index = -1;
    if (!BIG_locateentry(mpHeader, mHeaderSize, name, &index, nullptr, nullptr) || index < 0 || index >= mCount ||
        !IsTexture(index) || !mpEntries[index])
        return nullptr;
    auto* holder = static_cast<FlashTexture*>(mpEntries[index]);
    if (!holder->texture)
        return nullptr;
    // The caller owns this reference and must give it back; the archive's own goes in Release, so
    // the texture can outlive the archive. When null is returned, a and b are left untouched.
    holder->texture->AddRef();
    a = static_cast<int>(holder->a);
    b = static_cast<int>(holder->b);
    return holder->texture;
}

// --- ERFlash -----------------------------------------------------------------

void ERFlash::Load(EFile& file)
{
    unsigned int position = file.Tell();
    // Takes the rest of the file as the size; a position at or past the end gives 0 instead of
    // wrapping.
    LoadSized(file, file.GetLength() > position ? file.GetLength() - position : 0);
}

bool ERFlash::LoadSized(EFile& file, unsigned int size)
{
    // Drops the old movie first, so any failure leaves the object without one; mpBigFile is set
    // only once LoadFiles succeeds.
    Deallocate();
    EDataHeader header;
    if (!ReadResourceHeader(file, size, EFormats::kFlashes, header, "UI movie"))
        return false;
    SetResSize(header.GetPayloadSize());
    auto* bigFile = new (std::nothrow) FlashBigFile;
    if (!bigFile)
        return false;
    if (!bigFile->LoadFiles(&file, header.GetPayloadSize()))
    {
        delete bigFile;
        return false;
    }
    mpBigFile = bigFile;
    return true;
}

// Ownership passes to the caller, who must delete the archive. The pointer is cleared so that
// Deallocate does not delete it too, and a second call returns null unless a new load came
// between.
FlashBigFile* ERFlash::GetFlashBigData()
{
    Detach();
    FlashBigFile* bigFile = mpBigFile;
    mpBigFile = nullptr;
    return bigFile;
}

void ERFlash::Deallocate()
{
    delete mpBigFile;
    mpBigFile = nullptr;
}

QZHeap* EFlashManager::GetHeap()
{
    return FlashesHeap();
}

EResource* EFlashManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    return NewCheckedResource<ERFlash>(file, id, [&](ERFlash& r) { return r.LoadSized(*file, size); });
}

// A UI movie: a packed archive of every file one movie needs (its image, its
// constants, geometry files and textures), read whole into memory with the
// textures built at once, and handed to the UI player as a FlashBigFile.
#pragma once

#include "engine/resource/EResourceFormats.h"
#include "engine/resource/EResourceTypes.h"

#include <cstdint>

class ERTexture;

struct FlashTexture
{
    ERTexture* texture = nullptr; // one reference held
    std::uint32_t a = 0;
    std::uint32_t b = 0;
};

class FlashBigFile
{
public:
    // The bytes a geometry file begins with.
    static constexpr const char (&kGeometrySignature)[24] = EFormats::kFlashGeometrySignature;
    static constexpr unsigned int kGeometrySignatureSize = sizeof(kGeometrySignature); // with the zero byte

    FlashBigFile() = default;
    ~FlashBigFile();
    FlashBigFile(const FlashBigFile&) = delete;
    FlashBigFile& operator=(const FlashBigFile&) = delete;

    // Reads the directory at the file's position and every file it lists,
    // all within `size` bytes. False, with whatever was read freed, on a
    // directory or file the bytes do not hold or a texture that will not load.
    bool LoadFiles(EFile* file, unsigned int size);

    // The name of the first entry; null when there is none.
    const char* GetFlashName() const;
    // The entry's bytes, or null when the name is not listed or the entry is
    // empty; `size` (when given) receives the entry's length.
    const unsigned char* GetDataSection(const char* name, unsigned int* size = nullptr) const;
    const unsigned char* GetGeometry(const char* name) const;
    // A texture entry's texture with one more reference taken, and its two
    // values; null for any other entry.
    ERTexture* GetTexture(const char* name, int& a, int& b) const;
    bool IsTexture(int index) const;
    int GetCount() const { return mCount; }
    const char* GetEntryName(int index) const;
    unsigned int GetEntrySize(int index) const;
    const unsigned char* GetHeader() const { return mpHeader; }
    unsigned int GetHeaderSize() const { return mHeaderSize; }

private:
    bool CreateTexture(int index);
    void Release();

    unsigned char* mpHeader = nullptr;
    unsigned int mHeaderSize = 0;
    void** mpEntries = nullptr;
    unsigned int* mpSizes = nullptr;
    int mCount = 0;
};

class ERFlash : public EResource
{
    ESTORABLE_DECLARE(ERFlash)
    ERESOURCE_MANAGER_ALLOCATED(_flashman)

public:
    static constexpr unsigned int kMagic = EFormats::kFlashes.magic;
    static constexpr unsigned int kVersion = EFormats::kFlashes.maxVersion;

    ERFlash() = default;
    ~ERFlash() override { Deallocate(); }

    void Load(EFile& file) override;
    bool LoadSized(EFile& file, unsigned int size);
    // Hands the archive over: the resource leaves its manager and the caller
    // owns (and deletes) what is returned. Null the second time.
    FlashBigFile* GetFlashBigData();
    void Deallocate();
    const FlashBigFile* PeekFlashBigData() const { return mpBigFile; }

private:
    FlashBigFile* mpBigFile = nullptr;
};

class EFlashManager : public EResourceManager
{
public:
    unsigned int GetPageSize() override { return 0x1000; }
    QZHeap* GetHeap() override;
    bool CanCache(EResource*) override { return true; }
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;
};

inline std::uint16_t SWAP_U16(std::uint16_t v)
{
    return static_cast<std::uint16_t>((v >> 8) | (v << 8));
}

inline std::uint32_t SWAP_U32(std::uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// A loaded texture file: a resource that owns one renderer texture. Levels
// are stored raw or run-length coded and go straight into the memory the
// renderer hands out; the UI movie archive builds textures from memory with
// the same code.
#pragma once

#include "engine/resource/EResourceFormats.h"
#include "engine/resource/EResourceTypes.h"

class ETexture;
struct ETextureDef;

class ERTexture : public EResource
{
    ESTORABLE_DECLARE(ERTexture)
    ERESOURCE_MANAGER_ALLOCATED(_textureman)

public:
    static constexpr unsigned int kMagic = EFormats::kTextures.magic;
    static constexpr unsigned int kVersion = EFormats::kTextures.maxVersion;

    ERTexture() = default;
    ~ERTexture() override;

    // Reads the data header and the texture within what remains of the file.
    void Load(EFile& file) override;
    // The same within `size` bytes from the file's position; false, with no
    // texture left behind, on a header or data the bytes do not hold.
    bool LoadSized(EFile& file, unsigned int size);
    // The definition, the levels and the palette, within `size` bytes.
    bool LoadFromFile(EFile* file, unsigned int size);
    // The memory form: a word that is not read, the definition, then raw
    // levels and the palette, all within `size` bytes.
    bool Load(const unsigned char* data, unsigned int size);
    bool LoadFromMemory(const unsigned char* definition, unsigned int size);
    bool IsSafeToDelete() override;
    void Refresh(EFile* file) override;

    void Attach(ETexture* texture);
    void Deallocate();
    ETexture* GetTexture() const { return mpTexture; }

    // Whether the file stores the levels of such a texture raw (else run-
    // length coded).
    static bool IsRawLevel(int bitsPerPixel, int format);

private:
    // Step 1 to 3 of both loaders: the definition made ready and the
    // texture (re)built for it. False leaves no texture.
    bool Prepare(ETextureDef& def);
    void DescribeName();

    ETexture* mpTexture = nullptr;
    char mName[16] = {};
};

// Decodes runs of (count byte, value of sizeof(T) big-endian bytes) into
// `destination`, value after value with no regard to rows, stopping writing
// at `limit` values but consuming every whole run of the `length` bytes.
// Answers the sum of the counts.
template <typename T>
unsigned int rle_decode(unsigned char* destination, const unsigned char* source, unsigned int length,
                        unsigned int limit);

class ETextureManager : public EResourceManager
{
public:
    unsigned int GetPageSize() override { return 0x20000; }
    QZHeap* GetHeap() override;
    bool CanCache(EResource*) override { return false; }
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;
};

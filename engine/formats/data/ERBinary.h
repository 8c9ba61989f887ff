// An opaque block of bytes whose users interpret it; the object database is
// a compact table image read through ERQuickdata::FixupExQuickdataBin.
#pragma once

#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceFormats.h"

class ERBinary : public EResource
{
    ESTORABLE_DECLARE(ERBinary)

public:
    static constexpr unsigned int kMagic = EFormats::kBinaries.magic;
    static constexpr unsigned int kVersion = EFormats::kBinaries.maxVersion;

    ERBinary() = default;
    ~ERBinary() override;

    // EResource's own Load stays callable beside this one.
    using EResource::Load;
    // Reads the data header and the payload within `size` bytes; a refused
    // header or a payload the bytes do not hold leaves the binary empty.
    bool Load(EFile* file, unsigned int size);
    void Deallocate();

    const unsigned char* GetData() const { return mpData; }
    unsigned int GetSize() const { return mSize; }
    const EQImage& GetImage() const { return mImage; }
    // The compact table image's data, its fix-up list checked once.
    ERQRow FixupExQuickdata();

private:
    unsigned char* mpData = nullptr;
    unsigned int mSize = 0;
    EQImage mImage;
};

class EBinaryManager : public EResourceManager
{
public:
    QZHeap* GetHeap() override;
    bool CanCache(EResource*) override { return false; }
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;
};

extern EBinaryManager _binaryman;
extern ETypeInfo* gpTypeInfo_ERBinary;

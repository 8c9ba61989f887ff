// Sample resources: a DSP-ADPCM sound held whole in the audio heap, loaded by
// the console's audio-sample manager from the "samples" archive.
#pragma once

#include "engine/formats/audio/EAdpcmFormat.h"
#include "engine/resource/EResourceManager.h"

#include <cstddef>
#include <cstdint>
#include <new>

// The 96-byte header at the start of every sample and music resource; its
// fields are the format's (EAdpcmFormat.h).
struct ENgcAdpcmHeader : EAdpcmHeaderFields
{
    static constexpr unsigned int kSize = EAdpcmFormat::kHeaderSize;

    void Parse(const unsigned char (&bytes)[kSize]) { EAdpcmFormat::Read(bytes, *this); }
};

class ERSampledata : public EResource
{
public:
    ERSampledata() = default;
    ~ERSampledata() override;

    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* pointer);

    using EResource::Load;
    // Reads the header; an odd nibble count is rounded up to even.
    bool Load(EFile* file);

    const ENgcAdpcmHeader& GetHeader() const { return mHeader; }
    bool IsLooping() const { return mLoop; }
    // 32-byte aligned in the manager's heap; null when there was no room.
    unsigned char* GetData() const { return mpData; }
    bool HasData() const { return mpData != nullptr; }
    void SetData(unsigned char* data) { mpData = data; }
    void SetLooping(bool loop) { mLoop = loop; }

private:
    ENgcAdpcmHeader mHeader;
    bool mLoop = false;
    ENgcAdpcmHeader* mpSecondHeader = nullptr;
    unsigned char* mpData = nullptr;
    unsigned char* mpSecondData = nullptr;
};

class EAudioSampleManager : public EResourceManager
{
public:
    // Frees up to 25 of the oldest unreferenced samples.
    int MakeSpace();
};

class ENgcAudioSampleManager : public EAudioSampleManager
{
public:
    static constexpr unsigned int kZeroBufferSize = 256;

    ENgcAudioSampleManager();
    bool Init(const char* folder) override;
    void Shutdown() override;
    QZHeap* GetHeap() override;
    bool CanCache(EResource* resource) override;
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;

    // 256 zero bytes that one-shot samples loop into once they end.
    const unsigned char* GetZeroBuffer() const { return mpZeroBuffer; }

private:
    unsigned char* mpZeroBuffer = nullptr;
};

extern ENgcAudioSampleManager _ngcAudioSampleMan;
extern EAudioSampleManager* _pAudiosampleman;

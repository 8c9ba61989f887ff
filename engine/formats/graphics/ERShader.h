// A loaded shader file. A plain shader owns one renderer shader whose passes
// name textures by id; a multi-texture shader's first pass steps through a
// timed sequence of textures; a multi-shader owns no renderer shader but
// shows one of several shader resources by a state value (weather, time of
// day or explicit), switching asynchronously and cross-fading between states
// that share their textures.
#pragma once

#include "engine/formats/graphics/EShader.h"
#include "engine/resource/EResourceTypes.h"

#include <cstdint>

class ERShader;
class ERTexture;
class EShader;
class ERC;
class ETexture;
class EMutex;

struct MultiShaderInfo
{
    int mode = -1;
    float blendTime = 0.0f;
    std::uint8_t stateCount = 0;
    std::uint8_t* stateValues = nullptr;
    std::uint32_t* stateShaderIds = nullptr;

    bool AllocShaderIdLists(int count);
    void DeAlloc();
};

// The starting values of a cross-fade.
struct ShaderInterpolationParams
{
    int passCount = 0;
    float* alphaThresholds = nullptr;
    float* secondFloats = nullptr;
    std::uint8_t* alphaLevels = nullptr;
    EMaterial material;
};

struct ERShaderUpdate
{
    ERShader* shader = nullptr;
    ERShaderUpdate* prev = nullptr;
    ERShaderUpdate* next = nullptr;
};

class ERShader : public EResource
{
    ESTORABLE_DECLARE(ERShader)
    ERESOURCE_MANAGER_ALLOCATED(_shaderman)

public:
    static constexpr unsigned int kMagic = EShaderFormat::kFormat.magic;
    static constexpr unsigned int kMinVersion = EShaderFormat::kFormat.minVersion;
    static constexpr unsigned int kMaxVersion = EShaderFormat::kFormat.maxVersion;
    static constexpr unsigned int kMultiShaderKind = EShaderFormat::kMultiShaderKind;
    static constexpr unsigned int kPlainHeaderSize = EShaderFormat::kPlainHeaderSize;
    static constexpr unsigned int kPassSize = EShaderFormat::kPassSize;

    // State flags.
    static constexpr std::uint32_t kStateMulti = 0x2;
    static constexpr std::uint32_t kStatePending = 0x4;
    static constexpr std::uint32_t kStateBlending = 0x8;
    static constexpr std::uint32_t kStateWeather = 0x10;
    static constexpr std::uint32_t kStateTimeOfDay = 0x20;
    static constexpr std::uint32_t kStateExplicit = 0x40;

    ERShader() = default;
    ~ERShader() override;

    void Load(EFile& file) override;
    // Within `size` bytes from the file's position; false, with nothing
    // built, when the header or the payload does not check out.
    bool LoadSized(EFile& file, unsigned int size);
    void Refresh(EFile* file) override;
    void DelRefSubResources() override;
    void AddRefSubResources() override;
    bool TryIncrementSubResources() override;
    void DetachClone() override {}
    virtual void Update(float dt, int weather, int hour, int minute);

    void Deallocate();

    // Multi-shader state switching; nothing happens on other shaders.
    void SetCurrentShaderForState(unsigned char state);
    void SetShaderASyncForState(int state);
    void UpdateWeatherShader(int weather);
    void UpdateTimeOfDayShader();
    void SetDayNightShaderToClosestTime(int hour, int minute);
    unsigned int GetMultiShaderStateID(int state) const;
    void ChangeCurrentShader(ERShader* shader);
    unsigned char GetTimeState() const;

    static void UpdateAll(float dt, int weather, int hour, int minute);
    static void InitDayNightShaders(int hour, int minute);
    static void SetDefaultShaderState(int state) { m_defaultShaderState = static_cast<std::uint8_t>(state); }
    static int GetUpdateListSize();

    ERShader* Clone(unsigned int id);
    void CreateEShaderForTexture(ETexture* texture);
    void ReplaceTexture(ERTexture* texture, int pass);
    void SwapTexture(ERTexture* texture, int pass);

    // The resource's own renderer shader, else its current state's.
    EShader* GetShader() const;
    // The shader's selection into a context; nothing without a shader.
    void Select(ERC* rc, unsigned int pass);
    void SelectForShadowMask(ERC* rc);
    // Bits of the shader's render flags: blended by vertex alpha, and left
    // out of ray casts.
    bool IsVertexBlendEnabled() const;
    bool ShouldNotIntersectWithRayCast() const;
    bool IsMultiShader() const { return (mStateFlags & kStateMulti) != 0; }
    bool IsStateChangePending() const { return (mStateFlags & kStatePending) != 0; }
    bool IsDayNightShader() const { return (mStateFlags & kStateTimeOfDay) != 0; }
    bool IsBlending() const { return (mStateFlags & kStateBlending) != 0; }
    bool IsMultiTextureShader() const;
    // Bit 0x40000000 of the shader's flag word: a flat lot part of the
    // terrain.
    bool IsFlatLogicalLot() const
    {
        const EShader* shader = GetShader();
        return shader && (shader->GetDef().flags & 0x40000000u) != 0;
    }
    static bool HasCommonTexture(const ERShader* a, const ERShader* b);

    std::uint32_t GetStateFlags() const { return mStateFlags; }
    ERShader* GetCurrentShader() const { return mpCurrent; }
    ERShader* GetIncomingShader() const { return mpIncoming; }
    const MultiShaderInfo& GetMultiShaderInfo() const { return mInfo; }
    unsigned char GetCurrentStateValue() const { return mCurrentStateValue; }
    int GetPassSlots() const { return mPassSlots; }
    ERTexture* GetTexture(int pass) const;
    unsigned int GetTextureId(int pass) const;
    unsigned int GetMultiTextureCount() const { return mMultiTextureCount; }
    ERTexture* GetMultiTexture(int index) const;

private:
    bool DoLoad(EFile& file, unsigned int size, EShaderDef& def);
    // `at` is the payload's offset in the file, for the reason of a refusal.
    bool ParsePlain(const unsigned char* payload, unsigned int size, unsigned int version, EShaderDef& def,
                    EReadReason& reason, unsigned int at);
    bool DoLoadMultiShader(const unsigned char* payload, unsigned int size, EReadReason& reason, unsigned int at);
    bool AllocPassSlots(int count);
    void FreePassSlots();
    void DropPass(EShaderDef& def, int pass);
    // Takes the textures the passes name: true when every one was had.
    bool ReferenceTextures(bool onlyLoaded);
    void JoinUpdateList();
    void LeaveUpdateList();
    void DeallocateIncomingShader();
    void InterpolateShaders(float dt);
    void BlendCurrentShader(float f);
    void FreeParams();
    int FindStateIndex(unsigned char state) const;
    void* AllocArray(unsigned long size);
    void FreeArray(void* pointer);

    EShader* mpShader = nullptr;
    ERShader* mpCurrent = nullptr;
    ERShader* mpIncoming = nullptr;
    ERTexture** mpTextures = nullptr;
    std::uint32_t* mpTextureIds = nullptr;
    int mPassSlots = 0;
    std::uint32_t mMultiTextureCount = 0;
    ERTexture** mpMultiTextures = nullptr;
    std::uint32_t* mpMultiTextureIds = nullptr;
    MultiShaderInfo mInfo;
    std::uint8_t mCurrentStateValue = 0;
    ERShaderUpdate* mpUpdateNode = nullptr;
    std::uint32_t mStateFlags = 0;
    std::uint32_t mPendingId = 0;
    float mBlendElapsed = 0.0f;
    std::uint8_t mCurrentIndex = 0;
    std::uint8_t mPreviousIndex = 0;
    std::uint8_t mHour = 0;
    std::uint8_t mMinute = 0;
    ShaderInterpolationParams* mpParams = nullptr;

    static std::uint8_t m_defaultShaderState;
};

class EShaderManager : public EResourceManager
{
public:
    unsigned int GetPageSize() override { return 0x1000; }
    QZHeap* GetHeap() override;
    bool CanCache(EResource*) override { return false; }
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;
};

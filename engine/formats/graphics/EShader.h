// The renderer's shader: the definition that shader resources fill (material,
// render passes and their textures) and the shader object built from it. The
// renderer may derive its own shader from EShader.
#pragma once

#include "engine/formats/graphics/EShaderFormat.h"

#include <atomic>
#include <cstdint>
#include <vector>

class ETexture;

// The fields a shader file gives and their defaults are the file's
// (EShaderFormat.h); the pointers and the sequence are filled at load.
struct EShaderRenderPassDef : EShaderPassFields
{
    static constexpr std::uint16_t kPassBlend = 0x40;
    static constexpr std::uint8_t kOptionScrolls = 0x40;

    ETexture* texture = nullptr;
    // First pass of a timed texture sequence only: the sequence's textures
    // and its steps (indices into them). Owned by whoever filled the
    // definition.
    ETexture** sequenceTextures = nullptr;
    std::uint8_t* sequence = nullptr;
    std::uint8_t sequenceTextureCount = 0;
    std::uint8_t framesPerImage = 0;
    std::uint16_t sequenceLength = 0;
};

struct EShaderDef : EShaderHeaderFields
{
    static constexpr std::uint32_t kFlagSequence = EShaderFormat::kFlagSequence;
    static constexpr std::uint32_t kFlagStopSequence = 0x02000000;
    static constexpr std::uint32_t kFlagScrolls = 0x80000000;
    static constexpr std::uint32_t kFlagTexGen = 0x08000000;

    std::uint8_t passCount = 1;
    std::vector<EShaderRenderPassDef> passes = std::vector<EShaderRenderPassDef>(1);
};

class EShader
{
public:
    explicit EShader(const EShaderDef& def) : mDef(def) { ++sLiveCount; }
    virtual ~EShader() { --sLiveCount; }
    EShader(const EShader&) = delete;
    EShader& operator=(const EShader&) = delete;

    const EShaderDef& GetDef() const { return mDef; }
    // For values blended in place (the passes' second floats, alpha levels).
    EShaderDef& GetMutableDef() { return mDef; }

    // Out-of-range passes and indices are ignored.
    virtual void SetTexture(ETexture* texture, int pass);
    virtual void SetMultiTexture(ETexture* texture, int index);
    virtual void SetAlphaTestThreshold(float threshold, int pass);
    virtual void SetMaterial(const EMaterial& material);
    // A new shader with a copy of the definition (the same arrays).
    virtual EShader* Clone() const;
    // Advances the texture sequence and the scrolling texture coordinates.
    virtual void Update(float dt);

    int GetSequenceStep() const { return mSequenceStep; }
    // The texture the first pass shows now.
    ETexture* GetCurrentTexture(int pass) const;
    const float* GetScrollOffset(int pass) const;
    int GetMaterialChanges() const { return mMaterialChanges; }
    // Shader objects in existence, for leak checks.
    static int GetLiveCount() { return sLiveCount.load(); }

private:
    EShaderDef mDef;
    int mFrameCount = 0;
    int mSequenceStep = 0;
    int mMaterialChanges = 0;
    std::vector<float> mScrollOffsets;
    static inline std::atomic<int> sLiveCount{0};
};

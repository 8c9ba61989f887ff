// The renderer's shader: the definition that shader resources fill (material,
// render passes and their textures) and the material object built from it,
// with its validity marker, selection cache and texture animations. Shaders
// that scroll or flip through textures sit on one update list that the game
// advances once a frame. The renderer derives its own shader from EShader.
#pragma once

#include "engine/formats/graphics/EShaderFormat.h"
#include "foundation/containers/TLinkedList.h"
#include "foundation/thread/ESyncObject.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

class ETexture;
class ERC;
class EShader;

// The fields a shader file gives and their defaults are the file's
// (EShaderFormat.h); the pointers and the sequence are filled at load.
struct EShaderRenderPassDef : EShaderPassFields
{
    static constexpr std::uint16_t kPassBlend = 0x40;
    static constexpr std::uint8_t kOptionDepthCompare = 0x08;
    static constexpr std::uint8_t kOptionScrolls = 0x40;

    ETexture* texture = nullptr;
    // First pass of a flip-book shader only: its frame textures and the
    // sequence of frame indices. Owned by whoever filled the definition.
    ETexture** sequenceTextures = nullptr;
    std::uint8_t* sequence = nullptr;
    std::uint8_t sequenceTextureCount = 0;
    // Updates each sequence step lasts.
    std::uint8_t framesPerImage = 0;
    std::uint16_t sequenceLength = 0;

    // Blending on and source or destination colour in the A, B or D field.
    bool IsAlphaPass() const;
};

struct EShaderDef : EShaderHeaderFields
{
    static constexpr std::uint32_t kFlagSequence = EShaderFormat::kFlagSequence;
    static constexpr std::uint32_t kFlagStopSequence = 0x02000000;
    static constexpr std::uint32_t kFlagScrolls = 0x80000000;
    static constexpr std::uint32_t kFlagTexGen = 0x08000000;

    std::uint8_t passCount = 1;
    std::vector<EShaderRenderPassDef> passes = std::vector<EShaderRenderPassDef>(1);

    bool IsAlphaShader() const { return !passes.empty() && passes[0].IsAlphaPass(); }
};

// A shader's place on the update list and the texture-coordinate offsets of
// its first three passes.
struct EShaderUpdate
{
    static constexpr int kScrollPasses = 3;

    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* pointer);

    EShader* owner = nullptr;
    float offsets[kScrollPasses][2] = {};
    EShaderUpdate* prev = nullptr;
    EShaderUpdate* next = nullptr;
};

using EShaderUpdateList = TLinkedList<EShaderUpdate, &EShaderUpdate::prev, &EShaderUpdate::next>;

class EShader
{
public:
    static constexpr std::uint32_t kValidMarker = 0x900DBEEF;
    static constexpr std::uint32_t kDestroyedMarker = 0xDEADBEEF;

    // Shaders live in the shader manager's heap.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* pointer);

    EShader();
    // Leaves the update list and the selection cache; the marker then says
    // the shader is gone.
    virtual ~EShader();
    EShader(const EShader&) = delete;
    EShader& operator=(const EShader&) = delete;

    virtual void Select(ERC* rc, unsigned int flags);
    virtual void SelectForShadowMask(ERC* rc);
    // Copies the definition; a scrolling or flip-book shader joins the
    // update list. Always succeeds.
    virtual bool Create(EShaderDef& def);
    virtual void SetSurfaceProperty(std::uint32_t bits);
    virtual void SetSortOffset(std::int16_t offset);
    virtual void ClearSurfaceProperty(std::uint32_t bits);
    // Out-of-range passes and indices are ignored.
    virtual void SetTexture(ETexture* texture, int pass);
    virtual void SetMultiTexture(ETexture* texture, int index);
    virtual void Validate();
    virtual void Reserved10() {}
    virtual void SetAlphaTestThreshold(float threshold, int pass);
    // Called after the material changed.
    virtual void MaterialChanged() {}
    // Advances the flip-book and the scrolling texture coordinates.
    virtual void Update(float dt);
    // A new shader from the device with this definition and frame state;
    // null when the device cannot make one.
    virtual EShader* Clone();

    // Replaces the material.
    void SetMaterial(const EMaterial& material);
    void ClearZTest();

    // The texture a pass shows now: for a flip-book shader the first pass's
    // frame texture, whatever the pass.
    ETexture* GetTexture(int pass) const;
    // The pass's scroll offset (two floats), null without one.
    const float* GetScrollOffset(int pass) const;
    const EShaderDef& GetDef() const { return mDef; }
    // For values blended in place (the passes' second floats, alpha levels).
    EShaderDef& GetMutableDef() { return mDef; }
    bool IsValid() const { return ReadMarker() == kValidMarker; }
    // Read as memory, never cached: it is read through stale pointers.
    std::uint32_t ReadMarker() const { return *static_cast<const volatile std::uint32_t*>(&mValidity); }
    EShaderUpdate* GetShaderUpdate() const { return mpUpdate; }
    bool IsAlphaShader() const { return mDef.IsAlphaShader(); }
    int GetCurrentFrame() const { return mCurrentFrame; }
    int GetSequencePosition() const { return mSequencePosition; }
    int GetStepCounter() const { return mStepCounter; }
    int GetMaterialChanges() const { return mMaterialChanges; }

    void AddToUpdateList();
    void RemoveFromUpdateList();
    // Every listed shader's Update, under the list's mutex.
    static void UpdateAll(float dt);
    // The next Select applies fully.
    static void DirtyShader();
    static int GetUpdateListSize();
    // Shader objects in existence, for leak checks.
    static int GetLiveCount() { return sLiveCount.load(); }

    // The shader selected last; cleared when it is destroyed.
    static EShader* m_gLastShaderSet;

protected:
    EShaderDef mDef;

private:
    std::uint32_t mValidity = kValidMarker;
    EShaderUpdate* mpUpdate = nullptr;
    std::uint8_t mCurrentFrame = 0;
    std::uint8_t mSequencePosition = 0;
    std::uint16_t mStepCounter = 0;
    int mMaterialChanges = 0;

    static EShaderUpdateList m_updateList;
    static EMutex m_updateListMutex;
    static inline std::atomic<int> sLiveCount{0};
};

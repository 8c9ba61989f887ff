// The base of every visual effect: what its creator passes, its matrices,
// its tint, and the flag word that the manager, the owner and the effect
// itself share.
#pragma once

#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

#include <cstdint>

class ERC;

namespace Effects
{

class FastParticleEmitter;

// What walks the active effects; each effect calls the operation of its
// own kind from Accept.
class EffectsVisitor
{
public:
    virtual ~EffectsVisitor() = default;
    // False stops the walk.
    virtual bool Visit(FastParticleEmitter& emitter) = 0;
};

class Effect
{
public:
    // Effect flags.
    static constexpr std::uint32_t kEndless = 0x2;
    static constexpr std::uint32_t kFollowParentOrientation = 0x4;
    static constexpr std::uint32_t kSuspended = 0x10;
    static constexpr std::uint32_t kPlaceByParentTranslation = 0x80;
    static constexpr std::uint32_t kKeepLocalTranslation = 0x100;
    static constexpr std::uint32_t kStopped = 0x200;
    static constexpr std::uint32_t kActive = 0x400;
    static constexpr std::uint32_t kVisible = 0x800;
    static constexpr std::uint32_t kDeleteWhenFinished = 0x1000;
    static constexpr std::uint32_t kFinished = 0x2000;
    static constexpr std::uint32_t kDefaultFlags = 0xD04;

    struct ClientParams
    {
        EMat4 transform;
        // Handed to the order table with the effect.
        std::int16_t orderValue = 0;
        // Where the game sorts the effect for one visit; the owner's.
        EVec3* sortPos = nullptr;
        std::uint8_t foreground = 0;
        std::uint8_t sortByOwnPosition = 0;

        ClientParams() = default;
        ClientParams(const ClientParams& other) = default;
        ClientParams& operator=(const ClientParams& other);
    };

    Effect();
    explicit Effect(const ClientParams& params);
    virtual ~Effect() = default;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    virtual void Update(float dt, EVec3& lightColour) = 0;
    virtual void Render(ERC* rc) = 0;
    virtual void Stop() = 0;
    // The visitor's answer.
    virtual bool Accept(EffectsVisitor& visitor) = 0;

    void DefaultInit();
    // Without kFollowParentOrientation only the translation row (and the
    // fourth column) of m is kept; its rotation becomes the identity.
    void SetParentTransform(const EMat4& m);
    bool GetEffectFlag(std::uint32_t bits) const { return (mFlags & bits) != 0; }
    void SetEffectFlags(std::uint32_t bits, bool on) { mFlags = on ? mFlags | bits : mFlags & ~bits; }
    std::uint32_t GetEffectFlags() const { return mFlags; }
    void SetSortPos(EVec3* position) { mClientParams.sortPos = position; }
    void SetForegroundEffect(bool on) { mClientParams.foreground = on ? 1 : 0; }

    const ClientParams& GetClientParams() const { return mClientParams; }
    const EMat4& GetLocalMatrix() const { return mLocal; }
    const EMat4& GetCombinedMatrix() const { return mCombined; }
    const EMat4& GetParentTransform() const { return mParent; }
    const EVec4& GetTint() const { return mTint; }
    const EVec4& GetTintPosition() const { return mTintPosition; }
    const EVec4& GetPreviousPosition() const { return mPreviousPosition; }
    // The combined matrix's translation, kept where a sorting entry can
    // point at it until the next call.
    const EVec3& GetWorldPos()
    {
        mWorldPos = mCombined.GetRow(3);
        return mWorldPos;
    }

protected:
    ClientParams mClientParams;
    EMat4 mLocal;
    EMat4 mCombined;
    EVec4 mTint{1.0f, 1.0f, 1.0f, 1.0f};
    EVec4 mTintPosition{0.0f, 0.0f, 0.0f, 0.0f};
    EVec4 mPreviousPosition{0.0f, 0.0f, 0.0f, 0.0f};
    EMat4 mParent;
    std::uint32_t mFlags = kDefaultFlags;
    EVec3 mWorldPos;
};

} // namespace Effects

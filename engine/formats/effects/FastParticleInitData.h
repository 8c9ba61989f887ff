// The two parameter blocks of a particle emitter, seen in place in the
// emitter resource's bytes: the emitter block (how, where and how many
// particles are born) and the particle block (how a born particle moves,
// grows and changes colour). The bytes stay as the file has them; every
// field is read through its offset.
#pragma once

#include "engine/formats/effects/EffectsLayout.h"

#include <cstdint>

namespace Effects
{

// Gives typed access to the two parameter blocks of a particle emitter without unpacking them: a
// view holds one pointer, and each field getter turns the big-endian bytes at its offset into a
// value on the spot. Both classes are built alike, with Float, Vec3 and, for particles, Vec4 as
// the readers behind most named getters, beside direct reads for integers and single bytes.
// Nothing is cached, so views over one block agree at any moment. REffectsEmitter owns such blocks
// and hands out the pointers that a view takes.
class FastParticleEmitterInitData
{
public:
    // No getter compares its offset with this size, so the caller has to supply a whole block.
    // REffectsEmitter::Load does so by leaving zeros behind a short payload.
    static constexpr unsigned int kSize = EffectsLayout::kEmitterBlockSize;

    // Keeps the pointer only: nothing is copied or freed, so the view must be dropped once the
    // block goes, as it does on REffectsEmitter::Refresh. Null can be stored and tested through
    // GetBytes, but the field getters read through it.
    explicit FastParticleEmitterInitData(std::uint8_t* bytes) : mpBytes(bytes) {}
    std::uint8_t* GetBytes() const { return mpBytes; }

    // `at` counts from the start of this block, not from the start of a larger buffer that may
    // hold it.
    float Float(unsigned int at) const { return ReadF32BE(mpBytes + at); }
    EVec3 Vec3(unsigned int at) const { return EffectsLayout::ReadVec3BE(mpBytes + at); }

    float Lifetime() const { return Float(EffectsLayout::Emitter::kLifetime); }
    float BurstInterval() const { return Float(EffectsLayout::Emitter::kBurstInterval); }
    float Duration() const { return Float(EffectsLayout::Emitter::kDuration); }
    float Radius() const { return Float(EffectsLayout::Emitter::kRadius); }
    float AngleA() const { return Float(EffectsLayout::Emitter::kAngleA); }
    float AngleB() const { return Float(EffectsLayout::Emitter::kAngleB); }
    float AngleC() const { return Float(EffectsLayout::Emitter::kAngleC); }
    float RateA() const { return Float(EffectsLayout::Emitter::kRateA); }
    float RateB() const { return Float(EffectsLayout::Emitter::kRateB); }
    // Signed 16 bits: the bytes FF FF give -1, not 65535, so a caller should compare such counts
    // as signed numbers.
    std::int16_t EmissionLimit() const { return ReadS16BE(mpBytes + EffectsLayout::Emitter::kEmissionLimit); }
    std::int16_t MaxLive() const { return ReadS16BE(mpBytes + EffectsLayout::Emitter::kMaxLive); }
    // These bits come from the file and are separate from REffectsEmitter::GetFlags, which tells
    // the state of the loaded resource.
    std::uint32_t Flags() const { return ReadU32BE(mpBytes + EffectsLayout::Emitter::kFlags); }
    std::uint32_t Flags2() const { return ReadU32BE(mpBytes + EffectsLayout::Emitter::kFlags2); }
    float KillTime() const { return Float(EffectsLayout::Emitter::kKillTime); }
    std::int16_t PerBurst() const { return ReadS16BE(mpBytes + EffectsLayout::Emitter::kPerBurst); }
    std::int16_t RandomExtra() const { return ReadS16BE(mpBytes + EffectsLayout::Emitter::kRandomExtra); }
    EVec3 Offset() const { return Vec3(EffectsLayout::Emitter::kOffset); }
    float JitterBase() const { return Float(EffectsLayout::Emitter::kJitterBase); }
    float LastFramePeriod() const { return Float(EffectsLayout::Emitter::kLastFramePeriod); }
    float LastFrameRate() const { return Float(EffectsLayout::Emitter::kLastFrameRate); }
    float GrowthRate() const { return Float(EffectsLayout::Emitter::kGrowthRate); }
    float GrowthDuration() const { return Float(EffectsLayout::Emitter::kGrowthDuration); }
    std::uint8_t Mirror() const { return mpBytes[EffectsLayout::Emitter::kMirror]; }
    std::uint8_t AlphaTest() const { return mpBytes[EffectsLayout::Emitter::kAlphaTest]; }
    // Writes into the block itself, so other views of it see the new value, and it lasts until the
    // owner loads its bytes anew.
    void SetAlphaTest(std::uint8_t value) { mpBytes[EffectsLayout::Emitter::kAlphaTest] = value; }
    // Zero stands for no texture: REffectsEmitter::AddRefSubResources then asks the texture
    // manager for nothing.
    std::uint32_t TextureId() const { return ReadU32BE(mpBytes + EffectsLayout::Emitter::kTextureId); }
    float StartDelay() const { return Float(EffectsLayout::Emitter::kStartDelay); }
    // Reads 0 for version 2 data, since REffectsEmitter::Load clears the block from this offset to
    // its end.
    float CameraPull() const { return Float(EffectsLayout::Emitter::kCameraPull); }
    float Spin() const { return Float(EffectsLayout::Emitter::kSpin); }
    float StartSize() const { return Float(EffectsLayout::Emitter::kStartSize); }
    float StartSizeVariation() const { return Float(EffectsLayout::Emitter::kStartSizeVariation); }
    float Speed() const { return Float(EffectsLayout::Emitter::kSpeed); }
    float SpeedVariation() const { return Float(EffectsLayout::Emitter::kSpeedVariation); }
    float RadiusVariation() const { return Float(EffectsLayout::Emitter::kRadiusVariation); }
    float ElevationBase() const { return Float(EffectsLayout::Emitter::kElevationBase); }
    float ElevationRange() const { return Float(EffectsLayout::Emitter::kElevationRange); }
    EVec3 Volume() const { return Vec3(EffectsLayout::Emitter::kVolume); }
    float AlphaRateVariation() const { return Float(EffectsLayout::Emitter::kAlphaRateVariation); }
    float BaseAngle() const { return Float(EffectsLayout::Emitter::kBaseAngle); }
    float AzimuthRange() const { return Float(EffectsLayout::Emitter::kAzimuthRange); }
    float AngleVariation() const { return Float(EffectsLayout::Emitter::kAngleVariation); }
    EVec3 TintA() const { return Vec3(EffectsLayout::Emitter::kTintA); }
    EVec3 TintB() const { return Vec3(EffectsLayout::Emitter::kTintB); }
    float Inheritance() const { return Float(EffectsLayout::Emitter::kInheritance); }

private:
    std::uint8_t* mpBytes;
};

// The view of the particle block, which REffectsEmitter keeps at the very start of its buffer. The
// emitter block has offsets of its own, so a pointer to one block must not be given to the view of
// the other.
class FastParticleParticleInitData
{
public:
    // In current data this is also the distance from the start of the buffer to the emitter block.
    static constexpr unsigned int kSize = EffectsLayout::kParticleBlockSize;

    explicit FastParticleParticleInitData(std::uint8_t* bytes) : mpBytes(bytes) {}
    std::uint8_t* GetBytes() const { return mpBytes; }

    float Float(unsigned int at) const { return ReadF32BE(mpBytes + at); }
    EVec3 Vec3(unsigned int at) const { return EffectsLayout::ReadVec3BE(mpBytes + at); }
    // Takes four floats in a row, 16 bytes in all, so `at` may be at most kSize - 16. With `at` =
    // 32 the parts come from offsets 32, 36, 40 and 44.
    EVec4 Vec4(unsigned int at) const
    {
        return {ReadF32BE(mpBytes + at), ReadF32BE(mpBytes + at + 4), ReadF32BE(mpBytes + at + 8),
                ReadF32BE(mpBytes + at + 12)};
    }
    EVec3 Drift() const { return Vec3(EffectsLayout::Particle::kDrift); }
    // The w of the colour rate.
    float BaseAlphaRate() const { return Float(EffectsLayout::Particle::kColourRate + 12); }
    float PhaseScale() const { return Float(EffectsLayout::Particle::kPhaseScale); }
    EVec4 ColourRate() const { return Vec4(EffectsLayout::Particle::kColourRate); }
    EVec4 ColourMin() const { return Vec4(EffectsLayout::Particle::kColourMin); }
    EVec4 ColourMax() const { return Vec4(EffectsLayout::Particle::kColourMax); }
    EVec4 StartColour() const { return Vec4(EffectsLayout::Particle::kStartColour); }
    float PivotX() const { return Float(EffectsLayout::Particle::kPivotX); }
    float PivotY() const { return Float(EffectsLayout::Particle::kPivotY); }
    float SpinTimeLimit() const { return Float(EffectsLayout::Particle::kSpinTimeLimit); }
    float SpinDamping() const { return Float(EffectsLayout::Particle::kSpinDamping); }
    float Drag() const { return Float(EffectsLayout::Particle::kDrag); }
    float MaxSize() const { return Float(EffectsLayout::Particle::kMaxSize); }
    float Growth() const { return Float(EffectsLayout::Particle::kGrowth); }
    float DragDistance() const { return Float(EffectsLayout::Particle::kDragDistance); }
    float FlipRateU() const { return Float(EffectsLayout::Particle::kFlipRateU); }
    float FlipRateV() const { return Float(EffectsLayout::Particle::kFlipRateV); }
    float AlphaRampRate() const { return Float(EffectsLayout::Particle::kAlphaRampRate); }
    float AlphaRampBase() const { return Float(EffectsLayout::Particle::kAlphaRampBase); }
    // The frame counts are floats in the block, unlike the emitter's 16-bit counts.
    float FrameCountU() const { return Float(EffectsLayout::Particle::kFrameCountU); }
    float FrameCountV() const { return Float(EffectsLayout::Particle::kFrameCountV); }
    float FrameWidthU() const { return Float(EffectsLayout::Particle::kFrameWidthU); }
    float FrameHeightV() const { return Float(EffectsLayout::Particle::kFrameHeightV); }

private:
    std::uint8_t* mpBytes;
};

} // namespace Effects

// The layouts of the four effect resource files: the attachment nodes, the
// emitter's two parameter blocks (and the old emitter block they are
// converted from), the sequencer's empty payload and the particle
// description. The readers, the writers of tools/ and the dumper all take
// their offsets and sizes from here. Everything is big-endian on disc and the
// blocks are kept as their file bytes; the views below read and write them
// in place.
#pragma once

#include "foundation/io/ByteOrder.h"
#include "foundation/math/EVector.h"

#include <cstdint>

namespace EffectsLayout
{

// 'EATC' version 3: 8-byte nodes.
inline constexpr unsigned int kNodeSize = 8;
inline constexpr unsigned int kNodeTypeAt = 0;
inline constexpr unsigned int kNodeSecondByteAt = 1;
inline constexpr unsigned int kNodeOrderValueAt = 2;
inline constexpr unsigned int kNodeEmitterIdAt = 4;
// 'EATC' version 1: 32-byte records; only these fields are carried over.
inline constexpr unsigned int kNodeV1Size = 32;
inline constexpr unsigned int kNodeV1TypeAt = 12;
inline constexpr unsigned int kNodeV1SecondByteAt = 13;
inline constexpr unsigned int kNodeV1EmitterIdAt = 28;
inline constexpr unsigned int kAttachmentOldVersion = 1;

// 'EEMT': the particle block, then the emitter block.
inline constexpr unsigned int kParticleBlockSize = 144;
inline constexpr unsigned int kEmitterBlockSize = 208;
// Version 2 data ends before the camera pull.
inline constexpr unsigned int kEmitterPayloadV2Size = 336;
inline constexpr unsigned int kEmitterBufferSize = kParticleBlockSize + kEmitterBlockSize;
inline constexpr unsigned int kEmitterOldVersion = 1;
inline constexpr unsigned int kEmitterV1BlockSize = 196;
inline constexpr unsigned int kEmitterV1PayloadSize = kParticleBlockSize + kEmitterV1BlockSize;

// A run of bytes the old emitter block moves to a new place.
struct EmitterV1Run
{
    std::uint8_t from;
    std::uint8_t to;
    std::uint8_t size;
};
inline constexpr EmitterV1Run kEmitterV1Runs[] = {
    {0x00, 0x00, 0x5C}, // lifetime through the volume half-extents
    {0x60, 0x5C, 4},    // kill time
    {0x64, 0x60, 2},    // particles per burst
    {0x66, 0x62, 2},    // random extra particles
    {0x68, 0x64, 4},    // alpha-rate variation
    {0x6C, 0x68, 4},    // base particle angle
    {0x70, 0x70, 12},   // position offset
    {0x7C, 0x6C, 4},    // azimuth range
    {0x80, 0x80, 12},   // tint A
    {0x8C, 0x7C, 4},    // particle-angle variation
    {0x90, 0x90, 12},   // tint B
    {0x9C, 0x8C, 4},    // burst-interval jitter base
    {0xA0, 0x9C, 4},    // tint B's fourth value
    {0xA4, 0xB0, 4},    // velocity inheritance
    {0xAD, 0xB4, 1},    // mirror
    {0xAE, 0xB5, 1},    // alpha test
    {0xB0, 0xA0, 4},    // last-frame period
    {0xB4, 0xA4, 4},    // last-frame rate
    {0xB8, 0xA8, 4},    // radius growth rate
    {0xBC, 0xAC, 4},    // radius growth duration
    {0xC0, 0xB8, 4},    // texture id
};

// The emitter block's fields.
namespace Emitter
{
inline constexpr unsigned int kLifetime = 0x00;
inline constexpr unsigned int kSpin = 0x04;
inline constexpr unsigned int kStartSize = 0x08;
inline constexpr unsigned int kStartSizeVariation = 0x0C;
inline constexpr unsigned int kBurstInterval = 0x10;
inline constexpr unsigned int kDuration = 0x14;
inline constexpr unsigned int kSpeed = 0x18;
inline constexpr unsigned int kSpeedVariation = 0x1C;
inline constexpr unsigned int kRadius = 0x20;
inline constexpr unsigned int kRadiusVariation = 0x24;
inline constexpr unsigned int kElevationBase = 0x28;
inline constexpr unsigned int kElevationRange = 0x2C;
inline constexpr unsigned int kAngleA = 0x30;
inline constexpr unsigned int kAngleB = 0x34;
inline constexpr unsigned int kAngleC = 0x38;
inline constexpr unsigned int kRateA = 0x3C;
inline constexpr unsigned int kRateB = 0x40;
inline constexpr unsigned int kEmissionLimit = 0x44;
inline constexpr unsigned int kMaxLive = 0x46;
inline constexpr unsigned int kFlags = 0x48;
inline constexpr unsigned int kFlags2 = 0x4C;
inline constexpr unsigned int kVolume = 0x50;
inline constexpr unsigned int kKillTime = 0x5C;
inline constexpr unsigned int kPerBurst = 0x60;
inline constexpr unsigned int kRandomExtra = 0x62;
inline constexpr unsigned int kAlphaRateVariation = 0x64;
inline constexpr unsigned int kBaseAngle = 0x68;
inline constexpr unsigned int kAzimuthRange = 0x6C;
inline constexpr unsigned int kOffset = 0x70;
inline constexpr unsigned int kAngleVariation = 0x7C;
inline constexpr unsigned int kTintA = 0x80;
inline constexpr unsigned int kJitterBase = 0x8C;
inline constexpr unsigned int kTintB = 0x90;
inline constexpr unsigned int kLastFramePeriod = 0xA0;
inline constexpr unsigned int kLastFrameRate = 0xA4;
inline constexpr unsigned int kGrowthRate = 0xA8;
inline constexpr unsigned int kGrowthDuration = 0xAC;
inline constexpr unsigned int kInheritance = 0xB0;
inline constexpr unsigned int kMirror = 0xB4;
inline constexpr unsigned int kAlphaTest = 0xB5;
inline constexpr unsigned int kTextureId = 0xB8;
inline constexpr unsigned int kStartDelay = 0xBC;
inline constexpr unsigned int kCameraPull = 0xC0;
} // namespace Emitter

// The particle block's fields.
namespace Particle
{
inline constexpr unsigned int kDrift = 0x00;
inline constexpr unsigned int kPhaseScale = 0x0C;
inline constexpr unsigned int kColourRate = 0x10;
inline constexpr unsigned int kColourMin = 0x20;
inline constexpr unsigned int kColourMax = 0x30;
inline constexpr unsigned int kStartColour = 0x40;
inline constexpr unsigned int kPivotX = 0x50;
inline constexpr unsigned int kPivotY = 0x54;
inline constexpr unsigned int kSpinTimeLimit = 0x58;
inline constexpr unsigned int kSpinDamping = 0x5C;
inline constexpr unsigned int kDrag = 0x60;
inline constexpr unsigned int kMaxSize = 0x64;
inline constexpr unsigned int kGrowth = 0x68;
inline constexpr unsigned int kDragDistance = 0x6C;
inline constexpr unsigned int kFlipRateU = 0x70;
inline constexpr unsigned int kFlipRateV = 0x74;
inline constexpr unsigned int kAlphaRampRate = 0x78;
inline constexpr unsigned int kAlphaRampBase = 0x7C;
inline constexpr unsigned int kFrameCountU = 0x80;
inline constexpr unsigned int kFrameCountV = 0x84;
inline constexpr unsigned int kFrameWidthU = 0x88;
inline constexpr unsigned int kFrameHeightV = 0x8C;
} // namespace Particle

// The blocks' fields by name, for the text the writers compile and the
// dumper prints.
enum class FieldKind : std::uint8_t
{
    kF32,
    kS16,
    kU32,
    kU8,
    kVec3,
    kVec4,
};

struct Field
{
    const char* name;
    std::uint16_t at;
    FieldKind kind;
};

inline constexpr Field kEmitterFields[] = {
    {"lifetime", Emitter::kLifetime, FieldKind::kF32},
    {"spin", Emitter::kSpin, FieldKind::kF32},
    {"start_size", Emitter::kStartSize, FieldKind::kF32},
    {"start_size_variation", Emitter::kStartSizeVariation, FieldKind::kF32},
    {"interval", Emitter::kBurstInterval, FieldKind::kF32},
    {"duration", Emitter::kDuration, FieldKind::kF32},
    {"speed", Emitter::kSpeed, FieldKind::kF32},
    {"speed_variation", Emitter::kSpeedVariation, FieldKind::kF32},
    {"radius", Emitter::kRadius, FieldKind::kF32},
    {"radius_variation", Emitter::kRadiusVariation, FieldKind::kF32},
    {"elevation_base", Emitter::kElevationBase, FieldKind::kF32},
    {"elevation_range", Emitter::kElevationRange, FieldKind::kF32},
    {"angle_a", Emitter::kAngleA, FieldKind::kF32},
    {"angle_b", Emitter::kAngleB, FieldKind::kF32},
    {"angle_c", Emitter::kAngleC, FieldKind::kF32},
    {"rate_a", Emitter::kRateA, FieldKind::kF32},
    {"rate_b", Emitter::kRateB, FieldKind::kF32},
    {"limit", Emitter::kEmissionLimit, FieldKind::kS16},
    {"max_live", Emitter::kMaxLive, FieldKind::kS16},
    {"flags", Emitter::kFlags, FieldKind::kU32},
    {"flags2", Emitter::kFlags2, FieldKind::kU32},
    {"volume", Emitter::kVolume, FieldKind::kVec3},
    {"kill_time", Emitter::kKillTime, FieldKind::kF32},
    {"per_burst", Emitter::kPerBurst, FieldKind::kS16},
    {"random_extra", Emitter::kRandomExtra, FieldKind::kS16},
    {"alpha_rate_variation", Emitter::kAlphaRateVariation, FieldKind::kF32},
    {"base_angle", Emitter::kBaseAngle, FieldKind::kF32},
    {"azimuth_range", Emitter::kAzimuthRange, FieldKind::kF32},
    {"offset", Emitter::kOffset, FieldKind::kVec3},
    {"angle_variation", Emitter::kAngleVariation, FieldKind::kF32},
    {"tint_a", Emitter::kTintA, FieldKind::kVec3},
    {"jitter_base", Emitter::kJitterBase, FieldKind::kF32},
    {"tint_b", Emitter::kTintB, FieldKind::kVec4},
    {"last_frame_period", Emitter::kLastFramePeriod, FieldKind::kF32},
    {"last_frame_rate", Emitter::kLastFrameRate, FieldKind::kF32},
    {"growth_rate", Emitter::kGrowthRate, FieldKind::kF32},
    {"growth_duration", Emitter::kGrowthDuration, FieldKind::kF32},
    {"inheritance", Emitter::kInheritance, FieldKind::kF32},
    {"mirror", Emitter::kMirror, FieldKind::kU8},
    {"alpha_test", Emitter::kAlphaTest, FieldKind::kU8},
    {"texture", Emitter::kTextureId, FieldKind::kU32},
    {"start_delay", Emitter::kStartDelay, FieldKind::kF32},
    {"camera_pull", Emitter::kCameraPull, FieldKind::kF32},
};

inline constexpr Field kParticleFields[] = {
    {"drift", Particle::kDrift, FieldKind::kVec3},
    {"phase_scale", Particle::kPhaseScale, FieldKind::kF32},
    {"colour_rate", Particle::kColourRate, FieldKind::kVec4},
    {"colour_min", Particle::kColourMin, FieldKind::kVec4},
    {"colour_max", Particle::kColourMax, FieldKind::kVec4},
    {"start_colour", Particle::kStartColour, FieldKind::kVec4},
    {"pivot_x", Particle::kPivotX, FieldKind::kF32},
    {"pivot_y", Particle::kPivotY, FieldKind::kF32},
    {"spin_time_limit", Particle::kSpinTimeLimit, FieldKind::kF32},
    {"spin_damping", Particle::kSpinDamping, FieldKind::kF32},
    {"drag", Particle::kDrag, FieldKind::kF32},
    {"max_size", Particle::kMaxSize, FieldKind::kF32},
    {"growth", Particle::kGrowth, FieldKind::kF32},
    {"drag_distance", Particle::kDragDistance, FieldKind::kF32},
    {"flip_rate_u", Particle::kFlipRateU, FieldKind::kF32},
    {"flip_rate_v", Particle::kFlipRateV, FieldKind::kF32},
    {"alpha_ramp_rate", Particle::kAlphaRampRate, FieldKind::kF32},
    {"alpha_ramp_base", Particle::kAlphaRampBase, FieldKind::kF32},
    {"frame_count_u", Particle::kFrameCountU, FieldKind::kF32},
    {"frame_count_v", Particle::kFrameCountV, FieldKind::kF32},
    {"frame_width_u", Particle::kFrameWidthU, FieldKind::kF32},
    {"frame_height_v", Particle::kFrameHeightV, FieldKind::kF32},
};

// 'PART': the particle description.
inline constexpr unsigned int kDescriptionSize = 1420;
inline constexpr unsigned int kIdTextAt = 0xDC;
inline constexpr unsigned int kIdTextSize = 132;
inline constexpr unsigned int kDescriptionFlagsAt = 0x108;
inline constexpr unsigned int kModelCountAt = 0x168;
inline constexpr unsigned int kSlotsAt = 0x16C;
inline constexpr unsigned int kSlotSize = 132;
inline constexpr unsigned int kMaxModels = 8;
inline constexpr std::uint32_t kOneModel = 0x200000;
inline constexpr std::uint32_t kSeveralModels = 0x2000000;
// The legacy form: a 20-byte head whose last word is the size of the rest (a
// zero-terminated text, then the description).
inline constexpr unsigned int kLegacyHeadSize = 20;
inline constexpr unsigned int kLegacySizeAt = 16;

inline constexpr unsigned int SlotAt(unsigned int slot)
{
    return kSlotsAt + slot * kSlotSize;
}
static_assert(SlotAt(kMaxModels) == kDescriptionSize, "the slots end the description");

inline EVec3 ReadVec3BE(const std::uint8_t* at)
{
    return {ReadF32BE(at), ReadF32BE(at + 4), ReadF32BE(at + 8)};
}

inline void WriteVec3BE(std::uint8_t* at, const EVec3& v)
{
    WriteF32BE(at, v.x);
    WriteF32BE(at + 4, v.y);
    WriteF32BE(at + 8, v.z);
}

} // namespace EffectsLayout

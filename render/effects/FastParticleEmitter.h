// The one concrete effect: a particle emitter driven by the two parameter
// blocks of an emitter resource. Particles live in packets of 16 from one
// global pool; an emitter holds enough packets for its maximum of live
// particles and uses them as a ring, oldest first.
#pragma once

#include "engine/formats/effects/FastParticleInitData.h"
#include "foundation/memory/FastAllocPool.h"
#include "render/effects/Effect.h"

#include <cstdint>

class EResource;
class EShader;
class REffectsEmitter;

namespace Effects
{

struct FastParticleState
{
    EVec3 position;
    float angle;
    EVec3 velocity;
    float spin;
};

inline constexpr int kParticlesPerPacket = 16;

struct FastParticlePacket
{
    float age[kParticlesPerPacket];
    float startSize[kParticlesPerPacket];
    float alphaRate[kParticlesPerPacket];
    FastParticleState states[kParticlesPerPacket];
    // Red, green and blue multipliers in sixteenths (5 bits each), bit 15
    // the mirror.
    std::uint16_t tint[kParticlesPerPacket];
};
static_assert(sizeof(FastParticlePacket) == 736, "a packet is 736 bytes");

inline constexpr unsigned int kFastParticlePackets = 695;
extern FastAllocPool gFastParticlePacketsPool;
// The drawing arrays every emitter shares: 64 quads of four vertices. The
// vertices' fourth float is 1. A colour is the word 0xRRGGBBAA kept in the
// console's byte order (red first in memory), as the context reads colour
// bytes.
inline constexpr int kVertArraySize = 256;
inline constexpr int kQuadsPerBatch = kVertArraySize / 4;
extern EVec4 s_vertArray[kVertArraySize];
extern float s_texCoordArray[kVertArraySize][2];
extern std::uint32_t s_colorArray[kVertArraySize];
extern int s_renderBufferIndex;

// One draw's scratch: the current particle's texture rectangle and the quads
// written so far.
struct FastParticleQuad
{
    float ua = 0.0f;
    float ub = 1.0f;
    float va = 0.0f;
    float vb = 1.0f;
    int count = 0;
};

// The table-free sine and cosine of the drawing: 1024 steps a turn, a
// two-term polynomial inside each quarter.
void FastSinCos(float angle, float& s, float& c);

class FastParticleEmitter : public Effect
{
public:
    // Emitter state flags.
    static constexpr std::uint32_t kStateSingleBurst = 0x4;
    static constexpr std::uint32_t kStateEmitted = 0x10;
    static constexpr std::uint32_t kStateSuspended = 0x800;
    static constexpr std::uint32_t kStateFinished = 0x8000;
    static constexpr std::uint32_t kStateTintSampled = 0x10000;

    // Emitter block flags this part of the emitter reads.
    static constexpr std::uint32_t kDieOnLastFrame = 0x40;
    static constexpr std::uint32_t kBlend48 = 0x80;
    static constexpr std::uint32_t kBlend81 = 0x100;
    static constexpr std::uint32_t kKeepFirstParticle = 0x1000;
    static constexpr std::uint32_t kClearKeepTranslation = 0x2000;
    static constexpr std::uint32_t kClearFollowOrientation = 0x8000;
    static constexpr std::uint32_t kJitteredInterval = 0x40000;
    static constexpr std::uint32_t kSetPlaceByTranslation = 0x80000;
    static constexpr std::uint32_t kPreRoll = 0x100000;
    static constexpr std::uint32_t kRandomAngle = 0x1;
    static constexpr std::uint32_t kRandomSpin = 0x2;
    static constexpr std::uint32_t kRandomSize = 0x4;
    static constexpr std::uint32_t kRandomSpeed = 0x8;
    static constexpr std::uint32_t kRadiusSqrt = 0x10;
    static constexpr std::uint32_t kRandomRadius = 0x20;
    static constexpr std::uint32_t kVolumeEmission = 0x200;
    static constexpr std::uint32_t kEllipsoid = 0x400;
    static constexpr std::uint32_t kFilledEllipsoid = 0x800;
    static constexpr std::uint32_t kFaceMotion = 0x4000;
    static constexpr std::uint32_t kHollowVolume = 0x10000;
    static constexpr std::uint32_t kGradient = 0x20000;
    static constexpr std::uint32_t kRandomAlphaRate = 0x200000;
    static constexpr std::uint32_t kOneSidedSpin = 0x400000;
    static constexpr std::uint32_t kTintFromTerrain = 0x800000;
    static constexpr std::uint32_t kRandomTint = 0x1000000;
    static constexpr std::uint32_t kAngleAroundBase = 0x4000000;
    static constexpr std::uint32_t kRandomGreyTint = 0x8000000;
    static constexpr std::uint32_t kRandomPhase = 0x20000000;
    static constexpr std::uint32_t kWorldSpace = 0x40000000;
    // The flags under which a particle's tint word is read.
    static constexpr std::uint32_t kTintModes = kGradient | kTintFromTerrain | kRandomTint | kRandomGreyTint;
    // flags2.
    static constexpr std::uint32_t kNoDepthTest = 0x1;
    static constexpr std::uint32_t kRing = 0x2;
    static constexpr std::uint32_t kBirthAgeZero = 0x4;
    static constexpr std::uint32_t kStencil = 0x8;
    static constexpr std::uint32_t kRandomElevation = 0x40;
    static constexpr std::uint32_t kAzimuthByIndex = 0x2000;
    static constexpr std::uint32_t kElevationByIndex = 0x4000;
    static constexpr std::uint32_t kEvenSpread = 0x8000;
    static constexpr std::uint32_t kFlatQuads = 0x80000;
    static constexpr std::uint32_t kEmitterQuads = 0x100000;
    static constexpr std::uint32_t kShaderPass10 = 0x10000000;
    static constexpr std::uint32_t kInheritVelocity = 0x40000000;
    static constexpr std::uint32_t kRotating = 0x80000000;

    static constexpr float kUnusedSlotAngle = 1024.0f;

    // The pool of packets and the drawing arrays, once.
    static bool InitParticlePool();
    static void InitPlatform();
    static bool InitModule();

    FastParticleEmitter();
    explicit FastParticleEmitter(const ClientParams& params);
    ~FastParticleEmitter() override;

    // False when the resource lacks a block or no packet can be had.
    bool Init(REffectsEmitter& resource);
    void Update(float dt, EVec3& lightColour) override;
    // DoSimulationAndRender: every live particle's state from its age, as
    // quads in batches of 64.
    void Render(ERC* rc) override;
    void DoSimulationAndRender(ERC* rc);
    void RenderQuad(ERC* rc, FastParticleQuad& quad, float angle, EVec4& colour, float size, EVec4& position,
                    const FastParticleParticleInitData& p, const EMat4& basis);
    void Stop() override;
    bool Accept(EffectsVisitor& visitor) override;

    // The interval used, or 0 when nothing can be emitted; `added` the
    // number born.
    float UpdateBurst(int live, float birthAge, int* added, EVec3& lightColour);
    int AddBurst(int count, float birthAge, EVec3& lightColour);
    void ComputeDispersionPositionAndVelocity(FastParticleState* state, float indexFraction, float countInverse,
                                              float birthAge);
    // Fills a new emitter as if it had been running.
    void PreRollParticles();
    void SuspendBurst();
    void RotateEmitter(float dt);
    void ComputeCombinedMatrix();
    float DieOnLastFrame_Lifetime(const FastParticlePacket* packet, unsigned int slot) const;
    bool AllocateParticlePackets(int count);
    void FreeParticlePackets();
    void SetAlphaScale(float scale) { mAlphaScale = scale; }
    void SetEmissionMultiplier(float multiplier) { mEmissionMultiplier = multiplier; }

    std::uint32_t GetStateFlags() const { return mState; }
    float GetAlphaScale() const { return mAlphaScale; }
    float GetAge() const { return mAge; }
    float GetBurstTimer() const { return mBurstTimer; }
    float GetBurstInterval() const { return mBurstInterval; }
    float GetRadius() const { return mRadius; }
    float GetLastFrameTime() const { return mLastFrameTime; }
    float GetCameraPull() const { return mCameraPull; }
    int GetEmitted() const { return mEmitted; }
    int GetDied() const { return mDied; }
    int GetPacketCount() const { return mPacketCount; }
    int GetCapacity() const { return mCapacity; }
    int GetLiveCount() const { return mLive; }
    int GetOldest() const { return mOldest; }
    FastParticlePacket* GetPacket(int i) const { return i >= 0 && i < mPacketCount ? mpPackets[i] : nullptr; }
    REffectsEmitter* GetResource() const { return mpResource; }
    EShader* GetShader() const { return mpShader; }

private:
    void SharedInitPart1();
    bool SharedInitPart2();
    void MakeShader();
    FastParticleEmitterInitData Emitter() const { return FastParticleEmitterInitData(mpEmitterBlock); }

    std::uint32_t mState = 0;
    float mAlphaScale = 1.0f;
    float mLastFrameTime = 0.0f;
    float mBurstTimer = 0.0f;
    float mAge = 0.0f;
    int mEmitted = 0;
    int mDied = 0;
    std::int16_t mPacketCount = 0;
    std::int16_t mCapacity = 0;
    float mAngleA = 0.0f;
    float mAngleB = 0.0f;
    float mBurstInterval = 0.0f;
    float mEmissionMultiplier = 1.0f;
    float mRadius = 0.0f;
    float mGrowthRate = 0.0f;
    std::uint8_t* mpEmitterBlock = nullptr;
    std::uint8_t* mpParticleBlock = nullptr;
    EResource* mpTexture = nullptr;
    std::uint16_t mLive = 0;
    std::uint16_t mOldest = 0;
    FastParticlePacket** mpPackets = nullptr;
    REffectsEmitter* mpResource = nullptr;
    float mCameraPull = 0.0f;
    EShader* mpShader = nullptr;
};

} // namespace Effects

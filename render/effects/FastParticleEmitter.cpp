/*
 * Runs an emitter from its resource to its end: Init takes a reference, the blocks and the
 * texture, borrows packets from the shared pool and builds the shader, and Update then ages,
 * removes and emits particles. The packets form one ring of slots in which mOldest and mLive mark
 * the live run. mState keeps the emitter's own progress, while effect flags talk to the client and
 * the manager. InitModule has to run before the first Init, which fails on a pool without blocks.
 */
#include "render/effects/FastParticleEmitter.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/effects/REffects.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/formats/graphics/EShader.h"
#include "foundation/memory/QZHeap.h"
#include "render/effects/EffectsMath.h"
#include "render/effects/EffectsRandom.h"
#include "render/window/E3DWindow.h"
#include "render/window/EWindow.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <new>

namespace Effects
{

FastAllocPool gFastParticlePacketsPool;
EVec4 s_vertArray[kVertArraySize];
float s_texCoordArray[kVertArraySize][2];
std::uint32_t s_colorArray[kVertArraySize];
int s_renderBufferIndex = 0;

namespace
{

void* sPoolMemory = nullptr;

// The terrain is not coloured yet: every emitter samples white.
EVec4 SetTerrainColor(const EVec3&)
{
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

EVec3 Translation(const EMat4& m)
{
    return m.GetRow(3);
}

} // namespace

bool FastParticleEmitter::InitParticlePool()
{
    // The pointer also records that the pool exists; building it again would leave emitters
    // holding packets from the old memory.
    if (sPoolMemory)
        return true;
    const unsigned long size = static_cast<unsigned long>(kFastParticlePackets) * sizeof(FastParticlePacket);
    sPoolMemory = MainHeap()->MallocAlignedWrapper(size, 64, 0, 0);
    if (!sPoolMemory)
        return false;
    gFastParticlePacketsPool.Init(sPoolMemory, sizeof(FastParticlePacket), kFastParticlePackets);
    return true;
}

void FastParticleEmitter::InitPlatform()
{
    for (EVec4& vertex : s_vertArray)
        vertex.w = 1.0f;
}

bool FastParticleEmitter::InitModule()
{
    const bool pool = InitParticlePool();
    InitPlatform();
    return pool;
}

FastParticleEmitter::FastParticleEmitter() = default;

FastParticleEmitter::FastParticleEmitter(const ClientParams& params) : Effect(params) {}

FastParticleEmitter::~FastParticleEmitter()
{
    FreeParticlePackets();
    delete[] mpPackets;
    mpPackets = nullptr;
    if (mpResource)
        mpResource->DelRef();
    mpResource = nullptr;
    // The shader is the emitter's whether or not the device that made it is
    // still up: an emitter freed after the device went would otherwise leave
    // its shader behind for good.
    if (_pGfx)
        _pGfx->Destroy(mpShader);
    else
        delete mpShader;
    mpShader = nullptr;
}

bool FastParticleEmitter::Init(REffectsEmitter& resource)
{
    mpResource = &resource;
    // Taken before anything can fail, so the destructor's DelRef matches in every case.
    resource.AddRef();
    SharedInitPart1();
    mpEmitterBlock = resource.GetEmitterBlock();
    mpTexture = resource.GetTexture();
    mpParticleBlock = resource.GetParticleBlock();
    if (!mpEmitterBlock || !mpParticleBlock)
        return false;
    return SharedInitPart2();
}

void FastParticleEmitter::SharedInitPart1()
{
    mLocal.Id();
    mCombined.Id();
    mState = 0;
    mAlphaScale = 1.0f;
    ComputeCombinedMatrix();
}

bool FastParticleEmitter::SharedInitPart2()
{
    const FastParticleEmitterInitData e = Emitter();
    const std::uint32_t flags = e.Flags();
    if (flags & kClearFollowOrientation)
        SetEffectFlags(kFollowParentOrientation, false);
    if (flags & kClearKeepTranslation)
        SetEffectFlags(kKeepLocalTranslation, false);
    if (flags & kSetPlaceByTranslation)
        SetEffectFlags(kPlaceByParentTranslation, true);

    mAngleA = e.AngleA();
    mAngleB = e.AngleB();
    mBurstInterval = e.BurstInterval();
    mCapacity = e.MaxLive();
    mEmissionMultiplier = 1.0f;
    mRadius = e.Radius();
    mGrowthRate = e.GrowthRate();
    mCameraPull = e.CameraPull();

    // A negative interval means one burst. With a positive lifetime it becomes 0 plus
    // kStateSingleBurst, which makes Update suspend emission after the burst; otherwise it stays
    // negative and UpdateBurst refuses once something was emitted.
    if (mBurstInterval < 0.0f && e.Lifetime() > 0.0f)
    {
        mBurstInterval = 0.0f;
        mState |= kStateSingleBurst;
    }
    else if (e.EmissionLimit() <= 0 && e.Duration() <= 0.0f)
        SetEffectFlags(kEndless, true);

    mAge = 0.0f;
    // A zero step writes the starting rotation; it leaves row 3 alone, so the offset added next is
    // not lost in later turns.
    RotateEmitter(0.0f);
    const EVec3 offset = e.Offset();
    mLocal.m[3][0] += offset.x;
    mLocal.m[3][1] += offset.y;
    mLocal.m[3][2] += offset.z;
    ComputeCombinedMatrix();
    const EVec3 position = Translation(mCombined);
    mPreviousPosition = {position.x, position.y, position.z, mPreviousPosition.w};
    mLastFrameTime = 0.0f;
    mBurstTimer = 0.0f;
    mEmitted = 0;
    mDied = 0;
    mTint = {1.0f, 1.0f, 1.0f, 1.0f};

    FreeParticlePackets();
    delete[] mpPackets;
    mpPackets = nullptr;
    // A maximum below 1 would ask for no packet (or a negative number).
    const int packets = (static_cast<int>(e.MaxLive()) + 15) / 16;
    // The count is rounded up, so a maximum of 20 takes 2 packets; UpdateBurst still holds the
    // live count to 20.
    if (packets < 1 || gFastParticlePacketsPool.GetBlockCount() == 0)
    {
        mPacketCount = 0;
        mCapacity = 0;
        return false;
    }
    mpPackets = new (std::nothrow) FastParticlePacket*[static_cast<std::size_t>(packets)]();
    if (!mpPackets || !AllocateParticlePackets(packets))
        return false;

    // The pre-roll births real particles, so it needs the packets, matrix and previous position
    // set above.
    if (flags & kPreRoll)
        PreRollParticles();
    MakeShader();
    return true;
}

void FastParticleEmitter::MakeShader()
{
    FastParticleEmitterInitData e = Emitter();
    const std::uint32_t flags = e.Flags();
    const std::uint32_t flags2 = e.Flags2();
    EShaderDef def;
    EShaderRenderPassDef& pass = def.passes[0];
    if (mpTexture && mpTexture->IsDerivedFrom(&ERTexture::m_typeInfo))
        pass.texture = static_cast<ERTexture*>(mpTexture)->GetTexture();
    pass.blendMode = (flags & kBlend48) ? 0x48 : (flags & kBlend81) ? 0x81 : 0x44;
    e.SetAlphaTest(e.AlphaTest() != 0 ? 5 : 1);
    pass.alphaThreshold = static_cast<float>(e.AlphaTest()) / 255.0f;
    pass.texCoordMode = 0;
    pass.byteA = 0;
    pass.passFlags |= EShaderRenderPassDef::kPassBlend;
    def.flags = 0;
    std::uint8_t option = 4;
    if (!(flags2 & kNoDepthTest))
        option |= 8;
    if (flags2 & kShaderPass10)
        option |= 0x10;
    pass.option = option;
    if (!_pGfx)
        return;
    if (!mpShader)
        mpShader = _pGfx->CreateShader(def);
    else
        mpShader->Create(def);
}

bool FastParticleEmitter::AllocateParticlePackets(int count)
{
    int got = 0;
    for (; got < count; ++got)
    {
        auto* packet = static_cast<FastParticlePacket*>(gFastParticlePacketsPool.Alloc());
        if (!packet)
            break;
        // A pool block holds what its last emitter left (or the heap's
        // leftovers): a slot is born from nothing, not from another
        // emitter's particle.
        *packet = FastParticlePacket{};
        mpPackets[got] = packet;
    }
    // A pool that runs short gives a smaller emitter rather than none: asked for 4 and given 2,
    // the capacity is that of 2 packets.
    mPacketCount = static_cast<std::int16_t>(got);
    mCapacity = static_cast<std::int16_t>(got * kParticlesPerPacket);
    if (got == 0)
        return false;
    if (Emitter().Flags() & kKeepFirstParticle)
    {
        for (int p = 0; p < got; ++p)
        {
            for (FastParticleState& state : mpPackets[p]->states)
                state.angle = kUnusedSlotAngle;
        }
    }
    return true;
}

void FastParticleEmitter::FreeParticlePackets()
{
    if (mpPackets)
    {
        for (int p = 0; p < mPacketCount; ++p)
        {
            gFastParticlePacketsPool.Free(mpPackets[p]);
            mpPackets[p] = nullptr;
        }
    }
    mPacketCount = 0;
    mCapacity = 0;
    mLive = 0;
    mOldest = 0;
}

float FastParticleEmitter::DieOnLastFrame_Lifetime(const FastParticlePacket* packet, unsigned int slot) const
{
    const FastParticleEmitterInitData e = Emitter();
    const float lifetime = e.Lifetime();
    const float period = e.LastFramePeriod();
    const float rate = e.LastFrameRate();
    // The lifetime is carried on to the end of the period it falls in: 1.2 with period 0.5 and
    // rate 2 gives 0.5 × (1 + 2) = 1.5. A phase r of 0.7 has 0.7 - 0.5 × 1 = 0.2 taken off, giving
    // 1.3.
    float t = period * (1.0f + std::trunc(lifetime * rate));
    if (e.Flags() & kRandomPhase)
    {
        const std::uint32_t word = std::bit_cast<std::uint32_t>(packet->states[slot].position.x);
        const float r = static_cast<float>(word & 0xFFFu) / 4095.0f;
        t -= r - period * std::trunc(r * rate);
    }
    // Update takes a negative limit as never dying, so the result stops at 0.
    return t > 0.0f ? t : 0.0f;
}

// The order matters: particles age and die first to free slots, the matrix is brought up to date
// for the births, and the previous position is stored afterwards because the births measure the
// emitter's motion from it.
void FastParticleEmitter::Update(float dt, EVec3& lightColour)
{
    const FastParticleEmitterInitData e = Emitter();
    if (!mpEmitterBlock)
        return;
    if (GetEffectFlag(kSuspended))
        mState |= kStateSuspended;
    mAge += dt;
    if (mAge < e.StartDelay())
        return;

    const float duration = e.Duration();
    // SuspendBurst and Stop set the state bits tested here, so this happens once.
    if (duration > 0.0f && !(mState & (kStateSingleBurst | kStateSuspended)) && mAge >= duration)
    {
        SuspendBurst();
        Stop();
    }
    const bool kill = e.KillTime() > 0.0f && mAge >= e.KillTime();

    if (mGrowthRate != 0.0f)
    {
        const float initial = e.GrowthRate();
        const float growth = e.GrowthDuration();
        if (growth > FLT_MIN)
        {
            // The growth rate fades linearly: 2 over a duration of 4 loses 0.5 a second. The sign
            // test stops it at 0 instead of letting the radius turn back.
            mGrowthRate -= initial * dt / growth;
            if (initial > 0.0f ? mGrowthRate <= 0.0f : mGrowthRate >= 0.0f)
                mGrowthRate = 0.0f;
        }
        mRadius += mGrowthRate * dt;
    }

    if ((e.Flags() & kTintFromTerrain) && !(mState & kStateTintSampled))
    {
        const EVec3 at = Translation(mCombined);
        mTintPosition = {at.x, at.y, at.z, mTintPosition.w};
        mTint = SetTerrainColor(at);
        mState |= kStateTintSampled;
    }

    if (mCapacity > 0 && mLive > 0)
    {
        const bool lastFrame = (e.Flags() & kDieOnLastFrame) != 0;
        const float lifetime = e.Lifetime();
        int died = 0;
        int index = mOldest;
        for (int i = 0; i < mLive; ++i)
        {
            FastParticlePacket* packet = mpPackets[index / kParticlesPerPacket];
            const int slot = index % kParticlesPerPacket;
            const float age = packet->age[slot] + dt;
            const float limit = lastFrame ? DieOnLastFrame_Lifetime(packet, static_cast<unsigned int>(slot)) : lifetime;
            // A negative limit means the particle lives until the kill time, which ends all of
            // them at once.
            const bool dies = (limit >= 0.0f && age > limit) || kill;
            packet->age[slot] = dies ? limit : age;
            died += dies ? 1 : 0;
            index = (index + 1) % mCapacity;
        }
        // The ring loses its front, whichever particles died.
        mOldest = static_cast<std::uint16_t>((mOldest + died) % mCapacity);
        mLive = static_cast<std::uint16_t>(mLive - died);
        mDied += died;
    }

    if (e.Flags2() & kRotating)
        RotateEmitter(dt);
    // A world-space emitter needs this each time, as its matrix was set to identity at the end of
    // the previous update.
    if (GetEffectFlag(kFollowParentOrientation) || (e.Flags() & kWorldSpace) || mCameraPull != 0.0f)
        ComputeCombinedMatrix();

    // Time past zero is kept: a timer at -0.01 plus an interval of 0.1 is due again in 0.09, which
    // holds the average rate.
    mBurstTimer -= dt;
    if (dt != 0.0f && !GetEffectFlag(kStopped))
    {
        // A frame longer than 1/15 s may catch up with a second burst, but no more, so a long
        // stall does not pour out particles.
        const int passes = dt > 1.0f / 15.0f ? 2 : 1;
        for (int pass = 0; pass < passes && mBurstTimer <= 0.0f; ++pass)
        {
            int added = 0;
            if (UpdateBurst(mLive, 0.0f, &added, lightColour) <= 0.0f)
                break;
        }
    }

    bool finished = false;
    // Finished means nothing alive and nothing to come. Stop raises mEmitted to the limit so that
    // a stopped emitter passes this test; without a limit, its clearing of kEndless does the same.
    if (mLive == 0 && ((mState & kStateEmitted) || GetEffectFlag(kStopped)))
    {
        const int limit = e.EmissionLimit();
        finished = limit >= 0 ? mEmitted >= limit : !GetEffectFlag(kEndless);
    }
    if ((mState & kStateSingleBurst) && (mState & kStateEmitted))
        mState |= kStateSuspended;

    // Read before the reset to identity, which wipes the position. World-space particles already
    // hold world coordinates, so their matrix must add nothing.
    const EVec3 position = Translation(mCombined);
    mPreviousPosition = {position.x, position.y, position.z, mPreviousPosition.w};
    mLastFrameTime = dt;
    if (e.Flags() & kWorldSpace)
        mCombined.Id();

    if (finished)
    {
        mState |= kStateFinished;
        // Without kDeleteWhenFinished the manager is not told, and the emitter stays on its list
        // until DeleteEffect or DeleteAll takes it off.
        if (GetEffectFlag(kDeleteWhenFinished))
            SetEffectFlags(kFinished, true);
    }
}

// Tries one burst and answers the interval to the next, or 0 when the caller should stop asking:
// no room, nothing to emit or the limit reached. An interval of 0 ends the caller's loop as well.
float FastParticleEmitter::UpdateBurst(int live, float birthAge, int* added, EVec3& lightColour)
{
    const FastParticleEmitterInitData e = Emitter();
    *added = 0;
    if (mBurstInterval < 0.0f && (mState & kStateEmitted))
        return 0.0f;
    float interval = mBurstInterval;
    if (e.Flags() & kJitteredInterval)
        interval *= e.JitterBase() + Rand2f();
    // The cast truncates: 4 a burst with 3 extra and a multiplier of 1 gives 4, 5 or 6.
    int n = static_cast<int>(mEmissionMultiplier *
                             (static_cast<float>(e.PerBurst()) + static_cast<float>(e.RandomExtra()) * Rand2f()));
    mBurstTimer += interval;
    if (n > e.MaxLive() - live)
        n = e.MaxLive() - live;
    const int limit = e.EmissionLimit();
    // The limit is tested before the burst and the burst is not cut to it: a limit of 10 with
    // bursts of 4 ends at 12.
    if (n <= 0 || (limit >= 0 && mEmitted >= limit))
        return 0.0f;
    if (!(mState & kStateSuspended))
        *added = AddBurst(n, birthAge, lightColour);
    return interval;
}

// Ends emission but not the live particles, which Update lets die out before finishing.
void FastParticleEmitter::Stop()
{
    mState |= kStateSuspended | kStateSingleBurst;
    SetEffectFlags(kEndless, false);
    SetEffectFlags(kStopped, true);
    if (mpEmitterBlock && Emitter().EmissionLimit() >= 0)
        mEmitted = Emitter().EmissionLimit();
}

void FastParticleEmitter::SuspendBurst()
{
    mState |= kStateSuspended;
    mAge = Emitter().Duration();
}

bool FastParticleEmitter::Accept(EffectsVisitor& visitor)
{
    const bool answer = visitor.Visit(*this);
    // Cleared after every visit, so that the client's pointer is not used past it.
    mClientParams.sortPos = nullptr;
    return answer;
}

void FastParticleEmitter::RotateEmitter(float dt)
{
    if (mpEmitterBlock && (Emitter().Flags2() & kRotating))
    {
        const FastParticleEmitterInitData e = Emitter();
        mAngleA += e.RateA() * dt;
        mAngleB += e.RateB() * dt;
        // Angle A turns about z, B about x and C, negated, about y.
        Mat4SetEulerAngles34(-e.AngleC(), mAngleB, mAngleA, mLocal);
        return;
    }
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 4; ++c)
            mLocal.m[r][c] = r == c ? 1.0f : 0.0f;
    }
}

void FastParticleEmitter::ComputeCombinedMatrix()
{
    // A copy, so that dropping the translation below leaves the offset in mLocal.
    EMat4 local = mLocal;
    local.m[3][3] = 1.0f;
    if (!GetEffectFlag(kKeepLocalTranslation))
        local.m[3][0] = local.m[3][1] = local.m[3][2] = 0.0f;
    if (!GetEffectFlag(kPlaceByParentTranslation))
        mCombined.Mult4x4(local, mParent);
    else
    {
        mCombined = local;
        // The parent lends its position but not its rotation, and the offset's y and z are
        // exchanged: (1, 2, 3) is added as (1, 3, -2).
        mCombined.m[3][0] = mParent.m[3][0] + local.m[3][0];
        mCombined.m[3][1] = mParent.m[3][1] + local.m[3][2];
        mCombined.m[3][2] = mParent.m[3][2] - local.m[3][1];
    }
    if (mCameraPull == 0.0f)
        return;
    E3DWindow* window = EWindow::GetCurrent3DWindow();
    if (!window)
        return;
    EVec3 to = window->GetLookPos() - Translation(mCombined);
    const float length = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    if (length <= 0.0f)
        return;
    // The emitter moves a fixed distance towards the look position whatever the range: a pull of 2
    // at distance 10 scales by 0.2, which is 2 units.
    const float scale = mCameraPull / length;
    mCombined.m[3][0] += to.x * scale;
    mCombined.m[3][1] += to.y * scale;
    mCombined.m[3][2] += to.z * scale;
}

} // namespace Effects

// The births of an emitter's particles: how many a burst has, where each is
// born and how fast it moves, its angle, spin, size, alpha rate and tint, and
// the pre-roll that fills a new emitter as if it had been running. Three
// random values are often cut from one table word by rotating it, so that a
// particle costs few draws.
#include "engine/formats/effects/REffects.h"
#include "render/effects/EffectsMath.h"
#include "render/effects/EffectsRandom.h"
#include "render/effects/FastParticleEmitter.h"
#include "render/window/E3DWindow.h"
#include "render/window/EWindow.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

namespace Effects
{

namespace
{

constexpr float kTwoPi = 6.28318530717958647692f;

std::uint32_t Draw()
{
    return static_cast<std::uint32_t>(Rand2());
}

float U(std::uint32_t word)
{
    // The fraction uses the low 23 bits, so rotating a word by 8 or 16 brings different bits to
    // the top and gives another value from the same draw.
    return Uint32Rand2f(word);
}

std::uint32_t Rotl(std::uint32_t word, int bits)
{
    return std::rotl(word, bits);
}

// x becomes h + (1 - h) x: a value inside the hollow is pushed out to the
// shell.
float Push(float x, float h)
{
    return h + (1.0f - h) * x;
}

EVec3 Rotate(const EVec3& v, const EMat4& m)
{
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

// A tint channel in sixteenths, truncated; defined for any float, though
// only tints times light below 2.0 fit their 5 bits.
int Channel(float value)
{
    if (!(value > -2147483520.0f && value < 2147483520.0f))
        return 0;
    return static_cast<int>(value);
}

} // namespace

// Builds one particle's start in the emitter's own frame, then moves it to world space when
// kWorldSpace is set. f is the particle's place in the burst, from 0 up in equal steps of step,
// and drives whatever is spread by index rather than drawn.
void FastParticleEmitter::ComputeDispersionPositionAndVelocity(FastParticleState* state, float f, float step, float)
{
    const FastParticleEmitterInitData e = Emitter();
    const std::uint32_t flags = e.Flags();
    const std::uint32_t flags2 = e.Flags2();

    // A ring needs no random draw and leaves before the volume, world-space and motion steps. A
    // burst of 4 has f = 0, 0.25, 0.5 and 0.75, a quarter turn apart.
    if (flags2 & kRing)
    {
        float s = 0.0f;
        float c = 0.0f;
        SinCosf(kTwoPi * f, s, c);
        const float r = e.Radius();
        state->position = {r * c, -r * s, 0.0f};
        state->velocity = {0.0f, 0.0f, 0.0f};
        return;
    }

    const std::uint32_t w = Draw();
    float speed = e.Speed();
    if (flags & kRandomSpeed)
        speed += e.SpeedVariation() * U(w);

    float radius = mRadius;
    if (flags & kRandomRadius)
    {
        float fraction = U(Rotl(w, 16));
        // The square root evens out the density over a disc: with no base radius, a quarter of the
        // particles fall within half the radius, which is a quarter of the area.
        if (flags & kRadiusSqrt)
            fraction = std::sqrt(fraction);
        radius += e.RadiusVariation() * fraction;
    }
    else if (flags & kGradient)
        radius += e.RadiusVariation() * f;

    const std::uint32_t w2 = Draw();
    const float base = e.ElevationBase();
    const float range = e.ElevationRange();
    float azimuth = e.AzimuthRange() * ((flags2 & kAzimuthByIndex) ? f : U(w2));
    float elevation = base;
    if (flags2 & kRandomElevation)
        elevation = base + range * U(Rotl(w2, 16));
    else if (flags2 & kElevationByIndex)
        elevation = base + range * f;

    if (flags2 & kEvenSpread)
    {
        // A lattice over the band in azimuth and in the sine of the
        // elevation: one cell of equal area a particle.
        const float a = e.AzimuthRange();
        // Area on a sphere is proportional to the sine of the elevation, so d is one particle's
        // cell. For a whole sphere and 100 particles, d is 0.1257 and k 2.821; at f = 0.5, t =
        // 2.821 gives an azimuth of 0.821 turns and t2 = 8.862 a sine of 2 × 0.862 - 1 = 0.724,
        // about 46°.
        const float band = std::sin(base + range) - std::sin(base);
        const float d = std::fabs(step * a * band);
        if (d <= 1e-12f)
        {
            azimuth = 0.0f;
            elevation = 0.0f;
        }
        else
        {
            const float k = 1.0f / std::sqrt(d + FLT_MIN);
            const float t = k * f * band;
            azimuth = a * (t - std::trunc(t));
            const float t2 = k * f * a;
            // Rounding can carry the sum just past 1, where asin would give NaN.
            elevation = std::asin(std::clamp(band * (t2 - std::trunc(t2)) + std::sin(base), -1.0f, 1.0f));
        }
    }

    float sa = 0.0f;
    float ca = 0.0f;
    float se = 0.0f;
    float ce = 0.0f;
    SinCosf(azimuth, sa, ca);
    SinCosf(elevation, se, ce);
    const EVec3 direction(ce * ca, -ce * sa, se);
    state->position = direction * radius;
    state->velocity = direction * speed;

    if (flags & kVolumeEmission)
    {
        const EVec3 extent = e.Volume();
        const float inner = e.RadiusVariation();
        // The hollow's size comes from the radius variation and is measured against z alone: inner
        // 1 and extent.z 4 give h = 0.25, used as a fraction on each axis.
        const bool hollow = (flags & kHollowVolume) && extent.z != 0.0f && extent.z > inner;
        const float h = hollow ? inner / extent.z : 0.0f;
        float a = 0.0f;
        float b = 0.0f;
        float c = 0.0f;
        if (flags & kEllipsoid)
        {
            const std::uint32_t v = Draw();
            float s1 = 0.0f;
            float c1 = 0.0f;
            float s2 = 0.0f;
            float c2 = 0.0f;
            SinCosf(kTwoPi * U(v), s1, c1);
            SinCosf(kTwoPi * U(Rotl(v, 16)), s2, c2);
            // Scaling the unit direction by q fills the body, and since the velocity below is
            // built from the same a, b and c, particles near the centre start slower.
            if (flags & kFilledEllipsoid)
            {
                float q = U(Draw());
                if (hollow && q < h)
                    q = Push(q, h);
                a = q * s2 * c1;
                b = q * s2 * s1;
                c = q * c2;
            }
            else if (extent.z != 0.0f)
            {
                a = s2 * c1;
                b = s2 * s1;
                c = c2;
            }
            else
            {
                a = c1;
                b = s1;
                c = 0.0f;
            }
            // The outward direction replaces the velocity set above, unless a random elevation was
            // asked for, which keeps its own.
            if (!(flags2 & kRandomElevation))
                state->velocity = EVec3(a, -b, c) * speed;
        }
        else
        {
            const std::uint32_t v = Draw();
            a = U(v);
            c = U(Rotl(v, 8));
            b = U(Rotl(v, 16));
            // A point lies in the hollow only if it is inside on all three axes, so pushing a
            // single axis out is enough. Two bits of the word choose it: c half the time, a and b
            // a quarter each.
            if (hollow && a < h && b < h && c < h)
            {
                const std::uint32_t pick = Rotl(v, 16);
                if (pick & 1u)
                    c = Push(c, h);
                else if (pick & 2u)
                    a = Push(a, h);
                else
                    b = Push(b, h);
            }
            // So far the values cover one octant; the signs are applied after the push so that the
            // hollow stays centred.
            const std::uint32_t signs = Draw();
            if (!(signs & 2u))
                a = -a;
            if (!(Rotl(signs, 8) & 2u))
                c = -c;
            if (!(Rotl(signs, 16) & 2u))
                b = -b;
            // Gradient bursts climb along z in order: f = 0 gives -1, f = 0.5 gives 0.
            if (flags & kGradient)
                c = 2.0f * f - 1.0f;
        }
        state->position += EVec3(a * extent.x, -b * extent.y, c * extent.z);
    }

    // mCombined must be current here, which is why Update and PreRollParticles recompute it before
    // a world-space burst. Other particles stay in the emitter's frame.
    if (flags & kWorldSpace)
    {
        state->position = state->position * mCombined;
        state->velocity = Rotate(state->velocity, mCombined);
    }

    // The time is zero after initialisation and after an update without time, so this test keeps
    // the division below from zero and a first burst from false motion.
    if (mLastFrameTime > 1e-5f)
    {
        const EVec3 moved = mCombined.GetRow(3) - EVec3(mPreviousPosition.x, mPreviousPosition.y, mPreviousPosition.z);
        // Particles born in one frame spread along the path the emitter took.
        if (flags & kWorldSpace)
            state->position -= moved * Rand2f();
        // moved over the last frame time is the emitter's speed: 2 units in 0.02 s is 100 a
        // second, times the inheritance.
        if (flags2 & kInheritVelocity)
            state->velocity += moved * (e.Inheritance() / mLastFrameTime);
    }
}

int FastParticleEmitter::AddBurst(int count, float birthAge, EVec3& lightColour)
{
    if (count < 1 || mCapacity <= 0)
        return 0;
    const FastParticleEmitterInitData e = Emitter();
    const FastParticleParticleInitData particle(mpParticleBlock);
    const std::uint32_t flags = e.Flags();
    const std::uint32_t flags2 = e.Flags2();
    if (flags2 & kBirthAgeZero)
        birthAge = 0.0f;
    const std::uint16_t mirror = e.Mirror() == 1 ? 0x8000 : 0;
    float f = 0.0f;
    // Set before count is cut to the free room, so a burst of 10 with room for 4 gets f = 0 to
    // 0.3: the front of the spread, not a squeezed one.
    const float step = 1.0f / static_cast<float>(count);
    mState |= kStateEmitted;
    // New particles go behind the live ones in the ring: capacity 32, oldest 30 and 1 live start
    // at slot 31 and go on at 0.
    int index = (mOldest + mLive) % mCapacity;
    if (count > mCapacity - mLive)
        count = mCapacity - mLive;

    const bool keepFirst = (flags & kKeepFirstParticle) != 0;
    const float spin = e.Spin();
    const float baseAngle = e.BaseAngle();
    const EVec3 tintA = e.TintA();
    const EVec3 tintB = e.TintB();
    for (int i = 0; i < count; ++i)
    {
        FastParticlePacket* packet = mpPackets[index / kParticlesPerPacket];
        const int slot = index % kParticlesPerPacket;
        packet->age[slot] = birthAge;
        FastParticleState& state = packet->states[slot];
        // With kKeepFirstParticle a slot is rolled once and later births reuse its values;
        // kUnusedSlotAngle, set when the packets are allocated, marks one not rolled yet.
        if (!keepFirst || state.angle == kUnusedSlotAngle)
        {
            ComputeDispersionPositionAndVelocity(&state, f, step, birthAge);

            // The phase hides in the low 12 mantissa bits of x, a change under 0.05 per cent, and
            // DieOnLastFrame_Lifetime reads it there. It has to come after the position is final.
            if ((flags & kRandomPhase) && !(flags2 & kRing))
            {
                const std::uint32_t word = std::bit_cast<std::uint32_t>(state.position.x);
                const std::uint32_t phase = static_cast<std::uint32_t>(Rand2()) & 0xFFFu;
                state.position.x = std::bit_cast<float>((word & ~0xFFFu) | phase);
            }

            if (flags & kFaceMotion)
            {
                EVec3 direction = (flags2 & kInheritVelocity) ? state.velocity : particle.Drift();
                const float length = direction.Mag();
                if (E3DWindow* window = EWindow::GetCurrent3DWindow())
                {
                    if (length > 0.01f)
                    {
                        direction = direction * (1.0f / length);
                        const EMat4& view = window->GetLookAt();
                        const float a = view.GetRow(0) * direction;
                        const float b = view.GetRow(2) * direction;
                        state.angle = -std::atan2(a, b) + baseAngle;
                        state.spin = (flags & kRandomSpin) ? -spin : -spin * a;
                    }
                    else
                    {
                        state.angle = 0.0f;
                        state.spin = 0.0f;
                    }
                }
            }
            else
            {
                if (flags & kRandomAngle)
                {
                    const float r = Rand2f();
                    state.angle =
                        (flags & kAngleAroundBase) ? baseAngle + 2.0f * e.AngleVariation() * (0.5f - r) : kTwoPi * r;
                }
                else
                    state.angle = baseAngle;
                if (flags & kRandomSpin)
                {
                    const float r = Rand2f();
                    // For r = 0.25 the one-sided spin is a quarter of spin and the two-sided one
                    // half of it; r above 0.5 reverses the two-sided one.
                    state.spin = (flags & kOneSidedSpin) ? spin * r : spin * (1.0f - 2.0f * r);
                }
                else
                    state.spin = spin;
            }

            float size = e.StartSize();
            if (flags & kGradient)
                size += (particle.MaxSize() - e.StartSize()) * f;
            else if (flags & kRandomSize)
                size += e.StartSizeVariation() * Rand2f();
            packet->startSize[slot] = size;

            float alphaRate = particle.BaseAlphaRate();
            if (flags & kRandomAlphaRate)
                alphaRate += e.AlphaRateVariation() * (1.0f - 2.0f * Rand2f());
            packet->alphaRate[slot] = alphaRate;

            // 0x4210 is 16 in each 5-bit channel, which is 1.0 in sixteenths; bit 15 carries the
            // mirror flag. Untinted particles keep this value and ignore the light colour.
            std::uint16_t tint = static_cast<std::uint16_t>(0x4210 | mirror);
            bool tinted = true;
            EVec3 c;
            if (flags & kGradient)
                c = tintA + (tintB - tintA) * f;
            else if (flags & kTintFromTerrain)
                c = EVec3(tintB.x * mTint.x, tintB.y * mTint.y, tintB.z * mTint.z) + tintA;
            else if (flags & (kRandomTint | kRandomGreyTint))
            {
                const std::uint32_t w = Draw();
                if (flags & kRandomGreyTint)
                    c = EVec3(U(w), U(w), U(w));
                else
                    c = EVec3(U(w), U(Rotl(w, 8)), U(Rotl(w, 16)));
                c = EVec3(c.x * tintB.x, c.y * tintB.y, c.z * tintB.z) + tintA;
            }
            else
                tinted = false;
            if (tinted)
            {
                const int r = Channel(c.x * lightColour.x * 16.0f);
                const int g = Channel(c.y * lightColour.y * 16.0f);
                const int b = Channel(c.z * lightColour.z * 16.0f);
                tint = static_cast<std::uint16_t>(static_cast<unsigned int>(r) | static_cast<unsigned int>(g) << 5 |
                                                  static_cast<unsigned int>(b) << 10 | mirror);
            }
            packet->tint[slot] = tint;
        }
        f += step;
        index = (index + 1) % mCapacity;
    }
    mLive = static_cast<std::uint16_t>(mLive + count);
    mEmitted += count;
    return count;
}

void FastParticleEmitter::PreRollParticles()
{
    const FastParticleEmitterInitData e = Emitter();
    mLive = 0;
    mOldest = 0;
    ComputeCombinedMatrix();
    EVec3 light(1.0f, 1.0f, 1.0f);
    const float lifetime = e.Lifetime();

    // An upper bound on the bursts: none with a delay, one without an interval, and for particles
    // that never die enough to reach the limit (limit 10 and n = 4 give 3).
    int bursts = 0;
    if (e.StartDelay() > 0.0f)
        bursts = 0;
    else if (mBurstInterval <= 0.0f)
        bursts = 1;
    else if (lifetime <= 0.0f)
    {
        const int limit = e.EmissionLimit();
        if (limit > 0)
        {
            const int n = static_cast<int>(mEmissionMultiplier * (static_cast<float>(e.PerBurst()) +
                                                                  static_cast<float>(e.RandomExtra()) * Rand2f()));
            bursts = n > 0 ? (limit + n - 1) / n : 0;
        }
    }
    else
        bursts = 1000;

    // Particles that never die are born now; the others at the age the
    // bursts of one lifetime would have given them.
    float age = lifetime > 0.0f ? lifetime : 0.0f;
    // Oldest first, so that the ring's front dies first: lifetime 2 and interval 0.5 give ages 2,
    // 1.5, 1 and 0.5, then stop.
    for (int burst = 0; burst < bursts; ++burst)
    {
        if (lifetime > 0.0f && !(age > 0.001f))
            break;
        int added = 0;
        const float interval = UpdateBurst(mLive, age, &added, light);
        // UpdateBurst adds its interval to the timer; cleared, the first real burst is due at
        // once.
        mBurstTimer = 0.0f;
        if (interval <= 0.0f)
            break;
        if (lifetime > 0.0f)
            age -= interval;
    }
    mLastFrameTime = 0.0f;
    mBurstTimer = 0.0f;
}

} // namespace Effects

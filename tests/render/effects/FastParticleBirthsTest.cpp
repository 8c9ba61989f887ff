// Births: where the dispersion shapes put new particles, what a burst can
// hold, how a slot that keeps its first particle is reused, the gradient
// across a burst and the pre-roll of a new emitter.
#include "tests/render/effects/EmitterFixture.h"

#include "render/window/E3DWindow.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{

using namespace Effects;
using emitterfixture::EmitterTest;
namespace Field = EffectsLayout::Emitter;
namespace PField = EffectsLayout::Particle;

constexpr float kTwoPi = 6.28318530717958647692f;
// The effects' sine and cosine come from a 5° table, interpolated.
constexpr float kSinCosError = 2e-3f;

class Births : public EmitterTest
{
protected:
    EVec3 light{1.0f, 1.0f, 1.0f};
};

TEST_F(Births, RingPutsParticleIOfNAtItsAngleWithoutVelocity)
{
    SetU32(Field::kFlags2, FastParticleEmitter::kRing);
    SetF32(Field::kRadius, 2.0f);
    SetS16(Field::kMaxLive, 16);
    auto emitter = Make();
    ASSERT_EQ(emitter->AddBurst(8, 0.0f, light), 8);
    for (int i = 0; i < 8; ++i)
    {
        int slot = 0;
        const FastParticlePacket& packet = PacketOf(*emitter, i, slot);
        const FastParticleState& state = packet.states[slot];
        const float angle = kTwoPi * static_cast<float>(i) / 8.0f;
        EXPECT_NEAR(state.position.x, 2.0f * std::cos(angle), 2.0f * kSinCosError) << i;
        EXPECT_NEAR(state.position.y, -2.0f * std::sin(angle), 2.0f * kSinCosError) << i;
        EXPECT_EQ(state.position.z, 0.0f);
        EXPECT_EQ(state.velocity, EVec3(0.0f, 0.0f, 0.0f)) << i;
    }
}

TEST_F(Births, AKeptSlotRepeatsItsFirstParticleAndResetsOnlyTheAge)
{
    // Random angle, size, tint and a random box: a fresh birth would differ.
    SetU32(Field::kFlags, FastParticleEmitter::kKeepFirstParticle | FastParticleEmitter::kRandomAngle |
                              FastParticleEmitter::kRandomSize | FastParticleEmitter::kRandomTint |
                              FastParticleEmitter::kVolumeEmission);
    SetVec3(Field::kVolume, EVec3(1.0f, 2.0f, 3.0f));
    SetS16(Field::kMaxLive, 16);
    SetS16(Field::kPerBurst, 16);
    SetF32(Field::kLifetime, 0.1f);
    SetF32(Field::kBurstInterval, 0.05f);
    auto emitter = Make();
    ASSERT_EQ(emitter->AddBurst(16, 0.0f, light), 16);
    const FastParticlePacket first = *emitter->GetPacket(0);
    // All sixteen die in this update and the burst fills the same slots.
    PreComputeRand32Table();
    emitter->Update(0.2f, light);
    ASSERT_EQ(emitter->GetDied(), 16);
    ASSERT_EQ(emitter->GetLiveCount(), 16);
    const FastParticlePacket& again = *emitter->GetPacket(0);
    for (int s = 0; s < kParticlesPerPacket; ++s)
    {
        EXPECT_EQ(again.states[s].position, first.states[s].position) << s;
        EXPECT_EQ(again.states[s].angle, first.states[s].angle) << s;
        EXPECT_EQ(again.tint[s], first.tint[s]) << s;
        EXPECT_EQ(again.startSize[s], first.startSize[s]) << s;
        EXPECT_EQ(again.age[s], 0.0f) << s;
    }
    // The first birth did draw: not every slot sits at the same place.
    std::set<float> xs;
    for (const FastParticleState& state : first.states)
        xs.insert(state.position.x);
    EXPECT_GT(xs.size(), 8u);
}

TEST_F(Births, ABurstIsCutToTheFreeSlotsAndAFullOrLimitedEmitterGetsZero)
{
    SetS16(Field::kMaxLive, 16);
    SetS16(Field::kEmissionLimit, -1);
    auto emitter = Make();
    ASSERT_EQ(emitter->AddBurst(12, 0.0f, light), 12);
    EXPECT_EQ(emitter->AddBurst(10, 0.0f, light), 4);
    EXPECT_EQ(emitter->GetLiveCount(), 16);
    int added = -1;
    EXPECT_EQ(emitter->UpdateBurst(emitter->GetLiveCount(), 0.0f, &added, light), 0.0f);
    EXPECT_EQ(added, 0);

    SetS16(Field::kEmissionLimit, 3);
    SetS16(Field::kPerBurst, 3);
    auto limited = Make();
    ASSERT_GT(limited->UpdateBurst(0, 0.0f, &added, light), 0.0f);
    EXPECT_EQ(added, 3);
    EXPECT_EQ(limited->UpdateBurst(limited->GetLiveCount(), 0.0f, &added, light), 0.0f);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(limited->GetEmitted(), 3);
}

TEST_F(Births, EvenSpreadStartsAtAzimuthZeroOnTheBaseAndFillsTheBandEvenly)
{
    const float base = 0.2f;
    const float range = 0.6f;
    SetU32(Field::kFlags2, FastParticleEmitter::kEvenSpread);
    SetF32(Field::kElevationBase, base);
    SetF32(Field::kElevationRange, range);
    SetF32(Field::kAzimuthRange, kTwoPi);
    SetF32(Field::kRadius, 1.0f);
    SetF32(Field::kSpeed, 1.0f);
    SetS16(Field::kMaxLive, 64);
    auto emitter = Make();
    constexpr int kCount = 64;
    ASSERT_EQ(emitter->AddBurst(kCount, 0.0f, light), kCount);

    int slot = 0;
    const FastParticleState& zero = PacketOf(*emitter, 0, slot).states[slot];
    EXPECT_NEAR(zero.position.x, std::cos(base), kSinCosError);
    EXPECT_NEAR(zero.position.y, 0.0f, kSinCosError);
    EXPECT_NEAR(zero.position.z, std::sin(base), kSinCosError);
    EXPECT_NEAR(zero.velocity.z, std::sin(base), kSinCosError);

    // Equal area a particle: as many in the band's lower half (by the sine of
    // the elevation) as in its upper half, and as many east as west.
    const float low = std::sin(base);
    const float high = std::sin(base + range);
    const float middle = (low + high) / 2.0f;
    int lower = 0;
    int east = 0;
    std::set<std::pair<float, float>> places;
    for (int i = 0; i < kCount; ++i)
    {
        const FastParticleState& state = PacketOf(*emitter, i, slot).states[slot];
        const float z = state.position.z;
        EXPECT_GE(z, low - kSinCosError) << i;
        EXPECT_LE(z, high + kSinCosError) << i;
        lower += z < middle ? 1 : 0;
        east += state.position.y <= 0.0f ? 1 : 0;
        places.insert({state.position.x, state.position.y});
    }
    EXPECT_EQ(places.size(), static_cast<std::size_t>(kCount));
    EXPECT_NEAR(lower, kCount / 2, 4);
    EXPECT_NEAR(east, kCount / 2, 4);
}

TEST_F(Births, TheGradientFollowsTheIndexFraction)
{
    // Straight up from a box whose z follows the fraction; size, radius and
    // tint follow it too.
    SetU32(Field::kFlags, FastParticleEmitter::kGradient | FastParticleEmitter::kVolumeEmission);
    SetF32(Field::kElevationBase, kTwoPi / 4.0f);
    SetF32(Field::kRadius, 1.0f);
    SetF32(Field::kRadiusVariation, 0.5f);
    SetVec3(Field::kVolume, EVec3(0.0f, 0.0f, 2.0f));
    SetF32(Field::kStartSize, 0.5f);
    SetParticleF32(PField::kMaxSize, 1.5f);
    SetVec3(Field::kTintA, EVec3(0.0f, 0.5f, 1.0f));
    SetVec3(Field::kTintB, EVec3(1.0f, 0.5f, 0.0f));
    SetS16(Field::kMaxLive, 16);
    auto emitter = Make();
    ASSERT_EQ(emitter->AddBurst(5, 0.0f, light), 5);
    const float fractions[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f};
    for (int i = 0; i < 5; ++i)
    {
        const float f = fractions[i];
        int slot = 0;
        const FastParticlePacket& packet = PacketOf(*emitter, i, slot);
        EXPECT_NEAR(packet.startSize[slot], 0.5f + f, 1e-5f) << i;
        // Radius 1 + 0.5 f up, and the box's z of 2 × (2f - 1).
        EXPECT_NEAR(packet.states[slot].position.z, 1.0f + 0.5f * f + 2.0f * (2.0f * f - 1.0f), 1e-4f) << i;
        // Tint in sixteenths: red 16 f, green 8, blue 16 (1 - f).
        const unsigned int w = packet.tint[slot];
        EXPECT_EQ(w & 0x1F, static_cast<unsigned int>(16.0f * f)) << i;
        EXPECT_EQ((w >> 5) & 0x1F, 8u) << i;
        EXPECT_EQ((w >> 10) & 0x1F, static_cast<unsigned int>(16.0f * (1.0f - f))) << i;
    }
}

struct VolumeRow
{
    const char* name;
    std::uint32_t flags;
    EVec3 extent;
    // The radius variation, which is the hollow's inner size.
    float inner;
    bool box;
    // Where every particle lies, as a fraction of the extent: the
    // ellipsoid's radius, or the box's largest coordinate.
    float low;
    float high;
};

class VolumeTable : public Births, public testing::WithParamInterface<VolumeRow>
{
};

TEST_P(VolumeTable, ParticlesLieInTheirVolume)
{
    const VolumeRow& row = GetParam();
    SetU32(Field::kFlags, FastParticleEmitter::kVolumeEmission | row.flags);
    SetVec3(Field::kVolume, row.extent);
    SetF32(Field::kRadiusVariation, row.inner);
    SetF32(Field::kRadius, 0.0f);
    SetF32(Field::kSpeed, 1.0f);
    SetS16(Field::kMaxLive, 128);
    auto emitter = Make();
    ASSERT_EQ(emitter->AddBurst(128, 0.0f, light), 128);
    const EVec3& e = row.extent;
    // The ellipsoid's points come through the 5° sine table.
    const float tolerance = row.box ? 1e-5f : 4e-3f;
    float lowest = 2.0f;
    float highest = 0.0f;
    for (int i = 0; i < 128; ++i)
    {
        int slot = 0;
        const FastParticleState& state = PacketOf(*emitter, i, slot).states[slot];
        const EVec3 n(state.position.x / e.x, state.position.y / e.y, e.z != 0.0f ? state.position.z / e.z : 0.0f);
        if (e.z == 0.0f)
        {
            EXPECT_EQ(state.position.z, 0.0f) << i;
        }
        const float size = row.box ? std::max({std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)}) : n.Mag();
        EXPECT_GE(size, row.low - tolerance) << i;
        EXPECT_LE(size, row.high + tolerance) << i;
        lowest = std::min(lowest, size);
        highest = std::max(highest, size);
        if (!row.box)
        {
            // An ellipsoid's particle leaves along the point's direction
            // on the unit sphere.
            EXPECT_NEAR(state.velocity.x * e.x, state.position.x, 1e-4f) << i;
            EXPECT_NEAR(state.velocity.y * e.y, state.position.y, 1e-4f) << i;
            EXPECT_NEAR(state.velocity.z * e.z, state.position.z, 1e-4f) << i;
        }
    }
    // A filled volume is filled, not only its shell.
    EXPECT_LE(lowest, row.low + 0.5f);
    EXPECT_GE(highest, row.high - 0.25f);
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, VolumeTable,
    testing::Values(
        VolumeRow{"FilledEllipsoid", FastParticleEmitter::kEllipsoid | FastParticleEmitter::kFilledEllipsoid,
                  EVec3(2.0f, 3.0f, 4.0f), 0.0f, false, 0.0f, 1.0f},
        // Inner 2 of a z extent of 4: nothing within half the radius.
        VolumeRow{"HollowEllipsoid",
                  FastParticleEmitter::kEllipsoid | FastParticleEmitter::kFilledEllipsoid |
                      FastParticleEmitter::kHollowVolume,
                  EVec3(2.0f, 3.0f, 4.0f), 2.0f, false, 0.5f, 1.0f},
        VolumeRow{"EllipsoidShell", FastParticleEmitter::kEllipsoid, EVec3(2.0f, 3.0f, 4.0f), 0.0f, false, 1.0f, 1.0f},
        VolumeRow{"FlatEllipse", FastParticleEmitter::kEllipsoid, EVec3(2.0f, 3.0f, 0.0f), 0.0f, false, 1.0f, 1.0f},
        VolumeRow{"FilledBox", 0, EVec3(2.0f, 3.0f, 4.0f), 0.0f, true, 0.0f, 1.0f},
        VolumeRow{"HollowBox", FastParticleEmitter::kHollowVolume, EVec3(2.0f, 3.0f, 4.0f), 2.0f, true, 0.5f, 1.0f}),
    [](const testing::TestParamInfo<VolumeRow>& row) { return row.param.name; });

TEST_F(Births, PreRollBirthsAtTheAgesOfOneLifetimeOfBursts)
{
    SetU32(Field::kFlags, FastParticleEmitter::kPreRoll);
    SetF32(Field::kLifetime, 2.0f);
    SetF32(Field::kBurstInterval, 0.5f);
    SetS16(Field::kPerBurst, 1);
    auto emitter = Make();
    ASSERT_EQ(emitter->GetLiveCount(), 4);
    const float ages[] = {2.0f, 1.5f, 1.0f, 0.5f};
    for (int i = 0; i < 4; ++i)
    {
        int slot = 0;
        EXPECT_FLOAT_EQ(PacketOf(*emitter, i, slot).age[slot], ages[i]) << i;
    }
    EXPECT_EQ(emitter->GetBurstTimer(), 0.0f);
    EXPECT_EQ(emitter->GetLastFrameTime(), 0.0f);
    // The oldest dies on the first update.
    PreComputeRand32Table();
    emitter->Update(1.0f / 30.0f, light);
    EXPECT_EQ(emitter->GetDied(), 1);
}

TEST_F(Births, PreRollOfParticlesThatNeverDieMakesTheLimitsBursts)
{
    SetU32(Field::kFlags, FastParticleEmitter::kPreRoll);
    SetF32(Field::kLifetime, -1.0f);
    SetF32(Field::kBurstInterval, 0.5f);
    SetS16(Field::kPerBurst, 3);
    SetS16(Field::kEmissionLimit, 7);
    auto emitter = Make();
    // ceil(7 / 3) bursts, the last cut by nothing: 9 would pass the limit,
    // but a burst is refused only once the limit is reached.
    EXPECT_EQ(emitter->GetEmitted(), 9);
    SetF32(Field::kStartDelay, 1.0f);
    EXPECT_EQ(Make()->GetLiveCount(), 0);
}

TEST_F(Births, ParticlesFacingTheirMotionTurnWithTheDriftSeenByTheCamera)
{
    SetU32(Field::kFlags, FastParticleEmitter::kFaceMotion);
    SetF32(Field::kBaseAngle, 0.25f);
    SetF32(Field::kSpin, 2.0f);
    SetS16(Field::kMaxLive, 16);
    // A camera on the -y axis looking along +y: drifting up (+z) the
    // particle faces the screen's up, across (+x) a quarter turn off it.
    E3DWindow camera;
    camera.SetProjection(50.0f, 4.0f / 3.0f, 1.0f, 100.0f);
    camera.SetLookAt(EVec3(0.0f, -10.0f, 0.0f), EVec3(0.0f, 0.0f, 0.0f), EVec3(0.0f, 0.0f, 1.0f));
    camera.Select(nullptr);
    struct Row
    {
        EVec3 drift;
        float angle;
        float spin;
    };
    const EVec3 x = camera.GetLookAt().GetRow(0);
    const Row rows[] = {
        // The drift's side component a = row 0 of the view · direction.
        {EVec3(0.0f, 0.0f, 1.0f),
         0.25f - std::atan2(EVec3(0.0f, 0.0f, 1.0f) * x, camera.GetLookAt().GetRow(2) * EVec3(0.0f, 0.0f, 1.0f)),
         -2.0f * (EVec3(0.0f, 0.0f, 1.0f) * x)},
        {EVec3(1.0f, 0.0f, 0.0f),
         0.25f - std::atan2(EVec3(1.0f, 0.0f, 0.0f) * x, camera.GetLookAt().GetRow(2) * EVec3(1.0f, 0.0f, 0.0f)),
         -2.0f * (EVec3(1.0f, 0.0f, 0.0f) * x)},
        // Too slow to have a direction: no angle, no spin.
        {EVec3(0.0f, 0.0f, 0.005f), 0.0f, 0.0f},
    };
    for (const Row& row : rows)
    {
        SetParticleVec3(PField::kDrift, row.drift);
        auto emitter = Make();
        ASSERT_EQ(emitter->AddBurst(1, 0.0f, light), 1);
        const FastParticleState& state = emitter->GetPacket(0)->states[0];
        EXPECT_NEAR(state.angle, row.angle, 1e-5f) << row.drift.x;
        EXPECT_NEAR(state.spin, row.spin, 1e-5f) << row.drift.x;
    }
    // The two directions differ by a quarter turn on the screen.
    EXPECT_NEAR(std::fabs(rows[0].angle - rows[1].angle), kTwoPi / 4.0f, 1e-4f);
}

TEST_F(Births, WorldSpaceParticlesSpreadAlongThePathOfTheFrame)
{
    SetU32(Field::kFlags, FastParticleEmitter::kWorldSpace);
    SetU32(Field::kFlags2, FastParticleEmitter::kInheritVelocity);
    SetF32(Field::kRadius, 0.0f);
    SetF32(Field::kSpeed, 0.0f);
    SetF32(Field::kInheritance, 1.0f);
    SetVec3(Field::kOffset, EVec3(0.0f, 0.0f, 0.0f));
    SetS16(Field::kMaxLive, 32);
    SetS16(Field::kPerBurst, 16);
    SetF32(Field::kBurstInterval, 1.0f);
    auto emitter = Make();
    EMat4 parent;
    emitter->SetParentTransform(parent);
    emitter->Update(0.1f, light);
    // The parent moves 1 along x in 0.1 s: the next births lie between the
    // old and the new place and inherit 10 units a second.
    parent.SetRow(3, EVec3(1.0f, 0.0f, 0.0f), 1.0f);
    emitter->SetParentTransform(parent);
    const int before = emitter->GetLiveCount();
    emitter->Update(1.0f, light);
    ASSERT_GT(emitter->GetLiveCount(), before);
    for (int i = before; i < emitter->GetLiveCount(); ++i)
    {
        int slot = 0;
        const FastParticleState& state = PacketOf(*emitter, i, slot).states[slot];
        EXPECT_GE(state.position.x, 0.0f) << i;
        EXPECT_LE(state.position.x, 1.0f) << i;
        EXPECT_NEAR(state.velocity.x, 10.0f, 1e-3f) << i;
    }
}

} // namespace

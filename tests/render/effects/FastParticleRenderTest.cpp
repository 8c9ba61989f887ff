// Drawing: a particle's size, colour, position, angle and flip-book frame
// from its age, the quads' batches, and what an emitter sends the context.
#include "tests/render/effects/EmitterFixture.h"

#include "render/window/E3DWindow.h"
#include "render/window/EWindow.h"

#include <cmath>

namespace
{

using namespace Effects;
using emitterfixture::EmitterTest;
using emitterfixture::QuadRecorder;
namespace Field = EffectsLayout::Emitter;
namespace PField = EffectsLayout::Particle;

constexpr float kPi = 3.14159265358979323846f;

class Drawing : public EmitterTest
{
protected:
    void SetUp() override
    {
        EmitterTest::SetUp();
        // Quads in the world's x-y plane, no camera needed; plain colours.
        SetU32(Field::kFlags2, FastParticleEmitter::kFlatQuads);
        SetS16(Field::kMaxLive, 160);
        SetParticleVec4(PField::kStartColour, EVec4(100.0f, 50.0f, 25.0f, 200.0f));
        SetParticleVec4(PField::kColourRate, EVec4(0.0f, 0.0f, 0.0f, 0.0f));
        SetParticleVec4(PField::kColourMin, EVec4(0.0f, 0.0f, 0.0f, 0.0f));
        SetParticleVec4(PField::kColourMax, EVec4(255.0f, 255.0f, 255.0f, 255.0f));
        SetParticleF32(PField::kAlphaRampBase, 255.0f);
        SetParticleF32(PField::kAlphaRampRate, 0.0f);
        SetParticleF32(PField::kGrowth, 0.0f);
        SetParticleF32(PField::kMaxSize, 10.0f);
        SetParticleF32(PField::kPivotX, 1.0f);
        SetParticleF32(PField::kPivotY, 1.0f);
        SetParticleVec3(PField::kDrift, EVec3(0.0f, 0.0f, 0.0f));
        SetF32(Field::kStartSize, 1.0f);
        SetVec3(Field::kOffset, EVec3(0.0f, 0.0f, 0.0f));
    }

    // n particles, all at the emitter's origin at rest, of the given age.
    std::unique_ptr<FastParticleEmitter> MakeWith(int n, float age)
    {
        auto emitter = Make();
        EVec3 light(1.0f, 1.0f, 1.0f);
        EXPECT_EQ(emitter->AddBurst(n, age, light), n);
        for (int i = 0; i < n; ++i)
        {
            int slot = 0;
            FastParticlePacket& packet = PacketOf(*emitter, i, slot);
            packet.states[slot] = FastParticleState{};
        }
        return emitter;
    }

    static EVec3 Corner(const QuadRecorder::Batch& batch, int v)
    {
        return {batch.pos[4 * v], batch.pos[4 * v + 1], batch.pos[4 * v + 2]};
    }

    static EVec3 Centre(const QuadRecorder::Batch& batch, int quad)
    {
        EVec3 sum;
        for (int v = 0; v < 4; ++v)
            sum += Corner(batch, 4 * quad + v);
        return sum * 0.25f;
    }
};

TEST_F(Drawing, AtAgeZeroAParticleHasItsBirthSizeColourAndPosition)
{
    SetParticleVec4(PField::kStartColour, EVec4(100.0f, 50.0f, 25.0f, 120.0f));
    SetParticleF32(PField::kAlphaRampBase, 90.0f);
    SetParticleF32(PField::kAlphaRampRate, 50.0f);
    auto emitter = MakeWith(1, 0.0f);
    FastParticleState& state = emitter->GetPacket(0)->states[0];
    state.position = EVec3(1.0f, 2.0f, 3.0f);
    state.velocity = EVec3(5.0f, 0.0f, 0.0f);
    QuadRecorder rc;
    emitter->Render(&rc);
    ASSERT_EQ(rc.batches.size(), 1u);
    const QuadRecorder::Batch& batch = rc.batches[0];
    ASSERT_EQ(batch.vertices, 4);
    const EVec3 centre = Centre(batch, 0);
    EXPECT_NEAR(centre.x, 1.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 2.0f, 1e-5f);
    EXPECT_NEAR(centre.z, 3.0f, 1e-5f);
    // The diagonal of a square of side 1.
    const EVec3 diagonal = Corner(batch, 0) - Corner(batch, 2);
    EXPECT_NEAR(diagonal.Mag(), std::sqrt(2.0f), 1e-3f);
    // Red 100, green 50, blue 25; alpha the ramp's 90, doubled.
    const unsigned char expected[4] = {100, 50, 25, 180};
    for (int v = 0; v < 4; ++v)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(batch.colours[static_cast<std::size_t>(4 * v + k)], expected[k]) << v << " " << k;
    EXPECT_EQ(rc.identities, 1);
}

struct DragRow
{
    const char* name;
    float drag;
    float age;
    // The expected x of a particle born at 0 with velocity 4 and drift 1
    // along x, drag distance 0.5.
    float x;
};

class DragTable : public Drawing, public testing::WithParamInterface<DragRow>
{
};

TEST_P(DragTable, PositionSlidesFromTheBirthVelocityToTheDrift)
{
    const DragRow& row = GetParam();
    SetParticleVec3(PField::kDrift, EVec3(1.0f, 0.0f, 0.0f));
    SetParticleF32(PField::kDrag, row.drag);
    SetParticleF32(PField::kDragDistance, 0.5f);
    auto emitter = MakeWith(1, row.age);
    emitter->GetPacket(0)->states[0].velocity = EVec3(4.0f, 0.0f, 0.0f);
    QuadRecorder rc;
    emitter->Render(&rc);
    ASSERT_EQ(rc.batches.size(), 1u);
    EXPECT_NEAR(Centre(rc.batches[0], 0).x, row.x, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Drag, DragTable,
                         testing::Values(
                             // k = 0: X + t × drift.
                             DragRow{"NoDrag", 0.0f, 2.0f, 2.0f},
                             // k → 1: + (V - drift) × 0.5.
                             DragRow{"LargeDrag", 1e4f, 2.0f, 2.0f + 1.5f},
                             // 1 + 1 × 1 = 2: k = 1 - 1/16.
                             DragRow{"DragOne", 1.0f, 1.0f, 1.0f + 1.5f * (15.0f / 16.0f)}),
                         [](const testing::TestParamInfo<DragRow>& row) { return row.param.name; });

TEST_F(Drawing, QuadsGoOutInBatchesOfSixtyFour)
{
    auto emitter = MakeWith(130, 0.0f);
    QuadRecorder rc;
    emitter->Render(&rc);
    ASSERT_EQ(rc.batches.size(), 3u);
    EXPECT_EQ(rc.batches[0].vertices, 256);
    EXPECT_EQ(rc.batches[1].vertices, 256);
    EXPECT_EQ(rc.batches[2].vertices, 8);
}

TEST_F(Drawing, AFaintEmitterDrawsNothingAndLeavesTheStencil)
{
    SetU32(Field::kFlags2, FastParticleEmitter::kFlatQuads | FastParticleEmitter::kStencil);
    auto emitter = MakeWith(3, 0.0f);
    emitter->SetAlphaScale(0.001f);
    QuadRecorder rc;
    emitter->Render(&rc);
    EXPECT_TRUE(rc.batches.empty());
    EXPECT_TRUE(rc.stencils.empty());
    EXPECT_EQ(rc.identities, 0);

    // Visible, the stencil brackets the quads.
    emitter->SetAlphaScale(1.0f);
    emitter->Render(&rc);
    EXPECT_EQ(rc.batches.size(), 1u);
    ASSERT_EQ(rc.stencils.size(), 2u);
    EXPECT_EQ(rc.stencils[0], (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(rc.stencils[1], (std::vector<int>{0, 0, 0}));
}

struct AlphaRow
{
    const char* name;
    float alpha;
    // -1: the particle is skipped.
    int byte;
};

class AlphaTable : public Drawing, public testing::WithParamInterface<AlphaRow>
{
};

TEST_P(AlphaTable, AlphaIsDoubledClampedOrSkipped)
{
    SetParticleVec4(PField::kStartColour, EVec4(10.0f, 10.0f, 10.0f, GetParam().alpha));
    auto emitter = MakeWith(1, 0.0f);
    QuadRecorder rc;
    emitter->Render(&rc);
    if (GetParam().byte < 0)
    {
        EXPECT_TRUE(rc.batches.empty());
        return;
    }
    ASSERT_EQ(rc.batches.size(), 1u);
    EXPECT_EQ(rc.batches[0].colours[3], GetParam().byte);
}

INSTANTIATE_TEST_SUITE_P(Alpha, AlphaTable,
                         testing::Values(AlphaRow{"TwoHundred", 200.0f, 255}, AlphaRow{"Hundred", 100.0f, 200},
                                         AlphaRow{"Half", 0.5f, 1}, AlphaRow{"PointFour", 0.4f, -1}),
                         [](const testing::TestParamInfo<AlphaRow>& row) { return row.param.name; });

TEST_F(Drawing, TheFlipBookShowsTheFrameOfTheAge)
{
    SetParticleF32(PField::kFrameCountU, 4.0f);
    SetParticleF32(PField::kFlipRateU, 1.0f);
    SetParticleF32(PField::kFrameWidthU, 0.25f);
    SetParticleF32(PField::kFrameCountV, 1.0f);
    SetF32(Field::kLifetime, 5.0f);
    auto emitter = MakeWith(1, 0.6f);
    QuadRecorder rc;
    emitter->Render(&rc);
    ASSERT_EQ(rc.batches.size(), 1u);
    const std::vector<float>& uv = rc.batches[0].uv;
    // Entries (ua, vb), (ua, va), (ub, va), (ub, vb); frame 2 of 4.
    EXPECT_FLOAT_EQ(uv[0], 0.5f);
    EXPECT_FLOAT_EQ(uv[1], 1.0f);
    EXPECT_FLOAT_EQ(uv[3], 0.0f);
    EXPECT_FLOAT_EQ(uv[4], 0.75f);
}

TEST_F(Drawing, AMirroredParticleNegatesItsUOnlyInATintMode)
{
    desc.emitter[Field::kMirror] = 1;
    auto plain = MakeWith(1, 0.0f);
    QuadRecorder rc;
    plain->Render(&rc);
    ASSERT_EQ(rc.batches.size(), 1u);
    EXPECT_EQ(rc.batches[0].uv[4], 1.0f);

    SetU32(Field::kFlags, FastParticleEmitter::kGradient);
    SetVec3(Field::kTintA, EVec3(1.0f, 1.0f, 1.0f));
    SetVec3(Field::kTintB, EVec3(1.0f, 1.0f, 1.0f));
    SetF32(Field::kStartSize, 1.0f);
    SetParticleF32(PField::kMaxSize, 1.0f);
    auto tinted = MakeWith(1, 0.0f);
    QuadRecorder again;
    tinted->Render(&again);
    ASSERT_EQ(again.batches.size(), 1u);
    EXPECT_EQ(again.batches[0].uv[4], -1.0f);
}

struct SinCosRow
{
    const char* name;
    float angle;
    float s;
    float c;
};

class SinCosTable : public testing::TestWithParam<SinCosRow>
{
};

TEST_P(SinCosTable, ExactAtEveryQuadrantsStart)
{
    float s = 2.0f;
    float c = 2.0f;
    FastSinCos(GetParam().angle, s, c);
    EXPECT_NEAR(s, GetParam().s, 1e-7f);
    EXPECT_NEAR(c, GetParam().c, 1e-7f);
}

INSTANTIATE_TEST_SUITE_P(Quadrants, SinCosTable,
                         testing::Values(SinCosRow{"Zero", 0.0f, 0.0f, 1.0f}, SinCosRow{"Quarter", kPi / 2, 1.0f, 0.0f},
                                         SinCosRow{"Half", kPi, 0.0f, -1.0f},
                                         SinCosRow{"ThreeQuarters", 3 * kPi / 2, -1.0f, 0.0f},
                                         SinCosRow{"MinusQuarter", -kPi / 2, -1.0f, 0.0f}),
                         [](const testing::TestParamInfo<SinCosRow>& row) { return row.param.name; });

TEST(FastSinCosSweep, StaysCloseToTheTrueValuesAndSurvivesHugeAngles)
{
    for (int i = -2000; i <= 2000; ++i)
    {
        const float angle = static_cast<float>(i) * 0.01f;
        float s = 0.0f;
        float c = 0.0f;
        FastSinCos(angle, s, c);
        // A step of the 1024 a turn, and the two-term polynomial's own
        // error (up to about 0.016 between a quadrant's ends; a negative
        // angle truncates toward zero, a step late).
        ASSERT_NEAR(s, std::sin(angle), 0.035f) << angle;
        ASSERT_NEAR(c, std::cos(angle), 0.035f) << angle;
    }
    float s = 0.0f;
    float c = 0.0f;
    FastSinCos(1e30f, s, c);
    EXPECT_LE(std::fabs(s), 1.01f);
    FastSinCos(std::nanf(""), s, c);
    EXPECT_NEAR(s, 0.0f, 1e-7f);
    EXPECT_NEAR(c, 1.0f, 1e-7f);
}

TEST_F(Drawing, CameraFacingQuadsNeedACurrentWindow)
{
    SetU32(Field::kFlags2, 0);
    auto emitter = MakeWith(2, 0.0f);
    ASSERT_EQ(EWindow::GetCurrent3DWindow(), nullptr);
    QuadRecorder rc;
    emitter->Render(&rc);
    EXPECT_TRUE(rc.batches.empty());

    // Facing a camera on the x axis looking back at the origin, the quads
    // stand in the y-z plane.
    {
        E3DWindow camera;
        camera.SetProjection(50.0f, 4.0f / 3.0f, 1.0f, 100.0f);
        camera.SetLookAt(EVec3(10.0f, 0.0f, 0.0f), EVec3(0.0f, 0.0f, 0.0f), EVec3(0.0f, 0.0f, 1.0f));
        camera.Select(nullptr);
        emitter->Render(&rc);
    }
    ASSERT_EQ(rc.batches.size(), 1u);
    for (int v = 0; v < 8; ++v)
        EXPECT_NEAR(Corner(rc.batches[0], v).x, 0.0f, 1e-5f) << v;
}

} // namespace

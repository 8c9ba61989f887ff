// Drawing an emitter: each live particle keeps only its birth state and its
// age, so its present size, colour, position, angle and flip-book frame are
// worked out here in closed form, and it goes out as a textured, coloured
// quad. Quads collect in the shared arrays and go to the context 64 at a
// time.
#include "engine/formats/graphics/EShader.h"
#include "foundation/io/ByteOrder.h"
#include "render/context/ERC.h"
#include "render/effects/FastParticleEmitter.h"
#include "render/window/E3DWindow.h"
#include "render/window/EWindow.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Effects
{

namespace
{

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;

EVec3 Row(const EMat4& m, int r)
{
    return m.GetRow(r);
}

// Truncation toward zero that stays defined for values no int holds.
int Trunc(float value)
{
    // The negated test also catches NaN, which fails both comparisons and returns 0. The limit
    // 2147483520 is the largest float below 2^31, so values past it, infinities included, become
    // plus or minus that number instead of an undefined cast.
    if (!(value > -2147483520.0f && value < 2147483520.0f))
        return value > 0.0f ? 2147483520 : value < 0.0f ? -2147483520 : 0;
    return static_cast<int>(value);
}

void SendBatch(ERC* rc, int vertices)
{
    // The count is in vertices, four to a quad, and drawing starts at element 0. The next batch
    // refills the same arrays from the start.
    rc->QuadList(vertices, &s_vertArray[0].x, &s_texCoordArray[0][0],
                 reinterpret_cast<const unsigned char*>(s_colorArray), nullptr, nullptr, false);
}

} // namespace

void FastSinCos(float angle, float& s, float& c)
{
    // Only the step within the turn matters: an angle too large for an int
    // is first brought within a turn.
    float steps = angle / kTwoPi * 1024.0f;
    // fmod keeps the place within the turn, while an infinite or NaN angle counts as step 0,
    // giving sine 0 and cosine 1.
    if (!(std::fabs(steps) < 2147483520.0f))
        steps = std::isfinite(steps) ? std::fmod(steps, 1024.0f) : 0.0f;
    const int n = static_cast<int>(steps);
    // Masking also suits negative steps: n = -1 gives 255 of 256 in quadrant 3, the last step
    // before a full turn.
    const float f = static_cast<float>(n & 0xFF) / 256.0f;
    const int quadrant = (n >> 8) & 3;
    const float x = quadrant == 1 ? 0.5f - f : f - 0.5f;
    // The constants make the quarters meet: at x = -0.5 or 0.5, g is 0.5, so step 0 gives s = 0, c
    // = 1 and step 256 gives s = 1, c = 0. In mid-quarter both are 0.7126 rather than 0.7071, so s
    // and c are not exactly unit length.
    const float g = 0.7125676f - 0.8502703f * x * x;
    switch (quadrant)
    {
    case 0:
        s = g + x;
        c = g - x;
        break;
    case 1:
        s = x + g;
        c = x - g;
        break;
    case 2:
        s = -g - x;
        c = x - g;
        break;
    default:
        s = x - g;
        c = x + g;
        break;
    }
}

void FastParticleEmitter::Render(ERC* rc)
{
    DoSimulationAndRender(rc);
}

void FastParticleEmitter::DoSimulationAndRender(ERC* rc)
{
    s_renderBufferIndex = 0;
    if (!rc || !mpEmitterBlock || !mpParticleBlock || mAlphaScale < 0.00390625f)
        return;
    const FastParticleEmitterInitData e = Emitter();
    const FastParticleParticleInitData p(mpParticleBlock);
    const std::uint32_t flags = e.Flags();
    const std::uint32_t flags2 = e.Flags2();

    // RenderQuad takes rows 0 and 1 of this matrix as the quad's two axes. kFlatQuads wins when
    // both quad flags are set. In the camera case, transposing the look-at matrix turns its
    // columns, the camera's axes, into rows.
    EMat4 basis;
    if (flags2 & kFlatQuads)
        basis.Id();
    else if (flags2 & kEmitterQuads)
    {
        basis = mCombined;
        basis.m[3][0] = basis.m[3][1] = basis.m[3][2] = 0.0f;
        basis.m[3][3] = 1.0f;
    }
    else
    {
        // Camera-facing quads need the camera; without a current window
        // there is no plane to face, so nothing is drawn.
        E3DWindow* window = EWindow::GetCurrent3DWindow();
        if (!window)
            return;
        basis.Transpose(window->GetLookAt());
    }

    // RenderQuad already applies mCombined to the positions, so a model matrix here would
    // transform them a second time.
    rc->ModelMatrixId();
    if (mpShader)
        mpShader->Select(rc, 0);
    if (flags2 & kStencil)
        rc->Stencil(1, 2, 1);

    const float growth = p.Growth();
    const float maxSize = p.MaxSize();
    const EVec4 start = p.StartColour();
    const EVec4 rate = p.ColourRate();
    const EVec4 low = p.ColourMin();
    const EVec4 high = p.ColourMax();
    const float rampBase = p.AlphaRampBase();
    const float rampRate = p.AlphaRampRate();
    const EVec3 drift = p.Drift();
    const float drag = p.Drag();
    const float dragDistance = p.DragDistance();
    const float spinLimit = p.SpinTimeLimit();
    const float spinDamping = p.SpinDamping();
    const float phaseScale = p.PhaseScale();
    const float countU = p.FrameCountU();
    const float countV = p.FrameCountV();
    const float rateU = p.FlipRateU();
    const float rateV = p.FlipRateV();
    const float widthU = p.FrameWidthU();
    const float heightV = p.FrameHeightV();
    const bool tinted = (flags & kTintModes) != 0;
    const bool phased = (flags & kRandomPhase) != 0;

    FastParticleQuad quad;
    int index = mOldest;
    // Walks the ring from the oldest particle. With a capacity of 40, mOldest 38 and three live,
    // it visits 38, 39 and 0; index 38 is slot 6 of packet 2. mCapacity must be above 0 whenever
    // mLive is.
    for (int i = 0; i < mLive; ++i, index = (index + 1) % mCapacity)
    {
        const FastParticlePacket* packet = mpPackets[index / kParticlesPerPacket];
        const int slot = index % kParticlesPerPacket;
        const float t = packet->age[slot];
        const FastParticleState& state = packet->states[slot];

        const float size = std::min(packet->startSize[slot] + growth * t, maxSize);
        if (size <= 0.005f)
            continue;

        // Alpha is the lower of two lines over age, so one can fade the particle in and the other
        // out. With start 128, rate -64, ramp base 0 and ramp rate 256, age 0.25 gives min(112,
        // 64) = 64.
        EVec4 colour(start.x + t * rate.x, start.y + t * rate.y, start.z + t * rate.z,
                     std::min(start.w + t * packet->alphaRate[slot], rampBase + rampRate * t));
        bool mirrored = false;
        if (tinted)
        {
            // A multiplier of 16 leaves a channel unchanged and 31 nearly doubles it; the word
            // 0x4210 is neutral in all three.
            const unsigned int w = packet->tint[slot];
            colour.x *= static_cast<float>(w & 0x1F) / 16.0f;
            colour.y *= static_cast<float>((w >> 5) & 0x1F) / 16.0f;
            colour.z *= static_cast<float>((w >> 10) & 0x1F) / 16.0f;
            mirrored = (w & 0x8000) != 0;
        }
        // Clamping follows the tint, so a tint cannot push a colour past its limits, and precedes
        // mAlphaScale, so fading the emitter can take alpha below its minimum. Each low must not
        // exceed its high, as std::clamp requires.
        for (int k = 0; k < 4; ++k)
            colour[k] = std::clamp(colour[k], low[k], high[k]);
        if (mAlphaScale < 0.99f)
            colour.w *= mAlphaScale;
        // RenderQuad doubles alpha and truncates it, so anything under 0.5 would be written as 0
        // and is skipped.
        if (2.0f * colour.w < 1.0f)
            continue;

        // The particle slides from its birth velocity toward the drift; the
        // drag distance sets how far the birth velocity carries it.
        const float damp = 1.0f + drag * t;
        const float damp2 = damp * damp;
        // k runs from 0 at birth toward 1: with drag 1 and age 1, damp is 2 and k is 1 - 1/16 =
        // 0.9375. With drag 0 it stays 0, and the drift alone moves the particle.
        const float k = 1.0f - 1.0f / (damp2 * damp2);
        const EVec3 at = state.position + drift * t + (state.velocity - drift) * (dragDistance * k);
        EVec4 position(at.x, at.y, at.z, 1.0f);

        const float spinTime = std::min(t, spinLimit);
        // The half turn matches the corner order in RenderQuad: at state.angle 0, u then rises
        // along the first axis and v falls along the second. Spin slows with time: spin 2 and
        // damping 0.5 have turned 1 radian at time 1, where the rate reaches zero. Past spinLimit
        // the angle stays fixed.
        const float angle = kPi - state.angle + spinTime * state.spin * (1.0f - spinDamping * spinTime);

        float phase = 0.0f;
        if (phased)
        {
            // The mantissa bits of the birth x, given the exponent of 1.0, make a number from 1 up
            // to 2. It serves as a per-particle random value that needs no storage and stays the
            // same every frame.
            const std::uint32_t word = std::bit_cast<std::uint32_t>(state.position.x);
            phase = std::bit_cast<float>((word & 0x007FFFFFu) | 0x3F800000u) * phaseScale;
        }

        if (countU > 1.0f)
        {
            const float x = rateU * (t + phase);
            // The fraction of x picks the frame, so the strip repeats. With 4 frames, rate 2 and
            // age 0.8, x is 1.6 and 4 * 0.6 = 2.4 gives frame 2.
            const float frame = std::trunc(countU * (x - std::trunc(x)));
            quad.ua = frame * widthU;
            quad.ub = (frame + 1.0f) * widthU;
        }
        else
        {
            quad.ua = 0.0f;
            quad.ub = 1.0f;
        }
        if (countV > 1.0f)
        {
            const float x = rateV * (t + phase);
            const float frame = std::trunc(countV * (x - std::trunc(x)));
            quad.va = frame * heightV;
            quad.vb = (frame + 1.0f) * heightV;
        }
        else
        {
            quad.va = 0.0f;
            quad.vb = 1.0f;
        }
        if (mirrored)
        {
            quad.ua = -quad.ua;
            quad.ub = -quad.ub;
        }

        RenderQuad(rc, quad, angle, colour, size, position, p, basis);
        ++quad.count;
    }

    // RenderQuad sends full batches itself, so only the remainder is left: of 150 quads, 128 are
    // gone and 22 go out as 88 vertices. This must precede the stencil reset below, or they would
    // be drawn without it.
    const int rest = quad.count % kQuadsPerBatch;
    if (rest != 0)
        SendBatch(rc, 4 * rest);
    if (flags2 & kStencil)
        rc->Stencil(0, 0, 0);
}

void FastParticleEmitter::RenderQuad(ERC* rc, FastParticleQuad& quad, float angle, EVec4& colour, float size,
                                     EVec4& position, const FastParticleParticleInitData& p, const EMat4& basis)
{
    const float h = 0.5f * 0.99999994f * size;
    const int i = 4 * (quad.count % kQuadsPerBatch);
    s_renderBufferIndex = i;

    const int alpha = Trunc(std::clamp(2.0f * colour.w, 0.0f, 255.0f));
    // Only alpha is clamped to a byte here, and after doubling, so 128 is already opaque. Red,
    // green and blue keep their low eight bits, so 256 would wrap to 0; the particle block's
    // colour limits have to hold them within 0 to 255.
    const auto red = static_cast<std::uint32_t>(Trunc(colour.x));
    const auto green = static_cast<std::uint32_t>(Trunc(colour.y));
    const auto blue = static_cast<std::uint32_t>(Trunc(colour.z));
    const std::uint32_t word =
        red << 24 | (green & 0xFF) << 16 | (blue & 0xFF) << 8 | (static_cast<std::uint32_t>(alpha) & 0xFF);
    std::uint32_t stored = 0;
    WriteU32BE(reinterpret_cast<std::uint8_t*>(&stored), word);
    for (int v = 0; v < 4; ++v)
        s_colorArray[i + v] = stored;

    float s = 0.0f;
    float c = 0.0f;
    FastSinCos(angle, s, c);
    // (e1, e2) is the corner (h, h) turned by the angle, and (-e2, e1) is the same corner a
    // quarter turn on. Those two and their negatives give all four corners of a square with side
    // 2h, the particle's size.
    const float e1 = h * (c - s);
    const float e2 = h * (s + c);

    const float sx = p.PivotX() - 1.0f;
    const float sy = p.PivotY() - 1.0f;
    const float m = (sx + sy) / 2.0f;
    const float k = (sy - sx) / 2.0f;
    // Moves the centre so that the quad turns about its pivot. At angle 0 the shift is h * sx
    // along b0 and h * sy along b1, so a pivot of (1, 1) means the middle and 2 shifts by half the
    // size.
    const float o1 = m * e1 - k * e2;
    const float o2 = m * e2 + k * e1;

    const EVec3 b0 = Row(basis, 0);
    const EVec3 b1 = Row(basis, 1);
    const EVec3 centre = EVec3(position.x, position.y, position.z) * mCombined + b0 * o1 + b1 * o2;
    const EVec3 d1 = b0 * e1 + b1 * e2;
    const EVec3 d2 = b0 * -e2 + b1 * e1;
    const EVec3 corners[4] = {centre + d1, centre - d2, centre - d1, centre + d2};
    for (int v = 0; v < 4; ++v)
    {
        s_vertArray[i + v].x = corners[v].x;
        s_vertArray[i + v].y = corners[v].y;
        s_vertArray[i + v].z = corners[v].z;
    }

    s_texCoordArray[i][0] = quad.ua;
    s_texCoordArray[i][1] = quad.vb;
    s_texCoordArray[i + 1][0] = quad.ua;
    s_texCoordArray[i + 1][1] = quad.va;
    s_texCoordArray[i + 2][0] = quad.ub;
    s_texCoordArray[i + 2][1] = quad.va;
    s_texCoordArray[i + 3][0] = quad.ub;
    s_texCoordArray[i + 3][1] = quad.vb;

    if (i + 4 == kVertArraySize)
        SendBatch(rc, kVertArraySize);
}

} // namespace Effects

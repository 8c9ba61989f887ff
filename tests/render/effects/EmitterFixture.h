// Emitters made from the demo emitter's text with fields changed case by
// case, loaded through the resource as the game loads them.
#pragma once

#include "engine/formats/effects/REffects.h"
#include "render/context/ERC.h"
#include "render/effects/EffectsRandom.h"
#include "render/effects/FastParticleEmitter.h"
#include "tests/support/MemoryFile.h"
#include "tools/disc/graphics/EffectsWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace emitterfixture
{

// Turns the demo text into a description whose emitter and particle blocks are raw big-endian
// bytes, which the setters overwrite by offset. Make then writes that description to a file in
// memory, loads a resource from it and starts an emitter on the resource. A field therefore has to
// be set before Make, and a later change reaches only the next emitter made. The fixture holds its
// resources until TearDown while the emitters belong to the test, and QuadRecorder copies what an
// emitter draws so that it can be read afterwards.
inline tavsdisc::EmitterDesc DemoEmitter()
{
    std::ifstream in(std::string(TAVS_SOURCE_DIR) + "/content/effectsEmitters/demo_smoke.emitter");
    std::ostringstream text;
    text << in.rdbuf();
    tavsdisc::EmitterDesc desc;
    std::string error;
    EXPECT_TRUE(tavsdisc::CompileEmitterText(text.str(), desc, error)) << error;
    return desc;
}

class EmitterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Effects::FastParticleEmitter::InitModule());
        // A fixed seed makes the random births the same in each run. It comes before the table,
        // which is drawn from the generator.
        Effects::SetSeed2(3);
        Effects::PreComputeRand32Table();
        // Has to come before the field writes below, which change the bytes of this description.
        desc = DemoEmitter();
        // Plain numbers unless a case asks: no random extra, no texture, no
        // random size.
        SetS16(EffectsLayout::Emitter::kRandomExtra, 0);
        SetU32(EffectsLayout::Emitter::kTextureId, 0);
        SetU32(EffectsLayout::Emitter::kFlags, 0);
    }
    void TearDown() override
    {
        // The locals of a test body are destroyed before TearDown runs, so an emitter held there
        // has let go of its resource by now.
        for (REffectsEmitter* made : resources)
            made->SafeDelete();
    }

    void SetF32(unsigned int at, float value) { WriteF32BE(desc.emitter.data() + at, value); }
    void SetS16(unsigned int at, std::int16_t value) { WriteS16BE(desc.emitter.data() + at, value); }
    void SetU32(unsigned int at, std::uint32_t value) { WriteU32BE(desc.emitter.data() + at, value); }
    void SetVec3(unsigned int at, const EVec3& v) { EffectsLayout::WriteVec3BE(desc.emitter.data() + at, v); }
    void SetParticleF32(unsigned int at, float value) { WriteF32BE(desc.particle.data() + at, value); }
    void SetParticleVec3(unsigned int at, const EVec3& v) { EffectsLayout::WriteVec3BE(desc.particle.data() + at, v); }
    void SetParticleVec4(unsigned int at, const EVec4& v)
    {
        // Four floats in a row, at offsets 0, 4, 8 and 12 from the field's start.
        for (int i = 0; i < 4; ++i)
            WriteF32BE(desc.particle.data() + at + 4 * static_cast<unsigned int>(i), v[i]);
    }

    // Uses EXPECT because ASSERT cannot return from a function with a result, so after a failed
    // load or start the emitter is still handed back. Calling it again leaves earlier emitters on
    // their own resources, and resource then points to the newest.
    std::unique_ptr<Effects::FastParticleEmitter> Make()
    {
        resource = new REffectsEmitter;
        resources.push_back(resource);
        MemoryFile file(tavsdisc::WriteEmitter(desc));
        EXPECT_TRUE(resource->Load(&file));
        auto emitter = std::make_unique<Effects::FastParticleEmitter>();
        EXPECT_TRUE(emitter->Init(*resource));
        return emitter;
    }

    // Slot i of the ring counted from the oldest.
    static Effects::FastParticlePacket& PacketOf(const Effects::FastParticleEmitter& e, int i, int& slot)
    {
        // With a capacity of 32 and the oldest at 30, i = 3 gives index 1, which is slot 1 of
        // packet 0: the ring wraps past its end.
        const int index = (e.GetOldest() + i) % e.GetCapacity();
        slot = index % Effects::kParticlesPerPacket;
        return *e.GetPacket(index / Effects::kParticlesPerPacket);
    }

    tavsdisc::EmitterDesc desc;
    REffectsEmitter* resource = nullptr;
    std::vector<REffectsEmitter*> resources;
};

// A context that keeps what the emitter sends: each batch's vertices, texture
// coordinates and colour bytes, and the stencil calls.
class QuadRecorder : public ERC
{
public:
    // Each vertex has four position floats, two texture coordinates and four colour bytes, so one
    // quad of four vertices fills 16, 8 and 16 entries.
    struct Batch
    {
        int vertices = 0;
        std::vector<float> pos;
        std::vector<float> uv;
        std::vector<unsigned char> colours;
    };
    void QuadList(int n, const float* pos, const float* uv, const unsigned char* colours, const signed char*,
                  const short* const*, bool) override
    {
        Batch batch;
        batch.vertices = n;
        // Copied, since the arrays belong to the caller and the tests read them after the call.
        // All three must hold n vertices.
        batch.pos.assign(pos, pos + 4 * n);
        batch.uv.assign(uv, uv + 2 * n);
        batch.colours.assign(colours, colours + 4 * n);
        batches.push_back(std::move(batch));
    }
    void Stencil(int a, int b, int c) override { stencils.push_back({a, b, c}); }
    void ModelMatrixId() override { ++identities; }

    std::vector<Batch> batches;
    std::vector<std::vector<int>> stencils;
    int identities = 0;
};

} // namespace emitterfixture

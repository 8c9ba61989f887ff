// A frame with the whole particle pool live: one emitter holding all 695
// packets (11,120 particles) aged and drawn as camera-facing quads through
// the console context, the executor and the GL back end, beside the floor
// (the clear and the display copy, nothing drawn).
#include "engine/formats/effects/REffects.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"
#include "render/effects/EffectsRandom.h"
#include "render/effects/FastParticleEmitter.h"
#include "render/model/ESubModelDraw.h"
#include "render/window/E3DWindow.h"
#include "tests/support/MemoryFile.h"
#include "tools/disc/graphics/EffectsWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace
{

using namespace Effects;
namespace Field = EffectsLayout::Emitter;
namespace PField = EffectsLayout::Particle;

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 448;
constexpr int kParticles = static_cast<int>(kFastParticlePackets) * kParticlesPerPacket;

// Particles that never die, born in a box in front of the camera, drifting,
// spinning and fading a little.
tavsdisc::EmitterDesc WholePool()
{
    tavsdisc::EmitterDesc desc;
    std::uint8_t* e = desc.emitter.data();
    std::uint8_t* p = desc.particle.data();
    WriteF32BE(e + Field::kLifetime, -1.0f);
    WriteF32BE(e + Field::kBurstInterval, 1.0f);
    WriteS16BE(e + Field::kEmissionLimit, -1);
    WriteS16BE(e + Field::kMaxLive, static_cast<std::int16_t>(kParticles));
    WriteS16BE(e + Field::kPerBurst, static_cast<std::int16_t>(kParticles));
    WriteU32BE(e + Field::kFlags, FastParticleEmitter::kVolumeEmission | FastParticleEmitter::kRandomAngle |
                                      FastParticleEmitter::kRandomSpin);
    EffectsLayout::WriteVec3BE(e + Field::kVolume, EVec3(20.0f, 20.0f, 10.0f));
    WriteF32BE(e + Field::kStartSize, 0.3f);
    WriteF32BE(e + Field::kSpin, 1.0f);
    WriteF32BE(e + Field::kSpeed, 0.5f);
    EffectsLayout::WriteVec3BE(p + PField::kDrift, EVec3(0.0f, 0.0f, 0.2f));
    const float start[4] = {200.0f, 180.0f, 160.0f, 120.0f};
    const float high[4] = {255.0f, 255.0f, 255.0f, 255.0f};
    for (unsigned int i = 0; i < 4; ++i)
    {
        WriteF32BE(p + PField::kStartColour + 4 * i, start[i]);
        WriteF32BE(p + PField::kColourMax + 4 * i, high[i]);
    }
    WriteF32BE(p + PField::kAlphaRampBase, 255.0f);
    WriteF32BE(p + PField::kMaxSize, 1.0f);
    WriteF32BE(p + PField::kGrowth, 0.01f);
    WriteF32BE(p + PField::kDrag, 0.5f);
    WriteF32BE(p + PField::kDragDistance, 1.0f);
    WriteF32BE(p + PField::kPivotX, 1.0f);
    WriteF32BE(p + PField::kPivotY, 1.0f);
    WriteF32BE(p + PField::kSpinTimeLimit, 100.0f);
    return desc;
}

// CPU seconds of every thread of the process (the processor's, Mesa's
// rasterisers): on a loaded machine the wall time swings with the load,
// this much less.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// CPU seconds of the graphics processor's thread, which runs the GL back
// end: Mesa's vertex work and binning happen there, so it bounds the frame.
double ProcessorCpuSeconds()
{
    double seconds = 0.0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error))
    {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name != "gx-processor")
            continue;
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The fields after the name, which is in parentheses: utime and
        // stime are the 12th and 13th of them.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        long ticks = 0;
        for (int i = 1; i <= 13 && fields >> field; ++i)
            if (i >= 12)
                ticks += std::stol(field);
        seconds += static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return seconds;
}

void Frames(benchmark::State& state, bool particles)
{
    setenv("LP_NUM_THREADS", "4", 0);
    std::string error;
    std::unique_ptr<GXGLBackend> backend = GXGLBackend::Create(kWidth, kHeight, error);
    if (!backend)
    {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    GXHostReset();
    GXHostSetBackend(backend.get());
    ENgcRenderStateCache::ResetStacks();
    FastParticleEmitter::InitModule();
    SetSeed2(5);
    PreComputeRand32Table();
    {
        auto renderer = std::make_unique<ENgcRenderer>();
        ENgcGraphics device(renderer.get());
        device.SetScreenSize(kWidth, kHeight);
        auto* resource = new REffectsEmitter;
        MemoryFile file(tavsdisc::WriteEmitter(WholePool()));
        auto emitter = std::make_unique<FastParticleEmitter>();
        if (!resource->Load(&file) || !emitter->Init(*resource))
            state.SkipWithError("the emitter did not start");
        else
        {
            EVec3 light(1.0f, 1.0f, 1.0f);
            emitter->Update(1.0f / 30.0f, light);
            if (emitter->GetLiveCount() != kParticles)
                state.SkipWithError("the pool is not all live");
            E3DWindow camera;
            camera.SetProjection(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 500.0f);
            camera.SetLookAt(EVec3(0.0f, -45.0f, 10.0f), EVec3(0.0f, 0.0f, 0.0f), EVec3(0.0f, 0.0f, 1.0f));
            camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
            renderer->GetRenderStateCache().InitToDefaults(kWidth, kHeight);
            renderer->InitGXVertexFormats();
            GXSetNumChans(1);
            GXSetCopyClear(GXColor{30, 30, 60, 255}, 0xFFFFFF);
            GXSetDispCopySrc(0, 0, kWidth, kHeight);
            GXSetDispCopyDst(kWidth, kHeight);
            std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
            auto frame = [&] {
                if (particles)
                {
                    PreComputeRand32Table();
                    emitter->Update(1.0f / 30.0f, light);
                    ERC* rc = device.Open(RC_IMMEDIATE);
                    camera.Select(rc);
                    rc->ZTest(true, 2, 0, 0);
                    emitter->Render(rc);
                    device.Close(rc);
                }
                GXCopyDisp(xfb.data(), true);
                GXDrawDone();
            };
            // One frame outside the timing: each run makes its own back end,
            // and Mesa compiles the frame's shaders on their first draw
            // (most of a second on a loaded machine).
            GXCopyDisp(xfb.data(), true);
            frame();
            double cpuStart = ProcessCpuSeconds();
            double processorStart = ProcessorCpuSeconds();
            for (auto _ : state)
                frame();
            state.counters["gx_thread_cpu_ms"] = benchmark::Counter((ProcessorCpuSeconds() - processorStart) * 1000.0,
                                                                    benchmark::Counter::kAvgIterations);
            state.counters["particles"] = particles ? emitter->GetLiveCount() : 0;
            state.counters["all_threads_cpu_ms"] =
                benchmark::Counter((ProcessCpuSeconds() - cpuStart) * 1000.0, benchmark::Counter::kAvgIterations);
        }
        emitter.reset();
        resource->SafeDelete();
    }
    GXHostSetBackend(nullptr);
    GXHostReset();
    ENgcRenderStateCache::ResetStacks();
    SetSubModelRenderer(nullptr);
}

void BM_ParticleFrame(benchmark::State& state)
{
    Frames(state, state.range(0) != 0);
}

// The emitter's own share of such a frame: the update and the quads written
// into the arrays, with a context that takes the batches and draws nothing.
class NoDrawContext : public ERC
{
public:
    void QuadList(int, const float*, const float*, const unsigned char*, const signed char*, const short* const*,
                  bool) override
    {
        ++batches;
    }
    int batches = 0;
};

void BM_ParticleEmitterOnly(benchmark::State& state)
{
    FastParticleEmitter::InitModule();
    SetSeed2(5);
    PreComputeRand32Table();
    auto* resource = new REffectsEmitter;
    MemoryFile file(tavsdisc::WriteEmitter(WholePool()));
    {
        auto emitter = std::make_unique<FastParticleEmitter>();
        if (!resource->Load(&file) || !emitter->Init(*resource))
            state.SkipWithError("the emitter did not start");
        else
        {
            EVec3 light(1.0f, 1.0f, 1.0f);
            emitter->Update(1.0f / 30.0f, light);
            E3DWindow camera;
            camera.SetProjection(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 500.0f);
            camera.SetLookAt(EVec3(0.0f, -45.0f, 10.0f), EVec3(0.0f, 0.0f, 0.0f), EVec3(0.0f, 0.0f, 1.0f));
            camera.Select(nullptr);
            NoDrawContext rc;
            for (auto _ : state)
            {
                PreComputeRand32Table();
                emitter->Update(1.0f / 30.0f, light);
                emitter->Render(&rc);
            }
            state.counters["particles"] = emitter->GetLiveCount();
            state.counters["batches"] = benchmark::Counter(rc.batches, benchmark::Counter::kAvgIterations);
        }
    }
    resource->SafeDelete();
}

} // namespace

BENCHMARK(BM_ParticleFrame)->Name("BM_ParticleFrame/floor")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParticleFrame)->Name("BM_ParticleFrame/pool")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParticleEmitterOnly)->Name("BM_ParticleFrame/emitter_only")->Unit(benchmark::kMillisecond);

// Frame time of the OpenGL back end under the processor's thread: the floor
// (clear, display copy, present) beside frames of 1, 10 and 100 textured,
// lit boxes with their own matrix and draw each.
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "tests/support/GXBoxScene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

// Times whole frames against a single back end and frame buffer, which the first benchmark to run
// creates and both then share. A timed pass draws boxes or only sets up the clear and copy, and
// then hands the buffer to the video interface through Present. If creation fails, the back end
// pointer stays null, and both benchmarks check it and skip before they make any GX call.
struct Graphics
{
    std::unique_ptr<GXGLBackend> backend;
    std::vector<std::uint16_t> xfb =
        std::vector<std::uint16_t>(VIPadFrameBufferWidth(gxscene::kWidth) * gxscene::kHeight);

    Graphics()
    {
        std::string error;
        backend = GXGLBackend::Create(gxscene::kWidth, gxscene::kHeight, error);
        if (backend)
            GXHostSetBackend(backend.get());
    }
    ~Graphics() { GXHostSetBackend(nullptr); }
};

Graphics& Shared()
{
    // Made on first use and never deleted, so the destructor does not run at exit and the back end
    // stays installed until the process ends.
    static Graphics* graphics = new Graphics;
    return *graphics;
}

void Present(void* xfb)
{
    VISetNextFrameBuffer(xfb);
    VIFlush();
}

void BM_GXFrame_floor(benchmark::State& state)
{
    Graphics& g = Shared();
    if (!g.backend)
    {
        state.SkipWithError("no OpenGL");
        return;
    }
    for (auto _ : state)
    {
        GXSetCopyClear(GXColor{40, 40, 60, 255}, 0xFFFFFF);
        GXSetDispCopySrc(0, 0, gxscene::kWidth, gxscene::kHeight);
        GXSetDispCopyDst(gxscene::kWidth, gxscene::kHeight);
        GXCopyDisp(g.xfb.data(), true);
        GXDrawDone();
        Present(g.xfb.data());
    }
}
BENCHMARK(BM_GXFrame_floor)->Unit(benchmark::kMillisecond);

void BM_GXFrame_models(benchmark::State& state)
{
    Graphics& g = Shared();
    if (!g.backend)
    {
        state.SkipWithError("no OpenGL");
        return;
    }
    // Static, so the box is built once and kept across the three sizes and the repeated calls the
    // library makes while it settles on an iteration count.
    static gxscene::Box box;
    for (auto _ : state)
    {
        gxscene::DrawFrame(box, g.xfb.data(), static_cast<int>(state.range(0)));
        Present(g.xfb.data());
    }
}
BENCHMARK(BM_GXFrame_models)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

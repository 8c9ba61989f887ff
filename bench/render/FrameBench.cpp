// Frame time of 1, 10 and 100 demo boxes drawn through the engine (each its
// own matrix, replaying its retained lists through the console context, the
// executor and the GL back end, placed by a camera and lit by a light set),
// beside the floor: the clear, the display copy and nothing drawn.
#include "engine/formats/graphics/ERModel.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"
#include "render/model/ESubModelDraw.h"
#include "render/window/E3DWindow.h"
#include "tests/engine/formats/graphics/ModelFixtures.h"
#include "tools/disc/graphics/ModelWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Builds a complete renderer for each run, draws the same grid of boxes in every timed pass and
// takes it all down again. Frames serves both registrations: with zero boxes the drawing is
// skipped and only the copy and GXDrawDone are timed. The back end goes in before the renderer and
// model are made, and the inner scope ends them before it is taken out. The render state stacks
// are static, so they are reset at both ends to keep one run's state from reaching the next.
constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 448;

void Frames(benchmark::State& state, int models)
{
    // The last argument keeps a value that is already in the environment, so the thread count of
    // Mesa's software rasteriser can still be set from outside. It comes before the back end is
    // created because Mesa reads it while starting up.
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
    {
        auto renderer = std::make_unique<ENgcRenderer>();
        ENgcGraphics device(renderer.get());
        device.SetScreenSize(kWidth, kHeight);
        std::ifstream file(std::string(TAVS_SOURCE_DIR) + "/content/models/demobox.model");
        std::stringstream text;
        text << file.rdbuf();
        tavsdisc::ModelDesc desc;
        ResourcePtr<ERModel> model;
        if (tavsdisc::CompileModelText(text.str(), desc, error))
            model = LoadModelBytes(tavsdisc::WriteModel(desc));
        // Text that does not compile and bytes that the loader refuses both leave the model null,
        // so this one test covers the two cases.
        if (!model)
        {
            state.SkipWithError("the demo box was refused");
        }
        else
        {
            // A grid of boxes filling most of the frame.
            const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(models))));
            std::vector<EMat4> placements;
            for (int i = 0; i < models; ++i)
            {
                EMat4 m;
                // Fills the grid row by row, 3 units apart. For 10 boxes side is 4, so box 9 lands
                // in column 1 of row 2, at (3, 6, 0). With no boxes side is 0, but the loop never
                // runs, so nothing is divided by it.
                m.Translate(EVec3(static_cast<float>(i % side) * 3.0f, static_cast<float>(i / side) * 3.0f, 0.0f));
                placements.push_back(m);
            }
            const float extent = 3.0f * static_cast<float>(side - 1);
            E3DWindow camera;
            camera.SetProjection(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 500.0f);
            const EVec3 centre(extent / 2.0f, extent / 2.0f, 0.0f);
            // The distance grows with the grid so that larger ones still fit. For 100 boxes extent
            // is 27 and the eye sits 21.2 back and 30.3 up from the centre; for one box extent is
            // 0 and the constants alone keep the eye off its target.
            camera.SetLookAt(centre + EVec3(0.0f, -0.6f * extent - 5.0f, 0.9f * extent + 6.0f), centre,
                             EVec3(0.0f, 0.0f, 1.0f));
            camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
            ELights lights;
            lights.ambient.colour = EVec3(0.2f, 0.2f, 0.2f);
            lights.dirLights[0].colour = EVec3(0.6f, 0.6f, 0.5f);
            lights.dirLights[0].direction = EVec3(0.4f, 0.5f, -0.7f);
            lights.numDirLights = 1;

            renderer->GetRenderStateCache().InitToDefaults(kWidth, kHeight);
            renderer->InitGXVertexFormats();
            GXSetNumChans(1);
            GXSetCopyClear(GXColor{30, 30, 60, 255}, 0xFFFFFF);
            GXSetDispCopySrc(0, 0, kWidth, kHeight);
            GXSetDispCopyDst(kWidth, kHeight);
            std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
            // The copy also clears the frame buffer, so this untimed one gives the first timed
            // frame the same clean start that each later frame gets from the copy before it.
            GXCopyDisp(xfb.data(), true);
            for (auto _ : state)
            {
                if (models > 0)
                {
                    ERC* rc = device.Open(RC_IMMEDIATE);
                    camera.Select(rc);
                    rc->ZTest(true, 2, 0, 0);
                    rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
                    rc->Lights(&lights);
                    for (const EMat4& m : placements)
                    {
                        rc->ModelMatrices(&m, 1);
                        model->DrawGeometry(rc);
                    }
                    device.Close(rc);
                }
                GXCopyDisp(xfb.data(), true);
                // Waits for the graphics processor to finish, so the pass includes the drawing
                // itself and not just the queueing of commands.
                GXDrawDone();
            }
        }
        model.reset();
    }
    GXHostSetBackend(nullptr);
    GXHostReset();
    ENgcRenderStateCache::ResetStacks();
    SetSubModelRenderer(nullptr);
}

void BM_FrameModels(benchmark::State& state)
{
    Frames(state, static_cast<int>(state.range(0)));
}

} // namespace

// Wall time is used because much of the work runs on other threads, which the calling thread's CPU
// time would leave out.
BENCHMARK(BM_FrameModels)->Name("BM_Frame/floor")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameModels)
    ->Name("BM_Frame/models")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Frame time of the demo house as the game shows it: the demo town's day
// entered as live mode on the demo disc, each frame a simulator tick and the
// presentation's update, then drawn through the console context, the
// executor and the GL back end at 640 by 480.
//   house   the camera following the selected tav (what `tavs` shows)
//   island  the fixed island view south-east of the lot, high over it
//   floor   the clear, the display copy and the present, nothing drawn
// Each prints the draws and triangles a frame the back end was given. The
// goal: the house at most 30 ms above the floor under llvmpipe, so that
// the game keeps its 30 frames a second.
#include "engine/core/EEngine.h"
#include "engine/formats/graphics/ERTexture.h"
#include "game/ETavsApp.h"
#include "game/GameFrame.h"
#include "game/GameHouse.h"
#include "game/GameStartup.h"
#include "game/HeadlessRun.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/GXVertexState.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "presentation/streaming/StreamingServices.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/model/ESubModelDraw.h"
#include "render/window/E3DWindow.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CareerScreens.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tools/disc/DiscWriter.h"
#include "tools/town/TownBuilder.h"
#include "tools/town/TownText.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Frames played before measuring: the start-up camera has flown in and
// follows the selected tav.
constexpr int kSettleFrames = 300;

enum View
{
    kFloor,
    kIsland,
    kHouse
};

// The GL back end, counting what it is given: every draw of a list or of
// immediate vertices, and the triangles they make.
class CountingBackend : public GXBackend
{
public:
    explicit CountingBackend(GXBackend& inner) : mInner(inner) {}

    void Run(const GXCommandList& list) override
    {
        for (const GXCommand& command : list)
        {
            mState.Follow(command);
            if (command.op == GXOp::Begin)
                Count(static_cast<GXPrimitive>(command.U("primitive")), command.U("vertices"));
            else if (command.op == GXOp::CallDisplayList && command.in)
            {
                std::vector<GXListDraw> parsed;
                std::string error;
                if (GXParseList(static_cast<const std::uint8_t*>(command.in), command.inSize, mState.layout, parsed,
                                error))
                    for (const GXListDraw& draw : parsed)
                        Count(draw.primitive, draw.vertices);
            }
        }
        mInner.Run(list);
    }
    void RangeChanged(const void* start, std::uint32_t bytes) override { mInner.RangeChanged(start, bytes); }

    std::uint64_t draws = 0;
    std::uint64_t triangles = 0;

private:
    void Count(GXPrimitive primitive, std::uint64_t vertices)
    {
        ++draws;
        switch (primitive)
        {
        case GX_TRIANGLES:
            triangles += vertices / 3;
            break;
        case GX_TRIANGLESTRIP:
        case GX_TRIANGLEFAN:
            triangles += vertices >= 3 ? vertices - 2 : 0;
            break;
        case GX_QUADS:
            triangles += vertices / 4 * 2;
            break;
        default:
            break;
        }
    }

    GXBackend& mInner;
    GXVertexState mState;
};

// The demo disc, built once into a folder of its own, with every engine
// manager and the game's services started on it.
towntext::DiscGame* Game(std::string& error)
{
    static std::string failed;
    static towntext::DiscGame* game = [] {
        const fs::path disc = fs::temp_directory_path() / ("tavs-bench-game-" + std::to_string(getpid()));
        // The disc is this run's own: it goes when the run ends.
        static const struct RemoveAtExit
        {
            fs::path disc;
            ~RemoveAtExit()
            {
                std::error_code ignored;
                fs::remove_all(disc, ignored);
            }
        } removeAtExit{disc};
        tavsdisc::Disc content;
        auto* started = new towntext::DiscGame;
        if (!tavsdisc::ReadContent(TAVS_CONTENT_DIR, content, failed) || !tavsdisc::WriteDisc(content, disc, failed) ||
            !started->Start(disc.string(), failed, true))
        {
            delete started;
            return static_cast<towntext::DiscGame*>(nullptr);
        }
        return started;
    }();
    error = failed;
    return game;
}

// The island view of the first demo runs: from 45 units south-west of the
// played lot's middle on each axis and 35 up, aimed 25 beyond it.
void AimIslandView(E3DWindow& view)
{
    EVec3 middle(20.0f, 16.0f, 0.0f);
    const LotsLayout* layout = GameHouse::GetLayout();
    if (const LogicalLot* lot = layout ? layout->GetPlayerLogicalLot() : nullptr)
        middle = EVec3((lot->GetMinX() + lot->GetMaxX()) * 0.5f, (lot->GetMinY() + lot->GetMaxY()) * 0.5f,
                       lot->GetElevation());
    view.SetProjection(50.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 4000.0f);
    view.SetLookAt(middle + EVec3(-45.0f, -45.0f, 35.0f), middle + EVec3(25.0f, 25.0f, 0.0f), EVec3(0.0f, 0.0f, 1.0f));
    view.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
}

void HouseFrames(benchmark::State& state, View view)
{
    setenv("LP_NUM_THREADS", "4", 0);
    std::string error;
    if (!Game(error))
    {
        state.SkipWithError(("the demo disc does not start: " + error).c_str());
        return;
    }
    std::unique_ptr<GXGLBackend> gl = GXGLBackend::Create(kWidth, kHeight, error);
    if (!gl)
    {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    CountingBackend counting(*gl);
    GXHostSetBackend(&counting);
    // The game's application streams the house's objects and its shell in
    // as `tavs simulate` does, each frame waiting for the streaming pass it
    // posted, so that the frame measured holds what the game shows.
    ETavsApp app;
    EApp* const previousApp = _pApp;
    _pApp = &app;
    HeadlessRun pace(HeadlessRunOptions{}, nullptr, nullptr);
    app.SetHeadlessRun(&pace);
    SetStreamingServices(&app.GetGameStreamingServices());
    ENgcRenderStateCache::ResetStacks();
    {
        auto renderer = std::make_unique<ENgcRenderer>();
        ENgcGraphics device(renderer.get());
        device.SetScreenSize(kWidth, kHeight);
        device.InitLightTextures();
        EShader::DirtyShader();

        towntext::Town town;
        std::ifstream in(fs::path(TAVS_CONTENT_DIR) / "towns" / "default.town");
        std::stringstream text;
        text << in.rdbuf();
        NghResFile file;
        if (!towntext::Parse(text.str(), town, error) ||
            !towntext::BuildTown(town, (fs::path(TAVS_CONTENT_DIR) / "towns").string(), file, error))
        {
            state.SkipWithError(error.c_str());
            GameStartup::EndGame();
        }
        else
        {
            GameStartup::EnterHouse(town.houses[0].number);
            HeadlessRun::EnterLiveMode(1);
            cSimulator* simulator = GetSimulator();
            E3DWindow island;
            std::vector<std::uint16_t> frame;
            bool drew = true;
            auto play = [&](bool draw) {
                GetDialogServices().AnswerWindows();
                Simulation::Careers::GetCareerScreens().AnswerSelections();
                _dt = cSimulator::kTickMs / 1000.0f;
                ++_framecount;
                simulator->Simulate();
                GameFrame::Update(_dt);
                app.StreamingFrame();
                GameFrame::See();
                if (!draw)
                    return;
                E3DWindow* window = nullptr;
                if (view == kHouse)
                    window = GameFrame::GetViewWindow();
                else if (view == kIsland)
                {
                    AimIslandView(island);
                    window = &island;
                }
                drew = GameFrame::DrawPicture(window, kWidth, kHeight, frame, error) && drew;
            };
            for (int i = 0; i < kSettleFrames; ++i)
                play(false);
            const std::uint64_t draws = counting.draws;
            const std::uint64_t triangles = counting.triangles;
            std::int64_t frames = 0;
            for (auto _ : state)
            {
                if (view == kFloor)
                {
                    ++_framecount;
                    drew = GameFrame::DrawPicture(nullptr, kWidth, kHeight, frame, error) && drew;
                }
                else
                    play(true);
                ++frames;
            }
            if (!drew)
                state.SkipWithError(("a frame was not drawn: " + error).c_str());
            if (frames > 0)
            {
                state.counters["draws"] = static_cast<double>(counting.draws - draws) / static_cast<double>(frames);
                state.counters["triangles"] =
                    static_cast<double>(counting.triangles - triangles) / static_cast<double>(frames);
            }
            HeadlessRun::LeaveLiveMode();
            GameHouse::Leave();
            GameStartup::EndGame();
        }
        if (auto* ramp = static_cast<ERTexture*>(renderer->GetLightMapTexture()))
            _textureman.DelRef(ramp, kDelRefDefault);
    }
    app.Shutdown();
    app.SetHeadlessRun(nullptr);
    _pApp = previousApp;
    GXHostSetBackend(nullptr);
    ENgcRenderStateCache::ResetStacks();
    SetSubModelRenderer(nullptr);
}

void BM_HouseFrame(benchmark::State& state, View view)
{
    HouseFrames(state, view);
}

BENCHMARK_CAPTURE(BM_HouseFrame, house, kHouse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_HouseFrame, island, kIsland)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_HouseFrame, floor, kFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();

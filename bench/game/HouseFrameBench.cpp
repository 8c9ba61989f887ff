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
//   played start   the house entered and its first 900 frames each drawn
//   through the camera, one a second read back as a picture, from a back
//   end that has drawn nothing yet: the
//   frame times' median, 99th percentile and worst, and the worst after
//   the first second, when the entering's loads and first uses should be
//   behind; the goal is 33 ms. The slowest frames are told on the error
//   output with their phases, and so is every later frame that made a
//   program or a texture. The rasteriser's threads' time a frame, run and
//   spent waiting for a core, tells a slow frame of a busy machine from
//   one of the game's own making.
//   played road   the game as `tavs` plays it from power-on, run as the
//   program itself: the notices, the logo, the start screen and the main
//   menu, a new game into the demo house, 1300 frames of a scripted run with
//   --fast, a picture every 50 frames; its frame times (--frame-times) give
//   the same distribution, and its slowest frames after the first second
//   are told with where their time went.
//   live frame   the road on to the pie menu open over the television:
//   the same paused frame with the HUD and the pie menu drawn (ui) and with
//   the UI running but not drawn (noui, tavs --no-ui), and the UI's share
//   of the frame; the goal is the whole frame within 33 ms.
// Mesa's rasteriser draws with as many threads as the game's would on 8
// cores (LP_NUM_THREADS, unless the environment sets it), the whole
// program long: the rasteriser reads it once.
#include "engine/core/EEngine.h"
#include "engine/formats/graphics/ERTexture.h"
#include "game/ETavsApp.h"
#include "game/GameFrame.h"
#include "game/GameHouse.h"
#include "game/GameLivePresentation.h"
#include "game/GameStartup.h"
#include "game/HeadlessRun.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/GXVertexState.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/os/OSFrameTimes.h"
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace
{

namespace fs = std::filesystem;

// The calling thread's processor time: a frame that took long without it
// waited (for a lock, the rasteriser, or the machine's other programs).
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The rasteriser's threads together: the time they ran, and the time they
// were ready to run but waited for a core the machine's other programs held.
struct RasteriserTime
{
    double running = 0.0;
    double waiting = 0.0;
};

RasteriserTime Rasteriser()
{
    RasteriserTime total;
    std::error_code failed;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task", failed))
    {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("llvmpipe", 0) != 0)
            continue;
        std::ifstream sched(task.path() / "schedstat");
        double running = 0.0;
        double waiting = 0.0;
        if (sched >> running >> waiting)
        {
            total.running += running * 1e-9;
            total.waiting += waiting * 1e-9;
        }
    }
    return total;
}

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Frames played before measuring: the start-up camera has flown in and
// follows the selected tav.
constexpr int kSettleFrames = 300;
// The played start's frames, and the slowest of them told.
constexpr int kStartFrames = 900;
constexpr int kToldFrames = 8;
// A picture read back a second, as `tavs --screens DIR --screens-every 60`
// writes them.
constexpr int kPictureEvery = 60;
constexpr char kRasteriserThreads[] = "8";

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
        const auto start = std::chrono::steady_clock::now();
        const double cpu = ThreadSeconds();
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
        processorSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        processorCpuSeconds += ThreadSeconds() - cpu;
    }
    void RangeChanged(const void* start, std::uint32_t bytes) override
    {
        const auto begun = std::chrono::steady_clock::now();
        mInner.RangeChanged(start, bytes);
        processorSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    }

    std::uint64_t draws = 0;
    std::uint64_t triangles = 0;
    // The processor's time in the back end (the processor's thread writes
    // it; read once the processor is idle).
    double processorSeconds = 0.0;
    double processorCpuSeconds = 0.0;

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

// This run's own folder in the temporary folder: it goes when the run ends.
const fs::path& RunFolder()
{
    static const struct RemoveAtExit
    {
        fs::path folder = fs::temp_directory_path() / ("tavs-bench-game-" + std::to_string(getpid()));
        ~RemoveAtExit()
        {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } run;
    return run.folder;
}

// The demo disc, built once into the run's folder; empty, saying why, when
// it cannot be built.
fs::path Disc(std::string& error)
{
    static std::string failed;
    static const fs::path disc = [] {
        const fs::path folder = RunFolder() / "disc";
        tavsdisc::Disc content;
        if (!tavsdisc::ReadContent(TAVS_CONTENT_DIR, content, failed) || !tavsdisc::WriteDisc(content, folder, failed))
            return fs::path();
        return folder;
    }();
    error = failed;
    return disc;
}

// Every engine manager and the game's services started on the demo disc.
towntext::DiscGame* Game(std::string& error)
{
    static std::string failed;
    static towntext::DiscGame* game = [] {
        const fs::path disc = Disc(failed);
        auto* started = new towntext::DiscGame;
        if (disc.empty() || !started->Start(disc.string(), failed, true))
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

// The demo house entered on the demo disc and drawn through a GL back end of
// its own, as the game shows it; gone again, with everything it set up, when
// the scene goes.
class HouseScene
{
public:
    // `live`: the streaming runs beside the frames as in the game, rather
    // than each frame waiting for the pass it posted. False, having told the
    // benchmark why, when the scene cannot be made.
    bool Start(benchmark::State& state, bool live)
    {
        setenv("LP_NUM_THREADS", kRasteriserThreads, 0);
        std::string error;
        if (!Game(error))
        {
            state.SkipWithError(("the demo disc does not start: " + error).c_str());
            return false;
        }
        mGl = GXGLBackend::Create(kWidth, kHeight, error);
        if (!mGl)
        {
            state.SkipWithError(("no GL: " + error).c_str());
            return false;
        }
        mCounting = std::make_unique<CountingBackend>(*mGl);
        GXHostSetBackend(mCounting.get());
        // The game's application streams the house's objects and its shell
        // in as the game does.
        mPreviousApp = _pApp;
        _pApp = &mApp;
        mApp.SetHeadlessRun(&mPace, live);
        SetStreamingServices(&mApp.GetGameStreamingServices());
        ENgcRenderStateCache::ResetStacks();
        mRenderer = std::make_unique<ENgcRenderer>();
        mDevice = std::make_unique<ENgcGraphics>(mRenderer.get());
        mDevice->SetScreenSize(kWidth, kHeight);
        mDevice->InitLightTextures();
        EShader::DirtyShader();

        std::ifstream in(fs::path(TAVS_CONTENT_DIR) / "towns" / "default.town");
        std::stringstream text;
        text << in.rdbuf();
        NghResFile file;
        if (!towntext::Parse(text.str(), mTown, error) ||
            !towntext::BuildTown(mTown, (fs::path(TAVS_CONTENT_DIR) / "towns").string(), file, error))
        {
            state.SkipWithError(error.c_str());
            mGameStarted = true;
            return false;
        }
        mGameStarted = true;
        return true;
    }

    // Enters the town's first house in live mode.
    void Enter()
    {
        GameStartup::EnterHouse(mTown.houses[0].number);
        HeadlessRun::EnterLiveMode(1);
        mLive = std::make_unique<EnteredLiveMode>(&mTimed);
        mEntered = true;
    }

    // One frame as the game plays it, each step timed into `phases` when
    // given (the simulator's tick, the presentation's update, the
    // streaming's main-thread step, the view's cull, the drawing with its
    // display copy), then drawn through `window` unless `draw` is false;
    // its picture read back only when `readBack`.
    enum Phase
    {
        kTick,
        kUpdate,
        kStreaming,
        kSee,
        kDraw,
        kPhases
    };
    bool Play(bool draw, E3DWindow* window, double* phases = nullptr, bool readBack = true)
    {
        auto mark = std::chrono::steady_clock::now();
        const auto lap = [&](Phase phase) {
            const auto now = std::chrono::steady_clock::now();
            if (phases)
                phases[phase] = std::chrono::duration<double>(now - mark).count();
            mark = now;
        };
        GetDialogServices().AnswerWindows();
        Simulation::Careers::GetCareerScreens().AnswerSelections();
        _dt = cSimulator::kTickMs / 1000.0f;
        ++_framecount;
        // Live mode's update ticks the simulator between the house's update
        // and the director's: the tick is timed on its own, the rest of the
        // update is the presentation's.
        mTimed.Begin();
        mLive->Update();
        mTimed.End();
        if (phases)
        {
            phases[kTick] = mTimed.tick;
            phases[kUpdate] = mTimed.total - mTimed.tick;
        }
        mark = std::chrono::steady_clock::now();
        mApp.StreamingFrame();
        lap(kStreaming);
        GameFrame::See(draw);
        lap(kSee);
        if (!draw)
            return true;
        const bool drew = GameFrame::DrawPicture(window, kWidth, kHeight, mFrame, mError, readBack);
        // A frame read back has been rasterised whole; one that is not is
        // waited for by peeking at a pixel, so that its rasterising is
        // counted in its own frame rather than in a later one that finds
        // the rasteriser's queue full.
        if (!readBack)
        {
            std::uint32_t colour = 0;
            GXPeekARGB(0, 0, &colour);
        }
        lap(kDraw);
        return drew;
    }
    // Only the clear, the display copy and the present.
    bool DrawFloor()
    {
        ++_framecount;
        return GameFrame::DrawPicture(nullptr, kWidth, kHeight, mFrame, mError);
    }

    const std::string& GetError() const { return mError; }
    CountingBackend& GetCounting() { return *mCounting; }
    const GXGLBackend::Figures& GetFigures() const { return mGl->GetFigures(); }

    ~HouseScene()
    {
        if (mEntered)
        {
            mLive.reset();
            HeadlessRun::LeaveLiveMode();
            GameHouse::Leave();
        }
        if (mGameStarted)
            GameStartup::EndGame();
        if (mRenderer)
            if (auto* ramp = static_cast<ERTexture*>(mRenderer->GetLightMapTexture()))
                _textureman.DelRef(ramp, kDelRefDefault);
        mDevice.reset();
        mRenderer.reset();
        if (mCounting)
        {
            mApp.Shutdown();
            mApp.SetHeadlessRun(nullptr);
            _pApp = mPreviousApp;
            GXHostSetBackend(nullptr);
            ENgcRenderStateCache::ResetStacks();
            SetSubModelRenderer(nullptr);
        }
    }

private:
    // The game's presentation, timing the simulator's tick inside live
    // mode's update.
    class TimedPresentation : public GameLivePresentation
    {
    public:
        void Begin() { mStart = std::chrono::steady_clock::now(); }
        void End() { total = std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count(); }
        void UpdateHouse(float dt) override
        {
            GameLivePresentation::UpdateHouse(dt);
            mTickStart = std::chrono::steady_clock::now();
        }
        void UpdateDirector(float dt) override
        {
            tick = std::chrono::duration<double>(std::chrono::steady_clock::now() - mTickStart).count();
            GameLivePresentation::UpdateDirector(dt);
        }
        double tick = 0.0;
        double total = 0.0;

    private:
        std::chrono::steady_clock::time_point mStart;
        std::chrono::steady_clock::time_point mTickStart;
    };

    std::unique_ptr<GXGLBackend> mGl;
    std::unique_ptr<CountingBackend> mCounting;
    ETavsApp mApp;
    EApp* mPreviousApp = nullptr;
    HeadlessRun mPace{HeadlessRunOptions{}, nullptr, nullptr};
    TimedPresentation mTimed;
    std::unique_ptr<EnteredLiveMode> mLive;
    std::unique_ptr<ENgcRenderer> mRenderer;
    std::unique_ptr<ENgcGraphics> mDevice;
    towntext::Town mTown;
    bool mGameStarted = false;
    bool mEntered = false;
    std::vector<std::uint16_t> mFrame;
    std::string mError;
};

void BM_HouseFrame(benchmark::State& state, View view)
{
    HouseScene scene;
    if (!scene.Start(state, false))
        return;
    scene.Enter();
    E3DWindow island;
    const auto window = [&]() -> E3DWindow* {
        if (view == kHouse)
            return GameFrame::GetViewWindow();
        if (view == kIsland)
        {
            AimIslandView(island);
            return &island;
        }
        return nullptr;
    };
    for (int i = 0; i < kSettleFrames; ++i)
        scene.Play(false, nullptr);
    CountingBackend& counting = scene.GetCounting();
    const std::uint64_t draws = counting.draws;
    const std::uint64_t triangles = counting.triangles;
    std::int64_t frames = 0;
    bool drew = true;
    for (auto _ : state)
    {
        drew = (view == kFloor ? scene.DrawFloor() : scene.Play(true, window())) && drew;
        ++frames;
    }
    if (!drew)
        state.SkipWithError(("a frame was not drawn: " + scene.GetError()).c_str());
    if (frames > 0)
    {
        state.counters["draws"] = static_cast<double>(counting.draws - draws) / static_cast<double>(frames);
        state.counters["triangles"] = static_cast<double>(counting.triangles - triangles) / static_cast<double>(frames);
    }
}

// One frame of the played start: its time, its phases, and what the
// processor spent in it.
struct StartFrame
{
    int index = 0;
    double seconds = 0.0;
    double phases[HouseScene::kPhases] = {};
    double processor = 0.0;
    // Processor time of the game's thread and of the graphics processor's.
    double cpu = 0.0;
    double processorCpu = 0.0;
    RasteriserTime rasteriser;
    GXGLBackend::Figures gl;
};

GXGLBackend::Figures Difference(const GXGLBackend::Figures& after, const GXGLBackend::Figures& before)
{
    GXGLBackend::Figures d;
    d.programs = after.programs - before.programs;
    d.programSeconds = after.programSeconds - before.programSeconds;
    d.textures = after.textures - before.textures;
    d.textureSeconds = after.textureSeconds - before.textureSeconds;
    d.readbacks = after.readbacks - before.readbacks;
    d.readbackSeconds = after.readbackSeconds - before.readbackSeconds;
    d.textureCopies = after.textureCopies - before.textureCopies;
    d.textureCopySeconds = after.textureCopySeconds - before.textureCopySeconds;
    d.draws = after.draws - before.draws;
    d.drawSeconds = after.drawSeconds - before.drawSeconds;
    return d;
}

void TellFrame(const char* what, const StartFrame& f)
{
    std::fprintf(stderr,
                 "played start: %s frame %d: %.1f ms (running %.1f): tick %.1f, update %.1f, streaming %.1f, see %.1f, "
                 "draw %.1f (processor %.1f, running %.1f: %llu programs %.1f, %llu textures %.1f, %llu readbacks "
                 "%.1f, %llu texture copies %.1f, %llu draws %.1f; rasteriser ran %.1f, waited for a core %.1f)\n",
                 what, f.index, f.seconds * 1e3, f.cpu * 1e3, f.phases[HouseScene::kTick] * 1e3,
                 f.phases[HouseScene::kUpdate] * 1e3, f.phases[HouseScene::kStreaming] * 1e3,
                 f.phases[HouseScene::kSee] * 1e3, f.phases[HouseScene::kDraw] * 1e3, f.processor * 1e3,
                 f.processorCpu * 1e3, static_cast<unsigned long long>(f.gl.programs), f.gl.programSeconds * 1e3,
                 static_cast<unsigned long long>(f.gl.textures), f.gl.textureSeconds * 1e3,
                 static_cast<unsigned long long>(f.gl.readbacks), f.gl.readbackSeconds * 1e3,
                 static_cast<unsigned long long>(f.gl.textureCopies), f.gl.textureCopySeconds * 1e3,
                 static_cast<unsigned long long>(f.gl.draws), f.gl.drawSeconds * 1e3, f.rasteriser.running * 1e3,
                 f.rasteriser.waiting * 1e3);
}

// The house entered as the game enters it and its first frames drawn
// through the camera, the streaming running beside them as in the game.
void BM_PlayedStart(benchmark::State& state)
{
    for (auto _ : state)
    {
        HouseScene scene;
        if (!scene.Start(state, true))
            return;
        const auto entering = std::chrono::steady_clock::now();
        scene.Enter();
        const double enter = std::chrono::duration<double>(std::chrono::steady_clock::now() - entering).count();
        std::vector<StartFrame> frames(kStartFrames);
        bool drew = true;
        for (int i = 0; i < kStartFrames; ++i)
        {
            StartFrame& f = frames[static_cast<std::size_t>(i)];
            f.index = i;
            const double processor = scene.GetCounting().processorSeconds;
            const double processorCpu = scene.GetCounting().processorCpuSeconds;
            const GXGLBackend::Figures gl = scene.GetFigures();
            const RasteriserTime rasteriser = Rasteriser();
            const double cpu = ThreadSeconds();
            const auto start = std::chrono::steady_clock::now();
            drew = scene.Play(true, GameFrame::GetViewWindow(), f.phases, i % kPictureEvery == 0) && drew;
            f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            f.processor = scene.GetCounting().processorSeconds - processor;
            f.processorCpu = scene.GetCounting().processorCpuSeconds - processorCpu;
            f.cpu = ThreadSeconds() - cpu;
            const RasteriserTime after = Rasteriser();
            f.rasteriser.running = after.running - rasteriser.running;
            f.rasteriser.waiting = after.waiting - rasteriser.waiting;
            f.gl = Difference(scene.GetFigures(), gl);
        }
        if (!drew)
        {
            state.SkipWithError(("a frame was not drawn: " + scene.GetError()).c_str());
            return;
        }
        // The frames that began once the start had played a second.
        std::size_t settled = 0;
        for (double played = 0.0; settled < frames.size() && played < 1.0; ++settled)
            played += frames[settled].seconds;
        std::vector<StartFrame> byTime = frames;
        std::sort(byTime.begin(), byTime.end(),
                  [](const StartFrame& a, const StartFrame& b) { return a.seconds < b.seconds; });
        const auto at = [&](double fraction) {
            return byTime[std::min(byTime.size() - 1, static_cast<std::size_t>(fraction * byTime.size()))].seconds;
        };
        double worstSettled = 0.0;
        for (std::size_t i = settled; i < frames.size(); ++i)
            worstSettled = std::max(worstSettled, frames[i].seconds);
        double phases[HouseScene::kPhases] = {};
        double processor = 0.0;
        double readback = 0.0;
        RasteriserTime rasteriser;
        for (const StartFrame& f : frames)
        {
            for (int p = 0; p < HouseScene::kPhases; ++p)
                phases[p] += f.phases[p] / kStartFrames;
            processor += f.processor / kStartFrames;
            readback += f.gl.readbackSeconds / kStartFrames;
            rasteriser.running += f.rasteriser.running / kStartFrames;
            rasteriser.waiting += f.rasteriser.waiting / kStartFrames;
        }
        state.counters["enter_ms"] = enter * 1e3;
        state.counters["median_ms"] = at(0.5) * 1e3;
        state.counters["p99_ms"] = at(0.99) * 1e3;
        state.counters["worst_ms"] = byTime.back().seconds * 1e3;
        state.counters["settled_worst_ms"] = worstSettled * 1e3;
        state.counters["settled_from"] = static_cast<double>(settled);
        state.counters["tick_ms"] = phases[HouseScene::kTick] * 1e3;
        state.counters["update_ms"] = phases[HouseScene::kUpdate] * 1e3;
        state.counters["streaming_ms"] = phases[HouseScene::kStreaming] * 1e3;
        state.counters["see_ms"] = phases[HouseScene::kSee] * 1e3;
        state.counters["draw_ms"] = phases[HouseScene::kDraw] * 1e3;
        state.counters["processor_ms"] = processor * 1e3;
        state.counters["readback_ms"] = readback * 1e3;
        state.counters["rasteriser_ms"] = rasteriser.running * 1e3;
        state.counters["rasteriser_wait_ms"] = rasteriser.waiting * 1e3;
        const GXGLBackend::Figures& gl = scene.GetFigures();
        state.counters["programs"] = static_cast<double>(gl.programs);
        state.counters["textures"] = static_cast<double>(gl.textures);
        std::vector<StartFrame> slowest(frames.begin() + static_cast<std::ptrdiff_t>(settled), frames.end());
        std::sort(slowest.begin(), slowest.end(),
                  [](const StartFrame& a, const StartFrame& b) { return a.seconds > b.seconds; });
        for (std::size_t i = 0; i < std::min<std::size_t>(kToldFrames, slowest.size()); ++i)
            TellFrame("slow", slowest[i]);
        for (std::size_t i = 0; i < std::min<std::size_t>(3, settled); ++i)
            TellFrame("first", frames[i]);
        // What the first second left to later frames: a program or a
        // texture made for its first use.
        for (std::size_t i = settled; i < frames.size(); ++i)
            if (frames[i].gl.programs > 0 || frames[i].gl.textures > 0)
                TellFrame("first use in", frames[i]);
    }
}

// The road of a scripted run, as `make run` plays it.
constexpr int kRoadFrames = 1300;
constexpr char kRoadPictureEvery[] = "50";
constexpr double kSettleSeconds = 1.0;

// Runs `words` with no input and its streams into `log`; its exit code, or
// -1 when it could not start or did not exit.
int RunProgram(std::vector<std::string> words, const fs::path& log)
{
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char* const kPhaseNames[] = {"draw_wait", "loads",     "present", "movie", "ui",
                                   "game",      "streaming", "audio",   "draw",  "end"};
static_assert(std::size(kPhaseNames) == static_cast<std::size_t>(OSFramePhase::kCount));

void TellRoadFrame(const OSFrameTime& f)
{
    std::string parts;
    char part[48];
    for (std::size_t p = 0; p < std::size(kPhaseNames); ++p)
        if (f.phases[p] >= 0.5e-3)
        {
            std::snprintf(part, sizeof part, "%s%s %.1f", parts.empty() ? "" : ", ", kPhaseNames[p], f.phases[p] * 1e3);
            parts += part;
        }
    std::fprintf(stderr, "played road: frame %u: %.1f ms: %s; %u programs, %u textures made\n", f.frame,
                 f.seconds * 1e3, parts.c_str(), f.firstUses[static_cast<int>(OSFrameFirstUse::kProgram)],
                 f.firstUses[static_cast<int>(OSFrameFirstUse::kTexture)]);
}

// The whole disc as `make run` builds it, its default neighbourhood, home
// menu and save banners too, built once; empty when tavs-disc fails.
fs::path RoadDisc()
{
    static const fs::path disc = [] {
        const fs::path folder = RunFolder() / "road-disc";
        std::error_code ignored;
        fs::create_directories(RunFolder(), ignored);
        return RunProgram({TAVS_DISC_PROGRAM, TAVS_CONTENT_DIR, folder.string()}, RunFolder() / "road-disc.log") == 0
                   ? folder
                   : fs::path();
    }();
    return disc;
}

// One scripted run of `frames` frames on a fresh flash: the road's script
// and `more` of it, a picture every `pictureEvery` frames (what makes the
// run draw), the UI drawn or not; its frame times in `times`. False, saying
// why, when the run fails.
bool PlayRoad(const std::string& more, int frames, const char* pictureEvery, bool drawUI,
              std::vector<OSFrameTime>& times, std::string& error)
{
    setenv("LP_NUM_THREADS", kRasteriserThreads, 0);
    const fs::path disc = RoadDisc();
    if (disc.empty())
    {
        error = "tavs-disc cannot build the demo disc";
        return false;
    }
    const fs::path run = RunFolder() / "road";
    std::error_code ignored;
    fs::remove_all(run, ignored);
    fs::create_directories(run / "nand");
    {
        std::ifstream road(fs::path(TAVS_CONTENT_DIR) / "run-input.txt", std::ios::binary);
        std::ofstream script(run / "input.txt", std::ios::binary);
        script << road.rdbuf() << more;
    }
    const fs::path kept = run / "frame-times.txt";
    std::vector<std::string> words = {TAVS_PROGRAM,
                                      "--disc",
                                      disc.string(),
                                      "--nand",
                                      (run / "nand").string(),
                                      "--input",
                                      (run / "input.txt").string(),
                                      "--fast",
                                      "--frames",
                                      std::to_string(frames),
                                      "--screens",
                                      (run / "screens").string(),
                                      "--screens-every",
                                      pictureEvery,
                                      "--audio",
                                      "none",
                                      "--frame-times",
                                      kept.string()};
    if (!drawUI)
        words.emplace_back("--no-ui");
    const int code = RunProgram(words, run / "run.log");
    std::ifstream in(kept, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (code != 0)
    {
        std::ifstream log(run / "run.log");
        std::stringstream told;
        told << log.rdbuf();
        const std::string all = told.str();
        error = "tavs exited with " + std::to_string(code) +
                "; its last words: " + all.substr(all.size() > 400 ? all.size() - 400 : 0);
        return false;
    }
    if (!OSParseFrameTimes(text.str(), times, error))
    {
        error = "its frame times: " + error;
        return false;
    }
    return true;
}

void BM_PlayedRoad(benchmark::State& state)
{
    std::string error;
    std::vector<OSFrameTime> frames;
    for (auto _ : state)
        if (!PlayRoad("", kRoadFrames, kRoadPictureEvery, true, frames, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
    const OSFrameTimeSummary summary = OSSummariseFrameTimes(frames, kSettleSeconds);
    state.counters["frames"] = static_cast<double>(summary.frames);
    state.counters["median_ms"] = summary.median * 1e3;
    state.counters["p99_ms"] = summary.p99 * 1e3;
    state.counters["worst_ms"] = summary.worst * 1e3;
    state.counters["settled_worst_ms"] = summary.settledWorst * 1e3;
    state.counters["settled_from"] =
        summary.settledFrom < frames.size() ? static_cast<double>(frames[summary.settledFrom].frame) : 0.0;
    int over = 0;
    double phases[static_cast<int>(OSFramePhase::kCount)] = {};
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        over += i >= summary.settledFrom && frames[i].seconds > 1.0 / 30.0;
        for (std::size_t p = 0; p < std::size(kPhaseNames); ++p)
            phases[p] += frames[i].phases[p];
    }
    state.counters["settled_over_33ms"] = over;
    for (std::size_t p = 0; p < std::size(kPhaseNames); ++p)
        state.counters[std::string(kPhaseNames[p]) + "_ms"] = phases[p] * 1e3 / static_cast<double>(frames.size());
    std::vector<OSFrameTime> slowest(frames.begin() + static_cast<std::ptrdiff_t>(summary.settledFrom), frames.end());
    std::sort(slowest.begin(), slowest.end(),
              [](const OSFrameTime& a, const OSFrameTime& b) { return a.seconds > b.seconds; });
    for (std::size_t i = 0; i < std::min<std::size_t>(kToldFrames, slowest.size()); ++i)
        TellRoadFrame(slowest[i]);
}

// A program of its own, with its own rasteriser: anywhere in the run.
BENCHMARK(BM_PlayedRoad)->Unit(benchmark::kMillisecond)->Iterations(1);

// The road on into live mode, where Ivy, stopped by B, turns to the
// television and opens its pie menu on A at frame 2006; the ring pauses the
// game while it is up, so every frame from 2020 on is the same frame: the
// demo house with the HUD, the live-mode panel and the pie menu open.
constexpr char kPieOpen[] = "1506 remote0 nunchuk 0 0 B\n"
                            "1508 remote0 nunchuk 0 0\n"
                            "1906 remote0 nunchuk 0 -1\n"
                            "1918 remote0 nunchuk 0 0\n"
                            "2006 remote0 nunchuk 0 0 pointer 0 -0.46 A\n"
                            "2008 remote0 nunchuk 0 0 pointer 0 -0.46\n";
constexpr std::uint32_t kPieFrom = 2020;
constexpr int kPieFrames = 2100;
// Pictures only far from the frames measured: the run must draw, but a
// picture read back is not the frame's own cost.
constexpr char kPiePictureEvery[] = "1025";

// The pie menu's frames of each view, drawn with the UI and without. The
// two views take turns, three runs each, and each keeps its quickest run:
// a machine that others load slows one run or another, rarely all three.
constexpr int kLiveRounds = 3;

struct LiveFrames
{
    bool played = false;
    std::string error;
    OSFrameTimeSummary summary[2];
    double phases[2][static_cast<int>(OSFramePhase::kCount)] = {};
    std::size_t frames[2] = {};
};

const LiveFrames& PlayLiveFrames()
{
    static LiveFrames live;
    if (live.played)
        return live;
    live.played = true;
    for (int round = 0; round < kLiveRounds && live.error.empty(); ++round)
        for (int view = 0; view < 2 && live.error.empty(); ++view)
        {
            std::vector<OSFrameTime> frames;
            if (!PlayRoad(kPieOpen, kPieFrames, kPiePictureEvery, view == 0, frames, live.error))
                break;
            std::vector<OSFrameTime> open;
            for (const OSFrameTime& f : frames)
                if (f.frame >= kPieFrom)
                    open.push_back(f);
            if (open.empty())
            {
                live.error = "the run ended before the pie menu's frames";
                break;
            }
            const OSFrameTimeSummary summary = OSSummariseFrameTimes(open, 0.0);
            if (round > 0 && summary.median >= live.summary[view].median)
                continue;
            live.summary[view] = summary;
            live.frames[view] = open.size();
            for (double& phase : live.phases[view])
                phase = 0.0;
            for (const OSFrameTime& f : open)
                for (std::size_t p = 0; p < std::size(kPhaseNames); ++p)
                    live.phases[view][p] += f.phases[p] / static_cast<double>(open.size());
        }
    if (live.error.empty())
        std::fprintf(stderr,
                     "live frame: %.1f ms with the HUD and the pie menu, %.1f ms without drawing them: the UI's "
                     "share %.0f %% of the frame\n",
                     live.summary[0].median * 1e3, live.summary[1].median * 1e3,
                     100.0 * (live.summary[0].median - live.summary[1].median) / live.summary[0].median);
    return live;
}

// The frame with its UI (`ui`), and the same frame with the UI running but
// not drawn (`noui`): the median of its frames in the quickest of its runs.
void BM_LiveFrame(benchmark::State& state, bool drawUI)
{
    const LiveFrames* live = nullptr;
    for (auto _ : state)
        live = &PlayLiveFrames();
    if (!live || !live->error.empty())
    {
        state.SkipWithError(live ? live->error.c_str() : "not played");
        return;
    }
    const int view = drawUI ? 0 : 1;
    state.counters["frames"] = static_cast<double>(live->frames[view]);
    state.counters["median_ms"] = live->summary[view].median * 1e3;
    state.counters["p99_ms"] = live->summary[view].p99 * 1e3;
    state.counters["worst_ms"] = live->summary[view].worst * 1e3;
    for (std::size_t p = 0; p < std::size(kPhaseNames); ++p)
        state.counters[std::string(kPhaseNames[p]) + "_ms"] = live->phases[view][p] * 1e3;
}

BENCHMARK_CAPTURE(BM_LiveFrame, ui, true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_LiveFrame, noui, false)->Unit(benchmark::kMillisecond)->Iterations(1);
// First, so that the start finds the disc's resources and the rasteriser as
// a game that has just booted does.
BENCHMARK(BM_PlayedStart)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_HouseFrame, house, kHouse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_HouseFrame, island, kIsland)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_HouseFrame, floor, kFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();

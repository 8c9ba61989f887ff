#include "ui/core/host/VurViewer.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/resource/EResourceTypes.h"
#include "game/globals/EGlobal.h"
#include "render/console/context/ENgcRC.h"
#include "render/console/exec/ENgcRenderer.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/services/UIDialog.h"
#include "tests/support/ResourceDisc.h"
#include "tests/ui/core/base/TestScreen.h"
#include "tests/ui/core/host/RecordingRC.h"
#include "tools/disc/graphics/FlashWriter.h"
#include "tools/disc/graphics/MovieAssembler.h"
#include "ui/core/base/UIFrameTables.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/host/VurAuxDraw.h"
#include "ui/core/host/VurAuxLayers.h"
#include "ui/core/host/VurAuxLoads.h"
#include "ui/core/host/VurAuxPCEorGL.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/util/CDirtyXml.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/object/builtin/VurInput.h"
#include "uiplayer/player/VurPlayer.h"
#include "uiplayer/player/VurTarget.h"
#include "uiplayer/timeline/VurAnimationTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> gTold;

// A movie that never tells the host it is ready.
constexpr const char* kSilentMovie = "movie version 8 stage 320 240 frame 33\nshape 1 bounds 0 0 10 10\nframe\n"
                                     "place 1 1\n";

tavsdisc::Bytes ArchiveOf(const std::string& name, const std::string& source)
{
    tavsdisc::AssembledMovie movie;
    std::string error;
    EXPECT_TRUE(tavsdisc::AssembleMovie(source, movie, error)) << error;
    tavsdisc::Bytes file;
    EXPECT_TRUE(
        tavsdisc::MakeFlashFile({{name + ".vur", movie.image}, {name + ".const", movie.constants}}, file, error))
        << error;
    return file;
}

// A movie as the disc has it, compiled from the content's manifest.
tavsdisc::Bytes ContentArchive(const char* name)
{
    const std::filesystem::path folder = std::filesystem::path(TAVS_CONTENT_DIR) / "flashes";
    std::ifstream in(folder / (std::string(name) + ".flash"));
    std::stringstream text;
    text << in.rdbuf();
    tavsdisc::Bytes file;
    std::string error;
    EXPECT_TRUE(tavsdisc::CompileFlashManifest(text.str(), folder, file, error)) << error;
    return file;
}

// A movie whose geometry entry is cut short of its own header.
tavsdisc::Bytes CutGeometryArchive()
{
    tavsdisc::AssembledMovie movie;
    std::string error;
    EXPECT_TRUE(tavsdisc::AssembleMovie(kSilentMovie, movie, error)) << error;
    tavsdisc::Bytes file;
    EXPECT_TRUE(tavsdisc::MakeFlashFile({{"cutgeo.vur", movie.image},
                                         {"cutgeo.const", movie.constants},
                                         {"cutgeo.geo", tavsdisc::MakeGeometryFile(tavsdisc::Bytes(12, 0))}},
                                        file, error))
        << error;
    return file;
}

tavsdisc::Resource Flash(const char* name, tavsdisc::Bytes bytes)
{
    // The archive is written behind its own data header.
    return tavsdisc::Resource{tavsdisc::ResourceId(name), std::move(bytes)};
}

// The viewer made as the game makes it, on a disc with the shell and a
// movie that never says it is ready; one pad stands for the controllers.
class Viewer : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        StartOn(tavsdisc::Disc{
            {tavsdisc::Folder{
                "flashes",
                {Flash("qlm7_root", ContentArchive("qlm7_root")), Flash("qlm7_screen", ContentArchive("qlm7_screen")),
                 Flash("qlm7_hlm", ContentArchive("qlm7_hlm")), Flash("silent", ArchiveOf("silent", kSilentMovie)),
                 Flash("cutgeo", CutGeometryArchive())}}},
            {}});
        Start(_flashman, "flashes");
        mSavedFuncs = gVurFuncs;
        mSavedManager = _pCtrlMan;
        mSavedPad = EControllerManager::_ctrlPads[0];
        mSavedHost = GetUIMovieHost();
        _pCtrlMan = &controllers;
        EControllerManager::_ctrlPads[0] = &pad;
        pad.SetCommandMap(commands, static_cast<int>(std::size(commands)));
        gTold.clear();
        VurAuxSetObserver([](const char* line) { gTold.emplace_back(line); });
        viewer = CreateVurViewer();
        ASSERT_NE(viewer, nullptr);
        viewer->Init(nullptr);
    }
    void TearDown() override
    {
        VurViewer::SetTickSource(nullptr);
        VurAuxSetWaitTimeout(10.0f);
        VurAuxSetObserver(nullptr);
        delete viewer;
        EXPECT_EQ(gpVurXmlImpl, nullptr);
        EControllerManager::_ctrlPads[0] = mSavedPad;
        _pCtrlMan = mSavedManager;
        SetUIMovieHost(mSavedHost);
        gVurFuncs = mSavedFuncs;
        ResourceDisc::TearDown();
    }

    bool Told(const std::string& line) const { return std::find(gTold.begin(), gTold.end(), line) != gTold.end(); }

    // The event types the player was given since its queue was last
    // flushed (positions left out).
    static std::vector<int> Queued()
    {
        std::vector<int> types;
        for (const VurInput& input : GetTargetRuv()->AnimationTarget()->Inputs())
            if ((input.word & 1u) == VurInput::kKindEvent)
                types.push_back(static_cast<int>(input.word >> 17));
        return types;
    }
    // One frame of the pad: the buttons down now, after those of the frame
    // before.
    void PadFrame(std::uint32_t buttons)
    {
        pad.ResetControllerData(true);
        pad.UpdateButtonData(buttons);
        pad.Update();
    }

    // The pad keeps (and sorts) its command map.
    EBtnToCmdAssoc commands[7] = {
        {0x14, kBtnZ},        {0x41, kBtnPadUp}, {0x42, kBtnPadDown}, {0x43, kBtnPadLeft},
        {0x44, kBtnPadRight}, {8, kBtnX},        {26, kBtnC},
    };

    // A pad whose status the test sets.
    class StatusPad : public EController
    {
    public:
        std::uint32_t GetStatusFlags() const override { return status; }
        std::uint32_t status = 0;
    };

    EControllerManager controllers;
    StatusPad pad;
    VurViewer* viewer = nullptr;
    vurhost::VurFuncs mSavedFuncs;
    EControllerManager* mSavedManager = nullptr;
    EController* mSavedPad = nullptr;
    UIMovieHost* mSavedHost = nullptr;
};

TEST_F(Viewer, TheShellLoadsIntoTheFirstLevelAndAnswersCmdProc)
{
    EXPECT_EQ(GetUIMovieHost(), viewer);
    // The movies' XML documents are the UI core's.
    EXPECT_NE(dynamic_cast<CDirtyXmlImpl*>(gpVurXmlImpl), nullptr);
    ASSERT_TRUE(viewer->Load("qlm7_root", true));
    EXPECT_TRUE(viewer->IsLoaded());
    EXPECT_STREQ(viewer->GetMovieName(), "qlm7_root");
    EXPECT_TRUE(Told("\"qlm7_root_ready\" seen"));
    EXPECT_TRUE(GetVurAuxAsyncFlashLoadQueueEmpty());
    int width = 0;
    int height = 0;
    VurGetAnimationSize(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // A screen reaches the movie through its host, as the screen manager's
    // commands will.
    uitest::TestScreen screen{"screen"};
    char answer[64] = {};
    const char* arguments[] = {"load", "3", "0"};
    screen.VurViewer_CallFunction("cmdProc", answer, nullptr, 3, arguments);
    EXPECT_STREQ(answer, "load 3 0");
    EXPECT_TRUE(Told("call cmdProc(\"load\", \"3\", \"0\") answered \"load 3 0\""));
    // More than five arguments are cut to five; a count beyond five given
    // to the array form calls nothing.
    gTold.clear();
    viewer->NewCallFunction("cmdProc", answer, nullptr, 7, "a", "b", "c", "d", "e", "f", "g");
    EXPECT_EQ(gTold, (std::vector<std::string>{"call cmdProc(\"a\", \"b\", \"c\", \"d\", \"e\") answered \"a b c\""}));
    const char* six[] = {"a", "b", "c", "d", "e", "f"};
    viewer->NewCallFunction2("cmdProc", nullptr, nullptr, 6, six);
    EXPECT_EQ(gTold.size(), 1u);
    // Unloading empties the first level.
    viewer->UnLoad();
    EXPECT_FALSE(viewer->IsLoaded());
    VurGetAnimationSize(&width, &height);
    EXPECT_EQ(width, 0);
    viewer->NewCallFunction("cmdProc");
    EXPECT_EQ(gTold.size(), 1u);
}

TEST_F(Viewer, AMovieThatNeverSaysItIsReadyIsGivenUpOnWithItsName)
{
    VurAuxSetWaitTimeout(0.2f);
    for (const char* name : {"silent", "missing"})
    {
        gTold.clear();
        EXPECT_FALSE(viewer->Load(name, true)) << name;
        EXPECT_TRUE(Told(std::string("the movie \"") + name + "\" did not set \"" + name +
                         "_ready\" within 200 ms of its time"))
            << name;
        // The wait is over: a later ready variable is a plain variable again.
        EXPECT_EQ(VurAuxPCEorGL_AwaitedMovie(), nullptr);
    }
}

TEST_F(Viewer, AMovieWhoseGeometryIsCutShortIsRefusedWithItsNumbers)
{
    VurAuxSetWaitTimeout(0.2f);
    EXPECT_FALSE(viewer->Load("cutgeo", true));
    const auto refusal = std::find_if(gTold.begin(), gTold.end(), [](const std::string& line) {
        return line.rfind("the movie \"cutgeo\" is not loaded: cutgeo.geo: ", 0) == 0;
    });
    ASSERT_NE(refusal, gTold.end()) << testing::PrintToString(gTold);
    EXPECT_EQ(*refusal, "the movie \"cutgeo\" is not loaded: cutgeo.geo: a geometry entry of 36 bytes is shorter "
                        "than its 44-byte header");
    // The player was never handed the movie.
    EXPECT_TRUE(std::none_of(gTold.begin(), gTold.end(),
                             [](const std::string& line) { return line.rfind("load cutgeo", 0) == 0; }));
    EXPECT_TRUE(GetVurAuxAsyncFlashLoadQueueEmpty());
}

TEST_F(Viewer, BeforeAMovieIsLoadedOnlyTheLoadsAreRun)
{
    VurViewer::SetTickSource([]() -> std::int64_t { return 16; });
    const std::uint32_t before = _globals.GetUIMilliseconds();
    // The player's loader asks for the shell: its load is queued and the
    // frame's update hands it over although no movie is in level 0 yet.
    VurAuxPCEorGL_LoadFile("qlm7_root");
    VurUpdate(0, ~0u);
    EXPECT_EQ(VurAuxLoadQueueCount(), 1u);
    for (int i = 0; i < 100 && VurAuxLoadQueueCount() != 0; ++i)
    {
        _resLoader.FlushCommandQueue();
        viewer->UpdateAll();
    }
    EXPECT_EQ(VurAuxLoadQueueCount(), 0u);
    EXPECT_EQ(_globals.GetUIMilliseconds(), before);
    viewer->NewCallFunction("cmdProc", nullptr, nullptr, 0);
    EXPECT_FALSE(Told("call cmdProc()"));
}

// A screen's movie asked for while nothing else flushes the loader (the
// start screen, long after its own pictures came) still arrives.
TEST_F(Viewer, AMovieTheShellAsksForArrivesWithoutAnyoneElseFlushingTheLoader)
{
    ASSERT_TRUE(viewer->Load("qlm7_root", true));
    VurViewer::SetTickSource([]() -> std::int64_t { return 33; });
    viewer->NewCallFunction("cmdProc", nullptr, nullptr, 3, "LoadCustomScreen", "YNP", "0");
    for (int i = 0; i < 3; ++i)
        viewer->UpdateAll();
    EXPECT_EQ(VurAuxLoadQueueCount(), 0u);
    EXPECT_TRUE(std::any_of(gTold.begin(), gTold.end(), [](const std::string& line) {
        return line.rfind("load qlm7_screen", 0) == 0;
    })) << testing::PrintToString(gTold);
}

TEST_F(Viewer, AFramesMillisecondsAreClampedToSixtySix)
{
    ASSERT_TRUE(viewer->Load("qlm7_root", true));
    struct Case
    {
        std::int64_t ticks;
        std::uint32_t advanced;
    };
    static std::int64_t sTicks = 0;
    VurViewer::SetTickSource([] { return sTicks; });
    for (Case c : {Case{150, 66}, Case{-5, 0}, Case{16, 16}, Case{66, 66}, Case{67, 66}, Case{0, 0}})
    {
        sTicks = c.ticks;
        const std::uint32_t before = _globals.GetUIMilliseconds();
        viewer->UpdateAll();
        EXPECT_EQ(_globals.GetUIMilliseconds() - before, c.advanced) << c.ticks;
    }
    // A clock that ran backwards reads as a count past the signed range.
    EXPECT_EQ(VurViewer::ClampFrameTicks(static_cast<std::int32_t>(0xFFFFFFF0u)), 0u);
}

// A screen's update and draw, each telling what it saw of the movie.
struct FrameWatcher
{
    FrameWatcher(const char* label, std::vector<std::string>& seen) : mLabel(label), mSeen(seen)
    {
        update = makeFunctor(&update, *this, &FrameWatcher::OnUpdate);
        draw = makeFunctor(&draw, *this, &FrameWatcher::OnDraw);
    }
    void OnUpdate() { mSeen.push_back(mLabel + " update at " + std::to_string(_globals.GetUIMilliseconds())); }
    void OnDraw(ERC*) { mSeen.push_back(mLabel + " draw, texts " + std::to_string(vurauxhost::HeldStrings())); }

    std::string mLabel;
    std::vector<std::string>& mSeen;
    UIUpdateFunctor update;
    UIDrawFunctor draw;
};

TEST_F(Viewer, TheMovieMovesAndIsDrawnBetweenTheScreensUpdatesAndDraws)
{
    std::vector<std::string> seen;
    FrameWatcher before("before", seen);
    FrameWatcher after("after", seen);
    ASSERT_TRUE(UIUpdateTable::Instance()->InstallEntry(75, before.update, "test"));
    ASSERT_TRUE(UIUpdateTable::Instance()->InstallEntry(25, after.update, "test"));
    ASSERT_TRUE(UIDrawTable::Instance()->InstallEntry(75, before.draw, "test"));
    ASSERT_TRUE(UIDrawTable::Instance()->InstallEntry(25, after.draw, "test"));
    ENgcRC context(_ngcRenderer);
    ERC* rc = &context;
    // Nothing is loaded: nothing runs.
    viewer->UpdateAll();
    viewer->Draw(rc);
    EXPECT_EQ(seen, std::vector<std::string>{});

    ASSERT_TRUE(viewer->Load("qlm7_root", true));
    VurViewer::SetTickSource([]() -> std::int64_t { return 33; });
    const std::uint32_t start = _globals.GetUIMilliseconds();
    viewer->UpdateAll();
    viewer->Draw(rc);
    const std::string from = std::to_string(start);
    const std::string to = std::to_string(start + 33);
    // The shell alone shows nothing of its own: its screens' slots are empty
    // and its test screen waits to be asked for.
    EXPECT_EQ(seen, (std::vector<std::string>{"before update at " + from, "after update at " + to,
                                              "before draw, texts 0", "after draw, texts 0"}));
    // Once asked, the render lays the test screen's four texts out, one of
    // each source.
    viewer->NewCallFunction("showTestScreen");
    seen.clear();
    viewer->UpdateAll();
    viewer->Draw(rc);
    EXPECT_EQ(seen.back(), "after draw, texts 4");
    UIUpdateTable::Instance()->UnInstallEntry(before.update);
    UIUpdateTable::Instance()->UnInstallEntry(after.update);
    UIDrawTable::Instance()->UnInstallEntry(before.draw);
    UIDrawTable::Instance()->UnInstallEntry(after.draw);
}

TEST_F(Viewer, TheShellsTrianglesAreSentOnlyWhileTheGameDrawsItsUI)
{
    ASSERT_TRUE(viewer->Load("qlm7_root", true));
    viewer->NewCallFunction("showTestScreen");
    VurViewer::SetTickSource([]() -> std::int64_t { return 33; });
    viewer->UpdateAll();
    const bool saved = EGlobal::IsUIDrawEnabled();
    for (bool on : {true, false, true})
    {
        EGlobal::SetUIDrawEnable(on);
        uitest::RecordingRC rc;
        viewer->Draw(&rc);
        // Two each: the mask opened, the panel, the mask closed, the
        // picture.
        EXPECT_EQ(std::count(rc.calls.begin(), rc.calls.end(), "tri"), on ? 8 : 0) << on;
        EXPECT_EQ(VurAuxPCEorGL_GetDrawing()->iUseStencil, 0) << on;
    }
    EGlobal::SetUIDrawEnable(saved);
    VurAuxPCEorGL_SetRC(nullptr);
}

TEST_F(Viewer, DirectionsPressedTogetherOrQueuedBecomeTheMoviesInput)
{
    ASSERT_TRUE(viewer->Load("qlm7_root", true));
    struct Case
    {
        const char* what;
        std::uint32_t buttons;
        int queuedDown; // the player whose down press is queued, -1 none
        std::vector<int> types;
        // The frame after, with the buttons let go.
        std::vector<int> after = {};
    };
    const Case cases[] = {
        {"up and right", kBtnPadUp | kBtnPadRight, -1, {14, 2}},
        {"down and left", kBtnPadDown | kBtnPadLeft, -1, {15, 1}},
        {"up, down and right", kBtnPadUp | kBtnPadDown | kBtnPadRight, -1, {14, 2}},
        {"up alone, down queued", kBtnPadUp, 0, {15}},
        {"up alone, down queued for another player", kBtnPadUp, 1, {14}},
        {"left and right: right", kBtnPadLeft | kBtnPadRight, -1, {2}},
        // A pair decides before the queue, whose press waits for a frame
        // without one.
        {"up and right, down queued: the pair", kBtnPadUp | kBtnPadRight, 0, {14, 2}, {15}},
        // The command that holds the directions back is a button of its own.
        {"a direction while held back", kBtnPadUp | kBtnZ, -1, {401}},
        {"a button", kBtnX, -1, {300}},
        {"the pointer's button, down and up", kBtnA, -1, {0}, {0}},
    };
    for (const Case& c : cases)
    {
        PadFrame(0);
        viewer->AddDownToQue(c.queuedDown);
        if (c.queuedDown < 0)
            viewer->AddDownToQue(7); // for nobody, so that none is pending for player 0
        VurFlushInputQueue();
        PadFrame(c.buttons);
        viewer->OnePlayerReadController(0);
        EXPECT_EQ(Queued(), c.types) << c.what;
        PadFrame(0);
        VurFlushInputQueue();
        viewer->OnePlayerReadController(0);
        EXPECT_EQ(Queued(), c.after) << c.what;
    }
}

// Live mode keeps the directions for the camera, but a question on screen
// takes them.
TEST_F(Viewer, InLiveModeOnlyAnActiveGenericDialogGetsTheDirections)
{
    ASSERT_TRUE(viewer->Load("qlm7_root", true));
    struct Dialogs : UIDialogScreen
    {
        void SpawnDialog(UIDialog*) override {}
        void HideDialog() override {}
        void HideDialogCursor(bool) override {}
        bool ServiceG2DShutdown() override { return false; }
        bool IsG2DActive() const override { return active; }
        bool active = false;
    } dialogs;
    cSimulator simulator;
    simulator.SetMode(cSimulator::kModeLive);
    SetUIDialogScreen(&dialogs);
    for (bool active : {false, true})
    {
        dialogs.active = active;
        PadFrame(0);
        VurFlushInputQueue();
        PadFrame(kBtnPadDown);
        viewer->OnePlayerReadController(0);
        EXPECT_EQ(Queued(), active ? std::vector<int>{15} : std::vector<int>{}) << active;
    }
    SetUIDialogScreen(nullptr);
}

TEST_F(Viewer, TheFramesReadTakesOnlyAControllerThatIsConnectedAndReady)
{
    ASSERT_TRUE(viewer->Load("qlm7_root", true));
    struct Case
    {
        std::uint32_t status;
        bool read;
    };
    for (Case c : {Case{kCtrlConnected | kCtrlReady, true}, Case{kCtrlConnected | kCtrlValid | kCtrlReady, true},
                   Case{kCtrlConnected | kCtrlValid, false}, Case{kCtrlReady, false}, Case{0, false}})
    {
        pad.status = c.status;
        PadFrame(0);
        VurFlushInputQueue();
        PadFrame(kBtnX);
        viewer->NewReadController(0, false, 0, true);
        EXPECT_EQ(Queued(), c.read ? std::vector<int>{300} : std::vector<int>{}) << c.status;
    }
}

TEST_F(Viewer, EveryInputCarriesTheIndexOfTheControllerItCameFrom)
{
    ASSERT_TRUE(viewer->Load("qlm7_root", true));
    pad.status = kCtrlConnected | kCtrlReady;
    EControllerManager::_ctrlPads[0] = nullptr;
    for (int index = 0; index < EControllerManager::kMaxControllers; ++index)
    {
        EController* const saved = EControllerManager::_ctrlPads[index];
        EControllerManager::_ctrlPads[index] = &pad;
        PadFrame(0);
        VurFlushInputQueue();
        // A button, a direction and the pointer's button.
        PadFrame(kBtnX | kBtnPadUp | kBtnA);
        viewer->NewReadController(0, false, 0, true);
        EControllerManager::_ctrlPads[index] = saved;
        struct Seen
        {
            int type;
            int device;
            std::uint32_t controller;
            bool operator==(const Seen&) const = default;
        };
        std::vector<Seen> seen;
        for (const VurInput& input : GetTargetRuv()->AnimationTarget()->Inputs())
            if (!input.IsPosition())
                seen.push_back({input.Code(), input.Source(), input.controller});
        const auto at = static_cast<std::uint32_t>(index);
        // The pointer's button is the pointer's device; every other event
        // the pad's, the index plus two.
        EXPECT_EQ(seen, (std::vector<Seen>{{0, 1, at}, {14, index + 2, at}, {300, index + 2, at}})) << index;
    }
    EControllerManager::_ctrlPads[0] = &pad;
}

TEST_F(Viewer, AButtonWithAReleaseInputTellsBoth)
{
    ASSERT_TRUE(viewer->Load("qlm7_root", true));
    VurFlushInputQueue();
    PadFrame(kBtnC);
    viewer->OnePlayerReadController(0);
    PadFrame(0);
    viewer->OnePlayerReadController(0);
    EXPECT_EQ(Queued(), (std::vector<int>{315, 316}));
    // Nothing reaches a movie while the controller is not to be read.
    EXPECT_TRUE(viewer->AllowControllerReading(false));
    VurFlushInputQueue();
    PadFrame(kBtnC);
    viewer->OnePlayerReadController(0);
    EXPECT_EQ(Queued(), std::vector<int>{});
    EXPECT_FALSE(viewer->AllowControllerReading(true));
}

TEST(ViewerRepeat, AHeldDirectionRepeatsFasterDownToAFloor)
{
    // A quarter second a check: four counts each, whatever the shared
    // accumulator held before.
    VurViewer::repeatSeconds = 0.25f;
    VurViewer::RepeatClear(VurViewer::kLeft);
    std::vector<int> rates;
    std::vector<int> checks;
    int sinceLast = 0;
    for (int i = 0; i < 40 && rates.size() < 7; ++i)
    {
        const int rate = VurViewer::repeatRate[VurViewer::kLeft];
        ++sinceLast;
        if (VurViewer::RepeatCheck(VurViewer::kLeft))
        {
            rates.push_back(rate);
            checks.push_back(sinceLast);
            sinceLast = 0;
            EXPECT_EQ(VurViewer::repeatCount[VurViewer::kLeft], 0);
        }
    }
    EXPECT_EQ(rates, (std::vector<int>{22, 19, 16, 13, 12, 12, 12}));
    EXPECT_EQ(checks, (std::vector<int>{6, 5, 4, 4, 3, 3, 3}));
    // Letting go starts over.
    VurViewer::RepeatClear(VurViewer::kLeft);
    EXPECT_EQ(VurViewer::repeatRate[VurViewer::kLeft], 22);
    EXPECT_EQ(VurViewer::repeatCount[VurViewer::kLeft], 0);
    VurViewer::repeatSeconds = 0.0f;
}

TEST_F(Viewer, PoppingTheMiddleOfThreeFiltersKeepsTheOthersInOrder)
{
    viewer->SetUseButtonFilters(true);
    const unsigned int a = viewer->PushVurButtonFilter("a");
    const unsigned int b = viewer->PushVurButtonFilter("b");
    const unsigned int c = viewer->PushVurButtonFilter("c");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, a);
    ASSERT_NE(c, b);
    EXPECT_EQ(viewer->GetFilterTop(), 2);
    viewer->PopVurButtonFilter(b);
    EXPECT_EQ(viewer->GetFilterTop(), 1);
    EXPECT_EQ(viewer->GetFilterEntry(0).handles[0], a);
    EXPECT_STREQ(viewer->GetFilterEntry(0).name, "a");
    EXPECT_EQ(viewer->GetFilterEntry(1).handles[0], c);
    EXPECT_STREQ(viewer->GetFilterEntry(1).name, "c");
    EXPECT_EQ(viewer->GetFilterEntry(2).handles[0], 0u);
    EXPECT_EQ(viewer->GetCurrentVurButtonFilter(0), c);
    EXPECT_EQ(pad.GetFilterIndex(b), -1);
    EXPECT_NE(pad.GetFilterIndex(a), -1);
    // A handle the stack does not hold changes nothing.
    viewer->PopVurButtonFilter(b);
    EXPECT_EQ(viewer->GetFilterTop(), 1);
}

TEST_F(Viewer, TheFilterStackHoldsTenAndIsSilentWhenFiltersAreOff)
{
    viewer->SetUseButtonFilters(false);
    EXPECT_EQ(viewer->PushVurButtonFilter("off"), 0u);
    EXPECT_EQ(viewer->GetCurrentVurButtonFilter(0), 0xFFFFFFFFu);
    EXPECT_EQ(pad.GetFilterCount(), 0);
    viewer->SetUseButtonFilters(true);
    std::vector<unsigned int> handles;
    for (int i = 0; i < VurViewer::kFilterEntries + 1; ++i)
        handles.push_back(viewer->PushVurButtonFilter("one of many"));
    EXPECT_EQ(viewer->GetFilterTop(), VurViewer::kFilterEntries - 1);
    // The eleventh is refused with the top's handle and adds no filter.
    EXPECT_EQ(handles.back(), handles[VurViewer::kFilterEntries - 1]);
    EXPECT_EQ(pad.GetFilterCount(), VurViewer::kFilterEntries);
    // A command beyond the controller's is ignored; one within hides its
    // buttons from the filters below.
    const unsigned int below = handles[VurViewer::kFilterEntries - 2];
    viewer->AddCmdToVurButtonFilter(handles.back(), 82);
    EXPECT_EQ(pad.GetFilterMask(below), 0u);
    viewer->AddCmdToVurButtonFilter(handles.back(), 0x41);
    EXPECT_EQ(pad.GetFilterMask(below), kBtnPadUp);
    viewer->RemoveCmdFromVurButtonFilter(handles.back(), 0x41);
    EXPECT_EQ(pad.GetFilterMask(below), 0u);
}

TEST_F(Viewer, ALoadThatCannotBeQueuedFailsAndHoldsNoSlot)
{
    // Every layer slot taken: the next load is refused, told, and starts
    // nothing.
    std::vector<void*> loads;
    for (int i = 0; i < VurAuxLayers::kSlots + 1; ++i)
    {
        const std::string name = "/data/flash/never" + std::to_string(i);
        loads.push_back(gVurFuncs.loadAnimation(name.c_str()));
    }
    EXPECT_EQ(std::count(loads.begin(), loads.end(), nullptr), 1);
    EXPECT_EQ(loads.back(), nullptr);
    EXPECT_EQ(VurAuxLoadQueueCount(), static_cast<std::uint32_t>(VurAuxLayers::kSlots));
    ASSERT_FALSE(gTold.empty());
    EXPECT_NE(gTold.back().find("every one of the 60 layer slots is in use"), std::string::npos) << gTold.back();
    VurAuxClearLoads();
    for (void* layer : loads)
        gVurFuncs.freeAnimation(layer);

    // A full queue refuses the load, which gives its slot back.
    VurAuxLayerInfo* layer = VurAuxPCEorGL_GetLayers()->Reserve();
    ASSERT_NE(layer, nullptr);
    for (std::uint32_t i = 0; i < kVurLoadQueueItems; ++i)
        ASSERT_TRUE(VurAuxQueueLoad(("/data/flash/queued" + std::to_string(i)).c_str(), layer)) << i;
    gTold.clear();
    EXPECT_EQ(gVurFuncs.loadAnimation("/data/flash/one_too_many"), nullptr);
    ASSERT_EQ(gTold.size(), 2u);
    EXPECT_EQ(gTold[0], "the movie \"one_too_many\" is not loaded: 256 loads are queued already");
    EXPECT_NE(gTold[1].find("its layer slot is freed"), std::string::npos) << gTold[1];
    EXPECT_EQ(VurAuxLoadQueueCount(), kVurLoadQueueItems);
    VurAuxClearLoads();
    VurAuxPCEorGL_FreeAnimation(layer);
    // Only the one slot the test holds was in use: all the others are free.
    std::vector<VurAuxLayerInfo*> free;
    while (VurAuxLayerInfo* slot = VurAuxPCEorGL_GetLayers()->Reserve())
        free.push_back(slot);
    EXPECT_EQ(free.size(), static_cast<std::size_t>(VurAuxLayers::kSlots));
    for (VurAuxLayerInfo* slot : free)
        VurAuxPCEorGL_FreeAnimation(slot);
}

// A screen object as the game's screens are: its movie's ready report gives
// it the focus.
class ReadyScreen : public UIObjectBase
{
public:
    // A screen with a movie of its own reports under the movie's name.
    ReadyScreen(int id, const char* word, const char* ready = nullptr)
        : mId(id), mReady(ready ? ready : std::string("qlm7_") + word + "_ready")
    {
        BindCallbacks();
        SetName(word);
        UIObjectBaseInit();
        InstallSetVariableCommand(mReady.c_str());
    }
    ~ReadyScreen() override { UIObjectBaseClean(); }
    void SetVariable(const char* name, const char* value) override
    {
        if (name && mReady == name && value)
        {
            ++reports;
            SetFlashReady(mId);
        }
    }
    int reports = 0;

private:
    int mId;
    std::string mReady;
};

// The screen manager on the real host: the shell's cmdProc loads the
// stand-in sub-screen into a slot for each screen and asks it to go.
class ShellScreens : public Viewer
{
protected:
    void SetUp() override
    {
        Viewer::SetUp();
        mSavedLinks = GetUIScreenLinks();
        SetUIScreenLinks(&links);
        // The movies' variables reach the screens through the router.
        viewer->Init(&router);
        VurViewer::SetTickSource([]() -> std::int64_t { return 33; });
        ASSERT_TRUE(viewer->Load("qlm7_root", true));
        gTold.clear();
    }
    void TearDown() override
    {
        SetUIScreenLinks(mSavedLinks);
        Viewer::TearDown();
    }
    // Frames of the game enough for the movies' loads to be asked for,
    // read and handed over, and for the movies' next frames.
    void Frames()
    {
        for (int i = 0; i < 8; ++i)
        {
            _resLoader.FlushCommandQueue();
            viewer->UpdateAll();
        }
    }
    // The commands the root's cmdProc was given since the last look.
    std::vector<std::string> Commands()
    {
        std::vector<std::string> out;
        const std::string head = "call cmdProc(";
        for (const std::string& line : gTold)
        {
            if (line.rfind(head, 0) != 0)
                continue;
            std::string call = line.substr(head.size(), line.rfind(')') - head.size());
            call.erase(std::remove(call.begin(), call.end(), '"'), call.end());
            call.erase(std::remove(call.begin(), call.end(), ','), call.end());
            out.push_back(call);
        }
        gTold.clear();
        return out;
    }
    int StateOf(int id) const
    {
        const int i = manager.FindRecordIndexByID(id);
        return i < 0 ? -1 : manager.GetSlot(i).state;
    }

    UIScreenManagerLinks links;
    UIScreenLinks* mSavedLinks = nullptr;
    UIRouter router;
    UIScreenManager manager;
};

TEST_F(ShellScreens, TheStandInTakesTheFocusSleepsUnderAKindOneScreenAndTellsItIsGone)
{
    // The live-mode display's own movie; the other two have no movie of
    // their own yet, so a stand-in comes up for each.
    ReadyScreen hud(6, "HLM", "qlm7_hud_live_mode_ready");
    ReadyScreen popup(21, "YNP");
    // A kind-one screen.
    ReadyScreen pause(18, "PPL");
    ASSERT_TRUE(manager.LoadUIScreen(6));
    ASSERT_TRUE(manager.LoadUIScreen(21));
    Frames();
    // Each is told ready once its stand-in is in, and takes the focus; the
    // player runs the later slot's first frame first.
    EXPECT_EQ(hud.reports, 1);
    EXPECT_EQ(popup.reports, 1);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"LoadCustomScreen HLM 0", "SetHandlesInput HLM 1", "BlurScreen HLM",
                                                    "LoadCustomScreen YNP 0", "SetHandlesInput YNP 1", "BlurScreen HLM",
                                                    "FocusScreen YNP", "FocusScreen HLM"}));
    EXPECT_EQ(manager.GetFocusedScreen(), 6);

    // The full screen puts both to sleep and has the focus once ready.
    ASSERT_TRUE(manager.LoadUIScreen(18));
    Frames();
    EXPECT_EQ(pause.reports, 1);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"SuspendScreen HLM", "BlurScreen HLM", "SuspendScreen YNP",
                                                    "BlurScreen YNP", "LoadCustomScreen PPL 0", "SetHandlesInput PPL 1",
                                                    "BlurScreen HLM", "FocusScreen PPL"}));
    EXPECT_EQ(StateOf(6), UIScreenManager::kSuspended);
    EXPECT_EQ(StateOf(21), UIScreenManager::kSuspended);
    EXPECT_TRUE(manager.ScreenHasFocus(18));

    // Asked to go, the stand-in answers a frame later; a load of the same
    // screen in between waits for that answer.
    manager.UnloadUIScreen(18);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"SetHandlesInput PPL 0", "RemoveScreen PPL", "RestoreScreen HLM",
                                                    "FocusScreen HLM", "RestoreScreen YNP", "FocusScreen YNP"}));
    EXPECT_EQ(StateOf(18), UIScreenManager::kUnloading);
    EXPECT_FALSE(manager.LoadUIScreen(18));
    EXPECT_EQ(manager.GetQueued(0), 18);
    EXPECT_EQ(StateOf(6), UIScreenManager::kActive);
    EXPECT_EQ(StateOf(21), UIScreenManager::kActive);

    viewer->UpdateAll();
    // The report freed the slot in the movie's frame; the queued load goes
    // out on the manager's next update, into a fresh stand-in.
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(manager.GetQueued(0), 18);
    Frames();
    EXPECT_EQ(manager.GetQueued(0), 0);
    EXPECT_EQ(pause.reports, 2);
    EXPECT_EQ(StateOf(18), UIScreenManager::kActive);
    const std::vector<std::string> again = Commands();
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.back(), "FocusScreen PPL");
}

} // namespace

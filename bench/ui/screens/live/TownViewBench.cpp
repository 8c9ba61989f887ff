// What the town map's flags cost a frame: the demo town's lots under the
// venues filter (three venue flags and the hidden home flag), each frame
// projected through a real 3-D window from the map camera's height and
// their positions handed to the movie, beside the same frame of a map with
// no flags. The frame's share of a 33 ms frame is printed as a counter, in
// millionths: in percent the counter's own print would read as milliseconds.
#include "render/window/E3DWindow.h"
#include "simulation/world/grid/LotsLayout.h"
#include "ui/screens/live/town/TownViewServices.h"
#include "ui/screens/live/town/TownViewTable.h"
#include "ui/screens/live/town/TownViewTarget.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{

// A camera above the island's middle, looking down as the map's does.
struct MapCamera : UI::TownViewServices
{
    MapCamera()
    {
        window.SetProjection(45.0f, 640.0f / 480.0f, 1.0f, 2000.0f);
        window.SetViewport(TRect<float>(0.0f, 0.0f, 640.0f, 480.0f));
        window.SetLookAt(EVec3{256, 56, 300}, EVec3{256, 256, 0}, EVec3{0, 0, 1});
    }
    bool HasCamera() override { return true; }
    CameraLimits GetCameraLimits() override { return {150, 300, 45, 45}; }
    void SetCameraLimits(const CameraLimits&) override {}
    int GetCameraMode() override { return 6; }
    void SetCameraMode(int) override {}
    CameraPose GetCameraPose() override { return {}; }
    void ForceCameraPosition(const CameraPose&) override {}
    float GetZoom() override { return 300.0f; }
    void SetZoom(float) override {}
    float GetActualZoomRatio() override { return 1.0f; }
    void UpdateCameraLookAtManually(const EVec3&) override {}
    bool TransformToScreen(const EVec3& world, EVec2& screen) override
    {
        return window.TransformToScreen(world, screen);
    }
    EBound3 GetWorldBounds() override { return {EVec3{0, 0, 0}, EVec3{512, 512, 0}}; }
    void ForceDisableFog(bool) override {}
    int GetFogLevel() override { return 0; }
    void SetFogLevel(int) override {}
    void SetWeatherTimeOverride(bool, GameTime) override {}
    void SuspendWeather() override {}
    void ResumeWeather(GameTime) override {}
    void UseLightingOverride(bool) override {}
    void SetNormalSpeed() override {}
    Stick ReadStick(unsigned int) override { return {}; }
    float FrameSeconds() override { return 1.0f / 30.0f; }
    Neighbor* GetSelectedRecord() override { return nullptr; }
    void EnableTarget(int, bool) override {}
    void LoadScreen(int) override {}
    void UnloadScreen(int) override {}
    bool HasCurrentHouse() override { return true; }

    E3DWindow window;
};

struct Lot
{
    int id;
    float x1, y1, x2, y2;
    bool isPublic;
    bool rabbitHole;
    bool editableForPlayer;
    int kind;
};

// The demo's lot table, its chunks' offsets applied.
constexpr Lot kDemoLots[] = {
    {1, 8, 8, 32, 24, false, false, true, 0},     {2, 40, 8, 56, 24, false, false, false, 0},
    {3, 8, 72, 32, 96, true, false, false, 3},    {4, 72, 8, 88, 24, true, true, false, 5},
    {5, 8, 28, 32, 40, true, false, false, 3},    {6, 36, 28, 48, 40, false, false, false, 0},
    {7, 50, 28, 62, 40, false, false, false, 0},  {8, 92, 8, 104, 20, false, false, false, 0},
    {9, 108, 8, 120, 20, false, false, false, 0},
};

struct Town
{
    explicit Town(bool withLots)
    {
        if (withLots)
            for (const Lot& l : kDemoLots)
            {
                auto lot = std::make_unique<LogicalLot>(l.id, l.x1, l.y1, l.x2, l.y2);
                auto node = std::make_unique<AbstractLot>(l.id);
                node->SetLogicalLot(lot.get(), l.rabbitHole);
                node->SetPublic(l.isPublic);
                node->SetEditable(true);
                node->SetEditableForPlayer(l.editableForPlayer);
                node->SetLotKind(l.kind);
                nodes.push_back(std::move(node));
                layout.AddLogicalLot(std::move(lot));
            }
        layout.SetPlayerLogicalLot(1);
        SetTownLayout(&layout);
        UI::SetTownViewServices(&camera);
    }
    ~Town()
    {
        UI::SetTownViewServices(nullptr);
        SetTownLayout(nullptr);
        UI::TownViewTable::DestroySingleton();
    }

    MapCamera camera;
    LotsLayout layout;
    std::vector<std::unique_ptr<AbstractLot>> nodes;
};

void Frames(benchmark::State& state, bool withLots)
{
    Town town(withLots);
    UI::TownViewTarget map(UI::eTVM_InGameMap, 4, 0);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        map.Update();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.counters["flags"] = static_cast<double>(map.GetList().Size());
    constexpr double kFrameSeconds = 0.033;
    const double perFrame = state.iterations() > 0 ? took.count() / static_cast<double>(state.iterations()) : 0.0;
    state.counters["frame_share_ppm"] = perFrame / kFrameSeconds * 1e6;
}

void BM_TownViewFlags_ours(benchmark::State& state)
{
    Frames(state, true);
}

void BM_TownViewFlags_empty(benchmark::State& state)
{
    Frames(state, false);
}

BENCHMARK(BM_TownViewFlags_ours)->Name("BM_TownViewFlags/ours");
BENCHMARK(BM_TownViewFlags_empty)->Name("BM_TownViewFlags/empty");

} // namespace

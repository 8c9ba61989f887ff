// The build lot with a house on it for the wall tool: the 12 x 12 player
// lot of the build tests with a 10 x 8 shell of plain walls round world
// tiles 3..12 by 3..10 (one indoor room), a camera looking north over it,
// the selected person's household of 1000, and the tool itself, started
// with a plain-wall, fence or destroy item. The wall layer prints as text.
#pragma once

#include "engine/core/EEngine.h"
#include "interactors/tools/WallManipulator.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/camera/TavsCameraParameters.h"
#include "simulation/world/rooms/RoomManager.h"
#include "tests/support/BuildLot.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace walllot
{

// The shell, in the lot's own tiles (the lot starts at world tile 2).
inline const char* kHouse = R"(lot 12 12
origin 2 2
wall 1 1 1 11 1
wall 1 1 9 11 9
wall 1 1 1 1 9
wall 1 11 1 11 9
)";

// The picket fence of the tests' catalogue.
constexpr WallStyle kPicket = 2;
constexpr int kPicketPrice = 10;

class Fences : public InteractorModule::FenceCatalog
{
public:
    const InteractorModule::FenceData* GetFenceDataFromWallStyle(int style) override
    {
        return style == static_cast<int>(kPicket) ? &picket : FenceCatalog::GetFenceDataFromWallStyle(style);
    }
    InteractorModule::FenceData picket{0x1234, kPicketPrice, 0x5678, kPicket, 0};
};

// The house's wall budget: at most `rooms` indoor rooms, or always the
// answer `code` when it is set.
class Budget : public InteractorModule::WallToolHost
{
public:
    int PreviewWallBuild(bool) override
    {
        if (code != 0)
            return code;
        const LotsLayout* layout = GetTownLayout();
        LogicalLot* lot = layout ? layout->GetPlayerLogicalLot() : nullptr;
        if (!lot || rooms < 0)
            return 0;
        lot->GetRoomManager()->ComputeRooms();
        int indoor = 0;
        for (const auto& [id, room] : lot->GetRoomManager()->GetRooms())
            if (room && room->GetUsed() != 0 && !room->IsOutside())
                ++indoor;
        return indoor > rooms ? 1 : 0;
    }
    void ShowImportantText(const char* key) override { texts.emplace_back(key); }
    void NotifyRoomAdded() override { ++roomsAdded; }
    void Dispatch(short event, int argument) override { events.push_back(event * 10 + argument); }

    int rooms = -1;
    int code = 0;
    std::vector<std::string> texts;
    int roomsAdded = 0;
    std::vector<int> events;
};

class PlacementAllowed : public InteractorModule::FireCodeCheck
{
public:
    bool AllowPlacement() override { return allow; }
    void UpdateFireCode() override { ++updates; }
    bool allow = true;
    int updates = 0;
};

class WallLot : public buildlot::BuildLot
{
public:
    using Tool = InteractorModule::WallManipulator;
    using Params = Tool::WallManipulatorParams;

    WallLot()
    {
        std::string error;
        LogicalLot* lot = layout.GetLogicalLotFromIndex(0);
        lot->SetTileDataSet(lottext::Build(kHouse, error));
        EXPECT_TRUE(error.empty()) << error;
        lot->GetRoomManager()->ComputeRooms();
        savedDt_ = _dt;
        _dt = 1.0f / 60.0f;
        savedParams_ = *camera.GetParamsRecord();
        const EVec3 target(8.0f, 8.0f, 0.0f);
        camera.SetPos(target + EVec3(0.0f, -10.0f, 8.0f), target, EVec3(0.0f, 0.0f, 1.0f));
        camera.SetTarget(target);
        camera.UpdateWin();
        tool.SetCamera(&camera);
        InteractorModule::SetFenceCatalog(&fences);
        InteractorModule::SetWallToolHost(&budget);
        SelectPerson();
        heard.clear();
    }
    ~WallLot() override
    {
        tool.OnStop();
        InteractorModule::SetWallToolHost(nullptr);
        InteractorModule::SetFenceCatalog(nullptr);
        *camera.GetParamsRecord() = savedParams_;
        _dt = savedDt_;
    }

    // The catalogue's start of the tool: the plain wall at 50 a segment,
    // a fence at its own price, or the remove-walls tool.
    void Start(bool fence = false, bool destroy = false)
    {
        Params params;
        params.player = 0;
        params.fenceMode = fence;
        params.destroyMode = destroy;
        params.item = fence ? &fences.picket : &InteractorModule::FenceCatalog::PlainWall();
        params.style = params.item->style;
        params.availableCount = Tool::CalculateAvailableItemCount(fence ? kPicketPrice : 50);
        params.fireMarshall = &marshall;
        params.callback = &Heard;
        tool.OnStop();
        tool.OnStart(&params);
        // The pointer off the screen: the cursor stays where a test puts it.
        tool.OnCommandUpdate(29, -2000.0f);
        tool.Update(_dt);
    }
    // A world point of a grid corner given in tiles: world x is the tile
    // grid's second coordinate.
    static EVec3 Corner(float tileX, float tileY) { return EVec3(tileY, tileX, 0.0f); }
    void Frame() { tool.Update(_dt); }
    void CursorAt(const EVec3& p)
    {
        tool.SetPosition(p);
        Frame();
    }
    // Anchors at `from`, drags to `to` and lets go, a frame each.
    void Line(const EVec3& from, const EVec3& to)
    {
        CursorAt(from);
        tool.OnCommandPressed(0, 1.0f);
        Frame();
        CursorAt(to);
        tool.OnCommandPressed(0, 1.0f);
        Frame();
    }
    void Room(const EVec3& from, const EVec3& to)
    {
        CursorAt(from);
        tool.OnCommandPressed(3, 1.0f);
        CursorAt(to);
        tool.OnCommandPressed(0, 1.0f);
        Frame();
    }

    // The lot's world tiles 2..13 by 2..11: '--' a plain wall on a tile's -y edge,
    // '==' a fence; '|' and ':' the same on its -x edge; '\' and '/' the
    // diagonals from (0, 0) and from (0, 1); the digit the tile's room.
    std::string WallText() const
    {
        const cFixedWorld* grid = GetFixedWorld();
        std::string out;
        for (int y = 2; y <= 12; ++y)
        {
            std::string edges;
            std::string cells;
            for (int x = 2; x <= 13; ++x)
            {
                const TileWalls walls = grid->GetWall(CTilePt(x, y, 1));
                auto mark = [&](unsigned int segment, const char* wall, const char* fence, const char* none) {
                    if (!walls.HasWall(segment))
                        return none;
                    return IsFenceStyle(walls.GetStyle(segment)) ? fence : wall;
                };
                edges += "+";
                edges += mark(kWallNorth, "--", "==", "  ");
                if (y == 12)
                    continue;
                cells += mark(kWallWest, "|", ":", " ");
                const char* diagonal = walls.HasWall(kWallDiagonalB) ? "\\" : walls.HasWall(kWallDiagonalA) ? "/" : " ";
                cells += diagonal;
                const unsigned char room = grid->GetRoom(CTilePt(x, y, 1));
                cells += room == TileDataSet::kSplitRoom ? '*' : static_cast<char>('0' + room % 10);
            }
            auto trimmed = [](std::string line) {
                line.erase(line.find_last_not_of(' ') + 1);
                return line + "\n";
            };
            out += trimmed(edges);
            if (y != 12)
                out += trimmed(cells);
        }
        return out;
    }
    // What the catalogue screen hears: the state and the count change of
    // every notification but the per-frame item count.
    struct Heard_
    {
        int state;
        int count;
        std::vector<InteractorModule::FenceSellCount> fences;
    };
    static inline std::vector<Heard_> heard;
    static void Heard(const InteractorModule::Interactor::CallbackData* data)
    {
        const auto* own = dynamic_cast<const Tool::CallbackData*>(data);
        if (own && data->state != InteractorModule::kNotifyItemCountChanged)
            heard.push_back({data->state, own->count, own->fenceSellCounts});
    }

    int Funds() const { return family.GetFunds(); }
    int UndoCode() const { return InteractorModule::ObjectManipulator::m_UndoRedoCommand.code; }

    ETavsCam camera;
    Tool tool;
    Fences fences;
    Budget budget;
    PlacementAllowed marshall;

private:
    float savedDt_ = 0.0f;
    TavsCameraParameters savedParams_;
};

} // namespace walllot

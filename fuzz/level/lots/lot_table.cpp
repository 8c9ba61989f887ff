// The lot table from any compact table image: the reader must refuse rows
// that do not fit, skip rows without a chunk or whose rectangle wraps, and
// the layout the rows build must answer lookups, tuning and its tree walks
// without reading outside its lists. The same image's time slices and venue
// tuning, when it holds them, tune the tree.
#include "fuzz/TableImage.h"
#include "level/lots/LotTables.h"
#include "level/lots/WorldLayout.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzztables::WithTableImage(data, size, [](EQTableSet& tables) {
        std::vector<LotTableRow> rows;
        std::string reason;
        if (!ReadLotTable(tables, WorldLayout::GetInstance(), rows, reason))
            return;
        // A second read into the filled list gives the same rows, not more.
        std::vector<LotTableRow> again = rows;
        if (!ReadLotTable(tables, WorldLayout::GetInstance(), again, reason) || again.size() != rows.size())
            __builtin_trap();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (again[i].name != rows[i].name || again[i].chunk != rows[i].chunk ||
                again[i].offsetX != rows[i].offsetX || again[i].width != rows[i].width ||
                again[i].hasChunk != rows[i].hasChunk)
                __builtin_trap();
        std::vector<std::string> skipped;
        const std::vector<LotsLayout::LotRow> layoutRows = ToLayoutRows(rows, &skipped);
        LotsLayout layout;
        if (!layout.InitializeLayout(nullptr, 512, 512, layoutRows, 1))
            return;
        // A built layout refuses to be built again and keeps its lots.
        const int lots = layout.GetNumLogicalLots();
        if (layout.InitializeLayout(nullptr, 512, 512, layoutRows, 1) || layout.GetNumLogicalLots() != lots)
            __builtin_trap();
        for (int id = -1; id <= lots + 1; ++id)
            layout.SetPlayerLogicalLotToId(id);
        std::vector<unsigned short> slices;
        std::vector<AbstractLot::TuningRow> tuning;
        const bool haveSlices = ReadTimeSlices(tables, slices, reason);
        const bool haveTuning = ReadVenueTuning(tables, tuning, reason);
        layout.SetVenueTuning(tuning, haveTuning);
        if (haveSlices)
            layout.SetTimeSlices(slices, GameTime::GetGameStartTime());
        layout.BuildTreeModifiersAt(GameTime::GetGameStartTime() + 3600 * 7);
        // The alarms of a later day retune the same tree.
        if (haveSlices)
            layout.SetTimeSlices(slices, GameTime::GetGameStartTime() + 86400 + 3600 * 13);
        layout.BuildTreeModifiersAt(GameTime::GetGameStartTime() + 86400 + 3600 * 19);
        volatile int sink = 0;
        for (float x : {-1.0f, 0.0f, 8.5f, 40.0f, 255.0f, 511.9f, 1e9f})
            for (float y : {-1.0f, 0.0f, 8.5f, 40.0f, 255.0f, 511.9f})
            {
                sink = sink + layout.GetLogicalLotIDFromPosition(EVec3{x, y, 0.0f});
                if (const AbstractLot* node = layout.GetLotAtWorld(EVec2(y, x)))
                    sink = sink + static_cast<int>(node->GetAbstractLotID());
                if (const LogicalLot* closest = layout.GetClosestLogicalLot(EVec2(x, y)))
                    sink = sink + closest->GetLogicalLotID();
            }
        for (int index = 0; AbstractLot* node = layout.GetAbstractLotFromID(index); ++index)
            sink = sink + node->GetScoreModifier(0x01000001) + node->GetTargetPopulation();
        std::vector<AbstractLot*> near;
        layout.GetRoot()->GetLotsInRadius(&near, EVec2(16.0f, 16.0f), 75.0f, true);
        sink = sink + static_cast<int>(near.size());
    });
    return 0;
}

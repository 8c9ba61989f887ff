// The floor set from any compact table image: rows too short or running past
// the image are refused, and what is read drives the floors of a small lot
// whose patterns run past the set, twice over (a rebuild), then a preview.
#include "foundation/io/EReadReason.h"
#include "fuzz/TableImage.h"
#include "presentation/floors/EFloorShdTblNode.h"
#include "presentation/floors/EIFloor.h"
#include "presentation/floors/FloorServices.h"
#include "presentation/floors/FloorSet.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

class SetServices : public FloorServices
{
public:
    LogicalLot* GetActiveLot() override { return lot; }
    std::vector<FloorTile>* GetFloorSet() override { return have ? &set : nullptr; }
    LogicalLot* lot = nullptr;
    bool have = false;
    std::vector<FloorTile> set;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzztables::WithTableImage(data, size, [data, size](EQTableSet& tables) {
        SetServices services;
        EReadReason reason;
        services.have = ReadFloorSet(&tables, services.set, &reason);
        auto tiles = std::make_shared<TileDataSet>(4, 4, 0, 0, 2, CTilePt(0, 0, 1));
        // Patterns 0 to 255 from the input's bytes.
        for (int i = 0; i < 32; ++i)
            tiles->GetFloorLayer().At(i % 4, (i / 4) % 4, i / 16) =
                static_cast<unsigned char>(data[static_cast<std::size_t>(i) % size]);
        LogicalLot lot(1, 0.0f, 0.0f, 4.0f, 4.0f);
        lot.SetTileDataSet(tiles);
        lot.GetRoomManager()->ComputeRooms();
        services.lot = &lot;
        SetFloorServices(&services);
        for (int build = 0; build < 2; ++build)
        {
            EIFloor::DestroyFloors();
            EIFloor::CreateFloors(nullptr);
        }
        EIFloor::TestCreateFloors(*tiles);
        EIFloor::DestroyFloors();
        SetFloorServices(nullptr);
    });
    return 0;
}

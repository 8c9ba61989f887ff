// The world grid's records: the world record of a house file read into a
// town of two lots, or one resource of an older file among valid others.
// The first byte picks the version; for an older file the second picks the
// resource the rest replaces. Whatever is read leaves every lot's layers
// with its own shape and 1 to 4 levels, and a record that reads writes the
// same bytes twice, and the rooms detected from its walls are valid.
#include "fuzz/FuzzOps.h"
#include "fuzz/WorldTown.h"

#include "simulation/base/common/StackString.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using fuzzops::Check;

void CheckLots(worldtown::Town& town)
{
    for (int i = 0; i < 2; ++i)
    {
        const auto& data = town.lot(i).GetTileDataSet();
        if (!data)
            continue;
        Check(data->GetLevels() >= 1 && data->GetLevels() <= 4, "levels", data->GetLevels());
        for (int l = 0; l < data->GetLevels(); ++l)
        {
            const auto& walls = data->GetWallLayer().Level(l);
            Check(walls.GetCellSize() == 8 && walls.GetRows() == data->GetXSize() &&
                      walls.GetCellsPerRow() == data->GetYSize(),
                  "wall layer shape", walls.GetRows(), data->GetXSize());
            const auto& flags = data->GetFlagLayer().Level(l);
            Check(flags.GetCellSize() == 1 && flags.GetRows() == data->GetXSize(), "flag layer shape");
            for (int x = 0; x < data->GetXSize(); ++x)
                for (int y = 0; y < data->GetYSize(); ++y)
                    (void)town.world().GetWall(data->LocalToWorld(CTilePt(x, y, l + 1)));
        }
    }
}

// Rooms are detected from whatever walls were read: every tile ends with a
// room id or the split marker, and only a split tile has an entry.
void CheckRooms(worldtown::Town& town)
{
    town.world().ComputeRoomsOnAllLogicalLot();
    for (int i = 0; i < 2; ++i)
    {
        const auto& data = town.lot(i).GetTileDataSet();
        if (!data)
            continue;
        const RoomManager& rooms = *town.lot(i).GetRoomManager();
        for (int l = 1; l <= data->GetLevels(); ++l)
            for (int x = 0; x < data->GetXSize(); ++x)
                for (int y = 0; y < data->GetYSize(); ++y)
                {
                    const CTilePt tile(x, y, l);
                    const unsigned char value = data->GetRoomLayer().GetValue(tile);
                    unsigned char r1 = 0, r2 = 0;
                    Room::Sides s1 = Room::kNoSide, s2 = Room::kNoSide;
                    const bool split = rooms.ResolveDiagonal(tile, &r1, &r2, &s1, &s2);
                    Check(value <= 250 || value == 251, "room id", value);
                    Check((value == 251) == split, "split tile and its entry", value);
                    Check(!split || r1 <= 250, "first half's room", r1);
                }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size < 2 || size > 1 << 20)
        return 0;
    const int version = worldtown::kVersions[bytes[0] % 3];
    if (version >= 175)
    {
        std::vector<unsigned char> record(bytes + 1, bytes + size);
        std::vector<unsigned char> again;
        {
            worldtown::Town town;
            ReconBuffer reader(record.data(), static_cast<int>(record.size()), ReconBuffer::kRead);
            town.world().DoStream(&reader, version);
            CheckLots(town);
            CheckRooms(town);
            if (reader.Failed())
                return 0;
            again = town.Record();
        }
        worldtown::Town copy;
        ReconBuffer reader(again.data(), static_cast<int>(again.size()), ReconBuffer::kRead);
        copy.world().DoStream(&reader, version);
        Check(!reader.Failed(), "a written record reads back");
        Check(copy.Record() == again, "a read record writes the same bytes");
        return 0;
    }
    FakeResFile file;
    {
        worldtown::Town source;
        source.Build();
        source.WriteLegacy(file, version);
    }
    const int id = worldtown::kLegacyIds[bytes[1] % 16];
    Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), static_cast<int>(size - 2));
    if (!handle)
        return 0;
    if (size > 2)
        std::memcpy(handle->data, bytes + 2, size - 2);
    StackString<64> name;
    file.Add(handle, cFixedWorld::kArryType, static_cast<short>(id), name, false);
    worldtown::Town town;
    town.world().Load(&file, version);
    CheckLots(town);
    Check(town.world().GetXSize() == 32, "the world keeps the layout's size", town.world().GetXSize());
    return 0;
}

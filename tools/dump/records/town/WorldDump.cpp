/*
 * Turns a world record, or one lot's tile data, into indented text. DescribeWorldRecord reads the
 * lot count and then each lot from one stream, and hands the tile data to DescribeLot, which
 * prints the grids and the wall segments level by level. The sizes it passes down come from the
 * first floor level, so the shape comparison has to run before a cell is read. Text is appended to
 * the caller's string as lots are read, so a failure leaves what was written before it in place.
 */
#include "tools/dump/records/town/WorldDump.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/world/grid/LotsLayout.h"

#include <cstdio>
#include <memory>

namespace worlddump
{
namespace
{

// The mask keeps the value to one byte, so the text is two digits wide and the grid columns line
// up: 10 gives "0A".
std::string Hex(unsigned int value)
{
    char text[8];
    std::snprintf(text, sizeof(text), "%02X", value & 0xFFu);
    return text;
}

// One row per y, one column per x.
void Grid(std::string& out, const char* name, const cArray3d<unsigned char>& layer, int level, int xSize, int ySize)
{
    out += "    " + std::string(name) + ":\n";
    for (int y = 0; y < ySize; ++y)
    {
        out += "      ";
        for (int x = 0; x < xSize; ++x)
            out += (x ? " " : "") + Hex(layer.At(x, y, level));
        out += "\n";
    }
}

// Takes a single segment bit. Whatever has no case of its own is named as the down diagonal, so
// callers pass one bit at a time.
const char* SegmentName(unsigned int segment)
{
    switch (segment)
    {
    case kWallWest:
        return "-x";
    case kWallNorth:
        return "-y";
    case kWallEast:
        return "+x";
    case kWallSouth:
        return "+y";
    case kWallDiagonalA:
        return "diagonal up";
    default:
        return "diagonal down";
    }
}

} // namespace

// The cell loops are bounded by xSize and ySize alone, so neither may exceed the layers' own
// shape. Levels count from 0 here and are printed from 1.
std::string DescribeLot(const TileDataSet& data, int xSize, int ySize, bool grids)
{
    std::string out;
    for (int l = 0; l < data.GetLevels(); ++l)
    {
        out += "  level " + std::to_string(l + 1) + ":\n";
        if (grids)
        {
            Grid(out, "floor", data.GetFloorLayer(), l, xSize, ySize);
            Grid(out, "room", data.GetRoomLayer(), l, xSize, ySize);
            Grid(out, "flags", data.GetFlagLayer(), l, xSize, ySize);
        }
        out += "    walls:\n";
        bool any = false;
        for (int y = 0; y < ySize; ++y)
            for (int x = 0; x < xSize; ++x)
            {
                const TileWallStorage& s = data.GetWallLayer().At(x, y, l);
                // bytes[0] is a mask of segments, walked one bit at a time: 1, 2, 4, 8, 16, 32.
                for (unsigned int segment = 1; segment <= 32; segment <<= 1)
                {
                    if ((s.bytes[0] & segment) == 0)
                        continue;
                    // Each edge once: by the tile that owns it, or on the
                    // lot's far side by the tile before it.
                    if ((segment == kWallEast && x + 1 < xSize) || (segment == kWallSouth && y + 1 < ySize))
                        continue;
                    // Set only past both skips, so "none" means that no segment was listed, not
                    // that no bit was set. On a lot 3 tiles wide a +x bit is listed at x = 2 and
                    // skipped at x = 0 and 1.
                    any = true;
                    out += "      (" + std::to_string(x) + ", " + std::to_string(y) + ") " + SegmentName(segment);
                    // The test relies on the diagonal bits being higher than the four straight
                    // ones. A +x or +y edge matches no branch here and prints without a style.
                    if (segment >= kWallDiagonalA)
                    {
                        // The -x half's floor first: half 4 of an up
                        // diagonal (byte 4), half 1 of a down one (byte 2).
                        const bool up = segment == kWallDiagonalA;
                        out += " style " + std::to_string(s.bytes[3]) + " floors " +
                               std::to_string(up ? s.bytes[4] : s.bytes[2]) + " " +
                               std::to_string(up ? s.bytes[2] : s.bytes[4]);
                    }
                    else if (segment == kWallWest)
                        out += " style " + std::to_string(s.bytes[2]);
                    else if (segment == kWallNorth)
                        out += " style " + std::to_string(s.bytes[3]);
                    out += "\n";
                }
            }
        if (!any)
            out += "      none\n";
    }
    return out;
}

bool DescribeWorldRecord(const std::vector<unsigned char>& record, std::string& out, std::string& error, int version,
                         bool grids)
{
    // The reader runs over a private copy, which is declared first so that it outlives the reader.
    std::vector<unsigned char> bytes = record;
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    int count = 0;
    reader.ReconInt(&count);
    // The count has to pass both tests before it bounds the loop below.
    if (reader.Failed() || !reader.CheckCount(count))
    {
        error = "the record holds no lot count";
        return false;
    }
    out += "lots: " + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
    {
        // A lot without a rectangle takes each layer's stored shape.
        LogicalLot lot;
        lot.DoStream(&reader, version);
        // Tested after each lot, because the next one starts where this one stopped. Missing tile
        // data is a failure too, since the pointer is dereferenced next.
        if (reader.Failed() || !lot.GetTileDataSet())
        {
            error = "lot " + std::to_string(i) + " does not read whole";
            return false;
        }
        const TileDataSet& data = *lot.GetTileDataSet();
        const auto& first = data.GetFloorLayer().Level(0);
        // Rows run along x and the cells of a row along y. A negative size becomes 0 here, and a
        // lot with levels is then refused below, because its layer still reports the negative
        // number.
        const int xSize = first.GetRows() > 0 ? first.GetRows() : 0;
        const int ySize = first.GetCellsPerRow() > 0 ? first.GetCellsPerRow() : 0;
        for (int l = 0; l < data.GetLevels(); ++l)
            for (const _c2DArray* level : {static_cast<const _c2DArray*>(&data.GetFloorLayer().Level(l)),
                                           static_cast<const _c2DArray*>(&data.GetRoomLayer().Level(l)),
                                           static_cast<const _c2DArray*>(&data.GetWallLayer().Level(l)),
                                           static_cast<const _c2DArray*>(&data.GetFlagLayer().Level(l))})
                if (level->GetRows() != xSize || level->GetCellsPerRow() != ySize)
                {
                    error = "lot " + std::to_string(i) + " has layers of different shapes";
                    return false;
                }
        out += "lot " + std::to_string(i) + ": " + std::to_string(xSize) + " x " + std::to_string(ySize) + ", " +
               std::to_string(data.GetLevels()) + (data.GetLevels() == 1 ? " level\n" : " levels\n");
        out += DescribeLot(data, xSize, ySize, grids);
    }
    // The lots must use up the record exactly: if they end at byte 96 of 100, the message counts 4
    // bytes. By now the text of all the lots is already in out.
    if (reader.GetPosition() != reader.GetSize())
    {
        error = std::to_string(reader.GetSize() - reader.GetPosition()) + " bytes follow the record";
        return false;
    }
    return true;
}

} // namespace worlddump

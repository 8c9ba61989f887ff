/*
 * Builds the fixed chunk grid in the constructor and afterwards looks chunks up and files objects
 * under them. The chunks lie in one vector and the row table points into it, so the vector must
 * not grow past its reservation. A position is clamped, turned into a row and a column, and looked
 * up in that table; a region name gets there through its letter and number. An object's chunk is
 * worked out from its location at the moment of the call.
 */
#include "level/lots/WorldLayout.h"

#include "foundation/io/EChecksum.h"
#include "foundation/text/Printf.h"
#include "simulation/objects/object/cXObject.h"

#include <algorithm>

void NamingConvention::SetName(const char* name)
{
    mName[0] = '\0';
    if (!name)
        return;
    // At most 7 characters are copied, the eighth byte being kept for the terminator; a longer
    // name is cut.
    std::size_t i = 0;
    for (; i + 1 < sizeof(mName) && name[i] != '\0'; ++i)
        mName[i] = name[i];
    mName[i] = '\0';
}

void NamingConvention::SetParam(unsigned short number, char letter)
{
    mNumber = number;
    mLetter = letter;
    // Number 5 with letter 'C' gives "Lot_C05": 7 characters and the terminator, which fill the 8
    // bytes of mName exactly.
    Snprintf(mName, sizeof(mName), ERLevelFormatAsset, letter, static_cast<int>(number));
}

bool NamingConvention::ParseShortName(const char* shortName)
{
    // "%c%d" would leave the number undefined on "C" or "Cx": only a letter
    // followed by digits is a region.
    if (!shortName || shortName[0] < 'A' || shortName[0] > 'Z' || shortName[1] < '0' || shortName[1] > '9')
        return false;
    unsigned number = 0;
    std::size_t i = 1;
    for (; shortName[i] >= '0' && shortName[i] <= '9'; ++i)
    {
        number = number * 10 + static_cast<unsigned>(shortName[i] - '0');
        if (number > 0xFFFF)
            return false;
    }
    if (number == 0)
        return false;
    // The fields are written once everything has passed. mName is left alone, and text after the
    // digits is ignored ("C5x" reads as "C5").
    mLetter = shortName[0];
    mNumber = static_cast<unsigned short>(number);
    return true;
}

ELotChunk::ELotChunk(const char* regionName, unsigned tileX, unsigned tileY)
    : mTileX(tileX), mTileY(tileY), mNameHash(EChecksum::ComputeSymbol(regionName, 0))
{
}

void ELotChunk::RemoveObject(cXObject* object)
{
    mObjects.erase(std::remove(mObjects.begin(), mObjects.end(), object), mObjects.end());
}

WorldLayout& WorldLayout::GetInstance()
{
    static WorldLayout sLayout;
    return sLayout;
}

WorldLayout::WorldLayout()
{
    InitializeLayoutByNamingConvention();
}

WorldLayout::~WorldLayout() = default;

void WorldLayout::InitializeLayoutByNamingConvention()
{
    const unsigned side = kRegions * kChunksPerRegion;
    mRows.assign(side, {});
    for (std::vector<ELotChunk*>& row : mRows)
        row.reserve(side);
    // The chunks never move: their addresses are handed out for the whole run.
    mChunks.reserve(static_cast<std::size_t>(side) * side);
    NamingConvention name;
    for (unsigned short number = 1; number <= kRegions; ++number)
    {
        // Letters run upwards inside each number because CreateLotSubdivision appends to its rows:
        // 'A' must fill columns 0 to 7 before 'B' adds 8 to 15, or an index would no longer match
        // its column.
        for (char letter = 'A'; letter < static_cast<char>('A' + kRegions); ++letter)
        {
            name.SetParam(number, letter);
            CreateLotSubdivision(name.GetName(), number - 1u, static_cast<unsigned>(letter - 'A'));
        }
        mColExtent = std::max(mColExtent, kRegions * kChunksPerRegion * kChunkTiles);
    }
    mRowExtent = kRegions * kChunksPerRegion * kChunkTiles;
}

void WorldLayout::CreateLotSubdivision(const char* regionName, unsigned rowBand, unsigned columnBand)
{
    for (unsigned r = rowBand * kChunksPerRegion; r < rowBand * kChunksPerRegion + kChunksPerRegion; ++r)
    {
        if (mRows.size() <= r)
            mRows.resize(r + 1);
        for (unsigned k = columnBand * kChunksPerRegion; k < columnBand * kChunksPerRegion + kChunksPerRegion; ++k)
        {
            mChunks.emplace_back(regionName, r * kChunkTiles, k * kChunkTiles);
            mRows[r].push_back(&mChunks.back());
        }
    }
}

ELotChunk* WorldLayout::GetLotChunk(unsigned short row, unsigned short column) const
{
    if (row >= GetRowCount() || column >= GetColCount() || row >= mRows.size() || column >= mRows[row].size())
        return nullptr;
    return mRows[row][column];
}

float WorldLayout::GetValidWorldPosition(float v, unsigned extent)
{
    // The last valid position is one tile below the extent: 511 * 0.125 is 63.875, which truncates
    // to row 63, whereas 512 would give row 64, outside the grid.
    const float top = static_cast<float>(extent) - 1.0f;
    return v < 0.0f ? 0.0f : (v > top ? top : v);
}

unsigned WorldLayout::GetLotChunkRow(const EVec3& worldPos) const
{
    return static_cast<unsigned>(GetValidWorldPosition(worldPos.y, mRowExtent) * 0.125f);
}

unsigned WorldLayout::GetLotChunkCol(const EVec3& worldPos) const
{
    return static_cast<unsigned>(GetValidWorldPosition(worldPos.x, mColExtent) * 0.125f);
}

ELotChunk* WorldLayout::GetLotChunk(const EVec3& worldPos) const
{
    return GetLotChunk(static_cast<unsigned short>(GetLotChunkRow(worldPos)),
                       static_cast<unsigned short>(GetLotChunkCol(worldPos)));
}

ELotChunk* WorldLayout::GetLotChunk(const cXObject* object) const
{
    return object ? GetLotChunk(object->GetLocation().ToWorldSpace3()) : nullptr;
}

ELotChunk* WorldLayout::GetLotChunk(const char* shortName) const
{
    NamingConvention name;
    if (!name.ParseShortName(shortName))
        return nullptr;
    const unsigned row = static_cast<unsigned>(name.GetRow()) * kChunksPerRegion;
    const unsigned column = static_cast<unsigned>(name.GetCol()) * kChunksPerRegion;
    // Checked before the casts: "C8193" gives row 8192 * 8 = 65536, which would wrap to 0 as an
    // unsigned short and pass for region "C1".
    if (row > 0xFFFF || column > 0xFFFF)
        return nullptr;
    return GetLotChunk(static_cast<unsigned short>(row), static_cast<unsigned short>(column));
}

void WorldLayout::GetLotChunks(std::vector<ELotChunk*>& out, const EBound3& b) const
{
    // Tile x is clipped by the row extent and tile y by the column extent, and the sample swaps
    // them since GetLotChunk wants world order. Tile x from 8 to 24 samples 8 and 16, rows 1 and
    // 2; an empty or inverted rectangle appends nothing.
    const float x0 = std::max(b.min.x, 0.0f);
    const float y0 = std::max(b.min.y, 0.0f);
    const float x1 = std::min(b.max.x, static_cast<float>(mRowExtent));
    const float y1 = std::min(b.max.y, static_cast<float>(mColExtent));
    for (float tx = x0; tx < x1; tx += static_cast<float>(kChunkTiles))
        for (float ty = y0; ty < y1; ty += static_cast<float>(kChunkTiles))
            out.push_back(GetLotChunk(EVec3{ty, tx, 0.0f}));
}

void WorldLayout::OnInstancesMoveCB(cXObject* object, const EVec3& previousWorldPos)
{
    if (!object)
        return;
    // The object must already stand at its new location, for that gives the new chunk while the
    // argument gives the old one.
    ELotChunk* now = GetLotChunk(object);
    ELotChunk* before = GetLotChunk(previousWorldPos);
    if (now != before)
    {
        before->RemoveObject(object);
        now->AddObject(object);
    }
    // A lot's edge need not be a chunk's: a walker stepping from the street
    // onto a lot inside one chunk is on that lot from this step, as a load
    // that registers it where it stands would have it. The object's own lot
    // bookkeeping reads positions in tile order, and changes nothing when
    // the lot is the same.
    object->UpdateAndRegisterLot(EVec3{previousWorldPos.y, previousWorldPos.x, previousWorldPos.z}, false);
}

void WorldLayout::AddObject(cXObject* object)
{
    if (ELotChunk* chunk = GetLotChunk(object))
        chunk->AddObject(object);
}

void WorldLayout::RemoveObject(cXObject* object)
{
    // Looks in the chunk of the object's present location, so an object that has moved unreported
    // is not found here.
    if (ELotChunk* chunk = GetLotChunk(object))
        chunk->RemoveObject(object);
}

void WorldLayout::RemoveObjectEverywhere(cXObject* object)
{
    // Goes by the pointer alone and reads no location, so it also finds an object filed under a
    // chunk it no longer stands in.
    for (ELotChunk& chunk : mChunks)
        if (!chunk.GetObjects().empty())
            chunk.RemoveObject(object);
}

void WorldLayout::ClearObjects()
{
    for (ELotChunk& chunk : mChunks)
        while (!chunk.GetObjects().empty())
            chunk.RemoveObject(chunk.GetObjects().front());
}

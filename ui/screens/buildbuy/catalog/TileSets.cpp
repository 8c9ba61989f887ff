/*
 * Reads the floor, wall covering and fence tables into vectors and answers the tools' look-ups
 * from them. The look-ups go through Sets(), which runs Load on the first call and returns the
 * stored sets from then on. Install registers one object as all three catalogues, and Uninstall
 * takes back only those registrations that still point to it. Look-ups return pointers into the
 * vectors, so these stay valid only while the object lives and its sets are left unchanged.
 */
#include "ui/screens/buildbuy/catalog/TileSets.h"

#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/EReadReason.h"
#include "foundation/text/Printf.h"
#include "presentation/floors/FloorSet.h"
#include "presentation/walls/WallSet.h"

#include <utility>

namespace UI
{
namespace
{

// The rows of one table, checked to hold `size` bytes each; an invalid
// table (with the reason set) when it is missing or its rows are short.
ERQCheckedTable<> Rows(const EQTableSet* tables, const char* name, unsigned int size, EReadReason* reason)
{
    // Without a table set the look-up yields an empty table, so a null `tables` is reported the
    // same way as a missing name.
    const ERQTable<> table = tables ? tables->getTable(name) : ERQTable<>();
    if (!table)
    {
        if (reason)
            reason->Set(EReadCode::kBadValue, 0, "the tiles database has no table \"%s\"", name);
        return {};
    }
    // kAtLeast lets rows be longer than `size`, so a table with extra columns at the end still
    // reads.
    return ERQCheckedTable<>(table, size, ERQRowSize::kAtLeast, reason, name);
}

// The item at `index`, or null outside the set.
template <typename T>
const T* At(const std::vector<T>& set, int index)
{
    // A set of three items answers 0 to 2 and gives null for -1 and 3, so callers can walk upwards
    // from 0 until they meet null.
    return index >= 0 && static_cast<std::size_t>(index) < set.size() ? &set[static_cast<std::size_t>(index)] : nullptr;
}

} // namespace

bool ReadBuildTileSets(const EQTableSet* tables, BuildTileSets& out, EReadReason* reason)
{
    // Cleared before the first check, so that each early return leaves the caller with empty sets
    // and not with those of an earlier read.
    out = {};
    const ERQCheckedTable<> floors = Rows(tables, FloorSetRow::kTableName, FloorSetRow::kCatalogueSize, reason);
    if (!floors)
        return false;
    const ERQCheckedTable<> walls = Rows(tables, WallSetRow::kTableName, WallSetRow::kCatalogueSize, reason);
    if (!walls)
        return false;
    const ERQCheckedTable<> fences = Rows(tables, FenceSetRow::kTableName, FenceSetRow::kSize, reason);
    if (!fences)
        return false;

    // All three tables have been accepted by now. The rows are gathered in a local and moved to
    // `out` in one step at the end.
    BuildTileSets sets;
    sets.floors.reserve(floors.rowCount());
    for (unsigned int i = 0; i < floors.rowCount(); ++i)
    {
        InteractorModule::FloorTile tile;
        tile.price = floors[i].I32(FloorSetRow::kPriceAt);
        tile.name = floors[i].U32(FloorSetRow::kNameAt);
        tile.icon = floors[i].U32(FloorSetRow::kIconAt);
        tile.shaderId = floors[i].U32(FloorSetRow::kShaderAt);
        tile.type = floors[i].U32(FloorSetRow::kTypeAt);
        // The flag is only recorded. A floor with 0 here still takes its place in the vector, so
        // the floors after it keep their indexes.
        tile.catalogue = floors[i].U32(FloorSetRow::kCatalogueAt) != 0;
        sets.floors.push_back(tile);
    }
    sets.walls.reserve(walls.rowCount());
    for (unsigned int i = 0; i < walls.rowCount(); ++i)
    {
        InteractorModule::WallTile tile;
        tile.price = walls[i].I32(WallSetRow::kPriceAt);
        tile.name = walls[i].U32(WallSetRow::kNameAt);
        tile.shaderId = walls[i].U32(WallSetRow::kWallpaperAt);
        tile.wallType = walls[i].U32(WallSetRow::kTypeAt);
        tile.icon = walls[i].U32(WallSetRow::kIconAt);
        sets.walls.push_back(tile);
    }
    sets.fences.reserve(fences.rowCount());
    for (unsigned int i = 0; i < fences.rowCount(); ++i)
    {
        InteractorModule::FenceData fence;
        // The fence's id is taken from the row's icon column.
        fence.id = fences[i].U32(FenceSetRow::kIconAt);
        fence.price = fences[i].I32(FenceSetRow::kPriceAt);
        fence.name = fences[i].U32(FenceSetRow::kNameAt);
        fence.style = fences[i].U32(FenceSetRow::kStyleAt);
        sets.fences.push_back(fence);
    }
    out = std::move(sets);
    return true;
}

// Sets handed in count as loaded, so Sets() never calls Load and the tiles database is not
// touched.
TileSetCatalogs::TileSetCatalogs(BuildTileSets sets) : mSets(std::move(sets)), mLoaded(true) {}

TileSetCatalogs::~TileSetCatalogs()
{
    // The tools' registrations hold this object's address, which must not outlive it.
    Uninstall();
}

const BuildTileSets& TileSetCatalogs::Sets()
{
    if (!mLoaded)
    {
        // Set before Load runs, so a failed load is not tried again: the fault is printed once and
        // later look-ups answer from the empty sets.
        mLoaded = true;
        Load();
    }
    return mSets;
}

void TileSetCatalogs::Load()
{
    auto* tiles = static_cast<ERQuickdata*>(_quickdataman.AddRef(FloorSetRow::kDatabase));
    EReadReason reason;
    // The order of the tests matters: the pointer is checked before it is used, and the tables are
    // read only once the resource is loaded.
    if (!tiles || !tiles->IsLoaded() || !ReadBuildTileSets(&tiles->GetTables(), mSets, &reason))
        FaultPrintf("build catalogue: no floors, wall coverings or fences to sell (%s)\n",
                    tiles ? reason.GetText() : "no \"TAVSTILES\" tables");
    // The rows were copied into mSets by value, so the reference can go back at once, also after a
    // failed read.
    if (tiles)
        _quickdataman.DelRef(tiles, kDelRefDefault);
}

int TileSetCatalogs::GetFloorSetSize()
{
    return static_cast<int>(Sets().floors.size());
}

const InteractorModule::FloorTile* TileSetCatalogs::GetFloorTile(int index)
{
    return At(Sets().floors, index);
}

int TileSetCatalogs::GetWallSetSize()
{
    return static_cast<int>(Sets().walls.size());
}

const InteractorModule::WallTile* TileSetCatalogs::GetWallTile(int pattern)
{
    return At(Sets().walls, pattern);
}

const InteractorModule::FenceData* TileSetCatalogs::GetFenceDataFromWallStyle(int style)
{
    // Style 1 is left to the base class, so no row of the fence table can stand in for it. Other
    // styles take the first matching row, or null when there is none.
    if (style == 1)
        return FenceCatalog::GetFenceDataFromWallStyle(style);
    for (const InteractorModule::FenceData& fence : Sets().fences)
        if (static_cast<int>(fence.style) == style)
            return &fence;
    return nullptr;
}

int TileSetCatalogs::GetFenceSetSize()
{
    return static_cast<int>(Sets().fences.size());
}

const InteractorModule::FenceData* TileSetCatalogs::GetFenceData(int index)
{
    return At(Sets().fences, index);
}

void TileSetCatalogs::Install()
{
    InteractorModule::SetFloorCatalog(this);
    InteractorModule::SetWallpaperCatalog(this);
    InteractorModule::SetFenceCatalog(this);
}

void TileSetCatalogs::Uninstall()
{
    // Each registration is tested on its own, so a catalogue that someone else has installed since
    // stays in place.
    if (&InteractorModule::GetFloorCatalog() == this)
        InteractorModule::SetFloorCatalog(nullptr);
    if (&InteractorModule::GetWallpaperCatalog() == this)
        InteractorModule::SetWallpaperCatalog(nullptr);
    if (&InteractorModule::GetFenceCatalog() == this)
        InteractorModule::SetFenceCatalog(nullptr);
}

void InstallBuildTileSets()
{
    // A function static, so the registered address stays good for the rest of the run. Calling
    // again installs the same object, and no table is read until the first look-up.
    static TileSetCatalogs s_game;
    s_game.Install();
}

} // namespace UI

// The build catalogue's floors, wall coverings and fences: the rows of the
// tiles database's "FloorSet", "WallSet" and "FenceSet" as the catalogue
// sells them and the tools look them up. A floor's place in its set is the
// floor index a lot stores per tile, so the floors are kept in row order and
// never filtered here.
#pragma once

#include "interactors/tools/FenceCatalog.h"
#include "interactors/tools/FloorPainter.h"
#include "interactors/tools/WallPainter.h"

#include <vector>

class EQTableSet;
class EReadReason;

namespace UI
{

struct BuildTileSets
{
    std::vector<InteractorModule::FloorTile> floors;
    std::vector<InteractorModule::WallTile> walls;
    std::vector<InteractorModule::FenceData> fences;
};

// All three sets. False, with the reason, when a table is missing or its rows
// are too short for what the catalogue reads or run past the tables; every
// set is then empty, so the catalogue sells nothing rather than a part.
bool ReadBuildTileSets(const EQTableSet* tables, BuildTileSets& out, EReadReason* reason);

// The sets behind the tools' catalogue look-ups. The game's reads the tiles
// database on first use; a test hands its own sets.
class TileSetCatalogs : public InteractorModule::FloorCatalog,
                        public InteractorModule::WallpaperCatalog,
                        public InteractorModule::FenceCatalog
{
public:
    TileSetCatalogs() = default;
    explicit TileSetCatalogs(BuildTileSets sets);
    // Puts the defaults back if these are still installed.
    ~TileSetCatalogs() override;
    TileSetCatalogs(const TileSetCatalogs&) = delete;
    TileSetCatalogs& operator=(const TileSetCatalogs&) = delete;

    int GetFloorSetSize() override;
    const InteractorModule::FloorTile* GetFloorTile(int index) override;
    int GetWallSetSize() override;
    const InteractorModule::WallTile* GetWallTile(int pattern) override;
    // The plain wall answers the shared record; a fence the first row of its
    // style.
    const InteractorModule::FenceData* GetFenceDataFromWallStyle(int style) override;
    int GetFenceSetSize() override;
    const InteractorModule::FenceData* GetFenceData(int index) override;

    // Makes these the tools' floor, wallpaper and fence catalogues; Uninstall
    // puts the defaults back.
    void Install();
    void Uninstall();

protected:
    // Reads the sets once, from the game's tiles database.
    virtual void Load();

    BuildTileSets mSets;
    bool mLoaded = false;

private:
    const BuildTileSets& Sets();
};

// The game's catalogues, installed for the played game.
void InstallBuildTileSets();

} // namespace UI

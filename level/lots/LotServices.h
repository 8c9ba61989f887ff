// The level's side of the lots: it builds the lot table from the disc, keeps
// the world layout's chunks current as objects come, move and go, and fills
// the hooks through which the world's lot tree and the persons' autonomy
// reach the layers above them (chunks, spawner, traits, the object maps).
#pragma once

#include "level/lots/LotTables.h"
#include "simulation/world/grid/LotsLayout.h"

#include <memory>
#include <string>
#include <vector>

class cXObject;

class WorldLighting;

namespace LevelLots
{

// What building the layout met: rows skipped and why, and the reason of a
// refusal.
struct BuildReport
{
    std::vector<LotTableRow> rows;
    std::vector<std::string> skipped;
    std::string reason;
    bool timeSlices = false;
    bool venueTuning = false;
};

// The lot table of the disc's "WORLD" tables with the player's lot at
// `currentLotId`; null, with the reason, when the tables are missing or
// make no lot. Rows skipped are reported once each.
// The world lighting is handed to every lot of the layout; null for none.
// The lots' names and descriptions are the texts `texts` finds for the
// table's keys; without it, the keys.
std::unique_ptr<LotsLayout> BuildLotsLayout(int currentLotId, BuildReport& report, WorldLighting* lighting = nullptr,
                                            LotTextLookup texts = nullptr);
// The venue tuning of the objects' tables and the alarms of its time slices
// from now on; the report says which tables were there.
void TuneLotsLayout(LotsLayout& layout, GameTime now, BuildReport* report = nullptr);

// The world layout's chunks follow the registry: an object entering the
// world is filed, one leaving it is taken out.
void HouseAddObject(cXObject* object);
void HouseRemoveObject(cXObject* object);
// Empties the chunks (a game ends).
void ClearChunks();

// Installs the lot tree's services and the placement hooks once; later calls
// change nothing.
void InstallLotServices();
// Installs the autonomy's lot answers over the careers' answers, which they
// keep: after the careers' services.
void InstallLotAutonomyServices();

// The live-mode start: the object maps of the whole tree, then the venue
// modifiers of the slice in force.
void StartLiveMode(LotsLayout& layout, GameTime now);

// Makes sure the lot can serve invitations: true unless it has no buildable
// lot.
bool AddInvitationObject(AbstractLot* lot);

} // namespace LevelLots

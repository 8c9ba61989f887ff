// The game's start-up of the simulation: every subsystem above the town
// hands its hooks and services to the layers below it, then the services
// layer starts and, for each game, the game layer is made and torn down.
// Subsystems not built yet have headless stand-ins here: a level of one
// lot per house on flat ground, a population manager that spawns every
// registered person, and a game shell with free will on whose player's
// selection steps through the household of the house played.
#pragma once

#include <vector>

class LotsLayout;

namespace GameStandIns
{
class HeadlessWishesDisplay;
}

namespace GameStartup
{

// The stand-in level: the world's size in tiles and the rectangle of the
// one lot of each house.
constexpr int kWorldTiles = 64;
struct LotPlace
{
    int house;
    int originX;
    int originY;
    int width;
    int height;
};
// The lot of a house; null when the level has none there.
const LotPlace* FindLotPlace(int house);
// The level's community lot, where the workplaces and the school stand; it
// is in the loaded world beside whichever house is played.
constexpr int kCommunityLot = 100;

// Installs every hook and service once; later calls change nothing.
void InstallSubsystems();
// Globs::Startup with the subsystems installed; the services layer stays
// until StopServices.
void StartServices();
void StopServices();
// A new game layer: the singletons, then the stand-in level's layout with
// the house's lot, active and the player's, and the community lot.
void StartGame(int house);
void EndGame();

// The stand-in level's layout of the running game; null between games.
LotsLayout* GetLevelLayout();
// The house becomes the one played: its persons find their records, the
// household's members without a person come in at the lot's corner, the
// population manager spawns them, each learns the lot it stands on, and the
// objects settle on their lots.
void EnterHouse(int house);
// The level's part after objects were placed or loaded: every object learns
// the lot it stands on (its lot data field), then each lot's doors learn
// each other.
void SettleObjectsOnLots();

// The wish notifications the town sent its persons' records this game, in
// order, kept until the wishes arrive: (the told record, the notification,
// its parameter).
struct WishNote
{
    short record;
    unsigned short id;
    short param;
};
const std::vector<WishNote>& GetWishNotes();
// Every wish notification the record was sent this game.
long long CountWishNotes(short record);
// The wishes display of the headless game: the selected tav's offered and
// promised wishes and what became of them.
GameStandIns::HeadlessWishesDisplay& GetWishesDisplay();

} // namespace GameStartup

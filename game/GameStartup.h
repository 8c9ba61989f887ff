// The game's start-up of the simulation: every subsystem above the town
// hands its hooks and services to the layers below it, then the services
// layer starts and, for each game, the game layer is made and torn down.
// Subsystems not built yet have headless stand-ins here: flat ground under
// the level's lots, a population manager that spawns every
// registered person, and a game shell with free will on whose player's
// selection steps through the household of the house played.
#pragma once

#include <memory>
#include <string>
#include <vector>

class LotsLayout;
class cXObject;

namespace GameStandIns
{
class HeadlessWishesDisplay;
} // namespace GameStandIns

namespace GameStartup
{

// Installs every hook and service once; later calls change nothing.
void InstallSubsystems();
// Globs::Startup with the subsystems installed; the services layer stays
// until StopServices. The globals' defaults, which the game runs on the
// background thread, come between the two halves: AdoptDefaults hands the
// globals' director and wishes to the layers below.
void BeginServices();
void AdoptDefaults();
// The three at once.
void StartServices();
void StopServices();
// A new game layer: the level's lot layout from the disc's "WORLD" tables
// with the house's lot the player's, then the singletons, then the venue
// tuning's time slices. False, starting nothing and saying why, when the
// tables are missing or make no lot, or the house has no lot in them.
bool StartGame(int house, std::string* reason = nullptr);
// The same on a layout built elsewhere (a test's rows).
bool StartGame(int house, std::unique_ptr<LotsLayout> layout, std::string* reason = nullptr);
// The same in steps, as the game's flow takes them: the lot tree to come
// (null: the disc's), the globals' displayed lot made (EGlobal::SetCurHouse,
// on any thread), then the game layer over it.
void PrepareGame(std::unique_ptr<LotsLayout> layout);
bool StartGameOnLot(int house, std::string* reason = nullptr);
void EndGame();

// The level's layout of the running game; null between games.
LotsLayout* GetLevelLayout();
// The house becomes the one played: its persons find their records, the
// household's members without a person come in at the lot's corner, the
// population manager spawns them, each learns the lot it stands on, and the
// objects settle on their lots. Live mode's start builds the lot tree's
// object maps and modifiers a stage before it enters the house: it asks for
// no second build.
void EnterHouse(int house, bool buildLotTree = true);
// The player's selection moves to the person, which must be in the house.
void SelectPerson(cXObject* person);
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
    // The same event to the same person about the same one, told again.
    int times = 1;
};
const std::vector<WishNote>& GetWishNotes();
// Every wish notification the record was sent this game.
long long CountWishNotes(short record);
// The wishes display of the headless game: the selected tav's offered and
// promised wishes and what became of them.
GameStandIns::HeadlessWishesDisplay& GetWishesDisplay();

} // namespace GameStartup

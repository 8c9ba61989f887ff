// The game's global services and its per-game singletons. Two layers: the
// services (catalogue, sound front end, random seeds, tuning tables) live
// from Startup to Shutdown; the game layer (town, house with its world,
// simulator and registry, and the managers of the subsystems above the
// town) lives from InitGameSingletons to ResetGameSingletons, so every game
// starts from freshly made singletons.
//
// The town library cannot see the subsystems above it, so each of them
// fills a GameHooks of its own at start-up; a manager whose subsystem has
// no hook installed is never made and its accessor answers null.
#pragma once

class House;
class Neighborhood;
class Family;
class Neighbor;
class cSoundPlayer;
class WeatherControl;
class SpawnerManager;
class EGlobal;
class ReconBuffer;

namespace Simulation
{
class RewardManager;
class CommunityEventManager;
class TownProgressionManager;
namespace Careers
{
class CareerDataManager;
}
namespace Socializing
{
class RelationshipManager;
class ConversationManager;
struct SocialRuleManager;
class SocialManagerData;
class SocialTests;
class SocialCallbacks;
class ActiveTopicTests;
} // namespace Socializing
} // namespace Simulation

// The managers that subsystems above the town make for each game (and the
// sound front end, made once).
enum class GameManager
{
    kSoundPlayer,
    kCareerData,
    kRelationship,
    kReward,
    kConversation,
    kSocialRule,
    kSpawner,
    kWeather,
    kTownProgression,
    kEvent,
    kSocialManagerData,
    kSocialTests,
    kSocialCallbacks,
    kActiveTopicTests,
    kCommunityEvent,
    kCount
};

// Static tables built for each game and the tuning loaded once.
enum class GameTable
{
    kMoodlets,
    kOpportunities,
    kSkills,
    kSocialRules,
};

enum class GameTuning
{
    kCommodity,
    kPassiveInfluence,
    kTraits,
};

// The subsystems above the town that take part in the two layers.
enum class GameSubsystem
{
    kWorld,
    kPerson,
    kSocial,
    kLife,
    kLevel,
    kAudio,
    kBuildBuy,
    // The game shell and its game-wide globals.
    kGame,
    kCount
};

class GameHooks
{
public:
    virtual ~GameHooks();
    // A new manager, fully initialised; null when the subsystem has none.
    virtual void* CreateManager(GameManager) { return nullptr; }
    // Shuts down and deletes what CreateManager made.
    virtual void DestroyManager(GameManager, void*) {}
    virtual void BuildTable(GameTable) {}
    virtual void ReleaseTable(GameTable) {}
    virtual void LoadTuning(GameTuning) {}
    // Singletons the subsystem made on first use during a game.
    virtual void DestroySingletons() {}
    // The sound scripts' view of an object's data.
    virtual int GetObjectData(int /*objectId*/, int /*index*/) { return 0; }
    // The world's static lighting-parameter block.
    virtual void* GetLightingParameters() { return nullptr; }
    // A manager's part of the town record.
    virtual void StreamManager(GameManager, void* /*manager*/, ReconBuffer*, int /*version*/) {}

    // The game shell's answers to the town's save and load.
    virtual bool IsAuthorMode() { return false; }
    virtual bool IsNPCEditorMode() { return false; }
    // Set by the main menu when a game is loaded or started.
    virtual bool IsGameStart() { return false; }
    // Town values 1 and 2 the shell imposes on a load; 0xFF for none.
    virtual int GetStartTownValue(int /*index*/) { return 0xFF; }
    // The game-flow value kept in the town record.
    virtual int GetGameFlowValue() { return 0; }
    virtual void SetGameFlowValue(int) {}
    // Its 32 bits in the record of `version` (225 on): by default the value
    // above, written or read back.
    virtual void StreamGameFlowValue(ReconBuffer* stream, int version);
    // The neighbour id of the player's primary person; 0 for none.
    virtual short GetPrimaryPersonNeighborId() { return 0; }
};

// Null restores "no hooks" for the subsystem.
void SetGameHooks(GameSubsystem subsystem, GameHooks* hooks);
GameHooks* GetGameHooks(GameSubsystem subsystem);

namespace Globs
{
constexpr int iSaveFileVersion = 226;

// Kinds of entry into a house load.
enum TransitionType
{
    kTransitionMainMenu = 0,
    kTransitionFromCreateFamily = 1,
    kTransitionLaunchOrReturn = 2,
    kTransitionLot = 3,
    kTransitionLot2 = 4,
    kTransitionNewGame = 5,
};

extern House* pHouse;
extern EGlobal* pEORGlobals;
extern void* pEORCheats;
extern void* pLightingParameters;
extern bool s_handlingPlacementObject;
extern bool m_isStartupInit;
extern bool m_isGameInit;

void Startup();
void Shutdown();
void InitGameSingletons();
void ResetGameSingletons();

// The game-layer manager of that kind; null when none was made.
void* GetManager(GameManager which);
} // namespace Globs

House* GetHouse();
cSoundPlayer* GetSoundPlayer();
// The game's weather as the layers below the level see it; the level
// makes it (a WeatherManager) and reaches its own through the level.
WeatherControl* GetWeatherManager();
EGlobal* GetEORGlobals();
void* GetEORCheats();
Simulation::RewardManager* GetRewardManager();
Simulation::Socializing::RelationshipManager* GetRelationshipManager();
Simulation::Socializing::ConversationManager* GetConversationManager();
Simulation::Socializing::SocialRuleManager* GetSocialRuleManager();
Simulation::Socializing::SocialManagerData* GetSocialManagerData();
Simulation::Socializing::SocialTests* GetSocialTests();
Simulation::Socializing::SocialCallbacks* GetSocialCallbacks();
Simulation::Socializing::ActiveTopicTests* GetActiveTopicTests();
Simulation::Careers::CareerDataManager* GetCareerDataManager();
Simulation::CommunityEventManager* GetCommunityEventManager();
Simulation::TownProgressionManager* GetTownProgressionManager();
void* GetLightingParameters();
int GetSaveFileVersion();
// The town's person record of that GUID; null without a town or record.
Neighbor* GUIDToNeighbor(int guid);

// The sound system's source-parameter callback: 1 with the object's data
// value for indexes up to 20; 0, leaving `out` alone, from 21.
int BoxxGlobalGetSourceParamValue(int objectId, int index, int* out);

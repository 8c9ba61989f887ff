/*
 * Makes and destroys the game's singletons through hooks that the subsystems install. Two
 * file-local arrays hold one hook per subsystem and one untyped pointer per manager, and the
 * OwnerOf functions decide which subsystem serves a given manager, table or tuning. Startup and
 * InitGameSingletons fill the manager slots; ResetGameSingletons and Shutdown empty them. The
 * accessors at the end cast a slot back to its type or read a global. Hooks have to be installed
 * before the layer that needs them is made, because a missing hook is skipped silently.
 */
#include "simulation/town/neighborhood/Globs.h"

#include "platform/os/OS.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/AlarmManager.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/town/household/House.h"
#include "simulation/town/life/BirthBookkeeping.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/NameBank.h"

House* Globs::pHouse = nullptr;
EGlobal* Globs::pEORGlobals = nullptr;
void* Globs::pEORCheats = nullptr;
void* Globs::pLightingParameters = nullptr;
bool Globs::s_handlingPlacementObject = false;
bool Globs::m_isStartupInit = false;
bool Globs::m_isGameInit = false;

namespace
{
// Both arrays start out null and are indexed by the enum value, so kCount has to stay the last
// enumerator. The hooks are borrowed: nothing here deletes them.
GameHooks* gHooks[static_cast<int>(GameSubsystem::kCount)] = {};
void* gManagers[static_cast<int>(GameManager::kCount)] = {};

// The subsystem that makes each manager.
GameSubsystem OwnerOf(GameManager which)
{
    switch (which)
    {
    case GameManager::kSoundPlayer:
        return GameSubsystem::kAudio;
    case GameManager::kEvent:
        return GameSubsystem::kPerson;
    case GameManager::kRelationship:
    case GameManager::kConversation:
    case GameManager::kSocialRule:
    case GameManager::kSocialManagerData:
    case GameManager::kSocialTests:
    case GameManager::kSocialCallbacks:
    case GameManager::kActiveTopicTests:
        return GameSubsystem::kSocial;
    case GameManager::kWeather:
        return GameSubsystem::kLevel;
    // Career data, rewards, the spawner, town progression and community events arrive here. A
    // newly added manager does too until it gets a case of its own.
    default:
        return GameSubsystem::kLife;
    }
}

GameSubsystem OwnerOf(GameTable table)
{
    switch (table)
    {
    case GameTable::kMoodlets:
        return GameSubsystem::kPerson;
    case GameTable::kSocialRules:
        return GameSubsystem::kSocial;
    default:
        return GameSubsystem::kLife;
    }
}

GameSubsystem OwnerOf(GameTuning tuning)
{
    return tuning == GameTuning::kTraits ? GameSubsystem::kLife : GameSubsystem::kPerson;
}

// Returns a reference to the pointer so that Create and Delete can write the slot as well as read
// it.
void*& Slot(GameManager which)
{
    return gManagers[static_cast<int>(which)];
}

void Create(GameManager which)
{
    GameHooks* hooks = GetGameHooks(OwnerOf(which));
    // Overwrites the slot without destroying what it held, so a manager must be deleted before it
    // is created again. The init flags of the two layers keep that order.
    Slot(which) = hooks ? hooks->CreateManager(which) : nullptr;
}

void Delete(GameManager which)
{
    void*& slot = Slot(which);
    if (!slot)
        return;
    // The slot is emptied first, so the accessors answer null while the manager is being
    // destroyed. The hook must still be installed at this point, since the owner is what knows the
    // real type behind the void pointer.
    void* manager = slot;
    slot = nullptr;
    if (GameHooks* hooks = GetGameHooks(OwnerOf(which)))
        hooks->DestroyManager(which, manager);
}

void Build(GameTable table)
{
    if (GameHooks* hooks = GetGameHooks(OwnerOf(table)))
        hooks->BuildTable(table);
}

void Release(GameTable table)
{
    if (GameHooks* hooks = GetGameHooks(OwnerOf(table)))
        hooks->ReleaseTable(table);
}

void Load(GameTuning tuning)
{
    if (GameHooks* hooks = GetGameHooks(OwnerOf(tuning)))
        hooks->LoadTuning(tuning);
}

template <class T>
T* Manager(GameManager which)
{
    // The cast undoes a conversion to void*, so the hook must have returned a pointer of exactly
    // type T. A pointer to a derived class could have a different address and would not be
    // adjusted here.
    return static_cast<T*>(Slot(which));
}
} // namespace

GameHooks::~GameHooks() = default;

void GameHooks::StreamGameFlowValue(ReconBuffer* stream, int)
{
    // The current value goes in first because Recon32 serves both directions: it writes this value
    // out when saving and overwrites it when reading. After a failed read the setter is not
    // called, so the old value stays.
    int flow = GetGameFlowValue();
    stream->Recon32(&flow);
    if (stream->IsReading() && !stream->Failed())
        SetGameFlowValue(flow);
}

void SetGameHooks(GameSubsystem subsystem, GameHooks* hooks)
{
    gHooks[static_cast<int>(subsystem)] = hooks;
}

GameHooks* GetGameHooks(GameSubsystem subsystem)
{
    return gHooks[static_cast<int>(subsystem)];
}

void Globs::Startup()
{
    if (m_isStartupInit)
        return;
    m_isStartupInit = true;
    GameHooks* world = GetGameHooks(GameSubsystem::kWorld);
    pLightingParameters = world ? world->GetLightingParameters() : nullptr;

    // The folder is published before Init runs, so code reached from Init can already find it
    // through GetObjectFolder.
    auto* folder = new ObjectFolder;
    SetObjectFolder(folder);
    folder->Init("./", true);

    Create(GameManager::kSoundPlayer);

    // One clock reading seeds both random generators; a constant here would make both repeat the
    // same sequences in every run.
    const auto seed = static_cast<unsigned int>(OSGetTime());
    SeedRand(seed);
    SetSRandSeed(seed);

    Load(GameTuning::kCommodity);
    Load(GameTuning::kPassiveInfluence);
    Simulation::NameBank::InitData();
    Load(GameTuning::kTraits);
}

// Ends the service layer only. ResetGameSingletons has to come first, because unloading the town
// still uses the object folder that is deleted here to remove the user-made selectors.
void Globs::Shutdown()
{
    m_isStartupInit = false;
    Neighborhood::sConstantsRead = false;
    Delete(GameManager::kSoundPlayer);
    if (NghResFile* file = GetNghResFile())
    {
        // The global is cleared before the delete, so nothing run by the destructor can reach the
        // half-destroyed file through it. The object folder below follows the same order.
        SetNghResFile(nullptr);
        delete file;
    }
    if (ObjectFolder* folder = GetObjectFolder())
    {
        SetObjectFolder(nullptr);
        delete folder;
    }
}

void Globs::InitGameSingletons()
{
    if (m_isGameInit)
        return;
    m_isGameInit = true;
    new AlarmManager; // installs itself as the game's
    Create(GameManager::kCareerData);
    Create(GameManager::kRelationship);
    SetNeighborhood(new Neighborhood);
    // Constructed the first time a game is initialised and reused by later ones. The reset merely
    // detaches it, so it must not be deleted.
    static TownBirthHook s_birthHook;
    SetBirthHook(&s_birthHook);
    // Assigned before Initialize, so GetHouse already answers the new house while it sets itself
    // up.
    pHouse = new House;
    pHouse->Initialize();
    Create(GameManager::kReward);
    Create(GameManager::kConversation);
    Create(GameManager::kSocialRule);
    Create(GameManager::kSpawner);
    Create(GameManager::kWeather);
    Create(GameManager::kTownProgression);
    Create(GameManager::kEvent);
    Create(GameManager::kSocialManagerData);
    Create(GameManager::kSocialTests);
    Create(GameManager::kSocialCallbacks);
    Create(GameManager::kActiveTopicTests);
    Build(GameTable::kMoodlets);
    Build(GameTable::kOpportunities);
    Build(GameTable::kSkills);
    Build(GameTable::kSocialRules);
}

void Globs::ResetGameSingletons()
{
    if (!m_isGameInit)
        return;
    m_isGameInit = false;
    Release(GameTable::kMoodlets);
    Release(GameTable::kOpportunities);
    Release(GameTable::kSkills);
    Release(GameTable::kSocialRules);

    // The house with every live object goes before the town, and both
    // before the managers objects and persons use while they are destroyed.
    delete pHouse;
    pHouse = nullptr;
    if (Neighborhood* town = GetNeighborhood())
    {
        // Uninstalled before it is deleted, so lookups such as GUIDToNeighbor answer null while
        // the records go.
        SetNeighborhood(nullptr);
        delete town;
    }
    SetBirthHook(nullptr);
    // The reverse of the order in InitGameSingletons, so a manager goes before those made ahead of
    // it. The community event slot is not filled there, and Delete returns at once on an empty
    // slot.
    for (GameManager which :
         {GameManager::kActiveTopicTests, GameManager::kSocialCallbacks, GameManager::kSocialTests,
          GameManager::kSocialManagerData, GameManager::kEvent, GameManager::kTownProgression,
          GameManager::kCommunityEvent, GameManager::kWeather, GameManager::kSpawner, GameManager::kSocialRule,
          GameManager::kConversation, GameManager::kReward, GameManager::kRelationship, GameManager::kCareerData})
        Delete(which);
    delete GetAlarmManager(); // uninstalls itself

    for (GameSubsystem subsystem : {GameSubsystem::kBuildBuy, GameSubsystem::kWorld})
        if (GameHooks* hooks = GetGameHooks(subsystem))
            hooks->DestroySingletons();
}

void* Globs::GetManager(GameManager which)
{
    return Slot(which);
}

House* GetHouse()
{
    return Globs::pHouse;
}

cSoundPlayer* GetSoundPlayer()
{
    return Manager<cSoundPlayer>(GameManager::kSoundPlayer);
}

WeatherControl* GetWeatherManager()
{
    // The level hands its manager over as the interface it derives from.
    return Manager<WeatherControl>(GameManager::kWeather);
}

EGlobal* GetEORGlobals()
{
    return Globs::pEORGlobals;
}

void* GetEORCheats()
{
    return Globs::pEORCheats;
}

Simulation::RewardManager* GetRewardManager()
{
    return Manager<Simulation::RewardManager>(GameManager::kReward);
}

Simulation::Socializing::RelationshipManager* GetRelationshipManager()
{
    return Manager<Simulation::Socializing::RelationshipManager>(GameManager::kRelationship);
}

Simulation::Socializing::ConversationManager* GetConversationManager()
{
    return Manager<Simulation::Socializing::ConversationManager>(GameManager::kConversation);
}

Simulation::Socializing::SocialRuleManager* GetSocialRuleManager()
{
    return Manager<Simulation::Socializing::SocialRuleManager>(GameManager::kSocialRule);
}

Simulation::Socializing::SocialManagerData* GetSocialManagerData()
{
    return Manager<Simulation::Socializing::SocialManagerData>(GameManager::kSocialManagerData);
}

Simulation::Socializing::SocialTests* GetSocialTests()
{
    return Manager<Simulation::Socializing::SocialTests>(GameManager::kSocialTests);
}

Simulation::Socializing::SocialCallbacks* GetSocialCallbacks()
{
    return Manager<Simulation::Socializing::SocialCallbacks>(GameManager::kSocialCallbacks);
}

Simulation::Socializing::ActiveTopicTests* GetActiveTopicTests()
{
    return Manager<Simulation::Socializing::ActiveTopicTests>(GameManager::kActiveTopicTests);
}

Simulation::Careers::CareerDataManager* GetCareerDataManager()
{
    return Manager<Simulation::Careers::CareerDataManager>(GameManager::kCareerData);
}

Simulation::CommunityEventManager* GetCommunityEventManager()
{
    // Never made: every user skips community events.
    return nullptr;
}

Simulation::TownProgressionManager* GetTownProgressionManager()
{
    return Manager<Simulation::TownProgressionManager>(GameManager::kTownProgression);
}

void* GetLightingParameters()
{
    return Globs::pLightingParameters;
}

int GetSaveFileVersion()
{
    return Globs::iSaveFileVersion;
}

Neighbor* GUIDToNeighbor(int guid)
{
    const Neighborhood* town = GetNeighborhood();
    return town ? town->FindNeighborByGUID(guid) : nullptr;
}

int BoxxGlobalGetSourceParamValue(int objectId, int index, int* out)
{
    if (index >= 21)
        return 0;
    // Without an audio hook the value is 0 and the result is still 1, so a caller cannot tell a
    // missing hook from a stored zero.
    GameHooks* audio = GetGameHooks(GameSubsystem::kAudio);
    *out = audio ? audio->GetObjectData(objectId, index) : 0;
    return 1;
}

/*
 * Installs one static hooks object through which the game creates and destroys the sound front end
 * and reads object data. CreateManager publishes the new player to the objects and the console
 * services; DestroyManager shuts it down, withdraws both pointers and only then deletes it.
 */
#include "audio/front/AudioGameHooks.h"

#include "audio/front/cSoundPlayer.h"
#include "audio/manager/cAudioInfo.h"
#include "engine/console/audio/ENgcAudioServices.h"
#include "simulation/town/neighborhood/Globs.h"

namespace Audio
{
namespace
{

class AudioHooks : public GameHooks
{
public:
    void* CreateManager(GameManager which) override
    {
        if (which != GameManager::kSoundPlayer)
            return nullptr;
        auto* player = new cSoundPlayer;
        player->Initialize();
        SetObjectSoundPlayer(player);
        _pSoundPlayerServices = player;
        // Converted to the base before it becomes a void pointer, because DestroyManager casts
        // back through that same base; another path could give a wrong address.
        return static_cast<::cSoundPlayer*>(player);
    }

    void DestroyManager(GameManager which, void* manager) override
    {
        if (which != GameManager::kSoundPlayer || !manager)
            return;
        auto* player = static_cast<cSoundPlayer*>(static_cast<::cSoundPlayer*>(manager));
        player->Shutdown();
        SetObjectSoundPlayer(nullptr);
        if (_pSoundPlayerServices == player)
            _pSoundPlayerServices = nullptr;
        delete player;
    }

    int GetObjectData(int objectId, int index) override { return cAudioInfo::GetObjectData(objectId, index); }
};

AudioHooks gHooks;

} // namespace

void InstallGameHooks()
{
    SetGameHooks(GameSubsystem::kAudio, &gHooks);
}

void RemoveGameHooks()
{
    // Hooks set by someone else stay in place.
    if (GetGameHooks(GameSubsystem::kAudio) == &gHooks)
        SetGameHooks(GameSubsystem::kAudio, nullptr);
}

} // namespace Audio

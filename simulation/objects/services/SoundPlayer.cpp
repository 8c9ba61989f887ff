/*
 * Routes the objects' sound requests to a replaceable player and a replaceable sync service, each
 * starting at a headless default. The base player plays nothing and only logs its requests, so the
 * log grows until ClearLog empties it.
 */
#include "simulation/objects/services/SoundPlayer.h"

#include "engine/resource/EResourceManager.h"

namespace
{
cSoundPlayer gHeadlessPlayer;
cSoundPlayer* gpPlayer = &gHeadlessPlayer;
SyncAudio gHeadlessSync;
SyncAudio* gpSync = &gHeadlessSync;
} // namespace

cSoundPlayer::~cSoundPlayer() = default;

bool cSoundPlayer::PlayBySource(unsigned int sound, short source, int value, bool flag, const char* name)
{
    mPlays.push_back(Play{sound, source, value, flag, name ? name : ""});
    return true;
}

bool cSoundPlayer::PlayBySource(const char* name, short source, int offset, bool flag)
{
    // A request without a name is refused and leaves no log entry, whereas the overload taking an
    // id logs a null name as empty text.
    if (!name)
        return false;
    mPlays.push_back(Play{EResourceManager::CalcId(name), source, offset, flag, name});
    return true;
}

void cSoundPlayer::QuietBySourceID(int source)
{
    mQuiets.push_back(source);
}

cSoundPlayer& GetObjectSoundPlayer()
{
    return *gpPlayer;
}

void SetObjectSoundPlayer(cSoundPlayer* player)
{
    gpPlayer = player ? player : &gHeadlessPlayer;
}

SyncAudio::~SyncAudio() = default;

SyncAudio* SyncAudio::Instance()
{
    return gpSync;
}

void SyncAudio::SetInstance(SyncAudio* service)
{
    gpSync = service ? service : &gHeadlessSync;
}

int SyncAudio::TrySyncAudio(short command, int, short, short& channel)
{
    // Two reservations in a row hand out 0 and 1; other commands leave channel untouched.
    if (command == kReserveChannel)
        channel = mNextChannel++;
    return 1;
}

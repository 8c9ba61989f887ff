#include "simulation/objects/services/SoundPlayer.h"

namespace
{
cSoundPlayer gHeadlessPlayer;
cSoundPlayer* gpPlayer = &gHeadlessPlayer;
SyncAudio gHeadlessSync;
SyncAudio* gpSync = &gHeadlessSync;
} // namespace

cSoundPlayer::~cSoundPlayer() = default;

void cSoundPlayer::PlayBySource(unsigned int sound, short source, int value, bool flag, const char*)
{
    mPlays.push_back(Play{sound, source, value, flag});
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
    if (command == kReserveChannel)
        channel = mNextChannel++;
    return 1;
}

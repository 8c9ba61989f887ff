// The sound front end as the objects see it: sounds are played on behalf
// of a source object so that they can be silenced per object, and the
// synchronised-audio service hands out channels for sounds that must keep
// time with an animation. Until the audio subsystem installs its own, the
// headless player keeps a record of what it was asked and the headless
// service hands out channels in order.
#pragma once

#include <string>
#include <vector>

class cSoundPlayer
{
public:
    struct Play
    {
        unsigned int sound = 0;
        short source = 0;
        int value = 0;
        bool flag = false;
        // The sound event's name, when it was asked for by name.
        std::string name;
    };

    virtual ~cSoundPlayer();
    // True when the request was taken.
    virtual bool PlayBySource(unsigned int sound, short source, int value, bool flag, const char* name);
    // A sound event by its name at the source object; the offset is in
    // milliseconds, negative when the sound is already late.
    virtual bool PlayBySource(const char* name, short source, int offset, bool flag);
    // Silences every sound whose source is the object.
    virtual void QuietBySourceID(int source);
    // The game's sound mode (1 live mode) and the resumption of paused
    // sounds: the front end's; the headless player has neither.
    virtual void SetGameMode(int /*mode*/) {}
    virtual void ResumeSounds() {}

    const std::vector<Play>& GetPlays() const { return mPlays; }
    const std::vector<int>& GetQuiets() const { return mQuiets; }
    void ClearLog()
    {
        mPlays.clear();
        mQuiets.clear();
    }

private:
    std::vector<Play> mPlays;
    std::vector<int> mQuiets;
};

// The player the objects' trees play through (the game's sound front end
// once the audio subsystem hands it over).
cSoundPlayer& GetObjectSoundPlayer();
// Null restores the headless player.
void SetObjectSoundPlayer(cSoundPlayer* player);

class SyncAudio
{
public:
    enum Command : short
    {
        kReserveChannel = 0,
    };

    virtual ~SyncAudio();
    static SyncAudio* Instance();
    // Null restores the headless service.
    static void SetInstance(SyncAudio* service);

    // 1 done, 2 still running, -1 failed with GetErrorCode(). Command 0
    // reserves a channel and hands it back through `channel`.
    virtual int TrySyncAudio(short command, int sample, short value, short& channel);
    // Reading the code of the last refusal clears it.
    virtual int GetErrorCode() { return 0; }
    // Channels are handed out again from the first.
    void ResetChannels() { mNextChannel = 0; }

private:
    short mNextChannel = 0;
};

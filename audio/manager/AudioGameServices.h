// What the sound manager asks of the game it plays for: the player camera
// and interactor that place the listener, the flow state and the person
// being edited (source data of the create-a-person sounds), the player's
// volumes, the debug options, whether the frame is drawn, the state of live
// mode and of the selection, and the rooms of the world. The game installs
// its answers at start-up; until then, and when it takes them back, the
// answers below stand: no camera, no flow state, no world, sound on, every
// volume at 100 and kept here.
#pragma once

#include "foundation/math/EVector.h"

class WeatherControl;

class AudioGameServices
{
public:
    enum Volume
    {
        kEffectsVolume,
        kMusicVolume,
        kVoiceVolume,
        kAmbientVolume,
        kVolumeCount
    };

    virtual ~AudioGameServices();

    // The player camera's eye, target and desired target-to-eye direction;
    // false without a camera.
    virtual bool GetPlayerCamera(EVec3& /*eye*/, EVec3& /*target*/, EVec3& /*targetToEye*/) { return false; }
    // The world position of player 0's active interactor, when the
    // interactor manager runs and has one.
    virtual bool GetActiveInteractorPosition(EVec3& /*position*/) { return false; }

    // The game flow's current state code.
    virtual int GetFlowState() { return 0; }
    // The gender flags of the person being edited (the create-a-family
    // target's, else the create-a-person target's); 0x1000 without either.
    virtual unsigned int GetEditedPersonGender() { return 0x1000; }

    // The options record's volumes, 0 to 100.
    virtual int GetVolume(Volume which) { return mVolumes[which]; }
    virtual void SetVolume(Volume which, int value) { mVolumes[which] = value; }

    // A byte option of the debug option table by name; `fallback` when the
    // table has no such row.
    virtual bool GetDebugOption(const char* /*name*/, bool fallback) { return fallback; }

    // Live mode exists, and whether it is loading a lot.
    virtual bool IsLiveModeRunning() { return false; }
    virtual bool IsLiveModeLoadingLot() { return false; }
    // The game flow drew the current frame (its UI pre-draw succeeded); the
    // sound modes' volumes and music move only on drawn frames. Until the
    // flow reports it, every frame counts as drawn.
    virtual bool IsFrameDrawn() { return true; }
    // The game has a current house.
    virtual bool HasCurrentHouse() { return false; }
    // The size in tiles of the world of the running house; false without
    // one. The room id of a tile of it (x, y and level as the tile grid
    // counts them).
    virtual bool GetWorldSize(int& /*width*/, int& /*height*/) { return false; }
    virtual int GetRoomIdFromTile(float /*x*/, float /*y*/, int /*level*/) { return 0; }
    // The milliseconds the ambient score's once-a-second selection reads:
    // the system clock's.
    virtual unsigned int GetMilliseconds();
    // The weather the ambient sounds hear: the game's weather manager.
    virtual WeatherControl* GetWeatherManager();
    // The game's global object exists: ambient sounds are heard only then.
    virtual bool HasGameGlobals() { return true; }
    // The object id of the selected person; 0 without one.
    virtual int GetSelectedPersonId() { return 0; }
    // The area of the room a person stands in; 100 without a room.
    virtual int GetPersonRoomArea(int /*objectId*/) { return 100; }
    // The person's current mood value.
    virtual int GetPersonMood(int /*objectId*/) { return 0; }

private:
    int mVolumes[kVolumeCount] = {100, 100, 100, 100};
};

AudioGameServices& GetAudioGameServices();
// Null restores the defaults (a fresh set of volumes).
void SetAudioGameServices(AudioGameServices* services);

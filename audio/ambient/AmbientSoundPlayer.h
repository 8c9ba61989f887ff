// One slot of an ambient score: the sound effect of one of the score's
// sounds, placed in the world by the sound's kind (fixed, near the listener,
// in a box, at the nearest tree), moving when the sound moves, and heard
// through the sound manager's surround law, with the fades at the ends of
// its hours and the quieter level of a sound in another room.
#pragma once

#include "foundation/math/EVector.h"

class AmbientScorePlayer;
class ERAmbientSound;
class cIVNSnd;

class AmbientSoundPlayer
{
public:
    // A room-tracked sound heard from another room keeps this share.
    static constexpr float kOtherRoomGain = 0.45f;

    AmbientSoundPlayer() = default;
    ~AmbientSoundPlayer();
    AmbientSoundPlayer(const AmbientSoundPlayer&) = delete;
    AmbientSoundPlayer& operator=(const AmbientSoundPlayer&) = delete;

    // Occupied: both the owner and a sound of its score are set.
    bool IsValid() const { return mpOwner && mpRecord; }
    // No sound, or one that no longer plays.
    bool IsFinished() const;

    // Makes the sound effect from one of the record's samples, aims it and
    // plays it; false for a record without samples.
    bool Start();
    // `keep` leaves the sound effect made, stopped.
    bool Stop(bool keep);
    void Pause();
    void UnPause();
    // Every frame.
    void Update();

    void SetInitialSoundPosition();
    void UpdateSoundPosition();
    void UpdateLoopingSoundPosition();
    void UpdatePanAndVolume();
    void UpdateSoundVolume();

    AmbientScorePlayer* GetOwner() const { return mpOwner; }
    void SetOwner(AmbientScorePlayer* owner) { mpOwner = owner; }
    const ERAmbientSound* GetRecord() const { return mpRecord; }
    void SetRecord(const ERAmbientSound* record) { mpRecord = record; }
    cIVNSnd* GetSound() const { return mpSound; }
    int GetVolume() const { return mVolume; }
    int GetPan() const { return mPan; }
    int GetSpan() const { return mSpan; }
    const EVec3& GetPosition() const { return mPosition; }
    void SetPosition(const EVec3& position) { mPosition = position; }
    float GetVelocityX() const { return mVelocityX; }
    float GetVelocityY() const { return mVelocityY; }
    unsigned int GetSampleId() const { return mSampleId; }
    int GetRoom() const { return mRoom; }
    void SetRoom(int room) { mRoom = room; }

private:
    void ReleaseSound();

    AmbientScorePlayer* mpOwner = nullptr;
    const ERAmbientSound* mpRecord = nullptr;
    cIVNSnd* mpSound = nullptr;
    // The surround volume, before the record's, the score's and the
    // player's scales.
    int mVolume = 0;
    int mPan = 0;
    int mSpan = 0;
    EVec3 mPosition{0.0f, 0.0f, 0.0f};
    // World units a second.
    float mVelocityX = 0.0f;
    float mVelocityY = 0.0f;
    unsigned int mSampleId = 0;
    // -1: not tracked.
    int mRoom = -1;
};

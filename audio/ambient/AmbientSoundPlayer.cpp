/*
 * Plays one record of a score in one slot. Start draws a sample, a drift and a position, finds the
 * room and only then plays; each Update moves the position and derives pan, span and volume from
 * it. The owning AmbientScorePlayer supplies the listeners, the hour and the two outer volumes, so
 * placing and mixing do nothing without an owner and a record. The sound object may be null
 * throughout, and such a slot counts as finished.
 */
#include "audio/ambient/AmbientSoundPlayer.h"

#include "audio/ambient/AmbientScorePlayer.h"
#include "audio/manager/AudioGameServices.h"
#include "audio/manager/cBoxX.h"
#include "audio/system/cIVNSndSys.h"
#include "audio/tracks/cHitMan.h"
#include "engine/core/EClock.h"
#include "engine/core/EEngine.h"
#include "engine/formats/audio/ERAmbientScore.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

// The definition's tree type field (a byte offset): non-zero for a tree.
constexpr unsigned int kDefTreeType = 78 * 2;
// A tree farther than this (squared) from every listener is not heard.
constexpr float kFarthestTree = 884736.0f;

using Listeners = std::vector<AmbientScorePlayer::ListenerInfo>;

float Squared(const EVec3& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

// The sounds' own generator, as the tracks': drawing from the simulation's
// would make a town's day depend on whether sound is on.
unsigned int Draw(unsigned int n)
{
    return cHitMan::SRand(n);
}

float Rand(unsigned int n)
{
    return static_cast<float>(Draw(n));
}

// The box between the record's corners: A holds the lowest x and the
// highest y and z.
struct Box
{
    // The first corner supplies the high y and z and the second the low ones, so the indices cross
    // over here. std::clamp in Nearest needs each low bound to be no higher than its high one.
    explicit Box(const ERAmbientSound& s)
        : x0(s.mFirst[0]), x1(s.mSecond[0]), y0(s.mSecond[1]), y1(s.mFirst[1]), z0(s.mSecond[2]), z1(s.mFirst[2])
    {
    }
    bool Outside(const EVec3& p) const { return p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1 || p.z < z0 || p.z > z1; }
    EVec3 Nearest(const EVec3& p) const
    {
        return {std::clamp(p.x, x0, x1), std::clamp(p.y, y0, y1), std::clamp(p.z, z0, z1)};
    }
    float x0, x1, y0, y1, z0, z1;
};

// The weather boxes count as boxes for the first placement, but UpdateLoopingSoundPosition treats
// them differently.
bool IsBoxKind(int kind)
{
    return kind == ERAmbientSound::kBox || kind == ERAmbientSound::kBox4 ||
           (kind >= ERAmbientSound::kWindBox1 && kind <= ERAmbientSound::kLastKind);
}

bool IsNearListenerKind(int kind)
{
    return kind == ERAmbientSound::kEverywhere || kind == ERAmbientSound::kEverywhere3;
}

// Keeps the candidate nearest to its own listener; the first is always taken.
class Nearest
{
public:
    // Distances are compared squared, which keeps their order, and a tie keeps the earlier
    // candidate. mTaken is needed because mBest starts at 0, which no distance could beat.
    void Offer(const EVec3& candidate, const EVec3& listener)
    {
        const float d = Squared(candidate - listener);
        if (mTaken && d >= mBest)
            return;
        mTaken = true;
        mBest = d;
        mPoint = candidate;
    }
    bool Taken() const { return mTaken; }
    const EVec3& Point() const { return mPoint; }

private:
    bool mTaken = false;
    float mBest = 0.0f;
    EVec3 mPoint{0.0f, 0.0f, 0.0f};
};

} // namespace

AmbientSoundPlayer::~AmbientSoundPlayer()
{
    ReleaseSound();
}

// Clears the pointer after giving the sound back, so a repeated call, as from the destructor after
// Stop(false), releases nothing twice.
void AmbientSoundPlayer::ReleaseSound()
{
    if (mpSound)
        mpSound->Release();
    mpSound = nullptr;
}

// A slot whose sound was never created counts as finished, so the owner's next clearing pass frees
// it.
bool AmbientSoundPlayer::IsFinished() const
{
    return !mpSound || !mpSound->IsPlaying();
}

// False only without a record or samples. If no sound can be made, position, drift and room are
// still set and the result is true.
bool AmbientSoundPlayer::Start()
{
    if (!mpRecord || mpRecord->mSampleIds.GetSize() == 0)
        return false;
    const ERAmbientSound& record = *mpRecord;
    mSampleId = record.mSampleIds[static_cast<int>(Draw(static_cast<unsigned int>(record.mSampleIds.GetSize())))];
    ReleaseSound();
    const float now = _sysclock.GetSec();
    if (_vnSndSys)
        mpSound = _vnSndSys->CreateSoundEffect(mSampleId, now, false);
    if (const int speed = AmbientRecord::Speed(record); speed != 0)
    {
        // mDirection spreads a full circle over 0 to 255, and the draw adds up to twice the spread
        // in tenths of a degree. A direction of 64 with a spread of 10 gives 90 - 10 = 80 degrees
        // plus 0 to 20, so 80 to 100. Speed is in tenths: 25 moves the sound 2.5 units a second,
        // and height never drifts.
        const int spread = record.mSpread;
        const float degrees = static_cast<float>(record.mDirection * 360 / 255 - spread) +
                              Rand(static_cast<unsigned int>(20 * spread + 1)) / 10.0f;
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        mVelocityX = std::cos(radians) * static_cast<float>(speed) / 10.0f;
        mVelocityY = std::sin(radians) * static_cast<float>(speed) / 10.0f;
    }
    else
    {
        mVelocityX = mVelocityY = 0.0f;
    }
    // Has to come before the room look-up, which reads mPosition.
    SetInitialSoundPosition();
    if (record.mFlags & AmbientRecord::kRoomTracking)
    {
        // Room 0 stands for a tracked sound of another kind, and also replaces the -1 that RoomAt
        // gives without a world. An untracked sound keeps -1.
        mRoom = 0;
        const int kind = record.mKind;
        if (kind == ERAmbientSound::kSphere || kind == ERAmbientSound::kEverywhere || kind == ERAmbientSound::kBox ||
            kind == ERAmbientSound::kEverywhere5)
            mRoom = std::max(AmbientScorePlayer::RoomAt(mPosition), 0);
    }
    else
    {
        mRoom = -1;
    }
    if (mpSound)
    {
        // Pan and volume are set before Play so that the sound does not begin with values that do
        // not belong to its position.
        UpdatePanAndVolume();
        mpSound->SetPan(mPan);
        UpdateSoundVolume();
        mpSound->SetTimeToPlayAt(now);
        mpSound->Play();
    }
    return true;
}

// With `keep` the stopped sound object stays held. The result is true in every case, so
// KillAllAmbientSounds reports success too.
bool AmbientSoundPlayer::Stop(bool keep)
{
    if (mpSound)
        mpSound->Stop();
    if (!keep)
        ReleaseSound();
    return true;
}

void AmbientSoundPlayer::Pause()
{
    if (mpSound)
        mpSound->Pause();
}

void AmbientSoundPlayer::UnPause()
{
    if (mpSound)
        mpSound->Unpause();
}

void AmbientSoundPlayer::Update()
{
    // Moves first, since pan and volume are worked out from the new position.
    UpdateSoundPosition();
    UpdatePanAndVolume();
}

// Kinds with a fixed place use it, and the rest are placed at random or by the listeners. Where no
// place is found, mPosition keeps its earlier value.
void AmbientSoundPlayer::SetInitialSoundPosition()
{
    if (!mpOwner || !mpRecord)
        return;
    const ERAmbientSound& record = *mpRecord;
    const Listeners& listeners = mpOwner->GetListeners();
    const int kind = record.mKind;
    const int d = AmbientRecord::Distance(record);
    if (kind == ERAmbientSound::kSphere)
    {
        mPosition = EVec3{record.mFirst[0], record.mFirst[1], record.mFirst[2]};
        return;
    }
    if (IsNearListenerKind(kind))
    {
        if (listeners.empty())
        {
            const float x = Rand(40);
            const float y = Rand(40);
            mPosition = EVec3{x, y, Rand(40)};
            return;
        }
        Nearest nearest;
        for (const AmbientScorePlayer::ListenerInfo& listener : listeners)
        {
            // A span of 2d + 1 less d gives whole offsets from -d to d: for 50, a draw of 0 to 100
            // becomes -50 to 50. Each listener gets a candidate in such a cube, and the one
            // closest to its own listener wins.
            const auto span = static_cast<unsigned int>(2 * d + 1);
            const float dx = Rand(span) - static_cast<float>(d);
            const float dy = Rand(span) - static_cast<float>(d);
            const float dz = Rand(span) - static_cast<float>(d);
            nearest.Offer(listener.position + EVec3{dx, dy, dz}, listener.position);
        }
        mPosition = nearest.Point();
        return;
    }
    if (IsBoxKind(kind))
    {
        const Box box(record);
        if (listeners.empty())
        {
            const float x = box.x0 + Rand(static_cast<unsigned int>(static_cast<int>(1 + box.x1 - box.x0)));
            const float y = box.y0 + Rand(static_cast<unsigned int>(static_cast<int>(1 + box.y1 - box.y0)));
            const float z = box.z0 + Rand(static_cast<unsigned int>(static_cast<int>(1 + box.z1 - box.z0)));
            mPosition = EVec3{x, y, z};
            return;
        }
        if (record.mFlags & AmbientRecord::kLooping)
        {
            // A looping sound follows the listeners from the start, so no random point is drawn.
            UpdateLoopingSoundPosition();
            return;
        }
        const auto fd = static_cast<float>(d);
        Nearest nearest;
        for (const AmbientScorePlayer::ListenerInfo& listener : listeners)
        {
            const EVec3& l = listener.position;
            // Draws only where the box overlaps the square around the listener. With x from 0 to
            // 100, a listener at 120 and a distance of 30, x falls between 90 and 100. A listener
            // whose square misses the box offers nothing, and the height is always 10.
            const float loX = std::max(box.x0, l.x - fd);
            const float hiX = std::min(box.x1, l.x + fd);
            const float loY = std::max(box.y0, l.y - fd);
            const float hiY = std::min(box.y1, l.y + fd);
            if (hiX < loX || hiY < loY)
                continue;
            const float x = loX + Rand(static_cast<unsigned int>(static_cast<int>(hiX - loX) + 1));
            const float y = loY + Rand(static_cast<unsigned int>(static_cast<int>(hiY - loY) + 1));
            nearest.Offer(EVec3{x, y, 10.0f}, l);
        }
        if (nearest.Taken())
            mPosition = nearest.Point();
        return;
    }
    if (kind == ERAmbientSound::kEverywhere5)
    {
        const ObjectModule* objects = ObjectModule::Get();
        // Starting from the limit leaves out trees at or beyond it, and keeping the best across
        // all objects and listeners leaves the sound at the tree nearest to any listener.
        float best = kFarthestTree;
        for (cXObject* object = objects ? objects->GetFirstXObject() : nullptr; object;
             object = object->GetNextObject())
        {
            if (object->GetDef().Field(kDefTreeType) == 0)
                continue;
            const EVec3 at = object->GetLocation().ToWorldSpace3();
            for (const AmbientScorePlayer::ListenerInfo& listener : listeners)
            {
                const float distance = Squared(at - listener.position);
                if (distance < best)
                {
                    best = distance;
                    mPosition = at;
                }
            }
        }
    }
}

// For a looping sound the placement that follows overrides the drift wherever it finds a new
// position.
void AmbientSoundPlayer::UpdateSoundPosition()
{
    mPosition.x += mVelocityX * _dt;
    mPosition.y += mVelocityY * _dt;
    if (mpRecord && (mpRecord->mFlags & AmbientRecord::kLooping))
        UpdateLoopingSoundPosition();
}

void AmbientSoundPlayer::UpdateLoopingSoundPosition()
{
    if (!mpOwner || !mpRecord)
        return;
    const ERAmbientSound& record = *mpRecord;
    const Listeners& listeners = mpOwner->GetListeners();
    const Box box(record);
    if (record.mFlags & AmbientRecord::kBorder)
    {
        // Outside the box the sound is where the listener is; inside, on the
        // face nearest to the listener.
        bool taken = false;
        float best = 0.0f;
        for (const AmbientScorePlayer::ListenerInfo& listener : listeners)
        {
            const EVec3& l = listener.position;
            if (box.Outside(l))
            {
                // The first listener found outside settles it, even over a face already chosen for
                // one inside.
                mPosition = l;
                return;
            }
            const float faceX = l.x < (box.x0 + box.x1) * 0.5f ? box.x0 : box.x1;
            const float faceY = l.y < (box.y0 + box.y1) * 0.5f ? box.y0 : box.y1;
            // The bottom counts as a face only when the box starts above height 0; otherwise the
            // top stands in for it.
            const float faceZ = box.z0 > 0.0f && l.z < (box.z0 + box.z1) * 0.5f ? box.z0 : box.z1;
            const float faces[3] = {faceX, faceY, faceZ};
            for (int axis = 0; axis < 3; ++axis)
            {
                // Only the axis with the nearest face is changed. In a box 0 to 100 on x and y, a
                // listener at (20, 60) is 20 from x = 0 and 40 from y = 100, so with the top
                // farther off the sound sits at (0, 60) at the listener's height.
                const float distance = std::fabs(l[axis] - faces[axis]);
                if (taken && distance >= best)
                    continue;
                taken = true;
                best = distance;
                mPosition = l;
                mPosition[axis] = faces[axis];
            }
        }
        return;
    }
    const int kind = record.mKind;
    // These kinds stay on the first listener alone; later ones have no effect.
    if (IsNearListenerKind(kind) || (kind >= ERAmbientSound::kWindBox1 && kind <= ERAmbientSound::kLastKind))
    {
        if (!listeners.empty())
            mPosition = listeners.front().position;
        return;
    }
    if (kind == ERAmbientSound::kBox || kind == ERAmbientSound::kBox4)
    {
        // A listener inside the box gets the sound at its own position, one outside gets it at the
        // closest point of the box, and the smallest gap wins.
        Nearest nearest;
        for (const AmbientScorePlayer::ListenerInfo& listener : listeners)
            nearest.Offer(box.Nearest(listener.position), listener.position);
        if (nearest.Taken())
            mPosition = nearest.Point();
    }
}

void AmbientSoundPlayer::UpdatePanAndVolume()
{
    if (!mpOwner || !mpRecord)
        return;
    const ERAmbientSound& record = *mpRecord;
    int left = 0;
    int right = 0;
    int front = 0;
    int back = 0;
    int overall = 0;
    // Stays 0 when the game globals are absent or GetSurroundVol gives false, so the sound is then
    // silent and centred.
    int volume = 0;
    if (GetAudioGameServices().HasGameGlobals() &&
        cBoxX::GetSurroundVol(*mpOwner, mPosition, 0.0f, static_cast<float>(AmbientRecord::Distance(record)), left,
                              right, front, back, overall))
    {
        // 0 is fully left and 1024 fully right: left 300 and right 99 give 1 - 300/400, so 256.
        // The 1 in the divisor prevents a division by zero. The span runs the same way from back
        // to front.
        mPan = static_cast<int>(1024.0f * (1.0f - static_cast<float>(left) / static_cast<float>(left + right + 1)));
        mSpan = static_cast<int>(1024.0f * (1.0f - static_cast<float>(back) / static_cast<float>(back + front + 1)));
        volume = overall;
    }
    else
    {
        mPan = 512;
        mSpan = 512;
    }
    if (mpSound)
    {
        mpSound->SetPan(mPan);
        mpSound->SetSpan(mSpan);
    }
    // Equal hours mean the whole day, which has no ends to fade at.
    if ((record.mFlags & AmbientRecord::kLooping) && !(record.mFlags & AmbientRecord::kNoFade) &&
        record.mStart != record.mEnd)
    {
        // A quarter-hour fade in and out at the ends of the hours.
        const float hour = mpOwner->GetCurrentTime();
        // The time is in hours, so a quarter times 4 reaches full volume: from a start at 6, the
        // hour 6.125 gives half. The end is looked at only outside the opening quarter.
        float t = hour - static_cast<float>(record.mStart);
        if (t >= 0.0f && t < 0.25f)
        {
            volume = static_cast<int>(4.0f * static_cast<float>(volume) * t);
        }
        else
        {
            t = static_cast<float>(record.mEnd) - hour;
            if (t >= 0.0f && t < 0.25f)
                volume = static_cast<int>(4.0f * static_cast<float>(volume) * t);
        }
    }
    if (record.mFlags & AmbientRecord::kRoomTracking)
    {
        const Listeners& listeners = mpOwner->GetListeners();
        // One listener in the sound's room is enough for full volume; with no listeners the lower
        // gain applies.
        const bool sameRoom =
            std::any_of(listeners.begin(), listeners.end(),
                        [this](const AmbientScorePlayer::ListenerInfo& l) { return l.room == mRoom; });
        if (!sameRoom)
            volume = static_cast<int>(static_cast<float>(volume) * kOtherRoomGain);
    }
    mVolume = volume;
    UpdateSoundVolume();
}

// Scales by the record's percentage, the score's percentage and the player's 0 to 1024: 800 at 50,
// 100 and 512 becomes 400, 400 and then 200. Each step drops fractions. mVolume itself is left
// alone, so repeated calls do not compound.
void AmbientSoundPlayer::UpdateSoundVolume()
{
    if (!mpSound || !mpOwner || !mpRecord)
        return;
    int v = mVolume * AmbientRecord::Volume(*mpRecord) / 100;
    v = v * mpOwner->GetScoreVolume() / 100;
    v = v * mpOwner->GetVolume() / 1024;
    mpSound->SetVolume(v);
}

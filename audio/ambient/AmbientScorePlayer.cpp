/*
 * Chooses which ambient sounds play and when. Load takes a reference to a score and builds its
 * slots, Start opens the selection, and Update moves the filled slots along, clears those whose
 * sound no longer qualifies and then draws at most one new sound. Slots point at records inside
 * the score, so they are emptied before its reference is given up. mPlayingCount has to match the
 * number of slots holding a record: AddNewAmbientSoundPlayer raises it, and KillAllAmbientSounds
 * and RemoveFinishedSounds lower it.
 */
#include "audio/ambient/AmbientScorePlayer.h"

#include "audio/manager/AudioGameServices.h"
#include "audio/tracks/cHitMan.h"
#include "engine/formats/audio/ERAmbientScore.h"
#include "engine/resource/EResourceTypes.h"
#include "simulation/base/common/WeatherControl.h"

const char* const AmbientScorePlayer::sm_InGameScoreName = "score1";

namespace
{

AmbientScorePlayer::StartWatcher gStartWatcher = nullptr;

// Milliseconds of the system clock, or of the clock the game runs by (a
// headless run's frames).
unsigned int timeGetTime()
{
    return GetAudioGameServices().GetMilliseconds();
}

// Without a weather control the level is 0, so no wind box is heard and kSilentInWind silences
// nothing; RainLevel works alike.
int WindLevel()
{
    const WeatherControl* weather = GetAudioGameServices().GetWeatherManager();
    return weather ? weather->GetWindLevelForAmbientSound() : 0;
}

int RainLevel()
{
    const WeatherControl* weather = GetAudioGameServices().GetWeatherManager();
    return weather ? weather->GetRainLevelForAmbientSound() : 0;
}

// Height is ignored, and the first corner holds the higher y. For a box 0 to 100 on both axes with
// a distance of 10, a plain sound is heard from -10 to 110, ends excluded; with kBorder it is
// heard everywhere except from 10 to 90 on both axes.
bool HeardInBox(const ERAmbientSound& sound, const EVec3& listener)
{
    const float d = static_cast<float>(AmbientRecord::Distance(sound));
    const float x0 = sound.mFirst[0];
    const float x1 = sound.mSecond[0];
    const float y0 = sound.mSecond[1];
    const float y1 = sound.mFirst[1];
    if (sound.mFlags & AmbientRecord::kBorder)
        return listener.x < x0 + d || listener.x > x1 - d || listener.y < y0 + d || listener.y > y1 - d;
    return x0 - d < listener.x && listener.x < x1 + d && y0 - d < listener.y && listener.y < y1 + d;
}

} // namespace

namespace AmbientRecord
{
// Read records through these functions, not by field name: mDistance holds the speed, while the
// hearing distance comes from mRadius.
int Volume(const ERAmbientSound& sound)
{
    return sound.mStored;
}
int Probability(const ERAmbientSound& sound)
{
    return sound.mWeight;
}
// The format reads this byte as signed; a hearing distance is a byte of 0
// to 255 all the same.
int Distance(const ERAmbientSound& sound)
{
    return static_cast<std::uint8_t>(sound.mRadius);
}
int Speed(const ERAmbientSound& sound)
{
    return sound.mDistance;
}
} // namespace AmbientRecord

AmbientScorePlayer::AmbientScorePlayer() : mLastSelectionTime(timeGetTime()) {}

AmbientScorePlayer::~AmbientScorePlayer()
{
    Shutdown();
}

void AmbientScorePlayer::SetStartWatcher(StartWatcher watcher)
{
    gStartWatcher = watcher;
}

bool AmbientScorePlayer::Load(const char* name)
{
    // The slots let go of their records first, because DelRef below may end the life of the score
    // that holds them.
    if (!KillAllAmbientSounds(false))
        return false;
    if (mpScore)
        g_ambientscoreman.DelRef(mpScore, kDelRefDefault);
    mpScore = name ? static_cast<ERAmbientScore*>(g_ambientscoreman.AddRef(name)) : nullptr;
    mpPlayers.reset();
    mPlayingCount = 0;
    if (mpScore)
    {
        // The minimum makes Update force a draw while fewer sounds play; the maximum fixes the
        // number of slots.
        mMinimumSounds = mpScore->GetTargetCount();
        mSlotCount = mpScore->GetMaxSounds();
        mpPlayers = std::make_unique<AmbientSoundPlayer[]>(static_cast<std::size_t>(mSlotCount));
        for (int i = 0; i < mSlotCount; ++i)
            mpPlayers[i].SetOwner(this);
        mState = kStopped;
    }
    return true;
}

bool AmbientScorePlayer::Initialized() const
{
    return mState != kNone && mpScore && mpPlayers;
}

void AmbientScorePlayer::Start()
{
    if (!Initialized())
        return;
    mLastSelectionTime = timeGetTime();
    mState = kStarted;
}

// With `keep` the slots stay filled and counted, and their sound objects are not released;
// otherwise they are emptied.
void AmbientScorePlayer::Stop(bool keep)
{
    mState = kStopped;
    KillAllAmbientSounds(keep);
}

void AmbientScorePlayer::Shutdown()
{
    Stop(false);
    KillAllAmbientSounds(false);
    if (mpScore)
        g_ambientscoreman.DelRef(mpScore, kDelRefDefault);
    mpScore = nullptr;
    // mSlotCount keeps its value when the slots go, so loops over them must test mpPlayers as
    // well.
    mpPlayers.reset();
    mPlayingCount = 0;
    mState = kNone;
}

// Sets the state outright instead of restoring an earlier one: unpausing an initialised player
// leaves it started even if it was stopped before.
void AmbientScorePlayer::SetPause(bool pause)
{
    if (!Initialized())
        return;
    mState = pause ? kPaused : kStarted;
    for (int i = 0; i < mSlotCount; ++i)
    {
        if (!mpPlayers[i].IsValid())
            continue;
        if (pause)
            mpPlayers[i].Pause();
        else
            mpPlayers[i].UnPause();
    }
}

int AmbientScorePlayer::GetScoreVolume() const
{
    return mpScore ? mpScore->GetThirdByte() : 100;
}

AmbientSoundPlayer* AmbientScorePlayer::GetSlot(int index) const
{
    if (!mpPlayers || index < 0 || index >= mSlotCount)
        return nullptr;
    return &mpPlayers[index];
}

void AmbientScorePlayer::SetListenerCount(int count)
{
    mListeners.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
}

int AmbientScorePlayer::RoomAt(const EVec3& point)
{
    AudioGameServices& game = GetAudioGameServices();
    int width = 0;
    int height = 0;
    if (!game.GetWorldSize(width, height))
        return -1;
    if (point.x < 0.0f || point.x >= static_cast<float>(width) || point.y < 0.0f ||
        point.y >= static_cast<float>(height))
        return 0;
    // The tile grid's x runs along the world's y.
    return game.GetRoomIdFromTile(point.y, point.x, 1) & 0xff;
}

// The list grows to fit the index. The room is looked up here once, for the slots to compare with
// their own room when they set their volume.
void AmbientScorePlayer::UpdateListener(unsigned int index, const EVec3& position, const EVec3& direction)
{
    if (mListeners.size() < index + 1)
        mListeners.resize(index + 1);
    ListenerInfo& listener = mListeners[index];
    listener.position = position;
    listener.direction = direction;
    listener.room = RoomAt(position);
}

void AmbientScorePlayer::Update()
{
    if (!Initialized())
        return;
    // Position, pan and volume follow every frame in any initialised state, not only when a
    // selection is due.
    for (int i = 0; i < mSlotCount; ++i)
        if (mpPlayers[i].IsValid())
            mpPlayers[i].Update();
    const unsigned int now = timeGetTime();
    // Unsigned subtraction stays right when the clock wraps. An elapsed time of 0 passes the test
    // below, so an Update in the same millisecond as Start selects at once.
    const unsigned int elapsed = now - mLastSelectionTime;
    if (elapsed >= 1 && elapsed < kSelectionPeriod)
        return;
    mLastSelectionTime = now;
    // Runs before the state test, so a stopped or paused player still clears its slots, and before
    // the draw, so a slot freed now can be filled now.
    RemoveFinishedSounds();
    if (mState != kStarted)
        return;
    std::vector<const ERAmbientSound*> candidates;
    int sum = 0;
    for (int i = 0; i < mpScore->GetSoundCount(); ++i)
    {
        const ERAmbientSound& sound = mpScore->GetSound(i);
        if (sound.mSampleIds.GetSize() == 0 || !SoundRangeCoversCurTime(sound) || SoundAlreadyPlaying(sound) ||
            !SoundInHearingDistance(sound) || !SoundAllowedByWeatherState(sound))
            continue;
        candidates.push_back(&sound);
        sum += AmbientRecord::Probability(sound);
    }
    // With no weight at all there is nothing to draw from, and with every slot filled nowhere to
    // put a sound.
    if (sum == 0 || candidates.empty() || mPlayingCount >= mSlotCount)
        return;
    if (AmbientSoundPlayer* slot = AddSoundBasedOnProbability(candidates, sum, mPlayingCount < mMinimumSounds))
    {
        slot->Start();
        if (gStartWatcher)
            gStartWatcher(*this, *slot);
    }
}

bool AmbientScorePlayer::KillAllAmbientSounds(bool keep)
{
    bool stopped = true;
    if (!mpPlayers)
        return stopped;
    for (int i = 0; i < mSlotCount; ++i)
    {
        AmbientSoundPlayer& slot = mpPlayers[i];
        if (!slot.IsValid())
            continue;
        stopped = slot.Stop(keep) && stopped;
        if (!keep)
        {
            slot.SetRecord(nullptr);
            --mPlayingCount;
        }
    }
    return stopped;
}

// The start hour counts, the end hour does not. A range from 22 to 6 runs over midnight: 23 and 3
// are covered, 12 is not. Equal hours cover the whole day.
bool AmbientScorePlayer::SoundRangeCoversCurTime(const ERAmbientSound& sound) const
{
    const float h = mCurrentHour;
    const auto s = static_cast<float>(sound.mStart);
    const auto e = static_cast<float>(sound.mEnd);
    if (sound.mStart < sound.mEnd)
        return s <= h && h < e;
    return h >= s || h < e;
}

// Compares record addresses, so one record never fills two slots, though two records may share a
// sample.
bool AmbientScorePlayer::SoundAlreadyPlaying(const ERAmbientSound& sound) const
{
    for (int i = 0; mpPlayers && i < mSlotCount; ++i)
        if (mpPlayers[i].IsValid() && mpPlayers[i].GetRecord() == &sound)
            return true;
    return false;
}

// The first three kinds need no listener; the others are unheard while the list is empty. The
// sphere test is strict, so a distance of 0 is never heard.
bool AmbientScorePlayer::SoundInHearingDistance(const ERAmbientSound& sound) const
{
    switch (sound.mKind)
    {
    case ERAmbientSound::kEverywhere:
    case ERAmbientSound::kEverywhere3:
    case ERAmbientSound::kEverywhere5:
        return true;
    default:
        break;
    }
    if (sound.mKind > ERAmbientSound::kLastKind)
        return false;
    for (const ListenerInfo& listener : mListeners)
    {
        if (sound.mKind == ERAmbientSound::kSphere)
        {
            const EVec3 offset = listener.position - EVec3{sound.mFirst[0], sound.mFirst[1], sound.mFirst[2]};
            const auto d = static_cast<float>(AmbientRecord::Distance(sound));
            if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z < d * d)
                return true;
        }
        else if (HeardInBox(sound, listener.position))
        {
            return true;
        }
    }
    return false;
}

// A weather box needs its exact level: kWindBox1 plays at wind 1 and falls silent at 2. The flags
// are looked at only for the other kinds; any rain silences kSilentInRain, but kSilentInWind needs
// a wind above 2.
bool AmbientScorePlayer::SoundAllowedByWeatherState(const ERAmbientSound& sound) const
{
    const int wind = WindLevel();
    const int rain = RainLevel();
    if (sound.mKind >= ERAmbientSound::kWindBox1 && sound.mKind < ERAmbientSound::kRainBox1)
        return wind == sound.mKind - ERAmbientSound::kWindBox1 + 1;
    if (sound.mKind >= ERAmbientSound::kRainBox1 && sound.mKind <= ERAmbientSound::kLastKind)
        return rain == sound.mKind - ERAmbientSound::kRainBox1 + 1;
    if ((sound.mFlags & AmbientRecord::kSilentInRain) && rain > 0)
        return false;
    return !((sound.mFlags & AmbientRecord::kSilentInWind) && wind > 2);
}

// Unless forced, weights summing to less than 100 act as percentages, and a draw above the sum
// starts nothing. With weights 10 and 20, a draw of 40 gives null; a draw of 15 passes the first,
// leaving 5, and takes the second. When forced, the range is the sum itself, so the draw cannot
// run past the last candidate.
AmbientSoundPlayer* AmbientScorePlayer::AddSoundBasedOnProbability(const std::vector<const ERAmbientSound*>& candidates,
                                                                   int sum, bool force)
{
    // The sounds' own generator (the tracks' too): a draw from the
    // simulation's would make a town's day depend on whether sound is on.
    int b = static_cast<int>(cHitMan::SRand(sum >= 100 || force ? static_cast<unsigned int>(sum) : 100u));
    if (sum < b)
        return nullptr;
    for (const ERAmbientSound* sound : candidates)
    {
        const int probability = AmbientRecord::Probability(*sound);
        if (probability >= b)
            return AddNewAmbientSoundPlayer(sound);
        b -= probability;
    }
    return nullptr;
}

// Fills the first slot without a record and counts it, but does not start it; Update does that.
// Null when all are taken.
AmbientSoundPlayer* AmbientScorePlayer::AddNewAmbientSoundPlayer(const ERAmbientSound* sound)
{
    for (int i = 0; mpPlayers && i < mSlotCount; ++i)
    {
        AmbientSoundPlayer& slot = mpPlayers[i];
        if (slot.GetRecord())
            continue;
        slot.SetRecord(sound);
        ++mPlayingCount;
        return &slot;
    }
    return nullptr;
}

// Applies the tests of the selection again, so a sound is cut off when its hours end, the
// listeners leave or the weather turns, even if its sample still plays.
void AmbientScorePlayer::RemoveFinishedSounds()
{
    for (int i = 0; mpPlayers && i < mSlotCount; ++i)
    {
        AmbientSoundPlayer& slot = mpPlayers[i];
        if (!slot.IsValid())
            continue;
        const ERAmbientSound& sound = *slot.GetRecord();
        if (SoundInHearingDistance(sound) && SoundRangeCoversCurTime(sound) && SoundAllowedByWeatherState(sound) &&
            !slot.IsFinished())
            continue;
        slot.Stop(false);
        slot.SetRecord(nullptr);
        --mPlayingCount;
    }
}

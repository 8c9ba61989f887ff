/*
 * Picks and plays the main menu's random ambience. InitAmbientSounds chooses the list and arms the
 * timer; Update then starts samples that have arrived, counts down the keep-alive and the timer,
 * and hands one random id to PlaySound. That puts it on the next voice of the ring, where
 * UpdateAmbientAudioLoad starts it at once or on a later frame, when its sample is in.
 */
#include "ui/core/audio/UIAMBIENT.h"

#include "engine/core/EEngine.h"
#include "engine/resource/EResourceManager.h"
#include "game/globals/EGlobal.h"
#include "game/save/OptionsRecon.h"

#include <cstdlib>

unsigned int UIAMBIENT_mak[24] = {};
// Entry 1 must match the size of kMainMenuSounds and UIAMBIENT_mak, since Update takes its index
// modulo this count.
const int AMBIENT_Store_lengths[3] = {0, 24, 0};

namespace
{

UIAMBIENT* gpUIAmbient = nullptr;

const char* const kMainMenuSounds[24] = {
    "AMB_MED_WIND_EXP1", "AMB_MED_WIND_EXP2", "AMB_MORNBIRD1",   "AMB_MORNBIRD8",   "AMB_SEABIRD1",
    "AMB_SEABIRD3",      "AMB_SEABIRD5",      "AMB_SEABIRD6",    "AMB_SEABIRD7",    "AMB_SEABIRD9",
    "AMB_SEABIRD10",     "AMB_WAVE_BIG3",     "AMB_WAVE_BIG5",   "AMB_WAVE_SMALL1", "AMB_WAVE_SMALL3",
    "AMB_WAVE_SMALL2",   "AMB_WAVE_SMALL4",   "AMB_WAVE_SMALL5", "AMB_WAVE_SMALL6", "AMB_WAVE_SMALL7",
    "AMB_SEABIRD16",     "AMB_BOATCREAK1",    "AMB_BOATCREAK3",  "AMB_BOATCREAK5",
};

int Draw()
{
    return std::rand() >> 2;
}

} // namespace

void UIAMBIENT::FillSampleIds()
{
    for (int i = 0; i < 24; ++i)
        UIAMBIENT_mak[i] = EResourceManager::CalcId(kMainMenuSounds[i]);
}

UIAMBIENT* UIAMBIENT::Instance()
{
    if (!gpUIAmbient)
        gpUIAmbient = new UIAMBIENT;
    return gpUIAmbient;
}

UIAMBIENT* UIAMBIENT::Existing()
{
    return gpUIAmbient;
}

void UIAMBIENT::Shutdown()
{
    delete gpUIAmbient;
    gpUIAmbient = nullptr;
}

UIAMBIENT::UIAMBIENT()
{
    FillSampleIds();
    for (UIVoice& voice : mVoices)
        voice.Allocate();
}

UIAMBIENT::~UIAMBIENT()
{
    for (UIVoice& voice : mVoices)
        voice.Free();
}

void UIAMBIENT::InitAmbientSounds(int kind)
{
    mScreenKind = kind > kOther ? kOther : kind;
    if (kind == kMainMenu)
    {
        mpSounds = UIAMBIENT_mak;
        mSoundCount = AMBIENT_Store_lengths[kMainMenu];
        mTimer = kFirstDelay;
        mKeepAlive = kKeepAlive;
        mActive = true;
        return;
    }
    mActive = false;
    mpSounds = nullptr;
    mSoundCount = 0;
}

void UIAMBIENT::PlaySound(unsigned int id)
{
    if (!Play(id, mNextVoice))
        return;
    // The voice ahead is cleared early: a sound on voice 2 moves the ring to 0 and cuts off
    // whatever 0 still plays, so at most two sounds overlap.
    mNextVoice = (mNextVoice + 1) % kVoices;
    StopSound(mNextVoice);
}

bool UIAMBIENT::Play(unsigned int id, int voice)
{
    if (!_globals.IsUISoundEnabled() || voice < 0 || voice >= kVoices || !mVoices[voice].voice)
        return false;
    mVoices[voice].Request(id);
    UpdateAmbientAudioLoad(voice);
    return true;
}

void UIAMBIENT::StopSound(int voice)
{
    if (!_globals.IsUISoundEnabled() || voice < 0 || voice >= kVoices || !mVoices[voice].voice)
        return;
    mVoices[voice].Stop();
}

void UIAMBIENT::Update()
{
    Update(_dt);
}

void UIAMBIENT::Update(float dt)
{
    for (int i = 0; i < kVoices; ++i)
        UpdateAmbientAudioLoad(i);
    // From 4, the fourth Update with no UpdateAmbientSounds in between ends the ambience. After
    // that only InitAmbientSounds can set mActive again.
    if (mKeepAlive != 0 && --mKeepAlive == 0)
        mActive = false;
    if (!mActive || !(mTimer > 0.0f))
        return;
    mTimer -= dt;
    if (mTimer > 0.0f || mSoundCount <= 0 || !mpSounds)
        return;
    // Draw is never negative, so the index stays inside the list. The two redraws below make an
    // immediate repeat rare, not impossible.
    int index = (mLastIndex + Draw()) % mSoundCount;
    for (int tries = 0; tries < 2 && index == mLastIndex; ++tries)
        index = (mLastIndex + Draw()) % mSoundCount;
    mLastIndex = index;
    PlaySound(mpSounds[index]);
    // 5.00 to 9.99 seconds until the next sound.
    mTimer = 5.0f + static_cast<float>(Draw() % 500) / 100.0f;
}

void UIAMBIENT::UpdateAmbientAudioLoad(int voice)
{
    UIVoice& v = mVoices[voice];
    if (!v.Poll())
        return;
    const float scale = static_cast<float>(GetOptionsRecon().sfxVolume) / 100.0f;
    v.leftVolume = scale;
    v.rightVolume = scale;
    // Somewhere between the middle and one side.
    const int r = Draw();
    // One draw sets both amount and side: r = 1001 gives 250, so 0.5, and being odd it quiets the
    // right. At an effects volume of 80 that is 0.8 left and 0.4 right.
    const float side = 0.25f + static_cast<float>(r % 751) / 1000.0f;
    if (r & 1)
        v.rightVolume *= side;
    else
        v.leftVolume *= side;
    v.Start(false);
}

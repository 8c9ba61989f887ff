/*
 * Keeps a table of named sample ids and plays ids on a small set of voices. The records come from
 * one array and move between a free list and a doubly linked used list, which GetSound reorders as
 * names are looked up. A caller turns a name into an id with GetSound and passes the id to
 * PlaySound or PlayLoopSound; both go through Play, and Update starts late samples on later
 * frames.
 */
#include "ui/core/audio/UIAUDIO.h"

#include "engine/console/audio/ENgcAudioSampleManager.h"
#include "game/globals/EGlobal.h"
#include "game/save/OptionsRecon.h"

#include <cstring>

namespace
{

UIAUDIO* gpUIAudio = nullptr;

bool UISoundOn()
{
    return _globals.IsUISoundEnabled();
}

} // namespace

UIAUDIO* UIAUDIO::Instance()
{
    if (!gpUIAudio)
        gpUIAudio = new UIAUDIO;
    return gpUIAudio;
}

UIAUDIO* UIAUDIO::Existing()
{
    return gpUIAudio;
}

void UIAUDIO::Shutdown()
{
    // The UI objects' link is cleared before the delete so that none of them reaches a dead table.
    // A link to some other object is left alone.
    if (gpUIAudio && GetUIObjectAudio() == gpUIAudio)
        SetUIObjectAudio(nullptr);
    delete gpUIAudio;
    gpUIAudio = nullptr;
}

UIAUDIO::UIAUDIO()
{
    mpRecords = new UIAUDIORecord[kRecords];
    for (int i = 0; i < kRecords; ++i)
    {
        mpRecords[i].next = i + 1 < kRecords ? &mpRecords[i + 1] : nullptr;
        mpRecords[i].previous = i > 0 ? &mpRecords[i - 1] : nullptr;
    }
    mpFree = mpRecords;
    for (UIVoice& voice : mVoices)
        voice.Allocate();
}

UIAUDIO::~UIAUDIO()
{
    for (UIVoice& voice : mVoices)
        voice.Free();
    delete[] mpRecords;
}

// Takes a record off the used list and mends both ends. Its own links come back null, so the
// caller must put it on a list at once or the record is lost to the pool.
void UIAUDIO::Unlink(UIAUDIORecord* record)
{
    if (record->previous)
        record->previous->next = record->next;
    else
        mpUsedHead = record->next;
    if (record->next)
        record->next->previous = record->previous;
    else
        mpUsedTail = record->previous;
    record->previous = record->next = nullptr;
}

bool UIAUDIO::InstallEntry(const char* name, unsigned int sampleId, const char* owner)
{
    // Tested before the search for an old entry, so a full table also refuses a name it already
    // holds, and the old entry stays.
    if (!mpFree || !name)
        return false;
    for (UIAUDIORecord* r = mpUsedHead; r; r = r->next)
    {
        if (std::strcmp(r->name, name) == 0)
        {
            Unlink(r);
            r->next = mpFree;
            mpFree = r;
            break;
        }
    }
    UIAUDIORecord* record = mpFree;
    mpFree = record->next;
    record->name = name;
    record->sampleId = sampleId;
    record->owner = owner;
    record->next = nullptr;
    record->previous = mpUsedTail;
    if (mpUsedTail)
        mpUsedTail->next = record;
    else
        mpUsedHead = record;
    mpUsedTail = record;
    return true;
}

bool UIAUDIO::UnInstallAllEntries(const char* owner)
{
    bool removed = false;
    for (UIAUDIORecord* r = mpUsedHead; r;)
    {
        // Read first, because freeing the record points its next into the free list and the walk
        // would go astray.
        UIAUDIORecord* next = r->next;
        if (r->owner == owner)
        {
            Unlink(r);
            r->next = mpFree;
            mpFree = r;
            removed = true;
        }
        r = next;
    }
    return removed;
}

unsigned int UIAUDIO::GetSound(const char* name)
{
    if (!name)
        return 0;
    for (UIAUDIORecord* r = mpUsedHead; r; r = r->next)
    {
        if (std::strcmp(r->name, name) != 0)
            continue;
        // The names a screen plays most are found first.
        if (r != mpUsedHead)
        {
            // With A, B, C in use, asking for C leaves C, A, B. The head is not null here, as r
            // was not the head.
            Unlink(r);
            r->next = mpUsedHead;
            mpUsedHead->previous = r;
            mpUsedHead = r;
        }
        return r->sampleId;
    }
    return 0;
}

void UIAUDIO::PlaySound(unsigned int id)
{
    if (!Play(id, mNextVoice))
        return;
    // The modulus of 4 keeps one-shots off voice 4, the loop's. A refused Play leaves the turn
    // where it was.
    mNextVoice = (mNextVoice + 1) % kOneShotVoices;
    // The voice after this one is emptied now, so that the next sound finds
    // it free.
    StopSound(mNextVoice);
}

void UIAUDIO::PlayLoopSound(unsigned int id)
{
    // Stopping first clears the voice's playing flag; with it still set, Poll would hold the new
    // sample back.
    StopSound(kLoopVoice);
    Play(id, kLoopVoice);
}

bool UIAUDIO::Play(unsigned int id, int voice)
{
    if (!UISoundOn() || !IsVoiceIndexValid(voice) || !mVoices[voice].voice)
        return false;
    mVoices[voice].Request(id);
    UpdateAudioLoad(voice);
    return true;
}

void UIAUDIO::StopSound(int voice)
{
    if (!UISoundOn() || !IsVoiceIndexValid(voice) || !mVoices[voice].voice)
        return;
    mVoices[voice].Stop();
}

void UIAUDIO::Update()
{
    for (int i = 0; i < kVoices; ++i)
        UpdateAudioLoad(i);
}

void UIAUDIO::UpdateAudioLoad(int voice)
{
    UIVoice& v = mVoices[voice];
    if (!v.Poll())
        return;
    const OptionsRecon& options = GetOptionsRecon();
    v.leftVolume = 1.0f;
    v.rightVolume = 1.0f;
    // Both options scale the sound: music at 50 and effects at 80 give 0.5 * 0.8 = 0.4 on each
    // side. They are read only when a sound starts, so a later change leaves a running one as it
    // is.
    for (int percent : {static_cast<int>(options.musicVolume), static_cast<int>(options.sfxVolume)})
    {
        const float scale = static_cast<float>(percent) / 100.0f;
        v.leftVolume *= scale;
        v.rightVolume *= scale;
    }
    v.Start(v.sample->IsLooping());
}

// The audio players run partly in the audio interrupt (and the disc's), so
// their game-side operations hold interrupts off. Calls nest: the first
// disable saves the interrupt state, the last enable restores it. The count
// is kept per host thread: a host wait inside a section (a disc close) gives
// the interrupt lock away for a moment, and another thread's sections must
// not be counted into this one's.
#pragma once

#include "platform/os/OS.h"

class ENgcAudioInterrupts
{
public:
    void Disable()
    {
        bool enabled = OSDisableInterrupts();
        if (tNesting++ == 0)
            tSavedEnabled = enabled;
    }
    void Enable()
    {
        if (--tNesting == 0)
            OSRestoreInterrupts(tSavedEnabled);
    }

private:
    static inline thread_local int tNesting = 0;
    static inline thread_local bool tSavedEnabled = false;
};

class ENgcAudioInterruptsOff
{
public:
    explicit ENgcAudioInterruptsOff(ENgcAudioInterrupts& interrupts) : mInterrupts(interrupts)
    {
        mInterrupts.Disable();
    }
    ~ENgcAudioInterruptsOff() { mInterrupts.Enable(); }
    ENgcAudioInterruptsOff(const ENgcAudioInterruptsOff&) = delete;
    ENgcAudioInterruptsOff& operator=(const ENgcAudioInterruptsOff&) = delete;

private:
    ENgcAudioInterrupts& mInterrupts;
};

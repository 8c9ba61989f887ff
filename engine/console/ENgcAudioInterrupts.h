// The audio players run partly in the audio interrupt (and the disc's), so
// their game-side operations hold interrupts off. Calls nest: the first
// disable saves the interrupt state, the last enable restores it.
#pragma once

#include "platform/os/OS.h"

class ENgcAudioInterrupts
{
public:
    void Disable()
    {
        bool enabled = OSDisableInterrupts();
        // The counter is touched only with interrupts off.
        if (mNesting++ == 0)
            mSavedEnabled = enabled;
    }
    void Enable()
    {
        if (--mNesting == 0)
            OSRestoreInterrupts(mSavedEnabled);
    }

private:
    int mNesting = 0;
    bool mSavedEnabled = false;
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

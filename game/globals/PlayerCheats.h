// The player cheats' capture: it watches player 0's button presses, keeps
// the last six that belong to a cheat and toggles each cheat whose button
// sequence they end with. The sequences themselves are the globals'.
#pragma once

#include "engine/core/EClock.h"

#include <cstdint>

class EController;

class PlayerCheats
{
public:
    static constexpr int kRingSize = 6;
    // A second or more between two presses forgets the earlier ones.
    static constexpr float kForgetAfterMs = 1000.0f;

    // The clock the pauses are measured with; started by the system load.
    void StartClock() { mClock.Start(); }
    // This frame's presses on the controller; true when a cheat was toggled.
    bool Capture(EController* controller);

    // Adds 1 to the index, wrapping 6 to 0, and answers it.
    static int GetNextIndex(int& index);
    static bool IsSingleButton(unsigned short mask);
    void PurgeBtnMemory();
    unsigned short CreateBtnMask() const;

    int GetWriteIndex() const { return mWriteIndex; }
    unsigned short GetSlot(int slot) const { return slot >= 0 && slot < kRingSize ? mPresses[slot] : 0; }

private:
    // Whether the cheat's sequence is entered in the ring from `start` on.
    bool Matches(int cheat, int start) const;

    EClock mClock;
    float mLastPressMs = 0.0f;
    int mWriteIndex = 0;
    bool mPurgePending = false;
    unsigned short mPresses[kRingSize] = {};
};

extern PlayerCheats g_playerCheats;

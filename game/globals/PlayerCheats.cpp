/*
 * Turns single button presses into cheat toggles. Capture stores an accepted press in the ring,
 * joins the ring into one mask to rule out cheats cheaply, and then compares the remaining
 * sequences with the ring from each start slot. A rejected press or a long pause only marks the
 * ring for purging; the next accepted press empties it before being stored.
 */
#include "game/globals/PlayerCheats.h"

#include "engine/console/input/EController.h"
#include "game/globals/EGlobal.h"

#include <bit>

PlayerCheats g_playerCheats;

int PlayerCheats::GetNextIndex(int& index)
{
    index = index + 1 >= kRingSize ? 0 : index + 1;
    return index;
}

bool PlayerCheats::IsSingleButton(unsigned short mask)
{
    return std::popcount(mask) == 1;
}

void PlayerCheats::PurgeBtnMemory()
{
    mPurgePending = false;
    mWriteIndex = 0;
    for (unsigned short& slot : mPresses)
        slot = 0;
}

unsigned short PlayerCheats::CreateBtnMask() const
{
    unsigned short mask = 0;
    for (unsigned short slot : mPresses)
        mask = static_cast<unsigned short>(mask | slot);
    return mask;
}

bool PlayerCheats::Matches(int cheat, int start) const
{
    // Zero both ends a sequence and marks an empty slot, so an empty start slot or a cheat without
    // a sequence never matches.
    if (mPresses[start] == 0 || _globals.GetPlayerCheatsSequence(cheat, 0) == 0)
        return false;
    int slot = start;
    for (int step = 0; step < kRingSize; ++step)
    {
        const unsigned short code = _globals.GetPlayerCheatsSequence(cheat, step);
        if (code == 0)
            return true;
        if (mPresses[slot] != code)
            return false;
        GetNextIndex(slot);
    }
    // A sequence of six codes has no closing zero; reaching this point means that all six slots
    // agreed.
    return true;
}

bool PlayerCheats::Capture(EController* controller)
{
    if (!controller)
        return false;
    const auto pressed = static_cast<unsigned short>(controller->GetBtnPressedMask(kNoFilter) & 0xFFFFu);
    // Several buttons at once, or one of no cheat, spoil what was entered.
    if (!IsSingleButton(pressed) || (pressed & _globals.GetAllPlayerCheatsMask()) == 0)
    {
        mPurgePending = true;
        return false;
    }
    const float now = (_pClockMan ? _pClockMan->GetSec(&mClock) : 0.0f) * 1000.0f;
    // After an accepted press at 5000 ms, one at 5999 continues the entry and one at 6000 begins a
    // new one.
    if (now >= mLastPressMs + kForgetAfterMs)
        mPurgePending = true;
    mLastPressMs = now;
    if (mPurgePending)
        PurgeBtnMemory();
    mPresses[mWriteIndex] = pressed;
    const unsigned short combined = CreateBtnMask();
    bool toggled = false;
    for (int cheat = 0; cheat < EGlobal::kPlayerCheatCount; ++cheat)
    {
        const unsigned short mask = _globals.GetPlayerCheatsMask(cheat);
        // The cheat's buttons must all be in the ring, in whatever order: mask 0x30 fails against
        // 0x10 but passes against 0x70.
        if ((mask & combined) != mask)
            continue;
        // Every start slot, the newest first, going round the ring.
        int start = mWriteIndex;
        for (int tried = 0; tried < kRingSize; ++tried, GetNextIndex(start))
        {
            if (Matches(cheat, start))
            {
                _globals.TogglePlayerCheat(cheat);
                toggled = true;
            }
        }
    }
    if (toggled)
    {
        // Emptied so that the next press cannot complete the same entry again.
        PurgeBtnMemory();
        return true;
    }
    GetNextIndex(mWriteIndex);
    return false;
}

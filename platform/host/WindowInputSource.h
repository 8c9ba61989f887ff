// The remote a window's keyboard and mouse stand for (--window without a
// script): remote 0 with its nunchuk attached, as the game asks of a
// player, holding the buttons the window has down and pointing where the
// mouse is. The other remotes and every pad are absent. The window's thread
// sets the state; the game's reads take it. A button's press or release
// that a read would miss (a tap between two frames) waits for the next read,
// so that each read shows one more change of it.
#pragma once

#include "platform/host/InputSource.h"

#include <cstdint>
#include <mutex>

class WindowInputSource : public InputSource
{
public:
    // A remote button (WPAD_BUTTON_*) held or let go.
    void SetButton(std::uint32_t button, bool down);
    // The pointer at x, y (-1..1 across the screen), or off the screen.
    void SetPointer(float x, float y, bool onScreen);
    // The nunchuk's stick, -1..1 on each axis.
    void SetStick(float x, float y);

    bool ReadRemote(std::int32_t channel, KPADStatus& state) override;
    void DisconnectRemote(std::int32_t channel) override;
    void ReadPad(std::int32_t channel, PADStatus& state) override;

private:
    std::mutex mMutex;
    KPADStatus mState = [] {
        KPADStatus state;
        state.devType = WPAD_DEV_NUNCHUK;
        return state;
    }();
    // The buttons as the last read gave them, and those that went down or
    // up since.
    std::uint32_t mReported = 0;
    std::uint32_t mPressed = 0;
    std::uint32_t mReleased = 0;
    // Switched off by the program: off until the player next does something.
    bool mOff = false;
};

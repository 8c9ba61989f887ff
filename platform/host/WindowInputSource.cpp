#include "platform/host/WindowInputSource.h"

void WindowInputSource::SetButton(std::uint32_t button, bool down)
{
    std::lock_guard lock(mMutex);
    mState.hold = down ? mState.hold | button : mState.hold & ~button;
    (down ? mPressed : mReleased) |= button;
    mOff = false;
}

void WindowInputSource::SetPointer(float x, float y, bool onScreen)
{
    std::lock_guard lock(mMutex);
    mState.posX = x;
    mState.posY = y;
    mState.dpdValid = onScreen ? 1 : 0;
    mOff = false;
}

void WindowInputSource::SetStick(float x, float y)
{
    std::lock_guard lock(mMutex);
    mState.stickX = x;
    mState.stickY = y;
    mOff = false;
}

bool WindowInputSource::ReadRemote(std::int32_t channel, KPADStatus& state)
{
    std::lock_guard lock(mMutex);
    if (channel != 0)
        return false;
    if (mOff)
    {
        // The reader forgets what was held while the remote is off.
        mReported = mPressed = mReleased = 0;
        return false;
    }
    // A button held at the last read shows up once it went up since, even
    // if it is down again (then the read after shows it down); one not held
    // shows down once it went down since, even if it is up again.
    const std::uint32_t stillHeld = mReported & mState.hold & ~mReleased;
    const std::uint32_t newlyHeld = ~mReported & (mState.hold | mPressed);
    mReported = stillHeld | newlyHeld;
    mPressed = mReleased = 0;
    state = mState;
    state.hold = mReported;
    return true;
}

void WindowInputSource::DisconnectRemote(std::int32_t channel)
{
    std::lock_guard lock(mMutex);
    if (channel == 0)
        mOff = true;
}

void WindowInputSource::ReadPad(std::int32_t, PADStatus& state)
{
    state = PADStatus{};
}

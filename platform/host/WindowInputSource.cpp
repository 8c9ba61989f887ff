#include "platform/host/WindowInputSource.h"

void WindowInputSource::SetButton(std::uint32_t button, bool down)
{
    std::lock_guard lock(mMutex);
    mState.hold = down ? mState.hold | button : mState.hold & ~button;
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
    if (channel != 0 || mOff)
        return false;
    state = mState;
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

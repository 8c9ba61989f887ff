/*
 * Keeps a hold flag whose second claim fails until a release, and publishes the global keyboard
 * through _pKeyboard for as long as that object lives.
 */
#include "engine/console/input/EKeyboard.h"

EKeyboard* _pKeyboard = nullptr;
ENgcKeyboard _ngcKeyboard;

EKeyboard::~EKeyboard() = default;

bool EKeyboard::HoldKeyboard()
{
    if (mHeld)
        return false;
    mHeld = true;
    return true;
}

bool EKeyboard::ReleaseKeyboard()
{
    if (!mHeld)
        return false;
    mHeld = false;
    return true;
}

ENgcKeyboard::ENgcKeyboard()
{
    _pKeyboard = this;
}

ENgcKeyboard::~ENgcKeyboard()
{
    if (_pKeyboard == this)
        _pKeyboard = nullptr;
}

/*
 * Holds the pointer's position, look and visibility, and passes changes of look and visibility to
 * the movie. Visibility comes from a stack of requests in which a handle is simply the slot
 * number, so slots never shift and a dropped request in the middle leaves a hole. Each add or drop
 * ends in ShowTop, which applies the top slot. The setters return early on an unchanged value,
 * which spares the movie repeated calls.
 */
#include "ui/core/base/CURTarget.h"

#include "engine/console/input/EControllerManager.h"
#include "foundation/text/Printf.h"

#include <algorithm>

namespace
{

CURTarget* gpCursor = nullptr;

} // namespace

CURTarget* CURTarget::Instance()
{
    if (!gpCursor)
        gpCursor = new CURTarget;
    return gpCursor;
}

void CURTarget::Shutdown()
{
    delete gpCursor;
    gpCursor = nullptr;
}

void CURTarget::Call(const char* function, const char* argument)
{
    const char* const arguments[1] = {argument};
    VurViewer_CallFunction(function, nullptr, nullptr, 1, arguments);
}

void CURTarget::SetPosition(int x, int y)
{
    mX = x;
    mY = y;
    ClampCursor();
}

void CURTarget::SetClampRect(int minX, int maxX, int minY, int maxY)
{
    // Only stores the bounds; ClampCursor applies them. Each minimum must not exceed its maximum,
    // as std::clamp requires.
    mMinX = minX;
    mMaxX = maxX;
    mMinY = minY;
    mMaxY = maxY;
}

void CURTarget::ClampCursor()
{
    if (!mClamp || (mX == mLastX && mY == mLastY))
        return;
    if (mX < mMinX || mX > mMaxX || mY < mMinY || mY > mMaxY)
    {
        mX = std::clamp(mX, mMinX, mMaxX);
        mY = std::clamp(mY, mMinY, mMaxY);
    }
    // The held position is remembered, not the raw one: with a maximum of 640, x = 700 is stored
    // as 640, and another 700 differs from it and is clamped again.
    mLastX = mX;
    mLastY = mY;
}

int CURTarget::Push(bool visible, const char* owner)
{
    // A full stack takes nothing: handing out the top's handle would give
    // this owner another's request, whose drop would then remove the wrong
    // one.
    if (mTop + 1 >= kStackSize)
        return 0;
    ++mTop;
    mStack[mTop] = CursorStackItem{mTop, visible, owner};
    return mTop;
}

int CURTarget::DoAddRemoveFromStack(bool visible, int handle, const char* owner)
{
    if (handle == 0)
        return Push(visible, owner);
    if (handle < 0 || handle >= kStackSize)
        return 0;
    CursorStackItem& entry = mStack[handle];
    if (entry.visible != visible)
    {
        // The opposite request drops this one.
        entry = CursorStackItem{};
        // Holes under the top go with it. With slots 1, 2 and 3 taken, dropping 2 leaves the top
        // at 3; dropping 3 then brings it down to 1. Slot 0 has index 0 too, so the walk needs its
        // mTop > 0 test.
        if (handle == mTop)
            while (mTop > 0 && mStack[mTop].index == 0)
                --mTop;
        return 0;
    }
    if (handle == mTop)
        return handle;
    // A lower request asked again moves to the top; on a full stack it
    // stays where it is.
    if (mTop + 1 >= kStackSize)
        return handle;
    // Asking again for slot 1 while the top is 2 empties slot 1 and returns handle 3, so the
    // caller must keep the new handle.
    entry = CursorStackItem{};
    return Push(visible, owner);
}

void CURTarget::ShowTop()
{
    SetVisible(mStack[mTop].visible);
    SetCursorHighlight(false);
}

// If the handle holds a hide request, this call just drops it and sets the handle to 0; no show
// request is pushed. DelVisibilityRef mirrors this.
void CURTarget::AddVisibilityRef(int& handle, const char* owner)
{
    handle = DoAddRemoveFromStack(true, handle, owner);
    ShowTop();
}

void CURTarget::DelVisibilityRef(int& handle, const char* owner)
{
    handle = DoAddRemoveFromStack(false, handle, owner);
    ShowTop();
}

void CURTarget::SetVisible(bool on)
{
    if (on == mVisible)
        return;
    mVisible = on;
    if (_pCtrlMan)
        _pCtrlMan->ToggleDPD(on);
    Call("cursorVisible", on ? "1" : "0");
}

void CURTarget::SetCursorState(int state)
{
    if (state == mState)
        return;
    mState = state;
    UpdateFlashCursor();
}

void CURTarget::SetCursorHighlight(bool on)
{
    if (on == mHighlight)
        return;
    mHighlight = on;
    UpdateFlashCursor();
}

void CURTarget::SetCursorAlpha(int percent)
{
    if (percent == mAlpha)
        return;
    mAlpha = percent;
    UpdateFlashCursor();
}

// Other states take two frames each, plain then highlighted: state 2 gives 3 and 4, state 3 gives
// 5 and 6. State 11 ignores the highlight, as its second frame would be 22, the one state 12 uses.
int CURTarget::CursorFrame(int state, bool highlight)
{
    switch (state)
    {
    case 0:
        return highlight ? 1 : 0;
    case 1:
        return 2;
    case 11:
        return 21;
    case 12:
        return 22;
    default:
        return 2 * state - 1 + (highlight ? 1 : 0);
    }
}

void CURTarget::UpdateFlashCursor()
{
    char text[16];
    Snprintf(text, sizeof(text), "%d", CursorFrame(mState, mHighlight));
    Call("cursorHilite", text);
    Snprintf(text, sizeof(text), "%d", mAlpha);
    Call("cursorSetAlpha", text);
}

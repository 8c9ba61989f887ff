// The pointer cursor the root movie draws above the screens: its position
// (held inside a rectangle when asked), its look, and a stack of requests to
// show or hide it, so that several screens and tools can each ask and the
// latest request wins.
#pragma once

#include "ui/core/base/UIObjectBase.h"

class CURTarget : public UIObjectBase
{
public:
    static constexpr const char* kName = "CURTarget";
    static constexpr int kStackSize = 30;
    static constexpr int kAlphaLow = 35;
    static constexpr int kAlphaMax = 100;

    enum CursorState : int
    {
        kCursorPointer = 0,
    };

    // One request; entry 0 of the stack is the empty base, so that the
    // cursor hides when nobody asks for it.
    struct CursorStackItem
    {
        int index = 0; // 0: empty
        bool visible = false;
        const char* owner = nullptr;
    };

    // Made on first request; Shutdown (at the game's reset) destroys it.
    static CURTarget* Instance();
    static void Shutdown();

    CURTarget() { SetName(kName); }
    ~CURTarget() override = default;
    CURTarget(const CURTarget&) = delete;
    CURTarget& operator=(const CURTarget&) = delete;

    void SetPosition(int x, int y);
    void ClampCursor();
    void SetClamp(bool on) { mClamp = on; }
    void SetClampRect(int minX, int maxX, int minY, int maxY);
    int GetX() const { return mX; }
    int GetY() const { return mY; }

    // Push or drop a show (Add) or hide (Del) request. The caller keeps the
    // handle between calls, 0 while it holds none; afterwards the cursor
    // shows as the top request says, unhighlighted.
    void AddVisibilityRef(int& handle, const char* owner);
    void DelVisibilityRef(int& handle, const char* owner);
    void SetVisible(bool on);
    bool IsVisible() const { return mVisible; }

    void SetCursorState(int state);
    void SetCursorHighlight(bool on);
    void SetCursorAlpha(int percent);
    void SetCursorAlpha_Low() { SetCursorAlpha(kAlphaLow); }
    void SetCursorAlpha_Max() { SetCursorAlpha(kAlphaMax); }
    bool GetCursorHighlight() const { return mHighlight; }
    int GetCursorState() const { return mState; }
    int GetCursorAlpha() const { return mAlpha; }
    void UpdateFlashCursor();

    // The movie's frame of the cursor's look.
    static int CursorFrame(int state, bool highlight);

    int GetTop() const { return mTop; }
    const CursorStackItem& GetStackItem(int i) const { return mStack[i]; }

private:
    int DoAddRemoveFromStack(bool visible, int handle, const char* owner);
    int Push(bool visible, const char* owner);
    void ShowTop();
    // The root movie's function with one text argument.
    void Call(const char* function, const char* argument);

    bool mVisible = false;
    int mX = 0;
    int mY = 0;
    int mLastX = 0;
    int mLastY = 0;
    int mMinX = 0;
    int mMaxX = 640;
    int mMinY = 0;
    int mMaxY = 448;
    int mAlpha = kAlphaMax;
    int mState = kCursorPointer;
    bool mHighlight = false;
    bool mClamp = false;
    int mTop = 0;
    CursorStackItem mStack[kStackSize];
};

// The screen cursor, in pixels, driven by the remote's pointer or, when the
// pointer is away or still, by the stick; slowed near the screen edges, and
// handing back how far the view should pan there.
#pragma once

#include "foundation/math/EVector.h"

namespace InteractorModule
{

class CursorMovementTracker
{
public:
    static constexpr float kMaxSpeed = 400.0f;
    static constexpr float kAcceleration = 800.0f;
    static constexpr int kEdgeWidth = 20;
    // A pointer unchanged for more updates than this hands over to the stick.
    static constexpr int kPointerIdleUpdates = 30;
    // The most a cursor moves in one update, each way.
    static constexpr int kMaxStep = 50;

    CursorMovementTracker(int left, int right, int top, int bottom);

    void SetCursor(int x, int y)
    {
        cursorX_ = x;
        cursorY_ = y;
    }
    void Reset() { speed_ = 0.0f; }
    void GetCutoffs(int& left, int& right, int& top, int& bottom) const;
    // The screens' keyboards narrow the band.
    void SetEdgeWidth(int width) { edgeWidth_ = width; }
    void SetCutoffs(int left, int right, int top, int bottom);

    // Once a frame, over the frame time.
    void Update(const EVec2& stick, EVec2& arrowOut, EVec2& edgePanOut, bool rotating, const EVec2& pointer);

    int GetCursorX() const { return cursorX_; }
    int GetCursorY() const { return cursorY_; }
    int GetCentreX() const { return centreX_; }
    int GetCentreY() const { return centreY_; }
    float GetSpeed() const { return speed_; }
    float GetEdgeInfluence() const { return edgeInfluence_; }
    int GetEdgeWidth() const { return edgeWidth_; }

    // 0 at edgeWidth pixels inside the edge, 1 on it and beyond.
    static float GetEdgeInfluence(float inner, float edge, float position);
    float GetTotalBorderInfluence(float x, float y, EVec2* directionOut) const;

private:
    bool UseControllerCursorPosInsteadOfJoystick();
    void UpdateCursorPositionFromJoystick(float dt);
    void UpdateCursorPositionFromControllerCursor();
    void UpdateCurrentFuzzyEdgeInfluence(int dx, int dy);
    void Centre();

    float maxSpeed_ = kMaxSpeed;
    float edgeInfluence_ = 0.0f;
    float speed_ = 0.0f;
    int edgeWidth_ = kEdgeWidth;
    int leftCutoff_ = 0;
    int rightCutoff_ = 0;
    int topCutoff_ = 0;
    int bottomCutoff_ = 0;
    int centreX_ = 0;
    int centreY_ = 0;
    int cursorX_ = 0;
    int cursorY_ = 0;
    bool rotating_ = false;
    EVec2 stick_;
    EVec2 pointer_;
    EVec2 lastPointer_;
    int unchangedPointerCount_ = 0;
};

} // namespace InteractorModule

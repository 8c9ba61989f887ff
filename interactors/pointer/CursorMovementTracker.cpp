/*
 * Turns the pointer or stick reading of each frame into a cursor position in pixels and a pan
 * vector for the view. Update stores its inputs first, picks the source, lets that source's helper
 * move the cursor, then publishes the result to the host. Both helpers measure the edge influence
 * at the old position before they move, and Update scales the pan by that same influence, so near
 * an edge the stick's cursor slows as the pan grows.
 */
#include "interactors/pointer/CursorMovementTracker.h"

#include "engine/core/EEngine.h"
#include "interactors/core/InteractorHost.h"

#include <algorithm>
#include <cmath>

namespace InteractorModule
{

namespace
{

int Step(float move)
{
    // The cast drops the fraction towards zero before the clamp: 3.7 gives 3, -3.7 gives -3 and
    // 72.4 gives 50.
    const int step = static_cast<int>(move);
    return std::clamp(step, -CursorMovementTracker::kMaxStep, CursorMovementTracker::kMaxStep);
}

EVec2 Normalised(float x, float y)
{
    const float length = std::sqrt(x * x + y * y);
    return length > 0.0f ? EVec2(x / length, y / length) : EVec2(0.0f, 0.0f);
}

} // namespace

CursorMovementTracker::CursorMovementTracker(int left, int right, int top, int bottom)
{
    SetCutoffs(left, right, top, bottom);
    GetInteractorHost().SetCursorPosition(cursorX_, cursorY_);
}

void CursorMovementTracker::SetCutoffs(int left, int right, int top, int bottom)
{
    const int offset = GetInteractorHost().GetWideScreenOffset();
    // The offset widens both sides equally, so the centre stays put: 0 and 640 with an offset of
    // 120 become -120 and 760, still centred on 320.
    leftCutoff_ = left - offset;
    rightCutoff_ = right + offset;
    topCutoff_ = top;
    bottomCutoff_ = bottom;
    Centre();
}

void CursorMovementTracker::Centre()
{
    centreX_ =
        static_cast<int>(static_cast<float>(leftCutoff_) + 0.5f * static_cast<float>(rightCutoff_ - leftCutoff_));
    centreY_ = static_cast<int>(static_cast<float>(topCutoff_) + 0.5f * static_cast<float>(bottomCutoff_ - topCutoff_));
}

void CursorMovementTracker::GetCutoffs(int& left, int& right, int& top, int& bottom) const
{
    left = leftCutoff_;
    right = rightCutoff_;
    top = topCutoff_;
    bottom = bottomCutoff_;
}

void CursorMovementTracker::Update(const EVec2& stick, EVec2& arrowOut, EVec2& edgePanOut, bool rotating,
                                   const EVec2& pointer)
{
    static const int useStickPanning = 1;
    InteractorHost& host = GetInteractorHost();
    stick_ = stick;
    pointer_ = pointer;
    rotating_ = rotating;
    const bool fromPointer = UseControllerCursorPosInsteadOfJoystick();
    if (fromPointer)
        UpdateCursorPositionFromControllerCursor();
    else
        UpdateCursorPositionFromJoystick(_dt);
    host.SetCursorPosition(cursorX_, cursorY_);
    arrowOut = EVec2(static_cast<float>(cursorX_), static_cast<float>(cursorY_));
    host.UpdateCursorAlpha();
    const bool wide = host.IsWideScreen();
    // Only the copy handed out is held to the screen; cursorX_, cursorY_ and the position given to
    // the host stay unclamped.
    arrowOut.x = std::clamp(arrowOut.x, wide ? -120.0f : 0.0f, wide ? 760.0f : 640.0f);
    arrowOut.y = std::clamp(arrowOut.y, 0.0f, 435.0f);
    if (fromPointer)
    {
        // The pointer's y grows downwards and the stick's upwards, hence the negated y wherever
        // the pointer does the panning.
        if (useStickPanning == 1 && !host.IsDebugOptionOn("enable_DPD_Panning"))
            edgePanOut = stick;
        else if (rotating)
            edgePanOut = EVec2(pointer.x, -pointer.y);
        else
            edgePanOut = EVec2(pointer.x * edgeInfluence_, -pointer.y * edgeInfluence_);
    }
    else
    {
        edgePanOut = rotating ? stick : EVec2(stick.x * edgeInfluence_, stick.y * edgeInfluence_);
    }
}

bool CursorMovementTracker::UseControllerCursorPosInsteadOfJoystick()
{
    if (GetInteractorHost().IsDebugOptionOn("stop_reading_DPD"))
        return false;
    if (pointer_.x == lastPointer_.x && pointer_.y == lastPointer_.y)
    {
        // The test comes before the count, so 31 unchanged updates still use the pointer and the
        // 32nd gives way to the stick.
        if (unchangedPointerCount_ > kPointerIdleUpdates)
            return false;
        ++unchangedPointerCount_;
    }
    else
    {
        unchangedPointerCount_ = 0;
        lastPointer_ = pointer_;
    }
    // An x of exactly zero counts as no pointer, whatever y holds.
    return pointer_.x != 0.0f;
}

void CursorMovementTracker::UpdateCursorPositionFromJoystick(float dt)
{
    if (rotating_)
        return;
    dt = std::max(dt, 0.0f);
    speed_ = std::max(speed_, 0.0f);
    const float magnitude = std::sqrt(stick_.x * stick_.x + stick_.y * stick_.y);
    const float target = maxSpeed_ * std::min(magnitude, 1.0f);
    // The move uses the speed half-way through the frame: from rest with a full stick and dt 0.1,
    // v is 40, the move 4 pixels and the stored speed 80. A released stick makes the target zero,
    // so the speed drops to zero at once.
    const float v = std::min(speed_ + 0.5f * kAcceleration * dt, target);
    speed_ = std::min(speed_ + kAcceleration * dt, target);
    const int dx = Step(stick_.x * v * dt);
    const int dy = Step(stick_.y * v * dt);
    UpdateCurrentFuzzyEdgeInfluence(dx, dy);
    cursorX_ += static_cast<int>(static_cast<float>(dx) * (1.0f - edgeInfluence_));
    cursorY_ -= static_cast<int>(static_cast<float>(dy) * (1.0f - edgeInfluence_));
}

void CursorMovementTracker::UpdateCursorPositionFromControllerCursor()
{
    const float newX = static_cast<float>(centreX_) + pointer_.x * static_cast<float>(centreX_);
    const float newY = static_cast<float>(centreY_) + pointer_.y * static_cast<float>(centreY_);
    // These steps only give the edge influence a direction; the cursor itself jumps to the
    // pointer, without the step limit or the slowing.
    const int dx = Step(newX - static_cast<float>(cursorX_));
    const int dy = Step(static_cast<float>(cursorY_) - newY);
    UpdateCurrentFuzzyEdgeInfluence(dx, dy);
    cursorX_ = static_cast<int>(newX);
    cursorY_ = static_cast<int>(newY);
}

float CursorMovementTracker::GetEdgeInfluence(float inner, float edge, float position)
{
    if (edge == inner)
        return position == edge ? 1.0f : 0.0f;
    // Numerator and denominator change sign together, so one formula serves all four edges: with
    // the left edge at 0 and a band of 20, x = 5 gives (5 - 20) / (0 - 20) = 0.75.
    return std::clamp((position - inner) / (edge - inner), 0.0f, 1.0f);
}

float CursorMovementTracker::GetTotalBorderInfluence(float x, float y, EVec2* directionOut) const
{
    const auto band = static_cast<float>(edgeWidth_);
    const auto left = static_cast<float>(leftCutoff_);
    const auto right = static_cast<float>(rightCutoff_);
    const auto top = static_cast<float>(topCutoff_);
    const auto bottom = static_cast<float>(bottomCutoff_);
    const float l = GetEdgeInfluence(left + band, left, x);
    const float r = GetEdgeInfluence(right - band, right, x);
    const float t = GetEdgeInfluence(top + band, top, y);
    const float b = GetEdgeInfluence(bottom - band, bottom, y);
    if (directionOut)
        *directionOut = Normalised(r - l, b - t);
    return std::max(std::max(l, r), std::max(t, b));
}

void CursorMovementTracker::UpdateCurrentFuzzyEdgeInfluence(int dx, int dy)
{
    EVec2 direction;
    const float total = GetTotalBorderInfluence(static_cast<float>(cursorX_), static_cast<float>(cursorY_), &direction);
    const EVec2 move = Normalised(static_cast<float>(dx), static_cast<float>(-dy));
    // Only movement towards the edge counts. Heading straight at it where the total is 0.75 gives
    // 0.75; moving along it or away gives 0, so the cursor leaves the band at full speed.
    edgeInfluence_ = std::max(0.0f, direction.x * move.x + direction.y * move.y) * total;
}

} // namespace InteractorModule

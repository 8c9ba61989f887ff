/*
 * Turns a pointer position into menu movement in two ways. For a vertical list, the pointer's
 * height is sorted into equal bands, across a fixed box or across a range learnt from earlier
 * positions, and a change of band can be queued on the host as a menu press. For a grid, keys
 * parsed from text are tested against the cursor, and a movie function or a handler hears which
 * one was entered. Both remember their last result and report only changes. The learnt range is
 * static, so lists without a box share it until it is reset.
 */
#include "interactors/pointer/PointerMenus.h"

#include "engine/console/input/EController.h"
#include "foundation/text/Printf.h"
#include "foundation/text/Sscanf.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/pointer/CursorMovementTracker.h"

#include <algorithm>
#include <cstring>

namespace InteractorModule
{

// Equal limits make an empty range that selects nothing. A pointer more than kControllerPadding
// away from 0 opens it.
float PointerToMenuInteractor::m_TopCursorLimit = 0.0f;
float PointerToMenuInteractor::m_BottomCursorLimit = 0.0f;

namespace
{

// The entry of a band of `count` from `from` to `to`; false without a band.
bool Band(float from, float to, float y, unsigned int count, unsigned int& entry)
{
    const float band = (to - from) / static_cast<float>(count);
    // The negated test turns away NaN as well as an empty or reversed range. The count must be at
    // least 1, or count - 1 would wrap; CheckForPointerDpadEmulation refuses 0 first.
    if (!(band > 0.0f))
        return false;
    const float at = (y - from) / band;
    const auto last = static_cast<float>(count - 1);
    // From 0 to 1 with 4 entries, y = 0.6 gives 0.6 / 0.25 = 2.4 and so entry 2, while y = 1 gives
    // 4 and is held at 3. Clamping comes before the cast because a negative float has no unsigned
    // value.
    entry = static_cast<unsigned int>(std::clamp(at, 0.0f, last));
    return true;
}

} // namespace

void PointerToMenuInteractor::SetBoundingBox(float minX, float minY, float maxX, float maxY)
{
    boxMinX_ = minX;
    boxMinY_ = minY;
    boxMaxX_ = maxX;
    boxMaxY_ = maxY;
}

void PointerToMenuInteractor::SetBoundingBox_Int(const CursorMovementTracker& tracker, int x0, int y0, int x1, int y1)
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    tracker.GetCutoffs(left, right, top, bottom);
    const float centreX = static_cast<float>(left) + 0.5f * static_cast<float>(right - left);
    const float centreY = static_cast<float>(top) + 0.5f * static_cast<float>(bottom - top);
    // Dividing by the centre maps pixel 0 to -1 and the centre to 0: with cutoffs 0 and 640, pixel
    // 480 becomes (480 - 320) / 320 = 0.5.
    const auto unitX = [centreX](int x) { return (static_cast<float>(x) - centreX) / centreX; };
    const auto unitY = [centreY](int y) { return (static_cast<float>(y) - centreY) / centreY; };
    SetBoundingBox(unitX(x0), unitY(y0), unitX(x1), unitY(y1));
}

bool PointerToMenuInteractor::InBoundingBox(const EVec2& p) const
{
    return boxMinX_ <= p.x && p.x <= boxMaxX_ && boxMinY_ <= p.y && p.y <= boxMaxY_;
}

bool PointerToMenuInteractor::UsingValidBoundingBox() const
{
    // The default box, all zeros, counts as none and sends the menu to the learnt limits.
    return boxMinX_ != boxMaxX_ && boxMinY_ != boxMaxY_;
}

void PointerToMenuInteractor::ResetCursorLimits()
{
    m_TopCursorLimit = 0.0f;
    m_BottomCursorLimit = 0.0f;
}

bool PointerToMenuInteractor::CheckForPointerDpadEmulation(const EController& controller, unsigned int count,
                                                           unsigned int& indexOut, bool reverse, bool outsideGoesToEnd)
{
    EVec2 pointer;
    controller.GetControllerCursorPosition(&pointer);
    return CheckForPointerDpadEmulation(pointer, count, indexOut, reverse, outsideGoesToEnd);
}

bool PointerToMenuInteractor::CheckForPointerDpadEmulation(const EVec2& p, unsigned int count, unsigned int& indexOut,
                                                           bool reverse, bool outsideGoesToEnd)
{
    // A pointer at exactly (0, 0) leaves before the limits are touched, so an absent pointer
    // teaches them nothing.
    if (count == 0 || (p.x == 0.0f && p.y == 0.0f) || GetInteractorHost().IsDebugOptionOn("stop_reading_DPD"))
        return false;
    unsigned int entry = 0;
    if (UsingValidBoundingBox())
    {
        if (InBoundingBox(p))
        {
            // A box of no height has no bands: it selects nothing.
            unsigned int i = 0;
            if (!Band(boxMinY_, boxMaxY_, p.y, count, i))
                return false;
            entry = reverse ? count - 1 - i : i;
        }
        else if (outsideGoesToEnd)
            entry = count;
        else
            return false;
    }
    else
    {
        const float top = m_TopCursorLimit;
        // Each limit stays kControllerPadding short of the furthest pointer seen, so the end
        // entries can be reached without repeating that extreme. With both limits at 0, y = -0.8
        // moves this one to -0.6. The other limit is considered only when this one did not move.
        m_TopCursorLimit = std::min(m_TopCursorLimit, p.y + kControllerPadding);
        if (m_TopCursorLimit == top)
            m_BottomCursorLimit = std::max(m_BottomCursorLimit, p.y - kControllerPadding);
        unsigned int i = 0;
        if (!Band(m_TopCursorLimit, m_BottomCursorLimit, p.y, count, i))
            return false;
        // Without a box the order is reversed, whatever the reverse argument says: the band at the
        // smallest y is the last entry.
        entry = count - 1 - i;
    }
    // On an unchanged entry indexOut is left as the caller set it. The value count, given for a
    // pointer outside the box, is remembered like any other entry.
    if (entry == lastIndex_)
        return false;
    lastIndex_ = entry;
    indexOut = entry;
    return true;
}

bool PointerToMenuInteractor::DoPointerDpadEmulation(const EVec2& pointer, unsigned int count, unsigned int current,
                                                     int queueArgument)
{
    unsigned int entry = current;
    // The box is used unreversed and a pointer outside it is ignored, so with a box the entry
    // stays below count.
    if (!CheckForPointerDpadEmulation(pointer, count, entry, false, false))
        return false;
    InteractorHost& host = GetInteractorHost();
    // One press is queued per change of band, however many entries lie between: from current 0 to
    // entry 3 is a single press.
    if (entry < current)
        host.QueueMenuPress(true, queueArgument);
    else if (entry > current)
        host.QueueMenuPress(false, queueArgument);
    // The pointer has come to the entry the menu already shows. lastIndex_ has been updated, but
    // there is no press and no rumble.
    if (entry == current)
        return false;
    host.RumbleMenuStep();
    return true;
}

PointerToGridInteractor::PointerToGridInteractor(int capacity, const char* selectFunction,
                                                 GridInteractorResponseHandler* handler, const char* deselectFunction)
    : keys_(new MenuItemPosition[static_cast<std::size_t>(std::max(capacity, 0))]()), capacity_(std::max(capacity, 0)),
      selectFunction_(selectFunction), handler_(handler), deselectFunction_(deselectFunction)
{
}

bool PointerToGridInteractor::AddKey(const char* text)
{
    // A full grid or a null text is refused and nothing is stored.
    if (keyCount_ < 0 || keyCount_ >= capacity_ || !text)
        return false;
    int numbers[6] = {};
    const char* at = text;
    for (int n = 0; n < 6; ++n)
    {
        const char* end = at;
        numbers[n] = local_atoi(at, &end);
        // Searching for the colon from where the number ended skips stray characters between them.
        // "10:20:1:2" stops after the fourth number, leaving width and height 0, so that key takes
        // the common cell size.
        const char* colon = std::strchr(end, ':');
        if (!colon)
            break;
        at = colon + 1;
    }
    MenuItemPosition& key = keys_[static_cast<std::size_t>(keyCount_)];
    key.x = numbers[0];
    key.y = numbers[1];
    key.column = numbers[2];
    key.row = numbers[3];
    key.width = numbers[4];
    key.height = numbers[5];
    key.valid = true;
    ++keyCount_;
    return true;
}

void PointerToGridInteractor::FindKeyByCursorIntersection(const EVec2& position)
{
    const MenuItemPosition* found = nullptr;
    for (int i = 0; i < capacity_; ++i)
    {
        const MenuItemPosition& key = keys_[static_cast<std::size_t>(i)];
        if (!key.valid)
            continue;
        const auto left = static_cast<float>(key.x + originX_);
        const auto top = static_cast<float>(key.y + originY_);
        if (!(position.x > left && position.y > top))
            continue;
        // A key with a size of its own needs both sides: the cursor is already strictly past the
        // left and top edges, so a side of 0 leaves no room for a hit.
        if (key.width > 0 || key.height > 0)
        {
            if (position.x > left + static_cast<float>(key.width) || position.y > top + static_cast<float>(key.height))
                continue;
        }
        else if (cellWidth_ > 0 && cellHeight_ > 0)
        {
            if (position.x > left + static_cast<float>(cellWidth_) ||
                position.y > top + static_cast<float>(cellHeight_))
                continue;
        }
        // Keys without any size reach endlessly right and down, so several can match. A later key
        // replaces the found one if its column or its row is greater, which makes the order of
        // AddKey matter when one is greater and the other smaller.
        if (!found || key.column > found->column || key.row > found->row)
            found = &key;
    }
    InteractorHost& host = GetInteractorHost();
    if (found)
    {
        // Column 0, row 0 is current from the start, so entering that key first reports nothing.
        if (found->column == currentColumn_ && found->row == currentRow_)
            return;
        currentColumn_ = found->column;
        currentRow_ = found->row;
        if (selectFunction_)
        {
            char row[16];
            char column[16];
            Snprintf(row, sizeof row, "%d", currentRow_);
            Snprintf(column, sizeof column, "%d", currentColumn_);
            // The movie function gets the row first and then the column, as text; the handler gets
            // the column first.
            host.CallMovieFunction(selectFunction_, row, column);
        }
        else if (handler_)
            handler_->OnKeyEntered(currentColumn_, currentRow_);
        return;
    }
    // A current row equal to the capacity means that no key is entered, so the deselect call goes
    // out once per departure. This relies on key rows being below the capacity. Without a deselect
    // function the last key stays current, and coming back to it is not reported.
    if (currentRow_ < capacity_ && deselectFunction_)
    {
        host.CallMovieFunction(deselectFunction_, nullptr, nullptr);
        currentColumn_ = capacity_;
        currentRow_ = capacity_;
    }
}

} // namespace InteractorModule

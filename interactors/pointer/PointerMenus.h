// The remote's pointer driving the screens' menus: a vertical list whose
// entry follows the pointer's height, fed to the UI player as d-pad
// presses, and a grid of keys told which key the cursor entered.
#pragma once

#include "foundation/math/EVector.h"

#include <memory>

class EController;

namespace InteractorModule
{

class CursorMovementTracker;

class PointerToMenuInteractor
{
public:
    void SetBoundingBox(float minX, float minY, float maxX, float maxY);
    // The box in screen pixels, through the tracker's cutoffs.
    void SetBoundingBox_Int(const CursorMovementTracker& tracker, int x0, int y0, int x1, int y1);
    bool InBoundingBox(const EVec2& p) const;
    bool UsingValidBoundingBox() const;

    // The pointer (each axis -1 .. 1, (0, 0) off screen) picks an entry of
    // `count`; true when it is another than last time.
    bool CheckForPointerDpadEmulation(const EVec2& pointer, unsigned int count, unsigned int& indexOut, bool reverse,
                                      bool outsideGoesToEnd);
    bool CheckForPointerDpadEmulation(const EController& controller, unsigned int count, unsigned int& indexOut,
                                      bool reverse, bool outsideGoesToEnd);
    bool DoPointerDpadEmulation(const EVec2& pointer, unsigned int count, unsigned int current, int queueArgument);

    unsigned int GetLastIndex() const { return lastIndex_; }
    // The entry a menu opens on, so that the pointer resting elsewhere
    // counts as a move to its own entry.
    void SetLastIndex(unsigned int index) { lastIndex_ = index; }
    // The pointer range the menus without a box have learnt; it only widens.
    static float GetTopCursorLimit() { return m_TopCursorLimit; }
    static float GetBottomCursorLimit() { return m_BottomCursorLimit; }
    static void ResetCursorLimits();

    static constexpr float kControllerPadding = 0.2f;

private:
    unsigned int lastIndex_ = 0;
    float boxMinX_ = 0.0f;
    float boxMinY_ = 0.0f;
    float boxMaxX_ = 0.0f;
    float boxMaxY_ = 0.0f;

    static float m_TopCursorLimit;
    static float m_BottomCursorLimit;
};

// Told of the key the cursor entered when no movie function is named.
class GridInteractorResponseHandler
{
public:
    virtual ~GridInteractorResponseHandler() = default;
    virtual void OnKeyEntered(int column, int row) = 0;
};

class PointerToGridInteractor
{
public:
    struct MenuItemPosition
    {
        int x = 0;
        int y = 0;
        int column = 0;
        int row = 0;
        int width = 0;
        int height = 0;
        bool valid = false;
    };

    PointerToGridInteractor(int capacity, const char* selectFunction, GridInteractorResponseHandler* handler,
                            const char* deselectFunction);

    // "x:y:column:row:width:height", the missing numbers 0.
    bool AddKey(const char* text);
    void FindKeyByCursorIntersection(const EVec2& position);

    void SetOffset(int x, int y)
    {
        originX_ = x;
        originY_ = y;
    }
    void SetCellSize(int width, int height)
    {
        cellWidth_ = width;
        cellHeight_ = height;
    }
    int GetKeyCount() const { return keyCount_; }
    const MenuItemPosition& GetKey(int index) const { return keys_[static_cast<std::size_t>(index)]; }
    int GetCurrentColumn() const { return currentColumn_; }
    int GetCurrentRow() const { return currentRow_; }

private:
    std::unique_ptr<MenuItemPosition[]> keys_;
    int keyCount_ = 0;
    int currentColumn_ = 0;
    int currentRow_ = 0;
    int originX_ = 0;
    int originY_ = 0;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int capacity_ = 0;
    const char* selectFunction_ = nullptr;
    GridInteractorResponseHandler* handler_ = nullptr;
    const char* deselectFunction_ = nullptr;
};

} // namespace InteractorModule

// The engine side of the debug menu: the item base class that the game's
// debug options derive from, the list the game fills, and the menu object.
#pragma once

#include "foundation/containers/TLinkedList.h"
#include "foundation/math/EVector.h"

// The two buttons the menu steps an item's value with.
enum EDebugMenuButton : int
{
    kDebugMenuDecrease = 0,
    kDebugMenuIncrease = 1,
};

class EDebugMenuItem
{
public:
    EDebugMenuItem() = default;
    virtual ~EDebugMenuItem();
    EDebugMenuItem(const EDebugMenuItem&) = delete;
    EDebugMenuItem& operator=(const EDebugMenuItem&) = delete;

    // The item's text into buffer (size bytes, terminated); empty here.
    virtual void GetDescription(char* buffer, int size);
    // The item's value as the menu shows it; empty here, as the description.
    virtual void GetValue(char* buffer) { GetDescription(buffer, 1); }
    // A press of one of the menu's buttons, and a press held for an amount;
    // the base item has nothing to change.
    virtual void ButtonPress(EDebugMenuButton) {}
    virtual void ButtonPress(EDebugMenuButton, float) {}

    EDebugMenuItem* mpPrev = nullptr;
    EDebugMenuItem* mpNext = nullptr;
};

using EDebugMenuItemList = TLinkedList<EDebugMenuItem, &EDebugMenuItem::mpPrev, &EDebugMenuItem::mpNext>;

class CheatMenuParams
{
public:
    void Add(EDebugMenuItem& item);
    // An item that is not in the list is left alone.
    void Remove(EDebugMenuItem& item);
    int GetCount() const { return mCount; }
    const EDebugMenuItemList& GetItems() const { return mItems; }

    static CheatMenuParams s_cheatMenuParams;

private:
    bool Contains(const EDebugMenuItem& item) const;

    EDebugMenuItemList mItems;
    int mCount = 0;
};

class EDebugMenu
{
public:
    EDebugMenu() = default;

    bool mEnabled = true;
    bool mSecondFlag = true;
    EDebugMenuItemList mItems;
    int mField0 = 0;
    int mField1 = 0;
};

extern EDebugMenu _debugmenu;
extern EVec3 _labelColor;

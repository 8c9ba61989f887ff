#include "engine/console/EDebugMenu.h"

CheatMenuParams CheatMenuParams::s_cheatMenuParams;
EDebugMenu _debugmenu;
EVec3 _labelColor(0.7f, 1.0f, 0.4f);

EDebugMenuItem::~EDebugMenuItem() = default;

void EDebugMenuItem::GetDescription(char* buffer, int size)
{
    if (buffer && size > 0)
        buffer[0] = 0;
}

void CheatMenuParams::Add(EDebugMenuItem& item)
{
    // An item sits in one list at a time: adding it twice would tie the
    // list into a loop.
    if (Contains(item))
        return;
    mItems.AddTail(&item);
    ++mCount;
}

void CheatMenuParams::Remove(EDebugMenuItem& item)
{
    if (mCount == 0 || !Contains(item))
        return;
    mItems.Remove(&item);
    item.mpPrev = nullptr;
    item.mpNext = nullptr;
    --mCount;
}

bool CheatMenuParams::Contains(const EDebugMenuItem& item) const
{
    for (const EDebugMenuItem* node = mItems.GetHead(); node; node = EDebugMenuItemList::Next(node))
    {
        if (node == &item)
            return true;
    }
    return false;
}

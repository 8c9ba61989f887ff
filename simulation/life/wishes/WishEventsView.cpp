/*
 * Looks the id up in the wishes database; with no database set or an unknown id it returns false
 * and leaves both flags untouched.
 */
#include "simulation/life/wishes/WishEventsView.h"

#include "simulation/life/wishes/WishesDatabase.h"

bool WishEventsView::FindEvent(unsigned short id, bool& hasTarget, bool& hasNumber) const
{
    const WishesDatabase* database = GetWishes();
    const Wishes::Event* event = database ? database->GetEvent(id) : nullptr;
    if (!event)
        return false;
    hasTarget = event->GetTargetType() != 0;
    hasNumber = event->GetNumberType() != 0;
    return true;
}

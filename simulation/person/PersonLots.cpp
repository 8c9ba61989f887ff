/*
 * Lots are made the first time their id is asked for and are then owned by the layout, so a
 * returned pointer lasts as long as the layout. A lot's list of persons is not owning.
 */
#include "simulation/person/PersonLots.h"

#include "simulation/objects/WorldGrid.h"

#include <algorithm>

void AbstractLot::RegisterTav(cXObject* person)
{
    if (IsRoot() || !person || std::find(mTavs.begin(), mTavs.end(), person) != mTavs.end())
        return;
    mTavs.push_back(person);
}

void AbstractLot::UnregisterTav(cXObject* person)
{
    mTavs.erase(std::remove(mTavs.begin(), mTavs.end(), person), mTavs.end());
}

AbstractLot* LotsLayout::GetLotAt(const EVec3& position)
{
    return GetLot(GetWorldGrid().GetLotIDAt(position));
}

AbstractLot* LotsLayout::GetLot(int id)
{
    std::unique_ptr<AbstractLot>& lot = mLots[id];
    if (!lot)
        lot = std::make_unique<AbstractLot>(id);
    return lot.get();
}

namespace
{
LotsLayout s_defaultLayout;
LotsLayout* s_layout = &s_defaultLayout;
} // namespace

LotsLayout& GetLotsLayout()
{
    return *s_layout;
}

// The layout is borrowed, so it must outlive its use here.
void SetLotsLayout(LotsLayout* layout)
{
    s_layout = layout ? layout : &s_defaultLayout;
}

/*
 * Checks a first name against the selectors of the town's other neighbors and redraws it on a
 * clash.
 */
#include "simulation/town/neighborhood/TownNames.h"

#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

bool TownFirstNameTaken(const Neighbor* tav, const std::u16string& first)
{
    const Neighborhood* town = GetNeighborhood();
    // With no town, or an empty name, nothing counts as taken, which also ends the redrawing.
    if (!town || first.empty())
        return false;
    for (auto other = town->NeighborsBegin(); other != town->NeighborsEnd(); ++other)
        if (*other && *other != tav && (*other)->GetSelector() && (*other)->GetSelector()->GetUserName() == first)
            return true;
    return false;
}

void DrawFreeFirstName(const Neighbor* tav, ITavDescription& look)
{
    constexpr int kDraws = 8;
    // The name already in the record counts as the first draw, so at most seven more follow.
    for (int draw = 1; draw < kDraws && TownFirstNameTaken(tav, TavFirstName(look)); ++draw)
    {
        // RandomizeName cannot be told which name to draw, so the last name is saved and put back.
        const std::u16string last = TavLastName(look);
        look.RandomizeName();
        SetTavLastName(look, last);
    }
}

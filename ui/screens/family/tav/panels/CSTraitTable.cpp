/*
 * Holds the trait and personality rows as constant data, with linear searches that turn a trait or
 * a personality id into its row. Rows and trait numbers are separate things, so callers holding a
 * trait must go through the search.
 */
#include "ui/screens/family/tav/panels/CSTraitTable.h"

namespace UI
{

namespace
{

constexpr Simulation::CommodityKind T(unsigned int n)
{
    return static_cast<Simulation::CommodityKind>(Simulation::kFirstTrait + n);
}

constexpr eCSTraitFilters F(int filter)
{
    return static_cast<eCSTraitFilters>(filter);
}

} // namespace

// The order is not purely numeric and some numbers are absent: T(12) is row 11, T(11) is row 12,
// and T(17) is row 16 because there is no T(16). Rows use filters 1 to 4, never 0. Keep kNumTraits
// equal to the number of rows, as a shortfall would compile and leave zeroed rows at the end.
const stCSTrait CSTraitTable::kTraits[kNumTraits] = {
    {T(0), F(4)},  {T(1), F(1)},  {T(2), F(2)},  {T(3), F(1)},  {T(4), F(3)},  {T(5), F(2)},  {T(6), F(3)},
    {T(7), F(4)},  {T(8), F(4)},  {T(9), F(4)},  {T(10), F(4)}, {T(12), F(3)}, {T(11), F(3)}, {T(13), F(1)},
    {T(14), F(1)}, {T(15), F(4)}, {T(17), F(3)}, {T(18), F(3)}, {T(20), F(3)}, {T(21), F(1)}, {T(22), F(4)},
    {T(23), F(3)}, {T(24), F(2)}, {T(25), F(2)}, {T(26), F(3)}, {T(27), F(1)}, {T(29), F(3)}, {T(30), F(3)},
    {T(31), F(4)}, {T(32), F(2)}, {T(33), F(2)}, {T(34), F(3)}, {T(35), F(1)}, {T(36), F(1)}, {T(37), F(2)},
    {T(38), F(1)}, {T(39), F(3)}, {T(40), F(4)}, {T(41), F(4)}, {T(43), F(3)}, {T(44), F(4)}, {T(45), F(2)},
    {T(46), F(3)}, {T(47), F(2)}, {T(49), F(2)}, {T(50), F(4)}, {T(51), F(1)}, {T(52), F(4)},
};

// Ids start at 1 but the text keys at 0, so id 1 uses "CS1_archetype0". Every trait listed here
// also has a row in kTraits, and a trait may serve two personalities, as T(4) does.
const stCSTraitArchetype CSTraitTable::kArchetypes[kNumArchetypes] = {
    {static_cast<eCSTraitArchetypes>(1), "CS1_archetype0", "CS1_archetype0_desc", {T(46), T(3), T(1), T(5), T(0)}},
    {static_cast<eCSTraitArchetypes>(2), "CS1_archetype1", "CS1_archetype1_desc", {T(6), T(10), T(52), T(44), T(49)}},
    {static_cast<eCSTraitArchetypes>(3), "CS1_archetype2", "CS1_archetype2_desc", {T(29), T(14), T(9), T(13), T(35)}},
    {static_cast<eCSTraitArchetypes>(4), "CS1_archetype3", "CS1_archetype3_desc", {T(4), T(12), T(33), T(43), T(17)}},
    {static_cast<eCSTraitArchetypes>(5), "CS1_archetype4", "CS1_archetype4_desc", {T(32), T(31), T(8), T(50), T(47)}},
    {static_cast<eCSTraitArchetypes>(6), "CS1_archetype5", "CS1_archetype5_desc", {T(4), T(23), T(25), T(18), T(40)}},
};

int CSTraitTable::GetIndexOfTrait(Simulation::CommodityKind trait)
{
    for (int i = 0; i < kNumTraits; ++i)
        if (kTraits[i].trait == trait)
            return i;
    return -1;
}

// Id 1 gives row 0 and id 6 gives row 5; kCSArchetypeNone matches no row and gives -1, so check
// before indexing.
int CSTraitTable::GetIndexOfArchetype(int id)
{
    for (int i = 0; i < kNumArchetypes; ++i)
        if (kArchetypes[i].id == id)
            return i;
    return -1;
}

} // namespace UI

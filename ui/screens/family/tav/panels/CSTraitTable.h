// The constant tables of the create-a-Tav traits panel: the 48 traits the
// player may choose from, each under one of four filters, and the six
// ready-made personalities of five traits each.
#pragma once

#include "simulation/base/common/CommodityKind.h"

namespace UI
{

enum eCSTraitFilters : int
{
    kCSTraitFilterAll = 0,
    kCSTraitFilter1 = 1,
    kCSTraitFilter2 = 2,
    kCSTraitFilter3 = 3,
    kCSTraitFilter4 = 4,
    kCSTraitFilterCount = 5,
};

enum eCSTraitArchetypes : int
{
    kCSArchetypeNone = 0,
    kCSArchetypeFirst = 1,
    kCSArchetypeLast = 6,
};

struct stCSTrait
{
    Simulation::CommodityKind trait;
    eCSTraitFilters filter;
};

struct stCSTraitArchetype
{
    static constexpr int kTraits = 5;
    eCSTraitArchetypes id;
    char nameKey[64];
    char descriptionKey[64];
    Simulation::CommodityKind traits[kTraits];
};

class CSTraitTable
{
public:
    static constexpr int kNumTraits = 48;
    static constexpr int kNumArchetypes = 6;

    static const stCSTrait kTraits[kNumTraits];
    static const stCSTraitArchetype kArchetypes[kNumArchetypes];

    static int GetNumOfTraits() { return kNumTraits; }
    // The first row of the trait, -1 for none.
    static int GetIndexOfTrait(Simulation::CommodityKind trait);
    // The row of the id, -1 for none.
    static int GetIndexOfArchetype(int id);
    static bool IsFilterValid(int filter) { return filter >= 0 && filter < kCSTraitFilterCount; }
};

} // namespace UI

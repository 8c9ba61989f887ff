/*
 * Sorts 32-bit kinds into motives, traits and skills by range, flattens them into one run of table
 * columns and steps through them. GetIndex and GetCommodityKindFromOldIndex both rest on the range
 * tests. operator++ keeps the order of GetIndex, so a walk from GetFirstCommodity visits columns 0
 * to 89 in turn.
 */
#include "simulation/base/common/CommodityKind.h"

namespace Simulation
{

const int sOldMotives[7] = {5, 7, 8, 9, 14, 15, -1};
const int sNewMotives[7] = {static_cast<int>(kMotiveEnergy),
                            static_cast<int>(kMotiveHunger),
                            static_cast<int>(kMotiveHygiene),
                            static_cast<int>(kMotiveBladder),
                            static_cast<int>(kMotiveSocial),
                            static_cast<int>(kMotiveFun),
                            -1};

bool IsMotive(CommodityKind kind)
{
    // Unsigned subtraction wraps, so one comparison checks both ends: kind 0 gives 0xFF000000 and
    // fails, 0x01000017 gives 23 and passes.
    return kind - 0x01000000u <= 23u;
}

bool IsTrait(CommodityKind kind)
{
    return kind - 0x11000000u <= 0x34u;
}

bool IsSkill(CommodityKind kind)
{
    return kind - 0x10000000u <= 12u;
}

bool IsValidCommodity(CommodityKind kind)
{
    return IsMotive(kind) || IsTrait(kind) || IsSkill(kind);
}

bool IsTraitUnavailable(CommodityKind kind)
{
    static constexpr CommodityKind kUnavailable[] = {TraitKind(16), TraitKind(19), TraitKind(28), TraitKind(42),
                                                     TraitKind(48)};
    for (CommodityKind unavailable : kUnavailable)
    {
        if (kind == unavailable)
            return true;
    }
    return false;
}

bool IsBabyMotive(CommodityKind kind)
{
    return kind >= kFirstBabyMotive && kind <= kLastBabyMotive;
}

int GetIndex(CommodityKind kind)
{
    if (IsMotive(kind))
        return static_cast<int>(kind - kFirstMotive);
    if (IsTrait(kind))
        return kMotiveCount + static_cast<int>(kind - kFirstTrait);
    if (IsSkill(kind))
        return kMotiveCount + kTraitCount + static_cast<int>(kind - kFirstSkill);
    return static_cast<int>(kind);
}

CommodityKind GetCommodityKindFromOldIndex(int index)
{
    const auto kind = static_cast<CommodityKind>(index);
    if (IsValidCommodity(kind))
        return kind;
    // The loop stops at -1 before comparing it, so index -1 finds nothing; 7 is found at i = 1 and
    // gives kMotiveHunger.
    for (int i = 0; sOldMotives[i] != -1; ++i)
    {
        if (sOldMotives[i] == index)
            return static_cast<CommodityKind>(sNewMotives[i]);
    }
    return kNoCommodity;
}

CommodityKind GetFirstCommodity()
{
    return kFirstMotive;
}

CommodityKind GetLastCommodity()
{
    return kLastSkill;
}

CommodityKind& operator++(CommodityKind& kind)
{
    // Traits are numerically above skills, so a loop bounded by kind <= kLastSkill would stop at
    // the first trait. Past kLastSkill the result is 0x1000000D, which IsValidCommodity rejects.
    kind = static_cast<CommodityKind>(kind + 1u);
    if (kind == kLastMotive + 1u)
        kind = kFirstTrait;
    else if (kind == kLastTrait + 1u)
        kind = kFirstSkill;
    return kind;
}

} // namespace Simulation

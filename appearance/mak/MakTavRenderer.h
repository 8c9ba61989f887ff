// The animation tables of the tav shown in the tav maker: one table per
// species, each row meaning the same in every table (the idles, the looks in
// the mirror after a change of clothes, one row per trait, the fat and flex
// flavours), so that a row keeps its meaning across an age or gender change.
// The ids are the names' resource ids, worked out when the program starts.
#pragma once

#include "simulation/base/common/CommodityKind.h"

class MakTavRenderer
{
public:
    static constexpr int kNumAnimationsPerGender = 67;
    static constexpr int kNumSpecies = 8;
    // Rows with a meaning of their own.
    static constexpr int kRegularIdleRows[3] = {0, 1, 2};
    static constexpr int kCheckOutSelfBottomRow = 6;
    static constexpr int kCheckOutSelfTopRow = 7;
    static constexpr int kCheckOutSelfShoesRow = 8;
    static constexpr int kFatFlavourRow = 61;
    static constexpr int kFlexFlavourRow = 62;
    static constexpr int kLineUpIdleRow = 63;
    // Traits are commodity kinds from this base on.
    static constexpr unsigned int kFirstTraitKind = 0x11000000;

    static int GetNumAnimationsPerGender() { return kNumAnimationsPerGender; }
    // The row of a trait's animation; -1 for trait 19 and for a kind that
    // names no trait of the tables.
    static int GetTraitAnimationRow(Simulation::CommodityKind trait);

    static unsigned int s_nMakAdultMaleTavAnimations[kNumAnimationsPerGender];
    static unsigned int s_nMakChildMaleTavAnimations[kNumAnimationsPerGender];
    static unsigned int s_nMakTeenMaleTavAnimations[kNumAnimationsPerGender];
    static unsigned int s_nMakElderMaleTavAnimations[kNumAnimationsPerGender];
    static unsigned int s_nMakAdultFemaleTavAnimations[kNumAnimationsPerGender];
    static unsigned int s_nMakChildFemaleTavAnimations[kNumAnimationsPerGender];
    static unsigned int s_nMakTeenFemaleTavAnimations[kNumAnimationsPerGender];
    static unsigned int s_nMakElderFemaleTavAnimations[kNumAnimationsPerGender];
    // The tables by species (0 adult male ... 7 elder female).
    static const unsigned int* const genderAnimationSetNames[kNumSpecies];
};

/*
 * Draws a fixed mix of weak to strong interest levels, then deals them at random over the interest
 * slots.
 */
#include "simulation/town/record/Interests.h"

#include "simulation/base/tree/IsoHelpers.h"

const int Interests::sInterestMap[kInterestCount] = {18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
const short Interests::kInterestCutoffs[kBandCount] = {299, 499, 799, 1000};
// These counts must add up to kInterestCount, because they decide how much of the levels array is
// filled.
const int Interests::kLevelsPerBand[kBandCount] = {3, 3, 5, 3};

void Interests::SetInterests(short* personData)
{
    SetInterests(personData, SRand);
}

void Interests::SetInterests(short* personData, Generator draw)
{
    short levels[kInterestCount];
    int drawn = 0;
    for (int band = 0; band < kBandCount; ++band)
    {
        for (int i = 0; i < kLevelsPerBand[band]; ++i)
        {
            // The lowest band has no bound below it, so it starts at 0: draw(300) gives 0 to 299.
            if (band == 0)
            {
                levels[drawn++] = static_cast<short>(draw(kInterestCutoffs[0] + 1));
                continue;
            }
            const int low = kInterestCutoffs[band - 1] + 1;
            // Band 1 runs from 300 with a width of 499 - 299 = 200, so it yields 300 to 499.
            const unsigned int width = static_cast<unsigned int>(kInterestCutoffs[band] - kInterestCutoffs[band - 1]);
            levels[drawn++] = static_cast<short>(low + static_cast<int>(draw(width)));
        }
    }

    int slots[kInterestCount];
    for (int i = 0; i < kInterestCount; ++i)
        slots[i] = sInterestMap[i];
    int remaining = kInterestCount;
    for (short level : levels)
    {
        const int k = static_cast<int>(draw(static_cast<unsigned int>(remaining)));
        personData[slots[k]] = level;
        // The last free slot fills the gap, so no slot is dealt twice.
        if (k < remaining - 1)
            slots[k] = slots[remaining - 1];
        --remaining;
    }
}

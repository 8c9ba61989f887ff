// A person's fourteen interest levels (person data 18 to 31). A new person,
// and one whose interests are reset, gets levels of the same shape every
// time: three low, three middling, five fairly strong and three passions,
// dealt at random over the fourteen interests.
#pragma once

class Interests
{
public:
    static constexpr int kInterestCount = 14;
    static constexpr int kBandCount = 4;

    // The person-data slot of each interest.
    static const int sInterestMap[kInterestCount];
    // Upper bounds of the level bands.
    static const short kInterestCutoffs[kBandCount];
    static const int kLevelsPerBand[kBandCount];

    // A draw of 0 to n - 1 (0 for n = 0).
    using Generator = unsigned int (*)(unsigned int n);

    // Overwrites entries 18 to 31 of the person data, drawing from the
    // simulator's generator.
    static void SetInterests(short* personData);
    static void SetInterests(short* personData, Generator draw);
};

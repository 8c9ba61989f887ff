/*
 * Finds weather states by name and checks each requested step against the per-state sequence
 * counts before storing it.
 */
#include "simulation/base/common/WeatherManager.h"

#include <cstring>

const char* const WeatherManager::ms_szWeatherStateNames[kStateCount] = {"clear", "hurricane", "rainy", "stormy"};

int WeatherManager::GetStateIndex(const char* name)
{
    for (int i = 0; name && i < kStateCount; ++i)
        if (std::strcmp(name, ms_szWeatherStateNames[i]) == 0)
            return i;
    return -1;
}

bool WeatherManager::SetWeatherState(const char* name, int sequence, bool immediately)
{
    const int state = GetStateIndex(name);
    // All checks precede the first write, so a refused call leaves the old state whole; a count of
    // 1 accepts sequence 0 alone.
    if (state < 0 || sequence < 0 || sequence >= mSequenceCounts[state])
        return false;
    mState = state;
    mSequence = sequence;
    mImmediately = immediately;
    return true;
}

int WeatherManager::GetNumWeatherSequences(const char* name) const
{
    const int state = GetStateIndex(name);
    return state < 0 ? 0 : mSequenceCounts[state];
}

void WeatherManager::SetNumWeatherSequences(int state, int count)
{
    // A count stored as 0 makes SetWeatherState refuse that state.
    if (state >= 0 && state < kStateCount)
        mSequenceCounts[state] = count < 0 ? 0 : count;
}

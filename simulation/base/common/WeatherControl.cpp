/*
 * Turns weather state names into indices by an exact, case-sensitive search of a fixed table; a
 * null name gives -1.
 */
#include "simulation/base/common/WeatherControl.h"

#include <cstring>

const char* const WeatherControl::ms_szWeatherStateNames[kStateCount] = {"clear", "hurricane", "rainy", "stormy"};

WeatherControl::~WeatherControl() = default;

int WeatherControl::GetStateIndex(const char* name)
{
    for (int i = 0; name && i < kStateCount; ++i)
        if (std::strcmp(name, ms_szWeatherStateNames[i]) == 0)
            return i;
    return -1;
}

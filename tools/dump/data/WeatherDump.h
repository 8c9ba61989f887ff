// The weather's time-of-day file ("WEATHER_BIN") as the game reads it, every
// value of every entry by name, and the weather's record of a save.
#pragma once

#include "level/weather/WeatherRecord.h"

#include <string>
#include <vector>

namespace weatherdump
{

// False, with the reader's reason, when the game would refuse the file.
bool DescribeWeatherEffects(const std::vector<unsigned char>& bytes, std::string& out, std::string& error);
// The record's events (the zero records left out), state, step and damage.
std::string DescribeWeatherRecord(const Weather::WeatherRecord& record, int version);

} // namespace weatherdump

#pragma once

namespace Weather
{
// The weather's states; the level keeps a cloud sky for each.
enum WeatherStateType : int
{
    kClear = 0,
    kHurricane = 1,
    kRainy = 2,
    kStormy = 3,
};
} // namespace Weather

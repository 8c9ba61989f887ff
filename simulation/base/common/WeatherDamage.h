// A weather damage event and the armour held against it: one signed 16-bit
// amount for each of the four kinds of damage, all zero when made.
#pragma once

namespace Weather
{

constexpr int kDamageTypeCount = 4;

struct DamageEvent
{
    short amounts[kDamageTypeCount] = {};
};

struct Armor
{
    short amounts[kDamageTypeCount] = {};
};

} // namespace Weather

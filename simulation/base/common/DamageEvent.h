// What a storm does to the objects it reaches: an amount of each of four
// kinds of damage, and the shelter an object has against each kind.
#pragma once

namespace Weather
{

// Four 16-bit amounts in two 32-bit words, all zero when constructed.
struct DamageEvent
{
    static constexpr int kKinds = 4;
    short amounts[kKinds] = {};

    short operator[](int kind) const { return kind >= 0 && kind < kKinds ? amounts[kind] : 0; }
    short& operator[](int kind) { return amounts[kind & (kKinds - 1)]; }
};

} // namespace Weather

// How much of each kind of damage an object keeps out.
struct Armor
{
    short amounts[Weather::DamageEvent::kKinds] = {};

    short operator[](int kind) const { return kind >= 0 && kind < Weather::DamageEvent::kKinds ? amounts[kind] : 0; }
    short& operator[](int kind) { return amounts[kind & (Weather::DamageEvent::kKinds - 1)]; }
};

// The movie's names that carry an index ("lvl0_3", "hammer_2",
// "BAB_catalogEnoughMoney_12"): the index is read only when the rest of
// the name is a short whole decimal number below the list's size, so that
// a name from a wrong or newer movie answers as an empty slot.
#pragma once

#include "ui/screens/live/ingame/MovieAnswers.h"

namespace UI::BBNames
{

// True with `index` set when `name` is `prefix` followed by a number below
// `limit`; false for anything else.
inline bool ReadIndex(const char* name, const char* prefix, unsigned int limit, unsigned int& index)
{
    return ReadMovieIndex(name, prefix, limit, index);
}

} // namespace UI::BBNames

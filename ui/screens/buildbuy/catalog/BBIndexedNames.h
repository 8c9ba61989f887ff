// The movie's names that carry an index ("lvl0_3", "hammer_2",
// "BAB_catalogEnoughMoney_12"): the index is read only when the rest of
// the name is a short whole decimal number below the list's size, so that
// a name from a wrong or newer movie answers as an empty slot.
#pragma once

#include <cstring>

namespace UI::BBNames
{

// The longest index worth reading; every list here is far shorter.
constexpr std::size_t kMaxIndexDigits = 4;

// True with `index` set when `name` is `prefix` followed by a number below
// `limit`; false for anything else.
inline bool ReadIndex(const char* name, const char* prefix, unsigned int limit, unsigned int& index)
{
    if (!name || !prefix)
        return false;
    const std::size_t head = std::strlen(prefix);
    if (std::strncmp(name, prefix, head) != 0)
        return false;
    const char* digits = name + head;
    const std::size_t length = std::strlen(digits);
    if (length == 0 || length > kMaxIndexDigits)
        return false;
    unsigned int value = 0;
    for (std::size_t i = 0; i < length; ++i)
    {
        if (digits[i] < '0' || digits[i] > '9')
            return false;
        value = value * 10 + static_cast<unsigned int>(digits[i] - '0');
    }
    if (value >= limit)
        return false;
    index = value;
    return true;
}

} // namespace UI::BBNames

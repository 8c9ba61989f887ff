// The key of one piece of object data: the identity of the object file that
// holds it and the resource id of the piece within that file.
#pragma once

#include <compare>
#include <cstdint>

struct ObjectDataID
{
    // 0xFFFFFFFF names no file.
    std::uint32_t id = 0;
    std::uint16_t subId = 0;

    constexpr bool operator==(const ObjectDataID&) const = default;
    // By file, then by resource id, both unsigned.
    constexpr auto operator<=>(const ObjectDataID&) const = default;
};

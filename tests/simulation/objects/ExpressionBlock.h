// The operand block of an expression node, as a tree stores it: the two
// values, the operator and the two scopes.
#pragma once

#include "foundation/io/ByteOrder.h"
#include "simulation/objects/cXObject.h"

#include <cstdint>

namespace exprtest
{

inline XPrimParam Block(signed char leftScope, short left, signed char op, signed char rightScope, short right)
{
    XPrimParam block{};
    WriteU16BE(block.bytes, static_cast<std::uint16_t>(left));
    WriteU16BE(block.bytes + 2, static_cast<std::uint16_t>(right));
    block.bytes[5] = static_cast<std::uint8_t>(op);
    block.bytes[6] = static_cast<std::uint8_t>(leftScope);
    block.bytes[7] = static_cast<std::uint8_t>(rightScope);
    return block;
}

} // namespace exprtest

// Operand blocks of tree nodes, as a tree stores them, for the tests of the
// primitives.
#pragma once

#include "foundation/io/ByteOrder.h"
#include "simulation/objects/object/cXObject.h"

#include <cstdint>
#include <initializer_list>

namespace operandtest
{

// The block of an expression node: the two values, the operator and the two
// scopes.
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

// A block of the given bytes, the rest zero.
inline XPrimParam Bytes(std::initializer_list<int> values)
{
    XPrimParam block{};
    int i = 0;
    for (int v : values)
        block.bytes[i++] = static_cast<std::uint8_t>(v);
    return block;
}

} // namespace operandtest

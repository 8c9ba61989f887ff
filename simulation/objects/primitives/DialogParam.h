// The operand record of a dialog node: which texts of the tree's string set
// the window shows, its kind, its icon and where the answer goes.
#pragma once

#include "foundation/io/ByteOrder.h"
#include "simulation/base/tree/BehaviorTree.h"

#include <cstdint>
#include <cstring>

struct DialogParam
{
    static constexpr int kSize = 12;
    // A string index that names no text, and one taken from a temp.
    static constexpr std::uint8_t kNoString = 254;
    static constexpr std::uint8_t kFromTemp = 255;

    enum Byte
    {
        kThirdButton = 0,
        kNamespaceAndIcon = 1,
        kMessage = 2,
        kButton1 = 3,
        kButton2 = 4,
        kKind = 5,
        kSecondText = 6,
        kFlags = 7,
        kCategory = 8,
        kGenderScope = 9,
        kGenderData = 10,
    };
    enum Namespace
    {
        kPrivate = 0,
        kSemiGlobal = 1,
        kGlobal = 2,
    };

    std::uint8_t bytes[kSize] = {};

    static DialogParam From(const XPrimParam& operands)
    {
        DialogParam param;
        std::memcpy(param.bytes, operands.bytes, kSize);
        return param;
    }

    // Values other than the three namespaces read as the object's own.
    int GetStringNamespace() const
    {
        const int ns = bytes[kNamespaceAndIcon] & 0x0F;
        return ns == kSemiGlobal || ns == kGlobal ? ns : kPrivate;
    }
    int GetIconIndex() const { return bytes[kNamespaceAndIcon] >> 4; }
    int GetKind() const { return bytes[kKind] >> 4; }
    bool GetUseGender() const { return (bytes[kFlags] & 0x01) != 0; }
    void SetUseGender(bool on)
    {
        bytes[kFlags] = static_cast<std::uint8_t>(on ? bytes[kFlags] | 0x01 : bytes[kFlags] & ~0x01);
    }
    int GetIconType() const { return (bytes[kFlags] >> 1) & 0x07; }
    int GetResultTemp() const { return (bytes[kFlags] >> 4) & 0x07; }
    int GetCategory() const { return bytes[kCategory]; }
    signed char GetGenderScope() const { return static_cast<signed char>(bytes[kGenderScope]); }
    short GetGenderData() const { return static_cast<short>(ReadU16BE(bytes + kGenderData)); }
};

// The parameter blocks of the primitives that work on what a household
// holds: the inventory primitive, the cooking primitive and ownership.
// Multi-byte fields are big-endian, as every tree block.
#pragma once

#include "foundation/io/ByteOrder.h"
#include "simulation/base/tree/BehaviorTree.h"

#include <cstdint>

class FamilyInventoryParam
{
public:
    enum Category
    {
        kObject = 0,
        kOwnable = 1,
        kToken = 2,
        kClothing = 3,
        kMultiTile = 4,
    };
    enum Desired
    {
        kOwn = 0,
        kFamily = 1,
        kFridge = 2,
        kCrafting = 3,
    };

    explicit FamilyInventoryParam(const XPrimParam& block) : mBlock(block) {}

    int GetItemCategory() const { return mBlock.bytes[0] & 0x7; }
    // The stack-object id names a person record rather than an object.
    bool GetStackIsRecord() const { return (mBlock.bytes[0] & 0x8) != 0; }
    // Operand A gives the item (or, adding an object, the object's id).
    bool GetOperandGivesItem() const { return (mBlock.bytes[0] & 0x10) != 0; }
    // Operand A gives an object whose kind is looked up.
    bool GetOperandGivesObjectKind() const { return (mBlock.bytes[0] & 0x20) != 0; }
    int GetDesiredInventory() const { return mBlock.bytes[0] >> 6; }
    int GetCommand() const { return mBlock.bytes[1]; }
    unsigned char GetOperandA() const { return mBlock.bytes[2]; }
    unsigned char GetOperandB() const { return mBlock.bytes[3]; }
    unsigned int GetGUID() const { return ReadU32BE(mBlock.bytes + 4); }
    short GetTokenID() const { return static_cast<short>(GetGUID() & 0xFFFF); }
    signed char GetStatusText() const { return static_cast<signed char>(GetGUID() & 0xFF); }
    unsigned char GetQualityOperand() const { return mBlock.bytes[8]; }
    unsigned char GetWeightOperand() const { return mBlock.bytes[9]; }
    bool GetUseSpecifiedQuality() const { return (mBlock.bytes[10] & 0x1) != 0; }
    bool GetUseSpecifiedWeight() const { return (mBlock.bytes[10] & 0x2) != 0; }

private:
    XPrimParam mBlock;
};

class FoodCookingParam
{
public:
    static constexpr int kQualityOffset = 4;
    // The quality that removes food of any grade.
    static constexpr int kAnyQuality = 7;

    explicit FoodCookingParam(const XPrimParam& block) : mBlock(block) {}

    // Where command 4 writes: 0 the frame's locals, 1 the stack object's
    // attributes, 2 my temps.
    int GetTarget() const { return mBlock.bytes[0]; }
    int GetCommand() const { return mBlock.bytes[1]; }
    bool GetQualityPriority() const { return (Word() & 0x1) != 0; }
    bool GetQualityInTemp1() const { return (Word() & 0x2) != 0; }
    int GetQuantity() const { return Word() >> 4; }
    int GetInventory() const { return static_cast<int>(Long() & 0x3); }
    short GetID() const { return static_cast<short>((Long() >> 2) & 0x3F); }
    bool UseNeighbor() const { return (Long() & 0x100) != 0; }
    int GetTargetVal(int which) const { return static_cast<int>((Long() >> (which == 0 ? 9 : 16)) & 0x7F); }
    bool UseRecipeInTemp0() const { return (Long() & 0x800000) != 0; }
    int GetQuality() const { return static_cast<int>((Long() >> 24) & 0xF) - kQualityOffset; }
    bool RemoveAll() const { return (Long() & 0x10000000) != 0; }
    // Stores the value itself, not the value plus the offset; only the four
    // bits of the field change, whatever the value.
    void SetQuality(int quality)
    {
        const std::uint32_t field = (static_cast<std::uint32_t>(quality) & 0xFu) << 24;
        WriteU32BE(mBlock.bytes + 4, (Long() & ~0x0F000000u) | field);
    }
    const XPrimParam& GetBlock() const { return mBlock; }

private:
    unsigned int Word() const { return ReadU16BE(mBlock.bytes + 2); }
    std::uint32_t Long() const { return ReadU32BE(mBlock.bytes + 4); }

    XPrimParam mBlock;
};

class OwnershipParam
{
public:
    explicit OwnershipParam(const XPrimParam& block) : mBlock(block) {}
    short GetCommand() const { return mBlock.GetShort(0); }
    short GetOperandIndex() const { return mBlock.GetShort(1); }
    short GetOperandScope() const { return mBlock.GetShort(2); }

private:
    XPrimParam mBlock;
};

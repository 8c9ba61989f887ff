// The expression primitive: the comparisons, arithmetic and flag operations
// of behaviour trees between two operands.
#include "simulation/objects/object/cXObject.h"

#include <cstdlib>

bool g_bRebuildFloors = false;

int OnOrvikSetFlagField1(cXObject*, int mask, bool wasSet, bool isSet)
{
    // Only the flag that changes how the floor under the object is drawn.
    if (mask == 0x2000 && wasSet != isSet)
        g_bRebuildFloors = true;
    return 1;
}

namespace
{

enum ExpressionOperator : signed char
{
    kGreater = 0,
    kLess = 1,
    kEqual = 2,
    kAdd = 3,
    kSubtract = 4,
    kAssign = 5,
    kMultiply = 6,
    kDivide = 7,
    kTestFlag = 8,
    kSetFlag = 9,
    kClearFlag = 10,
    kIncrementLess = 11,
    kRemainder = 12,
    kAnd = 13,
    kGreaterEqual = 14,
    kLessEqual = 15,
    kNotEqual = 16,
    kDecrementGreater = 17,
    kOr = 18,
};

constexpr short kLiteralScope = 7;
constexpr short kFlagsField = 8;
constexpr int kLastFlag = 16;
constexpr float kMotiveLimit = 100.0f;

bool IsClampedScope(int scope)
{
    return scope == 14 || scope == 15 || scope == 17 || (scope >= 72 && scope <= 77);
}

// Flag numbers count from 1; 0 and below name no bit.
int FlagMask(int flag)
{
    return flag <= 0 ? 0 : 1 << (flag - 1);
}

} // namespace

// The cell of a temp, parameter or local, the operands most trees use; null
// for every other operand and for an index outside its store, which the
// operand reader then handles with its errors.
short* cXObject::FindFrameCell(short scope, short index)
{
    if (scope == 8)
        return index >= 0 && index < kTempCount ? &mTemps[index] : nullptr;
    if (scope != 9 && scope != 25)
        return nullptr;
    // The top of the machine's stack is the current frame; reading it
    // directly spares a virtual call on the busiest path of a tick.
    StackElem* frame = mStack.GetTop();
    if (!frame)
        return nullptr;
    const int count = scope == 9 ? frame->numParams : frame->numLocals;
    short* block = scope == 9 ? frame->params : frame->locals;
    return block && index >= 0 && index < count ? &block[index] : nullptr;
}

// Expressions are most of the nodes a tick runs, and most of them compare,
// count or set frame cells against frame cells and literals. Those run here
// in a few instructions; every other one, and any operand that is not such a
// cell, goes to the full primitive, which reads them again as it always did.
// Flattened for the cell look-ups; the full primitive stays a call.
[[gnu::flatten]] int cXObject::TryExpression(StackElem*, XPrimParam* params)
{
    if (!params)
        return TryExpression(ExpressionParam());
    const ExpressionParam param(*params);
    short right = param.rightIndex;
    if (param.rightScope != kLiteralScope)
    {
        const short* cell = FindFrameCell(param.rightScope, param.rightIndex);
        if (!cell)
            return TryExpression(param);
        right = *cell;
    }
    short* cell = nullptr;
    short left = param.leftIndex;
    if (param.leftScope != kLiteralScope)
    {
        cell = FindFrameCell(param.leftScope, param.leftIndex);
        if (!cell)
            return TryExpression(param);
        left = *cell;
    }
    const int L = left;
    const int R = right;
    switch (param.op)
    {
    case kGreater:
        return L > R ? kPrimTrue : kPrimFalse;
    case kLess:
        return L < R ? kPrimTrue : kPrimFalse;
    case kEqual:
        return L == R ? kPrimTrue : kPrimFalse;
    case kGreaterEqual:
        return L >= R ? kPrimTrue : kPrimFalse;
    case kLessEqual:
        return L <= R ? kPrimTrue : kPrimFalse;
    case kNotEqual:
        return L != R ? kPrimTrue : kPrimFalse;
    case kAdd:
        if (!cell)
            break;
        *cell = static_cast<short>(L + R);
        return kPrimTrue;
    case kSubtract:
        if (!cell)
            break;
        *cell = static_cast<short>(L - R);
        return kPrimTrue;
    case kAssign:
        if (!cell)
            break;
        *cell = static_cast<short>(R);
        return kPrimTrue;
    case kIncrementLess:
        if (!cell)
            break;
        *cell = static_cast<short>(L + 1);
        return *cell < R ? kPrimTrue : kPrimFalse;
    default:
        break;
    }
    return TryExpression(param);
}

// Nearly every operand is a frame cell: the look-up is inlined into it. Kept
// out of the short form above, so that one stays small.
[[gnu::flatten, gnu::noinline]] int cXObject::TryExpression(const ExpressionParam& param)
{
    short right = param.rightIndex;
    if (param.rightScope != kLiteralScope)
    {
        if (const short* cell = FindFrameCell(param.rightScope, param.rightIndex))
            right = *cell;
        else if (InterpValue(param.rightScope, param.rightIndex, nullptr, nullptr, &right, nullptr) != kPrimTrue)
            return kPrimError;
    }
    short left = param.leftIndex;
    const short* ref = nullptr;
    float* floatRef = nullptr;
    if (param.leftScope != kLiteralScope)
    {
        if (const short* cell = FindFrameCell(param.leftScope, param.leftIndex))
            left = *(ref = cell);
        else if (InterpValue(param.leftScope, param.leftIndex, &ref, &floatRef, &left, nullptr) != kPrimTrue)
            return kPrimError;
    }

    const int L = left;
    const int R = right;
    // A write through the operand's cell; a failed write has raised its
    // error, yet the primitive still answers its result.
    auto write = [&](int value) {
        const bool frameCell = ref && !floatRef && FindFrameCell(param.leftScope, param.leftIndex) == ref;
        if (frameCell)
            *const_cast<short*>(ref) = static_cast<short>(value);
        else
            InterpWriteValue(param.leftScope, param.leftIndex, &ref, static_cast<short>(value));
    };
    // Writes an integer result or applies the float form; false after
    // raising error 19 when the operand cannot be written.
    auto store = [&](int value, auto floatForm) {
        if (ref)
            write(value);
        else if (floatRef)
            floatForm(*floatRef);
        else
            return false;
        return true;
    };
    auto newValue = [&]() { return ref ? static_cast<int>(*ref) : floatRef ? fround(*floatRef) : 0; };
    int result = kPrimTrue;
    bool wrote = true;
    switch (param.op)
    {
    case kGreater:
        return L > R ? kPrimTrue : kPrimFalse;
    case kLess:
        return L < R ? kPrimTrue : kPrimFalse;
    case kEqual:
        return L == R ? kPrimTrue : kPrimFalse;
    case kGreaterEqual:
        return L >= R ? kPrimTrue : kPrimFalse;
    case kLessEqual:
        return L <= R ? kPrimTrue : kPrimFalse;
    case kNotEqual:
        return L != R ? kPrimTrue : kPrimFalse;
    case kAdd:
        wrote = store(L + R, [&](float& f) { f += static_cast<float>(R); });
        break;
    case kSubtract:
        wrote = store(L - R, [&](float& f) { f -= static_cast<float>(R); });
        break;
    case kAssign:
        wrote = store(R, [&](float& f) { f = static_cast<float>(R); });
        break;
    case kMultiply:
        wrote = store(L * R, [&](float& f) { f *= static_cast<float>(R); });
        break;
    case kDivide:
        if (R == 0)
            return RaiseTreeError(kErrDivideByZero);
        wrote = store(L / R, [&](float& f) { f /= static_cast<float>(R); });
        break;
    case kTestFlag:
        if (R > kLastFlag)
            return RaiseTreeError(kErrFlagNumber);
        return (L & FlagMask(R)) != 0 ? kPrimTrue : kPrimFalse;
    case kSetFlag:
    case kClearFlag:
    {
        if (R > kLastFlag)
            return RaiseTreeError(kErrFlagNumber);
        if (!ref)
            return RaiseTreeError(kErrNotWritable);
        const int mask = FlagMask(R);
        write(param.op == kSetFlag ? (L | mask) : (L & ~mask));
        if (param.leftIndex == kFlagsField)
            OnOrvikSetFlagField1(this, mask, (L & mask) != 0, ref && (*ref & mask) != 0);
        break;
    }
    case kIncrementLess:
        wrote = store(L + 1, [](float& f) { f += 1.0f; });
        result = wrote && newValue() < R ? kPrimTrue : kPrimFalse;
        break;
    case kDecrementGreater:
        wrote = store(L - 1, [](float& f) { f -= 1.0f; });
        result = wrote && newValue() > R ? kPrimTrue : kPrimFalse;
        break;
    case kRemainder:
    {
        if (!ref)
            return RaiseTreeError(kErrNotWritable);
        const int divisor = std::abs(R);
        if (divisor == 0)
            return RaiseTreeError(kErrDivideByZero);
        int current = L;
        if (current < 0)
        {
            write(-current);
            current = *ref;
        }
        write(current - (current / divisor) * divisor);
        break;
    }
    case kAnd:
    case kOr:
        if (!ref)
            return RaiseTreeError(kErrNotWritable);
        write(param.op == kAnd ? (L & R) : (L | R));
        break;
    default:
        return RaiseTreeError(kErrUnknownOperator);
    }
    if (!wrote)
        return RaiseTreeError(kErrNotWritable);
    if (floatRef && IsClampedScope(param.leftScope))
    {
        if (*floatRef > kMotiveLimit)
            *floatRef = kMotiveLimit;
        else if (*floatRef < -kMotiveLimit)
            *floatRef = -kMotiveLimit;
    }
    return result;
}

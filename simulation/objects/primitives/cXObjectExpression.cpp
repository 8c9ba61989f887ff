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

// The left operand of an expression when it is a frame cell, or a literal,
// which has no cell: it is written in place.
struct CellOperand
{
    short* cell;

    bool HasRef() const { return cell != nullptr; }
    short Ref() const { return *cell; }
    void Write(int value) { *cell = static_cast<short>(value); }
    template <typename FloatForm>
    bool Store(int value, FloatForm&&)
    {
        if (!cell)
            return false;
        Write(value);
        return true;
    }
    int NewValue() const { return cell ? *cell : 0; }
    void Clamp(int) {}
};

// The left operand as the operand reader answered it: a cell it may be
// written through, a float of a motive, or neither.
struct ReadOperand
{
    cXObject& self;
    const ExpressionParam& param;
    const short* ref;
    float* floatRef;

    bool HasRef() const { return ref != nullptr; }
    short Ref() const { return *ref; }
    // A failed write has raised its error, yet the primitive still answers
    // its result.
    void Write(int value)
    {
        if (ref && !floatRef && self.FindFrameCell(param.leftScope, param.leftIndex) == ref)
            *const_cast<short*>(ref) = static_cast<short>(value);
        else
            self.InterpWriteValue(param.leftScope, param.leftIndex, &ref, static_cast<short>(value));
    }
    // Writes an integer result or applies the float form; false when the
    // operand cannot be written.
    template <typename FloatForm>
    bool Store(int value, FloatForm&& floatForm)
    {
        if (ref)
            Write(value);
        else if (floatRef)
            floatForm(*floatRef);
        else
            return false;
        return true;
    }
    int NewValue() const { return ref ? static_cast<int>(*ref) : floatRef ? fround(*floatRef) : 0; }
    void Clamp(int scope)
    {
        if (!floatRef || !IsClampedScope(scope))
            return;
        if (*floatRef > kMotiveLimit)
            *floatRef = kMotiveLimit;
        else if (*floatRef < -kMotiveLimit)
            *floatRef = -kMotiveLimit;
    }
};

// The operator of an expression on its resolved operands, whichever way they
// were resolved.
template <typename Left>
inline int ApplyOperator(cXObject& self, const ExpressionParam& param, int L, int R, Left& left)
{
    // Every operator that does not answer at once ends here: a write that
    // could not be made is an error, a motive stays within its limits.
    auto finish = [&](bool wrote, bool answer) {
        if (!wrote)
            return self.RaiseTreeError(cXObject::kErrNotWritable);
        left.Clamp(param.leftScope);
        return answer ? static_cast<int>(TreeTav::kPrimTrue) : static_cast<int>(TreeTav::kPrimFalse);
    };
    switch (param.op)
    {
    case kGreater:
        return L > R ? TreeTav::kPrimTrue : TreeTav::kPrimFalse;
    case kLess:
        return L < R ? TreeTav::kPrimTrue : TreeTav::kPrimFalse;
    case kEqual:
        return L == R ? TreeTav::kPrimTrue : TreeTav::kPrimFalse;
    case kGreaterEqual:
        return L >= R ? TreeTav::kPrimTrue : TreeTav::kPrimFalse;
    case kLessEqual:
        return L <= R ? TreeTav::kPrimTrue : TreeTav::kPrimFalse;
    case kNotEqual:
        return L != R ? TreeTav::kPrimTrue : TreeTav::kPrimFalse;
    case kAdd:
        return finish(left.Store(L + R, [&](float& f) { f += static_cast<float>(R); }), true);
    case kSubtract:
        return finish(left.Store(L - R, [&](float& f) { f -= static_cast<float>(R); }), true);
    case kAssign:
        return finish(left.Store(R, [&](float& f) { f = static_cast<float>(R); }), true);
    case kMultiply:
        return finish(left.Store(L * R, [&](float& f) { f *= static_cast<float>(R); }), true);
    case kDivide:
        if (R == 0)
            return self.RaiseTreeError(cXObject::kErrDivideByZero);
        return finish(left.Store(L / R, [&](float& f) { f /= static_cast<float>(R); }), true);
    case kTestFlag:
        if (R > kLastFlag)
            return self.RaiseTreeError(cXObject::kErrFlagNumber);
        return (L & FlagMask(R)) != 0 ? TreeTav::kPrimTrue : TreeTav::kPrimFalse;
    case kSetFlag:
    case kClearFlag:
    {
        if (R > kLastFlag)
            return self.RaiseTreeError(cXObject::kErrFlagNumber);
        if (!left.HasRef())
            return self.RaiseTreeError(cXObject::kErrNotWritable);
        const int mask = FlagMask(R);
        left.Write(param.op == kSetFlag ? (L | mask) : (L & ~mask));
        if (param.leftIndex == kFlagsField)
            OnOrvikSetFlagField1(&self, mask, (L & mask) != 0, left.HasRef() && (left.Ref() & mask) != 0);
        return finish(true, true);
    }
    case kIncrementLess:
    {
        const bool wrote = left.Store(L + 1, [](float& f) { f += 1.0f; });
        return finish(wrote, wrote && left.NewValue() < R);
    }
    case kDecrementGreater:
    {
        const bool wrote = left.Store(L - 1, [](float& f) { f -= 1.0f; });
        return finish(wrote, wrote && left.NewValue() > R);
    }
    case kRemainder:
    {
        if (!left.HasRef())
            return self.RaiseTreeError(cXObject::kErrNotWritable);
        const int divisor = std::abs(R);
        if (divisor == 0)
            return self.RaiseTreeError(cXObject::kErrDivideByZero);
        int current = L;
        if (current < 0)
        {
            left.Write(-current);
            current = left.Ref();
        }
        left.Write(current - (current / divisor) * divisor);
        return finish(true, true);
    }
    case kAnd:
    case kOr:
        if (!left.HasRef())
            return self.RaiseTreeError(cXObject::kErrNotWritable);
        left.Write(param.op == kAnd ? (L & R) : (L | R));
        return finish(true, true);
    default:
        return self.RaiseTreeError(cXObject::kErrUnknownOperator);
    }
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

// Expressions are most of the nodes a tick runs, and nearly all of them work
// on frame cells and literals. Those are resolved here in a few instructions;
// an operand of any other kind sends the expression to the operand reader.
// Both end in the same operator step. Flattened for the cell look-ups and
// the step; the operand reader stays a call.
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
    CellOperand left{nullptr};
    short leftValue = param.leftIndex;
    if (param.leftScope != kLiteralScope)
    {
        left.cell = FindFrameCell(param.leftScope, param.leftIndex);
        if (!left.cell)
            return TryExpression(param);
        leftValue = *left.cell;
    }
    return ApplyOperator(*this, param, leftValue, right, left);
}

[[gnu::flatten, gnu::noinline]] int cXObject::TryExpression(const ExpressionParam& param)
{
    short right = param.rightIndex;
    if (param.rightScope != kLiteralScope)
    {
        if (const short* cell = FindFrameCell(param.rightScope, param.rightIndex))
            right = *cell;
        else if (InterpValue(param.rightScope, param.rightIndex, nullptr, nullptr, &right, nullptr) !=
                 TreeTav::kPrimTrue)
            return kPrimError;
    }
    short left = param.leftIndex;
    ReadOperand operand{*this, param, nullptr, nullptr};
    if (param.leftScope != kLiteralScope)
    {
        if (const short* cell = FindFrameCell(param.leftScope, param.leftIndex))
            left = *(operand.ref = cell);
        else if (InterpValue(param.leftScope, param.leftIndex, &operand.ref, &operand.floatRef, &left, nullptr) !=
                 TreeTav::kPrimTrue)
            return kPrimError;
    }
    return ApplyOperator(*this, param, left, right, operand);
}

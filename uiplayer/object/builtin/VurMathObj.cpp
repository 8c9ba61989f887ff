/*
 * Gives scripts the maths functions. A member name is looked up in an index that yields a number,
 * the number selects a native function, and its function object is cached in the slot of the same
 * number. Most functions go through two templates that read one or two floats from the argument
 * stack and give undefined when there are too few.
 */
#include "uiplayer/object/VurMemberIndex.h"
#include "uiplayer/object/VurNativeArguments.h"
#include "uiplayer/object/builtin/VurBuiltinObjects.h"
#include "uiplayer/object/builtin/VurNativeResults.h"
#include "uiplayer/value/VurConversions.h"
#include "uiplayer/value/VurRand.h"

#include <cmath>

namespace
{

// These numbers have to agree with the member index and double as slots in sMethods. They start at
// 1, so 0 selects no function; kMathMemberEnd, 19, sizes the array, with slot 0 left empty.
enum MathMember
{
    kSin = 1,
    kCos,
    kAtan2,
    kRound,
    kMin,
    kMax,
    kAbs,
    kAcos,
    kAsin,
    kAtan,
    kCeil,
    kExp,
    kFloor,
    kLog,
    kPow,
    kRandom,
    kSqrt,
    kTan,
    kMathMemberEnd,
};

float Arg(int i)
{
    return VurStackAt(i)->toFloat();
}

// F is a template argument, so each maths function becomes a native function of its own with the
// common signature. Extra arguments are ignored.
template <float (*F)(float)>
VurValue* Unary(VurValue*, int count)
{
    return count < 1 ? gpUndefinedValue : VurNewFloat(F(Arg(0)));
}

template <float (*F)(float, float)>
VurValue* Binary(VurValue*, int count)
{
    return count < 2 ? gpUndefinedValue : VurNewFloat(F(Arg(0), Arg(1)));
}

// The standard functions are overloaded; wrappers like this one fix the float version, so that its
// name can serve as a template argument.
float SinOf(float x)
{
    return std::sin(x);
}

float CosOf(float x)
{
    return std::cos(x);
}

float TanOf(float x)
{
    return std::tan(x);
}

float AsinOf(float x)
{
    return std::asin(x);
}

float AcosOf(float x)
{
    return std::acos(x);
}

float AtanOf(float x)
{
    return std::atan(x);
}

float ExpOf(float x)
{
    return std::exp(x);
}

float LogOf(float x)
{
    return std::log(x);
}

float SqrtOf(float x)
{
    return std::sqrt(x);
}

float CeilOf(float x)
{
    return std::ceil(x);
}

float FloorOf(float x)
{
    return std::floor(x);
}

float Atan2Of(float y, float x)
{
    return std::atan2(y, x);
}

float PowOf(float x, float y)
{
    return std::pow(x, y);
}

// A NaN on either side makes the comparison false, so b comes back; Max does the same.
float Min(float a, float b)
{
    return a < b ? a : b;
}

float Max(float a, float b)
{
    return a > b ? a : b;
}

VurValue* Abs(VurValue*, int count)
{
    if (count < 1)
        return gpUndefinedValue;
    VurValue* a = VurStackAt(0);
    // An integer stays an integer and loses no digits to a float: -16777217 gives 16777217.
    if (a->isInteger())
    {
        const std::int32_t n = static_cast<VurInteger*>(a)->Value();
        // The one integer without an opposite keeps its value.
        return VurNewInteger(n < 0 && n != INT32_MIN ? -n : n);
    }
    return VurNewFloat(std::fabs(a->toFloat()));
}

// Halves go away from zero.
VurValue* Round(VurValue*, int count)
{
    if (count < 1)
        return gpUndefinedValue;
    const float x = Arg(0);
    // 2.5 becomes 3.0 and -2.5 becomes -3.0 before the conversion.
    return VurNewInteger(VurFloatToInteger(x > 0.0f ? x + 0.5f : x - 0.5f));
}

VurValue* Random(VurValue*, int)
{
    return VurNewFloat(VurRandomFraction(VurRand()));
}

VurNativeFunction* sMethods[kMathMemberEnd] = {};

VurNativeFunctionPtr MathFunctionOf(int member)
{
    switch (member)
    {
    case kSin:
        return Unary<SinOf>;
    case kCos:
        return Unary<CosOf>;
    case kTan:
        return Unary<TanOf>;
    case kAsin:
        return Unary<AsinOf>;
    case kAcos:
        return Unary<AcosOf>;
    case kAtan:
        return Unary<AtanOf>;
    case kExp:
        return Unary<ExpOf>;
    case kLog:
        return Unary<LogOf>;
    case kSqrt:
        return Unary<SqrtOf>;
    case kCeil:
        return Unary<CeilOf>;
    case kFloor:
        return Unary<FloorOf>;
    case kAtan2:
        return Binary<Atan2Of>;
    case kPow:
        return Binary<PowOf>;
    case kMin:
        return Binary<Min>;
    case kMax:
        return Binary<Max>;
    case kAbs:
        return Abs;
    case kRound:
        return Round;
    case kRandom:
        return Random;
    default:
        return nullptr;
    }
}

} // namespace

// The whole 32-bit draw rounded to a float reaches 1.0 for the top
// numbers; 24 bits fit the float's mantissa exactly.
float VurRandomFraction(std::uint32_t draw)
{
    // The largest draw gives 16777215 / 16777216, just under 1; 0x80000000 gives 0.5.
    return static_cast<float>(draw >> 8) / 16777216.0f;
}

void VurMathObj::RegisterOps()
{
    VurValueOps ops = ObjectOps();
    ops.objectMemberLookup = [](VurValue*, VurValue* receiver, const QZStringC* name) -> VurValue* {
        if (!receiver || !name)
            return nullptr;
        const int member = MathMembersIndex.Lookup(name->c_str(), name->Size());
        VurNativeFunctionPtr function = MathFunctionOf(member);
        // The slot is touched only once a function is found, so an unknown number never indexes
        // the array.
        return function ? VurCachedMethod(sMethods[member], function) : nullptr;
    };
    ops.deleteThis = VurDeleteGC<VurMathObj>;
    VurRegisterValueOps(kType, ops);
}

void VurMathObj::CleanNativeFunctions()
{
    for (VurNativeFunction*& cell : sMethods)
        VurCleanMethod(cell);
}

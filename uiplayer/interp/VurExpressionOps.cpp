// The opcode table and the handlers that compute values and name
// variables: pushes, stack shuffles, arithmetic, comparisons, strings,
// branches, the trace and the variable opcodes. Every operand is read
// through the decoder, which refuses one that does not fit the stream.
#include "uiplayer/interp/VurActionInterpreter.h"

#include "foundation/io/ByteOrder.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/interp/VurOpSupport.h"
#include "uiplayer/interp/VurScriptFunction.h"
#include "uiplayer/object/VurNativeHash.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/object/builtin/VurArray.h"
#include "uiplayer/value/QZStringC.h"
#include "uiplayer/value/VurConversions.h"
#include "uiplayer/value/VurMovieValues.h"
#include "uiplayer/value/VurRand.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"
#include "uiplayer/value/VurValue.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vurops
{

using Interp = VurActionInterpreter;
using Context = LocalContextT;

// Decodes the instruction whose opcode was just read and moves past it;
// false, with the stream ended, when its operand does not fit.
bool ReadOperand(Interp& interp, Context& context, vurformat::Instruction& out)
{
    // The dispatcher has already stepped past the opcode byte, so the instruction starts one byte
    // back. The decoder needs that start, because it reads the opcode again to learn the operand's
    // layout.
    const std::uint32_t at = context.programCounter - 1;
    // A bounded stream, such as one block of a try, must not read an operand across its own end
    // even when the image goes on. Other streams may read up to the end of the image.
    const auto limit = context.bounded ? context.end : static_cast<std::uint32_t>(context.source->image.size());
    std::string reason;
    if (!vurformat::DecodeInstruction(context.source->image, at, limit, out, reason))
    {
        interp.abortStream(context, reason);
        return false;
    }
    // The counter moves only after a successful decode. Branches count their distance from this
    // same position, which they take from ins.next.
    context.programCounter = out.next;
    return true;
}

// Reads the four big-endian bytes at the operand. It makes no bounds check of its own, so ins must
// come from a ReadOperand that returned true.
std::uint32_t OperandWord(const Context& context, const vurformat::Instruction& ins)
{
    return ReadU32BE(context.source->image.data() + ins.operandAt);
}

// Whether the top n operands are there; a stream that asks for more than it
// pushed is ended.
bool Need(Interp& interp, Context& context, int n)
{
    // Handlers call this before their first stackAt, where index 0 is the top of the stack. The
    // error text counts from frameBase, so values below the current frame are not reported as
    // available.
    if (interp.hasOperands(n))
        return true;
    interp.abortStream(context, "opcode " + std::to_string(context.lastOpcode) + " needs " + std::to_string(n) +
                                    " operands, the stack holds " +
                                    std::to_string(interp.stackCount() - interp.frameBase()));
    return false;
}

// Returns an owned copy, since the QZStringC it came from dies here. Callers that pass
// TextOf(x).c_str() straight on must be done with the pointer by the end of that full expression.
std::string TextOf(VurValue* value)
{
    QZStringC text;
    value->toString(text);
    return text.c_str();
}

// Integers and floats are never NaN; a string is unless its text reads as a
// number; undefined only under version 7; every other value is.
bool IsNaN(VurValue* value)
{
    if (value->isInteger() || value->isFloat())
        return false;
    if (value->isNone())
        return VurGetSwfVersion() == 7;
    if (!value->isString())
        return true;
    QZStringC string;
    value->toString(string);
    const char* text = string.c_str();
    const std::size_t length = std::strlen(text);
    if (length == 0)
        return true;
    // Hexadecimal text is judged by where strtol stops: "0x1F" is consumed whole and counts as a
    // number, "0x1G" stops at the G and is NaN. A bare "0x" is too short for this path and is
    // refused below for its last character.
    if (length > 2 && text[0] == '0' && text[1] == 'x')
    {
        char* end = nullptr;
        // strtol can set errno when the number is out of range. The old value is put back so that
        // a mere test leaves no trace for the caller.
        const int saved = errno;
        std::strtol(text, &end, 16);
        errno = saved;
        return *end != '\0';
    }
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const char last = text[length - 1];
    // The two end characters are tested first, which turns away most words without a scan. The
    // loop below then starts at index 1, as the first character is already known to be a digit, a
    // point or a sign.
    if (!digit(last) && last != '+' && last != '-' && last != '.' && last != 'e')
        return true;
    const char first = text[0];
    if (!digit(first) && first != '.' && first != '+' && first != '-')
        return true;
    const bool signedStart = first == '+' || first == '-';
    bool seenPoint = first == '.';
    for (std::size_t i = 1; i < length; ++i)
    {
        const char c = text[i];
        if (digit(c))
            continue;
        if (c == '.' && !seenPoint)
        {
            seenPoint = true;
            continue;
        }
        // The exponent mark is accepted from the third character on, or from the fourth after a
        // leading sign. "10e2" passes, while "1e2" falls through to the refusal below.
        if (c == 'e' && i != 1 && !(signedStart && i == 2))
        {
            if (i + 1 < length)
            {
                const char next = text[i + 1];
                if (next != '+' && next != '-' && !digit(next))
                    return true;
                // Skips the sign or digit just checked after the exponent mark. Without the skip,
                // the minus of "1.5e-3" would come round as the next character and be refused,
                // since a sign is not accepted inside the text.
                ++i;
            }
            continue;
        }
        return true;
    }
    return false;
}

} // namespace vurops

namespace
{

using namespace vurops;

// Under version 7 an undefined operand makes the result of most two-operand handlers undefined.
// Under other versions the test is false, and undefined goes on to the ordinary conversions.
bool Version7Undefined(VurValue* a, VurValue* b)
{
    return VurGetSwfVersion() == 7 && (a->isNone() || b->isNone());
}

// Replaces the top n operands with one result. The result is an argument, so it is computed while
// the operands are still on the stack; do not read a pointer taken from stackAt after this call.
void PopPush(Interp& interp, int n, VurValue* result)
{
    interp.stackPopAndPush(n, result);
}

// An opcode that is known and does nothing. Its address also serves as a mark: EntryOf compares
// table entries with it to report kEmpty.
void Empty(Interp&, Context&) {}

// Handlers registered from elsewhere for the opcodes marked Y, indexed by opcode. SetClipHandler
// fills it and NotYet reads it; a null slot means that nothing has been registered.
VurActionHandler sClipHandlers[VurActionInterpreter::kTableSize] = {};

// Stands in the table for the opcodes marked Y. It looks for a registered handler at the moment
// the opcode runs, so a handler registered later takes effect without a change to the constant
// table.
void NotYet(Interp& interp, Context& context)
{
    if (VurActionHandler handler = sClipHandlers[context.lastOpcode])
        return handler(interp, context);
    interp.abortStream(context, "opcode " + std::to_string(context.lastOpcode) + " is not run by this player yet");
}

// Ends the stream without an error. The table uses it for 0x00 and again for 0x3E.
void End(Interp&, Context& context)
{
    context.stop = true;
}

void Pop(Interp& interp, Context&)
{
    // Popping an empty frame is quietly ignored here, unlike in the handlers that call Need and
    // end the stream. The test against frameBase keeps a function from popping its caller's
    // values.
    if (interp.stackCount() > interp.frameBase())
    {
        // Looks at the whole stack, not just this frame, and has to be read before the pop. A
        // release point is reached only when this pop removes the very last value.
        const bool last = interp.stackCount() == 1;
        interp.stackPop(1);
        if (last)
            interp.releasePoint();
    }
}

void PushDuplicate(Interp& interp, Context& context)
{
    // Pushes the same value again, not a copy, so both slots refer to one object.
    if (Need(interp, context, 1))
        interp.stackPush(interp.stackAt(0));
}

void StackSwap(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    VurValue* a = interp.stackAt(0);
    VurValue* b = interp.stackAt(1);
    // The pops without a decrement leave the stack's two references with this function, and the
    // pushes without an increment give them back. The counts never drop, so neither value can be
    // freed in between. With 5 below 7, the 7 is pushed first and the 5 ends on top.
    interp.stackPopNoDec();
    interp.stackPopNoDec();
    interp.stackPushNoInc(a);
    interp.stackPushNoInc(b);
}

void Push(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return;
    // The operand is a list that was prepared beforehand and is found by its position in the
    // image. Values go on in list order, so the last one ends on top. The first refused push ends
    // the loop.
    for (VurValue* value : context.source->values->ListValues(ins.operandAt))
        if (!interp.stackPushIndirect(value))
            return;
}

void PushInteger(Interp& interp, std::int32_t value)
{
    interp.stackPush(VurInteger::Create(value));
}

void Push0(Interp& interp, Context&)
{
    PushInteger(interp, 0);
}
void Push1(Interp& interp, Context&)
{
    PushInteger(interp, 1);
}
void PushTrue(Interp& interp, Context&)
{
    interp.stackPush(VurBoolean::Create(1));
}
void PushFalse(Interp& interp, Context&)
{
    interp.stackPush(VurBoolean::Create(0));
}
void PushNull(Interp& interp, Context&)
{
    // The table sends both 0x75 and 0x76 here, so the two opcodes give the same shared undefined
    // value.
    interp.stackPush(gpUndefinedValue);
}

void PushNumber(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return;
    const std::uint8_t* operand = context.source->image.data() + ins.operandAt;
    // One handler serves the four numeric pushes, which differ in the width of their operand.
    // Going through a signed type of the same width keeps the sign: byte 0xFF becomes -1, and word
    // 0xFFFE becomes -2.
    switch (ins.op)
    {
    case vurformat::kOpPushByte:
        PushInteger(interp, static_cast<std::int8_t>(operand[0]));
        break;
    case vurformat::kOpPushWord:
        PushInteger(interp, static_cast<std::int16_t>(ReadU16BE(operand)));
        break;
    case vurformat::kOpPushDWord:
        PushInteger(interp, static_cast<std::int32_t>(ReadU32BE(operand)));
        break;
    default:
    {
        // The remaining opcode carries the bits of a 32-bit float. They are put in host order as
        // an integer first and then copied, because reading them through a cast pointer would
        // break the aliasing rules. The bits 0x3F800000 give 1.0.
        const std::uint32_t bits = ReadU32BE(operand);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        interp.stackPush(VurFloat::Create(value));
        break;
    }
    }
}

void PushString(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return;
    // The operand holds the text's offset in the image, not the text itself. The copy into a
    // std::string supplies the terminator that Create's C string argument needs.
    const auto text = vurformat::TextAt(context.source->image, OperandWord(context, ins));
    interp.stackPush(VurString::Create(std::string(text).c_str()));
}

void PushNamed(Interp& interp, const char* name)
{
    interp.stackPush(VurString::Create(name));
}
void PushThis(Interp& interp, Context&)
{
    // Pushes the word "this", not the object. A later variable opcode looks the name up;
    // PushThisVariable does both steps in one.
    PushNamed(interp, "this");
}
void PushGlobal(Interp& interp, Context&)
{
    PushNamed(interp, "_global");
}

// Add, Subtract, Multiply: integers wrap, anything else is a float.
template <typename IntOp, typename FloatOp>
void Arithmetic(Interp& interp, Context& context, IntOp intOp, FloatOp floatOp)
{
    if (!Need(interp, context, 2))
        return;
    VurValue* a = interp.stackAt(0);
    VurValue* b = interp.stackAt(1);
    // This test comes before the type tests, so under version 7 an undefined operand is never
    // turned into a number.
    if (Version7Undefined(a, b))
        return PopPush(interp, 2, gpUndefinedValue);
    if (a->isInteger() && b->isInteger())
    {
        // The deeper operand b is the left one, so pushing 10 and then 3 and subtracting gives 7.
        // The sum is done unsigned because signed overflow is undefined in C++: 0x7fffffff plus 1
        // wraps to -2147483648.
        const auto x = static_cast<std::uint32_t>(b->toInteger());
        const auto y = static_cast<std::uint32_t>(a->toInteger());
        return PopPush(interp, 2, VurInteger::Create(static_cast<std::int32_t>(intOp(x, y))));
    }
    PopPush(interp, 2, VurFloat::Create(floatOp(b->toFloat(), a->toFloat())));
}

void Add(Interp& interp, Context& context)
{
    Arithmetic(
        interp, context, [](std::uint32_t x, std::uint32_t y) { return x + y; },
        [](float x, float y) { return x + y; });
}
void Subtract(Interp& interp, Context& context)
{
    Arithmetic(
        interp, context, [](std::uint32_t x, std::uint32_t y) { return x - y; },
        [](float x, float y) { return x - y; });
}
void Multiply(Interp& interp, Context& context)
{
    Arithmetic(
        interp, context, [](std::uint32_t x, std::uint32_t y) { return x * y; },
        [](float x, float y) { return x * y; });
}

void Divide(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    VurValue* a = interp.stackAt(0);
    VurValue* b = interp.stackAt(1);
    if (Version7Undefined(a, b))
        return PopPush(interp, 2, gpUndefinedValue);
    // Division works in floats even for two integers, so 7 by 2 gives 3.5. The divisor is tested
    // after conversion, which makes zero of any type, negative zero included, yield undefined and
    // not an infinity.
    const float x = a->toFloat();
    if (x == 0.0f)
        return PopPush(interp, 2, gpUndefinedValue);
    PopPush(interp, 2, VurFloat::Create(b->toFloat() / x));
}

void Modulo(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    VurValue* a = interp.stackAt(0);
    VurValue* b = interp.stackAt(1);
    if (Version7Undefined(a, b))
        return PopPush(interp, 2, gpUndefinedValue);
    const float x = a->toFloat();
    if (x == 0.0f)
        return PopPush(interp, 2, gpUndefinedValue);
    // fmod gives the remainder the sign of the dividend: -7 modulo 3 is -1, not 2. The result is a
    // float even when both operands are integers.
    PopPush(interp, 2, VurFloat::Create(std::fmod(b->toFloat(), x)));
}

void Add2(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    VurValue* a = interp.stackAt(0);
    VurValue* b = interp.stackAt(1);
    // The string case has to come before the version 7 test. A string joined with undefined
    // therefore gives text under version 7 too, where the numeric cases below give undefined. The
    // deeper operand is the left half of the text.
    if (a->isString() || b->isString())
    {
        QZStringC left;
        QZStringC right;
        b->toString(left);
        a->toString(right);
        const std::string text = std::string(left.c_str()) + right.c_str();
        return PopPush(interp, 2, VurString::Create(text.c_str()));
    }
    if (Version7Undefined(a, b))
        return PopPush(interp, 2, gpUndefinedValue);
    // One integer is enough for an integer sum as long as the other operand is not a float, so an
    // integer plus a boolean stays an integer. Two booleans do not meet the condition and are
    // added as floats.
    if ((a->isInteger() || b->isInteger()) && !a->isFloat() && !b->isFloat())
    {
        const auto sum = static_cast<std::uint32_t>(a->toInteger()) + static_cast<std::uint32_t>(b->toInteger());
        return PopPush(interp, 2, VurInteger::Create(static_cast<std::int32_t>(sum)));
    }
    PopPush(interp, 2, VurFloat::Create(a->toFloat() + b->toFloat()));
}

void Not(Interp& interp, Context& context)
{
    // There is no version 7 case here: undefined goes through toBool like any other value, and the
    // answer is a boolean in each version.
    if (Need(interp, context, 1))
        PopPush(interp, 1, VurBoolean::Create(interp.stackAt(0)->toBool() ? 0 : 1));
}

template <typename Op>
void Bitwise(Interp& interp, Context& context, Op op)
{
    if (!Need(interp, context, 2))
        return;
    // Both operands become 32-bit integers, floats and strings included. The callback receives the
    // deeper operand first, which matters to the shifts: b is the value and a is the count.
    if (Version7Undefined(interp.stackAt(0), interp.stackAt(1)))
        return PopPush(interp, 2, gpUndefinedValue);
    const auto a = static_cast<std::uint32_t>(interp.stackAt(0)->toInteger());
    const auto b = static_cast<std::uint32_t>(interp.stackAt(1)->toInteger());
    PopPush(interp, 2, VurInteger::Create(static_cast<std::int32_t>(op(b, a))));
}

void BitAnd(Interp& interp, Context& context)
{
    Bitwise(interp, context, [](std::uint32_t b, std::uint32_t a) { return b & a; });
}
void BitOr(Interp& interp, Context& context)
{
    Bitwise(interp, context, [](std::uint32_t b, std::uint32_t a) { return b | a; });
}
void BitXor(Interp& interp, Context& context)
{
    Bitwise(interp, context, [](std::uint32_t b, std::uint32_t a) { return b ^ a; });
}
// The count keeps six bits: 32 to 63 shift everything out (the right shift
// leaves its sign fill).
void BitLShift(Interp& interp, Context& context)
{
    // C++ leaves a shift of 32 bits by 32 or more undefined, so those counts are answered without
    // shifting. 1 shifted by 33 gives 0; a count of 65 keeps its low six bits, which are 1, and
    // gives 2.
    Bitwise(interp, context, [](std::uint32_t b, std::uint32_t a) { return (a & 63u) > 31u ? 0u : b << (a & 63u); });
}
void BitRShift(Interp& interp, Context& context)
{
    Bitwise(interp, context, [](std::uint32_t b, std::uint32_t a) {
        // The value is made signed again so that the shift fills with the sign bit. Counts above
        // 31 are cut to 31, which leaves nothing but that bit: -8 shifted by 1 is -4, and -8
        // shifted by 40 is -1.
        const auto value = static_cast<std::int32_t>(b);
        return static_cast<std::uint32_t>(value >> ((a & 63u) > 31u ? 31u : (a & 63u)));
    });
}

void Random(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    VurValue* a = interp.stackAt(0);
    if (a->isNone())
        return PopPush(interp, 1, VurInteger::Create(0));
    // The remainder is taken unsigned, so a positive n gives a number from 0 to n - 1. The draw is
    // made before n is tested: an argument of 0 uses up a number of the sequence, while an
    // undefined one returns above without a draw.
    const auto n = static_cast<std::uint32_t>(a->toInteger());
    const std::uint32_t draw = VurRand();
    PopPush(interp, 1, VurInteger::Create(static_cast<std::int32_t>(n == 0 ? 0 : draw % n)));
}

void Trace(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    QZStringC text;
    interp.stackAt(0)->toString(text);
    if (gVurFuncs.trace)
    {
        // The whole message is passed as the argument of "%s". A percent sign in the script's text
        // is therefore printed and not read as a format.
        const std::string message = std::string("VurTrace: ") + text.c_str() + "\n";
        gVurFuncs.trace("%s", message.c_str());
    }
    // The operand goes even when the host has set no trace function, so the stack depth does not
    // depend on the host. As in the other handlers, releasePoint comes after the last use of an
    // operand.
    interp.stackPop(1);
    interp.releasePoint();
}

// Moves the counter for the branch opcodes. When the branch is not taken nothing needs doing,
// because ReadOperand has already left the counter on the next instruction.
void Jump(Interp& interp, Context& context, bool taken, const vurformat::Instruction& ins)
{
    if (!taken)
        return;
    const auto distance = static_cast<std::int32_t>(OperandWord(context, ins));
    // The distance is signed and counts from the next instruction: with next at 100, a distance of
    // -20 goes to 80. The sum is 64 bits wide so that -200 gives -100 and is refused, where 32
    // unsigned bits would wrap to a huge position.
    const std::int64_t to = static_cast<std::int64_t>(ins.next) + distance;
    const std::int64_t limit = context.bounded ? context.end : static_cast<std::int64_t>(context.source->image.size());
    // A target equal to the limit is accepted. It stands just past the last byte, which is how a
    // branch to the end of the stream looks.
    if (to < 0 || to > limit)
    {
        interp.abortStream(context, "branch at " + std::to_string(ins.at) + " by " + std::to_string(distance) +
                                        " leaves the stream (0 to " + std::to_string(limit) + ")");
        return;
    }
    context.programCounter = static_cast<std::uint32_t>(to);
}

void BranchAlways(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return;
    Jump(interp, context, true, ins);
    interp.releasePoint();
}

void BranchIf(Interp& interp, Context& context, bool when)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins) || !Need(interp, context, 1))
        return;
    // The condition is converted before the pop, which may release the value. It is popped whether
    // or not the branch is taken, so both paths go on with the same stack depth.
    const bool value = interp.stackAt(0)->toBool();
    interp.stackPop(1);
    Jump(interp, context, value == when, ins);
    interp.releasePoint();
}
void BranchIfTrue(Interp& interp, Context& context)
{
    BranchIf(interp, context, true);
}
void BranchIfFalse(Interp& interp, Context& context)
{
    BranchIf(interp, context, false);
}

void PushBool(Interp& interp, int n, bool value)
{
    PopPush(interp, n, VurBoolean::Create(value ? 1 : 0));
}

// Treats floats as equal when they differ by less than 0.001. The margin is absolute, whatever the
// size of the numbers: 1.0 and 1.0005 match, 1.0 and 1.002 do not. A NaN on either side gives
// false.
bool Near(float x, float y)
{
    return std::fabs(x - y) < 0.001f;
}

void Equals(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    VurValue* a = interp.stackAt(0);
    VurValue* b = interp.stackAt(1);
    if (Version7Undefined(a, b))
        return PopPush(interp, 2, gpUndefinedValue);
    // Two integers are compared exactly, as large ones would lose digits in a float. All other
    // pairs are compared as numbers within Near's margin, strings too; StringEquals is the one
    // that compares text.
    if (a->isInteger() && b->isInteger())
        return PushBool(interp, 2, b->toInteger() == a->toInteger());
    PushBool(interp, 2, Near(b->toFloat(), a->toFloat()));
}

void LessThan(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    VurValue* a = interp.stackAt(0);
    VurValue* b = interp.stackAt(1);
    if (Version7Undefined(a, b))
        return PopPush(interp, 2, gpUndefinedValue);
    // Asks whether the deeper operand is less than the top: pushing 2 and then 5 gives true.
    // Strings are compared as numbers here, while LessThan2 orders two strings by their text.
    if (a->isInteger() && b->isInteger())
        return PushBool(interp, 2, b->toInteger() < a->toInteger());
    PushBool(interp, 2, b->toFloat() < a->toFloat());
}

void Greater(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    VurValue* a = interp.stackAt(0);
    VurValue* b = interp.stackAt(1);
    if (Version7Undefined(a, b))
        return PopPush(interp, 2, gpUndefinedValue);
    // The arguments are the other way round from LessThan2. The top sorting before the deeper
    // operand is the same as the deeper one being greater.
    if (a->isString() && b->isString())
        return PushBool(interp, 2, std::strcmp(TextOf(a).c_str(), TextOf(b).c_str()) < 0);
    if (a->isFloat() || b->isFloat())
        return PushBool(interp, 2, b->toFloat() > a->toFloat());
    PushBool(interp, 2, b->toInteger() > a->toInteger());
}

void LessThan2(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    VurValue* a = interp.stackAt(0);
    VurValue* b = interp.stackAt(1);
    if (Version7Undefined(a, b))
        return PopPush(interp, 2, gpUndefinedValue);
    // Two strings are ordered byte by byte before the number test, so text such as "abc" and "abd"
    // gets an answer. Against a number, "abc" is NaN and the result below is undefined, neither
    // true nor false.
    if (a->isString() && b->isString())
        return PushBool(interp, 2, std::strcmp(TextOf(b).c_str(), TextOf(a).c_str()) < 0);
    if (IsNaN(a) || IsNaN(b))
        return PopPush(interp, 2, gpUndefinedValue);
    if (a->isFloat() || b->isFloat())
        return PushBool(interp, 2, b->toFloat() < a->toFloat());
    PushBool(interp, 2, b->toInteger() < a->toInteger());
}

void StringEquals(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    VurValue* a = interp.stackAt(0);
    VurValue* b = interp.stackAt(1);
    // Under version 7 two undefined operands are equal, while a single one makes the result
    // undefined. Version7Undefined does not fit here because it does not tell these cases apart.
    // Under other versions the texts are compared, and case counts.
    if (VurGetSwfVersion() == 7 && (a->isNone() || b->isNone()))
    {
        if (a->isNone() && b->isNone())
            return PushBool(interp, 2, true);
        return PopPush(interp, 2, gpUndefinedValue);
    }
    PushBool(interp, 2, TextOf(a) == TextOf(b));
}

bool IsPrimitive(VurValue* value)
{
    return value->isInteger() || value->isFloat() || value->isBoolean() || value->isString();
}

bool IsNumber(VurValue* value)
{
    return value->isInteger() || value->isFloat();
}

// Tells whether a value is to be compared as a fraction. Equals2Of uses it to choose between
// Near's margin and an exact integer comparison.
bool HasPoint(VurValue* value)
{
    return value->isFloat() || (value->isString() && TextOf(value).find('.') != std::string::npos);
}

// Loose equality, decided by a chain of cases in which each relies on those before it. Reordering
// them changes results. Unlike Equals, it gives a plain true or false for undefined under version
// 7 too.
bool Equals2Of(VurValue* a, VurValue* b)
{
    if (VurGetSwfVersion() == 7 && (a->isNone() || b->isNone()))
        return a->isNone() && b->isNone();
    // Values of different kinds are compared further only when both are primitive. Otherwise they
    // match only if both count as undefined.
    if (!(IsPrimitive(a) && IsPrimitive(b)) && a->getVtblIndex() != b->getVtblIndex())
        return a->isNone() && b->isNone();
    // An undefined a that gets this far has a b of its own kind, so the two are equal.
    if (a->isNone())
        return true;
    if (a->isInteger() && b->isInteger())
        return a->toInteger() == b->toInteger();
    if (a->isFloat() && b->isFloat())
        return a->toFloat() == b->toFloat();
    if (a->isString() && b->isString())
        return TextOf(a) == TextOf(b);
    // A number meets a value that reads as a number. Integer 3 against "3" is compared as
    // integers; against "3.0" the point in the text selects the float comparison, which also gives
    // true.
    if ((IsNumber(a) && !IsNaN(b)) || (IsNumber(b) && !IsNaN(a)))
    {
        if (a->isInteger())
            return HasPoint(b) ? Near(a->toFloat(), b->toFloat()) : a->toInteger() == b->toInteger();
        if (b->isInteger())
            return HasPoint(a) ? Near(a->toFloat(), b->toFloat()) : a->toInteger() == b->toInteger();
        return Near(a->toFloat(), b->toFloat());
    }
    // A string that arrives here beside a number did not read as one, so the texts decide: "abc"
    // against 5 compares "abc" with "5" and gives false.
    if (a->isString() && !b->isBoolean())
        return TextOf(a) == TextOf(b);
    // IsNaN is true for a boolean, which keeps booleans out of the numeric case above. They are
    // compared with numbers and with each other here, as integers.
    if ((a->isBoolean() && !b->isString()) || (b->isBoolean() && !a->isString()))
        return a->toInteger() == b->toInteger();
    // What remains is mostly objects, which are equal only when they are the same object.
    return a == b;
}

void Equals2(Interp& interp, Context& context)
{
    if (Need(interp, context, 2))
        PushBool(interp, 2, Equals2Of(interp.stackAt(0), interp.stackAt(1)));
}

bool StrictEqualsOf(VurValue* a, VurValue* b)
{
    if (VurGetSwfVersion() == 7 && (a->isNone() || b->isNone()))
        return a->isNone() && b->isNone();
    // Kinds must match, with one exception: an integer and a float may be compared with each
    // other.
    if (!(IsNumber(a) && IsNumber(b)) && a->getVtblIndex() != b->getVtblIndex())
        return false;
    if (a->isString())
    {
        QZStringC left;
        QZStringC right;
        a->toString(left);
        b->toString(right);
        return left.EqualNoCase(right);
    }
    if (a->isFloat())
        return Near(a->toFloat(), b->toFloat());
    // With an integer a, b may still be a float, as in 2 against 2.0, and then Near decides. A
    // boolean a has a boolean b here, so it takes the second branch as well.
    if (a->isBoolean() || a->isInteger())
        return b->isInteger() ? a->toInteger() == b->toInteger()
                              : Near(static_cast<float>(a->toInteger()), b->toFloat());
    return a == b;
}

void StrictEquals(Interp& interp, Context& context)
{
    if (Need(interp, context, 2))
        PushBool(interp, 2, StrictEqualsOf(interp.stackAt(0), interp.stackAt(1)));
}

// Both operands are already on the stack, so nothing is short-circuited: a script that needs that
// uses branches. The result is a boolean and not one of the operands.
template <typename Op>
void Logic(Interp& interp, Context& context, Op op)
{
    if (!Need(interp, context, 2))
        return;
    VurValue* a = interp.stackAt(0);
    VurValue* b = interp.stackAt(1);
    if (Version7Undefined(a, b))
        return PopPush(interp, 2, gpUndefinedValue);
    if (a->isInteger() && b->isInteger())
        return PushBool(interp, 2, op(a->toInteger() != 0, b->toInteger() != 0));
    // A NaN float is not equal to 0.0, so it counts as non-zero.
    PushBool(interp, 2, op(a->toFloat() != 0.0f, b->toFloat() != 0.0f));
}

void And(Interp& interp, Context& context)
{
    Logic(interp, context, [](bool x, bool y) { return x && y; });
}
void Or(Interp& interp, Context& context)
{
    Logic(interp, context, [](bool x, bool y) { return x || y; });
}

void StringAdd(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    // Joins as text whatever the types, so 1 and 2 give "12", where Add2 would give 3. The deeper
    // operand comes first.
    const std::string text = TextOf(interp.stackAt(1)) + TextOf(interp.stackAt(0));
    PopPush(interp, 2, VurString::Create(text.c_str()));
}

void StringLength(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    QZStringC text;
    interp.stackAt(0)->toString(text);
    PopPush(interp, 1, VurInteger::Create(static_cast<std::int32_t>(text.GetLength())));
}

void SubString(Interp& interp, Context& context)
{
    if (!Need(interp, context, 3))
        return;
    // The operands from the top are the count, the start and the source text.
    const std::int32_t count = interp.stackAt(0)->toInteger();
    std::int32_t start = interp.stackAt(1)->toInteger();
    // The script counts positions from 1 and the string class from 0; a start of 0 or less also
    // means the beginning. For "hello" with start 2 and count 3, the start becomes 1 and the
    // result is "ell".
    start = start <= 0 ? 0 : start - 1;
    QZStringC source;
    interp.stackAt(2)->toString(source);
    QZStringC out;
    // A negative count takes all that follows the start. A count of 0 meets neither case and
    // leaves the result empty.
    if (count < 0)
        out = source.UTF8_Mid(start);
    else if (count > 0)
        out = source.UTF8_Mid(start, count);
    VurString* result = VurString::Create();
    result->cpy(&out);
    PopPush(interp, 3, result);
}

void AsciiToChar(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    VurValue* a = interp.stackAt(0);
    // Undefined stays undefined in each version here, where most handlers make that exception
    // under version 7 only.
    if (a->isNone())
        return PopPush(interp, 1, gpUndefinedValue);
    QZStringC text(static_cast<unsigned int>(a->toInteger()), 1u);
    VurString* result = VurString::Create();
    result->cpy(&text);
    PopPush(interp, 1, result);
}

void ToStringOp(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    VurValue* a = interp.stackAt(0);
    // A string is left where it is, so the stack keeps the same object and no new one is made.
    if (a->isString())
        return;
    PopPush(interp, 1, VurString::Create(TextOf(a).c_str()));
}

void ToInteger(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    VurValue* a = interp.stackAt(0);
    if (VurGetSwfVersion() == 7 && a->isNone())
        return PopPush(interp, 1, gpUndefinedValue);
    PopPush(interp, 1, VurInteger::Create(a->toInteger()));
}

void ToNumber(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    VurValue* a = interp.stackAt(0);
    if (IsNumber(a))
        return;
    // Text that does not read as a number gives undefined, so a script can tell it from 0. Outside
    // version 7 an undefined value is not NaN for IsNaN and is converted by the last line.
    if (IsNaN(a) || (VurGetSwfVersion() == 7 && a->isNone()))
        return PopPush(interp, 1, gpUndefinedValue);
    // The point decides the type: "12.5" becomes the float 12.5 and "12" the integer 12. That type
    // then steers later arithmetic, which keeps integers and floats apart.
    if (TextOf(a).find('.') != std::string::npos)
        return PopPush(interp, 1, VurFloat::Create(a->toFloat()));
    PopPush(interp, 1, VurInteger::Create(a->toInteger()));
}

// Increment and decrement in one body; the table uses it with 1 and with -1.
template <int Step>
void Step1(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    VurValue* a = interp.stackAt(0);
    if (VurGetSwfVersion() == 7 && a->isNone())
        return PopPush(interp, 1, gpUndefinedValue);
    if (a->isInteger())
    {
        // A step of -1 becomes 0xFFFFFFFF, and adding that modulo 2^32 subtracts one: 5 gives 4.
        // The smallest integer wraps round to the largest without signed overflow.
        const auto next = static_cast<std::uint32_t>(a->toInteger()) + static_cast<std::uint32_t>(Step);
        return PopPush(interp, 1, VurInteger::Create(static_cast<std::int32_t>(next)));
    }
    PopPush(interp, 1, VurFloat::Create(a->toFloat() + static_cast<float>(Step)));
}

void DefineDictionary(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return;
    const auto list = context.source->values->ListValues(ins.operandAt);
    // Only a pointer and a count are kept, not copies, so the list must stay alive while the
    // dictionary is in use. A later dictionary replaces this one as a whole. The opcodes that read
    // entries check their index against this count.
    interp.dictionaryCount = static_cast<std::uint32_t>(list.size());
    interp.dictionaryValues = list.data();
}

void PushDictionaryEntry(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return;
    const std::uint8_t* operand = context.source->image.data() + ins.operandAt;
    // Two opcodes share this handler, one with a one-byte index and one with a big-endian two-byte
    // index for larger dictionaries.
    const std::uint32_t index = ins.op == vurformat::kOpPushStringDictByte ? operand[0] : ReadU16BE(operand);
    // The index comes from the stream and may name an entry that does not exist, or be used before
    // a dictionary was defined. Both end the stream; in the second case the text reports the
    // stored count.
    if (!interp.dictionaryValues || index >= interp.dictionaryCount)
    {
        interp.abortStream(context, "dictionary entry " + std::to_string(index) + " past its " +
                                        std::to_string(interp.dictionaryCount) + " entries");
        return;
    }
    interp.stackPush(interp.dictionaryValues[index]);
}

void GetVariable(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    VurValue* a = interp.stackAt(0);
    // An undefined name is left on the stack and becomes the result itself, so the depth is the
    // same as after a lookup.
    if (a->isNone())
        return;
    VurValue* found = interp.getVariable(context.target, context.targetOverride, TextOf(a).c_str());
    PopPush(interp, 1, found);
}

void SetVariable(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    // The value is on top and the name below it. Both are used before the pop, since the stack may
    // hold the last reference to the value.
    interp.setVariable(context.target, context.targetOverride, TextOf(interp.stackAt(1)).c_str(), interp.stackAt(0));
    interp.stackPop(2);
    interp.releasePoint();
}

std::string OperandText(const Context& context, const vurformat::Instruction& ins)
{
    return std::string(vurformat::TextAt(context.source->image, OperandWord(context, ins)));
}

void PushStringGetVar(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return;
    interp.stackPush(interp.getVariable(context.target, context.targetOverride, OperandText(context, ins).c_str()));
}

void PushStringSetVar(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins) || !Need(interp, context, 1))
        return;
    // The operand is the value, not the name: it goes on top of a name that is already on the
    // stack, which is the order SetVariable expects. That is why one operand is needed beforehand.
    if (interp.stackPush(VurString::Create(OperandText(context, ins).c_str())))
        SetVariable(interp, context);
}

void PushZeroSetVar(Interp& interp, Context& context)
{
    // The zero is the value, and the name must already be on the stack. SetVariable's own Need
    // finds out if it is not.
    if (interp.stackPush(VurInteger::Create(0)))
        SetVariable(interp, context);
}

void StringDictByteGetVar(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return;
    const std::uint32_t index = context.source->image[ins.operandAt];
    if (!interp.dictionaryValues || index >= interp.dictionaryCount)
    {
        interp.abortStream(context, "dictionary entry " + std::to_string(index) + " past its " +
                                        std::to_string(interp.dictionaryCount) + " entries");
        return;
    }
    // The name is copied out of the dictionary entry before the lookup. The entry itself never
    // goes on the stack.
    const std::string name = TextOf(interp.dictionaryValues[index]);
    interp.stackPush(interp.getVariable(context.target, context.targetOverride, name.c_str()));
}

void Delete2(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    // A null value is what asks setVariable to delete. The result is 1 whether or not the variable
    // existed.
    interp.setVariable(context.target, context.targetOverride, TextOf(interp.stackAt(0)).c_str(), nullptr);
    PopPush(interp, 1, VurInteger::Create(1));
}

void Delete(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    VurValue* b = interp.stackAt(1);
    // The object is below the name. A value without a member table has nothing to delete and is
    // skipped, but the two operands are still replaced by 1, so the script's stack stays in step.
    if (b->GetNativeHashVirtual())
        interp.setVariable(b, context.targetOverride, TextOf(interp.stackAt(0)).c_str(), nullptr);
    PopPush(interp, 2, VurInteger::Create(1));
}

// Inside a function the name goes to the call's own frame; at top level to
// the target.
void DefineLocal(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    // The name is below the value, as in SetVariable.
    const std::string name = TextOf(interp.stackAt(1));
    if (interp.currentFunction())
        interp.setLocal(name.c_str(), interp.stackAt(0));
    else
        interp.setVariable(context.target, context.targetOverride, name.c_str(), interp.stackAt(0), false);
    interp.stackPop(2);
}

void DefineLocal2(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    const std::string name = TextOf(interp.stackAt(0));
    if (interp.currentFunction())
    {
        // Declaring a name again without a value must not wipe it: a local that exists keeps what
        // it holds. At top level the test is whether the variable reads as undefined.
        if (!interp.hasLocal(name.c_str()))
            interp.setLocal(name.c_str(), gpUndefinedValue);
    }
    else if (interp.getVariable(context.target, context.targetOverride, name.c_str())->isNone())
        interp.setVariable(context.target, context.targetOverride, name.c_str(), gpUndefinedValue, false);
    interp.stackPop(1);
}

void PushThisVariable(Interp& interp, Context& context)
{
    interp.stackPush(interp.getVariable(context.target, context.targetOverride, "this"));
}

void PushGlobalVariable(Interp& interp, Context&)
{
    // Before the global object exists, or after it is gone, the script sees undefined and not a
    // null pointer on the stack.
    interp.stackPush(gpGlobalGlobalObject ? static_cast<VurValue*>(gpGlobalGlobalObject) : gpUndefinedValue);
}

void GetMember(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    VurValue* a = interp.stackAt(0);
    VurValue* b = interp.stackAt(1);
    // Reading a member of undefined gives undefined and the script goes on. The member's name is
    // on top and the object below it.
    if (a->isNone() || b->isNone())
        return PopPush(interp, 2, gpUndefinedValue);
    // A numeric index into an array goes straight to its elements. Other names on an array, such
    // as a method's, take the general lookup at the end.
    if (b->isArray() && (a->isInteger() || a->isFloat()))
        return PopPush(interp, 2, static_cast<VurArray*>(b)->get(a->toInteger()));
    if (b->isExtern())
    {
        // The host's function returns an untyped pointer that is used as a VurValue, so a host
        // must return one or null. Null, or no function set, reads as undefined.
        void* hosted = gVurFuncs.getExternVariable ? gVurFuncs.getExternVariable(TextOf(a).c_str()) : nullptr;
        return PopPush(interp, 2, hosted ? static_cast<VurValue*>(hosted) : gpUndefinedValue);
    }
    PopPush(interp, 2, interp.getVariable(b, nullptr, TextOf(a).c_str(), false, true));
}

void SetMember(Interp& interp, Context& context)
{
    if (!Need(interp, context, 3))
        return;
    // From the top: the value, the member's name and the object.
    VurValue* a = interp.stackAt(0);
    VurValue* b = interp.stackAt(1);
    VurValue* c = interp.stackAt(2);
    const std::string name = TextOf(b);
    if (c->isArray() && (b->isInteger() || b->isFloat()))
        static_cast<VurArray*>(c)->set(b->toInteger(), a);
    else if (c->GetNativeHashVirtual() || c->isCIH(false))
    {
        interp.setVariable(c, context.targetOverride, name.c_str(), a, true, false, true);
        // Assigning __proto__ by name changes what the object inherits from, so the object is
        // marked as having a class. This is done after the member is stored.
        if (name == "__proto__" && (c->isObject() || c->isCIH(false)))
            c->SetHasClass(1);
    }
    else if (c->isExtern() && gVurFuncs.setExternVariable)
        gVurFuncs.setExternVariable(name.c_str(), TextOf(a).c_str());
    // A target that fits none of the cases loses the assignment without an error. The three
    // operands go either way.
    interp.stackPop(3);
    interp.releasePoint();
}

void PushStringGetMember(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    // The operand becomes the member's name, on top of an object already on the stack. GetMember
    // checks that the object is there. A failed push stops the handler before that.
    if (ReadOperand(interp, context, ins) && interp.stackPush(VurString::Create(OperandText(context, ins).c_str())))
        GetMember(interp, context);
}

void PushStringSetMember(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    // The operand here is the value, not the name. The name and the object must already be on the
    // stack below it.
    if (ReadOperand(interp, context, ins) && interp.stackPush(VurString::Create(OperandText(context, ins).c_str())))
        SetMember(interp, context);
}

void StringDictByteGetMember(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return;
    const std::uint32_t index = context.source->image[ins.operandAt];
    if (!interp.dictionaryValues || index >= interp.dictionaryCount)
    {
        interp.abortStream(context, "dictionary entry " + std::to_string(index) + " past its " +
                                        std::to_string(interp.dictionaryCount) + " entries");
        return;
    }
    if (interp.stackPush(interp.dictionaryValues[index]))
        GetMember(interp, context);
}

// The names of an object's members and of those along its __proto__ chain,
// above an undefined end marker. A chain a script looped back into itself
// ends where it meets an object already walked.
void Enumerate(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    VurValue* a = interp.stackAt(0);
    // A string is taken as the name of a variable that holds the object; any other value is the
    // object itself.
    VurValue* object =
        a->isString() ? interp.getVariable(context.target, context.targetOverride, TextOf(a).c_str()) : a;
    // The object may be held by nothing but the operand about to leave the stack, so it gets a
    // reference of its own. The pop without a decrement leaves the stack's reference to a with
    // this function. Each way out has to release both, even when a and object are the same.
    object->AddRef();
    interp.stackPopNoDec();
    // The end marker goes on first and so lies below all the names. A script that pops names until
    // it meets undefined has then seen the whole list.
    if (!interp.stackPush(gpUndefinedValue))
    {
        a->Release();
        object->Release();
        return;
    }
    std::vector<VurValue*> walked;
    for (VurValue* at = object; at != nullptr;)
    {
        if (std::find(walked.begin(), walked.end(), at) != walked.end())
            break;
        walked.push_back(at);
        auto* table = static_cast<VurNativeHash*>(at->GetNativeHashVirtual());
        if (!table)
            break;
        for (VurHashItem* item = table->GetFirstItem(); item; item = table->GetNextItem(item))
        {
            // These two links belong to the object model and are not shown to scripts. A name
            // found on the object and again along its chain is pushed once for each, as no
            // duplicates are removed.
            if (item->key.EqualNoCase("__proto__") || item->key.EqualNoCase("prototype"))
                continue;
            if (!interp.stackPush(VurString::Create(item->key.c_str())))
                break;
        }
        // The break in the inner loop leaves only that loop. This test ends the walk as well, so
        // that no further names are pushed for a stream that has ended.
        if (interp.aborted())
            break;
        at = table->Get__Proto__();
    }
    a->Release();
    object->Release();
}

void InitObject(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    const std::int32_t n = interp.stackAt(0)->toInteger();
    // The count is popped first, so the pairs start at index 0. In each pair the value is above
    // its name: for two members, slots 0 and 2 hold values and slots 1 and 3 hold names.
    interp.stackPop(1);
    if (n < 0 || !interp.hasOperands(2 * n))
    {
        interp.abortStream(context, "an object of " + std::to_string(n) + " members needs " +
                                        std::to_string(2 * static_cast<long long>(n)) + " operands, the stack holds " +
                                        std::to_string(interp.stackCount() - interp.frameBase()));
        return;
    }
    VurObject* object = VurObject::Create();
    if (!object)
    {
        // When no object can be made, the pairs are still removed and undefined takes the object's
        // place, so the script goes on with the depth it expects.
        interp.stackSafePop(2 * n);
        interp.stackPush(gpUndefinedValue);
        return;
    }
    // This reference holds the object while the members are set and until the push has taken its
    // own. The release at the end leaves the stack as the holder.
    object->AddRef();
    // The pair nearest the top is set first, so the deepest of a repeated
    // name wins.
    for (std::int32_t i = 0; i < n; ++i)
        object->Hash().Set(QZStringC(TextOf(interp.stackAt(2 * i + 1)).c_str()), interp.stackAt(2 * i));
    interp.stackSafePop(2 * n);
    interp.stackPush(object);
    object->Release();
}

// The value on top becomes element 0.
void InitArray(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    const std::int32_t n = interp.stackAt(0)->toInteger();
    interp.stackPop(1);
    if (n < 0 || !interp.hasOperands(n))
    {
        interp.abortStream(context, "an array of " + std::to_string(n) +
                                        " elements needs as many operands, the stack holds " +
                                        std::to_string(interp.stackCount() - interp.frameBase()));
        return;
    }
    VurArray* array = VurArray::Create();
    if (!array)
    {
        interp.stackSafePop(n);
        interp.stackPush(gpUndefinedValue);
        return;
    }
    array->AddRef();
    for (std::int32_t i = n - 1; i >= 0; --i)
        array->set(i, interp.stackAt(i));
    interp.stackSafePop(n);
    // The push takes over the reference added above, which is why no release follows. InitObject
    // reaches the same balance with a counting push and a release.
    interp.stackPushNoInc(array);
}

// Each interface's prototype goes in the class's list, made where the
// interface has none yet.
void ImplementsOp(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    // The class is on top, the number of interfaces below it, and the interfaces start at index 2.
    // All of them stay on the stack during the work and are popped together at the end, also when
    // the top is not a function.
    VurValue* a = interp.stackAt(0);
    const std::int32_t n = interp.stackAt(1)->toInteger();
    if (n < 0 || !interp.hasOperands(n + 2))
    {
        interp.abortStream(context, "a class implementing " + std::to_string(n) +
                                        " interfaces needs as many operands above two, the stack holds " +
                                        std::to_string(interp.stackCount() - interp.frameBase()));
        return;
    }
    if ((a->isScriptFunction() || a->isNativeFunction()) && VurHashOf(a))
    {
        VurArray* list = VurArray::Create();
        if (list)
        {
            list->AddRef();
            for (std::int32_t i = 0; i < n; ++i)
            {
                VurNativeHash* table = VurHashOf(interp.stackAt(2 + i));
                // An interface without a member table is passed over, and its position in the list
                // is not set. The others keep the index they had on the stack.
                if (!table)
                    continue;
                if (!table->GetPrototype())
                {
                    if (VurPrototype* made = VurPrototype::Create())
                        table->SetPrototype(made);
                }
                // The prototype is read again because making one may have failed. In that case,
                // too, the position is left unset.
                if (VurValue* prototype = table->GetPrototype())
                    list->set(i, prototype);
            }
            VurHashOf(a)->Set(QZStringC("__INTERFACES__"), list);
            list->Release();
        }
    }
    interp.stackPop(n + 2);
}

const char* TypeName(VurValue* value)
{
    const int type = value->getVtblIndex();
    // This comes before the switch because a value of any type can report itself as not defined,
    // and must then read as "undefined" whatever its type.
    if (type == kVurNone || !value->getIsDefined())
        return "undefined";
    switch (type)
    {
    case kVurInteger:
    case kVurFloat:
        return "number";
    case kVurBoolean:
        return "boolean";
    case kVurString:
        return "string";
    case kVurNativeFunction:
    case kVurScriptFunction1:
    case kVurScriptFunction2:
    case kVurScriptFunctionByteCodeBlock:
        return "function";
    case kVurTypeNone0:
        return "null";
    case kVurCIHNone:
        return "undefined";
    case kVurCIH:
        // Sprites and root movies say "movieclip" once the display tree
        // tells them apart.
        return "object";
    default:
        // Other types count as objects if they have a member table or are arrays. The rest give an
        // empty string.
        return VurHashOf(value) || value->isArray() ? "object" : "";
    }
}

void TypeOf(Interp& interp, Context& context)
{
    if (Need(interp, context, 1))
        PopPush(interp, 1, VurString::Create(TypeName(interp.stackAt(0))));
}

void Throw(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    // The value is handed over while the stack still holds it. It then stays pending, and a
    // surrounding Try finds it with hasThrownValue once its block has returned.
    interp.throwValue(interp.stackAt(0));
    interp.stackPop(1);
}

// The try block, then the catch block when a throw is pending, then the
// finally block, which rethrows what it set aside unless it threw itself.
void Try(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return;
    const std::uint8_t* record = context.source->image.data() + ins.operandAt;
    const std::uint32_t tryLength = ReadU32BE(record + vurformat::kTryLength);
    const std::uint32_t catchLength = ReadU32BE(record + vurformat::kTryCatchLength);
    const std::uint32_t finallyLength = ReadU32BE(record + vurformat::kTryFinallyLength);
    const std::uint8_t flags = record[vurformat::kTryFlags];
    const std::uint64_t limit = context.bounded ? context.end : context.source->image.size();
    // Three 32-bit lengths can add up to more than 32 bits, so the sum is 64 bits wide and cannot
    // wrap to a small end that passes the test. Each length is also held to 0x7fffffff, because
    // runStream takes it as an int.
    const std::uint64_t end = std::uint64_t{ins.next} + tryLength + catchLength + finallyLength;
    if (end > limit || tryLength > 0x7fffffffu || catchLength > 0x7fffffffu || finallyLength > 0x7fffffffu)
    {
        interp.abortStream(context, "try at " + std::to_string(ins.at) + " has blocks of " + std::to_string(tryLength) +
                                        ", " + std::to_string(catchLength) + " and " + std::to_string(finallyLength) +
                                        " bytes past its stream's end at " + std::to_string(limit));
        return;
    }
    const int count = interp.stackCount();
    // The three blocks follow the record without gaps. With next at 100 and lengths of 20, 10 and
    // 5, the catch block starts at 120, the finally block at 130, and the code after them at 135.
    const std::uint32_t catchAt = ins.next + tryLength;
    const std::uint32_t finallyAt = catchAt + catchLength;
    interp.runStream(*context.source, ins.next, context.target, static_cast<int>(tryLength), context.charInst);
    // Without a catch block the thrown value stays pending through the finally block and on to
    // whoever ran this stream.
    if (!interp.aborted() && interp.hasThrownValue() && (flags & vurformat::kTryHasCatch))
    {
        if (flags & vurformat::kTryCatchInRegister)
        {
            const int reg = record[vurformat::kTryRegister];
            if (!VurScriptFunctionBase::SetRegisterValue(reg, interp.thrownValue()))
            {
                interp.abortStream(context, "catching into " + VurScriptFunctionBase::RegisterRefusal(reg));
                return;
            }
        }
        else
        {
            const std::string name(
                vurformat::TextAt(context.source->image, ReadU32BE(record + vurformat::kTryCatchName)));
            // The caught value follows the rule of DefineLocal: a local inside a function, a
            // variable of the target at top level.
            if (interp.currentFunction())
                interp.setLocal(name.c_str(), interp.thrownValue());
            else
                interp.setVariable(context.target, nullptr, name.c_str(), interp.thrownValue());
        }
        // Cleared after the value has been stored and before the catch block runs. What is pending
        // afterwards was then thrown by the catch block itself, and the finally step below can
        // treat it as new.
        interp.clearThrownValue();
        interp.runStream(*context.source, catchAt, context.target, static_cast<int>(catchLength), context.charInst);
    }
    if (!interp.aborted() && (flags & vurformat::kTryHasFinally))
    {
        VurValue* aside = interp.thrownValue();
        // Clearing the pending value may drop its last reference, so it is held here while the
        // finally block runs. The block has to start with nothing pending, or its own throw could
        // not be told from the old one.
        if (aside)
            aside->AddRef();
        interp.clearThrownValue();
        interp.runStream(*context.source, finallyAt, context.target, static_cast<int>(finallyLength), context.charInst);
        if (aside && !interp.hasThrownValue() && !interp.aborted())
            interp.throwValue(aside);
        if (aside)
            aside->Release();
    }
    // Values that a block left behind, for instance when a throw cut an expression short, are
    // removed so that the code after the try finds the depth it started with. A stack that has
    // become shallower is left as it is.
    if (interp.stackCount() > count)
        interp.stackPop(interp.stackCount() - count);
    // The blocks ran as nested streams and did not move this context's counter, so it is set past
    // all three here. Otherwise the try block would run a second time.
    context.programCounter = static_cast<std::uint32_t>(end);
}

// Short names that keep the table to sixteen entries a row. A handler's position is its opcode, so
// adding or dropping an entry shifts all those after it. E and Y are also compared by address in
// the functions below the table.
constexpr VurActionHandler N = nullptr;
constexpr VurActionHandler E = Empty;
constexpr VurActionHandler Y = NotYet;

} // namespace

// Y marks a handler of this table that the player does not run yet: its
// stream ends with an error naming the opcode, as an invalid one does.
// clang-format off
const VurActionHandler VurActionInterpreter::sGlobalTable[kTableSize] = {
    End, N, N, N, Y, Y, Y, Y, E, E, Add, Subtract, Multiply, Divide, Equals, LessThan,                              // 0x00
    And, Or, Not, StringEquals, StringLength, SubString, N, Pop, ToInteger, N, N, N, GetVariable, SetVariable, N, N, // 0x10
    SetTarget2, StringAdd, GetProperty, SetProperty, Y, Y, Trace, Y, Y, E, Throw, CastOp, ImplementsOp, N, N, N,                                                    // 0x20
    Random, E, E, AsciiToChar, GetTimer, E, E, E, N, N, Delete, Delete2, DefineLocal, CallFunction, End, Modulo,                     // 0x30
    NewObject, DefineLocal2, InitArray, InitObject, TypeOf, TargetPath, Enumerate, Add2, LessThan2, Equals2, ToNumber, ToStringOp, PushDuplicate, StackSwap, GetMember, SetMember, // 0x40
    Step1<1>, Step1<-1>, CallMethod, NewMethod, InstanceOf, Enumerate, PushThis, N, PushGlobal, Push0, Push1, CallFuncAndPop, CallFuncSetVar, CallMethodPop, CallMethodSetVar, N,                         // 0x50
    BitAnd, BitOr, BitXor, BitLShift, BitRShift, E, StrictEquals, Greater, N, Extends, N, N, N, N, N, N,                 // 0x60
    PushThisVariable, PushGlobalVariable, PushZeroSetVar, PushTrue, PushFalse, PushNull, PushNull, N, N, N, N, N, N, N, N, N, // 0x70
    N, Y, N, GetUrl, N, N, N, StoreRegister, DefineDictionary, N, E, SetTarget, Y, N, DefineFunction, Try,                                                 // 0x80
    N, N, N, N, With, N, Push, N, N, BranchAlways, GetUrl2, DefineFunction, N, BranchIfTrue, Y, Y,                                       // 0x90
    N, PushString, PushDictionaryEntry, PushDictionaryEntry, PushStringGetVar, PushStringGetMember, PushStringSetVar, PushStringSetMember, N, N, N, N, N, N, StringDictByteGetVar, StringDictByteGetMember, // 0xa0
    DictCallFuncPop, DictCallFuncSetVar, DictCallMethodPop, DictCallMethodSetVar, PushNumber, PushNumber, PushNumber, PushNumber, BranchIfFalse,                                     // 0xb0
};
// clang-format on

void VurActionInterpreter::SetClipHandler(std::uint8_t opcode, VurActionHandler handler)
{
    // Only opcodes marked Y accept a handler; a call for any other opcode is ignored without a
    // word, so a built-in handler cannot be replaced. Passing null takes a registered handler out
    // again.
    if (opcode < kTableSize && sGlobalTable[opcode] == Y)
        sClipHandlers[opcode] = handler;
}

VurActionHandler VurActionInterpreter::ClipHandler(std::uint8_t opcode)
{
    // Null means either that the opcode is past the table or that no handler has been registered
    // for it.
    return opcode < kTableSize ? sClipHandlers[opcode] : nullptr;
}

VurOpcodeEntry VurActionInterpreter::EntryOf(std::uint8_t opcode)
{
    // An opcode marked Y is reported as kHandler even while nothing is registered for it. To learn
    // whether it would run, ask ClipHandler as well.
    if (opcode >= kTableSize || !sGlobalTable[opcode])
        return VurOpcodeEntry::kInvalid;
    return sGlobalTable[opcode] == E ? VurOpcodeEntry::kEmpty : VurOpcodeEntry::kHandler;
}

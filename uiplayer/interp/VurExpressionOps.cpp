// The opcode table and the handlers that compute values: pushes, stack
// shuffles, arithmetic, branches and the trace. Every operand is read
// through the decoder, which refuses one that does not fit the stream.
#include "uiplayer/interp/VurActionInterpreter.h"

#include "foundation/io/ByteOrder.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/value/QZStringC.h"
#include "uiplayer/value/VurConversions.h"
#include "uiplayer/value/VurMovieValues.h"
#include "uiplayer/value/VurRand.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"
#include "uiplayer/value/VurValue.h"

#include <cmath>
#include <cstring>

namespace
{

using Interp = VurActionInterpreter;
using Context = LocalContextT;

// Decodes the instruction whose opcode was just read and moves past it;
// false, with the stream ended, when its operand does not fit.
bool ReadOperand(Interp& interp, Context& context, vurformat::Instruction& out)
{
    const std::uint32_t at = context.programCounter - 1;
    const auto limit = context.bounded ? context.end : static_cast<std::uint32_t>(context.source->image.size());
    std::string reason;
    if (!vurformat::DecodeInstruction(context.source->image, at, limit, out, reason))
    {
        interp.abortStream(context, reason);
        return false;
    }
    context.programCounter = out.next;
    return true;
}

std::uint32_t OperandWord(const Context& context, const vurformat::Instruction& ins)
{
    return ReadU32BE(context.source->image.data() + ins.operandAt);
}

// Whether the top n operands are there; a stream that asks for more than it
// pushed is ended.
bool Need(Interp& interp, Context& context, int n)
{
    if (interp.hasOperands(n))
        return true;
    interp.abortStream(context, "opcode " + std::to_string(context.lastOpcode) + " needs " + std::to_string(n) +
                                    " operands, the stack holds " +
                                    std::to_string(interp.stackCount() - interp.frameBase()));
    return false;
}

bool Version7Undefined(VurValue* a, VurValue* b)
{
    return VurGetSwfVersion() == 7 && (a->isNone() || b->isNone());
}

void PopPush(Interp& interp, int n, VurValue* result)
{
    interp.stackPopAndPush(n, result);
}

void Empty(Interp&, Context&) {}

void NotYet(Interp& interp, Context& context)
{
    interp.abortStream(context, "opcode " + std::to_string(context.lastOpcode) + " is not run by this player yet");
}

void End(Interp&, Context& context)
{
    context.stop = true;
}

void Pop(Interp& interp, Context&)
{
    if (interp.stackCount() > interp.frameBase())
    {
        const bool last = interp.stackCount() == 1;
        interp.stackPop(1);
        if (last)
            interp.releasePoint();
    }
}

void PushDuplicate(Interp& interp, Context& context)
{
    if (Need(interp, context, 1))
        interp.stackPush(interp.stackAt(0));
}

void StackSwap(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    VurValue* a = interp.stackAt(0);
    VurValue* b = interp.stackAt(1);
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
    for (VurValue* value : context.source->values->ListValues(ins.operandAt))
        if (!interp.stackPushIndirect(value))
            return;
}

void PushInteger(Interp& interp, std::int32_t value)
{
    interp.stackPushNoInc(VurInteger::Create(value));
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
    interp.stackPush(gpUndefinedValue);
}

void PushNumber(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return;
    const std::uint8_t* operand = context.source->image.data() + ins.operandAt;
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
    default: {
        const std::uint32_t bits = ReadU32BE(operand);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        interp.stackPushNoInc(VurFloat::Create(value));
        break;
    }
    }
}

void PushString(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return;
    const auto text = vurformat::TextAt(context.source->image, OperandWord(context, ins));
    interp.stackPushNoInc(VurString::Create(std::string(text).c_str()));
}

void PushNamed(Interp& interp, const char* name)
{
    interp.stackPushNoInc(VurString::Create(name));
}
void PushThis(Interp& interp, Context&)
{
    PushNamed(interp, "this");
}
void PushGlobal(Interp& interp, Context&)
{
    PushNamed(interp, "_global");
}

// Add, Subtract, Multiply: integers wrap, anything else is a float.
template <typename IntOp, typename FloatOp> void Arithmetic(Interp& interp, Context& context, IntOp intOp, FloatOp floatOp)
{
    if (!Need(interp, context, 2))
        return;
    VurValue* a = interp.stackAt(0);
    VurValue* b = interp.stackAt(1);
    if (Version7Undefined(a, b))
        return PopPush(interp, 2, gpUndefinedValue);
    if (a->isInteger() && b->isInteger())
    {
        const auto x = static_cast<std::uint32_t>(b->toInteger());
        const auto y = static_cast<std::uint32_t>(a->toInteger());
        return PopPush(interp, 2, VurInteger::Create(static_cast<std::int32_t>(intOp(x, y))));
    }
    PopPush(interp, 2, VurFloat::Create(floatOp(b->toFloat(), a->toFloat())));
}

void Add(Interp& interp, Context& context)
{
    Arithmetic(interp, context, [](std::uint32_t x, std::uint32_t y) { return x + y; },
               [](float x, float y) { return x + y; });
}
void Subtract(Interp& interp, Context& context)
{
    Arithmetic(interp, context, [](std::uint32_t x, std::uint32_t y) { return x - y; },
               [](float x, float y) { return x - y; });
}
void Multiply(Interp& interp, Context& context)
{
    Arithmetic(interp, context, [](std::uint32_t x, std::uint32_t y) { return x * y; },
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
    PopPush(interp, 2, VurFloat::Create(std::fmod(b->toFloat(), x)));
}

void Add2(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    VurValue* a = interp.stackAt(0);
    VurValue* b = interp.stackAt(1);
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
    if ((a->isInteger() || b->isInteger()) && !a->isFloat() && !b->isFloat())
    {
        const auto sum = static_cast<std::uint32_t>(a->toInteger()) + static_cast<std::uint32_t>(b->toInteger());
        return PopPush(interp, 2, VurInteger::Create(static_cast<std::int32_t>(sum)));
    }
    PopPush(interp, 2, VurFloat::Create(a->toFloat() + b->toFloat()));
}

void Not(Interp& interp, Context& context)
{
    if (Need(interp, context, 1))
        PopPush(interp, 1, VurBoolean::Create(interp.stackAt(0)->toBool() ? 0 : 1));
}

template <typename Op> void Bitwise(Interp& interp, Context& context, Op op)
{
    if (!Need(interp, context, 2))
        return;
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
// The shift counts modulo 32, as the console's shifter did.
void BitLShift(Interp& interp, Context& context)
{
    Bitwise(interp, context, [](std::uint32_t b, std::uint32_t a) { return b << (a & 31u); });
}
void BitRShift(Interp& interp, Context& context)
{
    Bitwise(interp, context, [](std::uint32_t b, std::uint32_t a) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(b) >> (a & 31u));
    });
}

void Random(Interp& interp, Context& context)
{
    if (!Need(interp, context, 1))
        return;
    VurValue* a = interp.stackAt(0);
    if (a->isNone())
        return PopPush(interp, 1, VurInteger::Create(0));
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
        gVurFuncs.trace("%s\n", text.c_str());
    interp.stackPop(1);
    interp.releasePoint();
}

void Jump(Interp& interp, Context& context, bool taken, const vurformat::Instruction& ins)
{
    if (!taken)
        return;
    const auto distance = static_cast<std::int32_t>(OperandWord(context, ins));
    const std::int64_t to = static_cast<std::int64_t>(ins.next) + distance;
    const std::int64_t limit =
        context.bounded ? context.end : static_cast<std::int64_t>(context.source->image.size());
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

constexpr VurActionHandler N = nullptr;
constexpr VurActionHandler E = Empty;
constexpr VurActionHandler Y = NotYet;

} // namespace

// Y marks a handler of this table that the player does not run yet: its
// stream ends with an error naming the opcode, as an invalid one does.
const VurActionHandler VurActionInterpreter::sGlobalTable[kTableSize] = {
    End, N, N, N, Y, Y, Y, Y, E, E, Add, Subtract, Multiply, Divide, Y, Y, // 0x00
    Y, Y, Not, Y, Y, Y, N, Pop, Y, N, N, N, Y, Y, N, N,                    // 0x10
    Y, Y, Y, Y, Y, Y, Trace, Y, Y, E, Y, Y, Y, N, N, N,                    // 0x20
    Random, E, E, Y, Y, E, E, E, N, N, Y, Y, Y, Y, End, Modulo,            // 0x30
    Y, Y, Y, Y, Y, Y, Y, Add2, Y, Y, Y, Y, PushDuplicate, StackSwap, Y, Y, // 0x40
    Y, Y, Y, Y, Y, Y, PushThis, N, PushGlobal, Push0, Push1, Y, Y, Y, Y, N, // 0x50
    BitAnd, BitOr, BitXor, BitLShift, BitRShift, E, Y, Y, N, Y, N, N, N, N, N, N, // 0x60
    Y, Y, Y, PushTrue, PushFalse, PushNull, PushNull, N, N, N, N, N, N, N, N, N, // 0x70
    N, Y, N, Y, N, N, N, Y, Y, N, E, Y, Y, N, Y, Y,                            // 0x80
    N, N, N, N, Y, N, Push, N, N, BranchAlways, Y, Y, N, BranchIfTrue, Y, Y, // 0x90
    N, PushString, Y, Y, Y, Y, Y, Y, N, N, N, N, N, N, Y, Y,               // 0xa0
    Y, Y, Y, Y, PushNumber, PushNumber, PushNumber, PushNumber, BranchIfFalse, // 0xb0
};

VurOpcodeEntry VurActionInterpreter::EntryOf(std::uint8_t opcode)
{
    if (opcode >= kTableSize || !sGlobalTable[opcode])
        return VurOpcodeEntry::kInvalid;
    return sGlobalTable[opcode] == E ? VurOpcodeEntry::kEmpty : VurOpcodeEntry::kHandler;
}

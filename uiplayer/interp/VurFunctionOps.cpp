// The handlers that define and call functions and keep registers. A
// definition record is read where it lies in the image: its body and its
// parameter array are checked against the stream and the image before a
// function is made of it.
#include "foundation/io/ByteOrder.h"
#include "uiplayer/interp/VurOpSupport.h"
#include "uiplayer/interp/VurScriptFunction.h"
#include "uiplayer/object/builtin/VurArray.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurValue.h"

namespace vurops
{

namespace
{

using Interp = VurActionInterpreter;
using Context = LocalContextT;

std::uint32_t U32(const Context& context, std::uint32_t at)
{
    return ReadU32BE(context.source->image.data() + at);
}

// Pushes the dictionary entry at the instruction's byte index; false, with
// the stream ended, past the dictionary.
bool PushDictionaryByte(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return false;
    const std::uint32_t index = context.source->image[ins.operandAt];
    if (!interp.dictionaryValues || index >= interp.dictionaryCount)
    {
        interp.abortStream(context, "dictionary entry " + std::to_string(index) + " past its " +
                                        std::to_string(interp.dictionaryCount) + " entries");
        return false;
    }
    return interp.stackPush(interp.dictionaryValues[index]);
}

// Calls a with b arguments below it; true when the result is on the stack.
bool Call(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return false;
    VurValue* f = interp.stackAt(0);
    const std::int32_t argc = interp.stackAt(1)->toInteger();
    VurValue* owner = nullptr;
    if (f->isArray())
        f = static_cast<VurArray*>(f)->get(0);
    if (f->isString())
    {
        std::string leaf;
        bool absolute = false;
        const std::string path = TextOf(f);
        if (interp.getContext(context.target, context.targetOverride, path.c_str(), owner, leaf, absolute) && owner)
            f = interp.getVariable(owner, context.targetOverride, leaf.c_str());
        else
            f = gpUndefinedValue;
    }
    f->AddRef();
    interp.stackPop(2);
    interp.callFunction(owner ? owner : context.target, f, argc, nullptr);
    f->Release();
    return !interp.aborted() && !interp.hasThrownValue();
}

void PopResult(Interp& interp)
{
    interp.stackPop(1);
    interp.releasePoint();
}

// The result on top is the value, the name is below it.
void SetResult(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    interp.setVariable(context.target, context.targetOverride, TextOf(interp.stackAt(1)).c_str(), interp.stackAt(0));
    interp.stackPop(2);
    interp.releasePoint();
}

} // namespace

void DefineFunction(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return;
    const bool two = ins.op == vurformat::kOpDefineFunction2;
    const std::uint32_t record = ins.operandAt;
    const vurformat::Block image = context.source->image;
    const std::uint32_t length =
        U32(context, record + (two ? vurformat::kFunc2BodyLength : vurformat::kFuncBodyLength));
    const std::uint64_t limit = context.bounded ? context.end : image.size();
    if (std::uint64_t{ins.next} + length > limit)
    {
        interp.abortStream(context, "function at " + std::to_string(ins.at) + " has a body of " +
                                        std::to_string(length) + " bytes past its stream's end at " +
                                        std::to_string(limit));
        return;
    }
    const std::uint32_t count = U32(context, record + (two ? vurformat::kFunc2ParamCount : vurformat::kFuncParamCount));
    const std::uint32_t params = U32(context, record + (two ? vurformat::kFunc2Params : vurformat::kFuncParams));
    const std::uint64_t entry = two ? vurformat::kParamSize : 4;
    if (count > 0 && std::uint64_t{params} + entry * count > image.size())
    {
        interp.abortStream(context, "function at " + std::to_string(ins.at) + " has " + std::to_string(count) +
                                        " parameters at " + std::to_string(params) + ", past the image's end at " +
                                        std::to_string(image.size()));
        return;
    }
    VurScriptFunctionBase::Definition definition;
    definition.source = context.source;
    definition.record = record;
    definition.body = ins.next;
    definition.bodyLength = length;
    definition.paramCount = count;
    definition.params = params;
    definition.flags = two ? ReadU16BE(image.data() + record + vurformat::kFunc2Preload) : 0;
    definition.dictionaryCount = interp.dictionaryCount;
    definition.dictionaryValues = interp.dictionaryValues;
    context.programCounter = ins.next + length;
    VurScriptFunctionBase* function =
        two ? VurScriptFunctionBase::CreateFunction2(interp.currentFunction(), definition, context.target)
            : VurScriptFunctionBase::CreateFunction1(interp.currentFunction(), definition, context.target);
    if (!function)
    {
        interp.abortStream(context, "no memory for the function at " + std::to_string(ins.at));
        return;
    }
    const std::string name(vurformat::TextAt(image, U32(context, record)));
    function->AddRef();
    if (name.empty())
        interp.stackPush(function);
    else
        interp.setVariable(context.target, context.targetOverride, name.c_str(), function);
    function->Release();
}

void CallFunction(Interp& interp, Context& context)
{
    Call(interp, context);
}

void CallFuncAndPop(Interp& interp, Context& context)
{
    if (Call(interp, context))
        PopResult(interp);
}

void CallFuncSetVar(Interp& interp, Context& context)
{
    if (Call(interp, context))
        SetResult(interp, context);
}

void DictCallFuncPop(Interp& interp, Context& context)
{
    if (PushDictionaryByte(interp, context))
        CallFuncAndPop(interp, context);
}

void DictCallFuncSetVar(Interp& interp, Context& context)
{
    if (PushDictionaryByte(interp, context))
        CallFuncSetVar(interp, context);
}

void StoreRegister(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins) || !Need(interp, context, 1))
        return;
    const std::uint32_t reg = OperandWord(context, ins);
    if (reg > 0x7fffffffu || !VurScriptFunctionBase::SetRegisterValue(static_cast<int>(reg), interp.stackAt(0)))
        interp.abortStream(context, "storing " + VurScriptFunctionBase::RegisterRefusal(reg));
}

} // namespace vurops

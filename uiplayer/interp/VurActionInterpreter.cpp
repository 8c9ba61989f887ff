/*
 * Runs action streams on one shared stack of reference-counted operands. After initialize has
 * sized the stacks and installed the hooks, runStream fetches opcodes and dispatches them through
 * a table, and callFunction starts a nested, bounded runStream for a script function. Each run
 * owns only the operands above mFrameBase and puts the old base back when it ends. The abort flag
 * and the thrown value are shared by all nested runs, so either one unwinds them in turn until an
 * outermost entry reports or clears it.
 */
#include "uiplayer/interp/VurActionInterpreter.h"

#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/interp/VurScriptFunction.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/object/VurNameLookup.h"
#include "uiplayer/object/VurNativeArguments.h"
#include "uiplayer/object/builtin/VurArray.h"
#include "uiplayer/value/QZStringC.h"
#include "uiplayer/value/VurMovieValues.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurValue.h"

#include <cstring>

VurActionInterpreter gVurActionInterpreter;

// Defined with the names (VurVariables.cpp) and the natives (VurNatives.cpp).
VurValue* VurInterpreterReservedName(VurValue* self, VurValue* holder, const char* name);
void VurMakeInterpreterNatives();
void VurDropInterpreterNatives();

namespace
{

VurValue* ReadArgument(int i)
{
    return gVurActionInterpreter.stackAt(i);
}

VurValue* CallForNative(VurValue* thisObject, VurValue* function, int argc, VurValue* const* arguments)
{
    return gVurActionInterpreter.callFunctionValue(thisObject, function, argc, arguments);
}

// A sort's comparison runs apart from the script that sorts: its own
// registers, its function's clip as this, a as the first argument.
int CompareForSort(VurValue* function, VurValue* a, VurValue* b)
{
    VurValue* self = gpUndefinedValue;
    if (function->isScriptFunction())
    {
        VurValue* clip = static_cast<VurScriptFunctionBase*>(function)->ScopeClip();
        if (clip)
            self = clip;
    }
    // callFunctionValue sets up registers only when no run is in progress, so a sort called from a
    // script has to bring its own. The token must go back to PopStaticData once the comparison is
    // over.
    const int token = gVurActionInterpreter.PrepareForExecution();
    VurValue* const arguments[2] = {a, b};
    VurValue* result = gVurActionInterpreter.callFunctionValue(self, function, 2, arguments);
    const int order = result->toInteger();
    // callFunctionValue returns a counted reference, given up here once the order has been read.
    result->Release();
    VurScriptFunctionBase::PopStaticData(token);
    return order;
}

} // namespace

// A capacity of zero or less succeeds without storage, and every later push is then refused.
template <class T>
bool VurBasePtrStack<T>::Initialize(int capacity)
{
    Shutdown();
    if (capacity <= 0)
        return true;
    mValues = static_cast<T**>(VurNonGCAlloc(static_cast<std::uint32_t>(capacity) * sizeof(T*)));
    if (!mValues)
        return false;
    mCapacity = capacity;
    return true;
}

template <class T>
void VurBasePtrStack<T>::Shutdown()
{
    // The held values are released while the array still exists. The capacity is cleared only
    // after the free, which must be told the same byte size as the allocation.
    Pop(mCount);
    if (mValues)
        VurNonGCFree(mValues, static_cast<std::uint32_t>(mCapacity) * sizeof(T*));
    mValues = nullptr;
    mCapacity = 0;
    mCount = 0;
}

// The reference is taken only after a slot was found, so a refused value keeps its count
// unchanged.
template <class T>
bool VurBasePtrStack<T>::Push(T* value)
{
    if (!PushNoInc(value))
        return false;
    value->AddRef();
    return true;
}

// Takes over a reference the caller already holds; on false nothing was stored and the reference
// stays with the caller.
template <class T>
bool VurBasePtrStack<T>::PushNoInc(T* value)
{
    if (mCount >= mCapacity)
        return false;
    mValues[mCount++] = value;
    return true;
}

// Counts down from the top: with three values held, At(0) reads mValues[2] and At(3) gives null.
template <class T>
T* VurBasePtrStack<T>::At(int i) const
{
    return i >= 0 && i < mCount ? mValues[mCount - 1 - i] : nullptr;
}

// All or nothing: asking for more values than are held removes none. The count drops before each
// Release, so whatever a release sets off finds that slot already gone.
template <class T>
void VurBasePtrStack<T>::Pop(int n)
{
    if (n < 0 || mCount < n)
        return;
    for (int i = 0; i < n; ++i)
        mValues[--mCount]->Release();
}

template <class T>
void VurBasePtrStack<T>::PopAndPush(int n, T* value)
{
    if (n < 1 || mCount < n)
        return;
    // The value may be one of the n about to be popped and have no other holder, so it gains its
    // reference first. No capacity test is needed, because popping at least one value leaves room.
    value->AddRef();
    Pop(n);
    mValues[mCount++] = value;
}

template class VurBasePtrStack<VurValue>;

bool VurActionInterpreter::initialize(const vurhost::VurInitParmsT& parms)
{
    using P = vurhost::VurInitParmsT;
    // One word sizes the this, target and construction stacks alike: 32 by default, 128 in the
    // host's record.
    const int others = static_cast<int>(parms.Get(P::kOtherStacks));
    const bool ok = mOperands.Initialize(static_cast<int>(parms.Get(P::kOperandStack))) && mThis.Initialize(others) &&
                    mTargets.Initialize(others) && mConstruction.Initialize(others);
    VurScriptFunctionBase::RegisterOps();
    const bool registers = ok && VurScriptFunctionBase::InitializeStaticData(parms);
    shuttingDown = false;
    mFrameBase = 0;
    mRunDepth = 0;
    mCurrentFunction = nullptr;
    dictionaryCount = 0;
    dictionaryValues = nullptr;
    // Through these hooks the value and object code reaches the interpreter. They are installed
    // even when a stack could not be allocated, since shutdown takes them all out again.
    VurSetStackReader(ReadArgument);
    VurSetFunctionCaller(CallForNative);
    VurSetSortCompareCaller(CompareForSort);
    VurSetReservedNameResolver(VurInterpreterReservedName);
    VurMakeInterpreterNatives();
    if (!registers)
    {
        shutdown();
        return false;
    }
    if (!ok)
        shutdown();
    return ok;
}

void VurActionInterpreter::shutdown()
{
    // Values held here are released before the natives are dropped and the hooks cleared, so any
    // code a release runs still finds both in place.
    clearThrownValue();
    mOperands.Shutdown();
    mThis.Shutdown();
    mTargets.Shutdown();
    mConstruction.Shutdown();
    VurScriptFunctionBase::ShutdownStaticData();
    VurDropInterpreterNatives();
    VurSetStackReader(nullptr);
    VurSetFunctionCaller(nullptr);
    VurSetSortCompareCaller(nullptr);
    VurSetReservedNameResolver(nullptr);
    mFrameBase = 0;
    mCurrentFunction = nullptr;
}

// A full stack aborts the whole run: the flag ends runStream's loop at its next test, and the text
// becomes the traced error.
bool VurActionInterpreter::stackPush(VurValue* value)
{
    if (mOperands.Push(value))
        return true;
    mAborted = true;
    mLastError = "operand stack full at " + std::to_string(mOperands.Capacity()) + " values";
    return false;
}

bool VurActionInterpreter::stackPushNoInc(VurValue* value)
{
    if (mOperands.PushNoInc(value))
        return true;
    mAborted = true;
    mLastError = "operand stack full at " + std::to_string(mOperands.Capacity()) + " values";
    return false;
}

// Pushes what a value stands for: a lookup becomes its entry in the dictionary in force, a
// register its current content, and anything else goes on as it is. An index out of range aborts
// the run; with 3 entries, lookup 2 is the last that works.
bool VurActionInterpreter::stackPushIndirect(VurValue* value)
{
    if (value->isLookup())
    {
        const std::uint32_t index = static_cast<VurLookup*>(value)->Index();
        if (!dictionaryValues || index >= dictionaryCount)
        {
            mAborted = true;
            mLastError = "lookup " + std::to_string(index) + " past the dictionary's " +
                         std::to_string(dictionaryCount) + " entries";
            return false;
        }
        return stackPush(dictionaryValues[index]);
    }
    if (value->isRegister())
    {
        const std::uint32_t index = static_cast<VurRegister*>(value)->Index();
        // GetRegisterValue takes an int, so an index too large for one is treated as no register
        // here and not passed on as a negative number.
        VurValue* held =
            index < 0x7fffffffu ? VurScriptFunctionBase::GetRegisterValue(static_cast<int>(index)) : nullptr;
        if (!held)
        {
            mAborted = true;
            mLastError = "reading " + VurScriptFunctionBase::RegisterRefusal(index);
            return false;
        }
        return stackPush(held);
    }
    return stackPush(value);
}

void VurActionInterpreter::abortStream(LocalContextT& context, const std::string& reason)
{
    mAborted = true;
    mLastError = reason;
    context.stop = true;
}

void VurActionInterpreter::throwValue(VurValue* value)
{
    // The new value may be the one already thrown, held only by mThrown; taking the reference
    // first keeps it alive through the clear.
    value->AddRef();
    clearThrownValue();
    mThrown = value;
}

void VurActionInterpreter::clearThrownValue()
{
    // The member is emptied before the release, so code run by that release sees no pending throw.
    VurValue* thrown = mThrown;
    mThrown = nullptr;
    if (thrown)
        thrown->Release();
}

// Tests the whole operand stack, not just the current run's part, so a nested run with its
// caller's operands beneath it releases nothing.
void VurActionInterpreter::releasePoint()
{
    if (mOperands.Count() == 0 && gpValuesToRelease)
        gpValuesToRelease->ReleaseValues();
}

// A length of -1 marks a top-level run, zero or more a function body of that many bytes, and any
// other negative length a nested run without an end of its own. Returns the program counter at
// which the run stopped.
std::uint32_t VurActionInterpreter::runStream(const VurStreamSource& source, std::uint32_t stream, VurValue* target,
                                              int length, void* charInst)
{
    const bool topLevel = length == -1;
    if (topLevel)
    {
        // Nested runs skip this reset, so one step limit covers an action together with everything
        // it calls.
        mAborted = false;
        mLastError.clear();
        mSteps = 0;
        if (!mTargets.Push(target))
        {
            mAborted = true;
            mLastError = "target stack full at " + std::to_string(mTargets.Capacity()) + " entries";
        }
    }
    // Nested runs also nest on the C++ stack, and the target stack's capacity serves as their
    // bound. With a capacity of 32, a nested run is refused once 32 are already in progress.
    if (!topLevel && mRunDepth >= mTargets.Capacity())
    {
        mAborted = true;
        mLastError = "runs nested past " + std::to_string(mTargets.Capacity()) + " deep";
        return stream;
    }
    ++mRunDepth;
    LocalContextT context;
    context.programCounter = stream;
    context.target = target;
    context.charInst = charInst;
    context.source = &source;
    context.bounded = length >= 0;
    context.end = context.bounded ? stream + static_cast<std::uint32_t>(length) : 0;
    context.superValue = getVariable(target, nullptr, "super");

    const int savedBase = mFrameBase;
    mFrameBase = mOperands.Count();
    const auto imageSize = static_cast<std::uint32_t>(source.image.size());
    while (!mAborted && !mThrown)
    {
        // Tested before the fetch, so the instruction at overrideEnd already runs without the
        // override. An end of 0 means that none is in force.
        if (context.overrideEnd != 0 && context.overrideEnd == context.programCounter)
        {
            context.targetOverride->Release();
            context.targetOverride = nullptr;
            context.overrideEnd = 0;
        }
        if (context.stop)
        {
            // A bounded run owes its caller a result. Ending on opcode 0 supplies undefined, as
            // does reaching the end below; a stop after another opcode adds nothing here.
            if (context.lastOpcode == 0 && context.bounded)
                stackPush(gpUndefinedValue);
            break;
        }
        if (context.bounded && context.programCounter >= context.end)
        {
            stackPush(gpUndefinedValue);
            break;
        }
        if (context.programCounter >= imageSize)
        {
            abortStream(context, "stream runs past the image's end at " + std::to_string(imageSize));
            break;
        }
        // A limit of 100 lets 100 instructions run and aborts before the 101st; 0 means no limit.
        if (stepLimit != 0 && ++mSteps > stepLimit)
        {
            abortStream(context, "the run passed its limit of " + std::to_string(stepLimit) + " instructions");
            break;
        }
        const std::uint8_t opcode = source.image[context.programCounter];
        // The handler finds the counter already past its opcode byte, at the operand if there is
        // one; the opcode's own place is kept for the message.
        const std::uint32_t at = context.programCounter++;
        context.lastOpcode = opcode;
        if (EntryOf(opcode) == VurOpcodeEntry::kInvalid)
        {
            abortStream(context, "invalid opcode " + std::to_string(opcode) + " at " + std::to_string(at));
            break;
        }
        sGlobalTable[opcode](*this, context);
    }
    // The loop can end before overrideEnd is reached, with the override's reference still held.
    if (context.targetOverride)
        context.targetOverride->Release();

    if (mAborted && topLevel && gVurFuncs.trace)
    {
        const std::string text = "script error: " + mLastError + "\n";
        gVurFuncs.trace("%s", text.c_str());
    }
    // An uncaught throw ends the action silently.
    if (topLevel)
        clearThrownValue();
    // A bounded run keeps its result, the value on top, where its first
    // operand was.
    const int keep = context.bounded && !mAborted && !mThrown ? 1 : 0;
    // With a base of 10 and 13 operands, a kept result replaces the top three and leaves 11;
    // without one, all three go and 10 remain.
    if (keep && mOperands.Count() > mFrameBase + 1)
        mOperands.PopAndPush(mOperands.Count() - mFrameBase, mOperands.Top());
    else if (mOperands.Count() > mFrameBase + keep)
        mOperands.Pop(mOperands.Count() - mFrameBase - keep);
    mFrameBase = savedBase;
    --mRunDepth;
    if (topLevel)
        mTargets.pop();
    // A lone undefined counts as an empty stack, so a function that returns nothing, called with
    // no other operands waiting, still triggers the release.
    if ((mOperands.Count() == 0 || (mOperands.Count() == 1 && mOperands.Top() == gpUndefinedValue)) &&
        gpValuesToRelease)
        gpValuesToRelease->ReleaseValues();
    return context.programCounter;
}

// The returned token belongs to this one preparation and must be handed to CleanupAfterExecution
// or PopStaticData when the run is over.
int VurActionInterpreter::PrepareForExecution()
{
    return VurScriptFunctionBase::PushStaticData();
}

void VurActionInterpreter::CleanupAfterExecution(int token)
{
    clearThrownValue();
    VurScriptFunctionBase::PopStaticData(token);
}

// Takes argc arguments off the operand stack, the first on top, and leaves one value in their
// place. After a throw or an abort it leaves neither, so the stack is back at the depth below the
// arguments.
void VurActionInterpreter::callFunction(VurValue* thisObject, VurValue* function, int argc, VurValue* superObject)
{
    // A count from the stream is outside data: it names no more than the
    // run's own operands.
    const int available = mOperands.Count() - mFrameBase;
    if (argc > available)
        argc = available;
    if (argc < 0)
        argc = 0;
    const int base = mOperands.Count() - argc;
    const auto result = [this, argc](VurValue* value) {
        if (argc > 0)
            mOperands.PopAndPush(argc, value);
        else
            stackPush(value);
    };
    if (function && function->isNativeFunction())
    {
        const std::uint32_t savedCount = dictionaryCount;
        VurValue* const* savedValues = dictionaryValues;
        // The arguments stay on the stack while the native runs, because it reads them there by
        // index; the result replaces them afterwards. The dictionary is put back in case code run
        // by the native changed it.
        VurValue* value = static_cast<VurNativeFunction*>(function)->Function()(thisObject, argc);
        dictionaryCount = savedCount;
        dictionaryValues = savedValues;
        if (!mThrown && !mAborted)
            result(value ? value : gpUndefinedValue);
    }
    else if (function && function->isScriptFunction())
    {
        auto* f = static_cast<VurScriptFunctionBase*>(function);
        VurScriptFunctionBase* savedFunction = mCurrentFunction;
        const std::uint32_t savedCount = dictionaryCount;
        VurValue* const* savedValues = dictionaryValues;
        // A function that is no longer live does not run: the call yields undefined, which is no
        // error, and the function is detached.
        if (!f->IsLive())
        {
            mOperands.Pop(argc);
            stackPush(gpUndefinedValue);
            f->Detach();
        }
        else if (!mTargets.Push(thisObject ? thisObject : gpUndefinedValue))
        {
            mAborted = true;
            mLastError = "calls nested past the target stack's " + std::to_string(mTargets.Capacity()) + " entries";
        }
        else
        {
            // The body may drop the last other reference to its own function, which is still
            // needed for the cleanup after the run.
            f->AddRef();
            mCurrentFunction = f;
            // Lookups in the body index the dictionary the function was defined under, not the
            // caller's, which returns after the call.
            dictionaryCount = f->GetDefinition().dictionaryCount;
            dictionaryValues = f->GetDefinition().dictionaryValues;
            _VurScriptFunctionState state;
            std::string reason;
            bool ok = f->SetupBeforeExecution(state, thisObject, superObject, reason);
            const int params = f->GetNumArguments();
            // Missing arguments become undefined and surplus ones are ignored: with two parameters
            // and one argument, the first gets At(0) and the second undefined. This has to come
            // before the pop, while the arguments are still on the stack.
            for (int i = 0; ok && i < params; ++i)
                ok = f->SetArgument(i < argc ? mOperands.At(i) : gpUndefinedValue, i, reason);
            mOperands.Pop(argc);
            if (!ok)
            {
                mAborted = true;
                mLastError = reason;
            }
            else
                runStream(*f->Source(), f->GetByteCodeBase(), f->ScopeClip(), static_cast<int>(f->GetByteCodeSize()),
                          nullptr);
            // Runs after a refused setup or argument as well as after the body, so the state is
            // handed back on each of these paths.
            f->CleanupAfterExecution(state);
            f->Release();
            mTargets.pop();
        }
        mCurrentFunction = savedFunction;
        dictionaryCount = savedCount;
        dictionaryValues = savedValues;
    }
    else
    {
        mOperands.Pop(argc);
        stackPush(gpUndefinedValue);
    }
    if ((mThrown || mAborted) && mOperands.Count() > base)
        mOperands.Pop(mOperands.Count() - base);
}

// Entry for calls made from C++ with the arguments in an array. The returned value carries a
// reference the caller must release; it is undefined when the call threw, aborted or could not
// push its arguments.
VurValue* VurActionInterpreter::callFunctionValue(VurValue* thisObject, VurValue* function, int argc,
                                                  VurValue* const* arguments)
{
    // With no run in progress this call acts as the top level: it resets the error and the step
    // count, brings its own registers and reports an abort. Inside a run it shares all of these
    // with that run.
    const bool fromHost = mRunDepth == 0;
    int token = 0;
    if (fromHost)
    {
        mAborted = false;
        mLastError.clear();
        mSteps = 0;
        token = PrepareForExecution();
    }
    const int before = mOperands.Count();
    const int savedBase = mFrameBase;
    // Raising the base to the current depth makes callFunction's limit on argc count only the
    // arguments pushed here.
    mFrameBase = before;
    bool pushed = !mAborted;
    // Pushing from the last to the first leaves argument 0 on top, where callFunction and the
    // natives expect it; null entries become undefined.
    for (int i = argc - 1; i >= 0 && pushed; --i)
        pushed = stackPush(arguments && arguments[i] ? arguments[i] : gpUndefinedValue);
    VurValue* value = gpUndefinedValue;
    if (pushed)
    {
        // A native does not pass through runStream, so the depth is raised here; a call it makes
        // back into this method then counts as nested and leaves the error state alone.
        ++mRunDepth;
        callFunction(thisObject, function, argc < 0 ? 0 : argc, nullptr);
        --mRunDepth;
        if (mOperands.Count() > before)
            value = mOperands.Top();
    }
    // The stack may hold the only reference to the result, so the caller's is taken before the
    // pop.
    value->AddRef();
    if (mOperands.Count() > before)
        mOperands.Pop(mOperands.Count() - before);
    mFrameBase = savedBase;
    if (fromHost)
    {
        if (mAborted && gVurFuncs.trace)
        {
            const std::string text = "script error: " + mLastError + "\n";
            gVurFuncs.trace("%s", text.c_str());
        }
        // Also clears a thrown value, so a throw ends here for a host call; in a nested call it
        // stays pending and unwinds the surrounding run.
        CleanupAfterExecution(token);
    }
    return value;
}

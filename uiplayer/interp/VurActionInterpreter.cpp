#include "uiplayer/interp/VurActionInterpreter.h"

#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/value/QZStringC.h"
#include "uiplayer/value/VurMovieValues.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurValue.h"

#include <cstring>

VurActionInterpreter gVurActionInterpreter;

bool VurValuePtrStack::Initialize(int capacity)
{
    Shutdown();
    if (capacity <= 0)
        return true;
    mValues = static_cast<VurValue**>(VurNonGCAlloc(static_cast<std::uint32_t>(capacity) * sizeof(VurValue*)));
    if (!mValues)
        return false;
    mCapacity = capacity;
    return true;
}

void VurValuePtrStack::Shutdown()
{
    Pop(mCount);
    if (mValues)
        VurNonGCFree(mValues, static_cast<std::uint32_t>(mCapacity) * sizeof(VurValue*));
    mValues = nullptr;
    mCapacity = 0;
    mCount = 0;
}

bool VurValuePtrStack::Push(VurValue* value)
{
    if (!PushNoInc(value))
        return false;
    value->AddRef();
    return true;
}

bool VurValuePtrStack::PushNoInc(VurValue* value)
{
    if (mCount >= mCapacity)
        return false;
    mValues[mCount++] = value;
    return true;
}

VurValue* VurValuePtrStack::At(int i) const
{
    return i >= 0 && i < mCount ? mValues[mCount - 1 - i] : nullptr;
}

void VurValuePtrStack::Pop(int n)
{
    if (n < 0 || mCount < n)
        return;
    for (int i = 0; i < n; ++i)
        mValues[--mCount]->Release();
}

void VurValuePtrStack::PopAndPush(int n, VurValue* value)
{
    if (n < 1 || mCount < n)
        return;
    value->AddRef();
    Pop(n);
    mValues[mCount++] = value;
}

bool VurActionInterpreter::initialize(const vurhost::VurInitParmsT& parms)
{
    using P = vurhost::VurInitParmsT;
    const int others = static_cast<int>(parms.Get(P::kOtherStacks));
    const bool ok = mOperands.Initialize(static_cast<int>(parms.Get(P::kOperandStack))) && mThis.Initialize(others) &&
                    mTargets.Initialize(others) && mConstruction.Initialize(others);
    shuttingDown = false;
    mFrameBase = 0;
    dictionaryCount = 0;
    dictionaryValues = nullptr;
    if (!ok)
        shutdown();
    return ok;
}

void VurActionInterpreter::shutdown()
{
    clearThrownValue();
    mOperands.Shutdown();
    mThis.Shutdown();
    mTargets.Shutdown();
    mConstruction.Shutdown();
    mFrameBase = 0;
}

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
    value->AddRef();
    clearThrownValue();
    mThrown = value;
}

void VurActionInterpreter::clearThrownValue()
{
    VurValue* thrown = mThrown;
    mThrown = nullptr;
    if (thrown)
        thrown->Release();
}

void VurActionInterpreter::releasePoint()
{
    if (mOperands.Count() == 0 && gpValuesToRelease)
        gpValuesToRelease->ReleaseValues();
}

std::uint32_t VurActionInterpreter::runStream(const VurStreamSource& source, std::uint32_t stream, VurValue* target,
                                              int length, void* charInst)
{
    const bool topLevel = length == -1;
    if (topLevel)
    {
        mAborted = false;
        mLastError.clear();
        mSteps = 0;
        if (!mTargets.Push(target))
        {
            mAborted = true;
            mLastError = "target stack full at " + std::to_string(mTargets.Capacity()) + " entries";
        }
    }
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

    const int savedBase = mFrameBase;
    mFrameBase = mOperands.Count();
    const auto imageSize = static_cast<std::uint32_t>(source.image.size());
    while (!mAborted && !mThrown)
    {
        if (context.overrideEnd != 0 && context.overrideEnd == context.programCounter)
        {
            context.targetOverride->Release();
            context.targetOverride = nullptr;
            context.overrideEnd = 0;
        }
        if (context.stop)
        {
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
        if (stepLimit != 0 && ++mSteps > stepLimit)
        {
            abortStream(context, "the run passed its limit of " + std::to_string(stepLimit) + " instructions");
            break;
        }
        const std::uint8_t opcode = source.image[context.programCounter];
        const std::uint32_t at = context.programCounter++;
        context.lastOpcode = opcode;
        if (EntryOf(opcode) == VurOpcodeEntry::kInvalid)
        {
            abortStream(context, "invalid opcode " + std::to_string(opcode) + " at " + std::to_string(at));
            break;
        }
        sGlobalTable[opcode](*this, context);
    }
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
    const int keep = context.bounded && !mAborted && !mThrown ? 1 : 0;
    if (mOperands.Count() > mFrameBase + keep)
        mOperands.Pop(mOperands.Count() - mFrameBase - keep);
    mFrameBase = savedBase;
    --mRunDepth;
    if (topLevel)
        mTargets.Pop(1);
    if ((mOperands.Count() == 0 || (mOperands.Count() == 1 && mOperands.Top() == gpUndefinedValue)) &&
        gpValuesToRelease)
        gpValuesToRelease->ReleaseValues();
    return context.programCounter;
}

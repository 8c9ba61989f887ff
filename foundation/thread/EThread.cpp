#include "foundation/thread/EThread.h"

#include "foundation/memory/QZHeap.h"

#include <cstring>

const PriorityConversion PRIORITY_CONVERSION_TABLE[EThread::kPriorityCount] = {
    {0, 30}, {1, 27}, {2, 26}, {3, 24}, {4, 22}, {5, 24}, {6, 23}, {7, 18}, {8, 17}, {9, 3},
};

EThreadList _threadList;

namespace
{

void ListAppend(EThread* thread)
{
    bool enabled = OSDisableInterrupts();
    _threadList.AddTail(thread);
    OSRestoreInterrupts(enabled);
}

void ListRemove(EThread* thread)
{
    bool enabled = OSDisableInterrupts();
    // Only a listed thread may be unlinked; a second Destroy must not touch
    // neighbours it no longer has.
    for (EThread* node = _threadList.GetHead(); node; node = EThreadList::Next(node))
    {
        if (node == thread)
        {
            _threadList.Remove(thread);
            thread->mpPrev = nullptr;
            thread->mpNext = nullptr;
            break;
        }
    }
    OSRestoreInterrupts(enabled);
}

} // namespace

int EThread::ConvertPriority(int priorityIndex)
{
    for (const PriorityConversion& entry : PRIORITY_CONVERSION_TABLE)
    {
        if (entry.index == priorityIndex)
            return entry.consolePriority;
    }
    return -1;
}

EThread::~EThread()
{
    if (mpHandle)
        Destroy();
    // A thread that ended itself may still be on its way out of the host
    // thread; its record lives in this object, so wait for it to be done.
    if (OSGetCurrentThread() != &mThread)
        OSCancelThread(&mThread);
    FreeStack();
}

void EThread::FreeStack()
{
    if (mOwnsStack && mpStack)
        MainHeap()->Free(mpStack);
    mpStack = nullptr;
    mStackSize = 0;
    mOwnsStack = false;
    mStackPainted = false;
}

bool EThread::SetupStack(unsigned int size, void* stack)
{
    FreeStack();
    if (stack)
    {
        mpStack = stack;
    }
    else
    {
        mpStack = MainHeap()->MallocAlignedWrapper(size, 64, 0, 0);
        if (!mpStack)
            return false;
        mOwnsStack = true;
    }
    mStackSize = size;
    std::memset(mpStack, kStackPaint, size);
    mStackPainted = true;
    return true;
}

void* EThread::ThreadEntryPoint(void* argument)
{
    static_cast<EThread*>(argument)->Main();
    return nullptr;
}

bool EThread::Create(int priorityIndex, unsigned int stackSize, void* stack)
{
    if (!SetupStack(stackSize, stack))
        return false;
    void* stackTop = static_cast<unsigned char*>(mpStack) + mStackSize;
    if (!OSCreateThread(&mThread, ThreadEntryPoint, this, stackTop, mStackSize, ConvertPriority(priorityIndex),
                        OS_THREAD_ATTR_DETACH))
    {
        FreeStack();
        return false;
    }
    ListAppend(this);
    mpHandle = &mThread;
    return true;
}

void EThread::Start()
{
    OSResumeThread(mpHandle);
}

void EThread::SetPriority(int priorityIndex)
{
    OSSetThreadPriority(mpHandle, ConvertPriority(priorityIndex));
}

void EThread::Attach(OSThread* thread)
{
    FreeStack();
    mpHandle = thread;
    ListAppend(this);
}

void EThread::AttachToCallingThread()
{
    Attach(OSGetCurrentThread());
}

bool EThread::IsCallingThread() const
{
    return mpHandle == OSGetCurrentThread();
}

void EThread::Destroy()
{
    ListRemove(this);
    // An attached thread (the program's main thread) was not started here and
    // has no entry to unwind to: only the record is dropped, and the thread
    // goes on.
    bool created = mpHandle == &mThread;
    if (created && IsCallingThread())
    {
        mpHandle = nullptr;
        OSExitThread(nullptr);
    }
    if (created)
        OSCancelThread(mpHandle);
    FreeStack();
    mpHandle = nullptr;
}

void EThread::PrintAllThreads()
{
    // Walks the list as the debug build did; this build prints nothing.
    bool enabled = OSDisableInterrupts();
    for (EThread* thread = _threadList.GetHead(); thread; thread = EThreadList::Next(thread))
    {
    }
    OSRestoreInterrupts(enabled);
}

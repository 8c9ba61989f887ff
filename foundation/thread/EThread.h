// The engine's thread object: a portable priority scale over the console's,
// a painted stack whose used depth can be measured, and a list of every live
// thread.
#pragma once

#include "foundation/containers/TLinkedList.h"
#include "platform/os/OS.h"

#include <cstdint>

class EThread
{
public:
    static constexpr int kPriorityCount = 10;
    // Every byte of a new stack; whatever still reads so was never used.
    static constexpr std::uint8_t kStackPaint = 0xDB;

    EThread() = default;
    virtual ~EThread();
    EThread(const EThread&) = delete;
    EThread& operator=(const EThread&) = delete;

    // The thread's body; the default does nothing.
    virtual void Main() {}

    // Makes a suspended thread on `stack` (owned by the caller) or on
    // `stackSize` bytes from the main heap. Fails, leaving nothing allocated,
    // when the stack cannot be had or the priority index is not in the table.
    bool Create(int priorityIndex, unsigned int stackSize, void* stack);
    void Start();
    void SetPriority(int priorityIndex);
    // Adopts a thread this object did not create, such as the program's main
    // thread, which has no stack of ours.
    void Attach(OSThread* thread);
    void AttachToCallingThread();
    // Ends a created thread (from itself it does not return); for an attached
    // thread it only drops the record.
    void Destroy();

    bool IsCallingThread() const;
    void* GetStack() const { return mpStack; }
    unsigned int GetStackSize() const { return mStackSize; }
    OSThread* GetHandle() const { return mpHandle; }
    const char* GetName() const { return mpName; }
    void SetThreadName(const char* name) { mpName = name ? name : ""; }

    // Console priority of a portable index; -1 for an index not in the table.
    static int ConvertPriority(int priorityIndex);
    static void PrintAllThreads();

    EThread* mpPrev = nullptr;
    EThread* mpNext = nullptr;

private:
    bool SetupStack(unsigned int size, void* stack);
    void FreeStack();
    static void* ThreadEntryPoint(void* argument);

    OSThread mThread;
    OSThread* mpHandle = nullptr;
    void* mpStack = nullptr;
    unsigned int mStackSize = 0;
    bool mOwnsStack = false;
    bool mStackPainted = false;
    const char* mpName = "";
};

struct PriorityConversion
{
    int index;
    int consolePriority;
};

extern const PriorityConversion PRIORITY_CONVERSION_TABLE[EThread::kPriorityCount];

using EThreadList = TLinkedList<EThread, &EThread::mpPrev, &EThread::mpNext>;
// Every EThread that was created or attached and not yet destroyed. Changed
// only with interrupts disabled.
extern EThreadList _threadList;

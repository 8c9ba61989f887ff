/*
 * Records graphics calls as commands and has a separate host thread run them through the installed
 * back end. A recorded call builds its command in a Call object, whose destructor appends it to
 * the recorder's list; vertex writes extend the last begin command. Flush, or a list grown long,
 * moves the list into the processor's queue, where ProcessorLoop takes items in order. Byte counts
 * stand in for FIFO positions, so break points compare how much was recorded with how much was
 * run. Recorder and processor have a mutex each; where both are held, the recorder's is taken
 * first.
 */
#include "platform/gx/GX.h"

#include "platform/gx/GXBackend.h"
#include "platform/gx/GXTexture.h"
#include "platform/os/OS.h"
#include "platform/os/OSCache.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>

GXRenderModeObj GXNtsc480IntDf = [] {
    GXRenderModeObj mode;
    mode.tvMode = VI_TV_NTSC;
    mode.fbWidth = 640;
    mode.efbHeight = 480;
    mode.xfbHeight = 480;
    mode.viXOrigin = 40;
    mode.viYOrigin = 0;
    mode.viWidth = 640;
    mode.viHeight = 480;
    mode.scanMode = VI_SCAN_INTERLACED;
    mode.fieldRendering = 0;
    mode.aa = 0;
    std::uint8_t filter[7] = {8, 8, 10, 12, 10, 8, 8};
    for (int i = 0; i < 7; ++i)
        mode.vfilter[i] = filter[i];
    return mode;
}();

// Copies the interlaced mode, so GXNtsc480IntDf must stay above it: these objects are initialised
// in the order they stand in the file.
GXRenderModeObj GXNtsc480Prog = [] {
    GXRenderModeObj mode = GXNtsc480IntDf;
    mode.scanMode = VI_SCAN_PROGRESSIVE;
    // The weights add up to 64 like the interlaced set's, but the outer two on either side are
    // zero.
    std::uint8_t filter[7] = {0, 0, 21, 22, 21, 0, 0};
    for (int i = 0; i < 7; ++i)
        mode.vfilter[i] = filter[i];
    return mode;
}();

namespace
{

// ---------------------------------------------------------------------------
// The processor: a host thread that runs flushed lists with the installed
// back end. Its state outlives static destruction (the thread never ends).

struct Item
{
    GXCommandList list;
    std::uint64_t end = 0; // FIFO bytes written up to the end of this list
    // Chooses between the two kinds of item. True carries a changed memory range and leaves the
    // list empty; false carries a list, which may itself be empty, as when GXEnableBreakPt makes
    // the processor look again.
    bool range = false;
    const void* rangeStart = nullptr;
    std::uint32_t rangeBytes = 0;
};

// The mutex guards the queue, the counters and the flags. ProcessorLoop lets go of it while the
// back end or the break callback runs, so other threads can queue work and ask for the status
// meanwhile.
struct Processor
{
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::deque<Item> queue;
    bool started = false;
    // True from the moment an item of either kind is taken until its break callback has returned.
    // WaitIdle needs it because the queue is already empty while the last item runs.
    bool busy = false;
    // Like busy, but for lists only, so that GXGetGPStatus does not report a passing memory range
    // as work.
    bool runningList = false;
    // Lists still in the queue, ranges left out: two ranges and one list queued make 1.
    std::size_t listsWaiting = 0;
    // Threads inside WaitIdle. While it is above zero a queued range wakes the processor too;
    // otherwise those threads could wait for a range that nothing runs.
    int idleWaiters = 0;
    std::uint64_t submitted = 0; // FIFO bytes handed over
    // Moves only when a list has finished, so a break position in the middle of a list counts as
    // reached at that list's end.
    std::uint64_t processed = 0; // FIFO bytes run
    GXNullBackend nullBackend;
    // Null means that nullBackend runs the lists. The pointer is not owned: nothing here deletes
    // it.
    GXBackend* backend = nullptr;
    bool breakArmed = false;
    bool breakReached = false;
    std::uint64_t breakTarget = 0;
    GXBreakPtCallback breakCallback = nullptr;
    GXDrawSyncCallback drawSyncCallback = nullptr;
    bool forcedReadBusy = false;
};

Processor& Proc()
{
    static Processor* processor = new Processor;
    return *processor;
}

// Takes one item, runs it without the lock, then reports progress and checks the break point. Once
// awake it goes on until the queue is empty, so one notification is enough for many queued items.
void ProcessorLoop()
{
    // Named, so that a profile or a benchmark can tell the processor's time
    // from the application's and the rasteriser's.
    pthread_setname_np(pthread_self(), "gx-processor");
    Processor& p = Proc();
    std::unique_lock lock(p.mutex);
    for (;;)
    {
        p.wake.wait(lock, [&] { return !p.queue.empty(); });
        Item item = std::move(p.queue.front());
        p.queue.pop_front();
        // Set under the same hold of the lock that took the item. With a gap between the two,
        // WaitIdle could see an empty queue and an idle processor while the item had still to run.
        p.busy = true;
        p.runningList = !item.range;
        if (!item.range)
            --p.listsWaiting;
        // Read afresh for each item, so a back end put in by GXHostSetBackend serves from the next
        // item on.
        GXBackend* backend = p.backend != nullptr ? p.backend : &p.nullBackend;
        lock.unlock();
        if (item.range)
            backend->RangeChanged(item.rangeStart, item.rangeBytes);
        else
            backend->Run(item.list);
        lock.lock();
        // The count never goes back. The empty item from GXEnableBreakPt has an end of 0 and
        // leaves it alone.
        if (!item.range && item.end > p.processed)
            p.processed = item.end;
        // Compared with >= because a list need not end exactly on the target: with target 1000 and
        // lists ending at 800 and 1400, the break fires after the second.
        if (p.breakArmed && p.processed >= p.breakTarget)
        {
            // Disarmed before the callback runs, so that a break fires once and the callback may
            // arm the next.
            p.breakArmed = false;
            p.breakReached = true;
            // Copied while locked, as GXSetBreakPtCallback may change the field once the lock is
            // dropped.
            GXBreakPtCallback callback = p.breakCallback;
            if (callback != nullptr)
            {
                // The callback may call functions such as GXDisableBreakPt, which take this same
                // mutex and would deadlock if it were held. It must not wait for the processor to
                // go idle, though, because busy stays true until it returns.
                lock.unlock();
                {
                    OSInterruptGuard guard;
                    callback();
                }
                lock.lock();
            }
        }
        p.busy = false;
        p.runningList = false;
        // Wakes all, as several threads may be in WaitIdle at once.
        p.done.notify_all();
    }
}

void Enqueue(Item item)
{
    Processor& p = Proc();
    std::lock_guard lock(p.mutex);
    // The first item starts the thread. Testing and setting the flag under the lock keeps two
    // callers from starting two; the new thread waits for the mutex until this function leaves.
    if (!p.started)
    {
        // Marked started only once it runs: a refused thread left marked
        // would leave every later wait for the processor hanging.
        try
        {
            std::thread(ProcessorLoop).detach();
        }
        catch (const std::system_error& error)
        {
            OSPanic(__FILE__, __LINE__, "the host refused the graphics processor's thread (%s)", error.what());
        }
        p.started = true;
    }
    if (!item.range && item.end > p.submitted)
        p.submitted = item.end;
    // A changed range matters only to the lists after it, so it waits in
    // the queue for the next list instead of waking the processor: a load
    // flushes thousands of ranges, and each wake took the loader off its
    // core and the processor through a pass of its textures. One waiting
    // for the processor to go idle needs it to run them.
    const bool wake = !item.range || p.idleWaiters > 0;
    if (!item.range)
        ++p.listsWaiting;
    p.queue.push_back(std::move(item));
    if (wake)
        p.wake.notify_one();
}

void WaitIdle()
{
    Processor& p = Proc();
    std::unique_lock lock(p.mutex);
    // Raised before the queue is looked at, so that ranges queued from now on wake the processor
    // as well.
    ++p.idleWaiters;
    // Ranges queued earlier did not wake the processor, so it may be asleep with work waiting.
    // Without this call the wait could go on until somebody flushes a list.
    if (!p.queue.empty())
        p.wake.notify_one();
    // Returns at once when nothing was ever queued. Commands still in the recorder do not count,
    // which is why FlushAndWait flushes first.
    p.done.wait(lock, [&] { return p.queue.empty() && !p.busy; });
    --p.idleWaiters;
}

// Runs as the hook that Append installs. The range goes through the same queue as the lists, so
// the back end hears of the change after the lists queued before it and ahead of those queued
// later. It takes the processor's mutex only, never the recorder's.
void RangeChanged(const void* start, std::uint32_t bytes)
{
    Item item;
    item.range = true;
    item.rangeStart = start;
    item.rangeBytes = bytes;
    Enqueue(std::move(item));
}

// ---------------------------------------------------------------------------
// The recorder: the list being written, as the CPU side of the FIFO.

struct Recorder
{
    std::mutex mutex;
    GXCommandList list;
    // True while the last recorded command is a begin that still accepts vertex values.
    bool inBegin = false;
    GXFifoObj fifo;
    // A running total that neither GXInit nor GXHostReset sets back, because the processor's
    // counts are compared with it.
    std::uint64_t written = 0;
    std::uint64_t listStart = 0; // FIFO bytes written before the list
    // The height last given to GXSetDispCopySrc, from which GXSetDispCopyYScale works out its
    // answer.
    std::uint16_t copyHeight = 0;
    bool hooked = false;
};

constexpr std::uint64_t kHandOverBytes = 256 * 1024;

Recorder& Rec()
{
    static Recorder* recorder = new Recorder;
    return *recorder;
}

void Append(GXCommand command)
{
    Recorder& r = Rec();
    std::lock_guard lock(r.mutex);
    // The hook goes in with the first recorded command, and once only.
    if (!r.hooked)
    {
        r.hooked = true;
        OSHostSetRangeChangedHook(RangeChanged);
    }
    // A long list goes to the processor before the next flush, as the
    // console's processor reads its FIFO while the CPU still writes: the
    // back end then draws the first part of a frame while the rest is being
    // recorded. Only between commands, never inside an open begin.
    if (r.written - r.listStart >= kHandOverBytes && !r.list.empty())
    {
        // The incoming command stays out of this item and opens the next list. Enqueue runs here
        // with the recorder's mutex held, which fixes the lock order: code holding the processor's
        // mutex must not ask for the recorder's.
        Item item;
        item.list = std::move(r.list);
        // A moved-from container has no promised contents; clearing makes it surely empty.
        r.list.clear();
        item.end = r.written;
        r.listStart = r.written;
        Enqueue(std::move(item));
    }
    // Any command but a begin closes an open one, so without a GXEnd later vertex values still
    // cannot join the wrong command.
    r.inBegin = command.op == GXOp::Begin;
    // Counts 8 bytes for the command and 4 for each data value, so a projection with its 16 values
    // makes 72. Named arguments are not counted.
    std::uint64_t bytes = 8 + 4 * command.data.size();
    r.written += bytes;
    // Wraps around the ring: 70000 bytes written into a FIFO of 65536 give offset 4464. The test
    // keeps a missing FIFO from causing a remainder by zero.
    if (r.fifo.size != 0)
        r.fifo.writeOffset = static_cast<std::uint32_t>(r.written % r.fifo.size);
    r.list.push_back(std::move(command));
}

void Flush()
{
    Recorder& r = Rec();
    Item item;
    {
        std::lock_guard lock(r.mutex);
        r.inBegin = false;
        item.list = std::move(r.list);
        r.list.clear();
        item.end = r.written;
        r.listStart = r.written;
    }
    // Outside the block, so the recorder is free again while Enqueue waits for the processor's
    // mutex. An empty list is queued as well.
    Enqueue(std::move(item));
}

void FlushAndWait()
{
    Flush();
    WaitIdle();
}

void AppendVertexData(std::initializer_list<float> values)
{
    Recorder& r = Rec();
    std::lock_guard lock(r.mutex);
    if (!r.inBegin || r.list.empty())
        return; // writes outside GXBegin mean nothing
    // The values join the begin's own command, so a whole primitive is one entry in the list.
    GXCommand& begin = r.list.back();
    begin.data.insert(begin.data.end(), values);
    // A begin followed by three positions counts 8 + 3 * 12 = 44 bytes.
    r.written += 4 * values.size();
    if (r.fifo.size != 0)
        r.fifo.writeOffset = static_cast<std::uint32_t>(r.written % r.fifo.size);
}

void AppendVertexData(const float* values, std::size_t count)
{
    Recorder& r = Rec();
    std::lock_guard lock(r.mutex);
    if (!r.inBegin || r.list.empty())
        return;
    GXCommand& begin = r.list.back();
    begin.data.insert(begin.data.end(), values, values + count);
    r.written += 4 * count;
    if (r.fifo.size != 0)
        r.fifo.writeOffset = static_cast<std::uint32_t>(r.written % r.fifo.size);
}

// Builds one command and appends it when it goes out of scope.
class Call
{
public:
    explicit Call(GXOp op) { mCommand.op = op; }
    // A temporary Call ends with its full statement, so the command is in the list before the next
    // statement runs. GXDrawDone and the copies rely on this when they flush straight afterwards.
    ~Call() { Append(std::move(mCommand)); }
    // A copy would append the same command a second time.
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    Call& U(const char* name, std::uint64_t value)
    {
        GXArg arg;
        arg.name = name;
        arg.u = value;
        mCommand.args.push_back(arg);
        return *this;
    }
    Call& S(const char* name, std::int64_t value)
    {
        GXArg arg;
        arg.name = name;
        arg.kind = GXArg::Kind::Signed;
        arg.i = value;
        mCommand.args.push_back(arg);
        return *this;
    }
    Call& F(const char* name, double value)
    {
        GXArg arg;
        arg.name = name;
        arg.kind = GXArg::Kind::Float;
        arg.f = value;
        mCommand.args.push_back(arg);
        return *this;
    }
    Call& P(const char* name, const void* value)
    {
        GXArg arg;
        arg.name = name;
        arg.kind = GXArg::Kind::Pointer;
        // The address itself is the recorded value; nothing is read through it.
        arg.u = reinterpret_cast<std::uintptr_t>(value);
        mCommand.args.push_back(arg);
        return *this;
    }
    Call& N(const char* name, std::uint64_t value, const char* (*nameOf)(std::uint64_t))
    {
        GXArg arg;
        arg.name = name;
        arg.kind = GXArg::Kind::Named;
        arg.u = value;
        // The number is kept along with the function that can name it, so no text is made while
        // recording.
        arg.nameOf = nameOf;
        mCommand.args.push_back(arg);
        return *this;
    }
    Call& Colour(const char* name, GXColor colour)
    {
        // Packed from the top byte down: r 1, g 2, b 3, a 4 give 0x01020304. U adds the argument,
        // and the kind is then changed on that same last entry.
        U(name,
          std::uint64_t{colour.r} << 24 | std::uint64_t{colour.g} << 16 | std::uint64_t{colour.b} << 8 | colour.a);
        mCommand.args.back().kind = GXArg::Kind::Colour;
        return *this;
    }
    Call& Data(const float* values, std::size_t count)
    {
        // Copied, so the caller may change its array as soon as the call returns.
        mCommand.data.insert(mCommand.data.end(), values, values + count);
        return *this;
    }
    Call& In(const void* data, std::uint32_t size)
    {
        // Only address and size are stored here. The list runs later on the processor's thread, so
        // the memory has to last until then.
        mCommand.in = data;
        mCommand.inSize = size;
        return *this;
    }
    Call& Out(void* out)
    {
        // Where the back end is to put a result. It is filled when the list runs, so a caller
        // waits for the processor before reading it, as the peeks do.
        mCommand.out = out;
        return *this;
    }

private:
    GXCommand mCommand;
};

} // namespace

// ---------------------------------------------------------------------------
// Host control

GXBackend* GXHostSetBackend(GXBackend* backend)
{
    // What has been recorded so far still runs on the old back end before the pointer changes.
    FlushAndWait();
    Processor& p = Proc();
    std::lock_guard lock(p.mutex);
    GXBackend* old = p.backend;
    p.backend = backend;
    return old;
}

GXBackend* GXHostGetBackend()
{
    Processor& p = Proc();
    std::lock_guard lock(p.mutex);
    return p.backend;
}

void GXHostReset()
{
    // Comes first, so that commands already recorded are run on the old back end and not thrown
    // away by the clearing.
    GXHostSetBackend(nullptr);
    {
        Recorder& r = Rec();
        std::lock_guard lock(r.mutex);
        r.list.clear();
        r.inBegin = false;
        // The byte totals of recorder and processor stay as they are: setting back only one side
        // would upset every later comparison between them.
        r.fifo = GXFifoObj{};
        r.copyHeight = 0;
    }
    Processor& p = Proc();
    std::lock_guard lock(p.mutex);
    p.breakArmed = false;
    p.breakReached = false;
    p.breakCallback = nullptr;
    p.drawSyncCallback = nullptr;
    p.forcedReadBusy = false;
}

void GXHostWaitIdle()
{
    WaitIdle();
}

void GXHostForceReadBusy(bool busy)
{
    Processor& p = Proc();
    std::lock_guard lock(p.mutex);
    p.forcedReadBusy = busy;
}

// ---------------------------------------------------------------------------
// Set-up, FIFO and synchronisation

GXFifoObj* GXInit(void* fifoBase, std::uint32_t fifoSize)
{
    Recorder& r = Rec();
    std::lock_guard lock(r.mutex);
    r.fifo.base = fifoBase;
    // Without memory the size is 0 too, so the tests for a size of 0 also cover a missing base.
    r.fifo.size = fifoBase != nullptr ? fifoSize : 0;
    // Bytes recorded before this call still count, so the offset need not start at 0.
    r.fifo.writeOffset = r.fifo.size != 0 ? static_cast<std::uint32_t>(r.written % r.fifo.size) : 0;
    return &r.fifo;
}

GXFifoObj* GXGetCPUFifo()
{
    return &Rec().fifo;
}

void GXGetFifoPtrs(GXFifoObj* fifo, void** readPointer, void** writePointer)
{
    std::uint64_t processed = 0;
    {
        // Read in a block of its own: holding the processor's mutex while asking for the
        // recorder's would reverse the order used in Append and could deadlock.
        Processor& p = Proc();
        std::lock_guard lock(p.mutex);
        processed = p.processed;
    }
    Recorder& r = Rec();
    std::lock_guard lock(r.mutex);
    auto* base = static_cast<std::uint8_t*>(fifo != nullptr ? fifo->base : nullptr);
    std::uint32_t size = fifo != nullptr ? fifo->size : 0;
    // Without a size the answer is the base itself, which is null when there is no FIFO.
    if (readPointer != nullptr)
        *readPointer = base != nullptr && size != 0 ? base + processed % size : base;
    if (writePointer != nullptr)
        *writePointer = base != nullptr && size != 0 ? base + r.written % size : base;
}

void GXGetFifoLimits(GXFifoObj* fifo, std::uint32_t* high, std::uint32_t* low)
{
    std::uint32_t size = fifo != nullptr ? fifo->size : 0;
    // Dividing first keeps large sizes within 32 bits. A size of 65536 gives 49152 here and 32768
    // for the low mark; no FIFO gives 0 for both.
    if (high != nullptr)
        *high = size / 4 * 3;
    if (low != nullptr)
        *low = size / 2;
}

void GXGetGPStatus(bool* overHigh, bool* underLow, bool* readIdle, bool* commandIdle, bool* breakpoint)
{
    Processor& p = Proc();
    std::lock_guard lock(p.mutex);
    // Ranges waiting for the next list are no work the processor owes.
    bool idle = p.listsWaiting == 0 && !p.runningList && !p.forcedReadBusy;
    if (overHigh != nullptr)
        *overHigh = false;
    // The low mark and both idle answers share one value: no list waits or runs. Commands recorded
    // but not yet flushed do not make the processor look busy.
    if (underLow != nullptr)
        *underLow = idle;
    if (readIdle != nullptr)
        *readIdle = idle;
    if (commandIdle != nullptr)
        *commandIdle = idle;
    if (breakpoint != nullptr)
        *breakpoint = p.breakReached;
}

void GXFlush()
{
    Flush();
}

void GXDrawDone()
{
    // The marker is in the list before the flush, so the call returns only once the back end has
    // run it and all that this thread recorded before it.
    Call{GXOp::DrawDone};
    FlushAndWait();
}

void GXPixModeSync()
{
    Call{GXOp::PixModeSync};
}

void GXEnableBreakPt(void* breakPointer)
{
    std::uint64_t target = 0;
    {
        Recorder& r = Rec();
        std::lock_guard lock(r.mutex);
        // Without a FIFO the pointer has no place in a ring, and the break lands after everything
        // written so far.
        target = r.written;
        if (r.fifo.size != 0 && r.fifo.base != nullptr)
        {
            // The position is the last time the write pointer was there.
            std::uint64_t offset = static_cast<std::uint64_t>(static_cast<std::uint8_t*>(breakPointer) -
                                                              static_cast<std::uint8_t*>(r.fifo.base)) %
                                   r.fifo.size;
            // The distance back from the write position, around the ring. With size 4096 and 5000
            // bytes written the write offset is 904; a pointer at offset 1000 is 4000 behind,
            // which gives target 1000.
            std::uint64_t behind = (r.written % r.fifo.size + r.fifo.size - offset) % r.fifo.size;
            // A place that the ring has not reached yet would lie before the first byte. It
            // becomes 0, which counts as passed: with 100 bytes written, offset 200 is such a
            // place.
            target = behind <= r.written ? r.written - behind : 0;
        }
    }
    Processor& p = Proc();
    bool reached = false;
    {
        std::lock_guard lock(p.mutex);
        // Changed under one hold of the lock, so the processor sees either the old break or the
        // complete new one.
        p.breakArmed = true;
        p.breakReached = false;
        p.breakTarget = target;
        reached = p.processed >= target;
    }
    // A position the processor has passed already fires once it looks.
    if (reached)
        Enqueue(Item{});
}

void GXDisableBreakPt()
{
    Processor& p = Proc();
    std::lock_guard lock(p.mutex);
    p.breakArmed = false;
    // The flag otherwise stays set after a break has fired, until the next one is armed or the
    // layer is reset.
    p.breakReached = false;
}

GXBreakPtCallback GXSetBreakPtCallback(GXBreakPtCallback callback)
{
    Processor& p = Proc();
    std::lock_guard lock(p.mutex);
    GXBreakPtCallback old = p.breakCallback;
    p.breakCallback = callback;
    return old;
}

GXDrawSyncCallback GXSetDrawSyncCallback(GXDrawSyncCallback callback)
{
    Processor& p = Proc();
    std::lock_guard lock(p.mutex);
    GXDrawSyncCallback old = p.drawSyncCallback;
    p.drawSyncCallback = callback;
    return old;
}

void GXSetGPMetric(std::uint32_t perf0, std::uint32_t perf1)
{
    Call(GXOp::SetGPMetric).U("perf0", perf0).U("perf1", perf1);
}

void GXClearGPMetric()
{
    Call{GXOp::ClearGPMetric};
}

// ---------------------------------------------------------------------------
// Vertices

void GXClearVtxDesc()
{
    Call{GXOp::ClearVtxDesc};
}

void GXSetVtxDesc(GXAttr attr, GXAttrType type)
{
    Call(GXOp::SetVtxDesc).N("attr", attr, GXNameAttr).N("type", type, GXNameAttrType);
}

void GXSetVtxAttrFmt(GXVtxFmt format, GXAttr attr, GXCompCnt count, GXCompType type, std::uint8_t frac)
{
    Call(GXOp::SetVtxAttrFmt)
        .U("format", format)
        .N("attr", attr, GXNameAttr)
        .U("count", count)
        .U("type", type)
        .U("frac", frac);
}

void GXSetArray(GXAttr attr, const void* base, std::uint8_t stride)
{
    // The call gives no length for the array, so the input has its address and a size of 0.
    Call(GXOp::SetArray).N("attr", attr, GXNameAttr).P("base", base).U("stride", stride).In(base, 0);
}

void GXInvalidateVtxCache()
{
    Call{GXOp::InvalidateVtxCache};
}

void GXBegin(GXPrimitive primitive, GXVtxFmt format, std::uint16_t vertices)
{
    // Append notes the open begin, and the GXWrite calls that follow add their values to this
    // command until GXEnd, another command or a flush closes it. The vertex count is recorded as
    // passed.
    Call(GXOp::Begin).N("primitive", primitive, GXNamePrimitive).U("format", format).U("vertices", vertices);
}

void GXWriteMatrixIndex(std::uint8_t index)
{
    // Indices and integers all become floats, which hold every 8-bit and 16-bit value exactly.
    // Each counts 4 bytes in the FIFO whatever its type.
    AppendVertexData({static_cast<float>(index)});
}

void GXWritePosition3f(float x, float y, float z)
{
    AppendVertexData({x, y, z});
}

void GXWritePosition3s16(std::int16_t x, std::int16_t y, std::int16_t z)
{
    // The raw integers are kept; the fraction bits given to GXSetVtxAttrFmt are not applied here.
    AppendVertexData({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
}

void GXWriteNormal3f(float x, float y, float z)
{
    AppendVertexData({x, y, z});
}

void GXWriteNormal3s8(std::int8_t x, std::int8_t y, std::int8_t z)
{
    AppendVertexData({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
}

void GXWriteColor4u8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    AppendVertexData({static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)});
}

void GXWriteColor1u32(std::uint32_t rgba)
{
    // Split into bytes because one float cannot hold all 32-bit values: 0x11223344 is recorded as
    // 17, 34, 51, 68.
    GXWriteColor4u8(static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                    static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba));
}

void GXWriteTexCoord2f(float s, float t)
{
    AppendVertexData({s, t});
}

void GXWriteTexCoord2s16(std::int16_t s, std::int16_t t)
{
    AppendVertexData({static_cast<float>(s), static_cast<float>(t)});
}

void GXWriteTexCoord2s8(std::int8_t s, std::int8_t t)
{
    AppendVertexData({static_cast<float>(s), static_cast<float>(t)});
}

void GXWriteTexCoord2u16(std::uint16_t s, std::uint16_t t)
{
    AppendVertexData({static_cast<float>(s), static_cast<float>(t)});
}

void GXWriteIndex8(std::uint8_t index)
{
    AppendVertexData({static_cast<float>(index)});
}

void GXWriteIndex16(std::uint16_t index)
{
    AppendVertexData({static_cast<float>(index)});
}

void GXHostWriteVertexData(const float* values, std::size_t count)
{
    // Takes the same values as the single writes, one float for each component: three for a
    // position, four for a colour. Null or a count of 0 adds nothing.
    if (values != nullptr && count != 0)
        AppendVertexData(values, count);
}

void GXEnd()
{
    Recorder& r = Rec();
    std::lock_guard lock(r.mutex);
    // Records no command. It only closes the begin, so that vertex values written before the next
    // one are dropped.
    r.inBegin = false;
}

void GXCallDisplayList(const void* list, std::uint32_t size)
{
    // The list's bytes are not parsed here. For a null list the input size is 0, while the size
    // argument still shows the caller's number.
    Call(GXOp::CallDisplayList).P("list", list).U("size", size).In(list, list != nullptr ? size : 0);
}

// ---------------------------------------------------------------------------
// Transform

void GXSetProjection(const Mtx44 matrix, GXProjectionType type)
{
    Call(GXOp::SetProjection).N("type", type, GXNameProjection).Data(&matrix[0][0], 16);
}

void GXLoadPosMtxImm(const Mtx matrix, std::uint32_t slot)
{
    Call(GXOp::LoadPosMtxImm).U("slot", slot).Data(&matrix[0][0], 12);
}

void GXLoadNrmMtxImm(const Mtx matrix, std::uint32_t slot)
{
    // The normal matrix is the upper 3 x 3.
    float normal[9];
    // The source has four columns and the target three, so one straight copy would not do:
    // matrix[1][0] is the fifth value there but normal[3] here.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            normal[r * 3 + c] = matrix[r][c];
    Call(GXOp::LoadNrmMtxImm).U("slot", slot).Data(normal, 9);
}

void GXLoadTexMtxImm(const Mtx matrix, std::uint32_t slot, GXTexMtxType type)
{
    // The 2 x 4 type takes the first two rows, 8 values; otherwise all three rows go in, 12
    // values.
    Call(GXOp::LoadTexMtxImm).U("slot", slot).U("type", type).Data(&matrix[0][0], type == GX_MTX2x4 ? 8 : 12);
}

void GXSetCurrentMtx(std::uint32_t slot)
{
    Call(GXOp::SetCurrentMtx).U("slot", slot);
}

void GXSetViewport(float left, float top, float width, float height, float nearZ, float farZ)
{
    Call(GXOp::SetViewport)
        .F("left", left)
        .F("top", top)
        .F("width", width)
        .F("height", height)
        .F("near", nearZ)
        .F("far", farZ);
}

void GXSetScissor(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t height)
{
    Call(GXOp::SetScissor).U("left", left).U("top", top).U("width", width).U("height", height);
}

void GXSetScissorBoxOffset(std::int32_t x, std::int32_t y)
{
    // Recorded as signed, since an offset of -1 would turn into a huge number in an unsigned
    // argument.
    Call(GXOp::SetScissorBoxOffset).S("x", x).S("y", y);
}

void GXSetCullMode(GXCullMode mode)
{
    Call(GXOp::SetCullMode).N("mode", mode, GXNameCullMode);
}

void GXSetCoPlanar(bool enable)
{
    Call(GXOp::SetCoPlanar).U("enable", enable);
}

// ---------------------------------------------------------------------------
// Texture coordinates, textures and palettes

void GXSetNumTexGens(std::uint8_t count)
{
    Call(GXOp::SetNumTexGens).U("count", count);
}

void GXSetTexCoordGen2(GXTexCoordID dst, GXTexGenType type, GXTexGenSrc src, std::uint32_t matrix, bool normalise,
                       std::uint32_t postMatrix)
{
    Call(GXOp::SetTexCoordGen2)
        .U("dst", dst)
        .U("type", type)
        .U("src", src)
        .U("matrix", matrix)
        .U("normalise", normalise)
        .U("post", postMatrix);
}

// Resets the whole record before filling it, so GXInitTexObjLOD, GXInitTexObjFilter and
// GXInitTexObjTlut have to come afterwards. Nothing is recorded until GXLoadTexObj.
void GXInitTexObj(GXTexObj* object, const void* image, std::uint16_t width, std::uint16_t height, GXTexFmt format,
                  GXTexWrapMode wrapS, GXTexWrapMode wrapT, bool mipmap)
{
    *object = GXTexObj{};
    object->image = image;
    object->width = width;
    object->height = height;
    object->format = format;
    object->wrapS = wrapS;
    object->wrapT = wrapT;
    object->mipmap = mipmap;
    // Only a mipmapped image has smaller levels to blend between, so others get the plain linear
    // filter.
    object->minFilter = mipmap ? GX_LIN_MIP_LIN : GX_LINEAR;
}

void GXInitTexObjCI(GXTexObj* object, const void* image, std::uint16_t width, std::uint16_t height, GXTexFmt format,
                    GXTexWrapMode wrapS, GXTexWrapMode wrapT, bool mipmap, std::uint32_t tlut)
{
    GXInitTexObj(object, image, width, height, format, wrapS, wrapT, mipmap);
    // Set after GXInitTexObj, whose reset would wipe both fields.
    object->indexed = true;
    object->tlut = tlut;
}

void GXInitTexObjLOD(GXTexObj* object, GXTexFilter minFilter, GXTexFilter magFilter, float minLod, float maxLod,
                     float lodBias, bool biasClamp, bool edgeLod, GXAnisotropy anisotropy)
{
    object->minFilter = minFilter;
    object->magFilter = magFilter;
    object->minLod = minLod;
    // Besides limiting the level, this decides how many levels GXLoadTexObj counts for a mipmapped
    // image.
    object->maxLod = maxLod;
    object->lodBias = lodBias;
    object->biasClamp = biasClamp;
    object->edgeLod = edgeLod;
    object->anisotropy = anisotropy;
}

void GXInitTexObjFilter(GXTexObj* object, GXTexFilter minFilter, GXTexFilter magFilter)
{
    object->minFilter = minFilter;
    object->magFilter = magFilter;
}

void GXInitTexObjTlut(GXTexObj* object, std::uint32_t tlut)
{
    // Counts from the next GXLoadTexObj on; commands already recorded carry the old number.
    object->tlut = tlut;
}

void GXLoadTexObj(const GXTexObj* object, GXTexMapID map)
{
    // Levels are numbered from 0, so a maxLod of 3 means 4 of them. A fraction is cut off: 2.5
    // gives 3 levels.
    std::uint8_t levels = static_cast<std::uint8_t>(object->mipmap ? object->maxLod + 1.0f : 1.0f);
    std::uint32_t size = GXGetTexBufferSize(object->width, object->height, object->format, object->mipmap, levels);
    // The settings are copied into the command, so the object may change or go away afterwards.
    // The image is passed by address, with a size that covers all its levels.
    Call(GXOp::LoadTexObj)
        .U("map", map)
        .P("image", object->image)
        .U("width", object->width)
        .U("height", object->height)
        .N("format", object->format, GXNameTexFmt)
        .U("wrapS", object->wrapS)
        .U("wrapT", object->wrapT)
        .U("mipmap", object->mipmap)
        .U("levels", levels)
        .U("indexed", object->indexed)
        .U("tlut", object->tlut)
        .U("min", object->minFilter)
        .U("mag", object->magFilter)
        .F("bias", object->lodBias)
        .In(object->image, object->image != nullptr ? size : 0);
}

void GXInitTlutObj(GXTlutObj* object, const void* palette, GXTlutFmt format, std::uint16_t entries)
{
    object->palette = palette;
    object->format = format;
    object->entries = entries;
}

void GXLoadTlut(const GXTlutObj* object, std::uint32_t tlut)
{
    // Palette entries take 2 bytes each: 256 entries make an input of 512 bytes.
    Call(GXOp::LoadTlut)
        .U("tlut", tlut)
        .P("palette", object->palette)
        .U("format", object->format)
        .U("entries", object->entries)
        .In(object->palette, object->palette != nullptr ? 2u * object->entries : 0u);
}

void GXInvalidateTexAll()
{
    Call{GXOp::InvalidateTexAll};
}

std::uint32_t GXGetTexBufferSize(std::uint16_t width, std::uint16_t height, std::uint32_t format, bool mipmap,
                                 std::uint8_t maxLod)
{
    // Here maxLod is a number of levels, not the highest level's number. 0 counts as 1, and
    // without mipmaps it is ignored.
    std::uint32_t levels = mipmap ? (maxLod != 0 ? maxLod : 1) : 1;
    std::uint32_t w = width;
    std::uint32_t h = height;
    std::uint32_t size = 0;
    for (std::uint32_t level = 0; level < levels && (w != 0 || h != 0); ++level)
    {
        // A side that has halved to 0 counts as 1 until the other gets there too. An 8 x 2 image
        // therefore has at most four levels: 8 x 2, 4 x 1, 2 x 1 and 1 x 1.
        size += GXTexture::LevelSize(format, w != 0 ? w : 1, h != 0 ? h : 1);
        w /= 2;
        h /= 2;
    }
    return size;
}

// ---------------------------------------------------------------------------
// Texture environment

void GXSetNumTevStages(std::uint8_t count)
{
    // Nothing is compared with the earlier setting, so repeating a value adds another command.
    Call(GXOp::SetNumTevStages).U("count", count);
}

void GXSetTevOrder(GXTevStageID stage, GXTexCoordID coord, GXTexMapID map, GXChannelID channel)
{
    Call(GXOp::SetTevOrder).U("stage", stage).U("coord", coord).U("map", map).U("channel", channel);
}

void GXSetTevColorIn(GXTevStageID stage, GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d)
{
    Call(GXOp::SetTevColorIn).U("stage", stage).U("a", a).U("b", b).U("c", c).U("d", d);
}

void GXSetTevAlphaIn(GXTevStageID stage, GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d)
{
    Call(GXOp::SetTevAlphaIn).U("stage", stage).U("a", a).U("b", b).U("c", c).U("d", d);
}

void GXSetTevColorOp(GXTevStageID stage, GXTevOp op, GXTevBias bias, GXTevScale scale, bool clamp, GXTevRegID out)
{
    Call(GXOp::SetTevColorOp)
        .U("stage", stage)
        .U("op", op)
        .U("bias", bias)
        .U("scale", scale)
        .U("clamp", clamp)
        .U("out", out);
}

void GXSetTevAlphaOp(GXTevStageID stage, GXTevOp op, GXTevBias bias, GXTevScale scale, bool clamp, GXTevRegID out)
{
    Call(GXOp::SetTevAlphaOp)
        .U("stage", stage)
        .U("op", op)
        .U("bias", bias)
        .U("scale", scale)
        .U("clamp", clamp)
        .U("out", out);
}

void GXSetTevColor(GXTevRegID reg, GXColor color)
{
    Call(GXOp::SetTevColor).U("reg", reg).Colour("color", color);
}

void GXSetTevColorS10(GXTevRegID reg, GXColorS10 color)
{
    // The components are signed and wider than a byte, so they go in as four arguments and not as
    // one packed colour.
    Call(GXOp::SetTevColorS10).U("reg", reg).S("r", color.r).S("g", color.g).S("b", color.b).S("a", color.a);
}

void GXSetTevKColor(GXTevKColorID id, GXColor color)
{
    Call(GXOp::SetTevKColor).U("id", id).Colour("color", color);
}

void GXSetTevKColorSel(GXTevStageID stage, GXTevKColorSel select)
{
    Call(GXOp::SetTevKColorSel).U("stage", stage).U("select", select);
}

void GXSetTevKAlphaSel(GXTevStageID stage, GXTevKAlphaSel select)
{
    Call(GXOp::SetTevKAlphaSel).U("stage", stage).U("select", select);
}

void GXSetTevSwapMode(GXTevStageID stage, GXTevSwapSel rasterSwap, GXTevSwapSel textureSwap)
{
    Call(GXOp::SetTevSwapMode).U("stage", stage).U("raster", rasterSwap).U("texture", textureSwap);
}

void GXSetTevSwapModeTable(GXTevSwapSel table, GXTevColorChan red, GXTevColorChan green, GXTevColorChan blue,
                           GXTevColorChan alpha)
{
    // Defines a table that GXSetTevSwapMode refers to by number; a stage may use one for the
    // raster colour and another for the texture.
    Call(GXOp::SetTevSwapModeTable).U("table", table).U("r", red).U("g", green).U("b", blue).U("a", alpha);
}

void GXSetNumIndStages(std::uint8_t count)
{
    Call(GXOp::SetNumIndStages).U("count", count);
}

void GXSetTevDirect(GXTevStageID stage)
{
    Call(GXOp::SetTevDirect).U("stage", stage);
}

void GXSetIndTexOrder(GXIndTexStageID stage, GXTexCoordID coord, GXTexMapID map)
{
    Call(GXOp::SetIndTexOrder).U("stage", stage).U("coord", coord).U("map", map);
}

void GXSetIndTexCoordScale(GXIndTexStageID stage, GXIndTexScale scaleS, GXIndTexScale scaleT)
{
    Call(GXOp::SetIndTexCoordScale).U("stage", stage).U("s", scaleS).U("t", scaleT);
}

void GXSetIndTexMtx(GXIndTexMtxID matrix, const float offsets[2][3], std::int8_t scaleExp)
{
    // Laid out as one run, row 0 in values 0 to 2 and row 1 in values 3 to 5. The exponent is a
    // signed argument because it may be negative.
    const float data[6] = {offsets[0][0], offsets[0][1], offsets[0][2], offsets[1][0], offsets[1][1], offsets[1][2]};
    Call(GXOp::SetIndTexMtx).U("matrix", matrix).S("exp", scaleExp).Data(data, 6);
}

void GXSetTevIndWarp(GXTevStageID stage, GXIndTexStageID indStage, bool signedOffsets, bool replaceMode,
                     GXIndTexMtxID matrix)
{
    Call(GXOp::SetTevIndWarp)
        .U("stage", stage)
        .U("ind", indStage)
        .U("signed", signedOffsets)
        .U("replace", replaceMode)
        .U("matrix", matrix);
}

// ---------------------------------------------------------------------------
// Lighting

void GXSetNumChans(std::uint8_t count)
{
    Call(GXOp::SetNumChans).U("count", count);
}

void GXSetChanCtrl(GXChannelID channel, bool enable, GXColorSrc ambientSource, GXColorSrc materialSource,
                   std::uint32_t lightMask, GXDiffuseFn diffuse, GXAttnFn attenuation)
{
    // The ambient and material arguments say where a colour comes from; the colours themselves are
    // set by GXSetChanAmbColor and GXSetChanMatColor.
    Call(GXOp::SetChanCtrl)
        .U("channel", channel)
        .U("enable", enable)
        .U("ambient", ambientSource)
        .U("material", materialSource)
        .U("lights", lightMask)
        .U("diffuse", diffuse)
        .U("attenuation", attenuation);
}

void GXSetChanAmbColor(GXChannelID channel, GXColor color)
{
    Call(GXOp::SetChanAmbColor).U("channel", channel).Colour("color", color);
}

void GXSetChanMatColor(GXChannelID channel, GXColor color)
{
    Call(GXOp::SetChanMatColor).U("channel", channel).Colour("color", color);
}

void GXInitLightPos(GXLightObj* light, float x, float y, float z)
{
    // The light set-up calls fill fields of the object and record nothing until GXLoadLightObjImm.
    // Their order matters only where two write the same values: GXInitLightSpot and
    // GXInitLightAttnA, or GXInitLightDistAttn and GXInitLightAttnK.
    light->position[0] = x;
    light->position[1] = y;
    light->position[2] = z;
}

void GXInitLightDir(GXLightObj* light, float x, float y, float z)
{
    light->direction[0] = x;
    light->direction[1] = y;
    light->direction[2] = z;
}

void GXInitLightColor(GXLightObj* light, GXColor color)
{
    light->color = color;
}

void GXInitLightAttnA(GXLightObj* light, float a0, float a1, float a2)
{
    light->angleAttn[0] = a0;
    light->angleAttn[1] = a1;
    light->angleAttn[2] = a2;
}

void GXInitLightAttnK(GXLightObj* light, float k0, float k1, float k2)
{
    light->distAttn[0] = k0;
    light->distAttn[1] = k1;
    light->distAttn[2] = k2;
}

void GXInitLightSpot(GXLightObj* light, float cutoff, GXSpotFn function)
{
    // Only the switched-off spot is asked for: no angular falloff.
    (void)cutoff;
    (void)function;
    GXInitLightAttnA(light, 1.0f, 0.0f, 0.0f);
}

void GXInitLightDistAttn(GXLightObj* light, float referenceDistance, float referenceBrightness, GXDistAttnFn function)
{
    // Falls to referenceBrightness at referenceDistance: gently (linear),
    // medium (linear and square) or steeply (square).
    if (function == GX_DA_OFF || referenceDistance <= 0.0f || referenceBrightness <= 0.0f ||
        referenceBrightness >= 1.0f)
    {
        // A constant attenuation of 1. This case also keeps out a distance or brightness of 0,
        // which would divide by zero, and a brightness above 1, which would make the coefficients
        // negative.
        GXInitLightAttnK(light, 1.0f, 0.0f, 0.0f);
        return;
    }
    float r = referenceBrightness;
    float d = referenceDistance;
    switch (function)
    {
    // The attenuation is 1 / (k0 + k1 * d + k2 * d * d). For brightness 0.5 at distance 10, k1 is
    // 0.5 / 5 = 0.1, so the divisor there is 1 + 1 = 2.
    case GX_DA_GENTLE:
        GXInitLightAttnK(light, 1.0f, (1.0f - r) / (r * d), 0.0f);
        break;
    // Each term brings half of the drop. In the same example 0.05 * 10 and 0.005 * 100 each add
    // 0.5, which makes 2 again.
    case GX_DA_MEDIUM:
        GXInitLightAttnK(light, 1.0f, 0.5f * (1.0f - r) / (r * d), 0.5f * (1.0f - r) / (r * d * d));
        break;
    // Also takes any function not named above. The example gives k2 = 0.01, and 1 + 0.01 * 100 is
    // 2.
    default:
        GXInitLightAttnK(light, 1.0f, 0.0f, (1.0f - r) / (r * d * d));
        break;
    }
}

void GXLoadLightObjImm(const GXLightObj* light, std::uint32_t lightId)
{
    // The values have no names in the command, so their order is its layout: colour 0 to 3,
    // position 4 to 6, direction 7 to 9, angle terms 10 to 12, distance terms 13 to 15.
    float data[16] = {static_cast<float>(light->color.r),
                      static_cast<float>(light->color.g),
                      static_cast<float>(light->color.b),
                      static_cast<float>(light->color.a),
                      light->position[0],
                      light->position[1],
                      light->position[2],
                      light->direction[0],
                      light->direction[1],
                      light->direction[2],
                      light->angleAttn[0],
                      light->angleAttn[1],
                      light->angleAttn[2],
                      light->distAttn[0],
                      light->distAttn[1],
                      light->distAttn[2]};
    Call(GXOp::LoadLightObjImm).U("light", lightId).Data(data, 16);
}

// ---------------------------------------------------------------------------
// Pixels

void GXSetBlendMode(GXBlendMode mode, GXBlendFactor source, GXBlendFactor destination, GXLogicOp logic)
{
    Call(GXOp::SetBlendMode)
        .N("mode", mode, GXNameBlendMode)
        .N("src", source, GXNameBlendFactor)
        .N("dst", destination, GXNameBlendFactor)
        .U("logic", logic);
}

void GXSetZMode(bool compare, GXCompare function, bool update)
{
    Call(GXOp::SetZMode).U("compare", compare).N("function", function, GXNameCompare).U("update", update);
}

void GXSetZCompLoc(bool beforeTexturing)
{
    Call(GXOp::SetZCompLoc).U("before", beforeTexturing);
}

void GXSetAlphaCompare(GXCompare comp0, std::uint8_t ref0, GXAlphaOp op, GXCompare comp1, std::uint8_t ref1)
{
    // Both comparisons count, joined by op. For a single test joined by AND, the other comparison
    // has to be one that always passes.
    Call(GXOp::SetAlphaCompare)
        .N("comp0", comp0, GXNameCompare)
        .U("ref0", ref0)
        .U("op", op)
        .N("comp1", comp1, GXNameCompare)
        .U("ref1", ref1);
}

void GXSetColorUpdate(bool update)
{
    Call(GXOp::SetColorUpdate).U("update", update);
}

void GXSetAlphaUpdate(bool update)
{
    Call(GXOp::SetAlphaUpdate).U("update", update);
}

void GXSetDstAlpha(bool enable, std::uint8_t alpha)
{
    Call(GXOp::SetDstAlpha).U("enable", enable).U("alpha", alpha);
}

void GXSetDither(bool dither)
{
    Call(GXOp::SetDither).U("dither", dither);
}

void GXSetPixelFmt(GXPixelFmt pixelFormat, GXZFmt16 depthFormat)
{
    Call(GXOp::SetPixelFmt).U("pixel", pixelFormat).U("depth", depthFormat);
}

void GXSetFog(GXFogType type, float start, float end, float nearZ, float farZ, GXColor color)
{
    Call(GXOp::SetFog)
        .U("type", type)
        .F("start", start)
        .F("end", end)
        .F("near", nearZ)
        .F("far", farZ)
        .Colour("color", color);
}

void GXSetFogRangeAdj(bool enable, std::uint16_t center, const void* table)
{
    // The table is recorded by address alone and is not attached as input data.
    Call(GXOp::SetFogRangeAdj).U("enable", enable).U("center", center).P("table", table);
}

void GXSetZScaleOffset(float scale, float offset)
{
    Call(GXOp::SetZScaleOffset).F("scale", scale).F("offset", offset);
}

// ---------------------------------------------------------------------------
// Copies, peeks and pokes

void GXSetCopyClear(GXColor color, std::uint32_t depth)
{
    Call(GXOp::SetCopyClear).Colour("color", color).U("depth", depth);
}

void GXSetCopyFilter(bool antiAlias, const std::uint8_t (*samplePattern)[2], bool verticalFilter,
                     const std::uint8_t* verticalCoefficients)
{
    // The seven weights are read now, so the caller's array is not needed once the call returns.
    float data[7] = {};
    if (verticalFilter && verticalCoefficients != nullptr)
        for (int i = 0; i < 7; ++i)
            data[i] = verticalCoefficients[i];
    // Named, because the data is added only in some cases; the destructor appends the command when
    // the function ends. With the filter off or no coefficients the command carries no data.
    Call call(GXOp::SetCopyFilter);
    call.U("aa", antiAlias).P("pattern", samplePattern).U("vfilter", verticalFilter);
    if (verticalFilter && verticalCoefficients != nullptr)
        call.Data(data, 7);
}

void GXSetDispCopySrc(std::uint16_t left, std::uint16_t top, std::uint16_t width, std::uint16_t height)
{
    {
        // The block frees the mutex before the command is appended, as Append locks the same one
        // and a thread must not lock it twice.
        Recorder& r = Rec();
        std::lock_guard lock(r.mutex);
        r.copyHeight = height;
    }
    Call(GXOp::SetDispCopySrc).U("left", left).U("top", top).U("width", width).U("height", height);
}

void GXSetDispCopyDst(std::uint16_t width, std::uint16_t height)
{
    Call(GXOp::SetDispCopyDst).U("width", width).U("height", height);
}

float GXGetYScaleFactor(std::uint16_t efbHeight, std::uint16_t xfbHeight)
{
    // 240 lines shown on 480 give 2. A height of 0 gives 1 instead of a division by zero.
    return efbHeight != 0 ? static_cast<float>(xfbHeight) / static_cast<float>(efbHeight) : 1.0f;
}

std::uint32_t GXSetDispCopyYScale(float scale)
{
    std::uint16_t height = 0;
    {
        Recorder& r = Rec();
        std::lock_guard lock(r.mutex);
        height = r.copyHeight;
    }
    Call(GXOp::SetDispCopyYScale).F("scale", scale);
    // The scaled number of lines, rounded to the nearest: 241 lines at 1.5 give 362.
    // GXSetDispCopySrc has to come first, since without it the height and the answer are 0.
    return static_cast<std::uint32_t>(static_cast<float>(height) * scale + 0.5f);
}

void GXSetDispCopyGamma(float gamma)
{
    Call(GXOp::SetDispCopyGamma).F("gamma", gamma);
}

void GXCopyDisp(void* destination, bool clear)
{
    // Hands the frame over without waiting, so the destination is not filled yet when the call
    // returns.
    Call(GXOp::CopyDisp).P("dst", destination).U("clear", clear).Out(destination);
    Flush();
}

void GXHostCopyDispUnread(void* destination, bool clear)
{
    // Leaves out the output address, so the destination is only an argument and not memory for the
    // back end to fill.
    Call(GXOp::CopyDisp).P("dst", destination).U("clear", clear);
    Flush();
}

void GXSetTexCopySrc(std::uint16_t left, std::uint16_t top, std::uint16_t width, std::uint16_t height)
{
    Call(GXOp::SetTexCopySrc).U("left", left).U("top", top).U("width", width).U("height", height);
}

void GXSetTexCopyDst(std::uint16_t width, std::uint16_t height, std::uint32_t format, bool mipmap)
{
    Call(GXOp::SetTexCopyDst)
        .U("width", width)
        .U("height", height)
        .N("format", format, GXNameTexFmt)
        .U("mipmap", mipmap);
}

void GXCopyTex(void* destination, bool clear)
{
    // Draws recorded after this go into a later list, which the processor runs after the copy.
    Call(GXOp::CopyTex).P("dst", destination).U("clear", clear).Out(destination);
    Flush();
}

void GXAdjustForOverscan(const GXRenderModeObj* in, GXRenderModeObj* out, std::uint16_t horizontal,
                         std::uint16_t vertical)
{
    if (in == nullptr || out == nullptr)
        return;
    // Working on a copy lets in and out be the same object.
    GXRenderModeObj mode = *in;
    // The external buffer keeps its full height when the embedded one is
    // half of it (field rendering); otherwise both lose the same lines.
    std::uint16_t efbLines = static_cast<std::uint16_t>(
        in->xfbHeight == in->efbHeight ? 2 * vertical : 2 * vertical * in->efbHeight / std::max<int>(1, in->xfbHeight));
    auto shrink = [](std::uint16_t value, std::uint32_t by) {
        // Stops at 0, where an unsigned subtraction would wrap around to a large size.
        return static_cast<std::uint16_t>(value > by ? value - by : 0);
    };
    mode.fbWidth = shrink(in->fbWidth, 2u * horizontal);
    // With vertical 8, heights of 480 and 480 both lose 16 lines and become 464. Heights of 240
    // and 480 lose 8 and 16, which keeps their ratio: 232 and 464.
    mode.efbHeight = shrink(in->efbHeight, efbLines);
    mode.xfbHeight = shrink(in->xfbHeight, 2u * vertical);
    // The origin moves in by one margin while the width loses two, so the picture stays centred.
    mode.viXOrigin = static_cast<std::uint16_t>(in->viXOrigin + horizontal);
    mode.viYOrigin = static_cast<std::uint16_t>(in->viYOrigin + vertical);
    mode.viWidth = shrink(in->viWidth, 2u * horizontal);
    mode.viHeight = shrink(in->viHeight, 2u * vertical);
    *out = mode;
}

void GXPeekARGB(std::uint16_t x, std::uint16_t y, std::uint32_t* color)
{
    if (color == nullptr)
        return;
    *color = 0;
    // The back end writes through the caller's pointer, perhaps to a local variable, so the call
    // must wait before it returns. The 0 stored beforehand stays if nothing is written.
    Call(GXOp::PeekARGB).U("x", x).U("y", y).Out(color);
    FlushAndWait();
}

void GXPeekZ(std::uint16_t x, std::uint16_t y, std::uint32_t* depth)
{
    if (depth == nullptr)
        return;
    *depth = 0;
    Call(GXOp::PeekZ).U("x", x).U("y", y).Out(depth);
    // Flushing and waiting also lets the peek see the drawing recorded before it.
    FlushAndWait();
}

void GXPokeARGB(std::uint16_t x, std::uint16_t y, std::uint32_t color)
{
    // Nothing comes back from a poke, so it keeps its place among the recorded commands and does
    // not wait.
    Call(GXOp::PokeARGB).U("x", x).U("y", y).U("color", color);
}

void GXPokeZ(std::uint16_t x, std::uint16_t y, std::uint32_t depth)
{
    Call(GXOp::PokeZ).U("x", x).U("y", y).U("depth", depth);
}

void GXPokeAlphaMode(GXCompare function, std::uint8_t threshold)
{
    Call(GXOp::PokeAlphaMode).N("function", function, GXNameCompare).U("threshold", threshold);
}

void GXPokeBlendMode(GXBlendMode mode, GXBlendFactor source, GXBlendFactor destination, GXLogicOp logic)
{
    Call(GXOp::PokeBlendMode)
        .N("mode", mode, GXNameBlendMode)
        .N("src", source, GXNameBlendFactor)
        .N("dst", destination, GXNameBlendFactor)
        .U("logic", logic);
}

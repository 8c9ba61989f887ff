// The drive: a priority queue of read commands served by one host thread.
#include "platform/dvd/DVD.h"
#include "platform/dvd/DVDInternal.h"
#include "platform/os/OS.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>

#include <pthread.h>
#include <unistd.h>

namespace
{

// How long a disc that comes back reads as "cover closed" before it is
// served.
constexpr unsigned kSpinUpMilliseconds = 100;

// How long a thread that has to wait on the drive keeps looking before it
// sleeps. A read from the host's cache takes a few microseconds, far less
// than putting a thread to sleep and waking it again, so in a run of reads
// neither the drive's thread nor the reader goes to sleep between them.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(50);

struct Drive
{
    std::mutex mutex;
    std::condition_variable changed; // readers and closers sleep here
    std::condition_variable work;    // the drive's own thread sleeps here
    // Bumped under the mutex at every change a waiter may be waiting for;
    // read without it by a thread that polls before sleeping.
    std::atomic<std::uint64_t> events{0};
    int sleepers = 0; // threads asleep on `changed`
    bool driveAsleep = false;
    DVDCommandBlock* queue = nullptr; // unordered; the worker picks the best
    DVDCommandBlock* current = nullptr;
    // The sequence `current` was queued with: a callback may queue its own
    // block again, which gives the block a new one while the callback runs.
    std::uint64_t currentSequence = 0;
    std::uint64_t nextSequence = 0;
    std::int32_t forcedStatus = DVD_STATE_END;
    OSTime spinUpUntil = 0;
    bool started = false;
    bool autoFatalMessaging = false;
};

// Never destroyed: the worker is detached and may outlive the statics.
Drive& TheDrive()
{
    alignas(Drive) static unsigned char storage[sizeof(Drive)];
    static Drive* drive = new (storage) Drive;
    return *drive;
}

thread_local bool tOnDriveThread = false;

// Statuses under which the drive cannot read: commands wait in it.
bool HoldsCommands(std::int32_t status)
{
    return status == DVD_STATE_NO_DISK || status == DVD_STATE_COVER_OPEN || status == DVD_STATE_WRONG_DISK ||
           status == DVD_STATE_RETRY;
}

// Tells the waiters of a change. A waiter that is still polling sees the
// count move; only sleeping threads get a signal.
void Changed(Drive& drive)
{
    drive.events.fetch_add(1, std::memory_order_release);
    if (drive.sleepers > 0)
        drive.changed.notify_all();
    if (drive.driveAsleep)
        drive.work.notify_one();
}

// Polls for a change for a short while with the mutex given up; true when
// the condition held at some point, with the mutex taken again either way.
template <typename Predicate>
bool Poll(Drive& drive, std::unique_lock<std::mutex>& lock, Predicate done)
{
    std::uint64_t seen = drive.events.load(std::memory_order_acquire);
    lock.unlock();
    auto until = std::chrono::steady_clock::now() + kSpinBeforeSleep;
    for (unsigned int round = 1;; ++round)
    {
        std::uint64_t now = drive.events.load(std::memory_order_acquire);
        if (now != seen)
        {
            lock.lock();
            if (done())
                return true;
            seen = drive.events.load(std::memory_order_acquire);
            lock.unlock();
        }
        else if (round % 64 == 0 && std::chrono::steady_clock::now() >= until)
            break;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    lock.lock();
    return done();
}

int HostDescriptor(const DVDFileInfo* fileInfo)
{
    return fileInfo->hostHandle - 1;
}

// Waits on the drive with the interrupt lock given up meanwhile, as a
// console thread that blocks gives the processor (and its mask) away; the
// drive's thread needs that lock to run completion callbacks.
template <typename Predicate>
void WaitOnDrive(Drive& drive, std::unique_lock<std::mutex>& lock, Predicate done)
{
    if (done())
        return;
    bool masked = OSInterruptsDisabled();
    if (masked)
    {
        lock.unlock();
        OSRestoreInterrupts(true);
        lock.lock();
    }
    if (!Poll(drive, lock, done))
    {
        ++drive.sleepers;
        drive.changed.wait(lock, done);
        --drive.sleepers;
    }
    if (masked)
    {
        lock.unlock();
        OSDisableInterrupts();
        lock.lock();
    }
}

void Unlink(Drive& drive, DVDCommandBlock* block)
{
    for (DVDCommandBlock** link = &drive.queue; *link; link = &(*link)->next)
    {
        if (*link == block)
        {
            *link = block->next;
            break;
        }
    }
    block->next = nullptr;
}

DVDCommandBlock* TakeBest(Drive& drive)
{
    DVDCommandBlock* best = nullptr;
    for (DVDCommandBlock* block = drive.queue; block; block = block->next)
    {
        if (!best || block->priority < best->priority ||
            (block->priority == best->priority && block->sequence < best->sequence))
            best = block;
    }
    if (best)
        Unlink(drive, best);
    return best;
}

std::int32_t Transfer(int descriptor, std::uint32_t fileLength, void* address, std::int32_t length, std::int32_t offset)
{
    auto* out = static_cast<unsigned char*>(address);
    std::uint32_t available = fileLength - static_cast<std::uint32_t>(offset);
    std::size_t wanted = static_cast<std::uint32_t>(length) < available ? static_cast<std::size_t>(length) : available;
    std::size_t done = 0;
    while (done < wanted)
    {
        ssize_t got =
            pread(descriptor, out + done, wanted - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return DVD_RESULT_FATAL_ERROR; // a host error, or the file shrank under us
        done += static_cast<std::size_t>(got);
    }
    std::memset(out + done, 0, static_cast<std::size_t>(length) - done);
    return length;
}

void* DriveThread(void*)
{
    tOnDriveThread = true;
    Drive& drive = TheDrive();
    std::unique_lock<std::mutex> lock(drive.mutex);
    for (;;)
    {
        // Every command queued meanwhile is served before the thread
        // looks for more; it sleeps only after a while without work.
        auto ready = [&] { return drive.queue && !HoldsCommands(drive.forcedStatus); };
        if (!ready() && !Poll(drive, lock, ready))
        {
            drive.driveAsleep = true;
            drive.work.wait(lock, ready);
            drive.driveAsleep = false;
        }
        DVDCommandBlock* block = TakeBest(drive);
        block->state = DVD_STATE_BUSY;
        drive.current = block;
        drive.currentSequence = block->sequence;
        DVDFileInfo* file = block->file;
        bool fatal = drive.forcedStatus == DVD_STATE_FATAL_ERROR;
        lock.unlock();

        std::int32_t result =
            fatal ? DVD_RESULT_FATAL_ERROR
                  : Transfer(HostDescriptor(file), file->length, block->address, block->length, block->offset);

        // Completion comes as an interrupt: the mask first, then the drive.
        bool enabled = block->synchronous ? false : OSDisableInterrupts();
        lock.lock();
        block->result = result;
        block->state = result < 0 ? DVD_STATE_FATAL_ERROR : DVD_STATE_END;
        DVDCallback callback = block->synchronous ? nullptr : file->callback;
        if (!block->synchronous)
        {
            // `current` stays set until the callback returns, so that a
            // closing thread cannot free the record under it.
            lock.unlock();
            if (callback)
                callback(result, file);
            lock.lock();
            OSRestoreInterrupts(enabled);
        }
        drive.current = nullptr;
        Changed(drive);
    }
    return nullptr;
}

void StartDrive(Drive& drive)
{
    if (drive.started)
        return;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    int error = pthread_create(&thread, &attr, DriveThread, nullptr);
    pthread_attr_destroy(&attr);
    if (error != 0)
        OSPanic(__FILE__, __LINE__, "the host refused the disc drive thread (error %d)", error);
    drive.started = true;
}

// Checks a read and queues it; false, with a report, when it cannot be.
bool Queue(Drive& drive, DVDFileInfo* fileInfo, void* address, std::int32_t length, std::int32_t offset,
           std::int32_t priority, bool synchronous)
{
    const char* refusal = nullptr;
    if (!fileInfo || fileInfo->hostHandle <= 0)
        refusal = "the file is not open";
    else if (priority < DVD_PRIO_HIGHEST || priority > DVD_PRIO_LOWEST)
        refusal = "the priority is not 0 to 3";
    else if (length < 0 || offset < 0 || (length > 0 && !address))
        refusal = "the range or the buffer is invalid";
    else if (static_cast<std::uint64_t>(offset) > fileInfo->length ||
             static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(length) >
                 ((static_cast<std::uint64_t>(fileInfo->length) + 31) & ~std::uint64_t{31}))
        refusal = "the range lies beyond the end of the file";
    else if (fileInfo->cb.state == DVD_STATE_WAITING || fileInfo->cb.state == DVD_STATE_BUSY)
        refusal = "a command of the file is still in the drive";
    else if (synchronous && tOnDriveThread)
        refusal = "a blocking read from a completion callback would wait for itself";
    if (refusal)
    {
        OSReport("DVD read refused (offset %d, length %d, priority %d): %s\n", offset, length, priority, refusal);
        return false;
    }
    DVDCommandBlock& block = fileInfo->cb;
    block.file = fileInfo;
    block.address = address;
    block.length = length;
    block.offset = offset;
    block.priority = priority;
    block.synchronous = synchronous;
    block.result = 0;
    block.sequence = drive.nextSequence++;
    block.state = DVD_STATE_WAITING;
    block.next = drive.queue;
    drive.queue = &block;
    StartDrive(drive);
    Changed(drive);
    return true;
}

} // namespace

void DVDInit()
{
    Drive& drive = TheDrive();
    std::lock_guard<std::mutex> lock(drive.mutex);
    StartDrive(drive);
}

bool DVDOpen(const char* path, DVDFileInfo* fileInfo)
{
    if (!fileInfo)
        return false;
    if (fileInfo->hostHandle > 0)
    {
        OSReport("DVDOpen: the record for \"%s\" is still open\n", path ? path : "");
        return false;
    }
    std::uint64_t size = 0;
    int descriptor = dvd_detail::OpenOnDisc(path, size);
    if (descriptor < 0)
        return false;
    fileInfo->cb = DVDCommandBlock();
    fileInfo->cb.file = fileInfo;
    fileInfo->length = static_cast<std::uint32_t>(size);
    fileInfo->callback = nullptr;
    fileInfo->hostHandle = descriptor + 1;
    return true;
}

bool DVDClose(DVDFileInfo* fileInfo)
{
    if (!fileInfo)
        return false;
    Drive& drive = TheDrive();
    std::unique_lock<std::mutex> lock(drive.mutex);
    if (fileInfo->hostHandle <= 0)
        return false;
    DVDCommandBlock* block = &fileInfo->cb;
    // A command being carried out is finished first (unless this is its own
    // callback closing the file).
    if (!tOnDriveThread)
        WaitOnDrive(drive, lock, [&] { return drive.current != block; });
    // Its callback may have closed the file meanwhile.
    if (fileInfo->hostHandle <= 0)
        return false;
    bool cancelled = block->state == DVD_STATE_WAITING;
    if (cancelled)
    {
        Unlink(drive, block);
        block->state = DVD_STATE_CANCELED;
        block->result = DVD_RESULT_CANCELED;
        Changed(drive);
    }
    close(HostDescriptor(fileInfo));
    fileInfo->hostHandle = 0;
    DVDCallback callback = cancelled && !block->synchronous ? fileInfo->callback : nullptr;
    lock.unlock();
    if (callback)
    {
        bool enabled = OSDisableInterrupts();
        callback(DVD_RESULT_CANCELED, fileInfo);
        OSRestoreInterrupts(enabled);
    }
    return true;
}

std::int32_t DVDReadPrio(DVDFileInfo* fileInfo, void* address, std::int32_t length, std::int32_t offset,
                         std::int32_t priority)
{
    Drive& drive = TheDrive();
    std::unique_lock<std::mutex> lock(drive.mutex);
    if (!Queue(drive, fileInfo, address, length, offset, priority, true))
        return DVD_RESULT_FATAL_ERROR;
    DVDCommandBlock* block = &fileInfo->cb;
    // An idle drive serves a blocking read on the reader's own thread: the
    // transfer the drive's thread would make, in the same states, without two
    // threads handing the command over (on a loaded host each handover waits
    // for a core, and a file read in small pieces pays that every piece).
    if (drive.current == nullptr && drive.queue == block && block->next == nullptr &&
        !HoldsCommands(drive.forcedStatus) && !OSInterruptsDisabled())
    {
        Unlink(drive, block);
        block->state = DVD_STATE_BUSY;
        drive.current = block;
        drive.currentSequence = block->sequence;
        const bool fatal = drive.forcedStatus == DVD_STATE_FATAL_ERROR;
        lock.unlock();
        const std::int32_t result =
            fatal ? DVD_RESULT_FATAL_ERROR
                  : Transfer(HostDescriptor(fileInfo), fileInfo->length, block->address, block->length, block->offset);
        lock.lock();
        block->result = result;
        block->state = result < 0 ? DVD_STATE_FATAL_ERROR : DVD_STATE_END;
        drive.current = nullptr;
        Changed(drive);
        return block->result;
    }
    WaitOnDrive(drive, lock, [&] {
        return block->state != DVD_STATE_WAITING && block->state != DVD_STATE_BUSY && drive.current != block;
    });
    return block->result;
}

bool DVDReadAsyncPrio(DVDFileInfo* fileInfo, void* address, std::int32_t length, std::int32_t offset,
                      DVDCallback callback, std::int32_t priority)
{
    Drive& drive = TheDrive();
    std::lock_guard<std::mutex> lock(drive.mutex);
    if (fileInfo && fileInfo->hostHandle > 0 && fileInfo->cb.state != DVD_STATE_WAITING &&
        fileInfo->cb.state != DVD_STATE_BUSY)
        fileInfo->callback = callback;
    return Queue(drive, fileInfo, address, length, offset, priority, false);
}

void DVDHostFinishQueued()
{
    if (tOnDriveThread)
        return;
    Drive& drive = TheDrive();
    std::unique_lock<std::mutex> lock(drive.mutex);
    const std::uint64_t before = drive.nextSequence;
    WaitOnDrive(drive, lock, [&] {
        if (HoldsCommands(drive.forcedStatus))
            return true;
        if (drive.current && drive.currentSequence < before)
            return false;
        for (const DVDCommandBlock* block = drive.queue; block; block = block->next)
        {
            if (block->sequence < before)
                return false;
        }
        return true;
    });
}

std::int32_t DVDGetCommandBlockStatus(const DVDCommandBlock* block)
{
    if (!block)
        return DVD_STATE_END;
    Drive& drive = TheDrive();
    std::lock_guard<std::mutex> lock(drive.mutex);
    return block->state;
}

std::int32_t DVDGetDriveStatus()
{
    Drive& drive = TheDrive();
    std::lock_guard<std::mutex> lock(drive.mutex);
    if (drive.forcedStatus != DVD_STATE_END)
        return drive.forcedStatus;
    if (OSGetTime() < drive.spinUpUntil)
        return DVD_STATE_COVER_CLOSED;
    return drive.current || drive.queue ? DVD_STATE_BUSY : DVD_STATE_END;
}

void DVDSetAutoFatalMessaging(bool enable)
{
    Drive& drive = TheDrive();
    std::lock_guard<std::mutex> lock(drive.mutex);
    drive.autoFatalMessaging = enable;
}

bool DVDGetAutoFatalMessaging()
{
    Drive& drive = TheDrive();
    std::lock_guard<std::mutex> lock(drive.mutex);
    return drive.autoFatalMessaging;
}

void DVDHostSetDriveStatus(std::int32_t status, bool spinUp)
{
    Drive& drive = TheDrive();
    std::lock_guard<std::mutex> lock(drive.mutex);
    // A disc put back (or a cover closed) is not read at once: the drive
    // reports "cover closed" while it spins up, long enough for a poller to
    // see that the disc is back even when the pending reads then finish in
    // an instant.
    bool discWasAway = drive.forcedStatus == DVD_STATE_NO_DISK || drive.forcedStatus == DVD_STATE_COVER_OPEN ||
                       drive.forcedStatus == DVD_STATE_WRONG_DISK || drive.forcedStatus == DVD_STATE_RETRY;
    if (spinUp && discWasAway && status == DVD_STATE_END)
        drive.spinUpUntil = OSGetTime() + OSMillisecondsToTicks(kSpinUpMilliseconds);
    else if (!spinUp)
        drive.spinUpUntil = 0; // also a spin-up still under way from before
    drive.forcedStatus = status;
    Changed(drive);
}

void DVDHostReset()
{
    Drive& drive = TheDrive();
    std::lock_guard<std::mutex> lock(drive.mutex);
    drive.forcedStatus = DVD_STATE_END;
    drive.spinUpUntil = 0;
    drive.autoFatalMessaging = false;
    Changed(drive);
}

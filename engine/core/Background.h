// The background command thread: long jobs (loading and saving games,
// streaming) run one at a time beside the frame loop.
#pragma once

#include "engine/core/EEvent.h"
#include "foundation/thread/EMsgQueue.h"
#include "foundation/thread/EThread.h"

class BackgroundCmd
{
public:
    virtual void Execute() = 0;
    // Destroys and frees the command; the thread calls it after Execute.
    virtual void Delete() { delete this; }
    virtual ~BackgroundCmd() = default;
};

class TerminateBackgroundCmd : public BackgroundCmd
{
public:
    explicit TerminateBackgroundCmd(bool& running) : mpRunning(&running) {}
    void Execute() override { *mpRunning = false; }

private:
    bool* mpRunning;
};

class FlushBackgroundCmd : public BackgroundCmd
{
public:
    explicit FlushBackgroundCmd(EEvent* event) : mpEvent(event) {}
    void Execute() override { mpEvent->Release(); }

private:
    EEvent* mpEvent;
};

class Background
{
public:
    virtual ~Background() = default;
    virtual bool Init() = 0;
    virtual void Shutdown() = 0;
    virtual void TerminateThread() = 0;
    virtual bool IsCallingThread() const = 0;
    virtual void Flush() = 0;
    // Queues without waiting. A full queue refuses the command: it is deleted
    // unrun and false is answered, so that the caller can tell a save or load
    // was not queued.
    virtual bool SendCommand(BackgroundCmd* command) = 0;
    virtual bool HasCommand() const = 0;
    virtual void SetPriority(int priorityIndex) = 0;
    // Runs `routine` on the background thread after what is queued before
    // it; false when the queue refused it. The command that carries it is
    // the game's, so the game defines this.
    bool ExecuteRoutine(void (*routine)());
};

class BackgroundImpl : public Background, public EThread
{
public:
    static constexpr int kQueueSize = 32;
    static constexpr int kPriorityIndex = 3;
    static constexpr unsigned int kStackSize = 0x8000;

    BackgroundImpl();
    ~BackgroundImpl() override;

    bool Init() override;
    void Shutdown() override;
    void TerminateThread() override;
    bool IsCallingThread() const override { return EThread::IsCallingThread(); }
    void Flush() override;
    bool SendCommand(BackgroundCmd* command) override;
    bool HasCommand() const override { return mQueue.IsCreated() && !mQueue.IsEmpty(); }
    void SetPriority(int priorityIndex) override { EThread::SetPriority(priorityIndex); }
    void Main() override;

    bool IsInitialised() const { return mInitialised; }

private:
    bool mInitialised = false;
    EMutex mLock;
    EMsgQueue mQueue;
    bool mRunning = true;
    bool mTerminateSent = false;
};

// The one background thread, and the pointer through which the engine and the
// game reach it.
extern BackgroundImpl _background;
extern BackgroundImpl* _pBackground;

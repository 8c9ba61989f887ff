// The flow's long loading steps on the background thread. A flow state
// starts one with its BGCall_ function and then polls BGCall_IsComplete()
// once a frame until it answers true; the step runs as its BGExec_ function
// on the background thread and marks the work complete when it ends. One
// step is outstanding at a time, so one flag tells them all.
#pragma once

#include <atomic>

class BG
{
public:
    // The flag is written on the background thread and read on the
    // application thread: the step's work happens before a true is read.
    static std::atomic<bool> s_bBGComplete;

    void Start() const { s_bBGComplete.store(false, std::memory_order_relaxed); }
    void End() const { s_bBGComplete.store(true, std::memory_order_release); }
    // Sleeps 16 ms before it reads the flag, so waiting also paces the
    // application thread and leaves the background thread time to run.
    bool IsComplete() const;
};

extern BG _bg;

bool BGCall_IsComplete();

// The displayed lot builds its scene (EHouse::Init).
void BGCall_CurHouseInit();
void BGExec_CurHouseInit();
// Waits on the background thread until the resource loader's queue is empty.
void BGCall_FlushResQueue();
void BGExec_FlushResQueue();
// The lot of the displayed house is loaded from the neighbourhood's save
// file with the current transition type.
void BGCall_LoadHouse();
void BGExec_LoadHouse();
// A transition type that is not one of the house entries (1 to 6) enters
// as a lot change (3).
void BGCall_SetCurHouse();
void BGExec_SetCurHouse();

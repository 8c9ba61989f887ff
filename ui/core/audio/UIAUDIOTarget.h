// The movie's road to the interface sounds: writing the variable
// "audio:" + a sound's name plays that sound, and "ALP_async_pending" tells
// whether movie loads are still under way.
#pragma once

#include "ui/core/base/UIObjectBase.h"

class UIAUDIOTarget : public UIObjectBase
{
public:
    static constexpr const char* kName = "UIAUDIOTarget";
    // The router's key for every write beginning so.
    static constexpr const char* kAudioPrefix = "audio:";
    static constexpr const char* kAsyncPending = "ALP_async_pending";
    // The answers' size on the UI player's heap.
    static constexpr unsigned int kAnswerSize = 32;

    // Whether the UI player host still has movie loads queued; the host
    // fills it in, and without it none are.
    using PendingLoads = bool (*)();
    static void SetPendingLoads(PendingLoads pending) { spPendingLoads = pending; }

    // Registers both names with the router's tables while it lives.
    UIAUDIOTarget();
    ~UIAUDIOTarget() override;

    // A write from the movie: the sound between the name's first and second
    // ":" is played when a UI object installed it.
    void SetVariable(const char* name, const char* value) override;
    // A read from the movie: a new string from the UI player's heap, which
    // the caller frees.
    char* GetVariable(const char* name) override;

private:
    static PendingLoads spPendingLoads;
};

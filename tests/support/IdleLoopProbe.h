// Runs an engine's idle loop on its own thread with a renderer that counts
// the loop's FIFO checks, so a test can see when the loop looks again.
#pragma once

#include "engine/core/EEngine.h"
#include "tests/support/QuietRenderer.h"

#include <atomic>
#include <chrono>
#include <thread>

class IdleLoopProbe
{
public:
    explicit IdleLoopProbe(EEngine& engine) : mEngine(engine)
    {
        mSavedRenderer = _pRenderServices;
        _pRenderServices = &mRenderer;
    }
    ~IdleLoopProbe()
    {
        Stop();
        _pRenderServices = mSavedRenderer;
    }
    IdleLoopProbe(const IdleLoopProbe&) = delete;
    IdleLoopProbe& operator=(const IdleLoopProbe&) = delete;

    void Start()
    {
        mThread = std::thread([this] {
            mEngine.Idle();
            mReturned.store(true);
        });
    }
    // Ends the loop and waits for its thread.
    void Stop()
    {
        if (!mThread.joinable())
            return;
        mEngine.EndIdle();
        mThread.join();
    }
    int Checks() const { return mRenderer.checks.load(); }
    bool Returned() const { return mReturned.load(); }
    // Waits (for a long while at most, a loaded host being slow) until the
    // loop has made that many checks; false when it never did.
    bool AwaitChecks(int count) const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (mRenderer.checks.load() < count)
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    struct CountingRenderer : QuietRenderer
    {
        void CheckRenderFIFOError() override { checks.fetch_add(1); }
        std::atomic<int> checks{0};
    };

    EEngine& mEngine;
    CountingRenderer mRenderer;
    ERenderServices* mSavedRenderer = nullptr;
    std::thread mThread;
    std::atomic<bool> mReturned{false};
};

/*
 * Copies every mEvery-th presented frame and has a worker thread write it as a PNG, so the
 * presenting thread waits for the disc only when the queue is full. Present fills mWaiting, Write
 * drains it and Finish blocks until nothing is left. One condition variable, mChanged, serves all
 * three waits, which is why each change notifies everyone.
 */
#include "platform/host/VideoSink.h"

#include "platform/os/OS.h"
#include "platform/vi/VI.h"

#include <cstdio>

namespace
{
// Pictures copied and waiting for the writer: enough to ride out a slow
// disc, few enough that a run writing every frame stays small.
constexpr std::size_t kMostWaiting = 4;
} // namespace

PngVideoSink::PngVideoSink(std::string folder, int every) : mFolder(std::move(folder)), mEvery(every > 0 ? every : 1)
{
    mWriter = std::thread([this] { Write(); });
}

PngVideoSink::~PngVideoSink()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEnding = true;
    }
    mChanged.notify_all();
    mWriter.join();
}

bool PngVideoSink::Keeps(std::uint32_t frame) const
{
    // With mEvery 3, frames 0, 3 and 6 are kept. The constructor turns 0 or less into 1, so this
    // never divides by zero.
    return frame % static_cast<std::uint32_t>(mEvery) == 0;
}

void PngVideoSink::Present(const void* frameBuffer, std::uint32_t width, std::uint32_t height, std::uint32_t frame)
{
    if (!Keeps(frame))
        return;
    char name[32];
    std::snprintf(name, sizeof(name), "/frame-%06u.png", frame);
    Picture picture;
    picture.path = mFolder + name;
    picture.width = width;
    picture.height = height;
    // A frame the writer could not read is refused there, with its report.
    if (frameBuffer && width > 0 && height > 0)
    {
        const auto* units = static_cast<const std::uint16_t*>(frameBuffer);
        // Whole padded rows are copied, so the writer never reads the caller's buffer.
        picture.frame.assign(units, units + static_cast<std::size_t>(VIPadFrameBufferWidth(width)) * height);
    }
    std::unique_lock<std::mutex> lock(mMutex);
    mChanged.wait(lock, [&] { return mWaiting.size() < kMostWaiting; });
    mWaiting.push_back(std::move(picture));
    mChanged.notify_all();
}

void PngVideoSink::Finish()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mChanged.wait(lock, [&] { return mWaiting.empty() && !mWriting; });
}

void PngVideoSink::Write()
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;)
    {
        mChanged.wait(lock, [&] { return mEnding || !mWaiting.empty(); });
        // Ending stops the loop only once the queue is empty, so pictures queued before
        // destruction are still handled.
        if (mWaiting.empty())
            return;
        Picture picture = std::move(mWaiting.front());
        mWaiting.pop_front();
        // Set before the lock is released: the queue may be empty now, yet Finish must still wait
        // for this picture.
        mWriting = true;
        lock.unlock();
        mChanged.notify_all();
        if (!VIHostWriteFramePNG(picture.frame.empty() ? nullptr : picture.frame.data(), picture.width, picture.height,
                                 picture.path.c_str()))
            OSReport("cannot write the screen %s\n", picture.path.c_str());
        lock.lock();
        mWriting = false;
        mChanged.notify_all();
    }
}

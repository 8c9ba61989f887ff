#include "platform/host/SdlWindowSink.h"

#include "platform/vi/VI.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{

std::atomic<int> gCloses{0};

// Waits, within a generous bound, for something the window's thread does.
template <typename Done>
bool WaitFor(Done done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// An environment variable set for one test and put back after it.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : mName(name)
    {
        if (const char* old = std::getenv(name))
        {
            mHad = true;
            mOld = old;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (mHad)
            setenv(mName, mOld.c_str(), 1);
        else
            unsetenv(mName);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* mName;
    bool mHad = false;
    std::string mOld;
};

// On SDL's offscreen driver the window shows what it is handed (a width
// that is not whole 16-pixel rows included) and tells of its closing once,
// however often it is asked to close.
TEST(SdlWindowSink, ShowsFramesAndTellsOfItsClosingOnce)
{
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    gCloses = 0;
    std::string error;
    std::unique_ptr<SdlWindowSink> sink = SdlWindowSink::Open(
        "test", 64, 48, [] { ++gCloses; }, error);
    ASSERT_NE(sink, nullptr) << error;
    std::vector<std::uint16_t> frame(VIPadFrameBufferWidth(40) * 30, VI_XFB_BLACK);
    sink->Present(frame.data(), 40, 30, 0);
    EXPECT_TRUE(WaitFor([&] { return sink->FramesShown() >= 1; }));
    for (int i = 0; i < 2; ++i)
    {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    EXPECT_TRUE(WaitFor([] { return gCloses.load() >= 1; }));
    sink.reset();
    EXPECT_EQ(gCloses.load(), 1);
}

TEST(SdlWindowSink, WithoutADisplayIsRefusedWithTheReason)
{
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    std::string error;
    std::unique_ptr<SdlWindowSink> sink = SdlWindowSink::Open("test", 64, 48, nullptr, error);
    EXPECT_EQ(sink, nullptr);
    EXPECT_NE(error.find("no video: "), std::string::npos) << error;
}

} // namespace

#include "platform/host/SdlWindowSink.h"

#include "platform/host/InputSource.h"
#include "platform/host/WindowInputSource.h"
#include "platform/pad/PAD.h"
#include "platform/vi/VI.h"
#include "platform/wpad/WPAD.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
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

// The window's keyboard and mouse are remote 0 with its nunchuk attached,
// read through the remotes as a player's would be: a key holds its button
// until it goes up, the mouse points and clicks A, W to D push the stick;
// the pads and the other remotes are absent.
TEST(SdlWindowSink, ItsKeysAndMouseAreTheRemoteWithItsNunchuk)
{
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    WPADHostReset();
    PADHostReset();
    std::string error;
    auto remote = std::make_shared<WindowInputSource>();
    std::unique_ptr<SdlWindowSink> sink = SdlWindowSink::Open("test", 64, 48, nullptr, error, remote);
    ASSERT_NE(sink, nullptr) << error;
    InputHostSetSource(remote);
    KPADStatus sample;
    auto read = [&sample] { return KPADRead(0, &sample, 1) == 1; };
    auto push = [](SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); };
    auto key = [](Uint32 type, SDL_Keycode code) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        return event;
    };

    ASSERT_TRUE(read());
    EXPECT_EQ(sample.devType, WPAD_DEV_NUNCHUK);
    EXPECT_EQ(sample.hold, 0u);
    std::uint32_t type = 0;
    EXPECT_EQ(WPADProbe(0, &type), WPAD_ERR_NONE);
    EXPECT_EQ(type, WPAD_DEV_NUNCHUK);

    push(key(SDL_KEYDOWN, SDLK_RETURN));
    push(key(SDL_KEYDOWN, SDLK_DOWN));
    EXPECT_TRUE(WaitFor([&] { return read() && sample.hold == (WPAD_BUTTON_A | WPAD_BUTTON_DOWN); })) << sample.hold;
    push(key(SDL_KEYUP, SDLK_RETURN));
    EXPECT_TRUE(WaitFor([&] { return read() && sample.hold == WPAD_BUTTON_DOWN; })) << sample.hold;
    push(key(SDL_KEYDOWN, SDLK_d));
    EXPECT_TRUE(WaitFor([&] { return read() && sample.stickX == 1.0f && sample.stickY == 0.0f; }));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 48;
    motion.motion.y = 12;
    push(motion);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    push(click);
    EXPECT_TRUE(WaitFor([&] { return read() && (sample.hold & WPAD_BUTTON_A) != 0; }));
    EXPECT_GT(sample.dpdValid, 0);
    EXPECT_FLOAT_EQ(sample.posX, 0.5f);
    EXPECT_FLOAT_EQ(sample.posY, -0.5f);

    EXPECT_EQ(KPADRead(1, &sample, 1), 0);
    PADStatus pads[PAD_MAX_CONTROLLERS];
    PADRead(pads);
    EXPECT_EQ(pads[0].err, PAD_ERR_NO_CONTROLLER);
    InputHostSetSource(nullptr);
    sink.reset();
    WPADHostReset();
    PADHostReset();
}

// The keys that stand for the remote's buttons; others stand for none.
TEST(SdlWindowSink, KeysStandForTheRemotesButtons)
{
    const std::pair<SDL_Keycode, std::uint32_t> keys[] = {{SDLK_RETURN, WPAD_BUTTON_A},
                                                          {SDLK_SPACE, WPAD_BUTTON_A},
                                                          {SDLK_BACKSPACE, WPAD_BUTTON_B},
                                                          {SDLK_UP, WPAD_BUTTON_UP},
                                                          {SDLK_LEFT, WPAD_BUTTON_LEFT},
                                                          {SDLK_EQUALS, WPAD_BUTTON_PLUS},
                                                          {SDLK_MINUS, WPAD_BUTTON_MINUS},
                                                          {SDLK_ESCAPE, WPAD_BUTTON_HOME},
                                                          {SDLK_1, WPAD_BUTTON_1},
                                                          {SDLK_c, WPAD_BUTTON_C},
                                                          {SDLK_z, WPAD_BUTTON_Z},
                                                          {SDLK_LCTRL, WPAD_BUTTON_C},
                                                          {SDLK_RSHIFT, WPAD_BUTTON_Z},
                                                          {SDLK_q, 0u},
                                                          {SDLK_w, 0u}};
    for (const auto& [code, button] : keys)
        EXPECT_EQ(SdlWindowSink::RemoteButtonOfKey(code), button) << SDL_GetKeyName(code);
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

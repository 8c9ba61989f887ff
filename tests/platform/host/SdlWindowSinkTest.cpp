#include "platform/host/SdlWindowSink.h"

#include "platform/host/InputSource.h"
#include "platform/host/TypedScriptSource.h"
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

// A script typed into the window reads, frame by frame, as the script read
// directly: each button through its mouse button or key, the pointer through
// the mouse (to the nearest pixel) and off the window, the stick through
// W A S D; the next read after a typed change already shows it.
TEST(SdlWindowSink, AScriptTypedIntoItReadsAsTheScriptItself)
{
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    const char* const text = "0 remote0 nunchuk 0 0\n"
                             "2 remote0 nunchuk 1 0 pointer 0.5 -0.5 A Z\n"
                             "3 remote0 nunchuk 1 -1 pointer -0.25 0.75 A Z C PLUS\n"
                             "5 remote0 nunchuk 0 1 B HOME UP 1 MINUS\n"
                             "6 remote0 nunchuk -1 0 pointer 0 0 2 DOWN LEFT RIGHT\n"
                             "8 remote0 nunchuk 0 0\n";
    auto direct = std::make_shared<ScriptedInputSource>();
    auto typed = std::make_shared<ScriptedInputSource>();
    std::string error;
    ASSERT_TRUE(direct->Parse(text, error)) << error;
    ASSERT_TRUE(typed->Parse(text, error)) << error;
    EXPECT_EQ(TypedScriptSource::Untypable(*typed), "");
    auto remote = std::make_shared<WindowInputSource>();
    std::unique_ptr<SdlWindowSink> sink = SdlWindowSink::Open("test", 64, 48, nullptr, error, remote);
    ASSERT_NE(sink, nullptr) << error;
    TypedScriptSource source(typed, remote,
                             [&](const KPADStatus& was, const KPADStatus& now) { sink->Type(was, now); });
    for (int frame = 0; frame < 10; ++frame)
    {
        KPADStatus want;
        KPADStatus got;
        ASSERT_TRUE(direct->ReadRemote(0, want));
        ASSERT_TRUE(source.ReadRemote(0, got)) << frame;
        EXPECT_EQ(got.hold, want.hold) << frame;
        EXPECT_EQ(got.devType, want.devType) << frame;
        EXPECT_EQ(got.stickX, want.stickX) << frame;
        EXPECT_EQ(got.stickY, want.stickY) << frame;
        EXPECT_EQ(got.dpdValid > 0, want.dpdValid > 0) << frame;
        if (want.dpdValid > 0)
        {
            EXPECT_NEAR(got.posX, want.posX, 1.0 / 64) << frame;
            EXPECT_NEAR(got.posY, want.posY, 1.0 / 48) << frame;
        }
        EXPECT_FALSE(source.ReadRemote(1, got)) << "the window is remote 0 alone";
    }
    sink.reset();
}

// What the keyboard and mouse cannot play is refused before the run, naming
// the line.
TEST(TypedScriptSource, RefusesWhatTheWindowCannotPlay)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0 remote0 nunchuk 0 0\n3 remote1 A\n", "remote1 has lines"},
        {"0 remote0 nunchuk 0 0\n3 pad0 A\n", "pad lines"},
        {"4 remote0 nunchuk 0 0\n", "first line must be at frame 0"},
        {"0 remote0 nunchuk 0 0\n7 remote0 off\n", "frame 7: the window's remote cannot be switched off"},
        {"0 remote0 nunchuk 0 0\n7 remote0 A\n", "frame 7: the window's remote always has its nunchuk"},
        {"0 remote0 classic\n", "frame 0: the window's remote always has its nunchuk"},
        {"0 remote0 nunchuk 0 0 battery 1\n", "no battery"},
        {"0 remote0 nunchuk 0 0\n9 remote0 nunchuk 0.5 0\n", "frame 9: W A S D push the stick fully"},
    };
    for (const auto& [text, reason] : cases)
    {
        ScriptedInputSource script;
        std::string error;
        ASSERT_TRUE(script.Parse(text, error)) << error;
        EXPECT_NE(TypedScriptSource::Untypable(script).find(reason), std::string::npos)
            << text << TypedScriptSource::Untypable(script);
    }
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

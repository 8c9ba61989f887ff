/*
 * Shows frames in an SDL window run by its own thread, and turns the window's keyboard and mouse
 * events into remote input. Open starts the thread and waits on a promise for its success or its
 * reason. Present then leaves the newest frame in State and wakes Run, which swaps it out and
 * draws it with the mutex released. Type goes through SDL's event queue instead: it pushes made-up
 * events, ends them with a numbered mark and waits until Run has come past it. The destructor sets
 * stop and joins, so the thread does not outlive State.
 */
#include "platform/host/SdlWindowSink.h"

#include "platform/host/WindowInputSource.h"
#include "platform/vi/VI.h"
#include "platform/wpad/WPAD.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Shared by the callers and the window thread. While both run, mutex covers the frame, the flags
// and the mark numbers; shown is atomic, so FramesShown needs no lock.
struct SdlWindowSink::State
{
    std::mutex mutex;
    std::condition_variable wake;
    // The latest frame not yet shown; a frame that comes before the window
    // thread showed the one before replaces it.
    std::vector<std::uint8_t> frame;
    std::uint32_t frameWidth = 0;
    std::uint32_t frameHeight = 0;
    // True from Present until Run takes the frame, so that a wakeup for events alone does not draw
    // again.
    bool fresh = false;
    bool stop = false;
    // Events typed into the window (Type) wait for its thread: each batch
    // ends with a mark of its number, and the thread tells the last mark it
    // took.
    bool poked = false;
    // The last number Type gave out. With typed 5 and taken 4, the fifth batch is still on its
    // way.
    std::uint32_t typed = 0;
    std::uint32_t taken = 0;
    std::condition_variable tookMark;
    // The event type registered with SDL for the marks; 0 when none was to be had, and Type then
    // returns at once.
    std::uint32_t markEvent = 0;
    // The window, for Type: null once it is gone.
    SDL_Window* typedWindow = nullptr;
    std::atomic<std::uint32_t> shown{0};
    // May be null; a quit event then has no effect.
    CloseHandler onClose = nullptr;
    std::shared_ptr<WindowInputSource> input;
    std::thread thread;

    void Run(std::uint32_t windowWidth, std::uint32_t windowHeight, const std::string& title,
             std::promise<std::string>& opened);
};

namespace
{

// The nunchuk's stick on W, A, S and D: which of them are down.
struct StickKeys
{
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
};

// The keyboard and the mouse as the remote and its nunchuk: the mouse points
// and its buttons are A and B; the keys are in RemoteButtonOfKey, the stick
// on W, A, S and D.
void TakeInput(SDL_Window* window, const SDL_Event& event, WindowInputSource& remote)
{
    // Kept between calls because an event tells of one key, while the stick's position depends on
    // all four. Only Run calls this function, so no lock is taken.
    static StickKeys stick;
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const bool down = event.type == SDL_KEYDOWN;
        const SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_w || key == SDLK_a || key == SDLK_s || key == SDLK_d)
        {
            (key == SDLK_w ? stick.up : key == SDLK_s ? stick.down : key == SDLK_a ? stick.left : stick.right) = down;
            // Opposite keys cancel: with A and D both down x is 1 - 1 = 0, and letting A go gives
            // 1. W and D together give (1, 1), which is not shortened to length 1.
            remote.SetStick((stick.right ? 1.0f : 0.0f) - (stick.left ? 1.0f : 0.0f),
                            (stick.up ? 1.0f : 0.0f) - (stick.down ? 1.0f : 0.0f));
        }
        else if (const std::uint32_t button = SdlWindowSink::RemoteButtonOfKey(key); button != 0)
            remote.SetButton(button, down);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT)
            remote.SetButton(event.button.button == SDL_BUTTON_LEFT ? WPAD_BUTTON_A : WPAD_BUTTON_B,
                             event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEMOTION:
    {
        int width = 0;
        int height = 0;
        // Asked at each motion because the window can be resized. At a width of 640, x 0 becomes
        // -1 and x 320 becomes 0; y grows downwards.
        SDL_GetWindowSize(window, &width, &height);
        if (width > 0 && height > 0)
            remote.SetPointer(2.0f * static_cast<float>(event.motion.x) / static_cast<float>(width) - 1.0f,
                              2.0f * static_cast<float>(event.motion.y) / static_cast<float>(height) - 1.0f, true);
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE)
            remote.SetPointer(0.0f, 0.0f, false);
        break;
    default:
        break;
    }
}

} // namespace

// Type searches this mapping backwards through its list kKeys, so a button moved to other keys
// here needs a key in that list too. W, A, S and D are absent because TakeInput handles them
// before asking.
std::uint32_t SdlWindowSink::RemoteButtonOfKey(int key)
{
    switch (key)
    {
    case SDLK_RETURN:
    case SDLK_SPACE:
        return WPAD_BUTTON_A;
    case SDLK_BACKSPACE:
    case SDLK_b:
        return WPAD_BUTTON_B;
    case SDLK_UP:
        return WPAD_BUTTON_UP;
    case SDLK_DOWN:
        return WPAD_BUTTON_DOWN;
    case SDLK_LEFT:
        return WPAD_BUTTON_LEFT;
    case SDLK_RIGHT:
        return WPAD_BUTTON_RIGHT;
    case SDLK_1:
        return WPAD_BUTTON_1;
    case SDLK_2:
        return WPAD_BUTTON_2;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        return WPAD_BUTTON_PLUS;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return WPAD_BUTTON_MINUS;
    case SDLK_ESCAPE:
    case SDLK_h:
        return WPAD_BUTTON_HOME;
    case SDLK_c:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return WPAD_BUTTON_C;
    case SDLK_z:
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return WPAD_BUTTON_Z;
    default:
        return 0;
    }
}

// The body of the window thread. It fulfils opened once: with a reason after undoing its own
// setup, or with an empty string when the window is ready. opened is a local of Open, which goes
// on as soon as it has the value, so Run must not touch it afterwards.
void SdlWindowSink::State::Run(std::uint32_t windowWidth, std::uint32_t windowHeight, const std::string& title,
                               std::promise<std::string>& opened)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        opened.set_value(std::string("no video: ") + SDL_GetError());
        return;
    }
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, static_cast<int>(windowWidth),
                         static_cast<int>(windowHeight), SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr)
    {
        // Taken before the cleanup, whose SDL calls could replace the error text.
        std::string reason = std::string("no window: ") + SDL_GetError();
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        opened.set_value(reason);
        return;
    }
    markEvent = SDL_RegisterEvents(1);
    // SDL answers with the largest 32-bit value when it has no event type left.
    if (markEvent == static_cast<std::uint32_t>(-1))
        markEvent = 0;
    // Set before opened is fulfilled, as markEvent is, so a Type that follows Open finds both.
    typedWindow = window;
    opened.set_value(std::string());

    SDL_Texture* texture = nullptr;
    std::uint32_t textureWidth = 0;
    std::uint32_t textureHeight = 0;
    std::vector<std::uint8_t> pixels;
    bool closed = false;
    for (;;)
    {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        bool show = false;
        {
            std::unique_lock lock(mutex);
            // Events are looked at a few times a frame even when no frame
            // comes.
            wake.wait_for(lock, std::chrono::milliseconds(8), [&] { return fresh || stop || poked; });
            // Cleared before the events are polled, so a Type that arrives during the polling sets
            // it again and brings another pass.
            poked = false;
            // stop goes before fresh: a frame still waiting at the end is dropped.
            if (stop)
                break;
            if (fresh)
            {
                // Swapping keeps the time under the mutex short and hands the old buffer back to
                // Present, whose resize can use its memory again.
                pixels.swap(frame);
                width = frameWidth;
                height = frameHeight;
                fresh = false;
                show = true;
            }
        }
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
            if (event.type == SDL_QUIT && !closed && onClose != nullptr)
            {
                // The handler runs at most once and without the mutex held. The window stays until
                // the destructor sets stop.
                closed = true;
                onClose();
            }
            if (input)
                TakeInput(window, event, *input);
            // SDL's queue keeps its order, so when a mark comes up, the events pushed before it
            // have already been through TakeInput.
            if (event.type == markEvent && markEvent != 0)
            {
                std::lock_guard lock(mutex);
                taken = static_cast<std::uint32_t>(event.user.code);
                tookMark.notify_all();
            }
        }
        if (!show)
            continue;
        if (texture == nullptr || width != textureWidth || height != textureHeight)
        {
            if (texture)
                SDL_DestroyTexture(texture);
            // The frame buffer's 16-bit units, low byte first, are chroma
            // then luma: Cb Y0 Cr Y1 for a pair of pixels.
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_UYVY, SDL_TEXTUREACCESS_STREAMING,
                                        static_cast<int>(width), static_cast<int>(height));
            textureWidth = width;
            textureHeight = height;
        }
        if (texture == nullptr)
            continue;
        // The pitch is that of the padded row, at 2 bytes a pixel, while the texture is only width
        // wide, so SDL steps over the padding. If a width of 650 pads to 656, the pitch is 1312.
        SDL_UpdateTexture(texture, nullptr, pixels.data(), static_cast<int>(VIPadFrameBufferWidth(width) * 2));
        SDL_RenderClear(renderer);
        // Without rectangles the whole frame is stretched over the whole window, whatever the
        // window's shape.
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        shown.fetch_add(1);
    }
    {
        // A typist still waiting has nothing more to wait for.
        std::lock_guard lock(mutex);
        // Must come before the window is destroyed. Type uses the window only while it holds the
        // mutex, so from here on no call can reach it.
        typedWindow = nullptr;
        tookMark.notify_all();
    }
    if (texture)
        SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<SdlWindowSink> SdlWindowSink::Open(const char* title, std::uint32_t width, std::uint32_t height,
                                                   CloseHandler onClose, std::string& error,
                                                   std::shared_ptr<WindowInputSource> input)
{
    auto state = std::make_unique<State>();
    state->onClose = onClose;
    // Set before the thread starts, which alone reads it after.
    state->input = std::move(input);
    std::promise<std::string> opened;
    std::future<std::string> reason = opened.get_future();
    State* raw = state.get();
    std::string name = title;
    state->thread = std::thread([raw, width, height, name, &opened] {
        raw->Run(width, height, name, opened);
        // SDL keeps an error text and such for each thread that calls it,
        // and frees them only when told.
        SDL_TLSCleanup();
    });
    // Blocks until Run has reported, which also keeps opened alive while the thread refers to it.
    error = reason.get();
    if (!error.empty())
    {
        // Run returns by itself after a failure, but a std::thread destroyed without a join would
        // end the program.
        state->thread.join();
        return nullptr;
    }
    return std::unique_ptr<SdlWindowSink>(new SdlWindowSink(std::move(state)));
}

SdlWindowSink::SdlWindowSink(std::unique_ptr<State> state) : mState(std::move(state)) {}

SdlWindowSink::~SdlWindowSink()
{
    {
        // Changed under the mutex, so the change cannot fall between Run's test of its condition
        // and its sleep.
        std::lock_guard lock(mState->mutex);
        mState->stop = true;
    }
    mState->wake.notify_one();
    mState->thread.join();
}

void SdlWindowSink::Present(const void* frameBuffer, std::uint32_t width, std::uint32_t height, std::uint32_t)
{
    if (frameBuffer == nullptr || width == 0 || height == 0)
        return;
    // Padded rows at 2 bytes a pixel, as Run's pitch expects. The product is taken in std::size_t,
    // not in 32 bits.
    std::size_t bytes = std::size_t{VIPadFrameBufferWidth(width)} * height * 2;
    {
        std::lock_guard lock(mState->mutex);
        mState->frame.resize(bytes);
        std::memcpy(mState->frame.data(), frameBuffer, bytes);
        mState->frameWidth = width;
        mState->frameHeight = height;
        mState->fresh = true;
    }
    mState->wake.notify_one();
}

// Only the difference is typed, so `was` must be the state that earlier calls left; otherwise a
// key could stay down. The mutex is held up to the final wait, so the batches of two callers do
// not mix.
void SdlWindowSink::Type(const KPADStatus& was, const KPADStatus& now)
{
    std::unique_lock lock(mState->mutex);
    if (mState->stop || mState->typedWindow == nullptr || mState->markEvent == 0)
        return;
    auto push = [](SDL_Event event) { SDL_PushEvent(&event); };
    auto key = [&](SDL_Keycode code, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = code;
        push(event);
    };
    // The keys the table's own words name first (Shift for Z, Ctrl for C).
    static constexpr SDL_Keycode kKeys[] = {SDLK_UP,     SDLK_DOWN,  SDLK_LEFT,   SDLK_RIGHT,  SDLK_1,    SDLK_2,
                                            SDLK_EQUALS, SDLK_MINUS, SDLK_ESCAPE, SDLK_LSHIFT, SDLK_LCTRL};
    const std::uint32_t changed = was.hold ^ now.hold;
    // Shifting out the top bit makes bit 0, which ends the loop after 32 steps.
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1)
    {
        if ((changed & bit) == 0)
            continue;
        const bool down = (now.hold & bit) != 0;
        if (bit == WPAD_BUTTON_A || bit == WPAD_BUTTON_B)
        {
            SDL_Event event{};
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = bit == WPAD_BUTTON_A ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
            push(event);
            continue;
        }
        // The first key in the list that maps to the bit is typed; a bit without a key there types
        // nothing.
        for (SDL_Keycode code : kKeys)
            if (RemoteButtonOfKey(code) == bit)
            {
                key(code, down);
                break;
            }
    }
    // Each stick key pushes its axis fully; past half way counts as pushed.
    auto tilt = [](float value) { return value > 0.5f ? 1 : value < -0.5f ? -1 : 0; };
    const std::pair<int, int> axes[] = {{tilt(was.stickX), tilt(now.stickX)}, {tilt(was.stickY), tilt(now.stickY)}};
    const std::pair<SDL_Keycode, SDL_Keycode> keys[] = {{SDLK_a, SDLK_d}, {SDLK_s, SDLK_w}};
    for (int axis = 0; axis < 2; ++axis)
    {
        const auto [from, to] = axes[axis];
        if (from == to)
            continue;
        // The old key goes up before the new one goes down: from -1 to 1 on x, A is released and
        // then D pressed. From 0.2 to 0.4 both tilts are 0 and nothing is typed.
        if (from != 0)
            key(from < 0 ? keys[axis].first : keys[axis].second, false);
        if (to != 0)
            key(to < 0 ? keys[axis].first : keys[axis].second, true);
    }
    if (now.dpdValid > 0 && (was.dpdValid <= 0 || now.posX != was.posX || now.posY != was.posY))
    {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(mState->typedWindow, &width, &height);
        // The reverse of TakeInput's mapping: at a width of 640, 0 gives pixel 320, and 1 gives
        // 640, which is clamped to 639. The remote therefore reads back the pixel's position, not
        // exactly posX. The max keeps clamp's upper bound from falling below 0 when the size is 0.
        auto pixel = [](float at, int size) {
            return std::clamp(static_cast<int>(std::lround((at + 1.0f) * 0.5f * static_cast<float>(size))), 0,
                              std::max(size - 1, 0));
        };
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(mState->typedWindow);
        event.motion.x = pixel(now.posX, width);
        event.motion.y = pixel(now.posY, height);
        push(event);
    }
    else if (now.dpdValid <= 0 && was.dpdValid > 0)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(mState->typedWindow);
        event.window.event = SDL_WINDOWEVENT_LEAVE;
        push(event);
    }
    // Raised before use, so the first mark is 1 while taken starts at 0 and the wait below cannot
    // pass early.
    const std::uint32_t mark = ++mState->typed;
    SDL_Event event{};
    event.type = mState->markEvent;
    event.user.code = static_cast<Sint32>(mark);
    push(event);
    // Cuts short Run's sleep, which could otherwise last up to 8 ms.
    mState->poked = true;
    mState->wake.notify_one();
    // Waiting releases the mutex, which Run needs to store taken. A null window ends the wait when
    // the thread is closing down.
    mState->tookMark.wait(lock, [&] { return mState->taken >= mark || mState->typedWindow == nullptr; });
}

std::uint32_t SdlWindowSink::FramesShown() const
{
    return mState->shown.load();
}

// The window of a run with --window: it shows the presented frames. SDL wants
// a window, its events and its presents on one thread, so the sink keeps a
// thread of its own for all three; Present only hands the frame over.
// Closing the window calls the close handler (the program presses the power
// button).
#pragma once

#include "platform/host/VideoSink.h"
#include "platform/wpad/WPAD.h"

#include <cstdint>
#include <memory>
#include <string>

class WindowInputSource;

class SdlWindowSink : public VideoSink
{
public:
    using CloseHandler = void (*)();
    // A window of the given size; null, with SDL's reason, when there is no
    // video to be had (no display).
    // `input`, when given, is the remote the window's keyboard and mouse
    // hold from the window's first event.
    static std::unique_ptr<SdlWindowSink> Open(const char* title, std::uint32_t width, std::uint32_t height,
                                               CloseHandler onClose, std::string& error,
                                               std::shared_ptr<WindowInputSource> input = nullptr);
    ~SdlWindowSink() override;

    void Present(const void* frameBuffer, std::uint32_t width, std::uint32_t height, std::uint32_t frame) override;

    // Frames the window thread has shown.
    std::uint32_t FramesShown() const;

    // Types the change of the window's remote from `was` to `now` as the
    // window's own events, as a player would make them: the mouse moved or
    // gone from the window, its left and right buttons for A and B, a key of
    // RemoteButtonOfKey's for every other button, W A S D for the stick; and
    // waits until the window's thread has taken them, so that the next read
    // of the remote shows them. The stick's keys push it fully, so a stick
    // is typed as the nearest of its full tilts.
    void Type(const KPADStatus& was, const KPADStatus& now);

    // The remote button a key (an SDL key code) stands for; 0 for none.
    //   Enter, Space: A      Backspace, B: B     arrows: the pad
    //   1, 2: 1, 2           + (=), -: PLUS, MINUS
    //   Escape, H: HOME      C, Z: the nunchuk's C and Z
    // The mouse points, its left and right buttons are A and B; W, A, S
    // and D push the nunchuk's stick.
    static std::uint32_t RemoteButtonOfKey(int key);

    struct State;

private:
    explicit SdlWindowSink(std::unique_ptr<State> state);
    std::unique_ptr<State> mState;
};

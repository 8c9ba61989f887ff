// Draws the recorded commands with OpenGL 3.3 core into a framebuffer that
// stands for the embedded frame buffer; the texture environment becomes a
// generated fragment shader and the colour channel and coordinate
// generators a generated vertex shader, each cached by the state it was
// made for. The context comes from EGL on Mesa's surfaceless platform, so
// no display is needed.
#pragma once

#include "platform/gx/GXBackend.h"

#include <memory>
#include <string>

class GXGLBackend : public GXBackend
{
public:
    // A back end with a context for a frame buffer of the given size; null,
    // with the reason, when EGL or OpenGL 3.3 is not to be had.
    static std::unique_ptr<GXGLBackend> Create(std::uint32_t width, std::uint32_t height, std::string& error);
    ~GXGLBackend() override;

    void Run(const GXCommandList& list) override;
    void RangeChanged(const void* start, std::uint32_t bytes) override;

    struct Impl;

private:
    explicit GXGLBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

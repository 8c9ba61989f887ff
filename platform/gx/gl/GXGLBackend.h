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

    // Where the processor's time went since the back end was made, so that a
    // slow frame can be told apart from a steady one: programs made for a
    // new combiner state, textures converted on their first use, display
    // copies read back into memory, copies into textures (read back too),
    // and the draw calls (the rasteriser
    // readies a program for a state it has not drawn with inside them).
    struct Figures
    {
        std::uint64_t programs = 0;
        double programSeconds = 0.0;
        std::uint64_t textures = 0;
        double textureSeconds = 0.0;
        std::uint64_t readbacks = 0;
        double readbackSeconds = 0.0;
        std::uint64_t textureCopies = 0;
        double textureCopySeconds = 0.0;
        std::uint64_t draws = 0;
        double drawSeconds = 0.0;
    };
    // Read on the processor's thread, or once it is idle (after GXDrawDone).
    const Figures& GetFigures() const;

    struct Impl;

private:
    explicit GXGLBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

// Makes its OpenGL back end on the first list that holds a command, on the
// processor's thread, so that a program that never draws never starts EGL
// (starting Mesa's software rasteriser takes a noticeable part of a second).
// When no context is to be had it calls `unavailable` once with the reason
// and from then on draws nothing, as the null back end.
class GXGLLazyBackend : public GXBackend
{
public:
    using Unavailable = void (*)(const std::string& reason);
    GXGLLazyBackend(std::uint32_t width, std::uint32_t height, Unavailable unavailable);
    ~GXGLLazyBackend() override;

    void Run(const GXCommandList& list) override;
    void RangeChanged(const void* start, std::uint32_t bytes) override;

    // Makes the back end now, unless it was tried before; true when there is
    // one. For a caller that knows it will want pictures. Not while the
    // processor may be running this back end.
    bool Make();

private:
    std::uint32_t mWidth;
    std::uint32_t mHeight;
    Unavailable mUnavailable;
    bool mTried = false;
    std::unique_ptr<GXGLBackend> mBackend;
};

// Where the video layer's presented frames go. The video interface hands
// every flushed frame buffer to the one sink installed (VIHostSetVideoSink);
// headless runs have none, PNG files or a frame counter, and a window is one
// more sink.
#pragma once

#include <cstdint>
#include <string>

class VideoSink
{
public:
    virtual ~VideoSink() = default;
    // One presented frame: the external frame buffer in the video layer's
    // format (VI.h), `frame` counting from 0. Called on the thread that
    // flushed it.
    virtual void Present(const void* frameBuffer, std::uint32_t width, std::uint32_t height, std::uint32_t frame) = 0;
    // Whether the sink looks at the picture of presented frame `frame` (a
    // file written, a window shown); a frame it does not look at need not
    // be copied out of the graphics processor.
    virtual bool Keeps(std::uint32_t frame) const
    {
        (void)frame;
        return true;
    }
};

// Sees nothing.
class NullVideoSink : public VideoSink
{
public:
    void Present(const void*, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    bool Keeps(std::uint32_t) const override { return false; }
};

// Writes every `every`th frame as frame-NNNNNN.png into a folder that
// exists; a frame that cannot be written is reported and skipped.
class PngVideoSink : public VideoSink
{
public:
    PngVideoSink(std::string folder, int every);
    void Present(const void* frameBuffer, std::uint32_t width, std::uint32_t height, std::uint32_t frame) override;
    bool Keeps(std::uint32_t frame) const override;

private:
    std::string mFolder;
    int mEvery;
};

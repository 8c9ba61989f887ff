// Where the video layer's presented frames go. The video interface hands
// every flushed frame buffer to the one sink installed (VIHostSetVideoSink);
// headless runs have none, PNG files or a frame counter, and a window is one
// more sink.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
    // Returns once every frame presented so far is where it goes (a sink
    // may finish its output on a thread of its own).
    virtual void Finish() {}
};

// Sees nothing.
class NullVideoSink : public VideoSink
{
public:
    void Present(const void*, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    bool Keeps(std::uint32_t) const override { return false; }
};

// Writes every `every`th frame as frame-NNNNNN.png into a folder that
// exists; a frame that cannot be written is reported and skipped. The
// pictures are encoded on a thread of the sink's own, from a copy of the
// frame, so that the frame that presents one does not wait for its
// compression; a few may wait their turn, and Present waits when more would.
class PngVideoSink : public VideoSink
{
public:
    PngVideoSink(std::string folder, int every);
    ~PngVideoSink() override;
    void Present(const void* frameBuffer, std::uint32_t width, std::uint32_t height, std::uint32_t frame) override;
    bool Keeps(std::uint32_t frame) const override;
    void Finish() override;

private:
    struct Picture
    {
        std::string path;
        std::vector<std::uint16_t> frame;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };
    void Write();

    std::string mFolder;
    int mEvery;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<Picture> mWaiting;
    bool mWriting = false;
    bool mEnding = false;
    std::thread mWriter;
};

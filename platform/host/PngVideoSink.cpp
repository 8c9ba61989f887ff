#include "platform/host/VideoSink.h"

#include "platform/os/OS.h"
#include "platform/vi/VI.h"

#include <cstdio>

PngVideoSink::PngVideoSink(std::string folder, int every) : mFolder(std::move(folder)), mEvery(every > 0 ? every : 1) {}

bool PngVideoSink::Keeps(std::uint32_t frame) const
{
    return frame % static_cast<std::uint32_t>(mEvery) == 0;
}

void PngVideoSink::Present(const void* frameBuffer, std::uint32_t width, std::uint32_t height, std::uint32_t frame)
{
    if (!Keeps(frame))
        return;
    char name[32];
    std::snprintf(name, sizeof(name), "/frame-%06u.png", frame);
    std::string path = mFolder + name;
    if (!VIHostWriteFramePNG(frameBuffer, width, height, path.c_str()))
        OSReport("cannot write the screen %s\n", path.c_str());
}

// The program's entry point: takes the host's options out of the command
// line, sets up the host stand-ins the game runs on, and starts the game.
#include "app/HostOptions.h"
#include "engine/EApp.h"
#include "engine/EEngine.h"
#include "platform/dvd/DVD.h"
#include "platform/os/OS.h"
#include "platform/vi/VI.h"
#include "render/EFrameOnlyRenderer.h"

#include <cstdio>
#include <string>

namespace
{

EFrameOnlyRenderer sRenderer;

const char* const kUsage =
    "usage: tavs [game switches] [host options]\n"
    "host options:\n"
    "  --disc DIR   the folder that stands for the disc\n"
    "  --frames N   press the power button after N frames\n"
    "  --fast       run frames as fast as the host allows instead of at 60 Hz\n"
    "  --help       this text\n";

void PrintRunStatistics(OSHostExitReason)
{
    std::printf("tavs: %d frames, mean frame %.2f ms, worst frame %.2f ms\n", _framecount,
                sRenderer.GetMeanFrameSeconds() * 1000.0, sRenderer.GetWorstFrameSeconds() * 1000.0);
}

} // namespace

int main(int argc, char** argv)
{
    HostOptions options;
    std::string error;
    if (!TakeHostOptions(argc, argv, options, error))
    {
        std::fprintf(stderr, "tavs: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options.help)
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!options.discFolder.empty() && !DVDHostSetRoot(options.discFolder.c_str()))
    {
        std::fprintf(stderr, "tavs: the disc folder '%s' cannot be read\n", options.discFolder.c_str());
        return 2;
    }
    if (options.fast)
        VIHostSetRetraceInterval(OSMillisecondsToTicks(1));

    sRenderer.SetFrameLimit(options.frames);
    _pRenderServices = &sRenderer;
    OSHostSetExitHandler(PrintRunStatistics);
    OSHostCatchPowerSignals();

    int init = MainInit(argc, argv);
    if (init != 0)
    {
        std::fprintf(stderr, "tavs: the disc has no data/index.ind; --disc DIR names the disc folder\n");
        return 1;
    }
    return StartMainThread(init);
}

#include "platform/host/HostConfig.h"

#include "platform/ai/AI.h"
#include "platform/dvd/DVD.h"
#include "platform/host/AudioSink.h"
#include "platform/host/InputSource.h"
#include "platform/host/TypedScriptSource.h"
#include "platform/host/VideoSink.h"
#include "platform/nand/NAND.h"
#include "platform/os/OS.h"
#include "platform/os/OSFrameTimes.h"
#include "platform/vi/VI.h"

#include <atomic>
#include <filesystem>
#include <fstream>

namespace
{

std::atomic<int> sPresented{0};
std::string sFrameTimesFile;
// Lives as long as the process: the video layer may present a frame while
// the console switches off.
VideoSink* sSink = nullptr;

// Hands frames to the screens' sink and, after the configured number of
// game frames, switches the console off. A frame comes from the retrace that
// shows it, or from the thread that flushes the video itself; on such a
// thread no further frame starts once the button is pressed.
class RunSink : public VideoSink
{
public:
    RunSink(int frames, std::unique_ptr<VideoSink> screens, VideoSink* window)
        : mFrames(frames), mScreens(std::move(screens)), mWindow(window)
    {
    }

    void Present(const void* frameBuffer, std::uint32_t width, std::uint32_t height, std::uint32_t frame) override
    {
        // The console's own screens (a disc error message) are drawn by its
        // event threads, of the two highest priorities: they are written
        // like any other, but are no game frames, and the thread that must
        // carry out the power button is never stopped here. A frame shown by
        // the retrace comes with interrupts disabled and is a game frame.
        const bool retrace = OSInterruptsDisabled();
        if (!retrace && OSGetThreadPriority(OSGetCurrentThread()) <= 1)
        {
            Show(frameBuffer, width, height, frame);
            return;
        }
        // Once the button is pressed the console is switching off: the
        // frames the game still finishes are not shown.
        if (mFrames > 0 && sPresented.load() >= mFrames)
            return;
        Show(frameBuffer, width, height, frame);
        int presented = sPresented.fetch_add(1) + 1;
        if (mFrames > 0 && presented >= mFrames)
        {
            OSHostPressPowerButton();
            // A frame clock's frames end here, not when the switching off
            // reaches the game.
            VIHostEndFrames();
            // The retrace must go on: switching off waits for it, and every
            // thread would wait for the interrupts it holds.
            if (retrace)
                return;
            OSSemaphore never;
            OSInitSemaphore(&never, 0);
            for (;;)
                OSWaitSemaphore(&never);
        }
    }

    void Finish() override
    {
        mScreens->Finish();
        if (mWindow)
            mWindow->Finish();
    }

    bool Keeps(std::uint32_t frame) const override
    {
        if (mFrames > 0 && sPresented.load() >= mFrames)
            return false;
        return mScreens->Keeps(frame) || (mWindow && mWindow->Keeps(frame));
    }

private:
    void Show(const void* frameBuffer, std::uint32_t width, std::uint32_t height, std::uint32_t frame)
    {
        mScreens->Present(frameBuffer, width, height, frame);
        if (mWindow)
            mWindow->Present(frameBuffer, width, height, frame);
    }

    int mFrames;
    std::unique_ptr<VideoSink> mScreens;
    VideoSink* mWindow;
};

} // namespace

bool HostStart(const HostConfig& config, std::string& error)
{
    if (!config.discFolder.empty() && !DVDHostSetRoot(config.discFolder.c_str()))
    {
        error = "the disc folder '" + config.discFolder + "' cannot be read";
        return false;
    }
    if (!NANDHostSetRoot(config.nandFolder.c_str()))
    {
        error = "the flash folder '" + config.nandFolder + "' cannot be written";
        return false;
    }
    std::shared_ptr<InputSource> input;
    if (!config.inputFile.empty())
    {
        auto script = std::make_shared<ScriptedInputSource>();
        if (!script->Load(config.inputFile.c_str(), error))
            return false;
        if (config.typeIntoWindow && config.windowInput)
        {
            if (std::string why = TypedScriptSource::Untypable(*script); !why.empty())
            {
                error = "the input script '" + config.inputFile + "' cannot be typed into the window: " + why;
                return false;
            }
            input = std::make_shared<TypedScriptSource>(std::move(script), config.windowInput, config.typeIntoWindow);
        }
        else
            input = std::move(script);
    }
    else
        input = config.windowInput;
    if (!HostSetAudioOutput(config.audio, error))
        return false;
    // A scripted run repeats frame for frame: its frames step a virtual
    // clock, and --fast only drops the wait between them. Other fast runs
    // (a simulation) shorten the retrace.
    if (!config.inputFile.empty())
        VIHostSetFrameClock(true, !config.fast);
    else if (config.fast)
        VIHostSetRetraceInterval(OSMillisecondsToTicks(1));

    std::unique_ptr<VideoSink> screens = std::make_unique<NullVideoSink>();
    if (!config.screensFolder.empty())
    {
        std::error_code failed;
        std::filesystem::create_directories(config.screensFolder, failed);
        if (failed)
        {
            error = "cannot make the screens folder '" + config.screensFolder + "'";
            return false;
        }
        screens = std::make_unique<PngVideoSink>(config.screensFolder, config.screensEvery);
    }
    delete sSink;
    sSink = new RunSink(config.frames, std::move(screens), config.window);
    sPresented.store(0);
    sFrameTimesFile = config.frameTimesFile;
    OSHostRecordFrameTimes(!sFrameTimesFile.empty());
    VIHostSetVideoSink(sSink);
    InputHostSetSource(std::move(input));
    return true;
}

int HostPresentedFrames()
{
    return sPresented.load();
}

bool HostFinishRun(std::string& error)
{
    if (sSink)
        sSink->Finish();
    if (sFrameTimesFile.empty())
        return true;
    std::ofstream out(sFrameTimesFile, std::ios::binary | std::ios::trunc);
    out << OSFrameTimesText(OSHostFrameTimes());
    out.close();
    if (!out)
    {
        error = "the frame times cannot be written to '" + sFrameTimesFile + "'";
        return false;
    }
    return true;
}

// The host's side of one run, built once by the program's entry from its
// host options and handed to HostStart. No other library reads the options.
#pragma once

#include <functional>
#include <memory>
#include <string>

class InputSource;
class VideoSink;
struct KPADStatus;

struct HostConfig
{
    std::string discFolder;     // empty: none set (the disc has no files)
    std::string nandFolder;     // must exist
    std::string inputFile;      // scripted controller input; empty: none
    std::string audio = "none"; // "none" or "wav:FILE"
    int frames = 0;             // press the power button after this many presented frames; 0: never
    std::string screensFolder;  // every screensEvery-th presented frame as a PNG there; empty: none
    int screensEvery = 1;
    std::string frameTimesFile; // each frame's wall time and its parts, written by HostWriteFrameTimes; empty: none
    bool fast = false;          // retraces as fast as the host allows
    // A window the presented frames go to besides the screens (--window);
    // null: none. Not owned; it lives as long as the process.
    VideoSink* window = nullptr;
    // The controllers of a run without a script: the window's keyboard and
    // mouse; null: none.
    std::shared_ptr<InputSource> windowInput;
    // With a script and the window's input: types each read's scripted
    // change of remote 0 into the window (--window-events); the reads are
    // then the window's. Empty: the script is read directly.
    std::function<void(const KPADStatus& was, const KPADStatus& now)> typeIntoWindow;
};

// Points the console libraries at the configuration: disc and flash
// folders, controller script, sound output, retrace rate, and the video
// sink that writes the screens and counts the frames. False, with the
// reason, when a folder or file cannot be used; nothing is half set up that
// the caller has to undo, since the program then ends.
bool HostStart(const HostConfig& config, std::string& error);

// Presented game frames seen by the sink HostStart installed; with a frame
// limit, at most that many.
int HostPresentedFrames();

// The run's output finished at its end: the presented frames written (the
// screens are written on a thread of their own), then the frame times kept
// into the configured file. False, with the reason, when that file cannot
// be written.
bool HostFinishRun(std::string& error);

// The host's own options. They begin with two dashes and are taken out of
// the command line before the game sees it.
#pragma once

#include "game/HeadlessRun.h"

#include <string>

struct HostOptions
{
    std::string discFolder;
    std::string nandFolder;     // the flash storage; "nand" in the working directory when not given
    std::string inputFile;      // scripted controller input; its run prints the button words
    std::string audio = "none"; // where the sound goes: "wav:FILE", "device" or "none"
    int frames = 0;             // press the power button after this many frames
    std::string screensFolder;  // every screensEvery-th presented frame goes there as a PNG
    int screensEvery = 1;
    std::string frameTimesFile; // each frame's wall time and where it went, written there at the end
    bool fast = false;          // retrace as fast as the host allows
    bool window = false;        // a real window instead of headless drawing
    // The script's remote is typed into the window as its keyboard and
    // mouse events (needs --window and --input).
    bool windowEvents = false;
    // The UI runs but is not drawn: what is left of a frame is the game's.
    bool noUi = false;
    bool help = false;
};

// Parses and removes the host options from argv (argc shrinks). Answers
// false with a message in `error` for an unknown option or a bad value.
bool TakeHostOptions(int& argc, char** argv, HostOptions& options, std::string& error);

// "tavs simulate [--ticks N | --days D] [--seed S] [--house H] [--save]
// [--new-game] [--promise] [--select NAME] [--trace] [--report-every HOURS]":
// when argv[1] is "simulate", takes it and its options out of the command
// line into `options` and answers true in `simulate`; --report-every asks
// for the trace too. False, with a message, for a bad value.
bool TakeSimulateOptions(int& argc, char** argv, bool& simulate, HeadlessRunOptions& options, std::string& error);

// Runs a few lines of movie script as the player would: the source is
// assembled with the disc's movie assembler, loaded on the recording host,
// and the first action stream of its walk (the root's first frame, when the
// source starts with one) runs once. What the script traced comes back line
// by line, with the error that ended it, if any.
#pragma once

#include "tests/support/uiplayer/RecordingVurHost.h"

class VurValue;

#include <functional>
#include <string>
#include <vector>

struct VurScriptResult
{
    std::vector<std::string> traces; // each without its line end
    std::string error;               // the assembler's, the loader's or the interpreter's
    // The operand stack's depth after the run (a top-level run leaves none).
    int stackAfter = 0;
    // For a run as a bounded stream: its result, "type text" ("integer 3",
    // "float 3.5", "string 12", "boolean true", "undefined").
    std::string value;
};

class VurScriptRun
{
public:
    // Starts the player's memory, values, objects and interpreter on the host.
    VurScriptRun();
    ~VurScriptRun();
    VurScriptRun(const VurScriptRun&) = delete;
    VurScriptRun& operator=(const VurScriptRun&) = delete;

    VurScriptResult Run(const std::string& source);
    // The lines as a bounded stream ending in a return, as a function body
    // runs: the value on top at the return is its result.
    VurScriptResult Evaluate(const std::string& lines);
    // A stream as a frame's actions, "frame\naction {\n...\n}\n" around it.
    VurScriptResult RunActions(const std::string& lines);

    RecordingVurHost host;
    bool started = false;
    // What the streams run for: a plain object standing in for the clip,
    // whose members are the frame code's variables.
    VurValue* target = nullptr;
    // Runs after the stream while its movie is still loaded, as the host
    // calls a movie's functions between frames.
    std::function<void()> whileLoaded;

private:
    VurScriptResult Start(const std::string& source, bool bounded);
};

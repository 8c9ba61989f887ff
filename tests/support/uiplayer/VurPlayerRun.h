// The whole player started through its public interface on the recording
// host, for tests that run movies as the game's UI host will: the movies it
// can load are kept here by name (their two blocks), and the host's load
// slot completes a request at once from them, as a host whose disc answers
// without waiting. A name it does not hold stays loading.
#pragma once

#include "tests/support/uiplayer/RecordingVurHost.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class VurPlayerRun
{
public:
    VurPlayerRun();
    ~VurPlayerRun();
    VurPlayerRun(const VurPlayerRun&) = delete;
    VurPlayerRun& operator=(const VurPlayerRun&) = delete;

    struct Blocks
    {
        std::vector<std::uint8_t> image;
        std::vector<std::uint8_t> constants;
    };
    // Assembles movie source under a name; false, with the reason in error,
    // when the source is refused.
    bool Add(const std::string& name, const std::string& source);
    std::map<std::string, Blocks> movies;
    // When set, asked first for a movie's blocks (false: not there), as a
    // host that reads them from its disc; the handle it gives is handed back
    // to release when the player lets the movie go.
    std::function<bool(const std::string& name, Blocks& out, void*& handle)> fetch;
    std::function<void(void* handle)> release;

    // What the host was called for, in order: "trace TEXT", "loadAnimation
    // NAME", "setExternVariable NAME VALUE", "freeAnimation".
    std::vector<std::string> calls;
    // What the movies traced, one line each without its end.
    std::vector<std::string> traces;
    RecordingVurHost host;
    bool started = false;
    std::string error;

    // Shuts the player and its pools down (the destructor does it when this
    // was not called); the host's blocks still out after it.
    int Shutdown();

    static VurPlayerRun* Current() { return sCurrent; }

private:
    static VurPlayerRun* sCurrent;
};

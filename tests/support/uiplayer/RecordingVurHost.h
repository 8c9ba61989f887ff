// A UI player host for tests: while one lives, every slot of the player's
// host record is filled with an entry that logs its call ("slot name args")
// and answers something plain (a shape's rendering unit told apart by its
// character index, which the drawing log prints as "#3"; matrices and colour
// transforms logged by value); allocations are counted while they live. The
// record the test found is put back when the host goes.
#pragma once

#include "uiplayer/host/VurFuncs.h"

#include <string>
#include <vector>

class RecordingVurHost
{
public:
    RecordingVurHost();
    ~RecordingVurHost();
    RecordingVurHost(const RecordingVurHost&) = delete;
    RecordingVurHost& operator=(const RecordingVurHost&) = delete;

    // Empties slot n (1 to 43) of the player's record.
    void Clear(int slot);

    std::vector<std::string> calls;
    int liveAllocations = 0;
    // When not negative, how many more allocations the host grants; the ones
    // after it answer null, as a host out of memory does.
    int allocationsLeft = -1;
    // Whether each call is logged in `calls` (the pools' calls are many).
    bool logging = true;

    static RecordingVurHost* Current() { return sCurrent; }

private:
    static RecordingVurHost* sCurrent;
    vurhost::VurFuncs mSaved;
};

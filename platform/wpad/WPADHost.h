// The remotes' script feed, for the input script reader.
#pragma once

#include "platform/wpad/WPAD.h"

#include <vector>

struct WPADScriptEntry
{
    std::uint32_t frame; // the channel's read from which the state holds
    bool connected;      // false: the remote is switched off from then on
    KPADStatus state;    // hold, pointer, extension and stick; edges are computed
};

// Entries sorted by frame; replaces the channel's script and restarts its
// read count.
void WPADHostSetScript(std::int32_t channel, std::vector<WPADScriptEntry> script);

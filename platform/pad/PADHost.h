// The classic pads' script feed, for the input script reader.
#pragma once

#include "platform/pad/PAD.h"

#include <vector>

struct PADScriptEntry
{
    std::uint32_t frame; // the channel's read from which the state holds
    PADStatus state;
};

// Entries sorted by frame; replaces the channel's script and restarts its
// read count.
void PADHostSetScript(std::int32_t channel, std::vector<PADScriptEntry> script);

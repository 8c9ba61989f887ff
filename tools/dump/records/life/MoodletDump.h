// A person's moodlet record, written and read by the moodlet manager's own
// streaming, described readably.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct MoodletRecordSpec
{
    struct Held
    {
        unsigned int name = 0;
        int effect = 0;
        int duration = -1;
        bool paused = false;
        unsigned int origin = 0;
    };
    // A request that waits for its delay.
    struct Delayed
    {
        unsigned int name = 0;
        int delayMinutes = 1;
        int effect = 0;
        int duration = -1;
    };
    // One tav among those behind a moodlet.
    struct Source
    {
        unsigned int name = 0;
        unsigned int id = 1;
        int mood = 0;
        unsigned int origin = 0;
    };
    std::vector<Held> held;
    std::vector<Delayed> delayed;
    std::vector<Source> sources;
    std::vector<std::pair<unsigned int, unsigned int>> passive; // name, origin
};

// The record a manager holding all of it writes at the version. Every moodlet
// name from 0 to 206 has a plain definition meanwhile, unless the game's
// table is loaded already; a name is held, delayed or sourced, not several.
std::vector<unsigned char> WriteMoodletRecord(const MoodletRecordSpec& spec, int version);

// What the game reads of a record, with every name from 0 to 206 defined:
// one line per held moodlet, delayed request, sources list and passive
// moodlet, and the reason when it is refused. `passes`, when given, says
// whether the game reads the whole record.
std::string DescribeMoodletRecord(const std::vector<unsigned char>& record, int version, bool* passes = nullptr);

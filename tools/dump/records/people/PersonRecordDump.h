// A person's save record ('PERS'), written and read by the person's own
// streaming on a person of a small catalogue of its own, described readably.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct PersonRecordSpec
{
    // One queued interaction, on the person itself.
    struct Queued
    {
        int entry = 0;
        int priority = 0;
        bool mustRun = false;
        bool runAsSub = false;
        bool continuation = false;
    };
    // One object whose tree runs: the person itself.
    struct Stacked
    {
        int depth = 1;
        bool changeIcon = false;
    };
    struct Increment
    {
        int commodity = 0;
        float delta = 0.0f;
        float limit = 0.0f;
    };
    // Person data from entry 0; the rest stay 0.
    std::vector<short> personData;
    std::vector<Queued> queue;
    std::vector<Stacked> objectStack;
    std::vector<Increment> increments;
    bool running = false;
    int need = 0;
    // The animator's record: props (drawn, model), the skill playing with
    // its fraction's bits, cursor, animation and note count.
    std::vector<std::pair<bool, unsigned int>> props;
    bool skillPlaying = false;
    unsigned int fractionBits = 0;
    int cursor = 0;
    unsigned int skill = 0;
    int events = 0;
};

// The record the game writes for a person holding all of it; the queue
// keeps its first twelve entries.
std::vector<unsigned char> WritePersonRecord(const PersonRecordSpec& spec, int version);

// What the game reads of a record: the animator's record (props, skill,
// whether an own look is kept), the non-zero person data, one line per
// queued interaction, object-stack record and increment, the running flag
// and the need, and the reason when it is refused. `passes`, when given,
// says whether the game reads the whole record.
std::string DescribePersonRecord(const std::vector<unsigned char>& record, int version, bool* passes = nullptr);

// The record read by the game and written back at the same version; empty,
// with *read false, when the game refuses it.
std::vector<unsigned char> RereadPersonRecord(const std::vector<unsigned char>& record, int version, bool* read);

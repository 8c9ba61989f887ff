// Writes the source of the moodlet table for the table compiler, with every
// field at the offset the game's row layout gives, so that the table the
// disc carries and the ones the tests and tools build read the same.
#pragma once

#include <string>
#include <vector>

namespace tavsdisc
{

struct MoodletsDataSourceRow
{
    unsigned int name = 0;
    unsigned int nameKey = 0;
    unsigned int descriptionKey = 0;
    unsigned int helpTextKey = 0;
    unsigned int firstPersonKey = 0;
    unsigned int category = 0;
    unsigned int permanent = 0; // a byte: only 1 is true
    unsigned int axis = 1;
    unsigned int polarity = 2;
    int effect = 0;
    int delayMinutes = 0;
    int timeoutMinutes = -1;
    unsigned int autoSolve = 0;
    int solveTime = 0;
    unsigned int extreme = 0;
    std::string facialIdle;
    unsigned int increased = 0;
    unsigned int reduced = 0;
    unsigned int shader = 0;
    int topic = 0;
    unsigned int balloon = 0;
};

// The table's entry of a "tables" list: {"name": "MoodletsData", ...}.
std::string MoodletsDataTableSource(const std::vector<MoodletsDataSourceRow>& rows);
// A whole compiler source holding only that table.
std::string MoodletsDataSource(const std::vector<MoodletsDataSourceRow>& rows);

} // namespace tavsdisc

// A moodlet table compiled by the disc's own writer and parsed into the
// game's definitions for the life of a test.
#pragma once

#include "simulation/person/mood/MoodletManager.h"
#include "tools/disc/gamedata/CompiledTableSet.h"
#include "tools/disc/gamedata/MoodletsDataWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace persontest
{

class MoodletTable
{
public:
    MoodletTable() = default;
    explicit MoodletTable(const std::vector<tavsdisc::MoodletsDataSourceRow>& rows) { Load(rows); }
    ~MoodletTable() { Simulation::Moodlets::MoodletManager::DestroyMoodletTable(); }
    MoodletTable(const MoodletTable&) = delete;
    MoodletTable& operator=(const MoodletTable&) = delete;

    void Load(const std::vector<tavsdisc::MoodletsDataSourceRow>& rows)
    {
        LoadSource(tavsdisc::MoodletsDataSource(rows));
    }
    void LoadSource(const std::string& source)
    {
        Simulation::Moodlets::MoodletManager::DestroyMoodletTable();
        ASSERT_TRUE(compiled.Compile(source)) << compiled.Error();
        Simulation::Moodlets::MoodletManager::ParseMoodletData(&compiled.Tables());
    }

    // A row of a name with an effect, an axis and a timeout in minutes.
    static tavsdisc::MoodletsDataSourceRow Row(unsigned int name, int effect, unsigned int axis = 1,
                                               int timeoutMinutes = -1, int delayMinutes = 0)
    {
        tavsdisc::MoodletsDataSourceRow row;
        row.name = name;
        row.effect = effect;
        row.axis = axis;
        row.timeoutMinutes = timeoutMinutes;
        row.delayMinutes = delayMinutes;
        return row;
    }

    tavsdisc::CompiledTableSet compiled;
};

} // namespace persontest

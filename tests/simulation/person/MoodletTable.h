// A moodlet table compiled by the disc's own writer and parsed into the
// game's definitions for the life of a test.
#pragma once

#include "engine/formats/ERQuickdata.h"
#include "simulation/person/MoodletManager.h"
#include "tools/disc/MoodletsDataWriter.h"
#include "tools/disc/QuickdataCompiler.h"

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
        std::string error;
        bytes.clear();
        ASSERT_TRUE(tavsdisc::CompileCompactTables(source, bytes, error)) << error;
        bytes.push_back(0);
        image.Set(bytes.data(), static_cast<unsigned int>(bytes.size() - 1));
        ASSERT_TRUE(ERQuickdata::FixupExQuickdata(image, bytes.data()).IsValid());
        Simulation::Moodlets::MoodletManager::ParseMoodletData(&tables);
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

    std::vector<unsigned char> bytes;
    EQImage image;
    EQTableSet tables{&image, 16};
};

} // namespace persontest

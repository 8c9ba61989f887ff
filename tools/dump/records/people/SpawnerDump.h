// The population manager's record, written and read by the spawner's own
// streaming, described readably: each tav's record and the three sets.
#pragma once

#include <string>
#include <vector>

struct SpawnerRecordSample
{
    struct Tav
    {
        unsigned int id = 0;
        int staticScore = 0;
        unsigned int teleportStamp = 0;
        float x = 0.0f;
        float y = 0.0f;
        float lastDistance = 0.0f;
        unsigned int startTime = 0;
        unsigned int endTime = 0;
        int priority = 2;
        unsigned int flags = 0;
    };
    std::vector<Tav> tavs;
    std::vector<unsigned int> spawned;
    std::vector<unsigned int> reserved;
    std::vector<unsigned int> limbo;
};

// The record as the game writes it at the version for the sample (no lots:
// there is no layout to name them).
std::vector<unsigned char> WriteSpawnerRecord(const SpawnerRecordSample& sample, int version);

// What the game reads of a record: each tav and the sets, and the reason
// when it is refused. `passes`, when given, says whether the game reads the
// whole record.
std::string DescribeSpawnerRecord(const std::vector<unsigned char>& record, int version, bool* passes = nullptr);

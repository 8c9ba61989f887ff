// Writers of ambient scores (a resource of their own, without data header)
// and of B-spline volume records (carried inside model files). Tests and the
// fuzz seeds build their inputs with them.
#pragma once

#include "tools/disc/DiscWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavsdisc
{

struct AmbientSoundSource
{
    std::array<float, 3> first{};
    std::array<float, 3> second{};
    // Stored byte, flags, kind, weight, radius, start, end, direction,
    // spread, distance: in file order.
    std::array<std::uint8_t, 10> bytes{};
    std::vector<std::uint32_t> sampleIds;
};

struct AmbientScoreSource
{
    std::array<std::uint32_t, 3> values{};
    std::string name;
    std::uint32_t fourth = 0;
    std::uint8_t targetCount = 0;
    std::uint8_t maxSounds = 0;
    std::uint8_t thirdByte = 0;
    std::vector<AmbientSoundSource> sounds;
};

Bytes AmbientScoreData(const AmbientScoreSource& score);

struct BSplineVolumeSource
{
    bool absent = false;
    std::string name;
    std::int32_t value = 0;
    std::int32_t nx = 0;
    std::int32_t ny = 0;
    std::int32_t nz = 0;
    // frames x nx x ny x nz points of (x, y, z), the first axis slowest;
    // the frame count is points.size() / (nx ny nz) (or `frameCount` when
    // set, to write a record that claims more than it holds).
    std::vector<std::array<float, 3>> points;
    std::int32_t frameCount = -1;
};

Bytes BSplineVolumeRecord(const BSplineVolumeSource& volume);

} // namespace tavsdisc

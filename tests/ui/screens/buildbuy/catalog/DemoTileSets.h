// The tiles database compiled from a table source, as the disc compiler
// writes it, and the demo disc's own.
#pragma once

#include "engine/formats/data/ERQuickdata.h"
#include "tools/disc/gamedata/QuickdataCompiler.h"
#include "ui/screens/buildbuy/catalog/TileSets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace demotiles
{

struct TileTables
{
    TileTables() = default;
    TileTables(const TileTables&) = delete;
    TileTables& operator=(const TileTables&) = delete;

    bool Load(const std::string& source)
    {
        std::string error;
        bytes.clear();
        EXPECT_TRUE(tavsdisc::CompileCompactTables(source, bytes, error)) << error;
        bytes.push_back(0);
        image.Set(bytes.data(), static_cast<unsigned int>(bytes.size() - 1));
        return ERQuickdata::FixupExQuickdata(image, bytes.data()).IsValid();
    }
    bool LoadDemo()
    {
        std::ifstream file(std::string(TAVS_SOURCE_DIR) + "/content/quickdatas/TAVSTILES.json");
        EXPECT_TRUE(file);
        return file && Load(std::string(std::istreambuf_iterator<char>(file), {}));
    }

    std::vector<std::uint8_t> bytes;
    EQImage image;
    EQTableSet set{&image, 16};
};

// What the demo disc's build catalogue sells.
inline UI::BuildTileSets DemoSets()
{
    TileTables tables;
    UI::BuildTileSets sets;
    EXPECT_TRUE(tables.LoadDemo() && UI::ReadBuildTileSets(&tables.set, sets, nullptr));
    return sets;
}

} // namespace demotiles

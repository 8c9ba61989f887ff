// Small wish resources for the tests, built by the tools' wish compiler.
#pragma once

#include "simulation/life/wishes/WishesDatabase.h"
#include "tools/disc/gamedata/WishesWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wishtest
{

// Three events, a countdown and a career event; one tree whose root leads
// to an inheriting child and a plain one; two lifetime wishes; two icon
// tables of the same type.
inline const char kSource[] = R"(
event 10 0 4 0 strings=7 icon=sm_meet
event 20 0 3 0 icon=UNDEFINED
event 30 1 0 2
event 63116 0 2 0
event 95 95 0 0
lifetime 500 score=2500 icon=lw_rich
lifetime 700 score=100
tree 3
node 10 target=9 number=5 happiness=40 timeout=6 compare=4 children=1,2
node 20 inherit-target inherit-number target=11 number=2 children=0
node 30 number=65016 hidden repeatable timer repeat=12
tree 8
node 63116 inherit-target number=4 compare=4
icons 3
key 1 skill_one
key 2 UNDEFINED
icons 3
key 5 never_reached
icons 2
key 18 career_law
)";

inline tavsdisc::WishesDesc Desc(const std::string& source = kSource)
{
    tavsdisc::WishesDesc desc;
    std::string error;
    EXPECT_TRUE(tavsdisc::CompileWishesText(source, desc, error)) << error;
    return desc;
}

inline std::vector<std::uint8_t> Bytes(std::uint32_t version = 3, const std::string& source = kSource)
{
    return tavsdisc::WriteWishes(Desc(source), version);
}

// Installs a database over its bytes as the game's for one test.
class InstalledWishes
{
public:
    explicit InstalledWishes(std::vector<std::uint8_t> bytes)
        : mBytes(std::move(bytes)), mDatabase(mBytes.data(), mBytes.size())
    {
        SetWishes(&mDatabase);
    }
    ~InstalledWishes() { SetWishes(nullptr); }
    WishesDatabase& Get() { return mDatabase; }

private:
    std::vector<std::uint8_t> mBytes;
    WishesDatabase mDatabase;
};

} // namespace wishtest

// Compiled tables for a test: an image that does not compile or fix up
// fails the test that made it, with the compiler's reason.
#pragma once

#include "tools/disc/gamedata/CompiledTableSet.h"

#include <gtest/gtest.h>

#include <string>

struct CheckedTables : tavsdisc::CompiledTableSet
{
    explicit CheckedTables(const std::string& source) : CompiledTableSet(source) { EXPECT_TRUE(IsLoaded()) << Error(); }
};

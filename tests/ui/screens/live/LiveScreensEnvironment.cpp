// The process-wide UI tables the screens register in, gone at the end.
#include "ui/core/base/CommandTables.h"
#include "ui/core/base/UI2D.h"
#include "ui/core/base/UI3D.h"
#include "ui/core/base/UIFrameTables.h"

#include <gtest/gtest.h>

namespace
{

// Google Test runs TearDown after the last test of the program, so the tables are still there for
// every test's screens.
struct LiveScreensEnvironment : ::testing::Environment
{
    void TearDown() override
    {
        UI3D::Shutdown();
        UI2D::Shutdown();
        UIUserDrawCBTable::Shutdown();
        UIDrawTable::Shutdown();
        UIUpdateTable::Shutdown();
        SetVariableCommandTable::Shutdown();
        GetVariableCommandTable::Shutdown();
    }
};

// Registered while statics are initialised, before the tests run. Google Test owns the object and
// deletes it.
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new LiveScreensEnvironment);

} // namespace

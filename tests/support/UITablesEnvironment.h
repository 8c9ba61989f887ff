// The process-wide UI tables the screens register in, gone when a test
// program that makes screens ends.
#pragma once

#include "ui/core/base/CommandTables.h"
#include "ui/core/base/UI2D.h"
#include "ui/core/base/UI3D.h"
#include "ui/core/base/UIFrameTables.h"

#include <gtest/gtest.h>

namespace uitest
{

inline void ShutdownUITables()
{
    UI3D::Shutdown();
    UI2D::Shutdown();
    UIUserDrawCBTable::Shutdown();
    UIDrawTable::Shutdown();
    UIUpdateTable::Shutdown();
    SetVariableCommandTable::Shutdown();
    GetVariableCommandTable::Shutdown();
}

struct UITablesEnvironment : ::testing::Environment
{
    void TearDown() override { ShutdownUITables(); }
};

} // namespace uitest

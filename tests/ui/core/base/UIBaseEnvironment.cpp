// The process-wide UI tables of this program: the picture table over the
// test's pictures before any object asks for it, and every table gone at the
// end.
#include "tests/ui/core/base/FakePictures.h"
#include "ui/core/base/CommandTables.h"
#include "ui/core/base/UI3D.h"
#include "ui/core/base/UIFrameTables.h"

#include "engine/resource/EResourceManager.h"

#include <gtest/gtest.h>

namespace
{

struct UIBaseEnvironment : ::testing::Environment
{
    void SetUp() override
    {
        uitest::DefaultPictures().Add(EResourceManager::CalcId(UI2D::kDefaultPictureName), true);
        UI2D::Install(new UI2D(uitest::DefaultPictures()));
    }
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

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new UIBaseEnvironment);

} // namespace

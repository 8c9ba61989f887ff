// The process-wide UI tables of this program: the picture table over the
// test's pictures before any object asks for it, and every table gone at the
// end.
#include "tests/support/UITablesEnvironment.h"
#include "tests/ui/core/base/FakePictures.h"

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
    void TearDown() override { uitest::ShutdownUITables(); }
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new UIBaseEnvironment);

} // namespace

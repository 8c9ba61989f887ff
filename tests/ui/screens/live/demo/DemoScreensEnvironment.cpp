// The process-wide UI tables the screens register in, gone at the end.
#include "tests/support/UITablesEnvironment.h"

namespace
{

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new uitest::UITablesEnvironment);

} // namespace

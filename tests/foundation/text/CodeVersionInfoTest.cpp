/*
 * Checks that the version table lists its entries in index order, each with its own key and
 * variable.
 */
#include "foundation/text/CodeVersionInfo.h"

#include <gtest/gtest.h>

namespace
{

TEST(CodeVersionInfo, NamesEachValueByItsOwnName)
{
    using namespace VersionInfoNS;
    const std::string* values[] = {&BUILD_TIMESTAMP, &BUILD_TYPE,   &BUILD_OUTPUT,     &BUILD_USER,
                                   &BUILD_HOST,      &BUILD_NUMBER, &BUILD_CHANGELIST, &BUILD_VERSION};
    const char* keys[] = {"BUILD_TIMESTAMP", "BUILD_TYPE",   "BUILD_OUTPUT",     "BUILD_USER",
                          "BUILD_HOST",      "BUILD_NUMBER", "BUILD_CHANGELIST", "BUILD_VERSION"};
    for (int i = 0; i < kCodeVersionInfoCount; ++i)
    {
        EXPECT_EQ(CodeVersionInfoTable[i].index, i);
        EXPECT_EQ(CodeVersionInfoTable[i].key, keys[i]);
        // Compares addresses, not text, so a row that points at the wrong variable fails even when
        // both hold the same string.
        EXPECT_EQ(CodeVersionInfoTable[i].value, values[i]) << keys[i];
        EXPECT_TRUE(values[i]->empty()) << keys[i];
    }
}

} // namespace

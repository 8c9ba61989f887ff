// Structures that the fuzzer found leaking: objects no reference reaches
// from the root were made and never freed. Such a structure is refused whole;
// the sanitizer build reports any object left behind.
#include "foundation/io/EMemoryStream.h"
#include "foundation/math/EBoundTreeNode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

std::vector<unsigned char> LoadCase(const std::string& name)
{
    std::ifstream in(std::string(TAVS_TEST_SOURCE_DIR) + "/regress/" + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class StructureRegression : public testing::TestWithParam<const char*>
{
};

TEST_P(StructureRegression, IsRefusedWithNothingLeftBehind)
{
    std::vector<unsigned char> bytes = LoadCase(GetParam());
    ASSERT_FALSE(bytes.empty());
    EMemoryReadStream in(bytes.data(), static_cast<int>(bytes.size()));
    EBoundTreeNode* root = nullptr;
    in >> root;
    EXPECT_EQ(root, nullptr);
    EXPECT_TRUE(in.HasError());
}

INSTANTIATE_TEST_SUITE_P(FoundByFuzzing, StructureRegression,
                         testing::Values("structure_unreachable_root_children.bin"));

} // namespace

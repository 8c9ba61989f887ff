// The demo disc's opportunities, compiled from its objects tables as the
// disc builder compiles them.
#include "tests/simulation/life/opportunities/OpportunityGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{

using namespace Simulation::Opportunities;

// Looks up two definitions by name, 3 and 17, in the real content file. A change to those entries
// in the content has to be matched here.
TEST(DemoOpportunities, TheObjectsTablesHoldASkillOpportunityAndADelivery)
{
    std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/quickdatas/TAVSOBJECTS.json");
    ASSERT_TRUE(in);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    tavsdisc::CompiledTableSet compiled(source);
    // The compiler's own error is printed on failure, so a broken content file can be told from a
    // wrong definition.
    ASSERT_TRUE(compiled.IsLoaded()) << compiled.Error();
    OpportunityDictionary::InitData(&compiled.Tables());
    EXPECT_EQ(OpportunityDictionary::GetLoadReason(), "");

    const Opportunity* skill = OpportunityDictionary::GetOpportunityDefinition(3);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->GetCategory(), kCategorySkill);
    ASSERT_EQ(skill->GetRequirements().size(), 1u);
    // Requirements and events are checked for their number first, because the index would
    // otherwise reach past the end.
    EXPECT_EQ(skill->GetRequirements()[0]->kind, 1);
    ASSERT_EQ(skill->GetEvents().size(), 1u);
    EXPECT_EQ(skill->GetEvents()[0]->GetID(), 32u);

    const Opportunity* delivery = OpportunityDictionary::GetOpportunityDefinition(17);
    ASSERT_NE(delivery, nullptr);
    EXPECT_EQ(delivery->GetTargetType(), kTargetTav);
    ASSERT_NE(delivery->GetCompletionEvent(), nullptr);
    EXPECT_EQ(delivery->GetCompletionEvent()->GetID(), 28u);
    EXPECT_TRUE(delivery->IsTimed());
    ASSERT_EQ(delivery->GetRewards().size(), 1u);
    EXPECT_EQ(delivery->GetRewards()[0]->amount, 250);
    // The dictionary is static and would outlive this test. It is taken down while the tables it
    // was loaded from still exist.
    OpportunityDictionary::DestroyData();
}

} // namespace

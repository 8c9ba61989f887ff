// The demo disc's standard animation tables and the animations every animator
// asks for: what the idles, walks, runs and turns of the demo's persons play
// is on the disc.
#include "anim/person/core/TavAnimators.h"
#include "engine/formats/graphics/ERCharacter.h"
#include "engine/resource/EResourceTypes.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/person/presentation/AnimationLookup.h"
#include "tests/support/ResourceDisc.h"
#include "tools/disc/DiscWriter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

class DemoAnimations : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartOnContent(TAVS_CONTENT_DIR));
        StartObjectManagers();
        Start(_animman, "animations");
        Start(_characterman, "characters");
        folder.Init("./", true);
        ASSERT_TRUE(folder.IsInitialised());
        SetObjectFolder(&folder);
        InitSkillLookup();
    }
    void TearDown() override
    {
        DestroySkillLookup();
        SetObjectFolder(nullptr);
        folder.Destroy();
        ReleaseTreeSets();
        ResourceDisc::TearDown();
    }
    static unsigned int Entry(int slot, int index) { return GlobalSkillTables::sTables->Get(slot)->GetEntry(index); }
    static bool OnDisc(unsigned int id) { return id != 0 && _animman.GetSize(id) != 0; }

    ObjectFolder folder;
};

TEST_F(DemoAnimations, EveryTableEntryIsAnAnimationOnTheDisc)
{
    for (int slot :
         {GlobalSkillTables::kStandardShared, GlobalSkillTables::kStandardMale, GlobalSkillTables::kStandardFemale,
          GlobalSkillTables::kStandardChild, GlobalSkillTables::kStandardElder})
    {
        AnimTable* table = GlobalSkillTables::sTables->Get(slot);
        ASSERT_GT(table->CountEntries(), 0) << "slot " << slot << ": the table did not load";
        for (int index = 0; index < table->CountEntries(); ++index)
        {
            const unsigned int id = table->GetEntry(index);
            EXPECT_TRUE(id == 0 || OnDisc(id)) << "slot " << slot << " index " << index;
        }
    }
}

// The indexes the idles, the walks and runs with their stops and curves, the
// turns and the clothes-change spin ask for: adults find them in the shared
// table, a child (who has no fallback) in its own.
TEST_F(DemoAnimations, AdultsAndChildrenFindEveryLocomotionAndIdleIndex)
{
    for (int index : {3, 4, 6, 8, 14, 17, 20, 21, 29, 31, 33, 35, 49, 50, 65, 66, 67, 68, 69, 70, 75, 76, 97, 98, 99})
    {
        EXPECT_TRUE(OnDisc(Entry(GlobalSkillTables::kStandardShared, index))) << "adult index " << index;
        EXPECT_TRUE(OnDisc(Entry(GlobalSkillTables::kStandardChild, index))) << "child index " << index;
    }
}

TEST_F(DemoAnimations, EachKindHasItsOwnAnimations)
{
    const struct
    {
        int slot;
        int index;
        const char* name;
    } kOwn[] = {
        {GlobalSkillTables::kStandardShared, 70, "a_idle_neutral"},
        {GlobalSkillTables::kStandardMale, 21, "A_MALE_RUN"},
        {GlobalSkillTables::kStandardFemale, 70, "a_idle_female"},
        {GlobalSkillTables::kStandardElder, 70, "e_idle_neutral"},
        {GlobalSkillTables::kStandardChild, 20, "C_WALK"},
        {GlobalSkillTables::kStandardChild, 21, "C_RUN"},
        {GlobalSkillTables::kStandardChild, 35, "C_TURNINPLACE_180"},
        {GlobalSkillTables::kStandardChild, 70, "C_IDLE_NEUTRAL_LOOP_1"},
    };
    for (const auto& own : kOwn)
        EXPECT_EQ(Entry(own.slot, own.index), EResourceManager::CalcId(own.name, true))
            << own.name << " at " << own.slot << "/" << own.index;
}

// A baby the town's story brings into a household asks for its own too.
TEST_F(DemoAnimations, EveryAnimatorsRequiredAnimationsAndRigsAreOnTheDisc)
{
    for (unsigned int id : AdultTavAnimator::s_lRequiredAnimations)
        EXPECT_TRUE(OnDisc(id)) << std::hex << id;
    for (unsigned int id : ChildAnimator::s_lRequiredAnimations)
        EXPECT_TRUE(OnDisc(id)) << std::hex << id;
    for (unsigned int id : BabyAnimator::s_lRequiredAnimations)
        EXPECT_TRUE(OnDisc(id)) << std::hex << id;
    for (const char* rig : {"AURIG_CONSOLE", "CURIG_CONSOLE", "BRIG_CONSOLE"})
        EXPECT_NE(_characterman.GetSize(EResourceManager::CalcId(rig, true)), 0u) << rig;
}

// The animators name skeleton nodes by number: the hands, the head and the
// body centre of the bone slots, the arms the carry holds, the palms the
// censor covers. The demo's rigs put those nodes there, and every left node
// has its right twin for mirrored animations.
TEST_F(DemoAnimations, TheRigsHaveTheNodesTheAnimatorsNameWhereTheyNameThem)
{
    const struct
    {
        const char* rig;
        int atLeast;
        std::vector<std::pair<int, std::string>> nodes;
    } rigs[] = {
        {"AURIG_CONSOLE",
         65,
         {{56, "r_hand"},
          {17, "l_hand"},
          {27, "head"},
          {57, "r_palm"},
          {18, "l_palm"},
          {53, "r_upperarm"},
          {14, "l_clavicle"}}},
        {"CURIG_CONSOLE",
         65,
         {{56, "r_hand"},
          {17, "l_hand"},
          {27, "head"},
          {57, "r_palm"},
          {18, "l_palm"},
          {53, "r_upperarm"},
          {14, "l_clavicle"}}},
        {"BRIG_CONSOLE", 9, {{2, "r_hand"}, {3, "l_hand"}, {8, "head"}}},
    };
    for (const auto& r : rigs)
    {
        const unsigned int id = EResourceManager::CalcId(r.rig, true);
        const auto* rig = static_cast<const ERCharacter*>(_characterman.AddRef(id));
        ASSERT_NE(rig, nullptr) << r.rig;
        EXPECT_GE(rig->GetNodeCount(), r.atLeast) << r.rig;
        for (const auto& [node, name] : r.nodes)
        {
            ASSERT_NE(rig->GetNode(node), nullptr) << r.rig << " " << node;
            EXPECT_EQ(rig->GetNode(node)->GetNodeName(), name) << r.rig << " " << node;
        }
        std::set<std::string> names;
        for (int node = 0; node < rig->GetNodeCount(); ++node)
            names.insert(rig->GetNode(node)->GetNodeName());
        for (const std::string& name : names)
        {
            if (name.rfind("l_", 0) == 0)
            {
                EXPECT_TRUE(names.count("r_" + name.substr(2))) << r.rig << " " << name;
            }
        }
        // The carried arm, from the shoulder to the palm, is the right one.
        for (int node = 53; node <= 57 && node < rig->GetNodeCount(); ++node)
        {
            EXPECT_EQ(std::string(rig->GetNode(node)->GetNodeName()).rfind("r_", 0), 0u) << r.rig << " " << node;
        }
        _characterman.DelRef(id, kDelRefDefault);
    }
}

// A rig's node rests where it stands in the body, not at its offset from its
// parent: the pose turns each node about that place, and a standing person's
// head is where the rig puts it. Nothing of a person rests below its feet.
TEST_F(DemoAnimations, TheRigsNodesRestWhereTheyStandInTheBody)
{
    const struct
    {
        const char* rig;
        int head;
        float headHeight;
    } rigs[] = {{"AURIG_CONSOLE", 27, 1.82f}, {"CURIG_CONSOLE", 27, 1.274f}, {"BRIG_CONSOLE", 8, 0.46f}};
    for (const auto& r : rigs)
    {
        const unsigned int id = EResourceManager::CalcId(r.rig, true);
        const auto* rig = static_cast<const ERCharacter*>(_characterman.AddRef(id));
        ASSERT_NE(rig, nullptr) << r.rig;
        ASSERT_NE(rig->GetNode(r.head), nullptr) << r.rig;
        EXPECT_NEAR(rig->GetNode(r.head)->BindPlacement().m[3][2], r.headHeight, 1e-4f) << r.rig;
        for (int node = 0; node < rig->GetNodeCount(); ++node)
            EXPECT_GE(rig->GetNode(node)->BindPlacement().m[3][2], 0.0f) << r.rig << " " << node;
        _characterman.DelRef(id, kDelRefDefault);
    }
}

} // namespace

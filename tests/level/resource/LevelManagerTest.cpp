// The level manager over a disc: the demo content's "Global" through the
// engine's loader, and a level resource the level refuses.
#include "level/resource/ERLevel.h"
#include "tests/support/LevelStructure.h"
#include "tests/support/ResourceDisc.h"

namespace
{

class LevelManager : public ResourceDisc
{
};

} // namespace

TEST_F(LevelManager, LoadsTheDemoDiscsGlobalLevel)
{
    StartOnContent(std::string(TAVS_SOURCE_DIR) + "/content");
    Start(_levelman, "levels");
    auto* level = static_cast<ERLevel*>(EStorable::DynamicCast(_levelman.AddRef("Global"), &ERLevel::m_typeInfo));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetResId(), EResourceManager::CalcId("Global"));
    EXPECT_EQ(level->GetNumSkydomes(), 1);
    // The sky and the island's two pieces: the lamps are mid-lot posts.
    EXPECT_EQ(level->GetNumInstances(), 3);
    // The town hall and the hotel, by their building identifiers, and the
    // waving figure on its skeleton, then the three lamp posts.
    ASSERT_EQ(level->GetMidLotObjects().size(), 6u);
    for (std::size_t i = 3; i < 6; ++i)
        EXPECT_EQ(level->GetMidLotObjects()[i]->GetLowResModelId(), EResourceManager::CalcId("OUTDOORLAMP"));
    EXPECT_EQ(level->GetMidLotObjects()[0]->GetNbProgressionLevel(), 3u);
    EXPECT_EQ(level->GetMidLotObjects()[0]->GetStreamingPriority(), 2u);
    EXPECT_EQ(level->GetMidLotObjects()[1]->GetNbProgressionLevel(), 2u);
    EXPECT_EQ(level->GetMidLotObjects()[1]->GetStreamingPriority(), 5u);
    EXPECT_EQ(level->GetMidLotObjects()[2]->m_characterId, EResourceManager::CalcId("figureskeleton"));
    EXPECT_EQ(level->GetMidLotObjects()[2]->m_animationId, EResourceManager::CalcId("figure_wave"));
    EXPECT_EQ(level->GetMask(0)->GetByteCount(), 4u);
    _levelman.DelRef("Global", kDelRefDefault);
}

TEST_F(LevelManager, RefusesALevelWhoseListIsOverItsCapacity)
{
    using namespace levelfixture;
    Body body = LevelHead(38);
    body.U32(0).U32(0).U32(0).U32(0).U32(0).U32(51);
    std::vector<Group> groups = BaseGroups();
    groups.push_back({"ERLevel", 8, 1});
    const Bytes bad = LevelFile(Structure(groups, {body.Get()}, 0));
    StartOn(tavsdisc::Disc{{tavsdisc::Folder{"levels", {tavsdisc::Resource{tavsdisc::ResourceId("Bad"), bad}}}}, {}});
    Start(_levelman, "levels");
    EXPECT_EQ(_levelman.AddRef("Bad"), nullptr);
}

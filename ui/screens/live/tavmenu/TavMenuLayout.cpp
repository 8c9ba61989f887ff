#include "ui/screens/live/tavmenu/TavMenuLayout.h"

#include "engine/resource/EResourceManager.h"
#include "ui/screens/live/tavmenu/SMGrid1Base.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"

namespace UI
{

namespace
{

using stLevelLayout = LevelLayoutBase::stLevelLayout;

// Level-0 rows carry no picture and open nothing themselves.
stLevelLayout kLayoutLevel0[] = {
    {0, "sm1_needs", -1, -1},
    {0, "sm1_moodlets", -1, -1},
    {0, "sm1_wishes_and_opportunities", -1, -1},
    {0, "sm1_skills", -1, -1},
    {0, "sm1_career", -1, -1},
    {0, "sm1_relationships", -1, -1},
    {0, "sm1_tavology", -1, -1},
    {0, "sm1_rewards", -1, -1},
    {0, "sm1_Inventory", -1, -1},
    {0, "sm1_LifetimeHappiness", -1, -1},
};

stLevelLayout kLayoutLevel1Needs[] = {{0, "sm1_needs", 1, -1}};
stLevelLayout kLayoutLevel1Moodlets[] = {{0, "sm1_moodlets", 2, -1}};
stLevelLayout kLayoutLevel1WishesNOpportunities[] = {
    {0, "sm1_opportunities", 0, 1}, {0, "sm1_wishes", 0, 0}, {0, "CS1_LifetimeWish", 3, -1}};
stLevelLayout kLayoutLevel1Skills[] = {{0, "sm1_skills", 0, 2}};
stLevelLayout kLayoutLevel1Career[] = {{0, "sm1_details", 4, 20}, {0, "sm1_history", 0, 3}};
stLevelLayout kLayoutLevel1Relationships[] = {
    {0, "sm1_All", 0, 16}, {0, "sm1_Family", 0, 17}, {0, "sm1_Work", 0, 18}, {0, "sm1_Friend", 0, 19}};
stLevelLayout kLayoutLevel1Tavology[] = {{0, "sm1_age", 5, -1}, {0, "cs1_trait", 0, 5}};
stLevelLayout kLayoutLevel1Rewards[] = {{0, "sm1_Reward", 0, 6}, {0, "sm1_Wonders", 0, 7}};
stLevelLayout kLayoutLevel1Inventory[] = {{0, "sm1_All", 0, 11},
                                          {0, "sm1_book", 0, 12},
                                          {0, "sm1_fishing", 0, 13},
                                          {0, "sm1_meal", 0, 14},
                                          {0, "sm1_other", 0, 15}};
stLevelLayout kLayoutLevel1LifetimeHappiness[] = {{0, "sm1_LifetimeHappiness", 6, -1}};

struct Level1Table
{
    stLevelLayout* rows;
    const char* pictures[5];
};

const Level1Table kLevel1Tables[TavMenuLayout::kLevel0Count] = {
    {kLayoutLevel1Needs, {"SM_NEEDS"}},
    {kLayoutLevel1Moodlets, {"SM_MOODLETS"}},
    {kLayoutLevel1WishesNOpportunities, {"SM_WO_OPPORTUNITY", "SM_WO_WISHES", "SM_WO_LIFETIMEWISH"}},
    {kLayoutLevel1Skills, {"SM_SKILL_SKILLICON"}},
    {kLayoutLevel1Career, {"CAREER_DETAILS", "CAREER_HISTORY"}},
    {kLayoutLevel1Relationships, {"SM_INVENTORY_ALL", "SM_RELATIONSHIP_FAMILY", "CAREER_DETAILS", "SM_RELATIONSHIPS"}},
    {kLayoutLevel1Tavology, {"SM_TAVOLOGY_AGE", "SM_TAVOLOGY_TRAITS"}},
    {kLayoutLevel1Rewards, {"SM_REWARDS", "SM_LIFETIME_WONDER"}},
    {kLayoutLevel1Inventory,
     {"SM_INVENTORY_ALL", "SM_INVENTORY_BOOK", "SM_INVENTORY_FISHING", "SM_INVENTORY_MEAL", "SM_INVENTORY_OTHER"}},
    {kLayoutLevel1LifetimeHappiness, {"SM_HAPPINESS"}},
};

bool sLayoutsStarted = false;

} // namespace

void TavMenuLayout::StartupLayouts()
{
    if (sLayoutsStarted)
        return;
    sLayoutsStarted = true;
    for (unsigned int n = 0; n < kLevel0Count; ++n)
        for (unsigned int i = 0; i < kLevel1Counts[n]; ++i)
            kLevel1Tables[n].rows[i].iconId = EResourceManager::CalcId(kLevel1Tables[n].pictures[i], true);
}

TavMenuLayout::TavMenuLayout()
{
    StartupLayouts();
    GetTavMenuServices().HoldStreamingRadius(true);
    Init(0);
    SetCurrentTo(0, 0, 0);
}

TavMenuLayout::~TavMenuLayout()
{
    GetTavMenuServices().HoldStreamingRadius(false);
}

void TavMenuLayout::Init(unsigned int type)
{
    LevelLayoutBase::Init(type);
    mLevel0Count = kLevel0Count;
    mLevel0Rows = kLayoutLevel0;
    mLevel1Rows.clear();
    mLevel1Counts.clear();
    for (unsigned int n = 0; n < kLevel0Count; ++n)
    {
        mLevel1Rows.push_back(kLevel1Tables[n].rows);
        mLevel1Counts.push_back(kLevel1Counts[n]);
    }
    CalcMaxItemsLevel1();
}

Level2Base* TavMenuLayout::GetLevel2(stLevelLayout* row)
{
    if (!row)
        return nullptr;
    switch (row->menuType)
    {
    case kPanelGrid:
        return GetGrid1Level2(row);
    case kPanelNeeds:
        return &mNeeds;
    case kPanelMoodlets:
        return &mMoodlets;
    case kPanelTavologyAge:
        return &mTavologyAge;
    case kPanelLifetimeWish:
        return &mLifetimeWish;
    case kPanelLifetimeHappiness:
        return &mLifetimeHappiness;
    case kPanelCareer:
        return GetCareerLevel2(row);
    default:
        return nullptr;
    }
}

Level2Base* TavMenuLayout::GetGrid1Level2(stLevelLayout* row)
{
    if (!row)
        return nullptr;
    SMGrid1Base* grid = nullptr;
    switch (row->parameter)
    {
    case kGridWishes:
        grid = &mWishes;
        break;
    case kGridOpportunities:
        grid = &mOpportunities;
        break;
    case kGridSkills:
        grid = &mSkills;
        break;
    case kGridCareerHistory:
        grid = &mCareerHistory;
        break;
    case kGridTavologyTraits:
        grid = &mTavologyTraits;
        break;
    case kGridRewards:
        grid = &mRewards;
        break;
    case kGridWonders:
        grid = &mWonders;
        break;
    default:
        break;
    }
    if (grid)
        grid->SetSubMenuType(static_cast<unsigned int>(row->parameter));
    else if (row->parameter >= kGridInventoryFirst && row->parameter <= kGridInventoryLast)
    {
        mInventory.SetFilter(static_cast<unsigned int>(row->parameter));
        mInventory.SetSubMenuType(kInventorySubMenuType);
        grid = &mInventory;
    }
    else if (row->parameter >= kGridRelationshipsFirst && row->parameter <= kGridRelationshipsLast)
    {
        mRelationships.SetFilter(static_cast<unsigned int>(row->parameter));
        mRelationships.SetSubMenuType(kRelationshipsSubMenuType);
        grid = &mRelationships;
    }
    return grid;
}

Level2Base* TavMenuLayout::GetCareerLevel2(stLevelLayout* row)
{
    if (row && row->parameter == kGridCareerDetails)
        return &mCareerDetails;
    return nullptr;
}

} // namespace UI

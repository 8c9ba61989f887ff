// What the Tav menu lists: ten categories, the sub-entries of each and the
// panel each sub-entry opens. The layout owns one of every panel; a grid
// panel that serves several sub-entries is told which before it loads.
#pragma once

#include "ui/core/menus/LevelMenus.h"
#include "ui/screens/live/tavmenu/panels/SMCareerDetailsTarget.h"
#include "ui/screens/live/tavmenu/panels/SMCareerHistoryTarget.h"
#include "ui/screens/live/tavmenu/panels/SMInventoryTarget.h"
#include "ui/screens/live/tavmenu/panels/SMLifetimeHappinessTarget.h"
#include "ui/screens/live/tavmenu/panels/SMLifetimeWishTarget.h"
#include "ui/screens/live/tavmenu/panels/SMMoodletsTarget.h"
#include "ui/screens/live/tavmenu/panels/SMNeedsTarget.h"
#include "ui/screens/live/tavmenu/panels/SMOpportunityTarget.h"
#include "ui/screens/live/tavmenu/panels/SMRelationshipTarget.h"
#include "ui/screens/live/tavmenu/panels/SMRewardTarget.h"
#include "ui/screens/live/tavmenu/panels/SMSkillTarget.h"
#include "ui/screens/live/tavmenu/panels/SMTavologyTargets.h"
#include "ui/screens/live/tavmenu/panels/SMWishTarget.h"
#include "ui/screens/live/tavmenu/panels/SMWondersTarget.h"

namespace UI
{

class SMGrid1Base;

class TavMenuLayout : public LevelLayoutBase
{
public:
    static constexpr unsigned int kLevel0Count = 10;
    static constexpr unsigned int kLevel1Counts[kLevel0Count] = {1, 1, 3, 1, 2, 4, 2, 2, 5, 1};

    // Panel kinds of the sub-entries.
    enum ePanelKind : int
    {
        kPanelNone = -1,
        kPanelGrid = 0,
        kPanelNeeds = 1,
        kPanelMoodlets = 2,
        kPanelLifetimeWish = 3,
        kPanelCareer = 4,
        kPanelTavologyAge = 5,
        kPanelLifetimeHappiness = 6,
    };
    // Grid kinds of the grid sub-entries that this menu's own panels serve.
    enum eGridKind : int
    {
        kGridWishes = 0,
        kGridOpportunities = 1,
        kGridSkills = 2,
        kGridCareerHistory = 3,
        kGridTavologyTraits = 5,
        kGridRewards = 6,
        kGridWonders = 7,
        // The inventory's filters, everything to the rest.
        kGridInventoryFirst = 11,
        kGridInventoryLast = 15,
        // The relationships' filters, everyone to friends.
        kGridRelationshipsFirst = 16,
        kGridRelationshipsLast = 19,
        kGridCareerDetails = 20,
    };
    // The movie's sub-menu types of the panels that serve several filters.
    static constexpr unsigned int kInventorySubMenuType = 8;
    static constexpr unsigned int kRelationshipsSubMenuType = 4;

    // The panels are made, the world's streaming radius is cut and held,
    // and the first sub-entry becomes current.
    TavMenuLayout();
    ~TavMenuLayout() override;

    void Init(unsigned int type) override;
    Level2Base* GetLevel2(stLevelLayout* row) override;
    virtual Level2Base* GetGrid1Level2(stLevelLayout* row);
    virtual Level2Base* GetCareerLevel2(stLevelLayout* row);

    // The pictures of the sub-entries are named in the tables; their ids
    // are hashed once, before the first menu.
    static void StartupLayouts();

    SMNeedsTarget& GetNeeds() { return mNeeds; }
    SMMoodletsTarget& GetMoodlets() { return mMoodlets; }
    SMSkillTarget& GetSkills() { return mSkills; }
    SMOpportunityTarget& GetOpportunities() { return mOpportunities; }
    SMWondersTarget& GetWonders() { return mWonders; }
    SMRewardTarget& GetRewards() { return mRewards; }
    SMLifetimeWishTarget& GetLifetimeWish() { return mLifetimeWish; }
    SMWishTarget& GetWishes() { return mWishes; }
    SMLifetimeHappinessTarget& GetLifetimeHappiness() { return mLifetimeHappiness; }
    SMCareerHistoryTarget& GetCareerHistory() { return mCareerHistory; }
    SMCareerFullTimeDetailsTarget& GetCareerDetails() { return mCareerDetails; }
    SMTavologyAgeTarget& GetTavologyAge() { return mTavologyAge; }
    SMTavologyTraitsTarget& GetTavologyTraits() { return mTavologyTraits; }
    SMInventoryTarget& GetInventory() { return mInventory; }
    SMRelationshipTarget& GetRelationships() { return mRelationships; }

private:
    SMNeedsTarget mNeeds;
    SMMoodletsTarget mMoodlets;
    SMSkillTarget mSkills;
    SMOpportunityTarget mOpportunities;
    SMWondersTarget mWonders;
    SMRewardTarget mRewards;
    SMLifetimeWishTarget mLifetimeWish;
    SMWishTarget mWishes;
    SMLifetimeHappinessTarget mLifetimeHappiness;
    SMCareerHistoryTarget mCareerHistory;
    SMCareerFullTimeDetailsTarget mCareerDetails;
    SMTavologyAgeTarget mTavologyAge;
    SMTavologyTraitsTarget mTavologyTraits;
    SMInventoryTarget mInventory;
    SMRelationshipTarget mRelationships;
};

} // namespace UI

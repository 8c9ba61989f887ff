// The screens' constant tables: menu rows, category rows, icon lists, music
// lists and small records. Keys, counts and numbers are compiled in; every
// icon (and sound) is the resource id of its name, filled in once by
// Startup before the first screen is made, and never changed after. Each
// namespace is named after the screen class that reads its tables. The name
// tables shared with the simulation (socials, grades, lifetime rewards,
// notification types) live with it, in simulation/base/common.
#pragma once

#include "ui/core/menus/LevelMenus.h"

#include <array>
#include <cstddef>

namespace UITables
{

using Row = UI::LevelLayoutBase::stLevelLayout;

// Fills every icon id; later calls do nothing.
void Startup();
bool IsStarted();

struct PauseMenuRow
{
    unsigned int iconId;
    char titleKey[64];
    int menuType;
};

struct CreateAFamilyRow
{
    unsigned int iconId;
    char titleKey[64];
};

struct CategoryRow
{
    int index;
    unsigned int iconId;
    char titleKey[4096];
    int parts[3];
};

struct WonderRow
{
    unsigned int iconId;
    const char* nameKey;
    const char* descriptionKey;
    int index;
    const char* debugName;
    int cost;
};

struct IdAndIcon
{
    unsigned int number;
    unsigned int iconId;
};

struct HutObjectInfo
{
    int value;
    unsigned int word;
    unsigned int iconId;
    const char* titleKey;
    const char* movieName;
};

// A level-0 table chosen by a layout type; null and 0 rows for a type
// without one.
struct Level0Choice
{
    Row* rows;
    unsigned int count;
};

namespace ShoppingLayout
{
extern std::array<Row, 3> kLayoutLevel0Supermarket;
extern std::array<Row, 3> kLayoutLevel0Bookstore;
extern std::array<Row, 2> kLayoutLevel0Bookshelf;
extern std::array<Row, 2> kLayoutLevel0Fridge;
// 0 bookstore, 1 supermarket, 2 bookshelf, 3 fridge.
Level0Choice Level0ForType(unsigned int type);
} // namespace ShoppingLayout

namespace TavMenuLayout
{
inline constexpr unsigned int kTabs = 10;
extern std::array<Row, kTabs> kLayoutLevel0;
extern std::array<Row, 1> kLayoutLevel1Needs;
extern std::array<Row, 1> kLayoutLevel1Moodlets;
extern std::array<Row, 3> kLayoutLevel1WishesNOpportunities;
extern std::array<Row, 1> kLayoutLevel1Skills;
extern std::array<Row, 2> kLayoutLevel1Career;
extern std::array<Row, 4> kLayoutLevel1Relationships;
extern std::array<Row, 2> kLayoutLevel1Tavology;
extern std::array<Row, 2> kLayoutLevel1Rewards;
extern std::array<Row, 5> kLayoutLevel1Inventory;
extern std::array<Row, 1> kLayoutLevel1LifetimeHappiness;
// The level-1 table of each tab, in the tabs' order.
extern const Level0Choice kLevel1Tables[kTabs];
} // namespace TavMenuLayout

namespace CreateATavLayout
{
extern std::array<Row, 5> kLayoutLevel0_All;
extern std::array<Row, 3> kLayoutLevel0_Looks;
extern std::array<Row, 2> kLayoutLevel0_Clothes;
extern std::array<Row, 2> kLayoutLevel0_Wish;
extern std::array<Row, 2> kLayoutLevel0_Traits;
extern std::array<Row, 4> kLayoutLevel1Basics;
extern std::array<Row, 2> kLayoutLevel1Basics_Wish;
extern std::array<Row, 1> kLayoutLevel1Basics_Traits;
extern std::array<Row, 4> kLayoutLevel1Hair;
extern std::array<Row, 6> kLayoutLevel1Face;
extern std::array<Row, 5> kLayoutLevel1Clothes;
// 0 all, 1 looks, 2 clothes, 3 wish, 4 traits.
Level0Choice Level0ForType(unsigned int type);
} // namespace CreateATavLayout

// The pause menu's rows; the screen pairs each with its load and enter
// operations.
namespace PauseMenuTarget
{
extern std::array<PauseMenuRow, 6> kPauseMenuLayout;
} // namespace PauseMenuTarget

// The create-a-family rows; the screen pairs each with its enter and exit
// operations.
namespace CreateAFamilyTarget
{
extern std::array<CreateAFamilyRow, 3> kLevel0;
extern std::array<CreateAFamilyRow, 2> kLevel1Tav;
extern std::array<CreateAFamilyRow, 2> kLevel1AddTav;
// The marker over the selected Tav and the light it is drawn in.
extern unsigned int kMarkerModelId;
inline constexpr float kMarkerLightDirection[3] = {0.5773f, 0.5773f, -0.5773f};
} // namespace CreateAFamilyTarget

// Create-a-Tav's category rows (the three part numbers are the screens').
namespace CSClothTarget
{
extern std::array<CategoryRow, 10> kClothCat;
extern std::array<CategoryRow, 3> kMakeUpCat;
extern std::array<CategoryRow, 4> kTattooCat;
extern std::array<CategoryRow, 1> kHairCat;
extern std::array<CategoryRow, 1> kEyebrowsCat;
extern std::array<CategoryRow, 1> kBeardCat;
} // namespace CSClothTarget

namespace CSFaceTarget
{
extern std::array<CategoryRow, 2> kEyesCat;
extern unsigned int s_colorShaderIds[8];
} // namespace CSFaceTarget

namespace CSHairColorTarget
{
extern unsigned int s_colorShaderIds[8];
} // namespace CSHairColorTarget

// Music lists: one of each is picked when its screen opens.
namespace TownViewTarget
{
extern unsigned int kSampleMusics[1];
}
namespace CareerActionTarget
{
extern unsigned int kSampleMusics[2];
}
namespace ShoppingTarget
{
extern unsigned int kSampleMusicsBookStore[1];
extern unsigned int kSampleMusicsSupermarket[2];
} // namespace ShoppingTarget
namespace BuildBuyTarget
{
extern unsigned int kSampleMusics[2];
}
namespace TavMenu
{
extern unsigned int kSampleMusics[2];
}

namespace SMWondersTarget
{
extern WonderRow kLayoutWonders[8];
}

namespace NeedTable
{
extern std::array<IdAndIcon, 7> kNeedData;
}

namespace TownViewTable
{
extern std::array<IdAndIcon, 7> kFlagTypeInfo;
}

// The huts' entry of the build/buy level 0.
extern HutObjectInfo BABObjectInfoForHutObjects;

} // namespace UITables

// The lifetime wish panel of a tav who has chosen no lifetime wish.
#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/screens/live/tavmenu/panels/SMLifetimeWishTarget.h"

namespace
{

using namespace tavmenutest;

// Loads the lifetime wish panel for a selected tav without such a wish and checks that name,
// reward, money and percentage are empty, the description holds the no-wishes text, and the icon
// is the blank picture until OnExit removes it, after which the lookup gives 0.
TEST_F(TavMenuTest, WithoutALifetimeWishOnlyTheNoWishTextShows)
{
    Select();
    UI::SMLifetimeWishTarget panel;
    panel.OnLoad();
    EXPECT_FALSE(panel.HasLifetimeWish());
    for (const char* name : {"SM1_lifetimeWishesName", "SM1_lifetimeWishesReward", "SM1_lifetimeWishesMoney",
                             "SM1_lifetimeWishesPercentage"})
        EXPECT_EQ(Narrow(panel.GetText(name)), "") << name;
    EXPECT_EQ(Narrow(*movie.Fetch("getloc:SM1_lifetimeWishesDescription")), "<Tav_Menu_No_Wishes>");
    EXPECT_EQ(Picture(UI::SMLifetimeWishTarget::kIconName), UIObjectBase::get_blank_shader_id());
    panel.OnExit();
    EXPECT_EQ(Picture(UI::SMLifetimeWishTarget::kIconName), 0u);
}

} // namespace

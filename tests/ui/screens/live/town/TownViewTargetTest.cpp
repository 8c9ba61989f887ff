// The town map and its lot window against a scripted game: the entry map's
// first purchase, a move (sell, cancel, sell again, buy), the camera's pan
// and zoom, what leaving puts back, and the flag choices of the in-game map.
#include "tests/ui/screens/live/town/TownMapFixture.h"
#include "tests/ui/screens/system/SmallTown.h"

#include <algorithm>

namespace
{

using namespace towntest;
using UI::TownViewTarget;

// A buildable bare lot (1), a buildable lot with a shell (2), a park (3), a
// lot the player may not edit (4) and one out of town (54).
class EntryMap : public TownMap
{
protected:
    // The prices set who can afford what: lot 1 costs its terrain, 5000, while lot 2 costs 6000,
    // its terrain of 2000 plus 3000 and 1000 for the house. The tests choose funds just around
    // these sums, so a change here shifts their outcomes.
    EntryMap()
    {
        bare = Add({1, 0, 0, 20, 20});
        lots[0]->SetTerrainPrice(5000);
        shelled = Add({2, 40, 0, 60, 20, false, false, true});
        shelled->SetTerrainPrice(2000);
        Add({3, 80, 0, 100, 20, true, false, false, false, 0, false});
        Add({4, 0, 40, 20, 60, false, false, false, false, 0, false});
        Add({54, 300, 300, 320, 320});
        // The household starts on a lot the map doesn't offer, so a purchase shows up as a change
        // of the player's lot.
        layout.SetPlayerLogicalLot(4);
    }
    // The flag of a lot id, by its flag id.
    std::string FlagOf(int lotId) { return "flag_" + std::to_string(view->GetList().GetNodeByLotID(lotId)->flagId); }

    LogicalLot* bare = nullptr;
    LogicalLot* shelled = nullptr;
};

TEST_F(EntryMap, FlagsForTheBuildableLotsAndAPurchaseMovesTheHouseholdIn)
{
    TownViewTarget& map = Open(UI::eTVM_EntryMap);
    std::vector<int> flagged = FlagLots();
    // Flags are numbered by screen position, which doesn't matter here, so the lots are sorted
    // before comparing.
    std::sort(flagged.begin(), flagged.end());
    EXPECT_EQ(flagged, (std::vector<int>{1, 2})) << "no park, no lot closed to the player, nothing out of town";
    EXPECT_EQ(map.GetList().GetNodeByLotID(1)->type, UI::eTVFT_LotNoShell);
    EXPECT_EQ(map.GetList().GetNodeByLotID(2)->type, UI::eTVFT_LotEmptyShell);
    EXPECT_FALSE(map.IsStranded());
    EXPECT_EQ(game.enabled.front(), std::make_pair(TownViewTarget::kPauseMenuTarget, false));

    // On the entry map a flag leads to the lot window; the in-game map centres the camera and
    // shows the pie menu instead.
    Choose(FlagOf(1).c_str());
    EXPECT_EQ(map.GetStatus().state, UI::eTVS_LotWindow);
    EXPECT_EQ(map.GetWindow().GetCurrentState(), UI::eTVWS_EntryBuy);
    EXPECT_EQ(map.GetWindow().GetStatus().windowType, UI::TVWindowTarget::kEmptyLot);
    EXPECT_EQ(*movie.Read("TVW_terrainEnoughMoney"), "1");
    EXPECT_EQ(*movie.Read("TVW_furnishedEnoughMoney"), "1") << "a bare lot has no furnished price";

    // Pressing the option only asks. Money, house number and player lot change once the question
    // is answered with 0, "yes".
    ChooseInWindow("choice_0");
    ASSERT_EQ(game.windows, (std::vector<std::string>{"TV1_SureToBuy_FirstBuy"}));
    game.Answer(0);
    // 20000 at the start less 5000 for the terrain.
    EXPECT_EQ(family.GetFunds(), 15000);
    EXPECT_EQ(family.GetHouseNumber(), 1);
    EXPECT_EQ(layout.GetPlayerLogicalLotId(), 1);
    EXPECT_EQ(family.copies, 0);
    EXPECT_EQ(family.moodlets, (std::vector<std::pair<int, int>>{{189, 102}, {77, 102}}))
        << "tired from moving off the old lot, and a fresh start on a bare one";
    EXPECT_EQ(map.GetWindow().GetCurrentState(), UI::eTVWS_Bought);

    // The map sees the purchase on its next frame and asks to save.
    map.Update();
    // The window only records the purchase in its own state; it is the map's Update that notices
    // Bought and starts leaving. ToExit stays false until the save question has its answer.
    EXPECT_EQ(map.GetStatus().state, UI::eTVS_Leaving);
    ASSERT_EQ(game.windows.back(), "ngc_yesno_savebeforemakexit_body");
    EXPECT_FALSE(map.ToExit());
    game.Answer(1);
    EXPECT_TRUE(map.ToExit()) << "\"no\" simply closes the view";
}

TEST_F(EntryMap, TooLittleMoneyChangesNothingAndTheWindowStaysWithTheReason)
{
    // Enough for the bare lot, not for the house on lot 2 (6000).
    family.SetFunds(5500, nullptr);
    // Not stranded, because one affordable lot is enough: 5500 covers the 5000 of lot 1.
    TownViewTarget& map = Open(UI::eTVM_EntryMap);
    ASSERT_FALSE(map.IsStranded());
    Choose(FlagOf(2).c_str());
    // The window compares each price by itself: 6000 for the house is more than 5500, the
    // terrain's 2000 is not.
    EXPECT_EQ(*movie.Read("TVW_unfurnishedEnoughMoney"), "0");
    EXPECT_EQ(*movie.Read("TVW_terrainEnoughMoney"), "1");
    ChooseInWindow("choice_0");
    // The funds are checked after the "yes", so a refusal has to leave everything as it was,
    // including the lot, which must not be reset before the payment is certain.
    game.Answer(0);
    EXPECT_EQ(family.GetFunds(), 5500);
    EXPECT_EQ(family.GetHouseNumber(), 0);
    EXPECT_EQ(layout.GetPlayerLogicalLotId(), 4);
    EXPECT_TRUE(family.moodlets.empty());
    EXPECT_TRUE(game.resets.empty()) << "the lot was not reset";
    EXPECT_EQ(game.sounds, (std::vector<std::string>{"UI_OUT_OF_BOUNDS"}));
    EXPECT_EQ(map.GetWindow().GetCurrentState(), UI::eTVWS_EntryBuy) << "no state 8: the view does not end";
    EXPECT_EQ(game.windows.back(), "TVW_notEnoughMoney");
    map.Update();
    EXPECT_EQ(map.GetStatus().state, UI::eTVS_LotWindow);

    // "no" leaves the window open; the cancel closes it back to the map.
    ChooseInWindow("choice_0");
    game.Answer(1);
    // Answers go to the waiting windows in the order they opened: the first one closes the money
    // message left from the refused purchase, the second says "no" to the new question.
    game.Answer(1);
    EXPECT_EQ(map.GetWindow().GetCurrentState(), UI::eTVWS_EntryBuy);
    // A cancelled window, too, is only noticed by the map on its next Update.
    ChooseInWindow("-1");
    map.Update();
    EXPECT_EQ(map.GetStatus().state, UI::eTVS_ChoosingFlag);
}

TEST_F(EntryMap, BackIsIgnoredAndFreeItemsCostNothing)
{
    TownViewTarget& map = Open(UI::eTVM_EntryMap);
    // The household has no home yet, so backing out is not accepted here, while the same choice is
    // valid on the moving map.
    Choose("-1");
    EXPECT_NE(map.GetStatus().state, UI::eTVS_Leaving);
    EXPECT_FALSE(map.ToExit());

    game.freeItems = true;
    family.SetFunds(10, nullptr);
    Choose(FlagOf(2).c_str());
    EXPECT_EQ(map.GetWindow().GetStatus().windowType, UI::TVWindowTarget::kHouseToBuy);
    EXPECT_EQ(*movie.Read("TVW_unfurnishedEnoughMoney"), "1");
    // Free items don't lower the price shown, 6000; they make it count as affordable and skip the
    // payment, which is why the funds stay at 10.
    EXPECT_EQ(map.GetWindow().GetUnfurnishedPriceValue(), 2000 + 3000 + 1000);
    ChooseInWindow("choice_0");
    game.Answer(0);
    EXPECT_EQ(family.GetFunds(), 10);
    EXPECT_EQ(family.GetHouseNumber(), 2);
    EXPECT_EQ(game.resets.front(), false) << "bought unfurnished: the lot is reset without its furniture";
    EXPECT_EQ(family.moodlets.back(), std::make_pair(128, 102));
}

TEST_F(EntryMap, WithNothingAffordableItSaysSoAndOffersTheFrontEnd)
{
    // The shelled lot's terrain alone would be paid, not its house
    // (2000 + 3000 + 1000); the bare lot costs 5000.
    family.SetFunds(4999, nullptr);
    TownViewTarget& map = Open(UI::eTVM_EntryMap);
    // Being stranded is decided while the map opens, before any flag is chosen.
    EXPECT_TRUE(map.IsStranded());
    ASSERT_EQ(game.windows, (std::vector<std::string>{"TV1_noLotAffordable"}));
    game.Answer(0);
    EXPECT_EQ(game.quitToFrontEnd, 1);
    EXPECT_TRUE(map.ToExit());
}

TEST_F(TownMap, AnEntryMapWithoutAFlagSaysSo)
{
    // The only lot is closed to the player, so no flag is made. That is reported with its own
    // message, apart from the case where lots exist but cost too much.
    Add({1, 0, 0, 10, 10, true, false, false, false, 0, false});
    TownViewTarget& map = Open(UI::eTVM_EntryMap);
    EXPECT_EQ(map.GetList().Size(), 0u);
    EXPECT_TRUE(map.IsStranded());
    EXPECT_EQ(game.windows, (std::vector<std::string>{"TV1_noLotToBuy"}));
}

// The household lives on lot 1 (a furnished shell); lot 2 is for sale.
class Moving : public TownMap
{
protected:
    // Both lots have a shell, so each can be sold or bought furnished or unfurnished. The house
    // number and the player's lot must agree on lot 1, the home being sold.
    Moving()
    {
        home = Add({1, 0, 0, 20, 20, false, false, true});
        home->SetTerrainPrice(4000);
        other = Add({2, 40, 0, 60, 20, false, false, true});
        other->SetTerrainPrice(1000);
        layout.SetPlayerLogicalLot(1);
        family.SetHouseNumber(1);
    }
    // Opens the sell window from the map and presses an option: choice_0 sells unfurnished,
    // choice_1 furnished, -1 cancels. The final Update lets the map act on the result. A failing
    // ASSERT here leaves only this helper, and the calling test runs on.
    void Sell(const char* option)
    {
        Choose("moving_0");
        ASSERT_EQ(view->GetWindow().GetCurrentState(), UI::eTVWS_Sell);
        ChooseInWindow(option);
        view->Update();
    }

    LogicalLot* home = nullptr;
    LogicalLot* other = nullptr;
};

TEST_F(Moving, SellingFurnishedAddsTheCurrentValueAndACancelGivesTheFundsBack)
{
    TownViewTarget& map = Open(UI::eTVM_InGameMap);
    // Under this filter the home lot still has a node, only an invisible one, so looking it up by
    // lot id works.
    Choose("filter_1");
    ASSERT_EQ(map.GetList().GetNodeByLotID(1)->visible, false) << "hidden home flag under another filter";
    Sell("choice_1");
    EXPECT_EQ(family.GetFunds(), 20000 + home->ComputeCurrentValue());
    EXPECT_TRUE(map.IsMovingMapMode());
    // The Tav's flag belongs to no lot and is listed with lot id 0.
    EXPECT_EQ(FlagLots(), (std::vector<int>{2, 0})) << "the lot for sale and the Tav; the home lot is not offered";

    // Cancelling the moving map restores the funds the view opened with.
    Choose("-1");
    EXPECT_EQ(family.GetFunds(), 20000);
    EXPECT_TRUE(map.IsInGameMapMode());

    // Selling again after the cancel yields the same funds.
    Sell("choice_1");
    EXPECT_EQ(family.GetFunds(), 20000 + home->ComputeCurrentValue());
}

TEST_F(Moving, SellingUnfurnishedCopiesTheFurnitureOnlyWhenThePurchaseGoesThrough)
{
    TownViewTarget& map = Open(UI::eTVM_InGameMap);
    Sell("choice_0");
    // 27700: 20000 at the start, 3000 for the recipe without the shell, 700 for the shell and 4000
    // for the terrain.
    const int afterSale = 20000 + 3000 + 700 + 4000;
    ASSERT_EQ(family.GetFunds(), afterSale) << "recipe without the shell, the shell's value, the terrain";
    ASSERT_TRUE(map.IsMovingMapMode());

    // Flag 0 of the moving map is lot 2, the only lot for sale.
    Choose("flag_0");
    ASSERT_EQ(map.GetWindow().GetCurrentState(), UI::eTVWS_MovingBuy);
    // Furnished: terrain + furnished recipe with the shell.
    const int price = 1000 + 8000 + 1000;
    EXPECT_EQ(map.GetWindow().GetFurnishedPriceValue(), price);

    // The member choice keeps the buy prices, which are what is paid.
    ChooseInWindow("choice_1");
    // Answering 1 turns the question down for now but leaves the window open, so members can still
    // be chosen before the purchase is confirmed by lvl1_menuDone.
    game.Answer(1);
    ChooseInWindow("lvl0_selectTav_0");
    EXPECT_EQ(map.GetWindow().GetFurnishedPriceValue(), price);
    EXPECT_EQ(*movie.Read("TVW_furnishedEnoughMoney"), "1");
    ChooseInWindow("lvl1_menuDone");
    ASSERT_EQ(game.windows.back(), "TV1_SureToBuy");

    // One short of the 10000 asked. The window had already found the money sufficient, so this
    // shows that the funds are compared again when the purchase is made.
    family.SetFunds(price - 1, nullptr);
    game.Answer(0);
    // The furniture is copied after the payment. Copying it earlier would leave a copy in the
    // inventory for every refused attempt.
    EXPECT_EQ(family.copies, 0) << "refused: nothing went into the inventory";
    EXPECT_EQ(family.GetHouseNumber(), 1);

    family.SetFunds(afterSale, nullptr);
    ChooseInWindow("lvl1_menuDone");
    // This answer closes the money message of the refused attempt; the next one says "yes" to the
    // purchase.
    game.Answer(1);
    game.Answer(0);
    EXPECT_EQ(family.copies, 1);
    // 27700 - 10000 leaves 17700, so the sale and the purchase are each counted once despite the
    // refused attempt.
    EXPECT_EQ(family.GetFunds(), afterSale - price);
    EXPECT_EQ(family.GetHouseNumber(), 2);
    // A single entry: the refused attempt reset nothing.
    EXPECT_EQ(game.resets, (std::vector<bool>{true})) << "the old lot back to its default content";
    map.Update();
    EXPECT_TRUE(map.ToExit()) << "out of the in-game map no save is asked";
}

TEST_F(Moving, ACancelledSaleRestoresTheFundsAndReturnsToTheMap)
{
    TownViewTarget& map = Open(UI::eTVM_InGameMap);
    // The funds are changed after the view opened, so the 20000 expected below must be the sum
    // remembered at opening, not the one held just before the sale.
    family.SetFunds(12345, nullptr);
    Sell("-1");
    EXPECT_EQ(family.GetFunds(), 20000);
    EXPECT_EQ(map.GetStatus().state, UI::eTVS_ChoosingFlag);
    EXPECT_TRUE(map.IsInGameMapMode());
}

// ---------------------------------------------------------------------------
// Camera

TEST_F(TownMap, TheMapCameraAndWhatLeavingPutsBack)
{
    // One lot away from the centre is enough: its flag is what the panning below has to move
    // without renumbering.
    Add({1, 100, 100, 120, 120, true, false, false, false, 0, false, false, 3});
    layout.SetPlayerLogicalLot(1);
    TownViewTarget& map = Open(UI::eTVM_InGameMap);
    EXPECT_TRUE(game.fogDisabled);
    EXPECT_EQ(game.fog, 0);
    EXPECT_TRUE(game.weatherOverride);
    EXPECT_TRUE(game.weatherSuspended);
    EXPECT_TRUE(game.lightingOverride);
    EXPECT_EQ(game.mode, TownViewTarget::kTownMapCameraMode);
    // The view's own limits differ from the game's on purpose: 150 lies above the old maximum zoom
    // of 80, so limits that were not put back would be noticed at the end.
    EXPECT_EQ(game.limits.minZoom, 150.0f);
    EXPECT_EQ(game.limits.maxTilt, 45.0f);
    EXPECT_EQ(game.pose.target.x, 256.0f) << "the centre of the world";
    // The camera looks down from 300 above its target, the same number as the zoom.
    EXPECT_EQ(game.pose.eye.z, game.pose.target.z + 300.0f);
    EXPECT_EQ(game.zoom, 300.0f);

    // With Z held the stick zooms and does not pan.
    const EVec3 before = map.GetCamera().target;
    // The stick's values are horizontal, vertical and whether Z is held. Only the vertical one
    // zooms: 200 per second for a frame of 0.1 at full tilt takes 300 to 280, and the 0.5 sideways
    // has no effect.
    game.stick = {0.5f, 1.0f, true};
    map.Update();
    EXPECT_FLOAT_EQ(game.zoom, 300.0f - 200.0f * 1.0f * 0.1f);
    EXPECT_EQ(map.GetCamera().target.x, before.x);
    EXPECT_EQ(map.GetCamera().target.y, before.y);
    // Without it the stick pans: horizontal moves y back, vertical moves x on.
    game.stick = {0.5f, 1.0f, false};
    map.Update();
    // Half tilt sideways takes 10 off y, full tilt upward adds 20 to x. The eye moves along with
    // the target, so the view stays straight down.
    EXPECT_FLOAT_EQ(map.GetCamera().target.y, before.y - 200.0f * 0.5f * 0.1f);
    EXPECT_FLOAT_EQ(map.GetCamera().target.x, before.x + 200.0f * 1.0f * 0.1f);
    EXPECT_FLOAT_EQ(map.GetCamera().eye.x, map.GetCamera().target.x);
    // The flags moved on the screen but kept their ids.
    EXPECT_EQ(map.GetList().GetNodeByLotID(1)->flagId, 0u);

    map.SetFlagToQuitTownView();
    // Destroying the view is what restores fog, weather, lighting, limits, zoom and camera mode.
    // The reference map must not be used after this.
    view.reset();
    EXPECT_FALSE(game.fogDisabled);
    EXPECT_EQ(game.fog, 3);
    EXPECT_FALSE(game.weatherOverride);
    EXPECT_FALSE(game.weatherSuspended);
    EXPECT_FALSE(game.lightingOverride);
    EXPECT_EQ(game.limits.minZoom, 10.0f);
    EXPECT_EQ(game.limits.maxZoom, 80.0f);
    EXPECT_EQ(game.limits.minTilt, 20.0f);
    EXPECT_EQ(game.limits.maxTilt, 60.0f);
    EXPECT_EQ(game.zoom, 40.0f);
    EXPECT_EQ(game.mode, 1);
}

TEST_F(TownMap, WithoutACameraNoFlagsAndNothingToRestoreButTheWeather)
{
    Add({1, 0, 0, 10, 10});
    // Without a camera no flag can be placed on the screen, so even a lot that could be bought
    // gets none.
    game.camera = false;
    TownViewTarget& map = Open(UI::eTVM_EntryMap);
    EXPECT_EQ(map.GetList().Size(), 0u);
    EXPECT_TRUE(game.weatherSuspended);
    view.reset();
    EXPECT_FALSE(game.weatherSuspended);
    // The mode was not switched on opening, so it is still the game's own.
    EXPECT_EQ(game.mode, 1);
}

// ---------------------------------------------------------------------------
// In-game map

TEST_F(TownMap, FiltersRebuildOnlyOnAChangeAndAFlagLeadsToTheTrip)
{
    Add({1, 0, 0, 20, 20});
    Add({2, 100, 0, 120, 20, true, false, false, false, 0, false, false, 3});
    Add({3, 200, 0, 220, 20, true, true});
    // Public like lot 2 but with 0 as its kind, so it is no venue and must stay out of the four
    // flags counted below.
    Add({4, 300, 0, 320, 20, true, false, false, false, 0, false, false, 0});
    layout.SetPlayerLogicalLot(1);
    // Opens with filter 2 already active and with 7 as the vehicle, which comes back when the
    // destination is chosen.
    TownViewTarget& map = Open(UI::eTVM_InGameMap, 2, 7);
    EXPECT_TRUE(map.IsFromOrvik());
    // Filter 2: the venues (a public lot of a venue kind, a rabbit hole),
    // the hidden home flag and the Tav.
    EXPECT_EQ(map.GetList().Size(), 4u);
    // Reading the movie's commands also empties them, so what is read next comes from the next
    // choice alone.
    Movie();
    Choose("filter_2");
    EXPECT_TRUE(Movie().empty()) << "the same filter rebuilds nothing";
    Choose("filter_7");
    // A filter number past the last is limited to filter 3.
    EXPECT_EQ(map.GetStatus().filter, 3u);
    // The old flags are taken off the movie before new ones are made, as the new ids start at 0
    // again and would clash with them.
    EXPECT_EQ(Movie().front(), "call Engine_removeFlags_Flash _root.TV1 0");
    Choose("filter_0");
    ASSERT_TRUE(map.GetList().GetNodeByLotID(1)->visible);

    // A flag: the camera centres on it, then the pie menu shows.
    Choose(("flag_" + std::to_string(map.GetList().GetNodeByLotID(1)->flagId)).c_str());
    EXPECT_EQ(map.GetStatus().state, UI::eTVS_AutoCenter);
    // Lot 1 spans 0 to 20, so its centre is 10.
    EXPECT_EQ(map.GetAutoCenterTarget().x, 10.0f);
    // The camera glides over several frames. The limit of 100 turns a glide that never ends into a
    // failed check instead of a hanging test.
    for (int i = 0; i < 100 && map.GetStatus().state == UI::eTVS_AutoCenter; ++i)
        map.Update();
    EXPECT_EQ(map.GetStatus().state, UI::eTVS_PieMenu);
    EXPECT_EQ(map.GetCamera().eye.x, 10.0f);

    // Option 5 is option 1: the car is prepared and the destination kept for
    // the tree, but no trip starts.
    Choose("pieMenu_5");
    EXPECT_EQ(game.vehicles, (std::vector<short>{7}));
    EXPECT_TRUE(game.trips.empty());
    EXPECT_EQ(game.destination.x, 10.0f);
    EXPECT_EQ(game.dialogCode, 1);
    // Closing with a destination gives code 1 and cancels nothing; a map closed without one gives
    // code 0 and cancels the trip.
    EXPECT_FALSE(game.tripCancelled);
    EXPECT_TRUE(map.ToExit());
}

TEST_F(TownMap, TheTavGoingToWorkClosesItsMapButNeverTheEntryMap)
{
    Add({1, 0, 0, 20, 20});
    TownViewTarget& entry = Open(UI::eTVM_EntryMap);
    EXPECT_EQ(TownViewTarget::Existing(), &entry);
    // The household still has to buy a home, so the entry map ignores the call even for its own
    // Tav.
    TownViewTarget::LeaveTownView(&tav);
    EXPECT_FALSE(entry.ToExit());
    Neighbor other;
    TownViewTarget& map = Open(UI::eTVM_InGameMap, 1, 0);
    // The view compares the Tav it was opened for with the one passed in, so somebody else's work
    // leaves it open.
    TownViewTarget::LeaveTownView(&other);
    EXPECT_FALSE(map.ToExit()) << "another Tav's work";
    TownViewTarget::LeaveTownView(&tav);
    EXPECT_TRUE(map.ToExit());
    EXPECT_TRUE(game.tripCancelled);
    EXPECT_EQ(game.dialogCode, 0);
    view.reset();
    EXPECT_EQ(TownViewTarget::Existing(), nullptr);
}

TEST_F(TownMap, FriendsAndOpportunitiesUnderTheirFilters)
{
    Add({1, 0, 0, 20, 20})->SetName("Home");
    Add({2, 40, 0, 60, 20})->SetName("Cove");
    Add({54, 100, 100, 120, 120});
    layout.SetPlayerLogicalLot(1);
    Neighbor ann;
    Neighbor bo;
    // Ann appears twice, once in town and once on lot 54, so the lot and not the person decides
    // whether a flag is made.
    game.friends = {{&ann, 2}, {&bo, 2}, {&ann, 54}};
    // Each entry holds a target and then its kind. Kind 3 reads the target as a lot id, so the
    // first entry points at lot 2. The others fail in one way each: target 0, kind 7, and target
    // 77 under kind 1.
    game.opportunities = {{nullptr, 2, 3}, {nullptr, 0, 3}, {nullptr, 2, 7}, {nullptr, 77, 1}};
    TownViewTarget& map = Open(UI::eTVM_InGameMap);

    Choose("filter_1");
    // Counted by walking the list, since a lookup by lot id gives back one node even when two
    // flags stand on the lot.
    int friendFlags = 0;
    for (auto at = map.GetList().Begin(); at != map.GetList().End(); ++at)
        friendFlags += (*at)->type == UI::eTVFT_Friend ? 1 : 0;
    EXPECT_EQ(friendFlags, 2) << "two friends on one lot give two flags; none out of town";
    const unsigned int id = map.GetList().GetNodeByLotID(2)->flagId;
    // The text has the lot's name on the first line and the friend's on the second.
    EXPECT_EQ(*movie.Fetch(("getloc:TV1_flagInfo_" + std::to_string(id)).c_str()), u"Cove\nMoss");

    // Under filter 0 only the lot-id opportunity makes a flag: GUID 0, an
    // unknown kind and a person who is not spawned make none.
    Choose("filter_0");
    const UI::TownViewNodePtr target = map.GetList().GetNodeByLotID(2);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->type, UI::eTVFT_Opportunity);
    EXPECT_EQ(map.GetList().Size(), 3u) << "home, the opportunity and the Tav";
}

TEST_F(TownMap, ATiedDownTavIsCentredButGetsNoPieMenu)
{
    Add({1, 0, 0, 20, 20});
    layout.SetPlayerLogicalLot(1);
    // The Tav can't travel now, so the map must not go on to the menu that would offer the trip.
    game.tiedDown = true;
    TownViewTarget& map = Open(UI::eTVM_InGameMap);
    Choose("filter_0");
    Choose("flag_0");
    // As many frames as the trip test allows for the whole glide, so the state is checked after
    // the camera has had time to arrive.
    for (int i = 0; i < 100; ++i)
        map.Update();
    EXPECT_EQ(map.GetStatus().state, UI::eTVS_AutoCenter);
}

TEST_F(TownMap, MovieNamesOfTheFlagsAndFilters)
{
    Add({1, 0, 0, 20, 20});
    layout.SetPlayerLogicalLot(1);
    Open(UI::eTVM_InGameMap);
    Choose("filter_0");
    EXPECT_EQ(*movie.Read("TV1_exists"), "loaded");
    // The movie gets the types as plain numbers: 4 is both the type of filter 0 and that of the
    // home flag, 5 the type of filter 1.
    EXPECT_EQ(*movie.Read("TV1_flagType_0"), "4");
    EXPECT_EQ(*movie.Read("TV1_filterType_1"), "5");
    // The home flag shows a fixed text, not the name of the lot.
    EXPECT_EQ(*movie.Fetch("getloc:TV1_flagInfo_0"), u"TV1_tavHouse");
    EXPECT_EQ(*movie.Fetch("getloc:TV1_tutorial"), u"TV1_TutorialInGameMap");
    EXPECT_EQ(*movie.Read("TV1_filter_selected"), "0");
    // A flag id no flag carries is not a name the map answers.
    EXPECT_EQ(movie.Read("TV1_flagType_9").value_or(""), "");
}

} // namespace

namespace
{

// The member choice of a move: every member of the household is offered,
// and a child may neither stay nor leave without an adult.
class MemberChoice : public Moving
{
protected:
    // Age decides who counts as an adult: 5000 days makes the first member one, 0 days leaves the
    // second a child.
    MemberChoice()
    {
        for (int i = 0; i < 2; ++i)
        {
            people.Hold(i);
            family.AddMember(100 + i);
        }
        people.records[0]->SetNeighborPersonData(Neighbor::kAgeInDays, 5000);
        people.records[1]->SetNeighborPersonData(Neighbor::kAgeInDays, 0);
    }

    systemscreens::SmallTownOf<2> people;
};

// The toggles are pressed in order before the choice is confirmed; window is the one message that
// must follow.
struct ChoiceCase
{
    const char* name;
    std::vector<const char*> toggles;
    const char* window;
};

// MemberChoice already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MemberChoices : public MemberChoice, public testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(MemberChoices, AChildIsNeverLeftWithoutAnAdult)
{
    TownViewTarget& map = Open(UI::eTVM_InGameMap);
    Sell("choice_1");
    Choose("flag_0");
    ASSERT_EQ(map.GetWindow().GetCandidates().size(), 2u);
    EXPECT_EQ(*movie.Read("TVW_totalTavs"), "2");
    for (const char* toggle : GetParam().toggles)
        ChooseInWindow(toggle);
    // Drops the windows opened by the sale, so the comparison below also proves that confirming
    // opens exactly one.
    game.windows.clear();
    ChooseInWindow("lvl1_menuDone");
    EXPECT_EQ(game.windows, (std::vector<std::string>{GetParam().window}));
}

// A toggle marks who moves, and with nobody marked all move. So choosing only the adult fails just
// like choosing only the child: the first leaves the child behind alone, the second sends it off
// alone. Pressing the same toggle twice returns to nobody marked and is accepted.
INSTANTIATE_TEST_SUITE_P(
    TownMap, MemberChoices,
    testing::Values(ChoiceCase{"NobodyChosen", {}, "TV1_SureToBuy_FirstBuy"},
                    ChoiceCase{"BothChosen", {"lvl0_selectTav_0", "lvl0_selectTav_1"}, "TV1_SureToBuy_FirstBuy"},
                    ChoiceCase{"TheChildAlone", {"lvl0_selectTav_1"}, "TVW_needAdult"},
                    ChoiceCase{"TheAdultLeavesTheChild", {"lvl0_selectTav_0"}, "TVW_needAdult"},
                    ChoiceCase{
                        "ChosenAndTakenBack", {"lvl0_selectTav_0", "lvl0_selectTav_0"}, "TV1_SureToBuy_FirstBuy"}),
    [](const testing::TestParamInfo<ChoiceCase>& row) { return std::string(row.param.name); });

// Two adults and a child: the chosen move, the others stay behind, and the
// Tav the player plays never stays.
class PartialMove : public Moving
{
protected:
    // With two adults, one can stay behind while the other takes the child along, a split that the
    // household of MemberChoice doesn't allow.
    PartialMove()
    {
        for (int i = 0; i < 3; ++i)
        {
            people.Hold(i);
            family.AddMember(100 + i);
            people.records[i]->SetFamily(&family);
        }
        people.records[0]->SetNeighborPersonData(Neighbor::kAgeInDays, 5000);
        people.records[1]->SetNeighborPersonData(Neighbor::kAgeInDays, 5000);
        people.records[2]->SetNeighborPersonData(Neighbor::kAgeInDays, 0);
    }

    systemscreens::SmallTownOf<3> people;
};

TEST_F(PartialMove, TheChosenMoveAndTheOthersStayBehind)
{
    // selected is the index of the played Tav, choices the presses in the lot window, stay the
    // members handed over as left behind, and house the number afterwards: 2 after a move, 1 after
    // a refusal.
    struct Case
    {
        const char* name;
        int selected;
        std::vector<const char*> choices;
        const char* window;
        std::vector<int> stay;
        int house;
    };
    // In the last case the adult rule is met, as member 0 goes with the child, but member 1 is the
    // played Tav and would stay, so the move is refused and nobody is left behind. In the second
    // case the same choice succeeds because member 0 is played.
    const Case cases[] = {
        {"nobody chosen: all move", 0, {"lvl1_menuDone"}, "TV1_SureToBuy_FirstBuy", {}, 2},
        {"an adult and the child",
         0,
         {"lvl0_selectTav_0", "lvl0_selectTav_2", "lvl1_menuDone"},
         "TV1_SureToBuy_FirstBuy",
         {1},
         2},
        // Members chosen, then the option pressed: back to the buy state,
        // the choice kept and the rule checked.
        {"chosen, then an option", 0, {"lvl0_selectTav_2", "-1", "choice_1"}, "TVW_needAdult", {}, 1},
        {"the played Tav left behind",
         1,
         {"lvl0_selectTav_0", "lvl0_selectTav_2", "lvl1_menuDone"},
         "TVW_needSelectedTav",
         {},
         1},
    };
    // All cases share one fixture, and a completed move changes house, lot and funds, so each case
    // puts its start back first.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        family.SetHouseNumber(1);
        layout.SetPlayerLogicalLot(1);
        family.SetFunds(20000, nullptr);
        game.tav = people.records[c.selected];
        game.windows.clear();
        // Answers are served oldest first, so one left over from the previous case would receive
        // the "yes" meant for this one.
        game.answers.clear();
        game.leftBehind.clear();
        TownViewTarget& map = Open(UI::eTVM_InGameMap);
        Sell("choice_1");
        Choose("flag_0");
        ASSERT_EQ(map.GetWindow().GetCandidates().size(), 3u);
        for (const char* choice : c.choices)
            ChooseInWindow(choice);
        // The adult rule is checked before the question is asked, so there is nothing to confirm.
        // The rule about the played Tav is checked only after the "yes", so that case passes
        // through the question as well.
        if (std::string(c.window) != "TVW_needAdult")
        {
            ASSERT_EQ(game.windows.back(), "TV1_SureToBuy_FirstBuy");
            game.Answer(0);
        }
        // After a successful move the confirmed question is still the last window; a refusal puts
        // its own message behind it.
        EXPECT_EQ(game.windows.back(), c.window);
        std::vector<Neighbor*> stay;
        for (int i : c.stay)
            stay.push_back(people.records[i]);
        EXPECT_EQ(game.leftBehind, stay);
        EXPECT_EQ(family.GetHouseNumber(), c.house);
        // Closes this case's view before the next one sets the funds and the house, so nothing the
        // view restores can overwrite them.
        view.reset();
    }
}

} // namespace

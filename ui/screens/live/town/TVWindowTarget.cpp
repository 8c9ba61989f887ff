/*
 * Runs the town view's lot window, where a household buys or sells a home and may choose which
 * members move. The movie sends choices through SetVariable; UpdateCurrentStatus turns them into a
 * state and an option, and the state selects the handler. The state also decides which prices
 * apply, so it must change only after the money has been worked out. A purchase is confirmed by a
 * yes/no window and checked in full before it touches funds, inventory or homes. Lot, family and
 * members are borrowed pointers.
 */
#include "ui/screens/live/town/TVWindowTarget.h"

#include "foundation/text/Printf.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/ingame/PieMenu.h"
#include "ui/screens/live/town/TownViewServices.h"
#include "ui/screens/live/town/TownViewText.h"

#include <algorithm>
#include <cstring>

namespace UI
{

using namespace townview;

namespace
{

// The constructor registers the names in these three lists. A name added to a list also needs a
// branch in the matching get or set method, or it gets the fallback answer.
constexpr const char* kWindowVariables[] = {"TVW_exists",
                                            "TVW_windowType",
                                            "TVW_maxUpgrade",
                                            "TVW_totalTavs",
                                            "TVW_currentPage",
                                            "TVW_tav_selected",
                                            "TVW_nbTavsAdded",
                                            "TVW_furnishedEnoughMoney",
                                            "TVW_unfurnishedEnoughMoney",
                                            "TVW_terrainEnoughMoney"};
constexpr const char* kWindowSetters[] = {"qlm7_town_view_window_ready",
                                          "TVW_Choice",
                                          "TVW_ScrollNext",
                                          "TVW_ScrollPrev",
                                          "TVW_Highlight",
                                          "TVW_mouseOver",
                                          "TVW_mouseOut"};
constexpr const char* kWindowTexts[] = {"TVW_terrainSize",      "TVW_houseDescription", "TVW_furnishedPrice",
                                        "TVW_unfurnishedPrice", "TVW_terrainPrice",     "TVW_ownerName"};

} // namespace

// The picture falls back to the blank shader rather than 0, so the window can install it even when
// the lot has none.
void TVWindowTarget::stTVWindowLotInfo::Reset()
{
    node.reset();
    lot = nullptr;
    shell = nullptr;
    selector = nullptr;
    style = 0;
    model = 0;
    third = 0;
    maxUpgrades = 0;
    picture = UIObjectBase::get_blank_shader_id();
}

TVWindowTarget::TVWindowTarget()
{
    mLotInfo.Reset();
    BindCallbacks();
    SetName("TVWindowTarget");
    UIObjectBaseInit();
    InitMultiPage(kTavsPerPage);
    TownViewServices& game = GetTownViewServices();
    if (const Neighbor* tav = game.GetSelectedRecord())
        mFamily = tav->GetFamily();
    // The funds at opening are the base for both the sale and its cancellation, so they are read
    // once here and not refreshed.
    mStartFunds = mFamily ? mFamily->GetFunds() : 0;
    for (const char* name : kWindowVariables)
        InstallGetVariableCommand(name);
    for (const char* name : kWindowSetters)
        InstallSetVariableCommand(name);
    for (const char* name : kWindowTexts)
        InstallGetLocalizableCommand(name);
    // These names cover the whole buffer and not just one page.
    for (unsigned int i = 0; i < kBufferSlots; ++i)
    {
        InstallGetVariableCommand(mIsTavSelectedNames[static_cast<int>(i)]);
        InstallGetLocalizableCommand(mCurrentTavNames[static_cast<int>(i)]);
        InstallGetLocalizableCommand(mAddRemoveNames[static_cast<int>(i)]);
    }
    // Built once and kept as a member, since each confirmation window passes the same callback.
    mConfirmAnswer = makeFunctor(&mConfirmAnswer, *this, &TVWindowTarget::BuyConfirmationWindowCallback);
}

TVWindowTarget::~TVWindowTarget()
{
    // The screen is unloaded before the movie binding is cleaned up.
    GetTownViewServices().UnloadScreen(kScreen);
    UIObjectBaseClean();
}

void TVWindowTarget::LoadScreen()
{
    GetTownViewServices().LoadScreen(kScreen);
}

void TVWindowTarget::Call(const char* function)
{
    VurViewer_CallFunction(function, nullptr, kMoviePath, 0, nullptr);
}

// ---------------------------------------------------------------------------
// Movie

void TVWindowTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    // The scroll and ready messages ignore their value; only a choice reads it. Other registered
    // names pass through without effect.
    if (varcmp(name, "qlm7_town_view_window_ready"))
        mFlashReady = true;
    else if (varcmp(name, "TVW_Choice"))
        OnButtonSelect(value);
    else if (varcmp(name, "TVW_ScrollNext"))
        OnNextPage();
    else if (varcmp(name, "TVW_ScrollPrev"))
        OnPrevPage();
}

char* TVWindowTarget::GetVariable(const char* name)
{
    if (!name)
        return NewMovieAnswer("");
    unsigned int slot = 0;
    if (varcmp(name, "TVW_exists"))
        return NewMovieAnswer("loaded");
    if (varcmp(name, "TVW_windowType"))
        return NumberAnswer(mStatus.windowType);
    if (varcmp(name, "TVW_maxUpgrade"))
        return NumberAnswer(mLotInfo.maxUpgrades);
    if (varcmp(name, "TVW_totalTavs"))
        return NumberAnswer(mPages.total);
    if (varcmp(name, "TVW_currentPage"))
        return NumberAnswer(mPages.page);
    if (varcmp(name, "TVW_tav_selected"))
        return NumberAnswer(mPages.focus);
    if (varcmp(name, "TVW_nbTavsAdded"))
        return NumberAnswer(static_cast<long long>(mChosen.size()));
    // The three money answers depend on the state as well as the price: outside a purchase they
    // are 1 whatever the price.
    if (varcmp(name, "TVW_furnishedEnoughMoney"))
        return NumberAnswer(HasEnoughMoney(GetFurnishedPriceValue()) ? 1 : 0);
    if (varcmp(name, "TVW_unfurnishedEnoughMoney"))
        return NumberAnswer(HasEnoughMoney(GetUnfurnishedPriceValue()) ? 1 : 0);
    if (varcmp(name, "TVW_terrainEnoughMoney"))
        return NumberAnswer(HasEnoughMoney(GetTerrainPriceValue()) ? 1 : 0);
    if (IndexAfter(name, "TVW_isTavSelected_", slot))
        return NumberAnswer(IsTavSelected(slot) ? 1 : 0);
    return NewMovieAnswer("");
}

// An unknown name gives null here, whereas GetVariable gives an empty answer.
unsigned short* TVWindowTarget::GetLocalizable(const char* name)
{
    if (!name)
        return nullptr;
    TownViewServices& game = GetTownViewServices();
    unsigned int slot = 0;
    if (varcmp(name, "TVW_terrainSize"))
        return NewLocalizedAnswer(OnGetHouseOrTerrainSize());
    if (varcmp(name, "TVW_houseDescription"))
        return NewLocalizedAnswer(OnGetHouseDescription());
    if (varcmp(name, "TVW_furnishedPrice"))
        return NewLocalizedAnswer(Price(GetFurnishedPriceValue()));
    if (varcmp(name, "TVW_unfurnishedPrice"))
        return NewLocalizedAnswer(Price(GetUnfurnishedPriceValue()));
    if (varcmp(name, "TVW_terrainPrice"))
        return NewLocalizedAnswer(Price(GetTerrainPriceValue()));
    if (varcmp(name, "TVW_ownerName"))
        return NewLocalizedAnswer(OnGetLotName());
    // The number is a buffer slot; a slot past the last member gives an empty name.
    if (IndexAfter(name, "TVW_currentTavName_", slot))
    {
        const Neighbor* tav = GetTavInList(slot);
        return NewLocalizedAnswer(tav ? game.GetUserName(tav, true) : std::u16string());
    }
    // The label tells what a press would do, so a chosen member reads as removable.
    if (IndexAfter(name, "TVW_addRemove_", slot))
        return NewLocalizedAnswer(game.GetUIString(IsTavSelected(slot) ? "TVW_Remove_tav" : "TVW_Add_tav"));
    return nullptr;
}

std::u16string TVWindowTarget::Price(int price) const
{
    return MoneyText(price, true);
}

std::u16string TVWindowTarget::OnGetLotName() const
{
    return mLotInfo.lot ? Widen(mLotInfo.lot->GetLotName()) : std::u16string();
}

std::u16string TVWindowTarget::OnGetHouseOrTerrainSize() const
{
    int width = 0;
    int height = 0;
    // A house uses its hut size for both sides. An empty lot uses its bounds with fractions cut,
    // so x from 10 to 40 and y from 5 to 25 give 30 x 20. A shell without a selector, or no lot at
    // all, gives 0 x 0.
    if (mLotInfo.selector)
        width = height = GetTownViewServices().GetHutSize(mLotInfo.selector);
    else if (!mLotInfo.shell && mLotInfo.lot)
    {
        const EBound3 bounds = mLotInfo.lot->GetBounds();
        width = static_cast<int>(bounds.max.x - bounds.min.x);
        height = static_cast<int>(bounds.max.y - bounds.min.y);
    }
    char size[32];
    Snprintf(size, sizeof size, " %d x %d", width, height);
    return GetTownViewServices().GetUIString("TV1_Size") + Widen(size);
}

std::u16string TVWindowTarget::OnGetHouseDescription() const
{
    TownViewServices& game = GetTownViewServices();
    // The sell texts depend on the window type, the buy texts on the lot's shell.
    if (IsSellWindowState())
        return game.GetUIString(mStatus.windowType == kEmptyLot ? "TVW_SellEmptyTerrain" : "TVW_SellHouse");
    if (!mLotInfo.shell)
        return game.GetUIString("TVW_EmptyLot_Description");
    return game.GetShellDescription(mLotInfo.selector);
}

// ---------------------------------------------------------------------------
// Opening

void TVWindowTarget::ShowHouseInfoWindow(const TownViewNodePtr& node, unsigned int state)
{
    // The lot comes first because the window type chosen below depends on whether it has a shell.
    UpdateSelectedLotInfo(node);
    // The kind of purchase is remembered separately, since the state itself moves on once members
    // are being picked.
    if (state == eTVWS_EntryBuy || state == eTVWS_MovingBuy)
        mBuyState = state;
    // Filled before the window is shown, so that the movie's first questions about the members
    // meet the new list.
    if (state == eTVWS_MovingBuy)
        FillCandidates();
    ShowHouseInfoWindow(state);
    // The member list shows its portraits from the first, not only once a
    // member is chosen.
    if (state == eTVWS_MovingBuy)
    {
        RefreshTavSelectedIcons();
        RefreshPage();
    }
}

void TVWindowTarget::UpdateSelectedLotInfo(const TownViewNodePtr& node)
{
    mLotInfo.Reset();
    mLotInfo.node = node;
    // Without a current house or a node the info stays reset, and prices read 0 and texts go
    // without a lot name.
    if (!GetTownViewServices().HasCurrentHouse() || !node)
        return;
    mLotInfo.lot = TownViewTable::GetSingleton().GetLotPtrFromLotID(node->lotId);
    UpdateSelectedLotShellInfo();
}

// Refreshes only what hangs on the shell. Style, model, upgrades and picture keep their old values
// when there is no shell, so a change of lot must go through Reset first.
void TVWindowTarget::UpdateSelectedLotShellInfo()
{
    mLotInfo.shell = mLotInfo.lot ? mLotInfo.lot->GetShell() : nullptr;
    mLotInfo.selector = nullptr;
    if (!mLotInfo.shell)
        return;
    TownViewServices::ShellInfo info;
    // On failure the shell stays set without a selector; the lot still counts as built on.
    if (!GetTownViewServices().GetShellInfo(mLotInfo.shell, info))
        return;
    mLotInfo.selector = info.selector;
    mLotInfo.style = info.style;
    mLotInfo.model = info.model;
    mLotInfo.third = info.third;
    mLotInfo.maxUpgrades = info.maxUpgrades;
    // A picture of 0 means none, so the blank shader from Reset is kept.
    if (info.picture != 0)
        mLotInfo.picture = info.picture;
}

void TVWindowTarget::ShowHouseInfoWindow(unsigned int state)
{
    SetCurrentState(state);
    // Later states keep the window type, so picking members does not change which window is shown.
    // A lot without a shell is an empty lot even when it is being sold.
    if (state <= eTVWS_Sell)
        mStatus.windowType = !mLotInfo.shell ? kEmptyLot : state == eTVWS_Sell ? kHouseToSell : kHouseToBuy;
    mRefusal = nullptr;
    Install2DObject("TVW_windowIcon", TownViewTable::GetSingleton().GetFlagShader(GetSelectedLotType()), 0);
    // Each window type has its own picture slot in the movie, so the lot's picture goes to the one
    // being shown.
    const char* icon = mStatus.windowType == kEmptyLot      ? "TVW_emptyLotIcon"
                       : mStatus.windowType == kHouseToSell ? "TVW_sellingHouseIcon"
                                                            : "TVW_buyingHouseIcon";
    Install2DObject(icon, mLotInfo.picture, 0);
    ShowWindow();
}

void TVWindowTarget::ShowWindow()
{
    TownViewServices& game = GetTownViewServices();
    // The map gives up the focus before this screen takes it; HideWindow swaps them back in the
    // reverse direction.
    game.SetScreenFocus(kMapScreen, false);
    game.SetScreenFocus(kScreen, true);
    Call("Engine_showInformationWindow_Flash");
}

void TVWindowTarget::HideWindow()
{
    TownViewServices& game = GetTownViewServices();
    // Windows opened by this screen are cleaned up before it loses the focus.
    game.CleanupCallerScreenWindows(kScreen);
    game.SetScreenFocus(kScreen, false);
    game.SetScreenFocus(kMapScreen, true);
    Call("Engine_hideInformationWindow_Flash");
}

// ---------------------------------------------------------------------------
// Prices

bool TVWindowTarget::UsesBuyPrices() const
{
    // The member choice runs inside a purchase: its states keep the prices
    // the buy window showed, which are the ones the purchase deducts.
    return IsBuyWindowState() || mStatus.state == eTVWS_SelectTav || mStatus.state == eTVWS_TavsSelected;
}

int TVWindowTarget::GetTerrainPriceValue() const
{
    return mLotInfo.lot ? mLotInfo.lot->GetTerrainPrice() : 0;
}

// When buying, this is the land plus the unfurnished hut: land at 2000 and a hut at 9000 give
// 11000. An empty lot has no unfurnished price and gives 0, so callers use the terrain price for
// it.
int TVWindowTarget::GetUnfurnishedPriceValue() const
{
    if (!mLotInfo.lot || !mLotInfo.shell)
        return 0;
    TownViewServices& game = GetTownViewServices();
    if (UsesBuyPrices())
        return GetTerrainPriceValue() + game.GetHutPrice(mLotInfo.selector, false, true);
    return game.GetHutPrice(mLotInfo.selector, false, false) + game.GetObjectValue(mLotInfo.shell) +
           GetTerrainPriceValue();
}

// A buyer pays for the land and the furnished hut, and an empty lot gives 0. Outside a purchase
// the figure is the lot's current value as the lot computes it.
int TVWindowTarget::GetFurnishedPriceValue() const
{
    if (!mLotInfo.lot)
        return 0;
    if (UsesBuyPrices())
        return mLotInfo.shell
                   ? GetTerrainPriceValue() + GetTownViewServices().GetHutPrice(mLotInfo.selector, true, true)
                   : 0;
    return mLotInfo.lot->ComputeCurrentValue();
}

// Works from the lot alone, without the window's state or its stored info. A built lot costs its
// land plus the unfurnished hut, the same sum the buy window shows; an empty lot costs its land.
int TVWindowTarget::GetCheapestBuyPrice(const LogicalLot* lot)
{
    if (!lot)
        return 0;
    const cXObject* shell = lot->GetShell();
    if (!shell)
        return lot->GetTerrainPrice();
    TownViewServices& game = GetTownViewServices();
    TownViewServices::ShellInfo info;
    ObjSelector* selector = game.GetShellInfo(shell, info) ? info.selector : nullptr;
    return lot->GetTerrainPrice() + game.GetHutPrice(selector, false, true);
}

bool TVWindowTarget::HasEnoughMoney(int price) const
{
    // Outside a purchase nothing is to be paid, so no price is out of reach.
    if (!UsesBuyPrices())
        return true;
    if (!mFamily)
        return false;
    // Funds equal to the price are enough, and free items make any price affordable.
    return mFamily->GetFunds() >= price || GetTownViewServices().IsFreeItems();
}

// Gives the funds left after the chosen option, and can be negative: funds of 10000 and a price of
// 11000 give -1000, which the purchase reads as a refusal. With free items, or outside a purchase,
// the funds come back unchanged.
int TVWindowTarget::ComputeRemainMoney() const
{
    if (!mFamily)
        return 0;
    const int funds = mFamily->GetFunds();
    const bool buying = IsBuyWindowState() || mStatus.state == eTVWS_TavsSelected;
    if (!buying || GetTownViewServices().IsFreeItems())
        return funds;
    // Option 0 is the bare purchase: the unfurnished house, or just the land of an empty lot.
    // Option 1 is the furnished house.
    if (mStatus.buyOption == 0)
        return funds - (mLotInfo.shell ? GetUnfurnishedPriceValue() : GetTerrainPriceValue());
    if (mStatus.buyOption == 1)
        return funds - GetFurnishedPriceValue();
    return funds;
}

// ---------------------------------------------------------------------------
// Choices

void TVWindowTarget::UpdateCurrentStatus(const char* choice)
{
    if (!choice)
        return;
    int number = 0;
    // A bare number is used for going back: -1 is stored as the last choice, while 0 or more
    // leaves the status as it was.
    if (ParseMovieNumber(choice, 0, number))
    {
        if (number < 0)
            mStatus.lastChoice = number;
        return;
    }
    // The length compared is also where the number starts: "choice_1" is matched over 7 characters
    // and read from the eighth, giving option 1.
    if (std::strncmp(choice, "choice_", 7) == 0 && ParseMovieNumber(choice, 7, number))
    {
        mStatus.lastChoice = number;
        // A negative number becomes option 0 so that it does not wrap to a huge unsigned value;
        // lastChoice keeps the sign for the handlers.
        const unsigned int option = number < 0 ? 0u : static_cast<unsigned int>(number);
        if (IsSellWindowState())
            mStatus.sellOption = option;
        else if (IsBuyWindowState())
            mStatus.buyOption = option;
    }
    else if (std::strncmp(choice, "lvl0_selectTav_", 15) == 0 && ParseMovieNumber(choice, 15, number))
    {
        // The state changes here, before OnButtonSelect looks at it, so a member pressed in the
        // buy window is already handled as a member choice.
        SetCurrentState(eTVWS_SelectTav);
        mStatus.lastChoice = number;
    }
    else if (std::strcmp(choice, "lvl1_menuDone") == 0)
    {
        SetCurrentState(eTVWS_TavsSelected);
        // Set to 0 so that a negative number from an earlier press is not taken as going back.
        mStatus.lastChoice = 0;
    }
}

void TVWindowTarget::OnButtonSelect(const char* choice)
{
    // Must run before the switch, which acts on the state this call may have changed.
    UpdateCurrentStatus(choice);
    switch (mStatus.state)
    {
    case eTVWS_EntryBuy:
    case eTVWS_MovingBuy:
        OnButtonSelectBuy();
        break;
    case eTVWS_Sell:
        OnButtonSelectSell();
        break;
    case eTVWS_Reserved:
    case eTVWS_SelectTav:
    case eTVWS_TavsSelected:
        OnButtonSelectTav();
        break;
    default:
        break;
    }
}

void TVWindowTarget::OnButtonSelectBuy()
{
    // Going back closes the window without touching funds, as nothing has been deducted yet.
    if (mStatus.lastChoice < 0)
    {
        SetCurrentState(eTVWS_Closed);
        HideWindow();
        return;
    }
    // Members chosen before an option was pressed move by that option: the
    // child rule holds for them as it does for "done".
    if (!mChosen.empty() && HasChildOrTeenAlone())
    {
        SpawnCannotLeaveChildWindow();
        return;
    }
    SpawnBuyConfirmationWindow();
}

void TVWindowTarget::OnButtonSelectSell()
{
    if (mStatus.lastChoice < 0)
    {
        // Cancelling restores the opening funds, which also undoes a sale made earlier from this
        // window.
        RevertFamilyFund();
        SetCurrentState(eTVWS_Closed);
    }
    else
    {
        SetCurrentState(eTVWS_Sold);
        SellPlayerLot();
    }
    HideWindow();
}

void TVWindowTarget::OnButtonSelectTav()
{
    if (mStatus.lastChoice < 0)
    {
        HideWindow();
        // The overload without a node keeps the lot and the members already chosen; the one with a
        // node would refill the list and clear the choice.
        ShowHouseInfoWindow(eTVWS_MovingBuy);
        return;
    }
    // The last choice is the buffer slot of the pressed member, and it is not negative here
    // because the test above has returned.
    if (mStatus.state == eTVWS_SelectTav)
        SelectTav(static_cast<unsigned int>(mStatus.lastChoice));
    else if (mStatus.state == eTVWS_TavsSelected)
    {
        if (HasChildOrTeenAlone())
            SpawnCannotLeaveChildWindow();
        else
            SpawnBuyConfirmationWindow();
    }
}

// ---------------------------------------------------------------------------
// Buying and selling

bool TVWindowTarget::IsFurnitureToPutInInventory() const
{
    // True when the purchase is not a first entry and sale option 0 stands, so a choice made while
    // selling carries over to the following purchase.
    return mBuyState != eTVWS_EntryBuy && mStatus.sellOption == 0;
}

void TVWindowTarget::SpawnBuyConfirmationWindow()
{
    TownViewServices& game = GetTownViewServices();
    const char* key = "TV1_SureToBuy";
    int inHouse = 0;
    int intoInventory = 0;
    // The test for space is made only when furniture is to be kept; otherwise the plainer question
    // is asked.
    if (!IsFurnitureToPutInInventory())
        key = "TV1_SureToBuy_FirstBuy";
    else if (mFamily && !mFamily->CanCopyLotObjectsToInventory(inHouse, intoInventory))
    {
        // Both counts are stored before the text is fetched, since the text can quote them.
        game.SetUIDBInt("ObjectsInHouse", inHouse);
        game.SetUIDBInt("ObjectsIntoInventory", intoInventory);
        key = "TV1_SureToBuy_too_many_objects";
    }
    game.ShowYesNoWindow(game.GetUIString(key), mConfirmAnswer, kScreen);
}

// Index 0 is the yes. Any other answer leaves window, state and members as they are, so the player
// can choose again.
void TVWindowTarget::BuyConfirmationWindowCallback(int index)
{
    if (index != 0)
        return;
    // The state still has to be a buying one during this call, because ComputeRemainMoney deducts
    // nothing otherwise; it becomes eTVWS_Bought only after success.
    if (BuyAndMoveInSelectedLot())
    {
        HideWindow();
        SetCurrentState(eTVWS_Bought);
        return;
    }
    // A refused purchase leaves the window up, saying why; nothing moved.
    if (mRefusal)
    {
        TownViewServices& game = GetTownViewServices();
        game.SpawnDialog(1, game.GetUIString(mRefusal), game.GetUIString("DEF_continue"), std::u16string(),
                         CBFunctor1<int>(), kScreen);
    }
}

// Carries out the purchase, or returns false having moved nothing. mRefusal then holds the text
// key of the reason, or stays null when family, house, neighborhood or layout is missing.
bool TVWindowTarget::BuyAndMoveInSelectedLot()
{
    TownViewServices& game = GetTownViewServices();
    LotsLayout* layout = GetTownLayout();
    mRefusal = nullptr;
    if (!mFamily || !game.HasCurrentHouse() || !GetNeighborhood() || !layout)
        return false;
    // The Tav the player plays moves with the household it plays.
    const std::vector<Neighbor*> stayers = GetStayers();
    // With no members chosen there are no stayers and the whole household moves, so this test
    // passes.
    if (std::find(stayers.begin(), stayers.end(), game.GetSelectedRecord()) != stayers.end())
    {
        game.PlaySound("UI_OUT_OF_BOUNDS");
        mRefusal = "TVW_needSelectedTav";
        return false;
    }
    // The money is checked before anything is copied or changed: a refused
    // purchase leaves the inventory, the funds and the home as they were.
    const int remaining = ComputeRemainMoney();
    if (remaining < 0)
    {
        game.PlaySound("UI_OUT_OF_BOUNDS");
        mRefusal = "TVW_notEnoughMoney";
        return false;
    }
    // Done before the player's lot is switched below, while the old home is still the current one.
    if (IsFurnitureToPutInInventory())
        mFamily->CopyLotObjectsToInventory();
    mFamily->SetFunds(remaining, nullptr);

    // Read before the switch, since afterwards the layout would give the new lot.
    LogicalLot* oldLot = layout->GetPlayerLogicalLot();
    const int lotId = GetSelectedLotID();
    layout->SetPlayerLogicalLotToId(lotId);
    if (mStatus.buyOption == 0 && mLotInfo.lot)
    {
        game.ResetLotToDefault(mLotInfo.lot, false);
        // The reset may have changed the shell, so its info is read again; the moodlet chosen at
        // the end depends on it.
        UpdateSelectedLotShellInfo();
    }
    game.MoveIn(mFamily, lotId);
    // Before the moodlets: those who stay did not move.
    game.LeaveBehind(mFamily, stayers);
    // A first home has no old lot, and buying the lot already lived on must not reset it, so both
    // cases skip the reset and the tiredness.
    if (oldLot && oldLot != mLotInfo.lot)
    {
        mFamily->AddMoodlet(kMoodletTiredFromMoving, kMoodletOrigin);
        game.ResetLotToDefault(oldLot, true);
    }
    mFamily->AddMoodlet(mLotInfo.shell ? kMoodletNewHouse : kMoodletFreshStart, kMoodletOrigin);
    return true;
}

// Option 1 sells at the furnished value; otherwise a house uses its unfurnished price and an empty
// lot its terrain price. With 10000 at opening and a sale of 4000 the funds become 14000, and
// selling again still gives 14000.
void TVWindowTarget::SellPlayerLot()
{
    if (!mFamily)
        return;
    int sale = 0;
    if (mStatus.sellOption == 1)
        sale = GetFurnishedPriceValue();
    else if (mLotInfo.shell)
        sale = GetUnfurnishedPriceValue();
    else
        sale = GetTerrainPriceValue();
    // From the funds the view opened with, so that selling again after a
    // cancel does not count the sale twice.
    mFamily->SetFunds(mStartFunds + sale, nullptr);
}

void TVWindowTarget::RevertFamilyFund()
{
    if (mFamily)
        mFamily->SetFunds(mStartFunds, nullptr);
}

// ---------------------------------------------------------------------------
// Members

void TVWindowTarget::FillCandidates()
{
    // The choice is cleared together with the list, so no member of an earlier list stays chosen.
    mCandidates.clear();
    mChosen.clear();
    Neighborhood* town = GetNeighborhood();
    // Members without a record in the town are left out, so a position in this list can differ
    // from the position in the family.
    if (mFamily && town)
        for (int i = 0; i < mFamily->CountMembers(); ++i)
            if (const FamilyMember* member = mFamily->GetIndexedMember(i))
                if (Neighbor* record = town->FindNeighborByGUID(member->guid))
                    mCandidates.push_back(record);
    // The pages are reset once the list is complete, and the first page is shown.
    ResetMultiPage();
    GotoPage(0);
}

// Null for a slot past the last member; callers use that to recognise an empty slot.
Neighbor* TVWindowTarget::GetTavInList(unsigned int bufferSlot) const
{
    const unsigned int index = GetIndexInBuffer(bufferSlot);
    return index < mCandidates.size() ? mCandidates[index] : nullptr;
}

// Gives the member's position in mChosen, not in the list: if the second member chosen sits in
// this slot, the result is 1. An empty slot and a member not chosen both give -1.
int TVWindowTarget::FindTavSelectedByBufferId(unsigned int bufferSlot) const
{
    const Neighbor* tav = GetTavInList(bufferSlot);
    if (!tav)
        return -1;
    const auto at = std::find(mChosen.begin(), mChosen.end(), tav);
    return at == mChosen.end() ? -1 : static_cast<int>(at - mChosen.begin());
}

// Takes a slot within the page and converts it, while GetTavInList and SelectTav take buffer slots
// directly.
bool TVWindowTarget::IsTavSelected(unsigned int pageSlot) const
{
    return FindTavSelectedByBufferId(GetPageBufferId(pageSlot)) >= 0;
}

// Works as a toggle: a chosen member is removed and any other is added at the end. An empty slot
// changes nothing but still redraws.
void TVWindowTarget::SelectTav(unsigned int bufferSlot)
{
    const int chosen = FindTavSelectedByBufferId(bufferSlot);
    if (chosen >= 0)
        mChosen.erase(mChosen.begin() + chosen);
    else if (Neighbor* tav = GetTavInList(bufferSlot))
    {
        mChosen.push_back(tav);
        Call("Engine_updateSelectionList_Flash");
    }
    // Redrawn as a whole, because removing a member shifts those after it one portrait forward.
    RefreshTavSelectedIcons();
    RefreshPage();
}

void TVWindowTarget::RefreshTavSelectedIcons()
{
    for (unsigned int i = 0; i < kAddedIcons; ++i)
    {
        const char* name = mTavAddedNames[static_cast<int>(i)];
        // Portraits follow the order of choosing, and the places left over are blanked.
        if (i < mChosen.size())
            InstallNPCIcon(name, mChosen[i]);
        else
            Install2DObject(name, get_blank_shader_id(), 0);
    }
}

void TVWindowTarget::RefreshPage()
{
    for (unsigned int slot = 0; slot < kTavsPerPage; ++slot)
    {
        // Pictures are named by buffer slot, so the page slot is converted before the name and the
        // member are looked up.
        const unsigned int buffer = GetPageBufferId(slot);
        InstallNPCIcon(mTavBucketNames[static_cast<int>(buffer)], GetTavInList(buffer));
    }
    Call("Engine_updateTavsListProperties_Flash");
}

// The members not chosen, in list order. No choice at all means that everyone moves, so the result
// is then empty and not the full list.
std::vector<Neighbor*> TVWindowTarget::GetStayers() const
{
    std::vector<Neighbor*> stayers;
    if (mChosen.empty())
        return stayers;
    for (Neighbor* tav : mCandidates)
        if (std::find(mChosen.begin(), mChosen.end(), tav) == mChosen.end())
            stayers.push_back(tav);
    return stayers;
}

// Tests both halves of a split household. With an adult and a child, choosing only the adult
// leaves the child alone and gives true; choosing both gives false. With nobody chosen, the whole
// household counts as staying and is tested as one group.
bool TVWindowTarget::HasChildOrTeenAlone() const
{
    // One young adult or older settles a group at once. An empty group is not alone, so moving
    // everyone passes.
    const auto alone = [](const std::vector<const Neighbor*>& group) {
        bool young = false;
        for (const Neighbor* tav : group)
        {
            if (tav->IsYoungAdultOrAbove())
                return false;
            young = young || tav->IsTeenOrBelow();
        }
        return young;
    };
    std::vector<const Neighbor*> staying;
    std::vector<const Neighbor*> moving(mChosen.begin(), mChosen.end());
    for (const Neighbor* tav : mCandidates)
        if (std::find(mChosen.begin(), mChosen.end(), tav) == mChosen.end())
            staying.push_back(tav);
    return alone(staying) || alone(moving);
}

// Purely a notice: the callback is empty and the state stays, so the player returns to the same
// choice.
void TVWindowTarget::SpawnCannotLeaveChildWindow()
{
    TownViewServices& game = GetTownViewServices();
    game.SpawnDialog(1, game.GetUIString("TVW_needAdult"), game.GetUIString("DEF_continue"), std::u16string(),
                     CBFunctor1<int>(), kScreen);
}

} // namespace UI

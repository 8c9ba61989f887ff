// The town map's lot window ("TVW"): one lot with its name, size,
// description, prices and house picture, and the three property operations
// of the map: buying a lot and moving the household in, selling the home
// lot before a move, and choosing which members move. It lives inside the
// town view, which opens it on a flag and reads its state every frame.
#pragma once

#include "ui/core/base/UIObjectBase.h"
#include "ui/core/menus/MultiPageTargetBase.h"
#include "ui/screens/live/town/TownViewTable.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <string>
#include <vector>

class cXObject;
class Family;
class ObjSelector;

namespace UI
{

enum eTVWindowStates : unsigned int
{
    eTVWS_EntryBuy = 0,
    eTVWS_MovingBuy = 1,
    eTVWS_Sell = 2,
    eTVWS_Reserved = 3,
    eTVWS_SelectTav = 4,
    eTVWS_TavsSelected = 5,
    eTVWS_Closed = 6,
    eTVWS_Sold = 7,
    eTVWS_Bought = 8,
    eTVWS_None = 10,
};

class TVWindowTarget : public UIObjectBase, public MultiPageTargetBase
{
public:
    static constexpr int kScreen = 8;
    static constexpr int kMapScreen = 7;
    static constexpr const char* kMoviePath = "_root.TVW";
    static constexpr unsigned int kTavsPerPage = 5;
    static constexpr unsigned int kBufferSlots = 10;
    static constexpr unsigned int kAddedIcons = 6;
    // Moodlets and their origin on a move.
    static constexpr int kMoodletTiredFromMoving = 189;
    static constexpr int kMoodletNewHouse = 128;
    static constexpr int kMoodletFreshStart = 77;
    static constexpr int kMoodletOrigin = 102;

    enum eWindowTypes : unsigned int
    {
        kEmptyLot = 1,
        kHouseToBuy = 2,
        kHouseToSell = 3,
        kNothingYet = 4,
    };

    struct stTVWindowStatus
    {
        unsigned int state = eTVWS_None;
        unsigned int windowType = kNothingYet;
        int lastChoice = 0;
        unsigned int sellOption = 0;
        unsigned int buyOption = 0;
    };

    struct stTVWindowLotInfo
    {
        TownViewNodePtr node;
        LogicalLot* lot = nullptr;
        cXObject* shell = nullptr;
        ObjSelector* selector = nullptr;
        int style = 0;
        int model = 0;
        int third = 0;
        int maxUpgrades = 0;
        unsigned int picture = 0;

        void Reset();
    };

    TVWindowTarget();
    ~TVWindowTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override {}
    void Draw(ERC*) override {}

    unsigned int GetTotalInPages() const override { return static_cast<unsigned int>(mCandidates.size()); }
    void RefreshPage() override;

    void LoadScreen();
    void ShowHouseInfoWindow(const TownViewNodePtr& node, unsigned int state);
    void ShowHouseInfoWindow(unsigned int state);
    void ShowWindow();
    void HideWindow();
    void OnButtonSelect(const char* choice);
    void RevertFamilyFund();

    unsigned int GetCurrentState() const { return mStatus.state; }
    void SetCurrentState(unsigned int state) { mStatus.state = state; }
    bool IsEntryBuyWindowState() const { return mStatus.state == eTVWS_EntryBuy; }
    bool IsMovingBuyWindowState() const { return mStatus.state == eTVWS_MovingBuy; }
    bool IsBuyWindowState() const { return IsEntryBuyWindowState() || IsMovingBuyWindowState(); }
    bool IsSellWindowState() const { return mStatus.state == eTVWS_Sell; }
    const stTVWindowStatus& GetStatus() const { return mStatus; }
    const stTVWindowLotInfo& GetLotInfo() const { return mLotInfo; }
    int GetSelectedLotID() const { return mLotInfo.node ? mLotInfo.node->lotId : 0; }
    eTownViewFlagTypes GetSelectedLotType() const { return mLotInfo.node ? mLotInfo.node->type : eTVFT_None; }
    Family* GetFamily() const { return mFamily; }
    int GetFundsAtStart() const { return mStartFunds; }
    // The refusal of the last purchase, a UI text key; null when none.
    const char* GetRefusal() const { return mRefusal; }

    int GetTerrainPriceValue() const;
    int GetUnfurnishedPriceValue() const;
    int GetFurnishedPriceValue() const;
    bool HasEnoughMoney(int price) const;
    // The least a purchase of the lot costs: the bare lot, or with a shell
    // the house unfurnished.
    static int GetCheapestBuyPrice(const LogicalLot* lot);
    int ComputeRemainMoney() const;
    bool BuyAndMoveInSelectedLot();
    void SellPlayerLot();
    bool HasChildOrTeenAlone() const;
    void SelectTav(unsigned int bufferSlot);
    const std::vector<Neighbor*>& GetChosen() const { return mChosen; }
    const std::vector<Neighbor*>& GetCandidates() const { return mCandidates; }

private:
    void UpdateSelectedLotInfo(const TownViewNodePtr& node);
    void UpdateSelectedLotShellInfo();
    void UpdateCurrentStatus(const char* choice);
    void OnButtonSelectBuy();
    void OnButtonSelectSell();
    void OnButtonSelectTav();
    void SpawnBuyConfirmationWindow();
    void BuyConfirmationWindowCallback(int index);
    void SpawnCannotLeaveChildWindow();
    // The candidates a purchase leaves behind: none unless some were chosen.
    std::vector<Neighbor*> GetStayers() const;
    bool IsFurnitureToPutInInventory() const;
    // The prices of the buy column: what the window shows while buying is
    // what is paid, through the member choice too.
    bool UsesBuyPrices() const;
    void RefreshTavSelectedIcons();
    Neighbor* GetTavInList(unsigned int bufferSlot) const;
    bool IsTavSelected(unsigned int pageSlot) const;
    int FindTavSelectedByBufferId(unsigned int bufferSlot) const;
    std::u16string OnGetHouseOrTerrainSize() const;
    std::u16string OnGetHouseDescription() const;
    std::u16string OnGetLotName() const;
    std::u16string Price(int price) const;
    void Call(const char* function);
    void FillCandidates();

    UIStringGenerator mIsTavSelectedNames{"TVW_isTavSelected_%s", kBufferSlots, 1};
    UIStringGenerator mTavAddedNames{"TVW_tavAdded_%s", kAddedIcons, 1};
    UIStringGenerator mTavBucketNames{"TVW_tavBucket_%s", kBufferSlots, 1};
    UIStringGenerator mCurrentTavNames{"TVW_currentTavName_%s", kBufferSlots, 1};
    UIStringGenerator mAddRemoveNames{"TVW_addRemove_%s", kBufferSlots, 1};
    stTVWindowStatus mStatus;
    stTVWindowLotInfo mLotInfo;
    std::vector<Neighbor*> mChosen;
    std::vector<Neighbor*> mCandidates;
    Family* mFamily = nullptr;
    int mStartFunds = 0;
    // The state the buy began in, kept through the member choice.
    unsigned int mBuyState = eTVWS_EntryBuy;
    const char* mRefusal = nullptr;
    CBFunctor1<int> mConfirmAnswer;
    CBFunctor1<int> mNoAnswer;
};

} // namespace UI

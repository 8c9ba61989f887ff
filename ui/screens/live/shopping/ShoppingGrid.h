// The shopping screen's level-2 panel: a grid of five items a page over the
// store's stock (or a container's contents) and the Tav's own inventory,
// filtered by category, with a cart that counts what moves each way. Choosing
// only changes the cart and a running total; inventories and household funds
// change at check-out, where each cart entry is resolved by its key in each
// list and the total is applied as a change to the funds as they are then.
#pragma once

#include "ui/core/menus/LevelMenus.h"
#include "ui/core/menus/MultiPageTargetBase.h"
#include "ui/screens/live/shopping/ShoppingList.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <cstdint>
#include <string>
#include <vector>

class Neighbor;

namespace UI
{

class ShoppingGrid : public Level2Base, public MultiPageTargetBase
{
public:
    static constexpr int kScreen = 13;
    static constexpr const char* kMoviePath = "_root.SHP";
    static constexpr unsigned int kItemsPerPage = 5;

    enum eShoppingKind : unsigned int
    {
        kBookstore = 0,
        kSupermarket = 1,
        kBookshelf = 2,
        kFridge = 3,
    };
    enum eAction : unsigned int
    {
        kIncoming = 0,
        kOutgoing = 1,
        kDone = 2,
    };
    enum eStatus : unsigned int
    {
        kStatusNone = 0,
        kStatusFilter = 1,
        kStatusItem = 2,
        kStatusValidate = 3,
        kStatusCheckedOut = 4,
    };
    // Which inventory a list is read from.
    enum eInventory : unsigned int
    {
        kTavInventory = 0,
        kShelfInventory = 1,
        kFridgeInventory = 2,
    };

    struct stSHPStatus
    {
        unsigned int status = kStatusNone;
        unsigned int index = 0;
        unsigned int filter = 0;
        std::int32_t funds = 0;
        std::int32_t total = 0;
    };
    struct stShoppingInfo
    {
        unsigned int kind = kBookstore;
        short objectId = 0;
        unsigned int action = kIncoming;
        std::u16string actionTitle;
    };

    // One inventory item as the lists read it.
    struct stInventoryEntry
    {
        const InventoryItem* item = nullptr;
        short instanceId = 0;
        bool isBook = false;
        bool isIngredient = false;
        // Books: attribute 0 (the book id) and 1 (its category).
        short bookId = 0;
        short bookCategory = 0;
        // The book's row, and whether its id has one.
        ERQRow bookData;
        bool hasBookData = false;
        unsigned int guid = 0;
        // Ingredients: the token id, the unit count, the grade, the
        // ingredient's row and category.
        short tokenId = 0;
        std::int32_t count = 1;
        std::int32_t quality = 0;
        ERQRow ingredient;
        std::int32_t ingredientCategory = -1;
        std::int32_t cost = 0;
        std::u16string name;
        unsigned int icon = 0;
    };
    struct stInventory
    {
        std::vector<stInventoryEntry> items;
        std::int32_t capacity = 0;
    };

    // What the grid reads of the game and asks of it; tests put their own
    // in.
    class Services
    {
    public:
        virtual ~Services();
        virtual Neighbor* GetSelectedRecord();
        virtual bool HasHousehold(Neighbor* tav);
        virtual std::int32_t GetFunds(Neighbor* tav);
        // Adds delta to the household's funds as they stand now.
        virtual void ChangeFunds(Neighbor* tav, std::int32_t delta);
        // The reward's value when the Tav owns it, else 1.
        virtual float GetRewardDiscount(Neighbor* tav, int reward);
        // A draw of 0 .. 7 from the game's seeded generator.
        virtual int DrawQuality();
        // The bookstore's rows (category 5 left out): id, the row's price,
        // name, icon, book data and book GUID filled.
        virtual void GetBookstoreStock(std::vector<stShoppingParam>& out);
        // The supermarket's rows for sale: id, the row's price, name, icon,
        // ingredient and its category filled.
        virtual void GetSupermarketStock(std::vector<stShoppingParam>& out);
        // False without that inventory.
        virtual bool ReadInventory(eInventory which, Neighbor* tav, short objectId, stInventory& out);
        // The bookshelf is in use (its attribute 1 is 1).
        virtual bool IsShelfLocked(short objectId);
        virtual std::u16string GetUIString(const char* key);
        virtual std::u16string GetDataString(const char* key);
        virtual std::u16string GetFullName(Neighbor* tav);
        virtual void ShowMessage(const std::u16string& text, const char* button);
        virtual unsigned int GetPictureId(const char* name);
        // The amount with the currency sign.
        virtual std::u16string MoneyText(std::int32_t amount);

        // Check-out, one call per move the Part's neighbour operations make.
        virtual void BuyBook(Neighbor* tav, const ShoppingItem& item);
        virtual void TakeOutBookFromBookshelf(Neighbor* tav, short objectId, short instanceId);
        virtual void BuyIngredient(Neighbor* tav, const ShoppingItem& item, std::int32_t count);
        virtual void BuySupermarketExtraItem(Neighbor* tav, const ShoppingItem& item);
        virtual void TakeOutIngredientFromFridge(Neighbor* tav, const ShoppingItem& item, std::int32_t count);
        virtual void SellInventoryItemByInstanceID(Neighbor* tav, short instanceId);
        virtual void PutBookIntoBookshelf(Neighbor* tav, short objectId, short instanceId);
        virtual void SellIngredient(Neighbor* tav, const ShoppingItem& item);
        virtual void PutIngredientIntoFridge(Neighbor* tav, const ShoppingItem& item);
    };
    static void SetServices(Services* services);
    static Services& GetServices();

    ShoppingGrid();
    ~ShoppingGrid() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override {}
    void Draw(ERC*) override {}
    void OnHighlight(const char* name) override;
    void OnButtonSelect(const char* name) override;
    void OnButtonBack(const char* name) override;
    void OnLoad() override;
    void OnEnter() override {}
    void OnExit() override;

    unsigned int GetTotalInPages() const override;
    void RefreshPage() override;
    unsigned int GetTotalData() const override;
    bool IsShowable(unsigned int index) const override;

    void SetShoppingType(unsigned int kind) { mInfo.kind = kind > kFridge ? kBookstore : kind; }
    void SetShoppingObjectID(short id) { mInfo.objectId = id; }
    void SetAction(unsigned int action) { mInfo.action = action; }
    void SetActionTitle(const std::u16string& title) { mInfo.actionTitle = title; }

    bool IsShopping() const { return mInfo.kind == kBookstore || mInfo.kind == kSupermarket; }
    bool IsBookKind() const { return mInfo.kind == kBookstore || mInfo.kind == kBookshelf; }

    // Reads both lists unless read already.
    void InitShoppingData();
    bool UpdateIncoming(unsigned int index);
    bool UpdateOutgoing(unsigned int index);
    bool CanDoIncomingAction(unsigned int index) const;
    bool CanDoOutgoingAction(unsigned int index) const;
    void Checkout();
    void CheckOutAndExit();

    // Projected counts of the item at a list index of the current action's
    // list (source for the counts of the source, inventory for the rest).
    std::int32_t GetBoughtCount(const ShoppingItem& item) const;
    std::int32_t GetSoldCount(const ShoppingItem& item) const;
    std::int32_t GetOutsourceItemQuantity(const ShoppingItem& item) const;
    std::int32_t GetInventoryItemQuantity(const ShoppingItem& item) const;
    bool HasEnoughMoney(const ShoppingItem& item) const;
    std::u16string GetTitle() const;
    std::u16string GetItemText(const ShoppingItem& item) const;

    const stSHPStatus& GetStatus() const { return mStatus; }
    const stShoppingInfo& GetInfo() const { return mInfo; }
    const ShoppingList& GetSourceList() const { return mSource; }
    const ShoppingList& GetInventoryList() const { return mInventory; }
    const std::vector<stShoppingCartItem>& GetCart() const { return mCart; }
    bool IsDataRead() const { return mDataRead; }
    // The list the current action shows: the source while incoming.
    const ShoppingList& CurrentList() const { return mInfo.action == kIncoming ? mSource : mInventory; }

private:
    void Init();
    void UpdateCurrentStatus(const char* name);
    void OnButtonSelectShopping();
    void UpdateShoppingCart(unsigned int index, const ShoppingItem& item, bool incoming);
    void AddToShoppingCart(unsigned int index, const ShoppingItem& item, bool incoming);
    const stShoppingCartItem* FindInCart(const ShoppingItem& item) const;
    void AddToTavInventory(const stShoppingCartItem& entry, std::int32_t count);
    void RemoveFromTavInventory(const stShoppingCartItem& entry, std::int32_t count);
    void ReadSourceList();
    void ReadInventoryList();
    void AddBookToList(const stInventoryEntry& entry, ShoppingList& list);
    void AddIngredientToList(const stInventoryEntry& entry, ShoppingList& list);
    bool IsInventoryFull() const;
    void ShowInventoryFull();
    // The item of the current action's list in buffer slot n; null for none.
    std::shared_ptr<ShoppingItem> ItemInSlot(unsigned int slot) const;
    void Call(const char* function, int count = 0, const char* const* arguments = nullptr);

    UIStringGenerator mLeftIcons{"leftIcon_%s", 10, 1};
    UIStringGenerator mRightIcons{"rightIcon_%s", 10, 1};
    UIStringGenerator mItemNames{"SHP_itemName_%s", 10, 1};
    UIStringGenerator mLeftQuantities{"SHP_leftQuantity_%s", 10, 1};
    UIStringGenerator mRightQuantities{"SHP_rightQuantity_%s", 10, 1};
    UIStringGenerator mEnoughMoney{"SHP_shoppingEnoughMoney_%s", 10, 1};
    UIStringGenerator mQualities{"SHP_quality_%s", 10, 1};
    stSHPStatus mStatus;
    stShoppingInfo mInfo;
    bool mDataRead = false;
    Neighbor* mNeighbor = nullptr;
    ShoppingList mSource;
    ShoppingList mInventory;
    std::vector<stShoppingCartItem> mCart;
};

} // namespace UI

/*
 * Runs the item grid shared by the bookstore, supermarket, bookshelf and fridge screens. OnLoad()
 * reads two lists, the source's stock and the Tav's own inventory, and the movie's button names
 * are parsed into a status that pages, filters or moves one unit. Moves are only noted in mCart,
 * whose entries match list rows by id, price and quality; the quantities shown are the list's
 * count corrected by the cart. Checkout() then carries out the net moves through Services, and
 * changes the funds at the stores. The lists must stay as read until then, since both the cart and
 * the check-out look rows up by key.
 */
#include "ui/screens/live/shopping/ShoppingGrid.h"

#include "foundation/text/Printf.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/ingame/PieMenu.h"
#include "ui/screens/system/support/UISimulatorSupport.h"

#include <cstring>

namespace UI
{

namespace
{

ShoppingGrid::Services sGridGameServices;
// Points at the default object unless SetServices() is given another one; null brings the default
// back, so GetServices() can return a reference.
ShoppingGrid::Services* sGridServices = &sGridGameServices;

constexpr int kBookshopBargainer = 10;
constexpr int kHaggler = 11;
constexpr short kMiscBookCategory = 5;
constexpr std::size_t kFilterPrefix = 7;   // "filter_"
constexpr std::size_t kShoppingPrefix = 9; // "shopping_"

bool Starts(const char* name, const char* prefix)
{
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// The movie's answers are UTF-8; the money texts may carry a currency sign
// outside ASCII.
std::string ToUtf8(const std::u16string& text)
{
    std::string out;
    // The length depends on the value: the pound sign U+00A3 becomes the two bytes C2 A3, and the
    // euro sign U+20AC the three bytes E2 82 AC.
    for (const char16_t unit : text)
    {
        if (unit < 0x80)
            out.push_back(static_cast<char>(unit));
        else if (unit < 0x800)
        {
            out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
        else
        {
            out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return out;
}

char* NewNumberAnswer(int value)
{
    // The longest int, "-2147483648", takes 11 characters and the terminator.
    char text[16];
    Snprintf(text, sizeof text, "%d", value);
    return NewMovieAnswer(text);
}

} // namespace

void ShoppingGrid::SetServices(Services* services)
{
    sGridServices = services ? services : &sGridGameServices;
}

ShoppingGrid::Services& ShoppingGrid::GetServices()
{
    return *sGridServices;
}

ShoppingGrid::ShoppingGrid()
{
    BindCallbacks();
    SetName("ShoppingGrid");
    UIObjectBaseInit();
    InitMultiPage(kItemsPerPage);
    Init();
    for (const char* name : {"SHP_totalNumber", "SHP_currentPage", "SHP_shopping_selected", "SHP_filter_selected",
                             "SHP_currentFilter", "SHP_funds", "SHP_total"})
        InstallGetVariableCommand(name);
    // Each slot has its own numbered variable, and GetVariable() recovers the slot from the end of
    // the name.
    for (const UIStringGenerator* names : {&mLeftQuantities, &mRightQuantities, &mEnoughMoney, &mQualities})
        for (int slot = 0; slot < names->GetCount(); ++slot)
            InstallGetVariableCommand(names->GetString(slot));
    InstallSetVariableCommand("SHP_ScrollNext");
    InstallSetVariableCommand("SHP_ScrollPrev");
    InstallGetLocalizableCommand("SHP_shopping_title");
    for (int slot = 0; slot < mItemNames.GetCount(); ++slot)
        InstallGetLocalizableCommand(mItemNames.GetString(slot));
}

ShoppingGrid::~ShoppingGrid()
{
    UIObjectBaseClean();
}

// Funds are a snapshot taken here; purchases are checked against it while the screen is open. A
// Tav without a household gets 0.
void ShoppingGrid::Init()
{
    Services& game = GetServices();
    mNeighbor = game.GetSelectedRecord();
    mStatus.funds = mNeighbor && game.HasHousehold(mNeighbor) ? game.GetFunds(mNeighbor) : 0;
    mStatus.total = 0;
}

void ShoppingGrid::Call(const char* function, int count, const char* const* arguments)
{
    VurViewer_CallFunction(function, nullptr, kMoviePath, count, arguments);
}

// ---------------------------------------------------------------------------
// Lists

void ShoppingGrid::InitShoppingData()
{
    // The lists are read once and kept across tabs. Reading the supermarket again would draw new
    // qualities, and cart entries would no longer find their rows.
    if (mDataRead)
        return;
    mSource.Clear();
    mInventory.Clear();
    // The read functions may lower or raise these limits to a container's capacity, so each
    // reading starts from the default.
    mSource.SetMaxItem(ShoppingList::kDefaultMaxItem);
    mInventory.SetMaxItem(ShoppingList::kDefaultMaxItem);
    ReadSourceList();
    ReadInventoryList();
    mDataRead = true;
}

void ShoppingGrid::ReadSourceList()
{
    Services& game = GetServices();
    std::vector<stShoppingParam> rows;
    stInventory container;
    switch (mInfo.kind)
    {
    case kBookstore:
    {
        game.GetBookstoreStock(rows);
        const float bargainer = game.GetRewardDiscount(mNeighbor, kBookshopBargainer);
        const float haggler = game.GetRewardDiscount(mNeighbor, kHaggler);
        for (stShoppingParam& row : rows)
        {
            // The discounted price is stored in the row and so becomes part of its key; later
            // lookups must use this price, not the list price.
            row.price = BookstorePrice(row.price, bargainer, haggler);
            row.quality = 0;
            // Stock is not counted at a store, where CanDoIncomingAction() asks about money alone.
            row.quantity = 0;
            mSource.Add(row);
        }
        break;
    }
    case kSupermarket:
    {
        game.GetSupermarketStock(rows);
        const float haggler = game.GetRewardDiscount(mNeighbor, kHaggler);
        // Each stock row is listed twice: once with a drawn quality and once with the best quality
        // at its own price.
        for (const stShoppingParam& row : rows)
        {
            stShoppingParam drawn = row;
            drawn.quantity = 0;
            drawn.quality = SupermarketQualityFromDraw(game.DrawQuality());
            drawn.price = SupermarketPrice(row.price, haggler);
            mSource.Add(drawn);
            stShoppingParam best = drawn;
            best.quality = kBestQuality;
            // Computed from row.price, the undiscounted one; starting from drawn.price would apply
            // the first calculation twice.
            best.price = SupermarketBestPrice(row.price, haggler);
            mSource.Add(best);
        }
        break;
    }
    case kBookshelf:
        // If the container cannot be read, the list stays empty with the default limit.
        if (game.ReadInventory(kShelfInventory, mNeighbor, mInfo.objectId, container))
        {
            mSource.SetMaxItem(container.capacity);
            for (const stInventoryEntry& entry : container.items)
                AddBookToList(entry, mSource);
        }
        break;
    case kFridge:
        if (game.ReadInventory(kFridgeInventory, mNeighbor, mInfo.objectId, container))
        {
            mSource.SetMaxItem(container.capacity);
            for (const stInventoryEntry& entry : container.items)
                AddIngredientToList(entry, mSource);
        }
        break;
    default:
        break;
    }
}

void ShoppingGrid::ReadInventoryList()
{
    stInventory own;
    if (!mNeighbor || !GetServices().ReadInventory(kTavInventory, mNeighbor, 0, own))
        return;
    for (const stInventoryEntry& entry : own.items)
    {
        // Only what this kind of place deals in is listed. Books of the miscellaneous category are
        // left out, yet they still take up room, which the limit below allows for.
        if (IsBookKind() && entry.isBook && entry.bookCategory != kMiscBookCategory)
            AddBookToList(entry, mInventory);
        else if (!IsBookKind() && entry.isIngredient)
            AddIngredientToList(entry, mInventory);
    }
    // Turns free slots into free rows, and so must follow the loop. With capacity 20, 12 items
    // carried and 5 of them listed in rows of their own, the limit is 13: 8 rows more than listed,
    // just as 8 slots are free.
    mInventory.SetMaxItem(own.capacity + static_cast<std::int32_t>(mInventory.Size()) -
                          static_cast<std::int32_t>(own.items.size()));
}

// Copies with the same id and cost share a row. Two such copies give quantity 2 and two instance
// ids, which the check-out needs to move single copies.
void ShoppingGrid::AddBookToList(const stInventoryEntry& entry, ShoppingList& list)
{
    if (const std::shared_ptr<ShoppingItem> listed = list.GetItem(entry.bookId, entry.cost, 0))
    {
        ++listed->quantity;
        listed->instanceIds.push_back(entry.instanceId);
        return;
    }
    // Checked only for a new row; a further copy of a listed book needs nothing but its instance
    // id.
    if (!entry.hasBookData)
        return;
    stShoppingParam param;
    param.id = entry.bookId;
    param.price = entry.cost;
    param.quality = 0;
    param.quantity = 1;
    param.name = entry.name;
    param.icon = entry.icon;
    param.bookData = entry.bookData;
    param.bookGuid = entry.guid;
    param.inventoryItem = entry.item;
    param.instanceIds.push_back(entry.instanceId);
    list.Add(param);
}

void ShoppingGrid::AddIngredientToList(const stInventoryEntry& entry, ShoppingList& list)
{
    if (!entry.isIngredient)
        return;
    // A second stack of one key adds all its units: counting it as one would
    // show, and let the Tav move, fewer than it holds.
    if (const std::shared_ptr<ShoppingItem> listed = list.GetItem(entry.tokenId, entry.cost, entry.quality))
    {
        listed->quantity += entry.count;
        listed->instanceIds.push_back(entry.instanceId);
        return;
    }
    stShoppingParam param;
    param.id = entry.tokenId;
    param.price = entry.cost;
    param.quality = entry.quality;
    param.quantity = entry.count;
    param.name = entry.name;
    param.icon = entry.icon;
    param.inventoryItem = entry.item;
    param.ingredient = entry.ingredient;
    param.ingredientCategory = entry.ingredientCategory;
    param.instanceIds.push_back(entry.instanceId);
    list.Add(param);
}

// ---------------------------------------------------------------------------
// Paging and filters

unsigned int ShoppingGrid::GetTotalData() const
{
    // Counts the rows of the list now on display before filtering; GetTotalInPages() counts those
    // that pass the filter.
    return static_cast<unsigned int>(CurrentList().Size());
}

unsigned int ShoppingGrid::GetTotalInPages() const
{
    unsigned int shown = 0;
    for (unsigned int i = 0; i < GetTotalData(); ++i)
        shown += IsShowable(i) ? 1 : 0;
    return shown;
}

bool ShoppingGrid::IsShowable(unsigned int index) const
{
    const std::shared_ptr<ShoppingItem> item = CurrentList()[index];
    if (!item)
        return false;
    const unsigned int filter = mStatus.filter;
    // Filter 0 shows everything. A number outside the table does so too, which keeps the
    // kFilterData lookups below within bounds.
    if (filter == 0 || filter >= static_cast<unsigned int>(kFilterCount))
        return true;
    if (IsBookKind())
        return IsBookInCategory(item->bookGuid, kFilterData[filter].bookCategory);
    return item->HasIngredient() && item->ingredientCategory == kFilterData[filter].ingredientCategory;
}

std::shared_ptr<ShoppingItem> ShoppingGrid::ItemInSlot(unsigned int slot) const
{
    // The slot comes from the name of a movie variable, so it is checked against the buffer before
    // use.
    if (slot >= GetMultiPageData().buffer.size())
        return nullptr;
    const unsigned int index = GetIndexInBuffer(slot);
    return index == kEmptySlot ? nullptr : CurrentList()[index];
}

// ---------------------------------------------------------------------------
// Counts

const stShoppingCartItem* ShoppingGrid::FindInCart(const ShoppingItem& item) const
{
    for (const stShoppingCartItem& entry : mCart)
        if (entry.CompareItemInShoppingCart(item.id, item.price, item.quality))
            return &entry;
    return nullptr;
}

std::int32_t ShoppingGrid::GetBoughtCount(const ShoppingItem& item) const
{
    const stShoppingCartItem* entry = FindInCart(item);
    return entry ? entry->countIn : 0;
}

std::int32_t ShoppingGrid::GetSoldCount(const ShoppingItem& item) const
{
    const stShoppingCartItem* entry = FindInCart(item);
    return entry ? entry->countOut : 0;
}

// What is left at the source: a fridge stack of 3 with 2 taken and 1 put back shows 3 + 1 - 2 = 2.
std::int32_t ShoppingGrid::GetOutsourceItemQuantity(const ShoppingItem& item) const
{
    return item.quantity + GetSoldCount(item) - GetBoughtCount(item);
}

// The mirror of the source count: the Tav's stack of 4 with 2 taken in and 1 given away shows 4 +
// 2 - 1 = 5.
std::int32_t ShoppingGrid::GetInventoryItemQuantity(const ShoppingItem& item) const
{
    return item.quantity + GetBoughtCount(item) - GetSoldCount(item);
}

bool ShoppingGrid::HasEnoughMoney(const ShoppingItem& item) const
{
    // The running total counts as spent. With funds 100 and total 80, an item at 20 can still be
    // bought and one at 25 cannot. Sales lower the total and so make room.
    return mStatus.funds - mStatus.total - item.price >= 0;
}

// ---------------------------------------------------------------------------
// The cart

bool ShoppingGrid::CanDoIncomingAction(unsigned int index) const
{
    const std::shared_ptr<ShoppingItem> item = mSource[index];
    if (!item)
        return false;
    // A store does not run out, so money is the limit there; a container gives only what it has
    // left after the cart's moves.
    return IsShopping() ? HasEnoughMoney(*item) : GetOutsourceItemQuantity(*item) > 0;
}

bool ShoppingGrid::CanDoOutgoingAction(unsigned int index) const
{
    const std::shared_ptr<ShoppingItem> item = mInventory[index];
    if (!item)
        return false;
    // A locked shelf takes in no books; the incoming check has no such condition.
    if (mInfo.kind == kBookshelf && GetServices().IsShelfLocked(mInfo.objectId))
        return false;
    return GetInventoryItemQuantity(*item) > 0;
}

bool ShoppingGrid::IsInventoryFull() const
{
    // Each extra copy of a book takes a slot of its own; a stack taken down
    // to nothing gives its slot back.
    std::int32_t extraCopies = 0;
    std::int32_t emptied = 0;
    for (auto it = mInventory.Begin(); it != mInventory.End(); ++it)
    {
        const std::int32_t count = GetInventoryItemQuantity(**it);
        // For food a larger count needs no extra slot, so only books add here. Counts of 3, 1 and
        // 0 give 2 extra copies and 1 emptied row, and 1 is passed on.
        if (IsBookKind() && count > 1)
            extraCopies += count - 1;
        if (count == 0)
            ++emptied;
    }
    return mInventory.IsExceedMaxItem(extraCopies - emptied);
}

void ShoppingGrid::ShowInventoryFull()
{
    Services& game = GetServices();
    std::u16string text = game.GetDataString("objects/global:wstringset_301[0]_40");
    const std::u16string name = mNeighbor ? game.GetFullName(mNeighbor) : std::u16string();
    const std::u16string tag = u"$Neighbor";
    // The search goes on behind the inserted name, so a name that itself contains the tag cannot
    // make the loop run forever.
    for (std::size_t at = text.find(tag); at != std::u16string::npos; at = text.find(tag, at + name.size()))
        text.replace(at, tag.size(), name);
    game.ShowMessage(text, "DEF_continue");
}

// Tests come first and nothing is changed if one fails. Only a full inventory gives the player a
// message; the other refusals are silent.
bool ShoppingGrid::UpdateIncoming(unsigned int index)
{
    if (!CanDoIncomingAction(index))
        return false;
    if (IsInventoryFull())
    {
        ShowInventoryFull();
        return false;
    }
    const std::shared_ptr<ShoppingItem> item = mSource[index];
    if (!mInventory.GetItem(item->id, item->price, item->quality))
    {
        // Gives the outgoing tab a row for the new key. Its quantity is 0 because the cart's count
        // is added on top; copying the source's quantity would show units the Tav does not hold.
        stShoppingParam placeholder = *item;
        placeholder.quantity = 0;
        placeholder.placeholder = true;
        // These ids name copies at the source and must not be used for the Tav's own.
        placeholder.instanceIds.clear();
        mInventory.Add(placeholder);
    }
    UpdateShoppingCart(index, *item, true);
    return true;
}

bool ShoppingGrid::UpdateOutgoing(unsigned int index)
{
    if (!CanDoOutgoingAction(index))
        return false;
    const std::shared_ptr<ShoppingItem> item = mInventory[index];
    // Only a container takes the item back into its list, and a new key needs a free row there. At
    // a store a sold item is not added to the goods on offer.
    if ((mInfo.kind == kBookshelf || mInfo.kind == kFridge) && !mSource.GetItem(item->id, item->price, item->quality))
    {
        if (mSource.IsExceedMaxItem(0))
            return false;
        stShoppingParam placeholder = *item;
        placeholder.quantity = 0;
        placeholder.placeholder = true;
        placeholder.instanceIds.clear();
        mSource.Add(placeholder);
    }
    UpdateShoppingCart(index, *item, false);
    return true;
}

void ShoppingGrid::UpdateShoppingCart(unsigned int index, const ShoppingItem& item, bool incoming)
{
    // One entry holds both directions of a key. It is found by key because the index refers to a
    // different list on each tab.
    auto entry = std::find_if(mCart.begin(), mCart.end(), [&](const stShoppingCartItem& e) {
        return e.CompareItemInShoppingCart(item.id, item.price, item.quality);
    });
    if (entry == mCart.end())
    {
        AddToShoppingCart(index, item, incoming);
        return;
    }
    if (incoming)
    {
        ++entry->countIn;
        if (IsShopping())
            mStatus.total += item.price;
    }
    else if (entry->countOut < entry->countIn + item.quantity)
    {
        // Giving away is limited to what the Tav owned plus what came in: with 2 owned and 1 taken
        // in, the third is still counted and a fourth is not.
        ++entry->countOut;
        if (IsShopping())
            mStatus.total -= item.price;
    }
}

void ShoppingGrid::AddToShoppingCart(unsigned int index, const ShoppingItem& item, bool incoming)
{
    // Sent only when the cart goes from empty to filled, so not for each new entry.
    if (mCart.empty())
    {
        const char* const arguments[] = {"2", "1"};
        Call("Engine_setLvl0Enable_Flash", 2, arguments);
    }
    stShoppingCartItem entry;
    entry.listIndex = static_cast<std::int32_t>(index);
    entry.id = item.id;
    entry.price = item.price;
    entry.quality = item.quality;
    (incoming ? entry.countIn : entry.countOut) = 1;
    // A sale lowers the total, which may go below zero: a first sale at 30 gives -30, and
    // Checkout() then adds 30 to the funds.
    if (IsShopping())
        mStatus.total += incoming ? item.price : -item.price;
    mCart.push_back(entry);
}

// ---------------------------------------------------------------------------
// Check-out

void ShoppingGrid::Checkout()
{
    if (mCart.empty() || !mNeighbor)
        return;
    for (const stShoppingCartItem& entry : mCart)
    {
        // Only the balance is carried out, so a key moved there and back in equal numbers causes
        // no call at all.
        const std::int32_t net = entry.Net();
        if (net > 0)
            AddToTavInventory(entry, net);
        else if (net < 0)
            RemoveFromTavInventory(entry, -net);
    }
    Services& game = GetServices();
    // The total is a change to the funds as they are now: a salary paid or
    // a bill taken while the screen was open stays.
    if (IsShopping() && game.HasHousehold(mNeighbor))
        game.ChangeFunds(mNeighbor, -mStatus.total);
    mStatus.funds -= mStatus.total;
    mStatus.total = 0;
    // Makes a second call harmless: for a container CheckOutAndExit() and OnExit() may both check
    // out, and the later one finds nothing to do.
    mCart.clear();
}

void ShoppingGrid::AddToTavInventory(const stShoppingCartItem& entry, std::int32_t count)
{
    // By key, not by the entry's index: a key moved both ways may sit at
    // different places in the two lists.
    const std::shared_ptr<ShoppingItem> item = mSource.GetItem(entry.id, entry.price, entry.quality);
    if (!item || !mNeighbor)
        return;
    Services& game = GetServices();
    switch (mInfo.kind)
    {
    case kBookstore:
        // Books are bought one copy per call, while ingredients below are bought or taken with the
        // count in a single call.
        for (std::int32_t k = 0; k < count; ++k)
            game.BuyBook(mNeighbor, *item);
        break;
    case kBookshelf:
        // Each copy is taken by its own instance id, so the loop also stops when the ids run out.
        for (std::int32_t k = 0; k < count && static_cast<std::size_t>(k) < item->instanceIds.size(); ++k)
            game.TakeOutBookFromBookshelf(mNeighbor, mInfo.objectId, item->instanceIds[static_cast<std::size_t>(k)]);
        break;
    case kSupermarket:
        if (item->HasIngredient())
            game.BuyIngredient(mNeighbor, *item, count);
        else if (item->inventoryItem)
            game.BuySupermarketExtraItem(mNeighbor, *item);
        break;
    case kFridge:
        game.TakeOutIngredientFromFridge(mNeighbor, *item, count);
        break;
    default:
        break;
    }
}

void ShoppingGrid::RemoveFromTavInventory(const stShoppingCartItem& entry, std::int32_t count)
{
    const std::shared_ptr<ShoppingItem> item = mInventory.GetItem(entry.id, entry.price, entry.quality);
    if (!item || !mNeighbor)
        return;
    Services& game = GetServices();
    for (std::int32_t k = 0; k < count; ++k)
    {
        const auto at = static_cast<std::size_t>(k);
        // The ids were gathered while reading the inventory, one per book copy but one per stack
        // of ingredients. A unit without an id is skipped where the call needs one.
        const bool hasId = at < item->instanceIds.size();
        const short instanceId = hasId ? item->instanceIds[at] : 0;
        switch (mInfo.kind)
        {
        case kBookstore:
            if (hasId)
                game.SellInventoryItemByInstanceID(mNeighbor, instanceId);
            break;
        case kBookshelf:
            if (hasId)
                game.PutBookIntoBookshelf(mNeighbor, mInfo.objectId, instanceId);
            break;
        case kSupermarket:
            // Ingredients are sold by kind, one unit per pass, and so need no instance id.
            if (item->HasIngredient())
                game.SellIngredient(mNeighbor, *item);
            else if (!item->instanceIds.empty())
                game.SellInventoryItemByInstanceID(mNeighbor, item->instanceIds.front());
            break;
        case kFridge:
            game.PutIngredientIntoFridge(mNeighbor, *item);
            break;
        default:
            break;
        }
    }
}

void ShoppingGrid::CheckOutAndExit()
{
    mStatus.status = kStatusCheckedOut;
    // The moves have to be made before the exit is requested, while the cart and both lists are
    // still as the player left them.
    Checkout();
    RequestExit();
}

// ---------------------------------------------------------------------------
// The movie

void ShoppingGrid::UpdateCurrentStatus(const char* name)
{
    // Cleared first, so the callers react only to what this name brings and not to the button
    // before it.
    mStatus.status = kStatusNone;
    if (!name)
        return;
    int number = 0;
    // A bare number is not a list button. A negative one is the back button, and other numbers
    // change nothing beyond the cleared status.
    if (ParseMovieNumber(name, 0, number))
    {
        // At the stores the back button belongs to the screen's quit
        // question; at a container it closes with what was moved.
        if (number < 0 && !IsShopping())
            CheckOutAndExit();
        return;
    }
    if (Starts(name, "filter_") && ParseMovieNumber(name, kFilterPrefix, number))
    {
        mStatus.status = kStatusFilter;
        mStatus.index = static_cast<unsigned int>(number);
        SetCurrentFocusInPage(0);
        // Held to the last filter number: "filter_9" gives 5, and a negative number does too,
        // since it becomes very large when made unsigned.
        mStatus.filter = static_cast<unsigned int>(number) > 5u ? 5u : static_cast<unsigned int>(number);
    }
    else if (Starts(name, "shopping_") && ParseMovieNumber(name, kShoppingPrefix, number))
    {
        mStatus.status = kStatusItem;
        mStatus.index = static_cast<unsigned int>(number);
        // The number is a place on the page, not a list index; GetCurrentIndexInPages() translates
        // it when the item is selected.
        SetCurrentFocusInPage(static_cast<unsigned int>(number));
    }
    else if (std::strcmp(name, "validate") == 0)
    {
        mStatus.status = kStatusValidate;
        mStatus.index = 0;
    }
}

void ShoppingGrid::OnHighlight(const char* name)
{
    UpdateCurrentStatus(name);
    // Moving over items only sets the focus. A new filter changes which rows are shown, so the
    // grid starts again from its first page.
    if (mStatus.status != kStatusFilter)
        return;
    GotoPage(0);
    Call("Engine_updateShoppingList_Flash");
    RefreshPage();
}

void ShoppingGrid::OnButtonSelect(const char* name)
{
    UpdateCurrentStatus(name);
    if (mStatus.status == kStatusItem)
        OnButtonSelectShopping();
    else if (mStatus.status == kStatusValidate)
        CheckOutAndExit();
}

void ShoppingGrid::OnButtonBack(const char* name)
{
    // Needs no more than this: a negative number already leads to the check-out and exit inside
    // the call.
    UpdateCurrentStatus(name);
}

void ShoppingGrid::OnButtonSelectShopping()
{
    const unsigned int index = GetCurrentIndexInPages();
    // The focus can rest on a place without an item, for example on a partly filled last page.
    if (index == kEmptySlot)
        return;
    if (mInfo.action == kIncoming)
        UpdateIncoming(index);
    else
        UpdateOutgoing(index);
    // A move changes the icons on both sides, and the row may have become empty, so the whole page
    // is drawn again.
    RefreshPage();
    if (IsShopping())
        Call("Engine_updateAmounts_Flash");
}

void ShoppingGrid::OnLoad()
{
    // The check-out page shows no items, so it neither reads lists nor resets paging.
    if (mInfo.action == kDone)
    {
        Call("Engine_ShowValidation_Flash");
        return;
    }
    ResetMultiPage();
    InitShoppingData();
    // Comes after the reading, since the pages are filled from the lists.
    GotoPage(0);
    Call("Engine_updateShoppingFilters_Flash");
    RefreshPage();
}

void ShoppingGrid::OnExit()
{
    // A container's moves are made as the Tav leaves each tab, so the next
    // tab reads both inventories as they now are; at the stores the cart
    // carries over to the check-out page.
    if (mInfo.kind == kBookshelf || mInfo.kind == kFridge)
    {
        Checkout();
        mDataRead = false;
    }
}

void ShoppingGrid::RefreshPage()
{
    const unsigned int blank = get_blank_shader_id();
    for (unsigned int position = 0; position < kItemsPerPage; ++position)
    {
        const unsigned int index = GetIndexInPages(position);
        // The position on the page gives the list index, while the buffer slot gives the texture
        // names; the two numbers need not be equal.
        const unsigned int slot = GetPageBufferId(position);
        const char* left = mLeftIcons.GetString(static_cast<int>(slot));
        const char* right = mRightIcons.GetString(static_cast<int>(slot));
        if (!left || !right)
            continue;
        const std::shared_ptr<ShoppingItem> item = index == kEmptySlot ? nullptr : CurrentList()[index];
        // Both icons start blank and are installed even for an empty place, so an icon from the
        // previous page does not stay behind.
        unsigned int leftIcon = blank;
        unsigned int rightIcon = blank;
        if (item && mInfo.action == kIncoming)
        {
            leftIcon = IsShopping() || GetOutsourceItemQuantity(*item) > 0 ? item->icon : blank;
            // When taking in, the right side shows the item once some is in the cart. Before that,
            // a store shows the cart picture and a container shows nothing.
            rightIcon = GetBoughtCount(*item) > 0 ? item->icon
                        : IsShopping()            ? GetServices().GetPictureId("SHOPPING_CART")
                                                  : blank;
        }
        else if (item)
        {
            // When giving away, the sides keep their meaning: the Tav's remaining stock on the
            // right, what has been moved on the left.
            rightIcon = GetInventoryItemQuantity(*item) > 0 ? item->icon : blank;
            leftIcon = GetSoldCount(*item) > 0 ? item->icon : blank;
        }
        Install2DObject(left, leftIcon, 0);
        Install2DObject(right, rightIcon, 0);
    }
    // Sent once, after all textures are in place.
    Call("Engine_updateShoppingListProperties_Flash");
}

void ShoppingGrid::SetVariable(const char* name, const char* /*value*/)
{
    if (!name)
        return;
    if (varcmp(name, "SHP_ScrollNext"))
        OnNextPage();
    else if (varcmp(name, "SHP_ScrollPrev"))
        OnPrevPage();
}

char* ShoppingGrid::GetVariable(const char* name)
{
    if (!name)
        return NewMovieAnswer("");
    const stMultiPageData& pages = GetMultiPageData();
    if (varcmp(name, "SHP_totalNumber"))
        return NewNumberAnswer(static_cast<int>(GetTotalInPages()));
    if (varcmp(name, "SHP_currentPage"))
        return NewNumberAnswer(static_cast<int>(pages.page));
    if (varcmp(name, "SHP_shopping_selected"))
        return NewNumberAnswer(static_cast<int>(pages.focus));
    if (varcmp(name, "SHP_filter_selected") || varcmp(name, "SHP_currentFilter"))
        return NewNumberAnswer(static_cast<int>(mStatus.filter));
    // This is the stored snapshot, which changes at check-out; the cart's cost is reported
    // separately as SHP_total.
    if (varcmp(name, "SHP_funds"))
        return NewMovieAnswer(ToUtf8(GetServices().MoneyText(mStatus.funds)).c_str());
    if (varcmp(name, "SHP_total"))
        return NewMovieAnswer(ToUtf8(GetServices().MoneyText(mStatus.total)).c_str());

    const bool incoming = mInfo.action == kIncoming;
    auto slotOf = [name](const char* prefix) { return GetVariableIndexAt(name, std::strlen(prefix)); };
    if (Starts(name, "SHP_leftQuantity_"))
    {
        const std::shared_ptr<ShoppingItem> item = ItemInSlot(slotOf("SHP_leftQuantity_"));
        if (!item)
            return NewNumberAnswer(0);
        // Outgoing shows what was moved. Incoming shows what the container has left, or 0 at a
        // store, where stock is not counted.
        return NewNumberAnswer(!incoming ? GetSoldCount(*item) : IsShopping() ? 0 : GetOutsourceItemQuantity(*item));
    }
    if (Starts(name, "SHP_rightQuantity_"))
    {
        const std::shared_ptr<ShoppingItem> item = ItemInSlot(slotOf("SHP_rightQuantity_"));
        if (!item)
            return NewNumberAnswer(0);
        return NewNumberAnswer(incoming ? GetBoughtCount(*item) : GetInventoryItemQuantity(*item));
    }
    if (Starts(name, "SHP_shoppingEnoughMoney_"))
    {
        const std::shared_ptr<ShoppingItem> item = ItemInSlot(slotOf("SHP_shoppingEnoughMoney_"));
        // Money matters only when buying at a store, so other tabs answer "1" for each slot. When
        // buying, a slot without an item answers "0".
        const bool enough = !(incoming && IsShopping()) || (item && HasEnoughMoney(*item));
        return NewMovieAnswer(enough ? "1" : "0");
    }
    if (Starts(name, "SHP_quality_"))
    {
        const std::shared_ptr<ShoppingItem> item = ItemInSlot(slotOf("SHP_quality_"));
        // A slot without an item shows no quality: read as a quality, the
        // "no item" value would light the lowest step.
        return NewNumberAnswer(item ? UISimulatorSupport::GetItemQualityFlashValue(item->quality) : 0);
    }
    return NewMovieAnswer("");
}

std::u16string ShoppingGrid::GetTitle() const
{
    Services& game = GetServices();
    const char* place = mInfo.kind == kBookshelf ? "SHP_bookshelf"
                        : mInfo.kind == kFridge  ? "SHP_fridge"
                                                 : "SHP_shopping";
    std::u16string title = game.GetUIString(place) + u" | ";
    const bool done = mInfo.action == kDone;
    // The colour tag marks the last part of the title: the action title on the check-out page, the
    // filter name elsewhere.
    if (done)
        title += u"<COLOR_FFFFFFFF>";
    title += mInfo.actionTitle;
    // Also guards the table lookup that follows.
    if (!done && mStatus.filter < static_cast<unsigned int>(kFilterCount))
    {
        const stFilterData& filter = kFilterData[mStatus.filter];
        std::u16string filterName = game.GetUIString(IsBookKind() ? filter.bookKey : filter.foodKey);
        // Changes the filter name before it is joined to the title, so "A B" becomes "A_B" while
        // spaces in the other parts stay.
        for (char16_t& unit : filterName)
            if (unit == u' ')
                unit = u'_';
        title += u" | <COLOR_FFFFFFFF>" + filterName;
    }
    return title;
}

std::u16string ShoppingGrid::GetItemText(const ShoppingItem& item) const
{
    std::u16string text;
    // Only a store shows a price. An item without a name shows the price alone, and at a container
    // it gives an empty text.
    if (IsShopping())
        text = u"<COLOR_FF2F6DCC>" + GetServices().MoneyText(item.price);
    if (!item.name.empty())
        text += u" " + item.name;
    return text;
}

unsigned short* ShoppingGrid::GetLocalizable(const char* name)
{
    if (!name)
        return nullptr;
    if (varcmp(name, "SHP_shopping_title"))
        return NewLocalizedAnswer(GetTitle());
    if (Starts(name, "SHP_itemName_"))
    {
        const std::shared_ptr<ShoppingItem> item = ItemInSlot(GetVariableIndexAt(name, std::strlen("SHP_itemName_")));
        // An empty slot gets an empty text, which clears the label; null is returned only for a
        // name this grid does not know.
        return NewLocalizedAnswer(item ? GetItemText(*item) : std::u16string());
    }
    return nullptr;
}

} // namespace UI

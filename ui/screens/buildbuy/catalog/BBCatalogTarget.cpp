/*
 * Drives the buy and build catalogues: it walks the layout trees, turns the chosen leaf into a
 * list of items, pages that list and starts the tools that place things. mLevelIndex records the
 * choice at each depth, and the current level, the last-level test and the object type are worked
 * out from it. OnEnter collects the objects and has to run before a list is filled from them. The
 * movie pulls values through GetVariable and GetLocalizable and is told of changes by CallMovie.
 * Starting a tool suspends the catalogue; the tool's notices come back through PlaceTrampoline and
 * resume it.
 */
#include "ui/screens/buildbuy/catalog/BBCatalogTarget.h"

#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "interactors/build/PlaceManipulator.h"
#include "interactors/tools/FloorPainter.h"
#include "interactors/tools/WallManipulator.h"
#include "interactors/tools/WallPainter.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/InventoryItem.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/screens/buildbuy/catalog/BBIndexedNames.h"
#include "ui/screens/buildbuy/mode/BuildBuyTarget.h"

#include <algorithm>
#include <cstring>

namespace UI
{

namespace
{

BBCatalogTarget::Services sGameCatalog;
// The services in use, not owned. SetServices can point it elsewhere, and null brings back the
// game's.
BBCatalogTarget::Services* sCatalog = &sGameCatalog;

constexpr const char* kPath = "_root.BAB";
// The catalogue's path and description colour.
const std::u16string kColourTag = u"<COLOR_FF07306A>";
// 4096 units of 16 bits, or 8192 bytes. One unit is kept for the terminator, which leaves 4095 for
// text.
constexpr int kLocalizedUnits = 8192 / 2;

// InstallNames registers and removes from these tables, so a name that GetVariable, SetVariable or
// GetLocalizable is to answer has to be listed here as well.
const char* const kReadNames[] = {"BAB_catalog_totalNumber", "BAB_catalog_currentPage", "BAB_catalog_selected",
                                  "BAB_catalogLvl",          "BAB_catalog_isLastLvl",   "BAB_catalog_hasPrice"};
const char* const kSetNames[] = {"BAB_ScrollNext", "BAB_ScrollPrev", "BAB_Info"};
const char* const kLocalNames[] = {
    "BAB_itemPrice",     "BAB_itemPriceMouse",  "BAB_noFamilyInventory",   "BAB_itemName",
    "BAB_itemNameMouse", "BAB_itemDescription", "BAB_itemDescriptionMouse"};
constexpr const char* kBigIcon = "itemTexture";
constexpr const char* kCreateWallIcon = "WALL_TOOL_ACTION_QUEUE";

// Copies up to the terminator; null gives an empty string, so callers need not check what the game
// returned.
std::u16string FromWide(const unsigned short* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out.push_back(*text);
    return out;
}

// Each answer is a new block from the player's heap, and nothing here keeps or frees it. 32 bytes
// hold the longest int: "-2147483648" takes 12 with its terminator.
char* NewAnswer(int value)
{
    char* answer = static_cast<char*>(TavsVurMalloc(32));
    std::memset(answer, 0, 32);
    Snprintf(answer, 32, "%d", value);
    return answer;
}

// Allocates the full 8192 bytes even for an empty text, and cuts a longer one.
unsigned short* NewLocalized(const std::u16string& text)
{
    // A text of 5000 units is cut to 4095, which puts the terminator at index 4095, the last unit
    // of the block.
    const std::size_t units = std::min<std::size_t>(text.size(), kLocalizedUnits - 1);
    auto* answer = static_cast<unsigned short*>(TavsVurMalloc(kLocalizedUnits * sizeof(unsigned short)));
    for (std::size_t i = 0; i < units; ++i)
        answer[i] = text[i];
    answer[units] = 0;
    answer[kLocalizedUnits - 1] = 0;
    return answer;
}

std::u16string MoneyText(int amount)
{
    unsigned short text[64] = {};
    UIObjectBase::makeMoneyString(amount, text, 64, true);
    std::u16string out;
    for (const unsigned short* c = text; *c; ++c)
        out.push_back(*c);
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// The game's side

BBCatalogTarget::Services::~Services() = default;

// Appends every selector of the folder to `out` without clearing it. Null starts the walk, and
// each selector then leads to the next until null ends it. Without a folder `out` stays as it was.
void BBCatalogTarget::Services::CollectItems(std::vector<Item>& out)
{
    ObjectFolder* folder = GetObjectFolder();
    if (!folder)
        return;
    for (ObjSelector* selector = folder->GetNextSelector(nullptr); selector;
         selector = folder->GetNextSelector(selector))
    {
        const ObjDefinition& definition = selector->GetDefinition();
        Item item;
        item.selector = selector;
        item.guid = definition.GetGUID();
        item.objectType = definition.GetType();
        item.price = definition.Field(ObjDefinitionLayout::kPriceOffset);
        item.catalogType = definition.GetCatalogType();
        item.colourParent = definition.GetColourParentGUID();
        // Of an object made of several tiles only the master selector may be listed, so the object
        // shows once and not once per tile. OnEnter drops the items that are not listable.
        item.listable = selector->GetMasterSelector() == selector || definition.IsSingleTile();
        out.push_back(item);
    }
}

// Follows the selected person to the family's inventory and appends its objects in inventory
// order. A missing link on the way leaves `out` unchanged. The price is not filled in, and
// HasEnoughMoney does not ask for it in the inventory.
void BBCatalogTarget::Services::CollectInventory(std::vector<Item>& out)
{
    cXPerson* person = _globals.GetSelectedPerson();
    Neighbor* record = person ? person->GetNeighbor() : nullptr;
    const InventoryItems* items = record ? record->GetFamilyInventory() : nullptr;
    ObjectFolder* folder = GetObjectFolder();
    if (!items || !folder)
        return;
    for (auto it = items->Begin(); it != items->End(); ++it)
    {
        const InventoryItem* entry = *it;
        if (!entry || (entry->GetItemType() != 0 && entry->GetItemType() != 4))
            continue;
        // An entry whose GUID has no selector is dropped, so each item added here has one to take
        // name and picture from.
        ObjSelector* selector = folder->GetSelectorByGUID(entry->GetGuid());
        if (!selector)
            continue;
        Item item;
        item.selector = selector;
        item.guid = selector->GetGUID();
        item.objectType = selector->GetDefinition().GetType();
        out.push_back(item);
    }
}

// False means that there is no selected person, no record or no family; `funds` is then left
// untouched, and HasEnoughMoney puts no limit on buying.
bool BBCatalogTarget::Services::GetFunds(int& funds)
{
    cXPerson* person = _globals.GetSelectedPerson();
    Neighbor* record = person ? person->GetNeighbor() : nullptr;
    Family* family = record ? record->GetFamily() : nullptr;
    if (!family)
        return false;
    funds = family->GetFunds();
    return true;
}

std::u16string BBCatalogTarget::Services::GetUIString(const char* key)
{
    return FromWide(_globals.GetNewUIString(key, true).c_str());
}

std::u16string BBCatalogTarget::Services::GetUIStringById(unsigned int id)
{
    return FromWide(_globals.GetNewUIString(static_cast<int>(id)).c_str());
}

// Null marks the end of the set: the build catalogue counts up from index 0 until it gets one. The
// wall tiles and the fences are walked the same way.
const InteractorModule::FloorTile* BBCatalogTarget::Services::GetFloorTile(int index)
{
    return InteractorModule::GetFloorCatalog().GetFloorTile(index);
}

const InteractorModule::WallTile* BBCatalogTarget::Services::GetWallTile(int index)
{
    return InteractorModule::GetWallpaperCatalog().GetWallTile(index);
}

const InteractorModule::FenceData* BBCatalogTarget::Services::GetFence(int index)
{
    return InteractorModule::GetFenceCatalog().GetFenceData(index);
}

// Only the pointer is kept, so a replacement has to live until another call takes it out.
void BBCatalogTarget::SetServices(Services* services)
{
    sCatalog = services ? services : &sGameCatalog;
}

BBCatalogTarget::Services& BBCatalogTarget::GetServices()
{
    return *sCatalog;
}

// ---------------------------------------------------------------------------
// Construction and the movie

BBCatalogTarget::BBCatalogTarget(InteractorModule::FireCodeCheck& fireMarshall) : mFireMarshall(fireMarshall)
{
    // Comes first so that the icon ids are in the lists before a page can be drawn from them.
    BBLayouts::StartupLayouts();
    SetName("BBCatalogTarget");
    BindCallbacks();
    UIObjectBaseInit();
    InitMultiPage(kItemsPerPage);
    // One name per slot. GetVariable and GetLocalizable take the slot back out of such a name with
    // ReadIndex, so pattern and prefix have to agree: "BAB_itemPrice_%s" here, "BAB_itemPrice_"
    // there.
    mIconNames.GenerateString("BAB_catalogIcon_%s", kSlots, 1);
    mPriceNames.GenerateString("BAB_itemPrice_%s", kSlots, 1);
    mMoneyNames.GenerateString("BAB_catalogEnoughMoney_%s", kSlots, 1);
    mSpaceNames.GenerateString("BAB_catalogEnoughSpace_%s", kSlots, 1);
}

BBCatalogTarget::~BBCatalogTarget()
{
    UIObjectBaseClean();
}

// Does nothing without the buy and build screen, so the catalogue's state can change whether or
// not a movie is there to be told.
void BBCatalogTarget::CallMovie(const char* function, int count, const char* const* arguments)
{
    if (BuildBuyTarget* screen = BuildBuyTarget::Existing())
        screen->VurViewer_CallFunction(function, nullptr, kPath, count, arguments);
}

// Registers or removes the same set of names, depending on `on`. OnEnter and OnExit pair the two
// through mEntered.
void BBCatalogTarget::InstallNames(bool on)
{
    // Takes both member functions, so that a name's registration and its removal stand on one line
    // and cannot drift apart.
    auto each = [&](const char* name, auto install, auto remove) {
        on ? (this->*install)(name) : (this->*remove)(name);
    };
    for (const char* name : kReadNames)
        each(name, &UIObjectBase::InstallGetVariableCommand, &UIObjectBase::UnInstallGetVariableCommand);
    for (const char* name : kSetNames)
        each(name, &UIObjectBase::InstallSetVariableCommand, &UIObjectBase::UnInstallSetVariableCommand);
    for (const char* name : kLocalNames)
        each(name, &UIObjectBase::InstallGetLocalizableCommand, &UIObjectBase::UnInstallGetLocalizableCommand);
    // The icon names are not registered here: they name pictures, which Install2DObject sets
    // directly.
    for (unsigned int n = 0; n < kSlots; ++n)
    {
        const int i = static_cast<int>(n);
        each(mMoneyNames[i], &UIObjectBase::InstallGetVariableCommand, &UIObjectBase::UnInstallGetVariableCommand);
        each(mSpaceNames[i], &UIObjectBase::InstallGetVariableCommand, &UIObjectBase::UnInstallGetVariableCommand);
        each(mPriceNames[i], &UIObjectBase::InstallGetLocalizableCommand,
             &UIObjectBase::UnInstallGetLocalizableCommand);
    }
}

// Turns a slot of the page buffer into an item number. A slot outside the buffer, or a number at
// or past the total, gives kEmptySlot: with 5 items in the list, a slot that holds 5 or more is
// empty.
unsigned int BBCatalogTarget::ItemInSlot(unsigned int slot) const
{
    if (slot >= kSlots || slot >= mPages.buffer.size())
        return kEmptySlot;
    const unsigned int item = mPages.buffer[slot];
    return item < GetTotalInPages() ? item : kEmptySlot;
}

// Answers the movie's questions as decimal text. Every path returns a new block, and a null or
// unknown name gets "0".
char* BBCatalogTarget::GetVariable(const char* name)
{
    if (!name)
        return NewAnswer(0);
    unsigned int slot = 0;
    if (BBNames::ReadIndex(name, "BAB_catalogEnoughMoney_", kSlots, slot))
    {
        // Above the last level the slots hold menu entries, which have no price, so each counts as
        // affordable.
        if (!IsLastLevel())
            return NewAnswer(1);
        const unsigned int item = ItemInSlot(slot);
        return NewAnswer(item != kEmptySlot && HasEnoughMoney(item) ? 1 : 0);
    }
    // The slot is read only to recognise the name; fullness belongs to the place as a whole, so
    // all slots get the same answer.
    if (BBNames::ReadIndex(name, "BAB_catalogEnoughSpace_", kSlots, slot))
        return NewAnswer(!IsLastLevel() || !IsRoomFull() ? 1 : 0);
    if (varcmp(name, "BAB_catalog_totalNumber"))
        return NewAnswer(static_cast<int>(GetCatalogTotalNumber()));
    if (varcmp(name, "BAB_catalog_currentPage"))
        return NewAnswer(static_cast<int>(mPages.page));
    // The movie wants the position on the page. On the first page the item number already is that;
    // on later ones the page's first item is taken off, so item 13 on a page that starts at item
    // 12 gives 1.
    if (varcmp(name, "BAB_catalog_selected"))
        return NewAnswer(
            static_cast<int>(mHighlighted < kItemsPerPage ? mHighlighted : mHighlighted - mPages.firstIndex));
    if (varcmp(name, "BAB_catalogLvl"))
        return NewAnswer(GetCatalogCurrentLevel());
    if (varcmp(name, "BAB_catalog_isLastLvl"))
        return NewAnswer(IsLastLevel() ? 1 : 0);
    if (varcmp(name, "BAB_catalog_hasPrice"))
        return NewAnswer(GetHasPrice() ? 1 : 0);
    return NewAnswer(0);
}

// Returns a buffer in every case, with an empty text for an unknown name, an empty slot or a level
// that does not list objects.
unsigned short* BBCatalogTarget::GetLocalizable(const char* name)
{
    unsigned int slot = 0;
    std::u16string text;
    if (name && BBNames::ReadIndex(name, "BAB_itemPrice_", kSlots, slot))
    {
        const unsigned int item = ItemInSlot(slot);
        if (IsLastLevel() && item != kEmptySlot)
            text = MoneyText(GetItemPrice(item));
    }
    else if (name && (varcmp(name, "BAB_itemPrice") || varcmp(name, "BAB_itemPriceMouse")))
    {
        // Two items are tracked side by side: mHighlighted for the selection and mPointer for what
        // the mouse is over. The names ending in "Mouse" ask for the second.
        const unsigned int item = varcmp(name, "BAB_itemPrice") ? mHighlighted : mPointer;
        if (IsLastLevel() && item < GetTotalInPages())
            text = MoneyText(GetItemPrice(item));
    }
    else if (name && (varcmp(name, "BAB_itemName") || varcmp(name, "BAB_itemNameMouse")))
    {
        const bool pointer = varcmp(name, "BAB_itemNameMouse");
        if (IsLastLevel())
            text = GetObjectThumnailName(pointer ? mPointer : mHighlighted);
        // Reading the name has a side effect: it also sets the big picture, so name and picture
        // change together. This happens above the last level too.
        ShowItemBigIcon(pointer);
    }
    else if (name && (varcmp(name, "BAB_itemDescription") || varcmp(name, "BAB_itemDescriptionMouse")))
    {
        if (IsLastLevel())
            text = GetObjectThumnailDesc(varcmp(name, "BAB_itemDescriptionMouse") ? mPointer : mHighlighted);
    }
    else if (name && varcmp(name, "BAB_noFamilyInventory"))
    {
        // The notice appears only when the inventory is being shown and has nothing in it;
        // otherwise the text stays empty.
        if (IsFamilyInventory() && mLastBranch.empty())
            text = GetServices().GetUIString("BAB_noFamilyInventory");
    }
    return NewLocalized(text);
}

// Carries out the movie's commands. After a page turn the movie is told to fetch the properties
// again, which has to follow the turn so that it reads the new page.
void BBCatalogTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    if (varcmp(name, "BAB_ScrollNext"))
    {
        OnNextPage();
        CallMovie("Engine_updateCatalogProperties_Flash");
    }
    else if (varcmp(name, "BAB_ScrollPrev"))
    {
        OnPrevPage();
        CallMovie("Engine_updateCatalogProperties_Flash");
    }
    else if (varcmp(name, "BAB_Info") && IsLastLevel() && value)
    {
        // Only the first character counts: "1" opens the panel, "0" closes it, and anything else
        // leaves it alone.
        if (value[0] == '1')
            ShowDescriptionPanel(true);
        else if (value[0] == '0')
            ShowDescriptionPanel(false);
    }
}

// ---------------------------------------------------------------------------
// The tree

void BBCatalogTarget::SetInitialData(bool grid, int story)
{
    // Both values are kept until a tool starts; CatalogTargetCallback hands them to it on code 4.
    mGrid = grid;
    mStory = story;
    BuildBuyTarget::RefreshOptionsButtons(1, grid ? 1 : 0);
}

// The level is the deepest index that is set: {4, 2, -1} is level 2, and three times -1 is level
// 0. It relies on indexes being set from the front and cleared from the back.
int BBCatalogTarget::GetCatalogCurrentLevel() const
{
    if (mLevelIndex[2] >= 0)
        return 3;
    if (mLevelIndex[1] >= 0)
        return 2;
    if (mLevelIndex[0] >= 0)
        return 1;
    return 0;
}

// The layout row chosen at a level, or null when there is none. Any level above 1 gives the
// second-level row, so level 3, the colours of one object, shares the row of level 2.
const BBCatalogTarget::stLevelLayout* BBCatalogTarget::LevelEntry(int level) const
{
    if (level < 1 || !mTop)
        return nullptr;
    const int first = mLevelIndex[0];
    if (first < 0 || !IsItemArrayIndexValid(static_cast<unsigned int>(first)))
        return nullptr;
    const stLevelLayout* entry = &mTop[first];
    if (level == 1)
        return entry;
    const int second = mLevelIndex[1];
    if (second < 0 ||
        !IsItemArraySubMenuIndexValid(static_cast<unsigned int>(first), static_cast<unsigned int>(second)))
        return nullptr;
    return &entry->subList[second];
}

bool BBCatalogTarget::IsItemArraySubMenuIndexValid(unsigned int i, unsigned int j) const
{
    return IsItemArrayIndexValid(i) && mTop[i].subList && j < mTop[i].count;
}

// True where the page lists things to place, not further menus. At level 1, "B_Cars" has no sub
// list and is last, while "B_Kitchen" is not. Level 3 is last in any case, and so is a level whose
// row cannot be found.
bool BBCatalogTarget::IsLastLevel() const
{
    switch (GetCatalogCurrentLevel())
    {
    case 0:
        return false;
    case 1:
    {
        const stLevelLayout* entry = LevelEntry(1);
        return !entry || !entry->subList;
    }
    case 2:
    {
        const stLevelLayout* entry = LevelEntry(2);
        return !entry || !entry->subList;
    }
    default:
        return true;
    }
}

// The colours at level 3 keep the type of the row they were opened from. Level 0 has no row and
// gives 0.
int BBCatalogTarget::GetCurrentLevelObjectType() const
{
    const int level = GetCatalogCurrentLevel();
    const stLevelLayout* entry = LevelEntry(level >= 2 ? 2 : level);
    return entry ? entry->type : 0;
}

// Has to measure the same list that the page draws, since ItemInSlot uses it as the bound: the
// object list at a last level, else the menu, for example 10 once "B_Kitchen" is chosen.
unsigned int BBCatalogTarget::GetTotalInPages() const
{
    if (IsLastLevel())
        return GetLastBranchObjectsListSize();
    switch (GetCatalogCurrentLevel())
    {
    case 0:
        return mTopCount;
    case 1:
    {
        const stLevelLayout* entry = LevelEntry(1);
        return entry ? entry->count : 0;
    }
    case 2:
    {
        const stLevelLayout* entry = LevelEntry(2);
        return entry ? entry->count : 0;
    }
    default:
        return 0;
    }
}

// Rebuilds the list from the objects of the current type, in one of two modes set by
// mColourChoice. It stores pointers into mObjects and leaves the list empty for a type without
// objects.
void BBCatalogTarget::FillLastBranchObjectList()
{
    mLastBranch.clear();
    const auto found = mByType.find(GetCurrentLevelObjectType());
    if (found == mByType.end())
        return;
    if (!mColourChoice)
    {
        // Coloured variants are held back here and reached through the object they belong to.
        for (const Item* item : found->second)
            if (IsBuildBuyUncoloredObject(item->objectType))
                mLastBranch.push_back(item);
        return;
    }
    // In the colour mode the list holds the variants whose parent is mOriginalGuid, in the order
    // they were collected. The original is only remembered during the walk, because it may turn up
    // anywhere in it.
    const Item* original = nullptr;
    for (const Item* item : found->second)
    {
        if (item->guid == mOriginalGuid)
            original = item;
        else if (IsBuildBuyColoredObject(item->objectType) && item->colourParent == mOriginalGuid)
            mLastBranch.push_back(item);
    }
    // The original goes in front, so item 0 is the object as it was listed before its colours were
    // opened.
    if (original)
        mLastBranch.insert(mLastBranch.begin(), original);
}

// One coloured object that names the highlighted one as its parent is enough for true; the
// parent's GUID is the key of the index.
bool BBCatalogTarget::IsSelectedItemHasManyColors() const
{
    if (mHighlighted >= mLastBranch.size())
        return false;
    const auto found = mByColourParent.find(mLastBranch[mHighlighted]->guid);
    if (found == mByColourParent.end())
        return false;
    for (const Item* item : found->second)
        if (IsBuildBuyColoredObject(item->objectType))
            return true;
    return false;
}

// Has to run while mLastBranch is still the plain list; once the colours replace it, mHighlighted
// counts in another list. With nothing highlighted the GUID becomes 0.
void BBCatalogTarget::RegisterOriginalItemGUID()
{
    mOriginalGuid = mHighlighted < mLastBranch.size() ? mLastBranch[mHighlighted]->guid : 0;
}

int BBCatalogTarget::GetItemPrice(unsigned int item) const
{
    return item < mLastBranch.size() ? mLastBranch[item]->price : 0;
}

// Inventory objects are not charged, and without a family there is no limit. Exact money is
// enough: funds of 100 buy a price of 100.
bool BBCatalogTarget::HasEnoughMoney(unsigned int item) const
{
    if (IsFamilyInventory())
        return true;
    int funds = 0;
    if (!GetServices().GetFunds(funds))
        return true;
    return funds >= GetItemPrice(item);
}

// Fullness is measured by the fire value, and reaching kRoomFull already counts as full.
bool BBCatalogTarget::IsRoomFull() const
{
    return mFireMarshall.GetCompositeFireValue() >= kRoomFull;
}

// ---------------------------------------------------------------------------
// Choosing

void BBCatalogTarget::OnHighlight(const char* name)
{
    // Reads the slot from a name such as "catalog_3". A name of another kind or an empty slot
    // leaves the previous highlight in place.
    unsigned int slot = 0;
    if (BBNames::ReadIndex(name, "catalog_", kSlots, slot))
        if (const unsigned int item = ItemInSlot(slot); item != kEmptySlot)
            mHighlighted = item;
}

// Kept apart from the highlight, so moving the mouse does not change what a selection would place.
void BBCatalogTarget::OnMouseOver(const char* name)
{
    unsigned int slot = 0;
    if (BBNames::ReadIndex(name, "catalog_", kSlots, slot))
        if (const unsigned int item = ItemInSlot(slot); item != kEmptySlot)
            mPointer = item;
}

// Either goes one level deeper or starts placing. The slot in the name gives the item for the next
// level; what is placed is mHighlighted, so OnHighlight has to have moved it there first.
void BBCatalogTarget::OnButtonSelect(const char* name)
{
    if (GetTotalInPages() == 0)
        return;
    unsigned int slot = 0;
    if (!BBNames::ReadIndex(name, "catalog_", kSlots, slot))
        return;
    const unsigned int item = ItemInSlot(slot);
    if (item == kEmptySlot)
        return;
    if (IsLastLevel())
    {
        // An object with coloured variants opens them as a further level instead of being placed.
        // Within the colours this is not asked again, which keeps the original's GUID and lets the
        // chosen colour be placed.
        bool opensColours = false;
        if (!mColourChoice)
        {
            RegisterOriginalItemGUID();
            opensColours = IsSelectedItemHasManyColors() && !IsFamilyInventory();
        }
        if (!opensColours)
        {
            OnButtonSelectPlaceObject();
            return;
        }
        mColourChoice = true;
    }
    const int level = GetCatalogCurrentLevel();
    // mLevelIndex has three places, so levels 0 to 2 can go deeper and level 3 cannot.
    if (level >= 3)
        return;
    // Writing the index at the current level is what moves down: at level 1, setting
    // mLevelIndex[1] makes it level 2. The fill comes after it, because the last-level test and
    // the object type are read from these indexes.
    mLevelIndex[level] = static_cast<int>(item);
    if (IsLastLevel())
        FillLastBranchObjectList();
    // The new list starts at its first item. The page is set before RefreshPage, which draws from
    // the page buffer.
    mHighlighted = 0;
    GotoPage(0);
    CallMovie("Engine_setNextCatalog_Flash");
    RefreshPage();
}

// Goes up one level, or drops the top list when already at level 0. The description is closed
// either way.
void BBCatalogTarget::OnButtonBack(const char*)
{
    mHighlighted = 0;
    const int level = GetCatalogCurrentLevel();
    if (level >= 1)
    {
        // The highlight returns to the entry that was opened: with {2, 5, -1} it becomes 5, the
        // level drops to 1, and the page is the one that holds item 5.
        mHighlighted = static_cast<unsigned int>(std::max(mLevelIndex[level - 1], 0));
        if (mColourChoice)
        {
            // The flag is cleared before the fill because it picks the mode, so the list returns
            // to the uncoloured objects. From level 3 the index just read is the item whose
            // colours were open, and the highlight lands on that object again.
            mColourChoice = false;
            FillLastBranchObjectList();
            if (level == 3)
                mLevelIndex[level - 1] = -1;
        }
        else
            mLevelIndex[level - 1] = -1;
        // Whole-number division gives the page of the highlighted item.
        GotoPage(mHighlighted / kItemsPerPage);
        CallMovie("Engine_setPrevCatalog_Flash");
    }
    else
        SetTopList(nullptr, 0);
    ShowDescriptionPanel(false);
    RefreshPage();
}

void BBCatalogTarget::UpdateCatalogFilter(unsigned int)
{
    // Common end of a filter change: a derived class first sets its lists, since paging and
    // drawing here already use them.
    mColourChoice = false;
    ResetMultiPage();
    GotoPage(0);
    RefreshPage();
}

// ---------------------------------------------------------------------------
// The page

void BBCatalogTarget::GetCurrentPathName(unsigned short* text, bool pointer)
{
    // Works on the caller's text in place. It leaves it unchanged when there is neither a top list
    // nor a list of objects to name.
    if (!text || (!mTop && !IsLastLevel()))
        return;
    // The caller's buffer has to hold this many units: up to 4095 of text and the terminator are
    // written.
    constexpr std::size_t kUnits = 4096;
    Services& game = GetServices();
    const unsigned int item = pointer ? mPointer : mHighlighted;
    const std::u16string& tag = kColourTag;
    // Spaces become underscores inside the names only; the " | " separators are added afterwards
    // and keep theirs.
    auto spaceless = [](std::u16string name) {
        std::replace(name.begin(), name.end(), u' ', u'_');
        return name;
    };
    auto title = [&](const stLevelLayout* list, unsigned int count, unsigned int index) {
        return list && index < count ? game.GetUIString(list[index].key) : std::u16string();
    };
    // What the buffer already holds matters at level 0 alone, where a name is added to it; deeper
    // levels start the path anew.
    std::u16string path = FromWide(text);
    const int level = GetCatalogCurrentLevel();
    if (level == 0)
    {
        if (!pointer)
            return;
        const std::u16string name = IsLastLevel() ? GetObjectThumnailName(item) : title(mTop, mTopCount, item);
        if (!name.empty())
            path += u" | " + tag + spaceless(name);
    }
    else if (level == 1)
    {
        const stLevelLayout* entry = LevelEntry(1);
        path = tag + spaceless(entry ? game.GetUIString(entry->key) : std::u16string()) + u" | ";
        // With a sub list the item is a row of it: "B_Kitchen" with item 2 gives the kitchen's
        // name, " | " and the name of "B_Counters". For a leaf the item is an object and its own
        // name is used.
        if (entry && entry->subList && item < entry->count)
            path += spaceless(game.GetUIString(entry->subList[item].key));
        else
            path += spaceless(GetObjectThumnailName(item));
    }
    else
    {
        // From level 2 on the top row is left out, so the path keeps two parts: the object type
        // and the object.
        path = tag;
        if (const stLevelLayout* entry = LevelEntry(2))
            path += spaceless(game.GetUIString(entry->key));
        path += u" | " + spaceless(GetObjectThumnailName(item));
    }
    const std::size_t units = std::min(path.size(), kUnits - 1);
    for (std::size_t i = 0; i < units; ++i)
        text[i] = path[i];
    text[units] = 0;
}

// Draws the current page only: kItemsPerPage slots from bufferOffset on, cut off at kSlots.
void BBCatalogTarget::RefreshCatalogIcons()
{
    const unsigned int first = mPages.bufferOffset;
    for (unsigned int slot = first; slot < first + kItemsPerPage && slot < kSlots; ++slot)
    {
        const unsigned int item = ItemInSlot(slot);
        const char* name = mIconNames[static_cast<int>(slot)];
        // A slot without an item gets the blank picture, or it would go on showing the one from
        // the page before.
        if (item == kEmptySlot)
            Install2DObject(name, get_blank_shader_id(), 0);
        else if (IsLastLevel() || !mTop)
            DisplayLastBranchIcons(item, slot);
        else
        {
            const int level = GetCatalogCurrentLevel();
            // Finds the menu shown at this level: the top list at level 0, else the sub list of
            // the chosen row. ItemInSlot has already checked the item against the count of the
            // same menu, so the index below is in range.
            const stLevelLayout* entry = level == 0 ? nullptr : LevelEntry(level);
            const stLevelLayout* list = level == 0 ? mTop : (entry ? entry->subList : nullptr);
            Install2DObject(name, list ? list[item].icon : 0u, 0);
        }
    }
}

// Blanks the same slots that RefreshCatalogIcons draws, so the two loops have to agree.
void BBCatalogTarget::HideCatalogIcons()
{
    const unsigned int first = mPages.bufferOffset;
    for (unsigned int slot = first; slot < first + kItemsPerPage && slot < kSlots; ++slot)
        Install2DObject(mIconNames[static_cast<int>(slot)], get_blank_shader_id(), 0);
}

unsigned int BBCatalogTarget::KindPicture(unsigned int item) const
{
    // A kind pictures itself by its display record; a person's portrait
    // thumbnail means nothing for an object.
    return item < mLastBranch.size() ? UISimulatorSupport::GetObjectIconFromSelector(mLastBranch[item]->selector) : 0u;
}

void BBCatalogTarget::DisplayLastBranchIcons(unsigned int item, unsigned int slot)
{
    Install2DObject(mIconNames[static_cast<int>(slot)], KindPicture(item), 0);
}

void BBCatalogTarget::ShowItemBigIcon(bool pointer)
{
    // An item outside the list has picture 0 and gets the blank one, which clears the previous
    // object's picture.
    const unsigned int picture = KindPicture(pointer ? mPointer : mHighlighted);
    Install2DObject(kBigIcon, picture ? picture : get_blank_shader_id(), 0);
}

std::u16string BBCatalogTarget::GetObjectThumnailName(unsigned int item) const
{
    ObjSelector* selector = item < mLastBranch.size() ? mLastBranch[item]->selector : nullptr;
    return selector ? FromWide(selector->GetSelectorCatalogName(false)) : std::u16string();
}

std::u16string BBCatalogTarget::GetObjectThumnailDesc(unsigned int item) const
{
    ObjSelector* selector = item < mLastBranch.size() ? mLastBranch[item]->selector : nullptr;
    return selector ? FromWide(selector->GetSelectorCatalogDescription(false)) : std::u16string();
}

// Redraws the icons, then whichever panel is in use. An open description stays open through page
// and level changes because mDescription is remembered.
void BBCatalogTarget::RefreshPage()
{
    RefreshCatalogIcons();
    if (mDescription)
        ShowDescriptionPanel(true);
    else
        BuildBuyTarget::ShowCatalogInstructionsPanel(IsLastLevel(), mSuspended, IsBuildSegment(), false);
}

void BBCatalogTarget::ShowDescriptionPanel(bool show)
{
    mDescription = show;
    const char* argument = show ? "1" : "0";
    CallMovie("Engine_setDescriptionPannelVisibility_Flash", 1, &argument);
    BuildBuyTarget::ShowCatalogInstructionsPanel(show && IsLastLevel(), mSuspended, IsBuildSegment(), false);
}

// Switches between browsing and a running tool. `on` gives the input to the screen and resumes the
// movie; off suspends it, clears the icons and shows the remote's display instead.
void BBCatalogTarget::ActivateCatalogData(bool on)
{
    BuildBuyTarget::GetServices().SetHandlesInput(BuildBuyTarget::kScreenId, on);
    BuildBuyTarget::RefreshMouseEvent(on ? 1 : 0);
    BuildBuyTarget::ShowCatalogInstructionsPanel(!on, mSuspended, IsBuildSegment(), false);
    if (on)
    {
        CallMovie("Engine_resumeCatalog_Flash");
        mSuspended = false;
        BuildBuyTarget::EnableAllTools();
        BuildBuyTarget::ShowWiiMoteHud(false);
        // When the inventory has run out there is nothing to browse, so the sub menu is asked to
        // close and the page is not redrawn.
        if (IsFamilyInventory() && mLastBranch.empty())
        {
            SetCloseSubMenu(true);
            return;
        }
        RefreshPage();
        CallMovie("Engine_updateCatalogProperties_Flash");
    }
    else
    {
        CallMovie("Engine_suspendCatalog_Flash");
        // Set before ShowDescriptionPanel, which passes it on to the instructions panel.
        mSuspended = true;
        HideCatalogIcons();
        BuildBuyTarget::ShowWiiMoteHud(true);
        ShowDescriptionPanel(false);
    }
}

void BBCatalogTarget::OnEnter()
{
    // Guards against registering the names twice when the catalogue is entered again without
    // OnExit.
    if (!mEntered)
        InstallNames(true);
    mEntered = true;
    mLevelIndex[0] = mLevelIndex[1] = mLevelIndex[2] = -1;
    SetTopList(nullptr, 0);
    mHighlighted = 0;
    mPointer = 0;
    mColourChoice = false;
    // mLastBranch and both indexes hold pointers into mObjects, so they are emptied together with
    // it before the objects are collected again.
    mLastBranch.clear();
    mByType.clear();
    mByColourParent.clear();
    mObjects.clear();
    std::vector<Item> all;
    GetServices().CollectItems(all);
    for (const Item& item : all)
        if (item.listable && IsBuildBuyObject(item.objectType))
            mObjects.push_back(item);
    // The pointers stay valid: the list is not touched again until the next
    // entry rebuilds both indexes.
    for (const Item& item : mObjects)
    {
        // Each object is filed under its catalogue type, where the lists find it, and also under
        // its parent's GUID if it has one; 0 means no parent.
        mByType[item.catalogType].push_back(&item);
        if (item.colourParent != 0)
            mByColourParent[item.colourParent].push_back(&item);
    }
    // Brings the fire value up to date, so that IsRoomFull answers for the place as it is on
    // entry.
    mFireMarshall.UpdateFireCode();
    CallMovie("Engine_resumeCatalog_Flash");
    mSuspended = false;
}

// Undoes OnEnter for the screen: input goes back to it, the movie is suspended, and the icons and
// names are removed.
void BBCatalogTarget::OnExit()
{
    BuildBuyTarget::GetServices().SetHandlesInput(BuildBuyTarget::kScreenId, true);
    BuildBuyTarget::RefreshMouseEvent(1);
    BuildBuyTarget::ShowCatalogInstructionsPanel(false, false, false, false);
    CallMovie("Engine_suspendCatalog_Flash");
    mSuspended = true;
    HideCatalogIcons();
    if (mEntered)
        InstallNames(false);
    mEntered = false;
    // Enforcing needs the full FireMarshall; any other FireCodeCheck is passed over.
    if (auto* marshall = dynamic_cast<UISimulatorSupport::FireMarshall*>(&mFireMarshall))
        marshall->EnforceFireCode();
}

// ---------------------------------------------------------------------------
// Placement

void BBCatalogTarget::PlaceTrampoline(const InteractorModule::Interactor::CallbackData* data)
{
    // The tools get a plain function as their callback, with no catalogue attached, so the target
    // is looked up when the notice arrives. If the current panel is no longer a catalogue, the
    // notice is dropped.
    BuildBuyTarget* screen = BuildBuyTarget::Existing();
    auto* catalogue = screen ? dynamic_cast<BBCatalogTarget*>(screen->GetCurrentPanel()) : nullptr;
    if (!catalogue || !data)
        return;
    // Inventory placements take their own path, because the list has to be read again after each
    // one.
    if (auto* buy = dynamic_cast<BBBuyCatalogTarget*>(catalogue); buy && buy->IsFamilyInventory())
        buy->PlaceInventoryModeCallback(data->state, data);
    else
        catalogue->PlaceModeCallback(data->state, data);
}

void BBCatalogTarget::OnButtonSelectPlaceObject()
{
    if (mHighlighted >= mLastBranch.size())
        return;
    InteractorModule::PlaceManipulator::PlaceManipulatorParams params;
    params.player = 0;
    params.fireMarshall = &mFireMarshall;
    params.guid = mLastBranch[mHighlighted]->guid;
    params.useFacing = false;
    params.canCancel = true;
    params.callback = &PlaceTrampoline;
    if (IsFamilyInventory())
        params.inventoryIndex = static_cast<short>(mHighlighted);
    // The tool is made active first; suspending the catalogue then hands the screen over to it.
    BuildBuyTarget::GetServices().ChangeActiveInteractor(params);
    ActivateCatalogData(false);
    ShowDescriptionPanel(false);
}

void BBCatalogTarget::QuitInteractor()
{
    mManipulatorDone = true;
    BuildBuyTarget::Services& game = BuildBuyTarget::GetServices();
    // Takes over the grid setting from the tool, where the player may have changed it, so that the
    // next tool starts with the same one on code 4.
    if (InteractorModule::Interactor* tool = game.GetPlayerInteractor(-1))
        mGrid = game.IsGridShowing(*tool);
    ActivateCatalogData(true);
}

void BBCatalogTarget::CompletePlacement()
{
    BuildBuyTarget::Services& game = BuildBuyTarget::GetServices();
    game.ComputeAndStoreLotData();
    game.PlaySound("UI_PLACE_OBJECT");
    // The instructions are left out once the last inventory object is placed, since no list is
    // left to give them for.
    if (!(IsFamilyInventory() && mLastBranch.empty()))
        BuildBuyTarget::ShowCatalogInstructionsPanel(true, mSuspended, IsBuildSegment(), false);
}

bool BBCatalogTarget::PlaceModeCallback(int code, const InteractorModule::Interactor::CallbackData* data)
{
    // Only a finished placement is handled here; other codes mean the same to all tools and go to
    // the common handler.
    if (code != InteractorModule::kNotifySuccess)
        return CatalogTargetCallback(code, data);
    // The notice's three flags: another can be afforded, placing goes on,
    // there is room for another. Running out of either ends the tool.
    const auto* placed = dynamic_cast<const InteractorModule::PlaceManipulator::CallbackData*>(data);
    // Without placement data all three flags count as true, so the tool simply goes on.
    const bool afford = !placed || placed->canAffordAnother;
    const bool room = !placed || placed->fireCodeOk;
    const bool keepPlacing = !placed || placed->canAfford;
    // One message covers both shortages: with neither money nor room the combined text is shown
    // instead of two in a row.
    if (!afford || !room)
        BuildBuyTarget::GetServices().ShowMessage(!afford && !room ? "BB_No_More_Money_and_Room"
                                                  : !afford        ? "BB_No_More_Money"
                                                                   : "BB_No_More_Room");
    // Quitting comes first because it resumes the catalogue and redraws its panels; the
    // instructions set by CompletePlacement then have the last word.
    if (!afford || !room || !keepPlacing)
        QuitInteractor();
    CompletePlacement();
    mUndo = true;
    BuildBuyTarget::RefreshOptionsButtons(2, 1);
    return true;
}

// Handles the codes the placing tools have in common. True means that the code was dealt with.
bool BBCatalogTarget::CatalogTargetCallback(int code, const InteractorModule::Interactor::CallbackData*)
{
    BuildBuyTarget::Services& game = BuildBuyTarget::GetServices();
    switch (code)
    {
    case -1:
        return false;
    case 4:
        // Hands the remembered grid and story to the tool, so these settings carry over from one
        // tool to the next.
        if (InteractorModule::Interactor* tool = game.GetPlayerInteractor(-1))
        {
            game.ShowGridOn(*tool, mGrid);
            tool->OnChangeStory(mStory);
        }
        mUndo = true;
        BuildBuyTarget::RefreshOptionsButtons(2, 1);
        return true;
    case 5:
        // Unlike code 9, this one resumes the catalogue without reading the grid back from the
        // tool.
        mManipulatorDone = true;
        game.PlaySound("UI_BACK");
        ActivateCatalogData(true);
        return true;
    case 8:
        return true;
    case 9:
        game.PlaySound("UI_BACK");
        QuitInteractor();
        return true;
    case 11:
        mUndo = !mUndo;
        BuildBuyTarget::RefreshOptionsButtons(2, mUndo ? 1 : 0);
        return true;
    case 12:
        if (InteractorModule::Interactor* tool = game.GetPlayerInteractor(-1))
        {
            mGrid = !mGrid;
            game.ShowGridOn(*tool, mGrid);
            BuildBuyTarget::RefreshOptionsButtons(1, mGrid ? 1 : 0);
        }
        return true;
    case 13:
    case 14:
        if (InteractorModule::Interactor* tool = game.GetPlayerInteractor(-1); tool && game.GetPlayerLotId() >= 0)
        {
            // Code 13 goes up and stops at the story count, 14 goes down and stops at 1. With 3
            // stories, story 3 stays 3; a count of 0 is treated as 1.
            mStory = code == 13 ? std::min(mStory + 1, std::max(game.GetStoryCount(), 1)) : std::max(mStory - 1, 1);
            tool->OnChangeStory(mStory);
        }
        return true;
    case 15:
        return false;
    default:
        // A code without a case of its own still resumes the catalogue, but is reported as not
        // handled.
        ActivateCatalogData(true);
        return false;
    }
}

void BBBuyCatalogTarget::OnButtonSelectPlaceObject()
{
    // Asked before a tool is created, so a refusal leaves the catalogue open as it was.
    if (!mFireMarshall.AllowPlacement())
        return;
    BBCatalogTarget::OnButtonSelectPlaceObject();
}

bool BBBuyCatalogTarget::PlaceModeCallback(int code, const InteractorModule::Interactor::CallbackData* data)
{
    // Updated on every notice, ahead of the common handling, because that may redraw the
    // catalogue, whose slots ask IsRoomFull.
    mFireMarshall.UpdateFireCode();
    if (auto* marshall = dynamic_cast<UISimulatorSupport::FireMarshall*>(&mFireMarshall))
        marshall->LaunchWarnings();
    return BBCatalogTarget::PlaceModeCallback(code, data);
}

// ---------------------------------------------------------------------------
// The two catalogues

void BBBuyCatalogTarget::UpdateCatalogFilter(unsigned int filter)
{
    // Numbers beyond the inventory filter are ignored and leave the current one in place.
    if (filter > kInventory)
        return;
    mFilter = filter;
    if (filter == kByRoom)
        SetTopList(BBLayouts::kLayoutByRoomType, 8);
    else if (filter == kByCategory)
        SetTopList(BBLayouts::kLayoutByCategory, 11);
    else
        SetTopList(nullptr, 0);
    // The choices belonged to the old top list and would point at the wrong rows of the new one.
    // They are cleared before anything is filled or drawn.
    mLevelIndex[0] = mLevelIndex[1] = mLevelIndex[2] = -1;
    if (filter == kInventory)
        FillLastBranchObjectList();
    else
        mLastBranch.clear();
    BBCatalogTarget::UpdateCatalogFilter(filter);
}

void BBBuyCatalogTarget::FillLastBranchObjectList()
{
    if (!IsFamilyInventory())
    {
        BBCatalogTarget::FillLastBranchObjectList();
        return;
    }
    // mLastBranch is cleared first because it points into mInventory. The inventory is then
    // collected completely before pointers are taken, since a growing vector may move its items.
    mLastBranch.clear();
    mInventory.clear();
    GetServices().CollectInventory(mInventory);
    for (const Item& item : mInventory)
        mLastBranch.push_back(&item);
}

bool BBBuyCatalogTarget::PlaceInventoryModeCallback(int code, const InteractorModule::Interactor::CallbackData* data)
{
    if (!IsFamilyInventory())
        return false;
    if (code != InteractorModule::kNotifySuccess)
        return CatalogTargetCallback(code, data);
    // The inventory is read again so that list, pages and highlight match what is left in it.
    FillLastBranchObjectList();
    ResetMultiPage();
    GotoPage(0);
    // If the last of 4 objects (item 3) was placed and 3 are left, the highlight moves to item 2.
    if (!mLastBranch.empty() && mHighlighted >= mLastBranch.size())
        mHighlighted = static_cast<unsigned int>(mLastBranch.size() - 1);
    // Has to follow the refill: resuming the catalogue checks whether the inventory is empty and
    // closes the sub menu if so.
    QuitInteractor();
    if (!mLastBranch.empty())
        CallMovie("Engine_setNextCatalog_Flash");
    else
        OnButtonBack("buy");
    CompletePlacement();
    mUndo = true;
    BuildBuyTarget::RefreshOptionsButtons(2, 1);
    return true;
}

void BBBuildCatalogTarget::OnEnter()
{
    // The base part clears the top list and the indexes, so the build list can only be set after
    // it.
    BBCatalogTarget::OnEnter();
    SetTopList(BBLayouts::kLayoutByType, 5);
    ResetMultiPage();
    GotoPage(0);
    CallMovie("Engine_setNextCatalog_Flash");
    RefreshPage();
}

// The six types of kLayoutCoverPanelsObjectType; the two have to be kept in step.
bool BBBuildCatalogTarget::IsWall() const
{
    switch (GetCurrentLevelObjectType())
    {
    case 72:
    case 73:
    case 75:
    case 94:
    case 95:
    case 96:
        return true;
    default:
        return false;
    }
}

bool BBBuildCatalogTarget::IsFloor() const
{
    const int type = GetCurrentLevelObjectType();
    // The eight types of kLayoutFloorsObjectType. 77, 78 and 80 lie between them but are no
    // floors.
    return type == 74 || type == 76 || type == 79 || (type >= 81 && type <= 85);
}

// Translates a catalogue type into the wallType that the tiles carry. The two numberings do not
// run in parallel: 95 becomes 2 and 96 becomes 6, so each pair is written out. Types that are no
// wall covering give 11.
int BBBuildCatalogTarget::GetCurrentWallType() const
{
    switch (GetCurrentLevelObjectType())
    {
    case 72:
        return 0;
    case 73:
        return 1;
    case 95:
        return 2;
    case 94:
        return 3;
    case 96:
        return 6;
    case 75:
        return 7;
    default:
        return 11;
    }
}

// The floor counterpart, matched against a tile's type: 83 becomes 3, 76 becomes 6. Other types
// fall back to 1, the number of type 74, so callers ask IsFloor first.
int BBBuildCatalogTarget::GetCurrentFloorType() const
{
    switch (GetCurrentLevelObjectType())
    {
    case 81:
        return 0;
    case 74:
        return 1;
    case 82:
        return 2;
    case 83:
        return 3;
    case 84:
        return 4;
    case 85:
        return 5;
    case 76:
        return 6;
    case 79:
        return 7;
    default:
        return 1;
    }
}

void BBBuildCatalogTarget::FillLastBranchObjectList()
{
    // All the lists are emptied, not just the one about to be filled, so nothing remains from the
    // material shown before.
    mFloors.clear();
    mWalls.clear();
    mFences.clear();
    mLastBranch.clear();
    Services& game = GetServices();
    if (IsFloor())
    {
        const auto want = static_cast<std::uint32_t>(GetCurrentFloorType());
        // Keeps the tile's index in the full set, not its place in this list; that index is needed
        // later to fetch price, name and icon.
        for (int i = 0; const InteractorModule::FloorTile* tile = game.GetFloorTile(i); ++i)
            if (tile->type == want)
                mFloors.push_back(i);
    }
    else if (IsWall())
    {
        const auto want = static_cast<std::uint32_t>(GetCurrentWallType());
        for (int i = 0; const InteractorModule::WallTile* tile = game.GetWallTile(i); ++i)
            if (tile->wallType == want)
                mWalls.push_back(i);
    }
    else if (IsFence())
    {
        for (int i = 0; game.GetFence(i); ++i)
            mFences.push_back(i);
    }
    // What the base finds counts only for the remaining types: floors, walls and fences are sized
    // and read from their own lists.
    if (!IsCreateWall())
        BBCatalogTarget::FillLastBranchObjectList();
}

unsigned int BBBuildCatalogTarget::GetLastBranchObjectsListSize() const
{
    if (IsFloor())
        return static_cast<unsigned int>(mFloors.size());
    if (IsWall())
        return static_cast<unsigned int>(mWalls.size());
    if (IsFence())
        return static_cast<unsigned int>(mFences.size());
    // Building a wall is a single entry without a list behind it.
    if (IsCreateWall())
        return 1;
    return BBCatalogTarget::GetLastBranchObjectsListSize();
}

// Picks the list in the same order as GetLastBranchObjectsListSize, so an item number means the
// same thing in both. An item out of range costs 0.
int BBBuildCatalogTarget::GetItemPrice(unsigned int item) const
{
    Services& game = GetServices();
    if (IsFloor())
    {
        const InteractorModule::FloorTile* tile = item < mFloors.size() ? game.GetFloorTile(mFloors[item]) : nullptr;
        // The tile's price is taken as a signed 16-bit number.
        return tile ? static_cast<short>(tile->price) : 0;
    }
    if (IsWall())
    {
        const InteractorModule::WallTile* tile = item < mWalls.size() ? game.GetWallTile(mWalls[item]) : nullptr;
        return tile ? static_cast<short>(tile->price) : 0;
    }
    if (IsFence())
    {
        const InteractorModule::FenceData* fence = item < mFences.size() ? game.GetFence(mFences[item]) : nullptr;
        return fence ? fence->price : 0;
    }
    if (IsCreateWall())
        return 1;
    return BBCatalogTarget::GetItemPrice(item);
}

void BBBuildCatalogTarget::DisplayLastBranchIcons(unsigned int item, unsigned int slot)
{
    if (!IsBuildSegment())
    {
        BBCatalogTarget::DisplayLastBranchIcons(item, slot);
        return;
    }
    Services& game = GetServices();
    // Stays 0 if the item is out of range or its data is gone, and the slot is then set to picture
    // 0.
    unsigned int icon = 0;
    if (IsCreateWall())
        icon = EResourceManager::CalcId(kCreateWallIcon, true);
    else if (IsFloor() && item < mFloors.size())
    {
        if (const InteractorModule::FloorTile* tile = game.GetFloorTile(mFloors[item]))
            icon = tile->icon;
    }
    else if (IsWall() && item < mWalls.size())
    {
        if (const InteractorModule::WallTile* tile = game.GetWallTile(mWalls[item]))
            icon = tile->icon;
    }
    else if (IsFence() && item < mFences.size())
    {
        if (const InteractorModule::FenceData* fence = game.GetFence(mFences[item]))
            icon = fence->id;
    }
    Install2DObject(mIconNames[static_cast<int>(slot)], icon, 0);
}

// Gives the number of the text that names a floor, wall or fence item, or 0 when there is none.
unsigned int BBBuildCatalogTarget::BuildItemName(unsigned int item) const
{
    Services& game = GetServices();
    if (IsFloor() && item < mFloors.size())
    {
        const InteractorModule::FloorTile* tile = game.GetFloorTile(mFloors[item]);
        return tile ? tile->name : 0;
    }
    if (IsWall() && item < mWalls.size())
    {
        const InteractorModule::WallTile* tile = game.GetWallTile(mWalls[item]);
        return tile ? tile->name : 0;
    }
    if (IsFence() && item < mFences.size())
    {
        const InteractorModule::FenceData* fence = game.GetFence(mFences[item]);
        return fence ? fence->name : 0;
    }
    return 0;
}

std::u16string BBBuildCatalogTarget::GetObjectThumnailName(unsigned int item) const
{
    // Asked first because this entry has a text key of its own and no item behind it;
    // BuildItemName would give 0 for it.
    if (IsCreateWall())
        return GetServices().GetUIString("Build&Buy_Base_Wall");
    if (IsBuildSegment())
    {
        const unsigned int key = BuildItemName(item);
        return key ? GetServices().GetUIStringById(key) : std::u16string();
    }
    return BBCatalogTarget::GetObjectThumnailName(item);
}

std::u16string BBBuildCatalogTarget::GetObjectThumnailDesc(unsigned int item) const
{
    if (!IsBuildSegment())
        return BBCatalogTarget::GetObjectThumnailDesc(item);
    // No description is read for building materials, so the name in the description colour takes
    // its place.
    return kColourTag + GetObjectThumnailName(item);
}

bool BBBuildCatalogTarget::IsSelectedItemHasManyColors() const
{
    // Building materials are not in mLastBranch, where the base looks for the highlighted object,
    // so they open no colours.
    return !IsBuildSegment() && BBCatalogTarget::IsSelectedItemHasManyColors();
}

void BBBuildCatalogTarget::RegisterOriginalItemGUID()
{
    if (!IsBuildSegment())
        BBCatalogTarget::RegisterOriginalItemGUID();
}

void BBBuildCatalogTarget::OnButtonSelectPlaceObject()
{
    // The range check also covers the direct indexing of mFloors, mWalls and mFences below.
    if (!mFireMarshall.AllowPlacement() || mHighlighted >= GetLastBranchObjectsListSize())
        return;
    if (!IsBuildSegment())
    {
        BBCatalogTarget::OnButtonSelectPlaceObject();
        return;
    }
    BuildBuyTarget::Services& tools = BuildBuyTarget::GetServices();
    Services& sets = GetServices();
    if (IsFloor())
    {
        InteractorModule::FloorPainter::FloorPainterParams params;
        params.player = 0;
        params.callback = &PlaceTrampoline;
        params.floorIndex = mFloors[mHighlighted];
        params.item = sets.GetFloorTile(params.floorIndex);
        // The count is worked out from the price of one piece, so GetItemPrice has to read the
        // same tile that is handed over.
        params.availableCount = tools.FloorAvailableCount(GetItemPrice(mHighlighted));
        params.placeMode = true;
        tools.ChangeActiveInteractor(params);
    }
    else if (IsWall())
    {
        InteractorModule::WallPainter::WallPainterParams params;
        params.player = 0;
        params.callback = &PlaceTrampoline;
        params.pattern = mWalls[mHighlighted];
        params.item = sets.GetWallTile(params.pattern);
        params.availableCount = tools.WallPaintAvailableCount(GetItemPrice(mHighlighted));
        tools.ChangeActiveInteractor(params);
    }
    else if (IsFence())
    {
        const InteractorModule::FenceData* fence = sets.GetFence(mFences[mHighlighted]);
        // Leaves before a tool is made, so the catalogue stays active.
        if (!fence)
            return;
        InteractorModule::WallManipulator::WallManipulatorParams params;
        params.player = 0;
        params.callback = &PlaceTrampoline;
        params.fenceMode = true;
        params.item = fence;
        params.style = fence->style;
        params.availableCount = tools.WallAvailableCount(fence->price);
        params.fireMarshall = &mFireMarshall;
        tools.ChangeActiveInteractor(params);
    }
    else
    {
        // What remains is the wall entry: the same tool as for fences, but with the plain wall
        // style, a fixed price per piece and no fence mode.
        InteractorModule::WallManipulator::WallManipulatorParams params;
        params.player = 0;
        params.callback = &PlaceTrampoline;
        params.item = tools.GetFenceDataFromWallStyle(UISimulatorSupport::kPlainWallStyle);
        params.style = 1;
        params.availableCount = tools.WallAvailableCount(kWallPiecePrice);
        params.fireMarshall = &mFireMarshall;
        tools.ChangeActiveInteractor(params);
    }
    // Shared end of the four branches above; ordinary objects returned earlier, as the base
    // suspends the catalogue itself.
    ActivateCatalogData(false);
}

bool BBBuildCatalogTarget::PlaceModeCallback(int code, const InteractorModule::Interactor::CallbackData* data)
{
    if (!IsBuildSegment())
        return BBCatalogTarget::PlaceModeCallback(code, data);
    if (code == InteractorModule::kNotifySuccess)
    {
        // The notice is not checked for money or room here, unlike for objects: the tool stays
        // active and the player can go on building.
        CompletePlacement();
        return true;
    }
    // Taken care of here so that it does not reach CatalogTargetCallback, where a code without a
    // case resumes the catalogue in the middle of the work.
    if (code == InteractorModule::kNotifyItemCountChanged)
        return true;
    return CatalogTargetCallback(code, data);
}

} // namespace UI

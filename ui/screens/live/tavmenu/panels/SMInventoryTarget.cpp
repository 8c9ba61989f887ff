/*
 * Shows the selected tav's inventory in a grid and lets an object be taken into the hand.
 * InitGridData copies pointers to the items that pass the current filter into mList, and the
 * texts, icons, counts and qualities are read through indexes into that list. The texts come from
 * the object catalogue or from a token's row, depending on the item's kind. Selecting an object
 * turns its list entry back into an inventory position before it is spawned.
 */
#include "ui/screens/live/tavmenu/panels/SMInventoryTarget.h"

#include "foundation/text/ELocString.h"
#include "simulation/base/common/BString.h"
#include "simulation/objects/catalog/CatalogTables.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"
#include "ui/screens/live/tavmenu/panels/PanelTexts.h"
#include "ui/screens/system/support/UISimulatorSupport.h"

#include <vector>

namespace UI
{

namespace
{

// Multi-tile objects count as objects for texts, icons and selection, but the book and recipe
// tests take only the plain object kind.
bool IsObjectItem(const InventoryItem& item)
{
    const int kind = item.GetItemType();
    return kind == InventoryItem::kObject || kind == InventoryItem::kMultiTile;
}

bool IsBookItem(const InventoryItem& item)
{
    return item.GetItemType() == InventoryItem::kObject && item.IsBook();
}

// A fish is a fish even when it is cooked; only other food counts as a meal.
bool IsMealItem(const InventoryItem& item)
{
    if (item.IsFish())
        return false;
    if (item.GetItemType() == InventoryItem::kObject)
        return item.IsRecipe();
    // Items of the other kinds, tokens among them, are meals when they are ingredients.
    return item.IsIngredient();
}

std::u16string Wide(const unsigned short* text)
{
    return text ? FromGameText(text) : std::u16string();
}

std::u16string Wide(const BString2& text)
{
    return Wide(text.c_str());
}

// The object kind's texts: the catalogue entry it was bought as when it
// names one, else the kind's own.
std::u16string ObjectText(const InventoryItem& item, bool description)
{
    ObjectFolder* folder = GetObjectFolder();
    ObjSelector* selector = folder ? folder->GetSelectorByGUID(item.GetGuid()) : nullptr;
    if (!selector)
        return {};
    const short entry = item.GetData(SMInventoryTarget::kCatalogEntryField);
    if (entry != -1)
    {
        CatalogResource* resource = selector->GetSelectorCatalogResource(entry);
        // An entry number without a catalogue resource gives empty text; it does not fall back to
        // the kind's own name.
        return resource ? Wide(description ? resource->GetDescription(false) : resource->GetName(false))
                        : std::u16string();
    }
    BString2 text;
    description ? UISimulatorSupport::get_desc(selector, &text) : UISimulatorSupport::get_name(selector, &text);
    return Wide(text);
}

// A token's row names its texts by key; the key is looked up here.
std::u16string TokenText(const InventoryItem& item, bool description)
{
    ELocString text;
    const InventoryTokens token = item.GetTokenRow();
    if (!(description ? token.GetDescription(text) : token.GetName(text)))
        return {};
    // Text already present in the string wins; the key is used only when that text is missing or
    // empty.
    if (text.text && text.text[0])
        return Wide(text.c_str());
    return text.GetKey() ? GetTavMenuServices().GetDataString(text.GetKey()) : std::u16string();
}

std::u16string ItemText(const InventoryItem& item, bool description)
{
    if (item.GetItemType() == InventoryItem::kToken)
        return TokenText(item, description);
    if (IsObjectItem(item))
        return ObjectText(item, description);
    return {};
}

} // namespace

SMInventoryTarget::SMInventoryTarget()
{
    SetName("SMInventoryTarget");
    mQuantityNames.GenerateString("SM1_grid1Quantity_%s", kSlots, 1);
    mQualityNames.GenerateString("SM1_grid1Quality_%s", kSlots, 1);
}

SMInventoryTarget::~SMInventoryTarget() = default;

void SMInventoryTarget::InstallNames(bool on)
{
    for (int i = 0; i < static_cast<int>(kSlots); ++i)
    {
        on ? InstallGetVariableCommand(mQuantityNames[i]) : UnInstallGetVariableCommand(mQuantityNames[i]);
        on ? InstallGetVariableCommand(mQualityNames[i]) : UnInstallGetVariableCommand(mQualityNames[i]);
    }
}

void SMInventoryTarget::InstallCommands()
{
    // The grid's own names are handled by the base; this panel adds just the quantity and quality
    // names of its slots.
    SMGrid1Base::InstallCommands();
    InstallNames(true);
}

void SMInventoryTarget::UnInstallCommands()
{
    SMGrid1Base::UnInstallCommands();
    InstallNames(false);
}

// The filter starts as 0, which matches no case, so the list stays empty until SetFilter has
// chosen one. SetFilter only stores the number; the list follows at the next InitGridData.
bool SMInventoryTarget::PassesFilter(const InventoryItem& item, unsigned int filter)
{
    switch (filter)
    {
    case kFilterAll:
        return true;
    case kFilterBooks:
        return IsBookItem(item);
    case kFilterFish:
        return item.IsFish();
    case kFilterMeals:
        return IsMealItem(item);
    case kFilterOther:
        // The exact opposite of the three filters above, so an item shown under everything is also
        // found under at least one of the other four. A change to one of those tests moves items
        // in or out of here as well.
        return !IsBookItem(item) && !item.IsFish() && !IsMealItem(item);
    default:
        return false;
    }
}

void SMInventoryTarget::AddToItemList(InventoryItem* item)
{
    if (PassesFilter(*item, mFilter))
        mList.push_back(item);
}

void SMInventoryTarget::InitGridData()
{
    Neighbor* record = GetTavMenuServices().GetSelectedRecord();
    if (!record)
        return;
    const InventoryItems& inventory = record->GetInventory();
    mList.clear();
    // Keeps the inventory's order and skips empty places and hidden items. The list does not own
    // the items, so it has to be rebuilt when the inventory changes.
    for (auto it = inventory.Begin(); it != inventory.End(); ++it)
        if (*it && !(*it)->IsHidden())
            AddToItemList(*it);
}

void SMInventoryTarget::OnGetGridName(unsigned int index, std::u16string& out)
{
    if (IsItemValid(index))
        out = ItemText(*mList[index], false);
}

void SMInventoryTarget::SetFishQualityText(const InventoryItem& item) const
{
    // Null means the quality is above the highest word, and the word stored earlier then stays.
    const char* key = ItemQualityWordKey(item.GetQuality());
    if (!key)
        return;
    const std::u16string word = GetTavMenuServices().GetDataString(key);
    std::vector<unsigned short> wide(word.begin(), word.end());
    // The string is handed over without a length, so it needs its own terminating zero.
    wide.push_back(0);
    ::UIDB::UIDBSetString("FishQuality", wide.data());
}

void SMInventoryTarget::OnGetGridDesc(unsigned int index, std::u16string& out)
{
    if (!IsItemValid(index))
        return;
    const InventoryItem& item = *mList[index];
    out = ItemText(item, true);
    // Only a fish held as a token sets the word; a fish that is an object leaves it alone.
    if (item.GetItemType() == InventoryItem::kToken && item.IsFish())
        SetFishQualityText(item);
}

void SMInventoryTarget::OnGetGridInstructions(std::u16string& out)
{
    out = GetTavMenuServices().GetUIString("SM1_select");
}

// The same test as in OnButtonSelect, so the items shown as enabled are the ones that can be
// taken.
bool SMInventoryTarget::IsGridItemEnable(unsigned int index) const
{
    return IsItemValid(index) && IsObjectItem(*mList[index]);
}

void SMInventoryTarget::RefreshGridIcon(unsigned int index, unsigned int pageSlot)
{
    unsigned int icon = get_blank_shader_id();
    if (IsItemValid(index))
    {
        const InventoryItem& item = *mList[index];
        if (item.GetItemType() == InventoryItem::kToken && item.GetTokenRow().IsValid())
            icon = item.GetTokenRow().GetSmallShaderSymbol(false);
        else if (IsObjectItem(item))
            icon = GetTavMenuServices().GetObjectIcon(item.GetGuid());
        // Catches a token or object whose icon lookup gave 0. A token without a valid row, or an
        // item of another kind, already has the blank one.
        if (icon == 0)
            icon = get_blank_shader_id();
    }
    Install2DObject(IconName(pageSlot), icon, 0);
}

std::optional<int> SMInventoryTarget::GetItemQuality(unsigned int index) const
{
    if (!IsItemValid(index))
        return std::nullopt;
    const InventoryItem& item = *mList[index];
    if (!IsObjectItem(item))
        return item.GetQuality();
    // The constant does not fit a signed 32-bit int, so the guid is compared as unsigned. The
    // division drops the fraction: an attribute of 350 gives quality 3, which ItemQualityStep
    // turns into step 2.
    if (static_cast<unsigned int>(item.GetGuid()) == kQualityRecipeGuid)
        return item.GetAttribute(kRecipeQualityAttribute) / 100;
    return std::nullopt;
}

unsigned short* SMInventoryTarget::GetLocalizable(const char* name)
{
    // The grid text is built before the tags are substituted, so a fish quality word stored while
    // building it is in place in time.
    return NewLocalizedAnswer(SubstituteUITags(GetGridText(name)));
}

char* SMInventoryTarget::GetVariable(const char* name)
{
    // Slots of the page buffer, like the grid's own names.
    unsigned int slot = 0;
    // The slot is a place on the page and GetIndexInBuffer turns it into a list index. Three of an
    // item read as "x3"; a slot without an item reads as "x0" and has quality step 0.
    if (ReadMovieIndex(name, "SM1_grid1Quantity_", kSlots, slot))
        return NewMovieAnswer(("x" + std::to_string(GetItemCount(GetIndexInBuffer(slot)))).c_str());
    if (ReadMovieIndex(name, "SM1_grid1Quality_", kSlots, slot))
        return NewNumberAnswer(ItemQualityStep(GetItemQuality(GetIndexInBuffer(slot))));
    return SMGrid1Base::GetVariable(name);
}

void SMInventoryTarget::OnButtonSelect(const char* name)
{
    UpdateCurrentStatus(name);
    unsigned int slot = 0;
    // The parsed slot only proves that the button is one of the grid's; the item itself is taken
    // from GetCurrentSlot. Other buttons end here, after the status update.
    if (!ReadMovieIndex(name, "grid1_", kSlots, slot))
        return;
    const unsigned int index = GetIndexInBuffer(static_cast<unsigned int>(GetCurrentSlot()));
    if (!IsItemValid(index) || !IsObjectItem(*mList[index]))
        return;
    TavMenuServices& game = GetTavMenuServices();
    Neighbor* record = game.GetSelectedRecord();
    if (!record)
        return;
    // The position in the full inventory is looked up by pointer because mList is filtered: the
    // first book in the list may be the fifth item of the inventory.
    const int at = record->GetInventory().GetItemIndex(mList[index]);
    // The menu closes only when the spawn reports success; otherwise it stays open.
    if (game.SpawnInventoryItemInHand(*record, at))
        game.CloseMenu();
}

} // namespace UI

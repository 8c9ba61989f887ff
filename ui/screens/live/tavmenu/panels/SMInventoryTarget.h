// The Tav menu's inventory panel: the selected tav's own inventory through
// five filters (everything, books, fish, meals, the rest), each item with its
// count and quality. An object can be taken into the tav's hand, which
// closes the menu; tokens, clothing and owned things stay where they are.
#pragma once

#include "simulation/town/household/InventoryItem.h"
#include "ui/screens/live/tavmenu/SMGrid1Base.h"

#include <optional>
#include <vector>

namespace UI
{

class SMInventoryTarget : public SMGrid1Base
{
public:
    enum eFilter : unsigned int
    {
        kFilterAll = 11,
        kFilterBooks = 12,
        kFilterFish = 13,
        kFilterMeals = 14,
        kFilterOther = 15,
    };
    // The one recipe object that carries a quality, in its attribute 7
    // scaled by 100.
    static constexpr unsigned int kQualityRecipeGuid = 0x95D17248u;
    static constexpr int kRecipeQualityAttribute = 7;
    // The object data field that numbers the catalogue entry an object was
    // bought as; -1 for none.
    static constexpr int kCatalogEntryField = 68;

    SMInventoryTarget();
    ~SMInventoryTarget() override;

    void SetFilter(unsigned int filter) { mFilter = filter; }
    unsigned int GetFilter() const { return mFilter; }

    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void OnButtonSelect(const char* name) override;
    void InstallCommands() override;
    void UnInstallCommands() override;
    void InitGridData() override;
    void OnGetGridName(unsigned int index, std::u16string& out) override;
    void OnGetGridDesc(unsigned int index, std::u16string& out) override;
    bool HasGridInstructions() const override { return true; }
    void OnGetGridInstructions(std::u16string& out) override;
    bool IsGridItemEnable(unsigned int index) const override;
    void RefreshGridIcon(unsigned int index, unsigned int pageSlot) override;
    unsigned int GetTotalInPages() const override { return static_cast<unsigned int>(mList.size()); }

    // Whether an item is listed under a filter; nothing passes a filter
    // outside 11-15.
    static bool PassesFilter(const InventoryItem& item, unsigned int filter);
    bool IsItemValid(unsigned int index) const { return index < mList.size() && mList[index]; }
    const std::vector<InventoryItem*>& GetItems() const { return mList; }
    // None for an invalid index and for objects, but the quality recipe.
    std::optional<int> GetItemQuality(unsigned int index) const;
    int GetItemCount(unsigned int index) const { return IsItemValid(index) ? mList[index]->GetCount() : 0; }

private:
    void InstallNames(bool on);
    void AddToItemList(InventoryItem* item);
    // The quality word of a fish, for the description's tag.
    void SetFishQualityText(const InventoryItem& item) const;

    UIStringGenerator mQuantityNames;
    UIStringGenerator mQualityNames;
    unsigned int mFilter = 0;
    std::vector<InventoryItem*> mList;
};

} // namespace UI

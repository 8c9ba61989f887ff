// The Tav menu's wishes panel: the wishes the selected tav has promised,
// with the points each gives, and dropping one after a yes/no question.
#pragma once

#include "ui/screens/live/tavmenu/SMGrid1Base.h"

class Neighbor;

namespace Wishes
{
class Bookmark;
}
namespace Simulation
{
class WishesManager;
}

namespace UI
{

class SMWishTarget : public SMGrid1Base
{
public:
    static constexpr unsigned int kWishSlots = 6;

    SMWishTarget();
    ~SMWishTarget() override;

    void OnButtonSelect(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void InstallCommands() override;
    void UnInstallCommands() override;
    void InitGridData() override;
    void OnGetGridName(unsigned int index, std::u16string& out) override;
    void OnGetGridDesc(unsigned int index, std::u16string& out) override;
    void OnGetGridNoItemDesc(std::u16string& out) override;
    bool HasGridInstructions() const override { return true; }
    void OnGetGridInstructions(std::u16string& out) override;
    void RefreshGridIcon(unsigned int index, unsigned int pageSlot) override;
    unsigned int GetTotalInPages() const override { return GetWishesCount(); }

    unsigned int GetWishesCount() const;
    const Wishes::Bookmark* GetWish(unsigned int slot) const { return slot < kWishSlots ? mWishes[slot] : nullptr; }
    // "+" and the points of the wish in the slot; empty for an empty slot.
    std::u16string GetWishScore(unsigned int slot) const;
    void DisplayWarningWindow(unsigned int index);
    void WishDeleteSelectionCallback(int answer);

private:
    Simulation::WishesManager* Manager() const;

    UIStringGenerator mScoreNames;
    const Wishes::Bookmark* mWishes[kWishSlots] = {};
    Neighbor* mpRecord = nullptr;
    unsigned int mPendingIndex = 0;
};

} // namespace UI

// The Tav menu's karma powers panel: eight powers bought with the selected
// tav's lifetime-happiness points. Choosing an affordable one closes the
// menu and hands the player the karma cursor; the points are taken once the
// power has been cast.
#pragma once

#include "interactors/core/Interactor.h"
#include "ui/screens/live/tavmenu/SMGrid1Base.h"

class Neighbor;

namespace UI
{

class SMWondersTarget : public SMGrid1Base
{
public:
    struct stWonderRow
    {
        unsigned int imageId;
        const char* image;
        const char* nameKey;
        const char* descriptionKey;
        int karmaType;
        const char* label;
        int price;
    };
    static constexpr unsigned int kWonderCount = 8;
    static stWonderRow kLayoutWonders[kWonderCount];
    // The last row waits for this feature.
    static constexpr const char* kLastRowFeature = "VovedOravi";

    SMWondersTarget();
    ~SMWondersTarget() override;

    // The pictures' ids, hashed once.
    static void StartupWonders();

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
    void RefreshGridIcon(unsigned int index, unsigned int pageSlot) override;
    bool IsGridItemEnable(unsigned int index) const override { return CanUseWonder(index); }
    unsigned int GetTotalInPages() const override;

    // 0 for a type past the table.
    static int GetWondersPriceValue(int karmaType);
    bool CanUseWonder(unsigned int index) const;
    void SetKarmaPowerMode(int karmaType);
    // The cursor's word when the power is done: the price is taken then,
    // and only when the tav still has the points for it.
    static void static_KarmaPowerCallback(const InteractorModule::Interactor::CallbackData* data);

private:
    void InstallNames(bool on);

    UIStringGenerator mProgressNames;
    UIStringGenerator mPriceNames;
    UIStringGenerator mNewNames;
    Neighbor* mpRecord = nullptr;
};

// The lifetime-happiness points as the panels write them: whole points, no
// currency sign.
std::u16string LifetimePointsText(float score);

} // namespace UI

// The traits panel of the create-a-Tav screen: the player gives the tav its
// five traits from a paged, filtered list, from one of six ready-made
// personalities or at random. It edits a copy of the tav's traits and hands
// the copy to the view when a choice is confirmed and when it is left.
#pragma once

#include "simulation/town/traits/TraitManager.h"
#include "ui/core/menus/MultiPageTargetBase.h"
#include "ui/screens/family/tav/panels/CSLevel2Base.h"
#include "ui/screens/family/tav/panels/CSTraitTable.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <string>
#include <vector>

namespace UI
{

class CSTraitTarget : public CSLevel2Base, public MultiPageTargetBase
{
public:
    static constexpr unsigned int kMyTraits = 5;
    static constexpr unsigned int kTraitsPerPage = 5;
    static constexpr unsigned int kBufferNames = 10;
    static constexpr unsigned int kArchetypeNames = 8;
    static constexpr unsigned int kCategoryRandom = 7;

    enum eArea : unsigned int
    {
        kAreaNone = 0,
        kAreaMenu = 1,
        kAreaCategory = 2,
        kAreaMyTrait = 3,
        kAreaFilter = 4,
        kAreaTrait = 5,
    };

    struct stStatus
    {
        unsigned int area = kAreaNone;
        unsigned int pointerArea = kAreaNone;
        unsigned int lastIndex = 0;
        unsigned int filter = kCSTraitFilterAll;
        unsigned int slot = 0;
    };

    CSTraitTarget();
    ~CSTraitTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;

    void OnHighlight(const char* name) override;
    void OnButtonSelect(const char* name) override;
    void OnButtonBack(const char* name) override;
    void OnMouseOver(const char* name) override;
    void OnMouseOut() override;
    void OnLoad() override;
    void OnExit() override;

    void AddArchetypeTraits(int id);
    // Fills the working set with up to five allowed traits in random order;
    // fewer when fewer are allowed.
    void AddRandomizedTraits();
    void RefreshMyTraits();
    void RefreshArchetypeTraits(int id);
    void RefreshPage() override;
    unsigned int GetTotalInPages() const override;
    bool IsEnabled(Simulation::CommodityKind trait) const;
    // The trait of the current filter at a buffer position.
    bool IsEnabledAt(unsigned int position) const;

    const stStatus& GetStatus() const { return mStatus; }
    const Simulation::TraitManager& GetWorkingSet() const { return mTraits; }
    unsigned int GetFilterSize(unsigned int filter) const;

private:
    void UpdateCurrentStatus(const char* name);
    void OnHighlightMyTrait();
    void OnHighlightFilter();
    void OnButtonSelectCat();
    void OnButtonSelectTrait();
    void InitMyTraits();
    void SendToView();
    void InstallInfoTexts(bool on);
    // The current filter's row at a data index, or null.
    const stCSTrait* RowAt(unsigned int index) const;
    const stCSTrait* RowAtPosition(unsigned int position) const;
    std::u16string OnGetInfoPanel(int kind, unsigned int n) const;
    void SetTraitShader(const char* name, const stCSTrait* row);
    void SetTraitShader(const char* name, Simulation::CommodityKind trait);

    UIStringGenerator mMyTraitIcons;
    UIStringGenerator mTraitIcons;
    UIStringGenerator mTraitNames;
    UIStringGenerator mTraitEnables;
    UIStringGenerator mTitleItems;
    UIStringGenerator mInfoItems;
    UIStringGenerator mTraitValids;
    UIStringGenerator mArchetypeEnables;
    stStatus mStatus;
    Simulation::TraitManager mTraits;
    std::vector<const stCSTrait*> mLists[kCSTraitFilterCount];
};

} // namespace UI

// The Tav menu's Tavology panels: the selected tav's age (its name, the
// days to its next life stage and its place on a life-long bar) and its
// traits as a grid.
#pragma once

#include "simulation/base/common/CommodityKind.h"
#include "ui/core/menus/LevelMenus.h"
#include "ui/screens/live/tavmenu/SMGrid1Base.h"

#include <vector>

class Neighbor;

namespace UI
{

class SMTavologyAgeTarget : public Level2Base
{
public:
    // A low and a high mark on the age bar for each stage from child to
    // elder; a baby has none.
    static constexpr float kfVisualMeterMarks[10] = {0.01f, 0.24f, 0.25f, 0.44f, 0.45f,
                                                     0.65f, 0.65f, 0.87f, 0.88f, 1.0f};

    SMTavologyAgeTarget();
    ~SMTavologyAgeTarget() override;

    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void OnHighlight(const char*) override {}
    void OnButtonSelect(const char*) override {}
    void OnButtonBack(const char*) override {}
    void OnLoad() override { InitGridData(); }
    void OnEnter() override {}
    void OnExit() override {}
    virtual void InstallCommands();
    virtual void InitGridData();

    int GetUserAgeType() const;
    // Days to the end of the stage (a young adult's count runs to the end
    // of adulthood); 0 for a tav already past it.
    int GetAgeRemaining() const;
    // Where the tav's age falls between its stage's marks.
    float GetBarPercentage() const;

private:
    Neighbor* mpRecord = nullptr;
};

class SMTavologyTraitsTarget : public SMGrid1Base
{
public:
    SMTavologyTraitsTarget() = default;
    ~SMTavologyTraitsTarget() override;

    unsigned short* GetLocalizable(const char* name) override;
    void InitGridData() override;
    void OnGetGridName(unsigned int index, std::u16string& out) override;
    void OnGetGridDesc(unsigned int index, std::u16string& out) override;
    void RefreshGridIcon(unsigned int index, unsigned int pageSlot) override;
    unsigned int GetTotalInPages() const override { return static_cast<unsigned int>(mTraits.size()); }

    bool IsItemValid(unsigned int index) const { return index < GetTotalInPages(); }
    const std::vector<Simulation::CommodityKind>& GetTraits() const { return mTraits; }

private:
    std::vector<Simulation::CommodityKind> mTraits;
};

} // namespace UI

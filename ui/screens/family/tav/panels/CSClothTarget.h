// The clothing panel of the create-a-Tav screen: one grid panel for the five
// outfits, make-up, tattoos, hair styles, eyebrows and beards. For the
// current category it lists the clothing sets the engine allows the tav in
// the panel's dress set, marks the one worn, and posts a chosen set or
// colour variation to the engine at once.
#pragma once

#include "appearance/bodyparts/TavBodyPart.h"
#include "ui/screens/family/tav/panels/CSGrid1Base.h"

#include <utility>
#include <vector>

namespace UI
{

class CSClothTarget : public CSGrid1Base
{
public:
    enum eCSModes : int
    {
        kModeClothes = 0,
        kModeMakeUp = 1,
        kModeTattoo = 2,
        kModeHair = 3,
        kModeEyebrows = 4,
        kModeBeard = 5,
    };
    using Item = std::pair<Tav::ClothingSetIndexInfo, stCSGrid1Action>;

    CSClothTarget();
    ~CSClothTarget() override;

    void SetDressSetInfo(unsigned int dressSet);
    void SetMakeUpInfo();
    void SetTattooInfo();
    void SetLookInfo(int mode);

    void OnLoad() override;
    void OnEnter() override;
    void OnExit() override;

    void GetGridData() override;
    void GetColorData() override;
    void OnButtonSelectGrid() override;
    void OnButtonSelectColor() override;
    void RefreshGridIcon(unsigned int item, unsigned int position) override;
    void RefreshColorIcon() override;
    bool IsCurrentlyWearing(unsigned int item) const override;
    bool IsCatIndexEnabled(unsigned int category) const override;
    unsigned int GetTotalInPages() const override;
    void UpdateCurrentStatus(const char* name) override;

    unsigned int GetNumOfClothSet() const;
    const Tav::ClothingSetIndexInfo* GetClothSetInfo(unsigned int item) const;
    const stCSGrid1Action* GetClothSetAction(unsigned int item) const;
    bool IsClothIndexValid(unsigned int item) const;
    bool IsHairGrid() const { return mMode >= kModeHair; }
    int GetMode() const { return mMode; }
    void SetMode(int mode) { mMode = mode; }
    unsigned int GetDressSet() const { return mDressSet; }
    bool IsChangingFromBodySuitTo(int bodyPart) const;
    unsigned int GetColorCount() const { return mColorCount; }
    unsigned int GetCurrentColor() const { return mStatus.color; }

    // The category records of a mode, from the UI's static tables.
    static std::vector<stCSGrid1CatRes> GetCatTable(int mode);

private:
    // The item at the focused page position.
    unsigned int FocusedItem() const { return GetCurrentIndexInPages(); }
    void UseCurrentDressSet();

    std::vector<Item> mItems[kCategories];
    unsigned int mDressSet = 0;
    int mMode = kModeClothes;
};

} // namespace UI

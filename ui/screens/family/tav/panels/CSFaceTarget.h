// Two small grid panels of the create-a-Tav screen: the eight hair colours,
// and the face regions (ear, eyes, nose, mouth), where the player picks one
// of the head's presets for the region and, for the eyes, one of eight eye
// colours. Every choice goes to the view at once.
#pragma once

#include "ui/screens/family/tav/panels/CSGrid1Base.h"

#include <vector>

namespace UI
{

class CSHairColorTarget : public CSGrid1Base
{
public:
    static constexpr unsigned int kColors = 8;
    // The character part that changes the hair colour.
    static constexpr int kHairColorPart = 25;

    CSHairColorTarget() = default;
    ~CSHairColorTarget() override;

    void OnLoad() override;
    void OnExit() override;
    void OnButtonSelectGrid() override;
    void OnButtonSelectColor() override {}
    void RefreshGridIcon(unsigned int item, unsigned int position) override;
    void RefreshColorIcon() override {}
    void GetGridData() override {}
    void GetColorData() override {}
    bool IsCurrentlyWearing(unsigned int item) const override;
    unsigned int GetTotalInPages() const override { return kColors; }
};

class CSFaceTarget : public CSGrid1Base
{
public:
    static constexpr unsigned int kEyeColors = 8;
    enum eCSFaceMode : int
    {
        kModeEar = 0,
        kModeEyes = 1,
        kModeNose = 2,
        kModeMouth = 3,
        kModeNone = 4,
    };

    CSFaceTarget() = default;
    ~CSFaceTarget() override;

    void SetFaceRegion(int region);
    void ResetFaceRegion() { mRegion = -1; }
    static int GetFaceModeFromRegion(int region);
    bool IsFaceMorphRegion() const;
    int GetMode() const { return mMode; }
    void SetMode(int mode) { mMode = mode; }
    int GetRegion() const { return mRegion; }

    void OnLoad() override;
    void OnExit() override;
    void GetGridData() override;
    unsigned int GetTotalInPages() const override;
    void RefreshGridIcon(unsigned int item, unsigned int position) override;
    bool IsCurrentlyWearing(unsigned int item) const override;
    void OnButtonSelectGrid() override;
    void OnButtonSelectColor() override {}
    void RefreshColorIcon() override {}
    void GetColorData() override {}

private:
    bool IsRegionValid() const { return mRegion >= 0 && GetFaceModeFromRegion(mRegion) != kModeNone; }
    bool IsEyeColors() const { return mMode == kModeEyes && !IsFaceMorphRegion(); }

    unsigned int mPresetCount = 0;
    int mRegion = -1;
    std::vector<unsigned int> mPresetIds;
    stCSGrid1Action mFirstActions[kCategories] = {};
    int mMode = kModeNone;
};

} // namespace UI

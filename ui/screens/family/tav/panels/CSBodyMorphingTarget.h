// The body panel of the create-a-Tav screen: two body sliders and the skin
// colour and tone swatches. The movie's sliders run from -100 to 100; the
// view takes the body regions on a 0-to-1 scale, and the two conversions
// below must round-trip the way the stored tavs were made, to the bit.
#pragma once

#include "ui/screens/family/tav/panels/CSLevel2Base.h"

namespace UI
{

class CSBodyMorphingTarget : public CSLevel2Base
{
public:
    enum eRow : int
    {
        kRowSlider0 = 0,
        kRowSlider1 = 1,
        kRowSkinColor = 2,
        kRowSkinTone = 3,
    };
    struct stCSBodyMorphingStatus
    {
        int row = 0;
        int slider0 = 0;
        int slider1 = 0;
        int skinColor = 0;
        int skinTone = 0;
        // What "CS1_bodyMorph_selected" answers.
        int bodySelection = 0;
    };

    CSBodyMorphingTarget();
    ~CSBodyMorphingTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;

    void OnHighlight(const char* name) override;
    void OnEnter() override;
    void OnLoad() override;

    void FirstUpdate();
    void EnableSlider(int slider, bool enabled);
    void RefreshMuscleSlider();

    static float RescaleFromUIValue(int slider, int value);
    static int RescaleToUIValue(int slider, float scale);

    const stCSBodyMorphingStatus& GetStatus() const { return mStatus; }
    bool IsSecondSliderEnabled() const { return mSecondSliderEnabled; }

private:
    void UpdateCurrentStatus(const char* name);
    void ApplyCurrentRow();
    void SetSlider(int slider, const char* value);

    stCSBodyMorphingStatus mStatus;
    bool mSecondSliderEnabled = true;
    char mArguments[2][32] = {};
};

} // namespace UI

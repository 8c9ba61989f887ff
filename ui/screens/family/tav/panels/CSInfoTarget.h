// The information panel of the create-a-Tav screen: the tav's first and
// last names (typed on the on-screen keyboard), a random row, gender and age
// group; changing gender or age makes the tav anew at the new age and
// randomizes it. And the randomize panel, one command that randomizes the
// tav.
#pragma once

#include "ui/screens/family/tav/panels/CSLevel2Base.h"
#include "ui/screens/system/keyboard/K2YTarget.h"

#include <memory>

namespace UI
{

class CSInfoTarget : public CSLevel2Base
{
public:
    static constexpr int kKeyboardScreen = K2YTarget::kScreen;
    static constexpr int kAgeGroupUnset = 4;
    // The create-a-tav screen's own.
    static constexpr int kUpdatePriority = 75;

    enum eRow : unsigned int
    {
        kRowFirstName = 0,
        kRowLastName = 1,
        kRowRandom = 2,
        kRowGender = 3,
        kRowAgeGroup = 4,
    };
    enum eKeyboard : int
    {
        kKeyboardNone = 0,
        kKeyboardFirstName = 1,
        kKeyboardLastName = 2,
    };

    struct stStatus
    {
        unsigned int row = kRowFirstName;
        unsigned int gender = 0;
        unsigned int ageGroup = kAgeGroupUnset;
    };

    CSInfoTarget();
    ~CSInfoTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;

    void OnHighlight(const char* name) override { UpdateCurrentStatus(name); }
    void OnButtonSelect(const char* name) override;
    void OnLoad() override;
    // A keyboard that has answered goes here, a frame after its answer.
    void Update() override;

    void FirstUpdate();
    void UpdateCurrentStatus(const char* name);
    // The row's name on the keyboard: 0 the first name, 1 the last.
    void LaunchKeyboard(unsigned int row);
    void RemoveKeyboard(bool accepted);
    void RefreshName(int state);
    void OnButtonSelectRandom();
    void OnButtonSelectGender();
    void OnButtonSelectAgeGroup();
    void ChangeSpeciesAndRandomize(int species);

    // The movie's age groups: 0 child, 1 teen, 2 adult, 3 elder; female
    // species are 4 above the male ones.
    static int GetTavSpecies(unsigned int ageGroup, bool male);
    static unsigned int GetFlashAgeGroup(int species);

    const stStatus& GetStatus() const { return mStatus; }
    int GetKeyboardState() const { return mKeyboardState; }
    K2YTarget* GetKeyboard() const { return mKeyboard.get(); }

private:
    // The family name, when there is one, becomes the tav's last name.
    void TakeFamilyName();

    std::unique_ptr<K2YTarget> mKeyboard;
    // The keyboard that answered last: it is still inside its own answer
    // when the panel hears it, so it goes at the next frame.
    std::unique_ptr<K2YTarget> mAnswered;
    stStatus mStatus;
    int mKeyboardState = kKeyboardNone;
    unsigned short mTyped[K2YTarget::kTextUnits] = {};
    unsigned short mInitial[K2YTarget::kTextUnits] = {};
};

class CSRandomizeTarget : public CSLevel2Base
{
public:
    CSRandomizeTarget();
    void SetVariable(const char* name, const char* value) override;
};

} // namespace UI

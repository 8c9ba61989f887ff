// The lifetime-wish panel of the create-a-Tav screen, four wishes of the
// wishes database a page, and the validation panel behind the "done"
// section, whose "validate" asks the screen to leave and keep the tav.
#pragma once

#include "simulation/life/wishes/WishBookmark.h"
#include "simulation/life/wishes/WishesManager.h"
#include "ui/core/menus/MultiPageTargetBase.h"
#include "ui/screens/family/tav/panels/CSLevel2Base.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <string>

namespace UI
{

// A lifetime wish's name and description keys by its event id.
struct stLTWishExtraData
{
    unsigned short eventId;
    char nameKey[64];
    char descriptionKey[64];
};

class CSWishTarget : public CSLevel2Base, public MultiPageTargetBase
{
public:
    static constexpr unsigned int kWishesPerPage = 4;
    static constexpr unsigned int kBufferNames = 8;
    static constexpr int kNumExtraData = 23;
    static const stLTWishExtraData kLTWishExtraData[kNumExtraData];

    struct stCSWishStatus
    {
        unsigned int lastIndex = 0;
        int selected = -1;
    };

    CSWishTarget();
    ~CSWishTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;

    void OnHighlight(const char* name) override;
    void OnButtonSelect(const char* name) override;
    void OnLoad() override;
    void OnExit() override;

    void FirstUpdate();
    void RefreshPage() override;
    // The database's lifetime wishes; none without a database.
    unsigned int GetTotalInPages() const override;
    Wishes::LifetimeWish GetLTWishData(int index) const;
    const stLTWishExtraData* GetLTWishExtraData(unsigned short eventId) const;
    // By database index: empty for none.
    std::u16string GetLifetimeWishName(int index) const;
    // By buffer position: "DEF_unknown" for an empty one.
    std::u16string GetLifetimeWishDescription(unsigned int position) const;
    void RefreshSelectedLifetimeWish();

    const stCSWishStatus& GetStatus() const { return mStatus; }

private:
    void UpdateCurrentStatus(const char* name);
    void InstallInfoTexts(bool on);
    // The database index at a buffer position, -1 for none.
    int IndexAt(unsigned int position) const;

    UIStringGenerator mWishNames;
    UIStringGenerator mSelectedNames;
    UIStringGenerator mWishIcons;
    UIStringGenerator mTitleItems;
    UIStringGenerator mInfoItems;
    Simulation::WishesManager mWishes;
    stCSWishStatus mStatus;
    int mNumExtraData = kNumExtraData;
};

class CSValidateTarget : public CSLevel2Base
{
public:
    CSValidateTarget();
    void SetVariable(const char* name, const char* value) override;
    // "validate" asks the screen to leave; any other name does nothing.
    void OnButtonSelect(const char* name) override;
};

} // namespace UI

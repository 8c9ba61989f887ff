// The base of the create-a-Tav panels that show a paged grid of pictures:
// two pages of 9 in a buffer of 18 names, up to five categories with their
// icons and a row of up to 8 colour variations. The subclasses fill the
// grid and the colours and apply a choice.
#pragma once

#include "ui/core/menus/MultiPageTargetBase.h"
#include "ui/screens/family/tav/panels/CSLevel2Base.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <vector>

class ERShader;
namespace UITables
{
struct CategoryRow;
}

namespace UI
{

// One way a grid item changes the tav: the body part, and the character
// parts that switch its clothing set and its colour variation.
struct stCSGrid1Action
{
    int bodyPart;
    int modelChangePart;
    int textureChangePart;
};

// A record of a subclass's static category table: several records may name
// one slot; the first gives it its icon and title, each adds its action.
struct stCSGrid1CatRes
{
    int slot;
    unsigned int iconId;
    const char* titleKey;
    stCSGrid1Action action;
};

struct stCSGrid1CatData
{
    unsigned int iconId = 0;
    const char* titleKey = nullptr;
    std::vector<stCSGrid1Action> actions;
};

struct stCSGrid1CatInfo
{
    static constexpr unsigned int kMaxCategories = 5;
    stCSGrid1CatData categories[kMaxCategories];
    unsigned int count = 0;
};

class CSGrid1Base : public CSLevel2Base, public MultiPageTargetBase
{
public:
    static constexpr unsigned int kItemsPerPage = 9;
    static constexpr unsigned int kGridNames = 18;
    static constexpr unsigned int kColorPictures = 8;
    static constexpr unsigned int kCategories = stCSGrid1CatInfo::kMaxCategories;

    enum eArea : unsigned int
    {
        kAreaNone = 0,
        kAreaCategory = 1,
        kAreaGrid = 2,
        kAreaColor = 3,
    };

    struct stStatus
    {
        unsigned int area = kAreaNone;
        unsigned int lastIndex = 0;
        unsigned int category = 0;
        unsigned int color = 0;
    };

    CSGrid1Base();
    ~CSGrid1Base() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;

    void OnHighlight(const char* name) override;
    void OnButtonSelect(const char* name) override;
    void OnLoad() override;
    void OnExit() override;

    virtual void InstallCommands();
    virtual void UnInstallCommands();
    virtual void FirstUpdate();
    virtual void OnHighlightCat();
    virtual void OnButtonSelectGrid();
    virtual void OnButtonSelectColor() = 0;
    virtual void RefreshCatIcons();
    void RefreshPage() override;
    virtual void RefreshGridIcon(unsigned int item, unsigned int position) = 0;
    virtual void RefreshColorIcon() = 0;
    virtual std::u16string OnGetCatName() const;
    virtual void UpdateCurrentStatus(const char* name);
    virtual void GetGridData() = 0;
    virtual void GetColorData() = 0;
    virtual bool IsCurrentlyWearing(unsigned int item) const = 0;
    virtual bool IsCatIndexEnabled(unsigned int category) const { return IsCatIndexValid(category); }

    void InitCat(const stCSGrid1CatRes* table, unsigned int count);
    // The UI's static category rows as records of a category table.
    static void AppendCatRows(std::vector<stCSGrid1CatRes>& table, const UITables::CategoryRow* rows,
                              unsigned int count);
    const stCSGrid1CatData* GetCatData(unsigned int category) const;
    const stCSGrid1CatData* GetCurrentCatData() const { return GetCatData(mStatus.category); }
    bool IsCatIndexValid(unsigned int category) const;
    bool IsCurrentCatIndexValid() const { return IsCatIndexValid(mStatus.category); }
    void SetDefaultCategoryIndex();

    const stStatus& GetStatus() const { return mStatus; }
    const stCSGrid1CatInfo& GetCatInfo() const { return mCatInfo; }
    bool AreCommandsInstalled() const { return mCommandsInstalled; }

protected:
    UIStringGenerator mCatIconNames;
    UIStringGenerator mCatEnableNames;
    UIStringGenerator mGridIconNames;
    UIStringGenerator mGridEnableNames;
    UIStringGenerator mColorIconNames;
    stStatus mStatus;
    stCSGrid1CatInfo mCatInfo;
    unsigned int mColorCount = 0;
    std::vector<unsigned int> mColors;
    ERShader* mGridPictures[kGridNames] = {};
    ERShader* mColorPictures[kColorPictures] = {};

private:
    void InstallNames(bool on);

    bool mCommandsInstalled = false;
};

} // namespace UI

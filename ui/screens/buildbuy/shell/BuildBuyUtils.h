// The catalogue of house shells: every shell kind of the object folder,
// sorted by name, and the fixed tables that arrange them for the player:
// six styles, up to eight models a style, up to five upgrades a model. A
// shell kind's name reads "shell_<style>_x_<NN>_upNN" (or with "shell" in
// the third place); the model number of a name is not its place in its
// style's list, and the actual model table maps one to the other.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ObjSelector;

namespace UI
{

// One upgrade of a model: its icon (the other two words stay 0).
struct stShellUpgradeLayout
{
    unsigned int icon;
    unsigned int unused0;
    unsigned int unused1;
    const char* iconName;
};

struct stShellModelLayout
{
    unsigned int icon;
    stShellUpgradeLayout* upgrades;
    unsigned int upgradeCount;
    const char* iconName;
};

struct stShellStyleLayout
{
    unsigned int icon;
    stShellModelLayout* models;
    unsigned int modelCount;
    const char* iconName;
};

// A style's localisation key and its token in shell names.
struct stShellStyleName
{
    char key[64];
    char token[64];
};

// A shell kept out of the lists: it has no place in its style's list and
// is shown only on a lot that already carries it.
struct stNotIncludedShell
{
    int style;
    int model;
    unsigned int modelIcon;
    unsigned int upgradeIcon;
    const char* modelIconName;
    const char* upgradeIconName;
};

class BuildBuyUtils
{
public:
    static constexpr int kStyleCount = 6;
    static constexpr int kPositionsPerStyle = 8;
    static constexpr int kActualModelCount = kStyleCount * kPositionsPerStyle;
    static constexpr int kMaxUpgrades = 5;
    // The highest model number a name may carry.
    static constexpr int kMaxModelNumber = 8;
    // The object type of shell kinds.
    static constexpr short kShellObjectType = 10;
    static constexpr unsigned int NotIncludedShellCount = 1;

    // Made on the first call from the object folder as it stands then.
    static BuildBuyUtils* GetSingleton();
    static void DestroySingleton();
    // The singleton when it exists; never makes it.
    static BuildBuyUtils* Existing();

    unsigned int GetShellCount() const { return static_cast<unsigned int>(mShells.size()); }
    // Null out of range.
    ObjSelector* GetShellItem(unsigned int index) const;

    // Style, model and upgrade of a shell name, model and upgrade counted
    // from 0. False for a name that is not of five parts, has "shell" in
    // neither the first nor the third, has a token outside the table (style
    // then -1), or a model outside 1 to 8 or an upgrade outside 01 to 05.
    static bool GetShellParameters(const char* name, int& style, int& model, int& upgrade);
    // 0 to 5, or -1.
    static int GetShellStyleFromName(std::string_view token);
    // The first place in the style's list whose entry is the model; -1 for
    // none and for a style outside the table.
    int GetShellModelPosition(int style, int model) const;
    // Entry n (style x 8 + place) of the actual model table; 0 from 48 on.
    int GetActualModelIndex(unsigned int n) const;
    // How many of the upgrades 01 to 05 of the shell the object folder
    // knows, and the kind of the upgrade of that number (null when there
    // is none or the name does not parse).
    ObjSelector* GetShellMaxUpgrades(const char* name, int& count) const;
    // Fills the actual model table from the shells.
    void SetActualModelIndex();

    // The tables. Icon ids are 0 until StartupIcons has run.
    static const stShellStyleName shellStyleNames[kStyleCount];
    static stShellStyleLayout kStyleLayout[kStyleCount];
    static stNotIncludedShell notIncludedShells[NotIncludedShellCount];
    static bool IsNotIncludedShell(int style, int model);
    // Fills every icon id from its name; later calls do nothing.
    static void StartupIcons();

    BuildBuyUtils(const BuildBuyUtils&) = delete;
    BuildBuyUtils& operator=(const BuildBuyUtils&) = delete;

private:
    BuildBuyUtils();

    std::vector<ObjSelector*> mShells;
    int mActualModels[kActualModelCount];
};

// The kind exists, is not the part of a multi-tile group, has a definition,
// and its object type is the type.
bool Utils_filter_object(short type, ObjSelector* selector);
// Whether a comes before b: names without regard to case, persons the user
// made by their last name, a comma and their first name.
bool Utils_sort_selectors_by_selector_name(ObjSelector* a, ObjSelector* b);
// The user's last name, a comma and the first name, as UTF-8; empty for
// none.
void Utils_get_person_selector_name(ObjSelector* selector, std::string& out);

} // namespace UI

/*
 * Turns shell object names into style, model and upgrade numbers and keeps the tables that say
 * which models and upgrades each style offers. The first GetSingleton call builds the one
 * instance: it hashes the icon names, gathers the shell selectors from the object folder, sorts
 * them by name and then gives each base model a place within its style. Lookups afterwards read
 * that snapshot, except GetShellMaxUpgrades, which asks the folder again. Style, model and upgrade
 * count from 0 in code, while object names count models and upgrades from 1. A place is a model's
 * rank among the shells found, so it differs from the model number wherever a style skips one.
 */
#include "ui/screens/buildbuy/shell/BuildBuyUtils.h"

#include "engine/resource/EResourceManager.h"
#include "foundation/text/QZStdCString.h"
#include "simulation/objects/registry/ObjectFolder.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>

namespace UI
{

namespace
{

using U = stShellUpgradeLayout;

// The upgrade lists, upgrade 0 first.
#define TAVS_UPGRADES(name, ...) U name[] = {__VA_ARGS__}
// Just the icon name is given here; StartupIcons later derives the icon id from it, so the lists
// cannot be const.
#define UP(icon)                                                                                                       \
    U                                                                                                                  \
    {                                                                                                                  \
        0, 0, 0, icon                                                                                                  \
    }

// A list's length becomes its model's upgrade count through Model(), so adding an entry offers one
// more upgrade. The number in these list names follows the shell number in the icon name, which is
// why 6 is absent here.
TAVS_UPGRADES(kUpgradeArtDeco1Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERFIRSTFLOOR"));
TAVS_UPGRADES(kUpgradeArtDeco2Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDFLOOR"), UP("SU_ADDFIRSTFLOOR"),
              UP("SU_BIGGERFIRSTFLOOR"));
TAVS_UPGRADES(kUpgradeArtDeco3Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDFLOOR"), UP("SU_EVENBIGGERGROUNDFLOOR"));
TAVS_UPGRADES(kUpgradeArtDeco4Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERSECONDFLOOR"));
TAVS_UPGRADES(kUpgradeArtDeco5Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDANDFIRSTFLOOR"),
              UP("SU_EVENBIGGERGROUNDFLOOR"));
TAVS_UPGRADES(kUpgradeArtDeco7Layout, UP("SU_BASEMODEL"), UP("SU_ADDFIRSTFLOOR"), UP("SU_BIGGERFIRSTFLOOR"),
              UP("SU_ADDASECONDFLOOR"));
TAVS_UPGRADES(kUpgradeArtDeco8Layout, UP("SU_BASEMODEL"), UP("SU_ADDASECONDFLOOR"), UP("SU_BIGGERGROUNDFLOOR"));

TAVS_UPGRADES(kUpgradeCalifornia1Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDFLOOR"));
TAVS_UPGRADES(kUpgradeCalifornia2Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDFLOOR"), UP("SU_ADDFIRSTFLOOR"),
              UP("SU_BIGGERFIRSTFLOOR"));
TAVS_UPGRADES(kUpgradeCalifornia3Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDFLOOR"),
              UP("SU_EVENBIGGERGROUNDFLOOR"));

TAVS_UPGRADES(kUpgradeDeconstructivism1Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDFLOOR"));
TAVS_UPGRADES(kUpgradeDeconstructivism2Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDFLOOR"), UP("SU_ADDASECONDFLOOR"),
              UP("SU_BIGGERSECONDFLOOR"));
TAVS_UPGRADES(kUpgradeDeconstructivism4Layout, UP("SU_BASEMODEL"), UP("SU_ADDFIRSTFLOOR"), UP("SU_ADDASECONDFLOOR"));
TAVS_UPGRADES(kUpgradeDeconstructivism6Layout, UP("SU_BASEMODEL"), UP("SU_ADDFIRSTFLOOR"), UP("SU_ADDASECONDFLOOR"));
TAVS_UPGRADES(kUpgradeDeconstructivism7Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERFIRSTFLOOR"), UP("SU_ADDASECONDFLOOR"));
TAVS_UPGRADES(kUpgradeDeconstructivism8Layout, UP("SU_BASEMODEL"), UP("SU_ADDFIRSTFLOOR"));

TAVS_UPGRADES(kUpgradeMC1Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDFLOOR"));
TAVS_UPGRADES(kUpgradeMC2Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDFLOOR"), UP("SU_EVENBIGGERGROUNDFLOOR"),
              UP("SU_EVENBIGGERGROUNDFLOOR"));
TAVS_UPGRADES(kUpgradeMC3Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERFIRSTFLOOR"), UP("SU_BIGGERGROUNDANDFIRSTFLOOR"));
TAVS_UPGRADES(kUpgradeMC4Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERFIRSTFLOOR"), UP("SU_BIGGERGROUNDANDFIRSTFLOOR"));
TAVS_UPGRADES(kUpgradeMC5Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDANDFIRSTFLOOR"),
              UP("SU_EVENBIGGERGROUNDFLOOR"));
TAVS_UPGRADES(kUpgradeMC6Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDANDFIRSTFLOOR"));

// Here the list number is not the shell number: list 5 belongs to MR_Shell_03 and list 3 to
// MR_Shell_04. The model table below makes the link, so check it before changing a list.
TAVS_UPGRADES(kUpgradeMissionRevival1Layout, UP("SU_BASEMODEL"), UP("SU_ADDFIRSTFLOOR"));
TAVS_UPGRADES(kUpgradeMissionRevival2Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDFLOOR"), UP("SU_ADDASECONDFLOOR"));
TAVS_UPGRADES(kUpgradeMissionRevival5Layout, UP("SU_BASEMODEL"), UP("SU_ADDFIRSTFLOOR"), UP("SU_BIGGERGROUNDFLOOR"));
TAVS_UPGRADES(kUpgradeMissionRevival3Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDANDFIRSTFLOOR"),
              UP("SU_EVENBIGGERGROUNDFLOOR"));
TAVS_UPGRADES(kUpgradeMissionRevival4Layout, UP("SU_BASEMODEL"), UP("SU_ADDASECONDFLOOR"), UP("SU_BIGGERGROUNDFLOOR"));
TAVS_UPGRADES(kUpgradeMissionRevival6Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDFLOOR"),
              UP("SU_EVENBIGGERGROUNDFLOOR"), UP("SU_ADDFIRSTFLOOR"));
TAVS_UPGRADES(kUpgradeMissionRevival7Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDANDFIRSTFLOOR"),
              UP("SU_ADDASECONDFLOOR"), UP("SU_BIGGERSECONDFLOOR"));
TAVS_UPGRADES(kUpgradeMissionRevival8Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDANDFIRSTFLOOR"),
              UP("SU_EVENBIGGERGROUNDFLOOR"));

TAVS_UPGRADES(kUpgradeWildAndWacky1Layout, UP("SU_BASEMODEL"), UP("SU_BIGGERGROUNDFLOOR"));
TAVS_UPGRADES(kUpgradeWildAndWacky2Layout, UP("SU_BASEMODEL"), UP("SU_ADDFIRSTFLOOR"),
              UP("SU_BIGGERGROUNDANDFIRSTFLOOR"));
TAVS_UPGRADES(kUpgradeWildAndWacky5Layout, UP("SU_BASEMODEL"), UP("SU_ADDASECONDFLOOR"));
TAVS_UPGRADES(kUpgradeWildAndWacky6Layout, UP("SU_BASEMODEL"), UP("SU_ADDASECONDFLOOR"));

#undef UP
#undef TAVS_UPGRADES

// Taking the array by reference lets the compiler deduce N, so the count cannot drift from the
// list. The result points into the array rather than copying it, so the array must have static
// lifetime.
template <std::size_t N>
constexpr stShellModelLayout Model(const char* icon, U (&upgrades)[N])
{
    return {0, upgrades, static_cast<unsigned int>(N), icon};
}

// Rows run in ascending shell number, the order in which SetActualModelIndex hands out places to
// sorted names. Row 5 is shell 07, which parses to model 6 but takes place 5 when shells 01 to 05
// are all present.
stShellModelLayout kArtDecoModelLayout[] = {
    Model("AD_Shell_01_1_256x256", kUpgradeArtDeco1Layout), Model("AD_Shell_02_1_256x256", kUpgradeArtDeco2Layout),
    Model("AD_Shell_03_1_256x256", kUpgradeArtDeco3Layout), Model("AD_Shell_04_1_256x256", kUpgradeArtDeco4Layout),
    Model("AD_Shell_05_1_256x256", kUpgradeArtDeco5Layout), Model("AD_Shell_07_1_256x256", kUpgradeArtDeco7Layout),
    Model("AD_Shell_08_1_256x256", kUpgradeArtDeco8Layout),
};
stShellModelLayout kCaliforniaModelLayout[] = {
    Model("CB_Shell_01_1_256x256", kUpgradeCalifornia1Layout),
    Model("CB_Shell_02_1_256x256", kUpgradeCalifornia2Layout),
    Model("CB_Shell_03_1_256x256", kUpgradeCalifornia3Layout),
};
stShellModelLayout kDeconstructivismModelLayout[] = {
    Model("DE_Shell_01_1_256x256", kUpgradeDeconstructivism1Layout),
    Model("DE_Shell_02_1_256x256", kUpgradeDeconstructivism2Layout),
    Model("DE_Shell_04_1_256x256", kUpgradeDeconstructivism4Layout),
    Model("DE_Shell_06_1_256x256", kUpgradeDeconstructivism6Layout),
    Model("DE_Shell_07_1_256x256", kUpgradeDeconstructivism7Layout),
    Model("DE_Shell_08_1_256x256", kUpgradeDeconstructivism8Layout),
};
stShellModelLayout kMCModelLayout[] = {
    Model("MC_Shell_01_1_256x256", kUpgradeMC1Layout), Model("MC_Shell_02_1_256x256", kUpgradeMC2Layout),
    Model("MC_Shell_03_1_256x256", kUpgradeMC3Layout), Model("MC_Shell_04_1_256x256", kUpgradeMC4Layout),
    Model("MC_Shell_05_1_256x256", kUpgradeMC5Layout), Model("MC_Shell_06_1_256x256", kUpgradeMC6Layout),
};
// The mission-revival rows take the upgrade lists 1, 2, 5, 3, 4, 6, 7, 8 in
// list order.
stShellModelLayout kMissionRevivalModelLayout[] = {
    Model("MR_Shell_01_1_256x256", kUpgradeMissionRevival1Layout),
    Model("MR_Shell_02_1_256x256", kUpgradeMissionRevival2Layout),
    Model("MR_Shell_03_1_256x256", kUpgradeMissionRevival5Layout),
    Model("MR_Shell_04_1_256x256", kUpgradeMissionRevival3Layout),
    Model("MR_Shell_05_1_256x256", kUpgradeMissionRevival4Layout),
    Model("MR_Shell_07_1_256x256", kUpgradeMissionRevival6Layout),
    Model("MR_Shell_08_1_256x256", kUpgradeMissionRevival7Layout),
    Model("MR_Shell_09_1_256x256", kUpgradeMissionRevival8Layout),
};
// Shell 03 has no row because it is listed in notIncludedShells. Models 0, 1, 4 and 5 therefore
// line up with rows 0 to 3.
stShellModelLayout kWildAndWackyModelLayout[] = {
    Model("WW_Shell_01_1_256x256", kUpgradeWildAndWacky1Layout),
    Model("WW_Shell_02_1_256x256", kUpgradeWildAndWacky2Layout),
    Model("WW_Shell_05_1_256x256", kUpgradeWildAndWacky5Layout),
    Model("WW_Shell_06_1_256x256", kUpgradeWildAndWacky6Layout),
};

// Works like Model() one level up: the row count is deduced and the style points at the shared
// model rows.
template <std::size_t N>
constexpr stShellStyleLayout Style(const char* icon, stShellModelLayout (&models)[N])
{
    return {0, models, static_cast<unsigned int>(N), icon};
}

// Null until GetSingleton first runs and again after DestroySingleton. Nothing here locks it.
BuildBuyUtils* s_pBuildBuyUtils = nullptr;

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts are needed since tolower is undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A number of exactly `digits` decimal digits; -1 otherwise.
int ParseDigits(std::string_view text, std::size_t digits)
{
    // The exact length rejects "1" and "001" where two digits are wanted. Signs and spaces fail
    // the digit test below, so -1 cannot be confused with a parsed number.
    if (text.size() != digits)
        return -1;
    int value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The model part: one or more digits (the tables write two).
int ParseModelNumber(std::string_view text)
{
    // Both "7" and "07" give 7. Empty text must be refused here, as ParseDigits would read zero
    // digits as the number 0.
    if (text.empty() || text.size() > 2)
        return -1;
    return ParseDigits(text, text.size());
}

// Selectors carrying the shared user-defined name would all compare equal, so those sort by the
// person's name instead. A null selector sorts as an empty name.
std::string SelectorSortName(ObjSelector* selector)
{
    if (!selector)
        return {};
    if (selector->GetName() == ObjectFolder::kUserDefinedName)
    {
        std::string name;
        Utils_get_person_selector_name(selector, name);
        return name;
    }
    return selector->GetName();
}

// One UCS-2 unit needs at most three UTF-8 bytes, plus one for the terminator: a two-unit name
// gets a buffer of 7.
void AppendUtf8(const std::u16string& text, std::string& out)
{
    std::vector<unsigned short> units(text.begin(), text.end());
    // The length is passed as -1, so the text has to carry its own terminator.
    units.push_back(0);
    std::vector<char> buffer(text.size() * 3 + 1);
    const int written = QZ::StdC::CopyUCS2ToUTF8(units.data(), -1, buffer.data(), static_cast<int>(buffer.size()));
    // A negative result from the conversion appends nothing instead of becoming a huge size.
    out.append(buffer.data(), static_cast<std::size_t>(std::max(written, 0)));
}

} // namespace

// The index in this table is the style number used everywhere else, so its order must match
// kStyleLayout: "mr" is 4 in both.
const stShellStyleName BuildBuyUtils::shellStyleNames[kStyleCount] = {
    {"bab_art_deco", "ad"},      {"bab_california_bungalow", "cb"}, {"bab_deconstructivism", "de"},
    {"bab_miscellaneous", "mc"}, {"bab_mission_revival", "mr"},     {"bab_wild_and_whacky", "ww"},
};

stShellStyleLayout BuildBuyUtils::kStyleLayout[kStyleCount] = {
    Style("SS_ARTDECO", kArtDecoModelLayout),
    Style("SS_CALIFORNIABUNGALOW", kCaliforniaModelLayout),
    Style("SS_DECONSTRUCTIVISM", kDeconstructivismModelLayout),
    Style("SS_MISCELLANEOUS", kMCModelLayout),
    Style("SS_MISSIONREVIVAL", kMissionRevivalModelLayout),
    Style("SS_WILDANDWACKY", kWildAndWackyModelLayout),
};

// Style 5, model 2 counted from 0, which is the shell named 03. The two zeros are replaced by ids
// in StartupIcons.
stNotIncludedShell BuildBuyUtils::notIncludedShells[NotIncludedShellCount] = {
    {5, 2, 0, 0, "WW_Shell_03_1_256x256", "SU_BASEMODEL"},
};

// Fills the icon ids of the static tables from their names. The tables outlive the singleton, so
// the flag spares the work when the instance is destroyed and built again.
void BuildBuyUtils::StartupIcons()
{
    static bool s_started = false;
    if (s_started)
        return;
    s_started = true;
    for (stShellStyleLayout& style : kStyleLayout)
    {
        style.icon = EResourceManager::CalcId(style.iconName, true);
        for (unsigned int m = 0; m < style.modelCount; ++m)
        {
            stShellModelLayout& model = style.models[m];
            model.icon = EResourceManager::CalcId(model.iconName, true);
            for (unsigned int u = 0; u < model.upgradeCount; ++u)
                model.upgrades[u].icon = EResourceManager::CalcId(model.upgrades[u].iconName, true);
        }
    }
    for (stNotIncludedShell& shell : notIncludedShells)
    {
        shell.modelIcon = EResourceManager::CalcId(shell.modelIconName, true);
        shell.upgradeIcon = EResourceManager::CalcId(shell.upgradeIconName, true);
    }
}

// The model is the zero-based number from GetShellParameters, not a place: (5, 2) is true, (5, 3)
// is false.
bool BuildBuyUtils::IsNotIncludedShell(int style, int model)
{
    for (const stNotIncludedShell& shell : notIncludedShells)
        if (shell.style == style && shell.model == model)
            return true;
    return false;
}

// The shell list is read from the object folder once, in the constructor. Objects registered later
// are not in it until DestroySingleton is called and the instance is built anew.
BuildBuyUtils* BuildBuyUtils::GetSingleton()
{
    if (!s_pBuildBuyUtils)
        s_pBuildBuyUtils = new BuildBuyUtils();
    return s_pBuildBuyUtils;
}

// Pointers obtained earlier from GetSingleton or Existing dangle after this. Clearing the static
// lets the next GetSingleton start over.
void BuildBuyUtils::DestroySingleton()
{
    delete s_pBuildBuyUtils;
    s_pBuildBuyUtils = nullptr;
}

// Returns null when there is no instance, letting a caller look without triggering the folder
// scan.
BuildBuyUtils* BuildBuyUtils::Existing()
{
    return s_pBuildBuyUtils;
}

BuildBuyUtils::BuildBuyUtils()
{
    StartupIcons();
    // Without an object folder the list stays empty and every place stays -1.
    if (ObjectFolder* folder = GetObjectFolder())
        for (ObjSelector* s = folder->GetNextSelector(nullptr); s; s = folder->GetNextSelector(s))
            if (Utils_filter_object(kShellObjectType, s))
                mShells.push_back(s);
    // Must come before SetActualModelIndex, because places are handed out in list order. Selectors
    // with equal names keep their folder order.
    std::stable_sort(mShells.begin(), mShells.end(), Utils_sort_selectors_by_selector_name);
    SetActualModelIndex();
}

// A negative index passed by a caller converts to a very large unsigned value and so gives null as
// well.
ObjSelector* BuildBuyUtils::GetShellItem(unsigned int index) const
{
    return index < mShells.size() ? mShells[index] : nullptr;
}

// Matches the two-letter token without regard to case: "AD" gives 0, "ww" gives 5, an unknown
// token -1.
int BuildBuyUtils::GetShellStyleFromName(std::string_view token)
{
    for (int style = 0; style < kStyleCount; ++style)
        if (EqualsNoCase(token, shellStyleNames[style].token))
            return style;
    return -1;
}

// Accepts five parts joined by "_", with "shell" first or third, then the model number and "upNN".
// For example "x_ww_shell_03_up02" gives style 5, model 2, upgrade 1. Use the outputs only when
// the result is true: style is already overwritten when a later part fails.
bool BuildBuyUtils::GetShellParameters(const char* name, int& style, int& model, int& upgrade)
{
    if (!name)
        return false;
    std::vector<std::string_view> parts;
    std::string_view rest(name);
    for (;;)
    {
        // Without another "_" the position is npos and substr takes the whole remainder as the
        // last part. Empty parts are kept, so a doubled "_" raises the count and the name is
        // refused.
        const std::size_t at = rest.find('_');
        parts.push_back(rest.substr(0, at));
        if (at == std::string_view::npos)
            break;
        rest.remove_prefix(at + 1);
    }
    if (parts.size() != 5)
        return false;
    if (!EqualsNoCase(parts[0], "shell") && !EqualsNoCase(parts[2], "shell"))
        return false;
    style = GetShellStyleFromName(parts[1]);
    if (style < 0)
        return false;
    // Out-of-range numbers would land on another model's or an empty
    // entry of the tables.
    const int modelNumber = ParseModelNumber(parts[3]);
    if (modelNumber < 1 || modelNumber > kMaxModelNumber)
        return false;
    // Checking for two characters first also keeps substr(2) below from throwing on a short part.
    if (parts[4].size() < 2 || !EqualsNoCase(parts[4].substr(0, 2), "up"))
        return false;
    const int upgradeNumber = ParseDigits(parts[4].substr(2), 2);
    if (upgradeNumber < 1 || upgradeNumber > kMaxUpgrades)
        return false;
    model = modelNumber - 1;
    upgrade = upgradeNumber - 1;
    return true;
}

// Finds the place a model was given, the inverse of the table SetActualModelIndex fills. Negative
// models are refused up front because unused places hold -1 and would match.
int BuildBuyUtils::GetShellModelPosition(int style, int model) const
{
    if (style < 0 || style >= kStyleCount || model < 0)
        return -1;
    for (int position = 0; position < kPositionsPerStyle; ++position)
        if (mActualModels[style * kPositionsPerStyle + position] == model)
            return position;
    return -1;
}

// Takes the flat index, style * kPositionsPerStyle + place. Beyond the table the result is 0,
// which is also a real model number, while an unused place within it gives -1.
int BuildBuyUtils::GetActualModelIndex(unsigned int n) const
{
    return n < static_cast<unsigned int>(kActualModelCount) ? mActualModels[n] : 0;
}

// Gives each style's base models consecutive places in sorted order. With art deco shells 01 to
// 05, 07 and 08 present, places 0 to 6 hold models 0, 1, 2, 3, 4, 6 and 7.
void BuildBuyUtils::SetActualModelIndex()
{
    std::fill(std::begin(mActualModels), std::end(mActualModels), -1);
    // Each style counts its own places: names of both forms ("shell_ad_..."
    // and "x_ad_shell_...") sort apart, and a style met again must not start
    // over its first places.
    int next[kStyleCount] = {};
    for (ObjSelector* shell : mShells)
    {
        int style = -1;
        int model = -1;
        int upgrade = -1;
        // Only upgrade 0 counts, so a model takes one place rather than one per upgrade.
        // Not-included shells are skipped because they would push the later models of their style
        // off their rows in the layout table.
        if (!GetShellParameters(shell->GetMasterSelector()->GetName().c_str(), style, model, upgrade) || upgrade != 0 ||
            IsNotIncludedShell(style, model))
            continue;
        // Models beyond the style's share are dropped, which keeps them from spilling into the
        // next style's places.
        if (next[style] < kPositionsPerStyle)
            mActualModels[style * kPositionsPerStyle + next[style]++] = model;
    }
}

// Counts the upgrades that exist for the named shell, whichever upgrade the name itself carries,
// and returns the selector of the highest. This relies on numbering from 01 without gaps: with
// up01 to up03 present, count is 3 and up03 is returned.
ObjSelector* BuildBuyUtils::GetShellMaxUpgrades(const char* name, int& count) const
{
    // Cleared before parsing, so an unreadable name or a missing folder leaves 0 along with the
    // null result.
    count = 0;
    int style = -1;
    int model = -1;
    int upgrade = -1;
    if (!GetShellParameters(name, style, model, upgrade))
        return nullptr;
    // The parse has checked the last part is "upNN"; the base is what
    // stands before its "_".
    const std::string text(name);
    // Keeps everything through the last "_" and the two letters after it as written, so
    // "x_ad_shell_07_up03" becomes "x_ad_shell_07_up".
    const std::string base = text.substr(0, text.rfind('_') + 1) + text.substr(text.rfind('_') + 1, 2);
    ObjectFolder* folder = GetObjectFolder();
    if (!folder)
        return nullptr;
    // Writes the number as two digits to match the object names: 3 becomes "03".
    auto named = [&](int number) {
        const std::string upgradeName =
            base + static_cast<char>('0' + number / 10) + static_cast<char>('0' + number % 10);
        return folder->GetSelectorByName(upgradeName.c_str());
    };
    for (int number = 1; number <= kMaxUpgrades; ++number)
        if (named(number))
            ++count;
    return count > 0 ? named(count) : nullptr;
}

// Sub-objects of a multi-tile object are left out, so a shell covering many tiles is listed once.
// The definition is tested before its type is read.
bool Utils_filter_object(short type, ObjSelector* selector)
{
    return selector && !selector->GetIsMultiTileSubObject() && selector->GetDefinition() &&
           selector->GetDefinition().GetType() == type;
}

// Ignores case, and returns false for equal names, as the sort's strict ordering requires.
bool Utils_sort_selectors_by_selector_name(ObjSelector* a, ObjSelector* b)
{
    return QZ::StdC::Stricmp(SelectorSortName(a).c_str(), SelectorSortName(b).c_str()) < 0;
}

// Produces "last,first" with no space, so people sort by family name. The output is cleared first,
// so a null selector leaves it empty.
void Utils_get_person_selector_name(ObjSelector* selector, std::string& out)
{
    out.clear();
    if (!selector)
        return;
    AppendUtf8(selector->GetUserLastName(), out);
    out += ',';
    AppendUtf8(selector->GetUserName(), out);
}

} // namespace UI

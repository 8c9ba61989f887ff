/*
 * Runs a paged grid with a category row and a colour row, and leaves the contents to virtual
 * methods of the derived panel. The panel's categories come from InitCat; OnLoad then gathers the
 * items, picks a category and installs the movie's variable names, which OnExit removes. Names
 * from the movie are parsed by UpdateCurrentStatus into mStatus and mPages, and OnHighlight and
 * OnButtonSelect act on the area it recorded. GetIndexInBuffer turns a position on the page into
 * an item of the whole list.
 */
#include "ui/screens/family/tav/panels/CSGrid1Base.h"

#include "ui/core/menus/UIStaticTables.h"

#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/text/Printf.h"

#include <cstring>

namespace UI
{

namespace
{

// Only the single names stand here; the numbered ones come from the name lists built in the
// constructor. A name added here also needs a branch in GetVariable.
const char* const kGridReadNames[] = {"CS1_grid1_cat_selected",  "CS1_grid1_cat_maxItems", "CS1_grid1_selected",
                                      "CS1_grid1_totalNumber",   "CS1_grid1_currentPage",  "CS1_grid1_color_maxItems",
                                      "CS1_grid1_color_selected"};
const char* const kGridSetNames[] = {"CS1_3_ready", "CS1_grid1_ScrollNext", "CS1_grid1_ScrollPrev"};
constexpr const char* kCatName = "CS1_grid1_catName_selected";

// Builds a name such as MAK_CSL_ICON03 from the pattern and takes a reference to that shader. The
// caller owns the reference and has to give it back with DelRef.
ERShader* TakePicture(const char* pattern, unsigned int n)
{
    char name[32];
    Snprintf(name, sizeof name, pattern, n);
    return static_cast<ERShader*>(_shaderman.AddRef(EResourceManager::CalcId(name, true)));
}

} // namespace

CSGrid1Base::CSGrid1Base()
    : mCatIconNames("CS1_grid1_catIcon_%s", kCategories, 1),
      mCatEnableNames("CS1_grid1_cat_isEnable_%s", kCategories, 1), mGridIconNames("CS1_grid1Icon_%s", kGridNames, 1),
      mGridEnableNames("CS1_grid1Enable_%s", kGridNames, 1),
      mColorIconNames("CS1_grid1_colorIcon_%s", kColorPictures, 1)
{
    InitMultiPage(kItemsPerPage);
    // These references are taken once and held until the destructor, however often the panel is
    // loaded and left.
    for (unsigned int n = 0; n < kGridNames; ++n)
        mGridPictures[n] = TakePicture("MAK_CSL_ICON%02u", n);
    for (unsigned int n = 0; n < kColorPictures; ++n)
        mColorPictures[n] = TakePicture("MAK_COLOR_ICON%02u", n);
}

CSGrid1Base::~CSGrid1Base()
{
    // Does nothing if OnExit has already removed the names; otherwise it removes them before the
    // object goes away.
    UnInstallCommands();
    for (ERShader*& picture : mGridPictures)
        if (picture)
            _shaderman.DelRef(picture, kDelRefDefault);
    for (ERShader*& picture : mColorPictures)
        if (picture)
            _shaderman.DelRef(picture, kDelRefDefault);
}

// Installing and removing share one walk over the names, so a name added here is handled both
// ways.
void CSGrid1Base::InstallNames(bool on)
{
    auto read = [&](const char* name) { on ? InstallGetVariableCommand(name) : UnInstallGetVariableCommand(name); };
    for (const char* name : kGridReadNames)
        read(name);
    for (int n = 0; n < mCatEnableNames.GetCount(); ++n)
        read(mCatEnableNames[n]);
    for (int n = 0; n < mGridEnableNames.GetCount(); ++n)
        read(mGridEnableNames[n]);
    for (const char* name : kGridSetNames)
        on ? InstallSetVariableCommand(name) : UnInstallSetVariableCommand(name);
    on ? InstallGetLocalizableCommand(kCatName) : UnInstallGetLocalizableCommand(kCatName);
}

void CSGrid1Base::InstallCommands()
{
    // The flag makes repeated calls harmless: two OnLoad calls in a row install each name once.
    if (mCommandsInstalled)
        return;
    InstallNames(true);
    mCommandsInstalled = true;
}

void CSGrid1Base::UnInstallCommands()
{
    if (!mCommandsInstalled)
        return;
    InstallNames(false);
    mCommandsInstalled = false;
}

void CSGrid1Base::SetVariable(const char* name, const char* /*value*/)
{
    if (varcmp(name, "CS1_3_ready"))
    {
        // FirstUpdate tests this state, so it has to be set before the call.
        mFlashReady = true;
        FirstUpdate();
    }
    else if (varcmp(name, "CS1_grid1_ScrollNext"))
        OnNextPage();
    else if (varcmp(name, "CS1_grid1_ScrollPrev"))
        OnPrevPage();
}

// The two numbered families are tried first, then the single names. A name that matches nothing is
// answered with empty text.
char* CSGrid1Base::GetVariable(const char* name)
{
    unsigned int n = 0;
    if (ReadIndex(name, "CS1_grid1_cat_isEnable_", n))
        return Answer(n < kCategories && IsCatIndexEnabled(n) ? 1 : 0);
    if (ReadIndex(name, "CS1_grid1Enable_", n))
    {
        if (n >= kGridNames)
            return Answer(0);
        // The movie asks by position on the page, so the position is turned into an item first.
        // The answer is 1 only for an item that exists and is not being worn, which means the worn
        // item reads as disabled.
        const unsigned int item = GetIndexInBuffer(n);
        return Answer(item < GetTotalInPages() && !IsCurrentlyWearing(item) ? 1 : 0);
    }
    if (varcmp(name, "CS1_grid1_cat_selected"))
        return Answer(static_cast<int>(mStatus.category));
    if (varcmp(name, "CS1_grid1_cat_maxItems"))
        return Answer(static_cast<int>(mCatInfo.count));
    if (varcmp(name, "CS1_grid1_selected"))
        return Answer(static_cast<int>(mPages.focus));
    // This is the number of items over all pages, not the number on the current page.
    if (varcmp(name, "CS1_grid1_totalNumber"))
        return Answer(static_cast<int>(GetTotalInPages()));
    if (varcmp(name, "CS1_grid1_currentPage"))
        return Answer(static_cast<int>(mPages.page));
    if (varcmp(name, "CS1_grid1_color_maxItems"))
        return Answer(static_cast<int>(mColorCount));
    if (varcmp(name, "CS1_grid1_color_selected"))
        return Answer(static_cast<int>(mStatus.color));
    return Answer("");
}

unsigned short* CSGrid1Base::GetLocalizable(const char* name)
{
    return Localized(varcmp(name, kCatName) ? OnGetCatName() : std::u16string());
}

std::u16string CSGrid1Base::OnGetCatName() const
{
    const stCSGrid1CatData* category = GetCurrentCatData();
    // A category without a title key gives empty text, as does a missing category.
    return category && category->titleKey ? UIText(category->titleKey) : std::u16string();
}

void CSGrid1Base::UpdateCurrentStatus(const char* name)
{
    if (!name)
        return;
    // The longer prefixes must be tested before "grid1_", which both of them start with. The
    // number passed along is the prefix length: in "grid1_cat_2" the index starts at character 10.
    if (std::strncmp(name, "grid1_cat_", 10) == 0)
    {
        const unsigned int n = GetVariableIndexAt(name, 10);
        mStatus.area = kAreaCategory;
        mStatus.lastIndex = n;
        // An index past the categories falls back to 0, while lastIndex keeps the number as it was
        // read.
        mStatus.category = n < mCatInfo.count ? n : 0;
        // A new category starts with its first item and first colour. The page itself goes back to
        // 0 in OnHighlightCat.
        mPages.focus = 0;
        mStatus.color = 0;
    }
    else if (std::strncmp(name, "grid1_color_", 12) == 0)
    {
        // There are 8 colour pictures and names: an index past them would
        // name a colour the row does not have.
        const unsigned int n = GetVariableIndexAt(name, 12);
        mStatus.area = kAreaColor;
        mStatus.lastIndex = n;
        mStatus.color = n < kColorPictures ? n : 0;
    }
    else if (std::strncmp(name, "grid1_", 6) == 0)
    {
        const unsigned int n = GetVariableIndexAt(name, 6);
        mStatus.area = kAreaGrid;
        mStatus.lastIndex = n;
        // The index in the name is a position on the current page, not an item of the whole list.
        SetCurrentFocusInPage(n);
        mStatus.color = 0;
    }
}

// A null or unknown name leaves the area as it was, so if that was the category row, the list is
// refreshed again.
void CSGrid1Base::OnHighlight(const char* name)
{
    UpdateCurrentStatus(name);
    if (mStatus.area == kAreaCategory)
        OnHighlightCat();
}

void CSGrid1Base::OnHighlightCat()
{
    // The page has to change first, because RefreshPage finds its items through the current page.
    GotoPage(0);
    RefreshPage();
    CallMovie("Engine_updateGrid1List_Flash");
}

void CSGrid1Base::OnButtonSelect(const char* name)
{
    UpdateCurrentStatus(name);
    if (mStatus.area == kAreaGrid)
    {
        // A position past the last item, as on a partly filled page, is ignored. Overrides of
        // OnButtonSelectGrid reached from here can count on an existing item.
        if (GetCurrentIndexInPages() < GetTotalInPages())
            OnButtonSelectGrid();
    }
    else if (mStatus.area == kAreaColor)
        OnButtonSelectColor();
}

// Overrides call this first and then apply the pick. The colours must be gathered before their
// icons are set, and both before the movie is told.
void CSGrid1Base::OnButtonSelectGrid()
{
    GetColorData();
    RefreshColorIcon();
    CallMovie("Engine_updateColorChoice_Flash");
}

// The order matters: the default category may depend on the items just gathered, and the colours
// depend on the focused item of that category. The names are installed last, so the movie's reads
// find the state filled in.
void CSGrid1Base::OnLoad()
{
    ResetMultiPage();
    GetGridData();
    SetDefaultCategoryIndex();
    GotoPage(0);
    GetColorData();
    InstallCommands();
}

void CSGrid1Base::OnExit()
{
    UnInstallCommands();
}

void CSGrid1Base::FirstUpdate()
{
    // Until the movie has written "CS1_3_ready" nothing is sent, and that write calls this method
    // again.
    if (!IsFlashReady())
        return;
    RefreshCatIcons();
    CallMovie("Engine_updateGrid1Cat_Flash");
    RefreshPage();
}

void CSGrid1Base::RefreshCatIcons()
{
    // Walks slots 0 to count - 1, so the table's slots have to be numbered from 0 without gaps.
    for (unsigned int n = 0; n < mCatInfo.count && n < kCategories; ++n)
        Install2DObject(mCatIconNames[static_cast<int>(n)], mCatInfo.categories[n].iconId, 0);
}

void CSGrid1Base::RefreshPage()
{
    // All positions are visited, not just the filled ones, so that a page with fewer items than
    // the one before gets blank pictures in the rest.
    for (unsigned int p = 0; p < kGridNames; ++p)
    {
        const unsigned int item = GetIndexInBuffer(p);
        if (item != kEmptySlot && item < GetTotalInPages())
            RefreshGridIcon(item, p);
        else
            Install2DObject(mGridIconNames[static_cast<int>(p)], get_blank_shader_id(), 0);
    }
    CallMovie("Engine_updateGrid1ListProperties_Flash");
}

// Adds to the table without clearing it, so several row arrays can be joined. A null array adds
// nothing. The three parts of a row become the action of its record.
void CSGrid1Base::AppendCatRows(std::vector<stCSGrid1CatRes>& table, const UITables::CategoryRow* rows,
                                unsigned int count)
{
    for (unsigned int i = 0; rows && i < count; ++i)
        table.push_back(
            {rows[i].index, rows[i].iconId, rows[i].titleKey, {rows[i].parts[0], rows[i].parts[1], rows[i].parts[2]}});
}

// Records with the same slot become one category with several actions: slots 0, 0 and 1 give a
// count of 2, with two actions in category 0. Icon and title come from the first record of a slot.
void CSGrid1Base::InitCat(const stCSGrid1CatRes* table, unsigned int count)
{
    mStatus.category = 0;
    for (stCSGrid1CatData& category : mCatInfo.categories)
        category = stCSGrid1CatData{};
    mCatInfo.count = 0;
    for (unsigned int i = 0; table && i < count; ++i)
    {
        const stCSGrid1CatRes& record = table[i];
        // A record whose slot is outside the category array is left out and the rest are still
        // read.
        if (record.slot < 0 || record.slot >= static_cast<int>(kCategories))
            continue;
        stCSGrid1CatData& category = mCatInfo.categories[record.slot];
        // An empty action list marks the first record of a slot. It has to be tested before the
        // push below, or the category would never be counted.
        if (category.actions.empty())
        {
            category.iconId = record.iconId;
            category.titleKey = record.titleKey;
            ++mCatInfo.count;
        }
        category.actions.push_back(record.action);
    }
}

const stCSGrid1CatData* CSGrid1Base::GetCatData(unsigned int category) const
{
    return category < kCategories ? &mCatInfo.categories[category] : nullptr;
}

bool CSGrid1Base::IsCatIndexValid(unsigned int category) const
{
    return mCatInfo.count != 0 && category < mCatInfo.count && category < kCategories &&
           !mCatInfo.categories[category].actions.empty();
}

// If no category is enabled, the current one stays, which is 0 after InitCat.
void CSGrid1Base::SetDefaultCategoryIndex()
{
    for (unsigned int n = 0; n < kCategories; ++n)
    {
        if (IsCatIndexEnabled(n))
        {
            mStatus.category = n;
            return;
        }
    }
}

} // namespace UI

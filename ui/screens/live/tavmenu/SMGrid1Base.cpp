/*
 * Connects a paged grid panel to its Flash movie: it registers the grid's names, answers the
 * movie's reads and texts, and draws the icons of the current page. OnLoad installs the names and
 * has the derived panel build its list, but drawing waits for the movie's ready command, which
 * leads to FirstUpdate. Page state lives in the multi-page base, and item contents come from the
 * derived panel's virtual methods.
 */
#include "ui/screens/live/tavmenu/SMGrid1Base.h"

#include "foundation/text/Printf.h"
#include "ui/screens/live/ingame/MovieAnswers.h"

namespace UI
{

namespace
{

// InstallNames walks these lists both to install and to remove, so a name added here is handled in
// both directions.
const char* const kGridReads[] = {"SM1_grid1_totalNumber", "SM1_grid1_currentPage", "SM1_grid1_selected",
                                  "SM1_grid1_hasInstructions"};
const char* const kGridCommands[] = {"SM1_0_ready", "SM1_grid1_ScrollNext", "SM1_grid1_ScrollPrev"};
const char* const kGridTexts[] = {"SM1_grid1NoItem", "SM1_grid1_instructions"};

} // namespace

SMGrid1Base::SMGrid1Base()
{
    SetName("SMGrid1Base");
    BindCallbacks();
    UIObjectBaseInit();
    // Paging works in fives, while the names below are made for all ten buffer slots.
    InitMultiPage(kItemsPerPage);
    mIconNames.GenerateString("SM1_grid1Icon_%s", kSlots, 1);
    mRightIconNames.GenerateString("rightIcon_%s", kSlots, 1);
    mNameNames.GenerateString("SM1_grid1Name_%s", kSlots, 1);
    mDescriptionNames.GenerateString("SM1_grid1Description_%s", kSlots, 1);
    mEnableNames.GenerateString("SM1_grid1Enable_%s", kSlots, 1);
}

SMGrid1Base::~SMGrid1Base()
{
    UIObjectBaseClean();
}

// One walk serves both directions, so the names removed are exactly those installed.
void SMGrid1Base::InstallNames(bool on)
{
    const auto variable = [&](const char* name) {
        on ? InstallGetVariableCommand(name) : UnInstallGetVariableCommand(name);
    };
    const auto command = [&](const char* name) {
        on ? InstallSetVariableCommand(name) : UnInstallSetVariableCommand(name);
    };
    const auto text = [&](const char* name) {
        on ? InstallGetLocalizableCommand(name) : UnInstallGetLocalizableCommand(name);
    };
    for (const char* name : kGridReads)
        variable(name);
    for (const char* name : kGridCommands)
        command(name);
    for (const char* name : kGridTexts)
        text(name);
    for (int i = 0; i < static_cast<int>(kSlots); ++i)
    {
        variable(mEnableNames[i]);
        text(mNameNames[i]);
        text(mDescriptionNames[i]);
    }
}

void SMGrid1Base::InstallCommands()
{
    InstallNames(true);
}

void SMGrid1Base::UnInstallCommands()
{
    InstallNames(false);
    // Icons are not part of InstallNames, because RefreshPage and the derived panel install them
    // while drawing; they are removed here for both pages of the buffer.
    for (int i = 0; i < static_cast<int>(kSlots); ++i)
        UnInstall2DObject(mIconNames[i]);
}

void SMGrid1Base::OnLoad()
{
    // A panel loaded again waits for the movie's word before it draws.
    mFlashReady = false;
    InstallCommands();
    // The derived panel builds its list before the paging is reset, so the reset comes after the
    // new items are known.
    InitGridData();
    ResetMultiPage();
}

void SMGrid1Base::OnExit()
{
    UnInstallCommands();
}

// The movie takes its arguments as text, so the submenu type is sent in decimal; a 32-bit value
// needs at most ten digits and the terminator.
void SMGrid1Base::CallGridMovie(const char* function)
{
    char type[16] = {};
    Snprintf(type, sizeof type, "%u", mSubMenuType);
    const char* const arguments[] = {type};
    VurViewer_CallFunction(function, nullptr, kPath, 1, arguments);
}

void SMGrid1Base::FirstUpdate()
{
    // A call before the movie is ready does nothing. The ready command calls this again, so the
    // first drawing is only delayed.
    if (!mFlashReady)
        return;
    GotoPage(0);
    RefreshPage();
    CallGridMovie("Engine_updateGrid1List_Flash");
}

void SMGrid1Base::RefreshPage()
{
    for (unsigned int slot = 0; slot < kItemsPerPage; ++slot)
    {
        const unsigned int index = GetIndexInPages(slot);
        // A page slot without an item gets the blank picture, or the icon of the page shown before
        // could remain. With seven items, the second page has two icons and three blanks.
        if (index != kEmptySlot)
            RefreshGridIcon(index, slot);
        else
            Install2DObject(IconName(slot), get_blank_shader_id(), 0);
    }
    CallGridMovie("Engine_updateGrid1ListProperties_Flash");
}

void SMGrid1Base::UpdateCurrentStatus(const char* name)
{
    unsigned int slot = 0;
    // A name that is not one of the grid's slots leaves the current slot and the focus as they
    // were.
    if (!ReadMovieIndex(name, "grid1_", kSlots, slot))
        return;
    mCurrentSlot = static_cast<int>(slot);
    SetCurrentFocusInPage(slot);
}

char* SMGrid1Base::GetVariable(const char* name)
{
    unsigned int slot = 0;
    if (varcmp(name, "SM1_grid1_totalNumber"))
        return NewNumberAnswer(GetTotalInPages());
    if (varcmp(name, "SM1_grid1_currentPage"))
        return NewNumberAnswer(mPages.page);
    if (varcmp(name, "SM1_grid1_selected"))
        return NewNumberAnswer(mPages.focus);
    if (varcmp(name, "SM1_grid1_hasInstructions"))
        return NewNumberAnswer(HasGridInstructions() ? 1 : 0);
    if (ReadMovieIndex(name, "SM1_grid1Enable_", kSlots, slot))
    {
        const unsigned int index = GetIndexInPages(slot);
        // An empty slot counts as disabled, and the test order keeps kEmptySlot from reaching the
        // derived panel as an item index.
        return NewNumberAnswer(index != kEmptySlot && IsGridItemEnable(index) ? 1 : 0);
    }
    return NewMovieAnswer("");
}

void SMGrid1Base::SetVariable(const char* name, const char*)
{
    if (varcmp(name, "SM1_0_ready"))
    {
        mFlashReady = true;
        FirstUpdate();
    }
    else if (varcmp(name, "SM1_grid1_ScrollNext"))
        OnNextPage();
    else if (varcmp(name, "SM1_grid1_ScrollPrev"))
        OnPrevPage();
}

unsigned short* SMGrid1Base::GetLocalizable(const char* name)
{
    return NewLocalizedAnswer(GetGridText(name));
}

// Names and descriptions are looked up by buffer slot, 0 to 9, not by place on the page, so the
// movie can ask for the texts of both pages while it slides. Empty slots and unknown names give an
// empty text.
std::u16string SMGrid1Base::GetGridText(const char* name)
{
    std::u16string text;
    unsigned int slot = 0;
    if (ReadMovieIndex(name, "SM1_grid1Name_", kSlots, slot))
    {
        if (const unsigned int index = GetIndexInBuffer(slot); index != kEmptySlot)
            OnGetGridName(index, text);
    }
    else if (ReadMovieIndex(name, "SM1_grid1Description_", kSlots, slot))
    {
        if (const unsigned int index = GetIndexInBuffer(slot); index != kEmptySlot)
            OnGetGridDesc(index, text);
    }
    else if (varcmp(name, "SM1_grid1NoItem"))
        OnGetGridNoItemDesc(text);
    else if (varcmp(name, "SM1_grid1_instructions"))
        OnGetGridInstructions(text);
    return text;
}

} // namespace UI

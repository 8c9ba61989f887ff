/*
 * Lists the selected tav's promised wishes and lets the player drop one. InitGridData packs the
 * wishes to the front of a fixed array, and the grid's names, descriptions, icons and scores are
 * then read from that array by index. Selecting an item stores its index and opens a yes/no
 * window; the callback looks the wish up again, deletes it through the manager and rebuilds the
 * array. The wish pointers are borrowed, so the array has to be rebuilt whenever the wishes
 * change.
 */
#include "ui/screens/live/tavmenu/panels/SMWishTarget.h"

#include "simulation/life/wishes/WishBookmark.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/host/VurViewer.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"

#include <algorithm>

namespace UI
{

namespace
{

// Goes through the text unit by unit up to its terminating zero; a null buffer gives an empty
// string.
std::u16string WishWide(const BString2& text)
{
    std::u16string out;
    for (const unsigned short* unit = text.c_str(); unit && *unit; ++unit)
        out.push_back(static_cast<char16_t>(*unit));
    return out;
}

} // namespace

SMWishTarget::SMWishTarget()
{
    SetName("SMWishTarget");
    // The names are generated once here because installing, and later uninstalling, must use the
    // same strings.
    mScoreNames.GenerateString("SM1_grid1WishesScore_%s", kSlots, 1);
}

SMWishTarget::~SMWishTarget() = default;

void SMWishTarget::InstallCommands()
{
    SMGrid1Base::InstallCommands();
    for (int i = 0; i < static_cast<int>(kSlots); ++i)
        InstallGetLocalizableCommand(mScoreNames[i]);
}

void SMWishTarget::UnInstallCommands()
{
    SMGrid1Base::UnInstallCommands();
    for (int i = 0; i < static_cast<int>(kSlots); ++i)
        UnInstallGetLocalizableCommand(mScoreNames[i]);
}

// Null when there is no record, when the record has no manager or when its manager is of another
// type, so callers test this one result.
Simulation::WishesManager* SMWishTarget::Manager() const
{
    return mpRecord ? dynamic_cast<Simulation::WishesManager*>(mpRecord->GetWishesManager()) : nullptr;
}

void SMWishTarget::InitGridData()
{
    mpRecord = GetTavMenuServices().GetSelectedRecord();
    // The old pointers go before any early return, so a tav without a manager shows no wishes
    // rather than the previous tav's.
    std::fill(std::begin(mWishes), std::end(mWishes), nullptr);
    const Simulation::WishesManager* manager = Manager();
    if (!manager)
        return;
    unsigned int next = 0;
    for (int id = 0; id < static_cast<int>(kWishSlots); ++id)
    {
        const Wishes::Bookmark* wish = manager->GetPendingWishFromId(id);
        // A wish needs a node and must be among the active bookmarks. GetWishScore relies on the
        // node test and uses GetNode() unchecked.
        if (wish && wish->GetNode() && manager->GetSelectedActiveBookmark(wish->GetIdentifier()))
            mWishes[next++] = wish;
    }
}

unsigned int SMWishTarget::GetWishesCount() const
{
    return static_cast<unsigned int>(std::count_if(std::begin(mWishes), std::end(mWishes),
                                                   [](const Wishes::Bookmark* wish) { return wish != nullptr; }));
}

void SMWishTarget::OnGetGridName(unsigned int index, std::u16string& out)
{
    // Scratch storage handed to the wish for building its text; it has to outlive the conversion
    // to a wide string.
    BString2 text;
    if (const Wishes::Bookmark* wish = GetWish(index))
        out = WishWide(wish->GetShortText(text, mpRecord));
}

void SMWishTarget::OnGetGridDesc(unsigned int index, std::u16string& out)
{
    BString2 text;
    if (const Wishes::Bookmark* wish = GetWish(index))
        out = WishWide(wish->GetText(text, mpRecord, false));
}

void SMWishTarget::OnGetGridNoItemDesc(std::u16string& out)
{
    out = GetTavMenuServices().GetUIString("Tav_Menu_No_Wishes");
}

void SMWishTarget::OnGetGridInstructions(std::u16string& out)
{
    out = GetTavMenuServices().GetUIString("SM1_Cancel_Wish");
}

void SMWishTarget::RefreshGridIcon(unsigned int index, unsigned int pageSlot)
{
    const Wishes::Bookmark* wish = GetWish(index);
    // An index without a wish gets the blank shader, which clears the picture of a wish that has
    // since gone.
    Install2DObject(IconName(pageSlot), wish ? wish->GetShader() : get_blank_shader_id(), 0);
}

std::u16string SMWishTarget::GetWishScore(unsigned int slot) const
{
    const Wishes::Bookmark* wish = GetWish(slot);
    if (!wish)
        return {};
    // Zero-filled, so the loop below finds a terminator even if nothing is written.
    unsigned short money[64] = {};
    makeMoneyString(wish->GetNode()->GetHappinessPoints(), money, 64, false);
    std::u16string out = u"+";
    for (const unsigned short* unit = money; *unit; ++unit)
        out.push_back(static_cast<char16_t>(*unit));
    return out;
}

unsigned short* SMWishTarget::GetLocalizable(const char* name)
{
    unsigned int slot = 0;
    // The number is the wish's slot itself: with six wishes at most the
    // first two pages never share a buffer half.
    if (ReadMovieIndex(name, "SM1_grid1WishesScore_", kSlots, slot))
        return NewLocalizedAnswer(GetWishScore(slot));
    return NewLocalizedAnswer(GetGridText(name));
}

void SMWishTarget::OnButtonSelect(const char* name)
{
    UpdateCurrentStatus(name);
    unsigned int slot = 0;
    // The movie names a buffer slot, which is turned into a grid index before it is stored for the
    // question.
    if (ReadMovieIndex(name, "grid1_", kSlots, slot))
        DisplayWarningWindow(GetIndexInBuffer(slot));
}

void SMWishTarget::DisplayWarningWindow(unsigned int index)
{
    // Stored before the window opens, as the callback receives only the answer and not the item.
    mPendingIndex = index;
    GetTavMenuServices().ShowYesNoWindow("SM1_WishCancelMsg", makeFunctor(static_cast<CBFunctor1<int>*>(nullptr), *this,
                                                                          &SMWishTarget::WishDeleteSelectionCallback));
}

void SMWishTarget::WishDeleteSelectionCallback(int answer)
{
    // Manager and wish are fetched again because the answer comes later than the question. Answer
    // 0 is the yes; any other answer, or a wish no longer there, changes nothing.
    Simulation::WishesManager* manager = Manager();
    const Wishes::Bookmark* wish = GetWish(mPendingIndex);
    if (answer != 0 || !manager || !wish)
        return;
    manager->DeleteFromActiveBookmark(wish->GetIdentifier());
    GetTavMenuServices().RefreshLiveModeDisplay();
    // Rebuilt straight after the deletion so that the array drops the deleted bookmark and the
    // later wishes close the gap. The movie is told last, when its questions will meet the new
    // list.
    InitGridData();
    SetCurrentFocusInPage(0);
    VurViewer_CallFunction("Engine_removeGridItem_Flash", nullptr, kPath, 0, nullptr);
}

} // namespace UI

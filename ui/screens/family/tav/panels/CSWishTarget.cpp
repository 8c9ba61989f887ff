/*
 * Pages through the lifetime wishes of a database and records the one the player picks, then
 * handles the small validation panel. A buffer position goes through IndexAt to a database index,
 * GetLTWishData turns that into a wish, and the wish's event id finds its text keys in a fixed
 * table. OnLoad looks up the wish the tav already has; drawing follows in FirstUpdate once the
 * movie reports ready. mStatus.selected is a database index, while lastIndex is a buffer position,
 * and the two must not be mixed.
 */
#include "ui/screens/family/tav/panels/CSWishTarget.h"

#include "appearance/record/MakTavDescription.h"
#include "game/globals/EGlobal.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "ui/screens/family/tav/CSServices.h"
#include "ui/screens/family/tav/CSView.h"

#include <cstring>

namespace UI
{

// Looked up by event id, not by position, so the order is free: event 38410 gives
// "CS1_wishName_cash". The row count must match kNumExtraData, because missing rows would be
// zero-filled and match event id 0. Each key has to fit in 63 characters plus the terminator.
const stLTWishExtraData CSWishTarget::kLTWishExtraData[kNumExtraData] = {
    {56923, "CS1_wishName_culinaryLibrarian", "CS1_wishDesc_culinaryLibrarian"},
    {27701, "CS1_wishName_heartBreaker", "CS1_wishDesc_heartBreaker"},
    {1362, "CS1_wishName_emperorEvil", "CS1_wishDesc_emperorEvil"},
    {45656, "CS1_wishName_superSpy", "CS1_wishDesc_superSpy"},
    {6315, "CS1_wishName_extremeAthlete", "CS1_wishDesc_extremeAthlete"},
    {8666, "CS1_wishName_beachTycoon", "CS1_wishDesc_beachTycoon"},
    {2049, "CS1_wishName_jackOfAllTrades", "CS1_wishDesc_jackOfAllTrades"},
    {4446, "CS1_wishName_goldenTongueNFingers", "CS1_wishDesc_goldenTongueNFingers"},
    {39186, "CS1_wishName_pefectMindNBody", "CS1_wishDesc_pefectMindNBody"},
    {63157, "CS1_wishName_masterOfTheArts", "CS1_wishDesc_masterOfTheArts"},
    {57844, "CS1_wishName_tinkerer", "CS1_wishDesc_tinkerer"},
    {38410, "CS1_wishName_cash", "CS1_wishDesc_cash"},
    {54431, "CS1_wishName_luxury", "CS1_wishDesc_luxury"},
    {63992, "CS1_wishName_surroundedByFamily", "CS1_wishDesc_surroundedByFamily"},
    {58412, "CS1_wishName_celebratedChef", "CS1_wishDesc_celebratedChef"},
    {38523, "CS1_wishName_chessLegend", "CS1_wishDesc_chessLegend"},
    {5074, "CS1_wishName_rockStar", "CS1_wishDesc_rockStar"},
    {48943, "CS1_wishName_goldDigger", "CS1_wishDesc_goldDigger"},
    {65417, "CS1_wishName_perfectAquarium", "CS1_wishDesc_perfectAquarium"},
    {62374, "CS1_wishName_renaissanceTav", "CS1_wishDesc_renaissanceTav"},
    {27429, "CS1_wishName_superPopular", "CS1_wishDesc_superPopular"},
    {38192, "CS1_wishName_commanderNemo", "CS1_wishDesc_commanderNemo"},
    {19708, "CS1_wishName_renownedSurgeon", "CS1_wishDesc_renownedSurgeon"},
};

namespace
{

// Each of these is answered by a branch in GetVariable; the last one reports the focus, not the
// chosen wish.
const char* const kWishReadNames[] = {"CS1_lifeTimeWish_totalNumber", "CS1_lifeTimeWish_currentPage",
                                      "CS1_lifeTimeWish_selected"};
const char* const kWishSetNames[] = {"CS1_4_ready", "CS1_lifeTimeWish_ScrollNext", "CS1_lifeTimeWish_ScrollPrev"};
constexpr const char* kSelectedName = "CS1_lifeTimeWishSelectedName";
constexpr const char* kSelectedPicture = "CS1_wish_selected";

} // namespace

CSWishTarget::CSWishTarget()
    : mWishNames("CS1_lifeTimeWish_%s", kBufferNames, 1),
      mSelectedNames("CS1_lifeTimeWish_selected_%s", kBufferNames, 1), mWishIcons("CS1_wishIcon_%s", kBufferNames, 1),
      mTitleItems("CS1_title_item_%s", kBufferNames, 1), mInfoItems("CS1_infos_item_%s", kBufferNames, 1)
{
    InitMultiPage(kWishesPerPage);
    for (const char* name : kWishReadNames)
        InstallGetVariableCommand(name);
    // The numbered names tell the movie whether a position holds the chosen wish. The wish names
    // further down are registered as texts instead, and the icon names are only targets for
    // Install2DObject.
    for (int n = 0; n < mSelectedNames.GetCount(); ++n)
        InstallGetVariableCommand(mSelectedNames[n]);
    for (const char* name : kWishSetNames)
        InstallSetVariableCommand(name);
    InstallGetLocalizableCommand(kSelectedName);
    for (int n = 0; n < mWishNames.GetCount(); ++n)
        InstallGetLocalizableCommand(mWishNames[n]);
}

CSWishTarget::~CSWishTarget()
{
    // Has to happen in this body, while the name generators are still alive.
    UIObjectBaseClean();
}

namespace
{
// The game's wishes once a game plays; in the front end, before the game
// adopts them, the ones the globals read from the disc.
const WishesDatabase* LifetimeWishes()
{
    // Fetched anew on each call, so the panel follows the change from one database to the other.
    // The result may still be null, which callers test.
    if (const WishesDatabase* game = GetWishes())
        return game;
    return _globals.GetWishesDatabase();
}
} // namespace

// A zero or negative count becomes 0 before the cast, since a negative one would turn into a huge
// unsigned total.
unsigned int CSWishTarget::GetTotalInPages() const
{
    const WishesDatabase* database = LifetimeWishes();
    return database && database->GetNumLifetimeWish() > 0 ? static_cast<unsigned int>(database->GetNumLifetimeWish())
                                                          : 0;
}

// Takes a database index and gives a default wish when it is out of range or there is no database.
// Callers can therefore pass the -1 of IndexAt directly.
Wishes::LifetimeWish CSWishTarget::GetLTWishData(int index) const
{
    const WishesDatabase* database = LifetimeWishes();
    if (index < 0 || !database || static_cast<unsigned int>(index) >= GetTotalInPages())
        return Wishes::LifetimeWish();
    return Wishes::LifetimeWish(database->GetLifetimeWishByIndex(index));
}

const stLTWishExtraData* CSWishTarget::GetLTWishExtraData(unsigned short eventId) const
{
    // Bounded by the member and by the array size, so a larger mNumExtraData cannot read past the
    // table.
    for (int i = 0; i < mNumExtraData && i < kNumExtraData; ++i)
        if (kLTWishExtraData[i].eventId == eventId)
            return &kLTWishExtraData[i];
    return nullptr;
}

int CSWishTarget::IndexAt(unsigned int position) const
{
    if (position >= kBufferNames)
        return -1;
    const unsigned int index = GetIndexInBuffer(position);
    // The empty marker and indexes past the total both become -1: with 10 wishes, index 9 is kept
    // and 10 is not.
    return index != kEmptySlot && index < GetTotalInPages() ? static_cast<int>(index) : -1;
}

std::u16string CSWishTarget::GetLifetimeWishName(int index) const
{
    if (index < 0)
        return {};
    const Wishes::LifetimeWish wish = GetLTWishData(index);
    // The event id is read only from a wish that has data. One without a table row is shown as
    // "DEF_unknown".
    const stLTWishExtraData* extra = wish.Get() ? GetLTWishExtraData(wish.GetEventId()) : nullptr;
    return UIText(extra ? extra->nameKey : "DEF_unknown");
}

std::u16string CSWishTarget::GetLifetimeWishDescription(unsigned int position) const
{
    const Wishes::LifetimeWish wish = GetLTWishData(IndexAt(position));
    const stLTWishExtraData* extra = wish.Get() ? GetLTWishExtraData(wish.GetEventId()) : nullptr;
    return UIText(extra ? extra->descriptionKey : "DEF_unknown");
}

// ---------------------------------------------------------------- movie

void CSWishTarget::SetVariable(const char* name, const char* /*value*/)
{
    if (varcmp(name, "CS1_4_ready"))
    {
        mFlashReady = true;
        // Drawing waits for this signal, as FirstUpdate calls into the movie.
        FirstUpdate();
    }
    else if (varcmp(name, "CS1_lifeTimeWish_ScrollNext"))
        OnNextPage();
    else if (varcmp(name, "CS1_lifeTimeWish_ScrollPrev"))
        OnPrevPage();
}

char* CSWishTarget::GetVariable(const char* name)
{
    unsigned int n = 0;
    // The test for a selection is needed because an empty position and no choice are both -1;
    // without it, empty places would be marked as chosen.
    if (ReadIndex(name, "CS1_lifeTimeWish_selected_", n))
        return Answer(mStatus.selected >= 0 && IndexAt(n) == mStatus.selected ? 1 : 0);
    if (varcmp(name, "CS1_lifeTimeWish_totalNumber"))
        return Answer(static_cast<int>(GetTotalInPages()));
    if (varcmp(name, "CS1_lifeTimeWish_currentPage"))
        return Answer(static_cast<int>(mPages.page));
    if (varcmp(name, "CS1_lifeTimeWish_selected"))
        return Answer(static_cast<int>(mPages.focus));
    return Answer("");
}

unsigned short* CSWishTarget::GetLocalizable(const char* name)
{
    unsigned int n = 0;
    // The chosen wish is named by its database index, independent of the page shown. The names
    // below carry buffer positions and go through IndexAt first.
    if (varcmp(name, kSelectedName))
        return Localized(GetLifetimeWishName(mStatus.selected));
    if (ReadIndex(name, "CS1_lifeTimeWish_", n) || ReadIndex(name, "CS1_title_item_", n))
        return Localized(GetLifetimeWishName(IndexAt(n)));
    if (ReadIndex(name, "CS1_infos_item_", n))
        return Localized(GetLifetimeWishDescription(n));
    return Localized(std::u16string());
}

// The trait panel has the same title and info names, so this panel holds them only from OnLoad to
// OnExit.
void CSWishTarget::InstallInfoTexts(bool on)
{
    for (const UIStringGenerator* names : {&mTitleItems, &mInfoItems})
        for (int n = 0; n < names->GetCount(); ++n)
            on ? InstallGetLocalizableCommand((*names)[n]) : UnInstallGetLocalizableCommand((*names)[n]);
}

void CSWishTarget::UpdateCurrentStatus(const char* name)
{
    // Any other name, or null, keeps the last index, so a select without a wish name acts on the
    // position highlighted before.
    if (name && std::strncmp(name, "wish_", 5) == 0)
        mStatus.lastIndex = GetVariableIndexAt(name, 5);
}

void CSWishTarget::OnHighlight(const char* name)
{
    UpdateCurrentStatus(name);
}

void CSWishTarget::OnButtonSelect(const char* name)
{
    UpdateCurrentStatus(name);
    // The position is turned into a database index at once, so the choice stays the same wish when
    // the page changes.
    mStatus.selected = IndexAt(mStatus.lastIndex);
    const Wishes::LifetimeWish wish = GetLTWishData(mStatus.selected);
    // A position without a wish ends here, and the view keeps the wishes it has.
    if (!wish.Get())
        return;
    mWishes.SetLifetimeWish(wish);
    if (CSView* view = GetView())
        view->SetWishes(mWishes);
    RefreshSelectedLifetimeWish();
}

void CSWishTarget::RefreshSelectedLifetimeWish()
{
    const unsigned int picture = GetLTWishData(mStatus.selected).GetShader();
    // A picture of 0, as for a wish without one, is replaced by the blank shader so that the
    // previous picture does not stay.
    Install2DObject(kSelectedPicture, picture != 0 ? picture : get_blank_shader_id(), 0);
    CallMovie("Engine_updateSelectedLifeTimeWish_Flash");
}

void CSWishTarget::RefreshPage()
{
    // Goes over all eight buffer positions though a page has four, blanking those without a wish.
    // The movie is told once the icons are in place.
    for (unsigned int p = 0; p < kBufferNames; ++p)
    {
        const unsigned int picture = GetLTWishData(IndexAt(p)).GetShader();
        Install2DObject(mWishIcons[static_cast<int>(p)], picture != 0 ? picture : get_blank_shader_id(), 0);
    }
    CallMovie("Engine_updateLifeTimeWishListProperties_Flash");
}

// ---------------------------------------------------------------- life

void CSWishTarget::OnLoad()
{
    InstallInfoTexts(true);
    // Clears the selection to -1 first; it stays so when the tav has no wish or its event id is
    // not in the database.
    mStatus = stCSWishStatus{};
    ResetMultiPage();
    GotoPage(0);
    const MakTavDescription* tav = GetTavDesc();
    if (tav && tav->GetWishesManager().IsLifetimeWishChosen())
    {
        const unsigned short chosen = tav->GetWishesManager().GetLifeState().lifetimeWish.GetEventId();
        for (unsigned int i = 0; i < GetTotalInPages(); ++i)
        {
            // Wishes are matched by event id because the tav's record is not tied to a database
            // index. The first match wins.
            if (GetLTWishData(static_cast<int>(i)).GetEventId() == chosen)
            {
                mStatus.selected = static_cast<int>(i);
                break;
            }
        }
    }
    GetCSServices().OfferTutorial(kTutorialLifetimeWishMenu, "Tutorial_LifetimeWishMenu");
}

// Draws the panel for the first time: the chosen wish as OnLoad found it, then the first page, its
// list and its icons.
void CSWishTarget::FirstUpdate()
{
    RefreshSelectedLifetimeWish();
    GotoPage(0);
    CallMovie("Engine_updateLifeTimeWishList_Flash");
    RefreshPage();
}

void CSWishTarget::OnExit()
{
    InstallInfoTexts(false);
}

CSValidateTarget::CSValidateTarget()
{
    // The ready signal is the one movie name this panel registers; it has no values or texts to
    // offer.
    InstallSetVariableCommand("CS1_7_ready");
}

void CSValidateTarget::SetVariable(const char* name, const char* /*value*/)
{
    if (varcmp(name, "CS1_7_ready"))
        mFlashReady = true;
}

void CSValidateTarget::OnButtonSelect(const char* name)
{
    // Names are compared whole, and the choice itself is not sent from here: the trait and wish
    // panels pass theirs to the view on their own.
    if (varcmp(name, "validate"))
        RequestExit();
}

} // namespace UI

/*
 * Answers the movie's queries and button events for the trait panel, working on mTraits, a set
 * separate from the view's. Button, highlight and back names go through UpdateCurrentStatus, which
 * parses them into mStatus; the handler then switches on the resulting area. The filter in mStatus
 * picks one of the mLists, and the paging base turns buffer positions into indexes in that list,
 * so the filter has to be set before a page is entered. OnLoad fills the working set from the tav,
 * SendToView passes it on, and OnExit does so a last time.
 */
#include "ui/screens/family/tav/panels/CSTraitTarget.h"

#include "appearance/record/LooksRandom.h"
#include "appearance/record/MakTavDescription.h"
#include "ui/screens/family/tav/CSServices.h"
#include "ui/screens/family/tav/CSView.h"

#include <cstring>
#include <utility>

namespace UI
{

namespace
{

// Each name here needs its own branch in GetVariable; a name without one is answered with an empty
// string.
const char* const kTraitReadNames[] = {
    "CS1_myTraits_max",       "CS1_myTraits_num",         "CS1_traits_cat_selected",
    "CS1_traits_totalNumber", "CS1_traits_currentFilter", "CS1_traits_filter_selected",
    "CS1_traits_currentPage", "CS1_myTrait_selected",     "CS1_trait_selected"};
const char* const kTraitSetNames[] = {"CS1_1_ready", "CS1_traits_ScrollNext", "CS1_traits_ScrollPrev"};

// Both ends of the range are inclusive. The id is unsigned, so the enum limits are cast to keep
// the comparison unsigned.
bool IsArchetypeId(unsigned int id)
{
    return id >= static_cast<unsigned int>(kCSArchetypeFirst) && id <= static_cast<unsigned int>(kCSArchetypeLast);
}

// Copies a zero-terminated text unit by unit. Null and an empty text both give an empty string,
// and surrogate pairs pass through unchanged.
std::u16string Copy(const unsigned short* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out.push_back(*text);
    return out;
}

} // namespace

CSTraitTarget::CSTraitTarget()
    : mMyTraitIcons("CS1_myTraitIcon_%s", kMyTraits, 1), mTraitIcons("CS1_traitIcon_%s", kBufferNames, 1),
      mTraitNames("CS1_traitName_%s", kBufferNames, 1), mTraitEnables("CS1_traitEnable_%s", kBufferNames, 1),
      mTitleItems("CS1_title_item_%s", kBufferNames, 1), mInfoItems("CS1_infos_item_%s", kBufferNames, 1),
      mTraitValids("CS1_traitValid_%s", CSTraitTable::kNumTraits, 1),
      mArchetypeEnables("CS1_archetypeEnable_%s", kArchetypeNames, 1)
{
    // The lists hold pointers into the static table and own nothing. The full list gets the rows
    // in table order, so a table index is also an index in that list; OnHighlightMyTrait relies on
    // this.
    for (const stCSTrait& row : CSTraitTable::kTraits)
    {
        mLists[kCSTraitFilterAll].push_back(&row);
        // Rows of the full filter are excluded here because they are already in that list and
        // would otherwise appear twice. The validity test keeps the array index in range.
        if (CSTraitTable::IsFilterValid(row.filter) && row.filter != kCSTraitFilterAll)
            mLists[row.filter].push_back(&row);
    }
    InitMultiPage(kTraitsPerPage);
    for (const char* name : kTraitReadNames)
        InstallGetVariableCommand(name);
    // The icon names are not registered as variables, as they only name places for
    // Install2DObject. The title and info names wait for InstallInfoTexts.
    for (const UIStringGenerator* names : {&mTraitEnables, &mTraitValids, &mArchetypeEnables})
        for (int n = 0; n < names->GetCount(); ++n)
            InstallGetVariableCommand((*names)[n]);
    for (const char* name : kTraitSetNames)
        InstallSetVariableCommand(name);
    for (int n = 0; n < mTraitNames.GetCount(); ++n)
        InstallGetLocalizableCommand(mTraitNames[n]);
}

CSTraitTarget::~CSTraitTarget()
{
    // Called here while the name generators and lists still exist; by the time a base destructor
    // runs, these members are gone.
    UIObjectBaseClean();
    mTraits.Clear();
    for (auto& list : mLists)
        list.clear();
}

// An unknown filter counts as empty instead of reading past mLists.
unsigned int CSTraitTarget::GetFilterSize(unsigned int filter) const
{
    return filter < kCSTraitFilterCount ? static_cast<unsigned int>(mLists[filter].size()) : 0;
}

unsigned int CSTraitTarget::GetTotalInPages() const
{
    return GetFilterSize(mStatus.filter);
}

// An out-of-range filter falls back to list 0, so the array is never read past its end. An index
// beyond the list gives null, which callers treat as an empty position.
const stCSTrait* CSTraitTarget::RowAt(unsigned int index) const
{
    const auto& list = mLists[mStatus.filter < kCSTraitFilterCount ? mStatus.filter : 0];
    return index < list.size() ? list[index] : nullptr;
}

// A position counts places in the movie's buffer, not rows: GetIndexInBuffer maps it to a row
// index for the pages now loaded. The same position therefore means another trait after a page or
// filter change.
const stCSTrait* CSTraitTarget::RowAtPosition(unsigned int position) const
{
    return position < kBufferNames ? RowAt(GetIndexInBuffer(position)) : nullptr;
}

// Tests a trait against the tav's age and against the traits already in the working set, so the
// answer changes as the set does. Without a tav nothing is enabled.
bool CSTraitTarget::IsEnabled(Simulation::CommodityKind trait) const
{
    const MakTavDescription* tav = GetTavDesc();
    if (!tav || !Simulation::TraitManager::GetTrait(trait).HasRow())
        return false;
    // The trait's value is the lowest age group that may have it: with a value of 3, a tav of age
    // 2 is refused and one of age 3 passes.
    const int visible = Simulation::TraitManager::GetTrait(trait).GetAgeGroupVisible();
    return visible <= static_cast<int>(tav->GetAge()) && mTraits.CanAddTrait(trait, -1);
}

bool CSTraitTarget::IsEnabledAt(unsigned int position) const
{
    const stCSTrait* row = RowAtPosition(position);
    return row && IsEnabled(row->trait);
}

// ---------------------------------------------------------------- movie

void CSTraitTarget::SetVariable(const char* name, const char* /*value*/)
{
    // The name alone is the event; the value that comes with it is ignored.
    if (varcmp(name, "CS1_1_ready"))
        mFlashReady = true;
    else if (varcmp(name, "CS1_traits_ScrollNext"))
        OnNextPage();
    else if (varcmp(name, "CS1_traits_ScrollPrev"))
        OnPrevPage();
}

// Indexed names are tried first, with ReadIndex putting the number in n, then the plain names.
char* CSTraitTarget::GetVariable(const char* name)
{
    unsigned int n = 0;
    if (ReadIndex(name, "CS1_traitEnable_", n))
    {
        // Says only whether the trait is not yet in the set; age and conflicts are answered by the
        // traitValid names. An empty position gives 0.
        const stCSTrait* row = RowAtPosition(n);
        return Answer(row && !mTraits.HasTrait(row->trait) ? 1 : 0);
    }
    // There are as many of these names as table rows, but n is a buffer position, so from 10 on
    // the answer is 0.
    if (ReadIndex(name, "CS1_traitValid_", n))
        return Answer(IsEnabledAt(n) ? 1 : 0);
    if (ReadIndex(name, "CS1_archetypeEnable_", n))
    {
        // Archetypes 4 and 6 are switched off for a child. Without a view the tav counts as no
        // child and every archetype stays on.
        const bool child = GetView() && GetView()->IsChild();
        return Answer(child && (n == 4 || n == 6) ? 0 : 1);
    }
    if (varcmp(name, "CS1_myTraits_max"))
        return Answer(static_cast<int>(kMyTraits));
    if (varcmp(name, "CS1_myTraits_num"))
        return Answer(mTraits.GetNumTraits());
    if (varcmp(name, "CS1_traits_cat_selected"))
        return Answer(0);
    if (varcmp(name, "CS1_traits_totalNumber"))
        return Answer(static_cast<int>(GetTotalInPages()));
    if (varcmp(name, "CS1_traits_currentFilter") || varcmp(name, "CS1_traits_filter_selected"))
        return Answer(static_cast<int>(mStatus.filter));
    if (varcmp(name, "CS1_traits_currentPage"))
        return Answer(static_cast<int>(mPages.page));
    if (varcmp(name, "CS1_myTrait_selected"))
        return Answer(static_cast<int>(mStatus.slot));
    // This is the focus within the page, whereas myTrait_selected above is the slot being edited.
    if (varcmp(name, "CS1_trait_selected"))
        return Answer(static_cast<int>(mPages.focus));
    return Answer("");
}

unsigned short* CSTraitTarget::GetLocalizable(const char* name)
{
    unsigned int n = 0;
    if (ReadIndex(name, "CS1_traitName_", n))
    {
        const stCSTrait* row = RowAtPosition(n);
        return Localized(row ? Simulation::TraitManager::GetTrait(row->trait).GetName() : nullptr);
    }
    // These texts depend on where the pointer or focus is, so the same name can return an
    // archetype, an own trait or a listed trait.
    if (ReadIndex(name, "CS1_title_item_", n) && n < kBufferNames)
        return Localized(OnGetInfoPanel(0, n));
    if (ReadIndex(name, "CS1_infos_item_", n) && n < kBufferNames)
        return Localized(OnGetInfoPanel(1, n));
    return Localized(std::u16string());
}

// Kind 0 asks for the title and any other kind for the description. The meaning of n follows the
// area: archetype id, slot of the working set, or buffer position. Areas without such items give
// an empty text.
std::u16string CSTraitTarget::OnGetInfoPanel(int kind, unsigned int n) const
{
    // The area under the pointer wins over the one last selected; the latter counts only while the
    // pointer is on nothing known.
    const unsigned int area = mStatus.pointerArea != kAreaNone ? mStatus.pointerArea : mStatus.area;
    if (area == kAreaCategory)
    {
        const int row = CSTraitTable::GetIndexOfArchetype(static_cast<int>(n));
        if (row < 0)
            return {};
        const stCSTraitArchetype& archetype = CSTraitTable::kArchetypes[row];
        return UIText(kind == 0 ? archetype.nameKey : archetype.descriptionKey);
    }
    Simulation::CommodityKind trait = Simulation::kNoCommodity;
    if (area == kAreaMyTrait)
        trait = static_cast<Simulation::CommodityKind>(mTraits.GetTrait(static_cast<int>(n)));
    else if (area == kAreaTrait)
    {
        if (const stCSTrait* row = RowAtPosition(n))
            trait = row->trait;
    }
    if (trait == Simulation::kNoCommodity)
        return {};
    const Simulation::Trait& entry = Simulation::TraitManager::GetTrait(trait);
    return Copy(kind == 0 ? entry.GetName() : entry.GetDescription());
}

// The wish panel uses the same title and info names, so they are held only between OnLoad and
// OnExit. Leaving them installed would let two panels claim one name.
void CSTraitTarget::InstallInfoTexts(bool on)
{
    for (const UIStringGenerator* names : {&mTitleItems, &mInfoItems})
        for (int n = 0; n < names->GetCount(); ++n)
            on ? InstallGetLocalizableCommand((*names)[n]) : UnInstallGetLocalizableCommand((*names)[n]);
}

// ---------------------------------------------------------------- status

void CSTraitTarget::UpdateCurrentStatus(const char* name)
{
    if (!name)
        return;
    if (varcmp(name, "lvl1"))
    {
        mStatus.area = kAreaMenu;
        mStatus.lastIndex = 0;
    }
    else if (StartsWith(name, "traits_cat_"))
    {
        mStatus.area = kAreaCategory;
        mStatus.lastIndex = GetVariableIndexAt(name, 11);
    }
    else if (varcmp(name, "traits_cat"))
    {
        mStatus.area = kAreaCategory;
        mStatus.lastIndex = 0;
    }
    else if (StartsWith(name, "myTrait_"))
    {
        const unsigned int n = GetVariableIndexAt(name, 8);
        mStatus.area = kAreaMyTrait;
        mStatus.lastIndex = n;
        // The slot must stay below kMyTraits: an index of 3 is kept, while 7 becomes slot 0.
        // lastIndex keeps the raw number.
        mStatus.slot = n < kMyTraits ? n : 0;
    }
    else if (varcmp(name, "myTrait"))
    {
        mStatus.area = kAreaMyTrait;
        mStatus.lastIndex = 0;
    }
    else if (StartsWith(name, "traits_filter_"))
    {
        const unsigned int n = GetVariableIndexAt(name, 14);
        mStatus.area = kAreaFilter;
        mStatus.lastIndex = n;
        // An invalid filter becomes 0, because this value later indexes mLists.
        mStatus.filter = CSTraitTable::IsFilterValid(static_cast<int>(n)) ? n : 0;
    }
    else if (StartsWith(name, "trait_"))
    {
        const unsigned int n = GetVariableIndexAt(name, 6);
        mStatus.area = kAreaTrait;
        mStatus.lastIndex = n;
        // The paging base keeps the focus, from which GetCurrentIndexInPages finds the row in
        // OnButtonSelectTrait.
        SetCurrentFocusInPage(n);
    }
}

void CSTraitTarget::OnHighlight(const char* name)
{
    UpdateCurrentStatus(name);
    switch (mStatus.area)
    {
    case kAreaCategory:
        // Highlighting an archetype only previews its icons and leaves mTraits alone. Moving to
        // entry 0 or the random entry draws the real set again.
        if (IsArchetypeId(mStatus.lastIndex))
            RefreshArchetypeTraits(static_cast<int>(mStatus.lastIndex));
        else if (mStatus.lastIndex == 0 || mStatus.lastIndex == kCategoryRandom)
            RefreshMyTraits();
        break;
    case kAreaMyTrait:
        OnHighlightMyTrait();
        break;
    case kAreaFilter:
        OnHighlightFilter();
        break;
    default:
        break;
    }
}

// Brings the list to the page that shows the trait in the current slot. An empty set or slot, or a
// trait missing from the table, leaves filter and page as they are.
void CSTraitTarget::OnHighlightMyTrait()
{
    if (mTraits.GetNumTraits() == 0)
        return;
    const auto trait = static_cast<Simulation::CommodityKind>(mTraits.GetTrait(static_cast<int>(mStatus.slot)));
    if (!Simulation::IsTrait(trait))
        return;
    const int row = CSTraitTable::GetIndexOfTrait(trait);
    if (row < 0)
        return;
    // The row is a table index, which matches a list position only in the full list, so the filter
    // is changed before the page is computed.
    mStatus.filter = kCSTraitFilterAll;
    GotoPage(CalcPage(static_cast<unsigned int>(row)));
    CallMovie("Engine_updateTraitsFilter_Flash");
    RefreshPage();
}

void CSTraitTarget::OnHighlightFilter()
{
    // A new filter starts at its first page, since the old page and focus may lie beyond a shorter
    // list. Setting the pointer area to the traits makes the info texts describe the list.
    mPages.focus = 0;
    mStatus.pointerArea = kAreaTrait;
    GotoPage(0);
    CallMovie("Engine_updateTraitsList_Flash");
    RefreshPage();
}

void CSTraitTarget::OnButtonSelect(const char* name)
{
    UpdateCurrentStatus(name);
    switch (mStatus.area)
    {
    case kAreaCategory:
        OnButtonSelectCat();
        break;
    case kAreaMyTrait:
        // Choosing an own trait moves on to the list that will replace it; mStatus.slot remembers
        // which one.
        mStatus.area = kAreaTrait;
        mStatus.lastIndex = 0;
        break;
    case kAreaTrait:
        OnButtonSelectTrait();
        break;
    default:
        break;
    }
}

// Entry 0 edits the traits one by one, the random entry draws a set and the archetype ids load a
// ready-made one. The last two go to the view at once.
void CSTraitTarget::OnButtonSelectCat()
{
    const unsigned int category = mStatus.lastIndex;
    if (category == 0)
    {
        // With no traits there is no slot to show, so control goes to the filters and the first
        // page.
        if (mTraits.GetNumTraits() == 0)
        {
            mStatus.area = kAreaFilter;
            GotoPage(0);
            CallMovie("Engine_updateTraitsFilter_Flash");
        }
        else
        {
            mStatus.area = kAreaMyTrait;
            mStatus.pointerArea = kAreaMyTrait;
            OnHighlightMyTrait();
        }
    }
    else if (category == kCategoryRandom)
    {
        AddRandomizedTraits();
        SendToView();
    }
    else if (IsArchetypeId(category))
    {
        AddArchetypeTraits(static_cast<int>(category));
        SendToView();
    }
}

void CSTraitTarget::OnButtonSelectTrait()
{
    const unsigned int slot = mStatus.slot;
    // This path only replaces: the slot must already hold a trait, so an empty one is never filled
    // here.
    if (slot >= kMyTraits || mTraits.GetNumTraits() == 0 ||
        !Simulation::IsTrait(static_cast<Simulation::CommodityKind>(mTraits.GetTrait(static_cast<int>(slot)))))
        return;
    // The row is looked up before GotoPage below, as it depends on the current page and focus.
    const stCSTrait* row = RowAt(GetCurrentIndexInPages());
    if (!row || !IsEnabled(row->trait) || !mTraits.ReplaceTrait(slot, row->trait))
        return;
    // Enters the same page again and redraws it, because the swap changes which listed traits are
    // still enabled.
    GotoPage(mPages.page);
    SetTraitShader(mMyTraitIcons[static_cast<int>(slot)], row->trait);
    RefreshPage();
    if (CSView* view = GetView())
        view->PlayPersonnalityAnim(row->trait);
}

void CSTraitTarget::OnButtonBack(const char* name)
{
    UpdateCurrentStatus(name);
    switch (mStatus.area)
    {
    case kAreaMenu:
        // Puts back the icons of the real set, which an archetype preview may have replaced.
        RefreshMyTraits();
        break;
    case kAreaCategory:
        mStatus.slot = 0;
        SendToView();
        break;
    case kAreaMyTrait:
        OnHighlightMyTrait();
        break;
    default:
        break;
    }
}

// Changes pointerArea alone, so hovering alters the info texts but not what a button press acts
// on.
void CSTraitTarget::OnMouseOver(const char* name)
{
    if (!name)
        mStatus.pointerArea = kAreaNone;
    else if (StartsWith(name, "myTrait_"))
        mStatus.pointerArea = kAreaMyTrait;
    else if (StartsWith(name, "trait_"))
        mStatus.pointerArea = kAreaTrait;
    else if (StartsWith(name, "traits_cat_"))
        mStatus.pointerArea = kAreaCategory;
    else
        mStatus.pointerArea = kAreaNone;
}

void CSTraitTarget::OnMouseOut()
{
    mStatus.pointerArea = kAreaNone;
}

// ---------------------------------------------------------------- the set

void CSTraitTarget::AddArchetypeTraits(int id)
{
    const int row = CSTraitTable::GetIndexOfArchetype(id);
    if (row < 0)
        return;
    mTraits.Clear();
    for (Simulation::CommodityKind trait : CSTraitTable::kArchetypes[row].traits)
        if (CSTraitTable::GetIndexOfTrait(trait) >= 0)
            mTraits.AddTrait(trait);
}

void CSTraitTarget::AddRandomizedTraits()
{
    // Every row once, in an order drawn from the looks' generator: a tav for
    // whom fewer than five traits are allowed ends with the ones there are
    // instead of drawing for ever.
    mTraits.Clear();
    int order[CSTraitTable::kNumTraits];
    for (int i = 0; i < CSTraitTable::kNumTraits; ++i)
        order[i] = i;
    // Fisher-Yates shuffle: at i = 3 the partner is drawn from 0 to 3, the entry itself included,
    // which gives each order its chance.
    for (int i = CSTraitTable::kNumTraits - 1; i > 0; --i)
        std::swap(order[i], order[Appearance::LooksRand() % (i + 1)]);
    for (int i = 0; i < CSTraitTable::kNumTraits && mTraits.GetNumTraits() < static_cast<int>(kMyTraits); ++i)
    {
        const Simulation::CommodityKind trait = CSTraitTable::kTraits[order[i]].trait;
        // IsEnabled is asked again for each candidate because every trait added can rule out
        // others.
        if (!IsEnabled(trait) || !mTraits.AddTrait(trait))
            continue;
        // The count has already grown: after the third trait it is 3, and the icon index is 2.
        SetTraitShader(mMyTraitIcons[mTraits.GetNumTraits() - 1], trait);
    }
}

// Loads the tav's own traits, at most five. A tav with none gets a random set, sent to the view at
// once, unless the debug option is on; then the icons are blanked.
void CSTraitTarget::InitMyTraits()
{
    mTraits.Clear();
    if (const MakTavDescription* tav = GetTavDesc())
    {
        for (unsigned int trait : tav->GetTraitManager().GetTraits())
        {
            // A refused trait takes no slot, so the icons stay without gaps.
            if (mTraits.GetNumTraits() >= static_cast<int>(kMyTraits) || !mTraits.AddTrait(trait))
                continue;
            SetTraitShader(mMyTraitIcons[mTraits.GetNumTraits() - 1], static_cast<Simulation::CommodityKind>(trait));
        }
    }
    if (mTraits.GetNumTraits() != 0)
        return;
    if (!GetCSServices().IsDebugOptionOn("enable_tav_npc_editing"))
    {
        AddRandomizedTraits();
        SendToView();
    }
    else
    {
        for (int n = 0; n < mMyTraitIcons.GetCount(); ++n)
            Install2DObject(mMyTraitIcons[n], get_blank_shader_id(), 0);
    }
}

void CSTraitTarget::SendToView()
{
    if (CSView* view = GetView())
        view->SetTraits(mTraits);
}

void CSTraitTarget::RefreshMyTraits()
{
    for (unsigned int n = 0; n < kMyTraits; ++n)
        SetTraitShader(mMyTraitIcons[static_cast<int>(n)],
                       static_cast<Simulation::CommodityKind>(mTraits.GetTrait(static_cast<int>(n))));
}

// Draws the archetype's icons without touching mTraits.
void CSTraitTarget::RefreshArchetypeTraits(int id)
{
    const int row = CSTraitTable::GetIndexOfArchetype(id);
    if (row < 0)
        return;
    for (unsigned int n = 0; n < kMyTraits; ++n)
        SetTraitShader(mMyTraitIcons[static_cast<int>(n)], CSTraitTable::kArchetypes[row].traits[n]);
}

void CSTraitTarget::RefreshPage()
{
    // Covers all ten buffer positions, not just the five of a page, so that places without a row
    // lose their former icon. The movie is called after the icons are installed.
    for (unsigned int p = 0; p < kBufferNames; ++p)
        SetTraitShader(mTraitIcons[static_cast<int>(p)], RowAtPosition(p));
    CallMovie("Engine_updateTraitsListProperties_Flash");
}

void CSTraitTarget::SetTraitShader(const char* name, const stCSTrait* row)
{
    SetTraitShader(name, row ? row->trait : Simulation::kNoCommodity);
}

// A value that is no trait is never looked up. It gets the blank shader, as does a trait whose
// icon is 0.
void CSTraitTarget::SetTraitShader(const char* name, Simulation::CommodityKind trait)
{
    const unsigned int icon =
        Simulation::IsTrait(trait) ? Simulation::TraitManager::GetTrait(trait).GetThumbnailIcon() : 0;
    Install2DObject(name, icon != 0 ? icon : get_blank_shader_id(), 0);
}

// ---------------------------------------------------------------- life

void CSTraitTarget::OnLoad()
{
    InstallInfoTexts(true);
    // The status is reset before GotoPage because the page total is taken from the current filter.
    mStatus = stStatus{};
    InitMyTraits();
    ResetMultiPage();
    GotoPage(0);
    GetCSServices().SetTutorialPlayed(kTutorialTraitsAndWishes);
}

void CSTraitTarget::OnExit()
{
    InstallInfoTexts(false);
    mStatus.slot = 0;
    // Hands over replacements made since the last send; OnButtonSelectTrait changes only the
    // working set.
    SendToView();
}

} // namespace UI

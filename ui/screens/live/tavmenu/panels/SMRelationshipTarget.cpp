/*
 * Answers the movie's named requests about the people related to the selected record and installs
 * the pictures that go with them. InitGridData takes the record and builds a filtered map of
 * relationships, and later lookups turn a buffer slot or page position into an index in that map,
 * then into the other person and what has been learned about them. Text goes out through
 * GetLocalizable and the progress value through GetVariable, while icons are put up by the refresh
 * methods and, for traits, by the text request itself. The filter is applied only while the map is
 * built, so a SetFilter call takes effect at the next InitGridData.
 */
#include "ui/screens/live/tavmenu/panels/SMRelationshipTarget.h"

#include "engine/resource/EResourceManager.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/social/relationships/InformationLearnedAboutTav.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/traits/TraitManager.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/screens/live/career/CareerScreenServices.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/ingame/RelationshipUtil.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"

#include <iterator>
#include <string>
#include <vector>

namespace UI
{

using Simulation::Careers::GetPersonCareerManager;
using Simulation::Careers::PersonCareerManager;
using Simulation::Socializing::InformationLearnedAboutTav;
using Simulation::Socializing::Relationship;
using Simulation::Socializing::RelationshipManager;
using Simulation::Socializing::TavRelationships;

namespace
{

// GetText matches requests against these, while the constructor builds the installed names from
// line + 1. The two spellings must agree: entry 0 holds the Trait1 prefix.
constexpr const char* kTraitPrefixes[SMRelationshipTarget::kTraitLines] = {
    "SM1_grid1RelationshipTrait1_", "SM1_grid1RelationshipTrait2_", "SM1_grid1RelationshipTrait3_",
    "SM1_grid1RelationshipTrait4_", "SM1_grid1RelationshipTrait5_",
};

std::u16string RelationshipUi(const char* key)
{
    return GetTavMenuServices().GetUIString(key);
}

unsigned int Picture(const char* name)
{
    return EResourceManager::CalcId(name, true);
}

} // namespace

SMRelationshipTarget::SMRelationshipTarget()
{
    SetName("SMRelationshipTarget");
    mNames.GenerateString("SM1_grid1RelationshipName_%s", kSlots, 1);
    mPartnerNames.GenerateString("SM1_grid1RelationshipPartner_%s", kSlots, 1);
    mMiscNames.GenerateString("SM1_grid1RelationshipMisc_%s", kSlots, 1);
    mCareerNames.GenerateString("SM1_grid1RelationshipCareer_%s", kSlots, 1);
    // One generator per trait line, each with a name for every slot. The joined pattern is a
    // temporary, so its c_str() is valid only until the end of the statement.
    for (unsigned int line = 0; line < kTraitLines; ++line)
        mTraitNames[line].GenerateString(
            (std::string("SM1_grid1RelationshipTrait") + std::to_string(line + 1) + "_%s").c_str(), kSlots, 1);
    mLeftIcons.GenerateString("leftIcon_%s", kSlots, 1);
    mCenterIcons.GenerateString("centerIcon_%s", kSlots, 1);
    mRightIcons.GenerateString("rightIcon_%s", kSlots, 1);
    // One name per trait line and none per slot, so all slots share these five pictures and the
    // slot refreshed last decides what they show.
    mTraitIcons.GenerateString("relationship_%s", kTraitLines, 1);
    mProgressNames.GenerateString("SM1_grid1Progress_%s", kItemsPerPage, 1);
}

SMRelationshipTarget::~SMRelationshipTarget() = default;

// Installing and uninstalling share this one walk, so a name added here is covered in both
// directions. The progress names answer as variables, the others as localizable text.
void SMRelationshipTarget::InstallNames(bool on)
{
    for (int i = 0; i < static_cast<int>(kItemsPerPage); ++i)
        on ? InstallGetVariableCommand(mProgressNames[i]) : UnInstallGetVariableCommand(mProgressNames[i]);
    for (int i = 0; i < static_cast<int>(kSlots); ++i)
    {
        for (const UIStringGenerator* names : {&mNames, &mPartnerNames, &mMiscNames, &mCareerNames})
            on ? InstallGetLocalizableCommand((*names)[i]) : UnInstallGetLocalizableCommand((*names)[i]);
        for (const UIStringGenerator& names : mTraitNames)
            on ? InstallGetLocalizableCommand(names[i]) : UnInstallGetLocalizableCommand(names[i]);
    }
}

void SMRelationshipTarget::InstallCommands()
{
    SMGrid1Base::InstallCommands();
    InstallNames(true);
}

void SMRelationshipTarget::UnInstallCommands()
{
    SMGrid1Base::UnInstallCommands();
    InstallNames(false);
    // InstallCommands does not put these pictures up; the refreshes do, at any time while the
    // panel runs. They are therefore taken down here by name.
    for (int i = 0; i < static_cast<int>(kSlots); ++i)
    {
        UnInstall2DObject(mLeftIcons[i]);
        UnInstall2DObject(mCenterIcons[i]);
        UnInstall2DObject(mRightIcons[i]);
    }
    for (int i = 0; i < static_cast<int>(kTraitLines); ++i)
        UnInstall2DObject(mTraitIcons[i]);
}

void SMRelationshipTarget::InitGridData()
{
    // The record has to be set before the map is built, because InitRelationshipMap looks
    // everything up through mpSelected. A null record leaves the panel with an empty list.
    mpSelected = GetTavMenuServices().GetSelectedRecord();
    InitRelationshipMap(mFilter);
}

// Decides whether one person belongs under one filter. Someone who passes both the friends and the
// work test is admitted under kFilterWork (18) but refused under kFilterFriends (19), so the
// friends list never repeats the other two.
bool SMRelationshipTarget::IsAdmitted(const Neighbor* other, unsigned int filter) const
{
    RelationshipUtil& util = RelationshipUtil::GetSingleton();
    const auto is = [&](eTavFilter person, int value) { return util.IsTavMatch(other, person, value, kNoSkill); };
    switch (filter)
    {
    case kFilterEveryone:
        return true;
    case kFilterFamily:
        return is(kTavFilterFamily, 0);
    case kFilterWork:
        return is(kTavFilterWork, 0);
    case kFilterFriends:
        // Friends are the liked people who are neither kin nor colleagues.
        return is(kTavFilterFriends, 0) && !is(kTavFilterFamily, 0) && !is(kTavFilterWork, 0);
    default:
        return false;
    }
}

void SMRelationshipTarget::InitRelationshipMap(unsigned int filter)
{
    // Cleared before any early return, so a missing manager, record or relationship set gives an
    // empty list and not the previous person's.
    mRelationships.clear();
    RelationshipManager* manager = RelationshipUtil::GetSingleton().GetRelationshipManager();
    const TavRelationships* set = manager && mpSelected ? manager->GetTavRelationships(mpSelected) : nullptr;
    // Only 16 to 19 are accepted. mFilter starts at 0, so the list stays empty until SetFilter has
    // supplied one of the eFilter values.
    if (!set || filter < kFilterEveryone || filter > kFilterFriends)
        return;
    for (const auto& [key, relationship] : set->GetMap())
    {
        // Entries without a relationship or another person are left out here, so that they take up
        // no grid index and do not count in GetTotalInPages. The stored pointers are borrowed from
        // the relationship set; this class never deletes them.
        const Neighbor* other = relationship ? relationship->GetOtherTav(mpSelected) : nullptr;
        if (other && IsAdmitted(other, filter))
            mRelationships.emplace(key, relationship);
    }
}

// The grid order is the key order of the map, and the index counts entries, not keys. With keys 3,
// 8 and 12, index 1 gives the relationship under key 8 and index 3 gives null. Map iterators step
// one at a time, so the cost grows with the index.
Relationship* SMRelationshipTarget::RelationshipAt(unsigned int index) const
{
    if (index >= mRelationships.size())
        return nullptr;
    return std::next(mRelationships.begin(), static_cast<std::ptrdiff_t>(index))->second;
}

// Takes an index in the whole list, as RefreshGridIcon receives it. GetXthRelatedTav takes a
// buffer slot instead; swapping the two would pick another person wherever slot and index differ.
Neighbor* SMRelationshipTarget::RelatedTavAt(unsigned int index) const
{
    const Relationship* relationship = RelationshipAt(index);
    return relationship ? relationship->GetOtherTav(mpSelected) : nullptr;
}

Relationship* SMRelationshipTarget::GetXthRelationship(unsigned int slot) const
{
    return RelationshipAt(GetIndexInBuffer(slot));
}

Neighbor* SMRelationshipTarget::GetXthRelatedTav(unsigned int slot) const
{
    return RelatedTavAt(GetIndexInBuffer(slot));
}

// Writes both outputs on every call, so callers need not trust what they held before. A non-null
// info implies a non-null other, but a person can come back with a null info, which callers treat
// as nothing learned.
void SMRelationshipTarget::FetchRelationshipInfo(unsigned int slot, Neighbor*& other,
                                                 InformationLearnedAboutTav*& info) const
{
    Relationship* relationship = GetXthRelationship(slot);
    other = relationship ? relationship->GetOtherTav(mpSelected) : nullptr;
    info = relationship && other ? relationship->GetInformationAbout(other) : nullptr;
}

void SMRelationshipTarget::OnGetGridNoItemDesc(std::u16string& out)
{
    out = RelationshipUi("Tav_Menu_No_Relationships");
}

void SMRelationshipTarget::RefreshGridIcon(unsigned int index, unsigned int pageSlot)
{
    const Neighbor* other = RelatedTavAt(index);
    // The blank covers both an index without a person and a portrait that could not be installed.
    // Without it, a picture put up earlier under this name would not be replaced.
    if (!other || !InstallNPCIcon(IconName(pageSlot), other))
        Install2DObject(IconName(pageSlot), get_blank_shader_id(), 0);
}

void SMRelationshipTarget::RefreshPage()
{
    SMGrid1Base::RefreshPage();
    RefreshRelationshipIcons();
}

void SMRelationshipTarget::RefreshRelationshipIcons()
{
    RelationshipUtil& util = RelationshipUtil::GetSingleton();
    const unsigned int blank = get_blank_shader_id();
    for (unsigned int position = 0; position < kItemsPerPage; ++position)
    {
        // The icon names count buffer slots while the loop counts positions on the page, so each
        // position is converted before it is used for the person or the names.
        const unsigned int slot = GetPageBufferId(position);
        const Neighbor* other = GetXthRelatedTav(slot);
        unsigned int left = blank;
        unsigned int center = blank;
        unsigned int right = blank;
        if (other)
        {
            if (mpSelected && mpSelected->IsBloodRelated(other))
                left = Picture("RELATIONSHIPS_FAMILYMEMBER");
            // Coworker and boss share the centre icon, and coworker is tested first, so it wins if
            // both hold.
            if (util.IsCoworker(mpSelected, other))
                center = Picture("RELATIONSHIPS_WORK_COWORKER");
            else if (util.IsBoss(mpSelected, other))
                center = Picture("RELATIONSHIPS_WORK_BOSS");
            // A state of 0 means there is no picture to show and keeps the blank.
            if (const unsigned int state = util.GetRelationshipShader(other))
                right = state;
        }
        // All three are installed even for a position without a person, so that icons from an
        // earlier page are overwritten with blanks.
        const int at = static_cast<int>(slot);
        Install2DObject(mLeftIcons[at], left, 0);
        Install2DObject(mCenterIcons[at], center, 0);
        Install2DObject(mRightIcons[at], right, 0);
    }
}

// Keeps three cases apart: an empty slot gives empty text, a partner not yet learned gives the
// "None" key, and a partner known about but not found, or without a name, gives the "Single" key.
std::u16string SMRelationshipTarget::OnGetRelatedTavPartnerName(unsigned int slot) const
{
    Neighbor* other = nullptr;
    InformationLearnedAboutTav* info = nullptr;
    FetchRelationshipInfo(slot, other, info);
    if (!other)
        return {};
    if (!info || !info->IsPartnerKnown())
        return RelationshipUi("sm1_RelationshipNone");
    TavMenuServices& game = GetTavMenuServices();
    const Neighbor* partner = game.FindNeighborByGUID(other->GetPartnerGUID());
    const std::u16string name = partner ? game.GetFullName(partner) : std::u16string();
    return name.empty() ? RelationshipUi("sm1_RelationshipSingle") : name;
}

// Joins the full-time and part-time titles, full-time first. With both jobs valid, titles A and B
// give "A & B"; with one, that title stands alone. A null career gives empty text, which differs
// from the unemployed text for a career with neither job.
std::u16string SMRelationshipTarget::GetJobTitle(const PersonCareerManager* career)
{
    if (!career)
        return {};
    const Simulation::Careers::Job full = career->GetCurrentJob(false);
    const Simulation::Careers::Job part = career->GetCurrentJob(true);
    if (!full.IsValid() && !part.IsValid())
        return RelationshipUi("sm1_RelationshipUnemployed");
    CareerScreenServices& careers = GetCareerScreenServices();
    std::u16string title;
    if (full.IsValid())
        title = careers.JobName(full, false);
    if (full.IsValid() && part.IsValid())
        title += u" & ";
    if (part.IsValid())
        title += careers.JobName(part, true);
    return title;
}

std::u16string SMRelationshipTarget::OnGetRelatedTavCareer(unsigned int slot) const
{
    Neighbor* other = nullptr;
    InformationLearnedAboutTav* info = nullptr;
    FetchRelationshipInfo(slot, other, info);
    if (!other)
        return {};
    // The job is looked up only once it has been learned; until then the person is shown with the
    // unknown text, even if unemployed.
    if (!info || !info->IsCareerKnown())
        return RelationshipUi("DEF_unknown");
    return GetJobTitle(GetPersonCareerManager(other));
}

std::u16string SMRelationshipTarget::OnGetRelatedTavMisc(unsigned int slot) const
{
    Neighbor* other = nullptr;
    InformationLearnedAboutTav* info = nullptr;
    FetchRelationshipInfo(slot, other, info);
    if (!other)
        return {};
    std::vector<const char*> notes;
    const bool male = other->IsMale();
    // At most one family note is added, and it says what the other person is to the selected one:
    // their father or mother if other is the parent, a son or daughter note if mpSelected is.
    // Unlike the two notes below, it does not depend on what has been learned.
    if (mpSelected && other->IsParentTo(mpSelected))
        notes.push_back(male ? "sm1_Relationship_Father" : "sm1_Relationship_Mother");
    else if (mpSelected && mpSelected->IsSiblingTo(other))
        notes.push_back(male ? "sm1_Relationship_Brother" : "sm1_Relationship_Sister");
    else if (mpSelected && mpSelected->IsParentTo(other))
        notes.push_back(male ? "sm1_Relationship_Garcon" : "sm1_Relationship_Fille");
    if (info && info->IsRichAndKnownToBeRich())
        notes.push_back("sm1_Relationship_Rich");
    if (info && info->IsPregnancyKnown())
        notes.push_back("sm1_Relationship_Pregnant");
    if (notes.empty())
        return RelationshipUi("sm1_RelationshipNone");
    std::u16string text;
    // The separator goes in front of every note but the first, so a known-rich father yields the
    // father text, ", " and the rich text.
    for (const char* note : notes)
        text += (text.empty() ? u"" : u", ") + RelationshipUi(note);
    return text;
}

std::u16string SMRelationshipTarget::OnGetTraitName(unsigned int slot, unsigned int line)
{
    Neighbor* other = nullptr;
    InformationLearnedAboutTav* info = nullptr;
    FetchRelationshipInfo(slot, other, info);
    if (!info || line >= info->GetLearnedTraits().size())
        return {};
    return FromGameText(
        Simulation::TraitManager::GetTraitName(static_cast<unsigned int>(info->GetLearnedTraits()[line])));
}

void SMRelationshipTarget::RefreshTraitIcon(unsigned int slot, unsigned int line)
{
    // mTraitIcons holds only kTraitLines names, so a larger line must not reach the index below.
    if (line >= kTraitLines)
        return;
    Neighbor* other = nullptr;
    InformationLearnedAboutTav* info = nullptr;
    FetchRelationshipInfo(slot, other, info);
    unsigned int icon = 0;
    if (info && line < info->GetLearnedTraits().size())
        icon = Simulation::TraitManager::GetTraitIcon(static_cast<unsigned int>(info->GetLearnedTraits()[line]));
    Install2DObject(mTraitIcons[static_cast<int>(line)], icon ? icon : get_blank_shader_id(), 0);
}

char* SMRelationshipTarget::GetVariable(const char* name)
{
    // A position on the shown page, unlike the ten-slot names.
    unsigned int position = 0;
    // Names that do not match fall through to the base class, which answers the grid's own
    // variables.
    if (ReadMovieIndex(name, "SM1_grid1Progress_", kItemsPerPage, position))
        return NewFloatAnswer(
            RelationshipUtil::GetSingleton().GetRelationshipProgress(GetXthRelatedTav(GetPageBufferId(position))));
    return SMGrid1Base::GetVariable(name);
}

std::u16string SMRelationshipTarget::GetText(const char* name)
{
    unsigned int slot = 0;
    if (ReadMovieIndex(name, "SM1_grid1RelationshipName_", kSlots, slot))
    {
        const Neighbor* other = GetXthRelatedTav(slot);
        return other ? GetTavMenuServices().GetFullName(other) : std::u16string();
    }
    if (ReadMovieIndex(name, "SM1_grid1RelationshipPartner_", kSlots, slot))
        return OnGetRelatedTavPartnerName(slot);
    if (ReadMovieIndex(name, "SM1_grid1RelationshipMisc_", kSlots, slot))
        return OnGetRelatedTavMisc(slot);
    if (ReadMovieIndex(name, "SM1_grid1RelationshipCareer_", kSlots, slot))
        return OnGetRelatedTavCareer(slot);
    for (unsigned int line = 0; line < kTraitLines; ++line)
        if (ReadMovieIndex(name, kTraitPrefixes[line], kSlots, slot))
        {
            // Asking for a trait's text also puts up its icon; no page refresh does this. The icon
            // therefore follows the slot the movie asked about last.
            RefreshTraitIcon(slot, line);
            return OnGetTraitName(slot, line);
        }
    return {};
}

unsigned short* SMRelationshipTarget::GetLocalizable(const char* name)
{
    // The grid's own texts are tried first, and GetText runs only if they give nothing. A name
    // neither knows is answered with empty text.
    std::u16string text = GetGridText(name);
    if (text.empty())
        text = GetText(name);
    return NewLocalizedAnswer(SubstituteUITags(text));
}

} // namespace UI

/*
 * Shows a snapshot of the selected tav's moodlets and answers the movie's reads about each slot.
 * OnLoad registers the names and InitGridData then copies the manager's list of pointers and
 * installs the pictures. Slot reads go through At, which turns an unused slot into null and so
 * into an empty answer. The list stays as loaded, but the hours left and the mood bar are asked
 * for at each read. Highlighting or selecting a moodlet moves the selection.
 */
#include "ui/screens/live/tavmenu/panels/SMMoodletsTarget.h"

#include "simulation/person/mood/Moodlet.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"
#include "ui/screens/system/support/UISimulatorSupport.h"

#include <algorithm>

namespace UI
{

using Simulation::Moodlets::MoodletInstance;

namespace
{

const char* const kMoodletReads[] = {"SM1_moodletsPercentage", "SM1_needsMoodletsMax", "SM1_tav_menu_moods_selected"};

std::u16string Text(const unsigned short* text)
{
    std::u16string out;
    for (const unsigned short* c = text; c && *c; ++c)
        out.push_back(*c);
    return out;
}

// The buffer starts zeroed and has ample room: the longest 32-bit value, -2147483648, takes 11
// characters and a terminator.
std::u16string Number(int value)
{
    unsigned short text[32] = {};
    UIObjectBase::makeNumberString(value, text, 32);
    return Text(text);
}

} // namespace

SMMoodletsTarget::SMMoodletsTarget()
{
    SetName("SMMoodletsTarget");
    BindCallbacks();
    UIObjectBaseInit();
    // The names are built once for all twelve slots. Their patterns must match the prefixes that
    // GetVariable, GetLocalizable and UpdateCurrentStatus parse, and the names must exist before
    // InstallNames walks them.
    const int count = static_cast<int>(kMaxMoodlets);
    mNameNames.GenerateString("SM1_moodsName_%s", count, 1);
    mDescriptionNames.GenerateString("SM1_moodsDescription_%s", count, 1);
    mTimeNames.GenerateString("SM1_moodletTime_%s", count, 1);
    mIconNames.GenerateString("tav_menu_moodlet%s", count, 1);
    mPointsNames.GenerateString("SM1_moodsPts_%s", count, 1);
    mStateNames.GenerateString("SM1_moodletsState_%s", count, 1);
}

SMMoodletsTarget::~SMMoodletsTarget()
{
    UIObjectBaseClean();
}

void SMMoodletsTarget::InstallNames(bool on)
{
    const auto variable = [&](const char* name) {
        on ? InstallGetVariableCommand(name) : UnInstallGetVariableCommand(name);
    };
    const auto text = [&](const char* name) {
        on ? InstallGetLocalizableCommand(name) : UnInstallGetLocalizableCommand(name);
    };
    for (const char* name : kMoodletReads)
        variable(name);
    // All twelve slots are registered however many moodlets the tav has, so the movie can ask
    // about an unused slot and get an empty answer. Icon names are missing here because pictures
    // go through Install2DObject.
    for (int i = 0; i < static_cast<int>(kMaxMoodlets); ++i)
    {
        variable(mStateNames[i]);
        text(mNameNames[i]);
        text(mDescriptionNames[i]);
        text(mTimeNames[i]);
        text(mPointsNames[i]);
    }
}

void SMMoodletsTarget::InstallCommands()
{
    InstallNames(true);
}

void SMMoodletsTarget::UnInstallCommands()
{
    InstallNames(false);
}

void SMMoodletsTarget::OnLoad()
{
    InstallCommands();
    InitGridData();
}

void SMMoodletsTarget::OnExit()
{
    UnInstallCommands();
    // Goes over all twelve icon names, not just the current count, so no slot depends on how many
    // moodlets were shown.
    for (int i = 0; i < static_cast<int>(kMaxMoodlets); ++i)
        UnInstall2DObject(mIconNames[i]);
}

void SMMoodletsTarget::InitGridData()
{
    mpRecord = GetTavMenuServices().GetSelectedRecord();
    // Cleared first, so a record without a moodlet manager shows nothing instead of the previous
    // list. The pointers are borrowed and never freed here.
    mMoodlets.clear();
    if (const Simulation::Moodlets::MoodletManager* manager = Simulation::Moodlets::GetMoodletManager(mpRecord))
        mMoodlets = manager->GetInstances();
    DisplayIcons();
}

void SMMoodletsTarget::DisplayIcons()
{
    for (unsigned int i = 0; i < GetCurrentMoodletsCount(); ++i)
    {
        const MoodletInstance* instance = At(i);
        // A moodlet without a definition still takes its slot, with shader 0.
        Install2DObject(mIconNames[static_cast<int>(i)], instance->mpDefinition ? instance->mpDefinition->Shader() : 0u,
                        0);
    }
}

unsigned int SMMoodletsTarget::GetCurrentMoodletsCount() const
{
    // Caps the list at the panel's slots: with 15 moodlets the first 12 in the manager's order are
    // shown and the count reads 12.
    return static_cast<unsigned int>(std::min<std::size_t>(mMoodlets.size(), kMaxMoodlets));
}

// The one bounds check for slot reads: null at or past the capped count, even if the list itself
// is longer.
const MoodletInstance* SMMoodletsTarget::At(unsigned int index) const
{
    return index < GetCurrentMoodletsCount() ? mMoodlets[index] : nullptr;
}

std::u16string SMMoodletsTarget::GetMoodletTime(unsigned int index) const
{
    const MoodletInstance* instance = At(index);
    const Simulation::Moodlets::MoodletManager* manager = Simulation::Moodlets::GetMoodletManager(mpRecord);
    if (!instance || !manager)
        return {};
    // Asked from the manager at each read, so the hours move on while the list stays as loaded. A
    // moodlet with no hours left shows no time.
    const int hours = manager->GetExactTimeLeft(instance);
    if (hours <= 0)
        return {};
    // The hour text is joined directly to the number, without a space, unlike the points below.
    std::u16string text = Number(hours);
    // German puts no word after the hours.
    if (GetTavMenuServices().GetCurrentLanguage() != kGermanLanguage)
        text += GetTavMenuServices().GetUIString("SM1_Hour");
    return text;
}

std::u16string SMMoodletsTarget::GetMoodletPoints(unsigned int index) const
{
    const MoodletInstance* instance = At(index);
    if (!instance)
        return {};
    return Number(instance->mEffectValue) + u" " + GetTavMenuServices().GetUIString("HLM_points");
}

void SMMoodletsTarget::UpdateCurrentStatus(const char* name)
{
    // Parsed into a local, so a name that is not a moodlet's leaves the selection as it was.
    unsigned int index = 0;
    if (ReadMovieIndex(name, "tav_menu_moods_", kMaxMoodlets, index))
        mSelected = index;
}

char* SMMoodletsTarget::GetVariable(const char* name)
{
    unsigned int i = 0;
    if (varcmp(name, "SM1_moodletsPercentage"))
        return NewFloatAnswer(UISimulatorSupport::GetMoodFlashValue(mpRecord));
    if (varcmp(name, "SM1_needsMoodletsMax"))
        return NewNumberAnswer(GetCurrentMoodletsCount());
    if (varcmp(name, "SM1_tav_menu_moods_selected"))
        return NewNumberAnswer(mSelected);
    if (ReadMovieIndex(name, "SM1_moodletsState_", kMaxMoodlets, i))
    {
        // Three answers are possible: positive, negative, or an empty string for an unused slot.
        const MoodletInstance* instance = At(i);
        return NewMovieAnswer(!instance ? "" : instance->IsPositive() ? "positive" : "negative");
    }
    return NewMovieAnswer("");
}

unsigned short* SMMoodletsTarget::GetLocalizable(const char* name)
{
    unsigned int i = 0;
    // Stays empty for an unknown name or an unused slot, and an answer is still returned. A
    // moodlet without a definition has no name or description here, but can still show its time
    // and points.
    std::u16string text;
    if (ReadMovieIndex(name, "SM1_moodsName_", kMaxMoodlets, i))
    {
        if (const MoodletInstance* instance = At(i); instance && instance->mpDefinition)
            text = Text(instance->mpDefinition->MoodletName());
    }
    else if (ReadMovieIndex(name, "SM1_moodsDescription_", kMaxMoodlets, i))
    {
        if (const MoodletInstance* instance = At(i); instance && instance->mpDefinition)
            text = Text(instance->mpDefinition->Description());
    }
    else if (ReadMovieIndex(name, "SM1_moodletTime_", kMaxMoodlets, i))
        text = GetMoodletTime(i);
    else if (ReadMovieIndex(name, "SM1_moodsPts_", kMaxMoodlets, i))
        text = GetMoodletPoints(i);
    return NewLocalizedAnswer(text);
}

} // namespace UI

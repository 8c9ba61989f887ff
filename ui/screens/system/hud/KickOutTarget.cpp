/*
 * Lets the player mark adults of the selected household and removes the marked ones on
 * confirmation. The constructor gathers the candidates once into mMembers, and a member's index
 * there is also its slot number in the movie's names and icons. The movie's messages come in
 * through SetVariable, become a level and an index in UpdateFromFlash, and then toggle a mark, ask
 * for confirmation or cancel. Marks live only in mMembers until OnConfirmAnswer hears a yes;
 * nothing in the household changes before that. Both ways out pass through Leave, which records a
 * result code.
 */
#include "ui/screens/system/hud/KickOutTarget.h"

#include "foundation/text/ELocString.h"
#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIQDTarget.h"
#include "ui/screens/system/hud/HUDServices.h"
#include "ui/screens/system/support/MovieAnswers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace UI
{

namespace
{

constexpr const char* kKickOutSetNames[] = {"qlm7_kickout_ready", "KO1_Highlight", "KO1_Choice", "KO1_mouseOver",
                                            "KO1_mouseOut"};
constexpr const char* kKickOutGetNames[] = {"KO1_exists", "KO1_tavNum", "KO1_kickout_selected"};

} // namespace

KickOutTarget::KickOutTarget()
{
    BindCallbacks();
    SetName("KickOutTarget");
    UIObjectBaseInit();
    InstallUpdate(kUpdatePriority);
    // The list is gathered before the screen is loaded, so that the movie's first questions about
    // counts and names find it filled.
    BuildMemberList();
    for (const char* name : kKickOutSetNames)
        InstallSetVariableCommand(name);
    for (const char* name : kKickOutGetNames)
        InstallGetVariableCommand(name);
    for (int i = 0; i < kMaxMembers; ++i)
    {
        InstallGetVariableCommand(mIsOut[i]);
        InstallGetLocalizableCommand(mActionTitles[i]);
        InstallGetLocalizableCommand(mNames[i]);
    }
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
    UITakeControl(kControlAllPaused);
}

KickOutTarget::~KickOutTarget()
{
    UIReleaseControl();
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    UIObjectBaseClean();
    mMembers.clear();
}

void KickOutTarget::BuildMemberList()
{
    HUDServices& game = GetHUDServices();
    const Neighbor* selected = game.GetSelectedRecord();
    mpFamily = game.GetSelectedFamily();
    const Neighborhood* town = GetNeighborhood();
    // Without a selected adult, a household or a town the list stays empty, and the screen still
    // opens with a count of 0.
    if (!selected || !mpFamily || !town || !selected->IsYoungAdultOrAbove())
        return;
    const int count = mpFamily->CountMembers();
    // The limit counts accepted members, not indices: in a household of eight whose first three
    // are passed over, the scan still reaches the last five.
    for (int i = 0; i < count && GetMemberCount() < kMaxMembers; ++i)
    {
        const FamilyMember* member = mpFamily->GetIndexedMember(i);
        const Neighbor* record = member ? town->FindNeighborByGUID(member->guid) : nullptr;
        if (!record || record == selected || !record->IsYoungAdultOrAbove())
            continue;
        auto data = std::make_shared<stKOTavData>();
        data->neighbor = record;
        mMembers.push_back(std::move(data));
    }
}

void KickOutTarget::RefreshList()
{
    // Both columns are blanked first because a toggled member changes sides: when member 1 is
    // marked its icon goes to mRight[1], and mLeft[1] would otherwise keep the old one.
    for (int i = 0; i < kMaxMembers; ++i)
    {
        Install2DObject(mLeft[i], get_blank_shader_id(), 0);
        Install2DObject(mRight[i], get_blank_shader_id(), 0);
    }
    for (int i = 0; i < GetMemberCount(); ++i)
    {
        const stKOTavData& member = *mMembers[static_cast<std::size_t>(i)];
        InstallNPCIcon(member.kickedOut ? mRight[i] : mLeft[i], member.neighbor);
    }
    VurViewer_CallFunction("Engine_updateTavList_Flash", nullptr, kMoviePath, 0, nullptr);
}

// Reads one digit only, which is enough for kMaxMembers of 5: KO1_isOut_3 gives 3, and KO1_isOut_
// gives -1. The digit is looked at only after the prefix has matched, so a shorter name is not
// read past its end.
int KickOutTarget::IndexAfter(const char* name, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0 || name[length] < '0' || name[length] > '9')
        return -1;
    return name[length] - '0';
}

void KickOutTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    if (varcmp(name, "qlm7_kickout_ready"))
    {
        SetFlashReady(kScreen);
        RefreshList();
    }
    else if (varcmp(name, "KO1_Highlight"))
        OnHighlight(value);
    else if (varcmp(name, "KO1_Choice"))
        OnButtonSelect(value);
    else if (varcmp(name, "KO1_mouseOver"))
        OnMouseOver(value);
    else if (varcmp(name, "KO1_mouseOut"))
        OnMouseOut();
}

// A bare negative number such as -1 means cancel. Otherwise kickout_2 selects member 2, while
// kickout_5 is the done button, because 5 is the first index that is no member slot. A name that
// fits neither form leaves the level and index as they were.
void KickOutTarget::UpdateFromFlash(const char* name)
{
    if (!name)
        return;
    char* end = nullptr;
    const long number = std::strtol(name, &end, 10);
    if (end != name && *end == 0 && number < 0)
    {
        mCurrentLevel = kLevelCancel;
        mCurrentIndex = static_cast<int>(number);
        return;
    }
    constexpr const char* kPrefix = "kickout_";
    const std::size_t length = std::strlen(kPrefix);
    if (std::strncmp(name, kPrefix, length) != 0)
        return;
    const char* digits = name + length;
    const long index = std::strtol(digits, &end, 10);
    if (end == digits || index < 0)
        return;
    mCurrentIndex = static_cast<int>(index);
    mCurrentLevel = index < kMaxMembers ? kLevelMember : kLevelDone;
}

void KickOutTarget::OnHighlight(const char* name)
{
    UpdateFromFlash(name);
    // Highlighting done or cancel leaves mSelected on the last member.
    if (mCurrentLevel == kLevelMember)
        mSelected = mCurrentIndex;
}

void KickOutTarget::OnButtonSelect(const char* name)
{
    MouseEventBase::OnButtonSelect(name);
    switch (mCurrentLevel)
    {
    case kLevelMember:
        // The toggle acts on mSelected, which OnHighlight sets, and not on mCurrentIndex. The
        // bound matters because the movie can name a slot from 0 to 4 even when fewer members were
        // found.
        if (mSelected >= 0 && mSelected < GetMemberCount())
        {
            stKOTavData& member = *mMembers[static_cast<std::size_t>(mSelected)];
            member.kickedOut = !member.kickedOut;
            RefreshList();
        }
        break;
    case kLevelDone:
        GetHUDServices().ShowYesNoWindow(
            "KickOut_Confirm",
            makeFunctor(static_cast<CBFunctor1<int>*>(nullptr), *this, &KickOutTarget::OnConfirmAnswer), kScreen);
        break;
    case kLevelCancel:
        Leave(0);
        break;
    default:
        break;
    }
}

void KickOutTarget::OnConfirmAnswer(int answer)
{
    // Answer 1 is "no": the screen stays as it is.
    if (answer != 0)
        return;
    HUDServices& game = GetHUDServices();
    Neighborhood* town = GetNeighborhood();
    int removed = 0;
    // The loop walks the screen's own list, so taking members out of the household does not
    // disturb it.
    for (const std::shared_ptr<stKOTavData>& member : mMembers)
    {
        if (!member->kickedOut || !mpFamily)
            continue;
        Neighbor* record = const_cast<Neighbor*>(member->neighbor);
        mpFamily->RemoveMember(record->GetGUID());
        ++removed;
        // Only a member in the world goes from the town; one away keeps its
        // record, so that it lives on elsewhere.
        if (record->GetPerson())
        {
            // The despawn comes first because it needs the ID, which is read from the record that
            // DeleteCharacter is about to take away.
            game.DespawnTav(record->GetID());
            if (town)
                town->DeleteCharacter(record);
        }
    }
    // A yes with nobody marked reports 0, the same code as cancel.
    Leave(removed > 0 ? 1 : 0);
}

void KickOutTarget::Leave(int code)
{
    GetHUDServices().SetDialogReturnCode(code);
    RequestExit();
}

// An unknown name gets an empty answer, since number starts empty; an isOut question about an
// unfilled slot gets 0.
char* KickOutTarget::GetVariable(const char* name)
{
    char number[16] = "";
    if (!name)
        return NewMovieAnswer("");
    if (varcmp(name, "KO1_exists"))
        return NewMovieAnswer("loaded");
    if (varcmp(name, "KO1_tavNum"))
        Snprintf(number, sizeof number, "%d", GetMemberCount());
    else if (varcmp(name, "KO1_kickout_selected"))
        Snprintf(number, sizeof number, "%d", mSelected);
    else if (const int i = IndexAfter(name, "KO1_isOut_"); i >= 0)
    {
        const stKOTavData* member = GetMember(i);
        Snprintf(number, sizeof number, "%d", member && member->kickedOut ? 1 : 0);
    }
    return NewMovieAnswer(number);
}

unsigned short* KickOutTarget::GetLocalizable(const char* name)
{
    auto* scratch = static_cast<unsigned short*>(TavsVurMalloc(kScratchUnits * 2));
    scratch[0] = 0;
    int n = 0;
    if (name)
    {
        if (const int i = IndexAfter(name, "KO1_actionTitle_"); i >= 0)
        {
            const stKOTavData* member = GetMember(i);
            const ELocString text =
                _globals.GetNewUIString(member && member->kickedOut ? "KO1_keep" : "KO1_kickout", true);
            for (const unsigned short* c = text.c_str(); c && *c && n + 1 < kScratchUnits; ++c)
                scratch[n++] = *c;
        }
        else if (const int j = IndexAfter(name, "KO1_tavName_"); j >= 0)
        {
            const stKOTavData* member = GetMember(j);
            const ObjSelector* selector = member ? member->neighbor->GetSelector() : nullptr;
            if (selector)
                for (char16_t c : selector->GetUserFullName())
                    if (n + 1 < kScratchUnits)
                        scratch[n++] = static_cast<unsigned short>(c);
        }
    }
    scratch[n] = 0;
    UIQDTarget::UIQDSubstitutionStrings(scratch, kScratchUnits, nullptr, nullptr);
    scratch[kTextUnits - 1] = 0;
    // The answer goes back to the caller, while the scratch is done with and returned to the heap
    // here.
    unsigned short* answer = NewExactTextAnswer(scratch);
    TavsVurFreeFunc(scratch);
    return answer;
}

} // namespace UI

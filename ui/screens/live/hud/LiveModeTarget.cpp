#include "ui/screens/live/hud/LiveModeTarget.h"

#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/audio/UIAUDIO.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/host/VurAuxPCEorGL.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/system/support/UISimulatorSupport.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace UI
{

namespace
{

LiveModeTarget::Services sHudGameServices;
LiveModeTarget::Services* sHudServices = &sHudGameServices;

Neighbor* SelectedRecord()
{
    cXPerson* person = _globals.GetSelectedPerson();
    return person ? person->GetNeighbor() : nullptr;
}

char* NewHudAnswer(const char* text)
{
    char* answer = static_cast<char*>(TavsVurMalloc(32));
    std::memset(answer, 0, 32);
    std::memcpy(answer, text, std::min<std::size_t>(std::strlen(text), 31));
    return answer;
}

const char* Flag(bool on)
{
    return on ? "1" : "0";
}

} // namespace

LiveModeTarget::Services::~Services() = default;

bool LiveModeTarget::Services::HasSimulator()
{
    return GetSimulator() != nullptr;
}

bool LiveModeTarget::Services::HasSelectedRecord()
{
    return SelectedRecord() != nullptr;
}

int LiveModeTarget::Services::GetMood()
{
    const Neighbor* record = SelectedRecord();
    const Simulation::Mood::MoodManager* mood = record ? Simulation::Mood::GetMoodManager(record) : nullptr;
    return mood ? mood->GetMoodValue() : 0;
}

bool LiveModeTarget::Services::IsSelectedGhost()
{
    const Neighbor* record = SelectedRecord();
    return record && record->IsGhost();
}

bool LiveModeTarget::Services::GetFunds(int& funds)
{
    const Neighbor* record = SelectedRecord();
    const Family* family = record ? record->GetFamily() : nullptr;
    if (!family)
        return false;
    funds = family->GetFunds();
    return true;
}

float LiveModeTarget::Services::GetLifetimeHappiness()
{
    const Neighbor* record = SelectedRecord();
    return record ? record->GetLifetimeHappinessScore() : 0.0f;
}

bool LiveModeTarget::Services::IsFastForwardEnabled()
{
    const cSimulator* simulator = GetSimulator();
    return simulator && simulator->IsFastForwardEnable();
}

bool LiveModeTarget::Services::CanTriggerPieMenu()
{
    InGameArbiter* arbiter = InGameArbiter::Existing();
    return arbiter && arbiter->CanDoAction(InGameArbiter::eIGT_PieMenuTrigger);
}

GameTime LiveModeTarget::Services::Now()
{
    return GameTime::Now();
}

void LiveModeTarget::Services::PlaySound(const char* name)
{
    UISimulatorSupport::play_sound(EResourceManager::CalcId(name, true));
}

unsigned int LiveModeTarget::Services::GetPictureId(const char* name)
{
    return EResourceManager::CalcId(name, true);
}

void LiveModeTarget::SetServices(Services* services)
{
    sHudServices = services ? services : &sHudGameServices;
}

LiveModeTarget::LiveModeTarget()
{
    BindCallbacks();
    SetName("LiveModeTarget");
    UIObjectBaseInit();
    mLastRefresh = sHudServices->Now();
    for (const char* name : {"HLM_exists", "HLM_moneyUpdate", "HLM_pointsUpdate", "HLM_wishNum"})
        InstallGetVariableCommand(name);
    for (const char* name : {"qlm7_hud_live_mode_ready", "HLM_Choice", "HLM_addWish", "HLM_deleteWish",
                             "HLM_superMoodValue", "HLM_textureWish", "HLM_outroFinished", "HLM_introFinished",
                             "HLM_mouseOver", "HLM_mouseOut", "HLM_canDeleteWish"})
        InstallSetVariableCommand(name);
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
}

LiveModeTarget::~LiveModeTarget()
{
    mMoodlets.Clear();
    mCurrent.Clear();
    mPending.Clear();
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    UIObjectBaseClean();
}

void LiveModeTarget::Call(const char* function, std::initializer_list<const char*> arguments)
{
    const std::vector<const char*> list(arguments);
    VurViewer_CallFunction(function, nullptr, kMoviePath, static_cast<int>(list.size()), list.data());
}

void LiveModeTarget::CallSlot(const char* function, int slot, const char* value)
{
    char number[16];
    Snprintf(number, sizeof number, "%d", slot);
    Call(function, {number, value});
}

// ---------------------------------------------------------------------------
// The managers' side

bool LiveModeTarget::AddMoodlet(unsigned int id, unsigned int icon, int value, unsigned int hours,
                                const unsigned short* name, bool positive)
{
    auto* node = new MoodletNode(id, icon, value, hours, name, positive);
    if (!mMoodlets.Add(node))
    {
        delete node;
        return false;
    }
    mSortCountdown = kMoodletSortSeconds;
    mFlags |= kMoodletsChanged;
    return true;
}

bool LiveModeTarget::DeleteMoodlet(unsigned int id)
{
    mFlags |= kMoodletsChanged;
    return mMoodlets.Delete(id);
}

bool LiveModeTarget::UpdateMoodlet(unsigned int id, unsigned int hours)
{
    const MoodletList::iterator found = mMoodlets.FindMoodlet(id);
    if (found == mMoodlets.End() || (*found)->GetTime() == hours)
        return false;
    (*found)->SetTime(hours);
    if (hours > 0)
    {
        char text[16];
        Snprintf(text, sizeof text, "%u", hours);
        CallSlot("Engine_setMoodletsTime_Flash", static_cast<int>(found - mMoodlets.Begin()), text);
    }
    return true;
}

void LiveModeTarget::ClearAllMoodlets()
{
    mMoodlets.Clear();
    mFlags |= kMoodletsChanged;
}

bool LiveModeTarget::AddPendingWish(const Wishes::NodeIdentifier& identifier, unsigned int icon, unsigned int points,
                                    const BString2& text)
{
    auto* node = new WishNode(identifier, icon, points, text);
    if (!mPending.Add2Front(node))
    {
        delete node;
        return false;
    }
    mFlags |= kPendingChanged | kNewPending;
    mDescriptionCountdown = kWishDescriptionSeconds;
    return true;
}

bool LiveModeTarget::DeletePendingWish(const Wishes::NodeIdentifier& identifier)
{
    mFlags |= kPendingChanged;
    return mPending.Delete(identifier);
}

bool LiveModeTarget::AddToCurrentWishList(WishNode* node, bool notify)
{
    if (!mCurrent.Add2Back(node))
        return false;
    if (notify)
        mFlags |= kPendingChanged | kCurrentChanged;
    return true;
}

void LiveModeTarget::ClearAllWishes()
{
    mPending.Clear();
    mCurrent.Clear();
    mFlags |= kPendingChanged;
}

void LiveModeTarget::NotifySimulatorSpeedChanged(int state)
{
    if (state == 1 && !sHudServices->IsFastForwardEnabled())
        state = 0;
    state = std::clamp(state, 0, 2);
    char text[4];
    Snprintf(text, sizeof text, "%d", state);
    Call("Engine_setSpeed_Flash", {text});
}

void LiveModeTarget::RefreshTime(const char* text)
{
    Call("Engine_setTime_Flash", {text ? text : ""});
}

void LiveModeTarget::ResetAndRefresh()
{
    ClearAllMoodlets();
    ClearAllWishes();
    FirstUpdate();
}

void LiveModeTarget::FirstUpdate()
{
    RefreshFamilyFund(false);
    RefreshLTHappinessScore(false);
}

std::string LiveModeTarget::MoneyText(int amount) const
{
    unsigned short wide[32] = {};
    makeMoneyString(amount, wide, 32, false);
    char text[96] = {};
    UCS2ToUTF8(wide, -1, text, sizeof text);
    return text;
}

void LiveModeTarget::RefreshFamilyFund(bool notify)
{
    int funds = 0;
    if (!sHudServices->HasSelectedRecord() || !sHudServices->GetFunds(funds))
        return;
    if (notify)
    {
        mLastFundsChange = funds - mLastFunds;
        if (mLastFundsChange > 0)
        {
            Call("Engine_setMoneyWin_Flash");
            sHudServices->PlaySound("UI_SELL");
        }
        else if (mLastFundsChange < 0)
        {
            Call("Engine_setMoneyLoss_Flash");
            sHudServices->PlaySound("UI_BUY");
        }
    }
    mLastFunds = funds;
    Call("Engine_setMoney_Flash", {MoneyText(funds).c_str()});
}

void LiveModeTarget::RefreshLTHappinessScore(bool notify)
{
    if (!sHudServices->HasSelectedRecord())
        return;
    const int score = static_cast<int>(sHudServices->GetLifetimeHappiness());
    if (notify)
    {
        mLastScoreChange = score - mLastScore;
        if (mLastScoreChange > kHappinessWinPoints)
            Call("Engine_setHapinessWin_Flash");
    }
    mLastScore = score;
    Call("Engine_setPoints_Flash", {MoneyText(score).c_str()});
}

// ---------------------------------------------------------------------------
// The refresh

void LiveModeTarget::Refresh(bool force)
{
    if (!sHudServices->HasSimulator() || !IsFlashReady())
        return;
    const GameTime now = sHudServices->Now();
    const int elapsed = mLastRefresh.GetDeltaSeconds(now);
    RefreshMoodBar(force);
    RefreshMoodlets(elapsed);
    RefreshPendingWishes(elapsed);
    RefreshCurrentWishes();
    RefreshPieMenuTriggers();
    mLastRefresh = now;
}

void LiveModeTarget::RefreshMoodBar(bool force)
{
    if (!sHudServices->HasSelectedRecord())
        return;
    const int mood = sHudServices->GetMood();
    if (!force && mood == mLastMood)
        return;
    char text[16];
    Snprintf(text, sizeof text, "%0.2f", UISimulatorSupport::GetMoodFlashValue(mood, mSuperMoodStart));
    Call("Engine_setMoodBar_Flash", {text});
    if (mood > kSuperBarStart && mLastMood <= kSuperBarStart)
        Call("Engine_setMoodBarExtra_Flash");
    else if (mood <= kSuperBarStart && mLastMood > kSuperBarStart)
        Call("Engine_resetMoodBarExtra_Flash");
    mLastMood = mood;
}

void LiveModeTarget::RefreshMoodlets(int elapsed)
{
    if (!mMoodlets.IsSorted() && mSortCountdown < 0)
    {
        mMoodlets.Sort();
        mFlags |= kMoodletsChanged;
    }
    if (mFlags & kMoodletsChanged)
    {
        mFlags &= ~kMoodletsChanged;
        const int n = std::min(mMoodlets.Size(), kSlots);
        ShowActiveMoodlets(n);
        HideInactiveMoodlets(n);
    }
    mSortCountdown -= elapsed;
}

void LiveModeTarget::ShowActiveMoodlets(int n)
{
    for (int slot = 0; slot < n; ++slot)
    {
        const MoodletNode* node = mMoodlets.GetNthMoodlet(slot);
        char name[16];
        Snprintf(name, sizeof name, "HLM_mood%d", slot);
        Install2DObject(name, node->GetIcon(), 0);
        CallSlot("Engine_setMoodletsState_Flash", slot, node->IsPositive() ? "0" : "1");
        CallSlot("Engine_showMoodletsTime_Flash", slot, Flag(node->GetTime() > 0));
        if (node->GetTime() > 0)
        {
            char hours[16];
            Snprintf(hours, sizeof hours, "%u", node->GetTime());
            CallSlot("Engine_setMoodletsTime_Flash", slot, hours);
        }
        CallSlot("Engine_setMoodletsVisibility_Flash", slot, "1");
    }
}

void LiveModeTarget::HideInactiveMoodlets(int n)
{
    for (int slot = n; slot < kSlots; ++slot)
    {
        char name[16];
        Snprintf(name, sizeof name, "HLM_mood%d", slot);
        Install2DObject(name, get_blank_shader_id(), 0);
        CallSlot("Engine_setMoodletsVisibility_Flash", slot, "0");
    }
}

void LiveModeTarget::SetPendingPicture(unsigned int picture)
{
    mPendingPicture = picture;
    Install2DObject("HLM_pendingWish", picture, 0);
}

void LiveModeTarget::RefreshPendingWishes(int elapsed)
{
    if (mFlags & kPendingChanged)
    {
        mFlags &= ~kPendingChanged;
        mRotationCountdown = kWishRotationSeconds;
        if (const WishNode* shown = mPending.GetCurrent())
            SetPendingPicture(shown->GetIcon());
        const bool visible = !mPending.Empty() && !sHudServices->IsSelectedGhost();
        Call("Engine_setPendingWishVisibility_Flash", {Flag(visible)});
        if ((mFlags & kNewPending) && visible)
        {
            sHudServices->PlaySound(mPending.Size() == 1 ? "UI_WISH_BUBBLE" : "UI_WISH_NEW");
            Call("Engine_setPendingWishDescriptionVisibility_Flash", {"1"});
        }
        else if (!visible)
            Call("Engine_setPendingWishDescriptionVisibility_Flash", {"0"});
    }
    if ((mFlags & kNewPending) && mDescriptionCountdown < 0)
    {
        Call("Engine_setPendingWishDescriptionVisibility_Flash", {"0"});
        mFlags &= ~kNewPending;
    }
    if (mPending.Size() > 1)
    {
        if (mRotationCountdown >= 0 && mRotationCountdown < kWishHintSeconds)
            SetPendingPicture(sHudServices->GetPictureId("W_DPAD"));
        else if (mRotationCountdown < 0)
        {
            mPending.Next();
            mFlags |= kPendingChanged;
        }
    }
    if (!(mFlags & kPointerOver))
    {
        mRotationCountdown -= elapsed;
        mDescriptionCountdown -= elapsed;
    }
}

void LiveModeTarget::RefreshCurrentWishes()
{
    if (mFlags & kCurrentChanged)
    {
        sHudServices->PlaySound("UI_WISH_COMFIRM");
        mFlags &= ~kCurrentChanged;
        const int n = std::min(mCurrent.Size(), kSlots);
        for (int slot = 0; slot < kSlots; ++slot)
        {
            char name[16];
            Snprintf(name, sizeof name, "HLM_wish%d", slot);
            const WishNode* node = slot < n ? mCurrent.GetNthWish(slot) : nullptr;
            Install2DObject(name, node ? node->GetIcon() : get_blank_shader_id(), 0);
            CallSlot("Engine_setCurrentWishVisibility_Flash", slot, Flag(node != nullptr));
        }
    }
    if (mFlags & kCurrentReordered)
    {
        sHudServices->PlaySound("UI_WISH_DELETE");
        mFlags &= ~kCurrentReordered;
        Call("Engine_refreshWishes");
    }
    if ((mFlags & (kWishesLocked | kAccepting | kDeleting)) || mCurrent.Empty())
        return;
    for (int slot = 0; slot < mCurrent.Size(); ++slot)
    {
        const WishNode* node = mCurrent.GetNthWish(slot);
        if (!node->IsMarkedToDelete())
            continue;
        const unsigned int status = node->GetDeleteStatus();
        CallSlot("Engine_deleteWish_Flash", slot, status == 0 ? "0" : "2");
        mCurrent.DeleteAt(slot);
        break;
    }
}

void LiveModeTarget::RefreshPieMenuTriggers()
{
    const bool can = sHudServices->CanTriggerPieMenu();
    if (can == ((mFlags & kTriggersEnabled) != 0))
        return;
    if (can)
        mFlags |= kTriggersEnabled;
    else
        mFlags &= ~kTriggersEnabled;
    Call("Engine_setPhoneEnable_Flash", {Flag(can)});
    Call("Engine_setTavBustEnable_Flash", {Flag(can)});
}

// ---------------------------------------------------------------------------
// The movie

void LiveModeTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    if (varcmp(name, "qlm7_hud_live_mode_ready"))
    {
        SetFlashReady(kScreen);
        FirstUpdate();
    }
    else if (varcmp(name, "HLM_mouseOver"))
        mFlags |= kPointerOver;
    else if (varcmp(name, "HLM_mouseOut"))
        mFlags &= ~kPointerOver;
    else if (varcmp(name, "HLM_canDeleteWish"))
    {
        const bool locked = value && std::strcmp(value, "0") == 0;
        if (locked)
            mFlags |= kWishesLocked;
        else
            mFlags &= ~kWishesLocked;
    }
}

char* LiveModeTarget::GetVariable(const char* name)
{
    if (name && varcmp(name, "HLM_exists"))
        return NewHudAnswer("loaded");
    if (name && varcmp(name, "HLM_wishNum"))
    {
        char text[16];
        Snprintf(text, sizeof text, "%d", mCurrent.Size());
        return NewHudAnswer(text);
    }
    return NewHudAnswer("");
}

} // namespace UI

/*
 * Queues text notifications and shows them a few at a time in the movie. AddToQueue prepares the
 * text, and Refresh moves elements from mQueue to mDisplayed and takes expired ones out again, at
 * most one change per call. mDisplayed runs from oldest to newest and has to match the movie's own
 * list, since indices are exchanged with it. Each change sets an animation flag that the movie's
 * added or deleted message clears, and no further change starts until then. Pause state, frame
 * time and sound come through a replaceable Services object.
 */
#include "ui/screens/system/hud/TNSTarget.h"

#include "engine/core/EEngine.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/tree/cSimulator.h"
#include "ui/core/audio/UIAUDIO.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIQDTarget.h"
#include "ui/screens/system/support/MovieAnswers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace UI
{

namespace
{

constexpr int kStackScratchUnits = 8192 / 2;

TNSTarget::Services sStackGameServices;
TNSTarget::Services* sStackServices = &sStackGameServices;

std::shared_ptr<TNSTarget> sStack;

// A null source gives an empty text, and a long one is cut at capacity - 1 units.
void CopyCut(unsigned short* to, const unsigned short* from, int capacity)
{
    int n = 0;
    for (; from && n + 1 < capacity && from[n]; ++n)
        to[n] = from[n];
    to[n] = 0;
}

} // namespace

// A lower number is more urgent, as HasHigherPriorityMessageInQueue compares them with less-than.
// Types 0 to 4 come first and whatever fits no range comes last, as 3.
int GetTNSFlashType(int type)
{
    if (type >= 0 && type <= 4)
        return 0;
    if (type >= kTNSFirstTutorial && type <= kTNSLastTutorial)
        return 1;
    if (type >= kTNSSkillLevelUp && type <= kTNSWorkRelatedEvent)
        return 2;
    return 3;
}

bool TNSTarget::Services::IsSimulationPaused()
{
    const cSimulator* simulator = GetSimulator();
    return simulator && simulator->IsPaused();
}

float TNSTarget::Services::FrameSeconds()
{
    return _dt;
}

void TNSTarget::Services::PlaySound(const char* name)
{
    if (UIAUDIO* audio = UIAUDIO::Existing())
        audio->PlaySound(EResourceManager::CalcId(name, true));
}

// Null restores the game's own services, so sStackServices is never null. The object passed in is
// not owned and has to stay alive while it is set.
void TNSTarget::SetServices(Services* services)
{
    sStackServices = services ? services : &sStackGameServices;
}

TNSTarget::TNSTarget()
{
    BindCallbacks();
    SetName("TNSTarget");
    UIObjectBaseInit();
    for (const char* name : {"qlm7_text_notification_system_ready", "TNS_numMessageToDelete", "TNS_messageAdded",
                             "TNS_messageDeleted", "TNS_mouseOver", "TNS_mouseOut"})
        InstallSetVariableCommand(name);
    InstallGetVariableCommand("TNS_exists");
    InstallGetVariableCommand("TNS_numMessageMax");
    InstallGetLocalizableCommand("TNS_title");
    for (int i = 0; i < mContentNames.GetCount(); ++i)
        InstallGetLocalizableCommand(mContentNames[i]);
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
}

TNSTarget::~TNSTarget()
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    UIObjectBaseClean();
    UIReleaseControl();
}

void TNSTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    if (varcmp(name, "qlm7_text_notification_system_ready"))
    {
        SetFlashReady(kScreen);
        VurViewer_CallFunction("Engine_Init_Flash", nullptr, kMoviePath, 0, nullptr);
    }
    else if (varcmp(name, "TNS_numMessageToDelete"))
        RemoveMessageFromFlash(value ? std::atoi(value) : 0);
    else if (varcmp(name, "TNS_messageAdded"))
        mFlags.Clear(kAddAnimation);
    else if (varcmp(name, "TNS_messageDeleted"))
        mFlags.Clear(kRemoveAnimation);
    else if (varcmp(name, "TNS_mouseOver"))
        UITakeControl(kControlAllPaused);
    else if (varcmp(name, "TNS_mouseOut"))
        UIReleaseControl();
}

char* TNSTarget::GetVariable(const char* name)
{
    if (name && varcmp(name, "TNS_exists"))
        return NewMovieAnswer("loaded");
    // The movie's slot count has to agree with kDisplaySlots, by which AddMessageToFlash trims
    // mDisplayed.
    if (name && varcmp(name, "TNS_numMessageMax"))
        return NewMovieAnswer("2");
    return NewMovieAnswer("");
}

unsigned short* TNSTarget::GetLocalizable(const char* name)
{
    auto* scratch = static_cast<unsigned short*>(TavsVurMalloc(kStackScratchUnits * 2));
    scratch[0] = 0;
    if (name && varcmp(name, "TNS_title"))
    {
        if (!mDisplayed.empty())
        {
            const char* key = GetTNSTitleKey(mDisplayed.back()->params.type);
            CopyCut(scratch, _globals.GetNewUIString(key, true, nullptr).c_str(), kStackScratchUnits);
        }
    }
    else
    {
        for (int i = 0; name && i < mContentNames.GetCount(); ++i)
            if (varcmp(name, mContentNames[i]) && static_cast<std::size_t>(i) < mDisplayed.size())
                CopyCut(scratch, mDisplayed[static_cast<std::size_t>(i)]->message, kStackScratchUnits);
    }
    UIQDTarget::UIQDSubstitutionStrings(scratch, kStackScratchUnits, nullptr, nullptr);
    // The movie's text fields take at most 4095 characters.
    scratch[TNSQueueElement::kMessageUnits - 1] = 0;
    unsigned short* answer = NewExactTextAnswer(scratch);
    TavsVurFreeFunc(scratch);
    return answer;
}

void TNSTarget::AddToQueue(const stTNSParams& params)
{
    auto element = std::make_shared<TNSQueueElement>();
    element->params = params;
    element->flashType = GetTNSFlashType(params.type);
    // params.text.text wins over params.message when both are set. The text is copied and its
    // substitutions made now, so it shows the values from the time of queueing, not of display.
    const unsigned short* text = params.text.text ? params.text.text : params.message;
    CopyCut(element->message, text, TNSQueueElement::kMessageUnits);
    UIQDTarget::UIQDSubstitutionStrings(element->message, TNSQueueElement::kMessageUnits, nullptr, nullptr);
    element->created = GameTime::Now();
    mQueue.push(std::move(element));
}

// Only the newest shown message is compared: a queued 0 against a shown 2 is true, while equal
// types wait for a free slot.
bool TNSTarget::HasHigherPriorityMessageInQueue() const
{
    return !mQueue.empty() && !mDisplayed.empty() && mQueue.top()->flashType < mDisplayed.back()->flashType;
}

void TNSTarget::Refresh()
{
    if (sStackServices->IsSimulationPaused())
        return;
    const float dt = sStackServices->FrameSeconds();
    for (const std::shared_ptr<TNSQueueElement>& shown : mDisplayed)
        shown->remaining -= dt;
    if (IsAnimationPlaying())
        return;
    if (!mQueue.empty() && (HasEmptyMessageDisplaySlot() || HasHigherPriorityMessageInQueue()))
    {
        AddMessageToFlash();
        return;
    }
    // A message with 0.01 seconds left falls to -0.02 in a frame of 0.03 and is removed here; one
    // at exactly 0 stays until a later frame. The return is needed because the removal erases from
    // the list being walked.
    for (std::size_t i = 0; i < mDisplayed.size(); ++i)
        if (mDisplayed[i]->remaining < 0.0f)
        {
            RemoveMessageFromFlash(static_cast<int>(i));
            return;
        }
}

void TNSTarget::ScreenToTop()
{
    VurViewer_CallFunction("Engine_setScreenToTop_Flash", nullptr, kMoviePath, 0, nullptr);
}

void TNSTarget::CallMovie(const char* function, int argument)
{
    Snprintf(mScratch, sizeof mScratch, "%d", argument);
    const char* arguments[] = {mScratch};
    VurViewer_CallFunction(function, nullptr, kMoviePath, 1, arguments);
}

void TNSTarget::AddMessageToFlash()
{
    if (IsAnimationPlaying() || mQueue.empty())
        return;
    std::shared_ptr<TNSQueueElement> element = mQueue.top();
    mQueue.pop();
    // A null element is dropped before the flag is set, as no movie call would follow to get it
    // cleared.
    if (!element)
        return;
    mFlags.Set(kAddAnimation);
    // The movie pushes its oldest out by itself when a third arrives.
    if (mDisplayed.size() == kDisplaySlots)
        mDisplayed.erase(mDisplayed.begin());
    element->remaining = kDisplaySeconds * GetTimerModifier();
    // The element is listed before the movie is told, so that a question for its text finds it.
    mDisplayed.push_back(element);
    CallMovie("Engine_addMessage_Flash", element->flashType);
    sStackServices->PlaySound("UI_TNS_OPEN");
}

void TNSTarget::RemoveMessageFromFlash(int index)
{
    // The index can come from the movie, so it is checked here; a request during an animation is
    // dropped, and an expired message is tried again by a later Refresh.
    if (IsAnimationPlaying() || index < 0 || static_cast<std::size_t>(index) >= mDisplayed.size())
        return;
    mFlags.Set(kRemoveAnimation);
    CallMovie("Engine_deleteMessage_Flash", index);
    sStackServices->PlaySound("UI_TNS_CLOSE");
    mDisplayed.erase(mDisplayed.begin() + index);
    UIReleaseControl();
}

std::shared_ptr<TNSTarget> GetNotificationStack()
{
    return sStack;
}

void SetNotificationStack(std::shared_ptr<TNSTarget> stack)
{
    sStack = std::move(stack);
}

void NotificationDialogServices::AddToQueue(const stTNSParams& params)
{
    // The local pointer keeps the stack alive through the call. Without a stack the message is
    // dropped.
    if (const std::shared_ptr<TNSTarget> stack = GetNotificationStack())
        stack->AddToQueue(params);
}

void InstallNotificationServices()
{
    // Static because SetDialogServices is given its address, which has to stay valid after this
    // function returns.
    static NotificationDialogServices services;
    SetDialogServices(&services);
}

} // namespace UI

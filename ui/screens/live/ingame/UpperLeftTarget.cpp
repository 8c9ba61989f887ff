/*
 * Drives a movie panel that is idle, showing an action, or showing a relationship. The game starts
 * and ends a display through the public methods, which send text arguments to the movie at
 * kMoviePath; the movie reports and asks back through SetVariable, GetVariable and GetLocalizable.
 * Update() runs the relationship timers and shows a pending action icon, while a change in liking
 * is animated in steps paced by the movie's meter-ready and meter-end messages. mState decides
 * which calls take effect: an action can start only from idle, and ShowRelation() does nothing
 * until ActionEnd() has run. Lookups of the selected record, the relationship and its labels go
 * through sPanelServices, which can be swapped.
 */
#include "ui/screens/live/ingame/UpperLeftTarget.h"

#include "engine/core/EEngine.h"
#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/social/relationships/RelationshipDataRows.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/ingame/RelationshipUtil.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace UI
{

namespace
{

UpperLeftTarget::Services sPanelGameServices;
// Does not become null: SetServices() puts the default object back when it is given null, so the
// methods below use it without a check.
UpperLeftTarget::Services* sPanelServices = &sPanelGameServices;

// The longest slider text worth reading: a sign and a 16-bit number fit
// many times over.
constexpr std::size_t kSliderTextLimit = 31;

} // namespace

UpperLeftTarget::Services::~Services() = default;

bool UpperLeftTarget::Services::HasSimulator()
{
    return GetSimulator() != nullptr;
}

float UpperLeftTarget::Services::FrameSeconds()
{
    return _dt;
}

Neighbor* UpperLeftTarget::Services::GetSelectedRecord()
{
    cXPerson* person = _globals.GetSelectedPerson();
    return person ? person->GetNeighbor() : nullptr;
}

std::u16string UpperLeftTarget::Services::GetUIString(const char* key)
{
    const ELocString text = _globals.GetNewUIString(key, true);
    std::u16string out;
    // Copies unit by unit up to the terminating zero, so an empty text gives an empty string.
    for (const unsigned short* c = text.c_str(); *c; ++c)
        out.push_back(*c);
    return out;
}

// When the state has no row, both strings are left as they were and the caller must look at the
// result first.
bool UpperLeftTarget::Services::GetRelationTypeKeys(int state, std::string& male, std::string& female)
{
    const Simulation::Socializing::RelationshipManager* manager = ::GetRelationshipManager();
    const auto* row = manager ? manager->GetLongTermRelationshipQuickData().GetLTRData(
                                    static_cast<Simulation::Socializing::LTR::Names>(state))
                              : nullptr;
    if (!row)
        return false;
    // A std::string must not be built from a null pointer, so a missing name becomes an empty key.
    male = row->MaleName() ? row->MaleName() : "";
    female = row->FemaleName() ? row->FemaleName() : "";
    return true;
}

// Writes state and liking only on success; callers set their own defaults before the call.
bool UpperLeftTarget::Services::GetRelationship(const Neighbor* other, int& state, float& liking)
{
    const Simulation::Socializing::Relationship* relationship =
        RelationshipUtil::GetSingleton().GetRelationshipWith(other);
    if (!relationship)
        return false;
    state = static_cast<int>(relationship->GetLTR().GetState());
    liking = relationship->GetLTR().GetLiking();
    return true;
}

unsigned int UpperLeftTarget::Services::GetRelationshipShader(const Neighbor* other)
{
    return RelationshipUtil::GetSingleton().GetRelationshipShader(other);
}

// The object is not owned here. It has to outlive its use by the panel, or be replaced by passing
// null first.
void UpperLeftTarget::SetServices(Services* services)
{
    sPanelServices = services ? services : &sPanelGameServices;
}

UpperLeftTarget::UpperLeftTarget()
{
    BindCallbacks();
    SetName("UpperLeftTarget");
    UIObjectBaseInit();
    InstallUpdate(kUpdatePriority);
    InstallGetVariableCommand("LAR_exists");
    InstallGetVariableCommand("LAR_longAction_value");
    // Each name here has a branch in SetVariable(), so a new message from the movie needs both an
    // entry and a branch.
    for (const char* name : {"LAR_longAction_value", "qlm7_long_action_ready", "LAR_meterReady", "LAR_negativeMeterEnd",
                             "LAR_positiveMeterEnd"})
        InstallSetVariableCommand(name);
    InstallGetLocalizableCommand("LAR_tavName");
    InstallGetLocalizableCommand("LAR_relationType");
    // The screen manager may not exist, in which case the panel is built without loading its
    // screen; the destructor makes the same check before unloading.
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
}

UpperLeftTarget::~UpperLeftTarget()
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    UIObjectBaseClean();
}

void UpperLeftTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    if (varcmp(name, "LAR_longAction_value"))
        OnSetActionSpeed(value);
    else if (varcmp(name, "qlm7_long_action_ready"))
        SetFlashReady(kScreen);
    else if (varcmp(name, "LAR_meterReady"))
        OnRelationMeterReady();
    else if (varcmp(name, "LAR_negativeMeterEnd") || varcmp(name, "LAR_positiveMeterEnd"))
        OnRelationMeterEnd();
}

char* UpperLeftTarget::GetVariable(const char* name)
{
    if (name && varcmp(name, "LAR_exists"))
        return NewMovieAnswer("loaded");
    if (name && varcmp(name, "LAR_longAction_value"))
    {
        // sliderValue is held to the range of a short, so the longest text is "-32768", six
        // characters and the terminator.
        char text[16];
        Snprintf(text, sizeof text, "%d", mAction.sliderValue);
        return NewMovieAnswer(text);
    }
    // A null or unknown name gets an empty text, whereas GetLocalizable() returns null for one.
    return NewMovieAnswer("");
}

unsigned short* UpperLeftTarget::GetLocalizable(const char* name)
{
    if (name && varcmp(name, "LAR_tavName"))
        return NewLocalizedAnswer(OnGetRelationTavName());
    if (name && varcmp(name, "LAR_relationType"))
        return NewLocalizedAnswer(OnGetRelationType());
    return nullptr;
}

void UpperLeftTarget::Update()
{
    if (IsRelationState())
        UpdateRelation();
    // Covers an icon that arrives after ActionStart() was given shader 0: SetActionShaderId()
    // leaves the request and the next update shows it. Outside the action state ShowAction() does
    // nothing and the request is dropped.
    if (mAction.showPending && !mAction.shown)
    {
        ShowAction(true);
        mAction.showPending = false;
    }
}

void UpperLeftTarget::Call(const char* function, int count, const char* const* arguments)
{
    VurViewer_CallFunction(function, nullptr, kMoviePath, count, arguments);
}

// The movie takes its flags as text, so a bool is sent as "1" or "0".
void UpperLeftTarget::SetVisibility(const char* function, bool show)
{
    if (!function)
        return;
    const char* const arguments[] = {show ? "1" : "0"};
    Call(function, 1, arguments);
}

// ---------------------------------------------------------------------------
// Action display

void UpperLeftTarget::ActionStart(unsigned int shader, bool, bool progress)
{
    // Refused unless the panel is idle, so a relationship on display is not replaced, and refused
    // without a selected record, from which the progress is later read.
    if (!IsIdleState() || !sPanelServices->GetSelectedRecord())
        return;
    // Must be set before ShowAction(), which picks the long or the short movie function by it.
    mAction.longForm = progress;
    mAction.sliderValue = 0;
    // Matches the empty meter sent below: RefreshActionProgress() sends nothing more until the
    // progress differs from 0.
    mAction.lastProgress = 0;
    // Has to come before ShowAction(), which returns at once in other states.
    SetState(kAction);
    SetActionMeter(0.0f);
    SetActionShaderId(shader);
    if (shader != 0)
        ShowAction(true);
    // Input is turned on for the length of the action; ActionEnd() turns it off again.
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->SetHandlesInput(kScreen, true);
}

void UpperLeftTarget::SetActionShaderId(unsigned int shader)
{
    // Shader 0 means no icon yet, so the texture already installed stays and no showing is
    // requested.
    if (shader == 0)
        return;
    Install2DObject("texture", shader, 0);
    mAction.showPending = true;
}

void UpperLeftTarget::ShowAction(bool show)
{
    if (!IsActionState())
        return;
    SetVisibility(mAction.longForm ? "Engine_setLongActionVisibility_Flash" : "Engine_setShortActionVisibility_Flash",
                  show);
    mAction.shown = show;
}

void UpperLeftTarget::ShowActionProgressBar(bool on)
{
    if (!IsActionState())
        return;
    mAction.longForm = on;
    // The flag picks the form rather than the visibility: "1" is sent in both cases, to the long
    // form when on and to the short one when off.
    SetVisibility(on ? "Engine_setLongActionVisibility_Flash" : "Engine_setShortActionVisibility_Flash", true);
    mAction.shown = on;
}

void UpperLeftTarget::ActionEnd()
{
    if (!IsActionState())
        return;
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->SetHandlesInput(kScreen, false);
    // The hiding must come before the change to idle, since ShowAction() works only in the action
    // state.
    ShowAction(false);
    SetState(kIdle);
}

void UpperLeftTarget::SetActionMeter(float value)
{
    char text[32];
    Snprintf(text, sizeof text, "%0.2f", static_cast<double>(value));
    const char* const arguments[] = {text};
    Call("Engine_setMeter_Flash", 1, arguments);
}

// Progress is polled only for the long form, the one with a meter, and only once both the
// simulator and the movie are there.
void UpperLeftTarget::Refresh()
{
    if (sPanelServices->HasSimulator() && IsFlashReady() && IsActionState() && mAction.longForm)
        RefreshActionProgress();
}

void UpperLeftTarget::RefreshActionProgress()
{
    const Neighbor* record = sPanelServices->GetSelectedRecord();
    if (!record)
        return;
    const short entry = record->GetNeighborPersonData(kProgressEntry);
    // Used just to detect a change. A negative entry turns into a large number, but the same entry
    // gives the same number each time, so the comparison holds.
    const auto progress = static_cast<unsigned int>(entry);
    if (progress == mAction.lastProgress)
        return;
    mAction.lastProgress = progress;
    // Works from the signed entry: 450 gives 0.45, 1200 is held to 1.0 and -5 to 0.0.
    SetActionMeter(std::clamp(static_cast<float>(entry) / 1000.0f, 0.0f, 1.0f));
}

void UpperLeftTarget::OnSetActionSpeed(const char* value)
{
    Neighbor* record = sPanelServices->GetSelectedRecord();
    if (!record || !value)
        return;
    // The movie's text goes into the person's data: only a whole number,
    // held to what the word can keep.
    const std::size_t length = strnlen(value, kSliderTextLimit + 1);
    if (length == 0 || length > kSliderTextLimit)
        return;
    char* end = nullptr;
    // strtol sets errno on a range error but does not clear it on success, so an older error would
    // be mistaken for one of this call.
    errno = 0;
    const long parsed = std::strtol(value, &end, 10);
    // Refuses a text without digits, such as "abc", and one with something after the number, such
    // as "12x".
    if (end == value || *end != '\0')
        return;
    // Numbers beyond a short are held to its limits instead of being cut: "40000" is stored as
    // 32767, and a number too big even for long ends at the limit of its sign.
    const long clamped = std::clamp<long>(
        errno == ERANGE ? (parsed < 0 ? std::numeric_limits<short>::min() : std::numeric_limits<short>::max()) : parsed,
        std::numeric_limits<short>::min(), std::numeric_limits<short>::max());
    // The held value is kept for the movie to read back, so the slider shows what was stored and
    // not what was typed.
    mAction.sliderValue = static_cast<int>(clamped);
    record->SetNeighborPersonData(kSliderEntry, static_cast<short>(clamped));
}

// ---------------------------------------------------------------------------
// Relationship display

void UpperLeftTarget::ShowRelation(bool show, Neighbor* other, bool delayed)
{
    // An action has priority: while it is shown, requests to show or hide a relationship are
    // ignored.
    if (IsActionState())
        return;
    if (show)
    {
        // Worked out before mRelation.other is overwritten below; afterwards the comparison would
        // find no new partner.
        const bool opens = mRelation.newRelationship || other != mRelation.other;
        SetVisibility("Engine_setRelationshipVisibility_Flash", true);
        // Cancels a running hide delay, so a second interaction within the three seconds keeps the
        // panel open.
        mRelation.hideTimer = 0.0f;
        SetState(kRelation);
        mRelation.other = other;
        RefreshRelationInfo(true);
        // This is the baseline from which NotifyRelationChanged() measures the next change; it is
        // drawn without animation.
        mRelation.meterValue = GetRelationMeterValue();
        SetRelationMeter(mRelation.meterValue, false, false);
        if (opens)
        {
            ShowRelationMeter(true);
            mRelation.firstShowTimer = kFirstShowSeconds;
        }
        InstallNPCIcon("texture", other);
        mRelation.newRelationship = false;
        return;
    }
    // A meter that is up without its first-show timer is in the middle of a change. The hiding is
    // put off until OnRelationMeterEnd(), which then starts the delay.
    if (mRelation.meterShown && !IsRelationMeterInitiallyShowing())
        mRelation.hideAfterMeter = true;
    else if (delayed)
        mRelation.hideTimer = kHideSeconds;
    else
        HideRelation(false);
}

// With force it also runs outside the relationship state, and it leaves the panel idle.
void UpperLeftTarget::HideRelation(bool force)
{
    if (!IsRelationState() && !force)
        return;
    SetVisibility("Engine_setRelationshipVisibility_Flash", false);
    SetState(kIdle);
    // Forgets the partner and the timers, so the next ShowRelation() counts as new. Reset() leaves
    // meterShown alone, which keeps recording what the movie was last told.
    mRelation.Reset();
}

void UpperLeftTarget::UpdateRelation()
{
    const float dt = sPanelServices->FrameSeconds();
    if (IsRelationHideTimerStarted())
    {
        mRelation.hideTimer -= dt;
        if (mRelation.hideTimer <= 0.0f)
        {
            HideRelation(false);
            // HideRelation() has reset the first-show timer as well, so nothing is left to count
            // down.
            return;
        }
    }
    if (IsRelationInitialMeterTimerStarted())
    {
        mRelation.firstShowTimer -= dt;
        if (mRelation.firstShowTimer <= 0.0f)
        {
            mRelation.firstShowTimer = 0.0f;
            ShowRelationMeter(false);
        }
    }
}

// State 1 stands in when there is no partner or no relationship. Without force, the icon and the
// movie's info are renewed only if the state differs from the last one.
void UpperLeftTarget::RefreshRelationInfo(bool force)
{
    int state = 1;
    float liking = 0.0f;
    if (!mRelation.other || !sPanelServices->GetRelationship(mRelation.other, state, liking))
        state = 1;
    if (force || state != mRelation.relationshipState)
    {
        Install2DObject("relationTexture", sPanelServices->GetRelationshipShader(mRelation.other), 0);
        Call("Engine_setRelationshipInfo_Flash");
    }
    mRelation.relationshipState = state;
}

// Scales liking to a fraction: 50 gives 0.5 and -25 gives -0.25. No relationship gives 0.
float UpperLeftTarget::GetRelationMeterValue()
{
    int state = 1;
    float liking = 0.0f;
    if (!mRelation.other || !sPanelServices->GetRelationship(mRelation.other, state, liking))
        return 0.0f;
    return liking / kMaxLiking;
}

void UpperLeftTarget::NotifyRelationChanged()
{
    // A change that comes while the meter is up is not animated. meterValue keeps its old
    // baseline, so the next accepted call measures the whole distance.
    if (!IsRelationState() || mRelation.meterShown)
        return;
    const float value = GetRelationMeterValue();
    // Nothing moved, so the meter is just shown for the two first-show seconds.
    if (value == mRelation.meterValue)
    {
        ShowRelationMeter(true);
        mRelation.firstShowTimer = kFirstShowSeconds;
        return;
    }
    const float old = mRelation.meterValue;
    // True only when the value passes from one side of zero to the other. From 0.2 to -0.1 counts,
    // and lastChange becomes -0.3; from 0 to 0.2 does not.
    mRelation.signChange = (old < 0.0f && value > 0.0f) || (old > 0.0f && value < 0.0f);
    mRelation.step = 0;
    mRelation.lastChange = value - old;
    mRelation.meterValue = value;
    // Must be 0 before the meter is shown, because OnRelationMeterReady() ignores the movie while
    // the first-show timer runs.
    mRelation.firstShowTimer = 0.0f;
    ShowRelationMeter(true);
}

void UpperLeftTarget::OnRelationMeterReady()
{
    if (IsRelationMeterInitiallyShowing())
        return;
    // Each side of zero has its own movie function, so a crossing takes two legs: first down to
    // zero on the old side, then out to the new value, which OnRelationMeterEnd() starts.
    if (mRelation.signChange)
    {
        SetRelationMeter(0.0f, true, true);
        ++mRelation.step;
    }
    else
        SetRelationMeter(mRelation.meterValue, true, false);
    ShowRelationFeedback(true);
}

void UpperLeftTarget::OnRelationMeterEnd()
{
    // For a crossing, step is 1 when the first leg ends; the second leg raises it to 2, and the
    // next end message falls through to the closing work.
    if (mRelation.signChange && mRelation.step < 2)
    {
        SetRelationMeter(mRelation.meterValue, true, false);
        ++mRelation.step;
        return;
    }
    ShowRelationMeter(false);
    ShowRelationFeedback(false);
    RefreshRelationInfo(false);
    mRelation.firstShowTimer = 0.0f;
    mRelation.hideTimer = mRelation.hideAfterMeter ? kHideSeconds : 0.0f;
}

void UpperLeftTarget::SetRelationMeter(float value, bool animate, bool signChange)
{
    char magnitude[32];
    Snprintf(magnitude, sizeof magnitude, "%.2f", static_cast<double>(std::fabs(value)));
    const char* const arguments[] = {magnitude, animate ? "1" : "0"};
    // Zero has no sign, so on the first leg of a crossing the side is the opposite of the new
    // value's. From 0.2 to -0.1, "0.00" goes to the positive meter, then "0.10" to the negative
    // one.
    const bool positive = (signChange && mRelation.meterValue < 0.0f) || value > 0.0f;
    Call(positive ? "Engine_setPositiveMeter_Flash" : "Engine_setNegativeMeter_Flash", 2, arguments);
}

void UpperLeftTarget::ShowRelationMeter(bool show)
{
    if (show == mRelation.meterShown)
        return;
    SetVisibility("Engine_setRelationshipMeterVisibility_Flash", show);
    mRelation.meterShown = show;
}

void UpperLeftTarget::ShowRelationFeedback(bool show)
{
    // lastChange stays until the next change, so the hiding call reaches the same side as the
    // showing one. With no change, neither is touched.
    if (mRelation.lastChange > 0.0f)
        SetVisibility("Engine_setPositiveFeedback_Flash", show);
    else if (mRelation.lastChange < 0.0f)
        SetVisibility("Engine_setNegativeFeedback_Flash", show);
}

// mRelation.other is a plain pointer and must be dropped when its Tav is deleted. The hiding is
// forced so that it happens at once, without delay; other persons leave the panel as it is.
void UpperLeftTarget::NotifyTavDeletion(cXObject* person)
{
    if (person && person->IsPersonObject() && person->GetNeighbor() && person->GetNeighbor() == mRelation.other)
        HideRelation(true);
}

std::u16string UpperLeftTarget::OnGetRelationTavName()
{
    const ObjSelector* selector = mRelation.other ? mRelation.other->GetSelector() : nullptr;
    return selector ? selector->GetUserName() : std::u16string();
}

std::u16string UpperLeftTarget::OnGetRelationType()
{
    std::string male;
    std::string female;
    if (!mRelation.other)
        return sPanelServices->GetUIString("DEF_unknown");
    if (!sPanelServices->GetRelationTypeKeys(mRelation.relationshipState, male, female))
        return std::u16string();
    // The label follows the sex of the other Tav, not the selected one, and uses the state stored
    // by the last RefreshRelationInfo().
    return sPanelServices->GetUIString(mRelation.other->IsMale() ? male.c_str() : female.c_str());
}

} // namespace UI

/*
 * Turns the row names and commands the movie sends into edits of the tav held by the shared view.
 * A highlight or select goes through UpdateCurrentStatus, which keeps the row and choice in
 * mStatus, and OnButtonSelect then acts on that row. Gender and age choices meet in
 * ChangeSpeciesAndRandomize. A name row opens a keyboard in LaunchKeyboard, and its answer comes
 * back as a done command that SetVariable hands to RemoveKeyboard. Between the two, mTyped holds
 * the text and mKeyboardState tells which name it belongs to.
 */
#include "ui/screens/family/tav/panels/CSInfoTarget.h"

#include "appearance/record/MakTavDescription.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/family/tav/CSServices.h"
#include "ui/screens/family/tav/CSView.h"
#include "ui/screens/family/tav/CreateATavTarget.h"

#include <cstring>

namespace UI
{

namespace
{

const char* const kInfoReadNames[] = {"CS1_basicFirstName_selected", "CS1_basicLastName_selected",
                                      "CS1_basicRandom_selected", "CS1_basicGender_selected",
                                      "CS1_basicAgeGroup_selected"};
const char* const kInfoSetNames[] = {"CS1_6_ready", "K2Y_done"};
const char* const kInfoTexts[] = {"CS1_firstName", "CS1_lastName"};
constexpr const char* kDoneCommand = "K2Y_done";

bool IsEmpty(const unsigned short* text)
{
    return !text || text[0] == 0;
}

} // namespace

CSInfoTarget::CSInfoTarget()
{
    for (const char* name : kInfoReadNames)
        InstallGetVariableCommand(name);
    for (const char* name : kInfoSetNames)
        InstallSetVariableCommand(name);
    for (const char* name : kInfoTexts)
        InstallGetLocalizableCommand(name);
    InstallUpdate(kUpdatePriority);
}

CSInfoTarget::~CSInfoTarget()
{
    // The base destructor makes this same call again, so it runs twice for this panel.
    UIObjectBaseClean();
    mKeyboard.reset();
    mAnswered.reset();
}

void CSInfoTarget::Update()
{
    mAnswered.reset();
}

// A done command without a value counts as accepted; only the value "prev" drops the typed text.
void CSInfoTarget::SetVariable(const char* name, const char* value)
{
    if (varcmp(name, "CS1_6_ready"))
    {
        mFlashReady = true;
        FirstUpdate();
    }
    else if (varcmp(name, kDoneCommand))
        RemoveKeyboard(!value || !varcmp(value, "prev"));
}

char* CSInfoTarget::GetVariable(const char* name)
{
    // The movie's gender numbers are 0 for male and 1 for female, the same ones
    // UpdateCurrentStatus reads back from a gender item's name.
    if (varcmp(name, "CS1_basicGender_selected"))
        return GetView() ? Answer(GetView()->IsMale() ? 0 : 1) : Answer("");
    if (varcmp(name, "CS1_basicAgeGroup_selected"))
        return Answer(static_cast<int>(mStatus.ageGroup));
    if (varcmp(name, "CS1_basicFirstName_selected") || varcmp(name, "CS1_basicLastName_selected") ||
        varcmp(name, "CS1_basicRandom_selected"))
        return Answer(0);
    return Answer("");
}

unsigned short* CSInfoTarget::GetLocalizable(const char* name)
{
    CSView* view = GetView();
    if (view && varcmp(name, "CS1_firstName"))
        return Localized(view->GetFirstName());
    if (view && varcmp(name, "CS1_lastName"))
        return Localized(view->GetLastName());
    return Localized(std::u16string());
}

// A name with none of these prefixes, or a null one, leaves mStatus alone, so a select that
// follows acts on the row chosen before.
void CSInfoTarget::UpdateCurrentStatus(const char* name)
{
    if (!name)
        return;
    if (StartsWith(name, "basicFirstName_"))
        mStatus.row = kRowFirstName;
    else if (StartsWith(name, "basicLastName_"))
        mStatus.row = kRowLastName;
    else if (StartsWith(name, "basicRandom_"))
        mStatus.row = kRowRandom;
    else if (StartsWith(name, "basicGender_"))
    {
        mStatus.row = kRowGender;
        // The 12 is the length of "basicGender_", so for "basicGender_1" reading starts at the 1.
        // It must change together with the prefix, as must the 14 for "basicAgeGroup_".
        mStatus.gender = GetVariableIndexAt(name, 12);
    }
    else if (StartsWith(name, "basicAgeGroup_"))
    {
        mStatus.row = kRowAgeGroup;
        mStatus.ageGroup = GetVariableIndexAt(name, 14);
    }
}

void CSInfoTarget::OnButtonSelect(const char* name)
{
    UpdateCurrentStatus(name);
    switch (mStatus.row)
    {
    case kRowFirstName:
    case kRowLastName:
        LaunchKeyboard(mStatus.row);
        break;
    case kRowRandom:
        OnButtonSelectRandom();
        break;
    case kRowGender:
        OnButtonSelectGender();
        break;
    case kRowAgeGroup:
        OnButtonSelectAgeGroup();
        break;
    default:
        break;
    }
}

void CSInfoTarget::OnButtonSelectRandom()
{
    CSView* view = GetView();
    if (!view)
        return;
    view->Randomize();
    CallMovie("Engine_updateFirstName_Flash");
    CallMovie("Engine_updateLastName_Flash");
}

void CSInfoTarget::OnButtonSelectGender()
{
    const MakTavDescription* tav = GetTavDesc();
    if (!tav)
        return;
    // A non-null record means the view exists, since GetTavDesc reads it from there; that is why
    // GetView() is used unchecked below.
    int species = tav->GetSpecies();
    const bool male = GetView()->IsMale();
    // Only a real change moves the species by 4: a male tav with choice 1 goes up, a female one
    // with choice 0 goes down. Choosing the present gender keeps the species but still randomizes
    // the tav.
    if (male && mStatus.gender == 1)
        species += 4;
    else if (!male && mStatus.gender == 0)
        species -= 4;
    ChangeSpeciesAndRandomize(species);
}

void CSInfoTarget::OnButtonSelectAgeGroup()
{
    CSView* view = GetView();
    if (!view)
        return;
    // The current gender is carried over: choice 1 on a female tav gives the teen male species
    // plus 4.
    ChangeSpeciesAndRandomize(GetTavSpecies(mStatus.ageGroup, view->IsMale()));
    if (CreateATavTarget* screen = GetTarget())
        screen->RefreshLevel0();
}

int CSInfoTarget::GetTavSpecies(unsigned int ageGroup, bool male)
{
    static constexpr int kSpecies[] = {Character::kChildMale, Character::kTeenMale, Character::kAdultMale,
                                       Character::kElderMale};
    // An age group of 4 or more, such as kAgeGroupUnset, falls back to adult instead of reading
    // past the table.
    const int species = ageGroup < 4 ? kSpecies[ageGroup] : Character::kAdultMale;
    return male ? species : species + 4;
}

unsigned int CSInfoTarget::GetFlashAgeGroup(int species)
{
    switch (species)
    {
    case Character::kChildMale:
    case Character::kChildFemale:
        return 0;
    case Character::kTeenMale:
    case Character::kTeenFemale:
        return 1;
    case Character::kElderMale:
    case Character::kElderFemale:
        return 3;
    // Every species not named above is reported as adult, so the movie always gets a group from 0
    // to 3.
    default:
        return 2;
    }
}

void CSInfoTarget::TakeFamilyName()
{
    const unsigned short* family = UIDB::UIDBGetString("FamilyName");
    if (IsEmpty(family) || !GetView())
        return;
    // The text is stored under the player's key before SaveName is told which name to save, the
    // same order RemoveKeyboard follows.
    UIDB::UIDBSetString("Player1LastName", family);
    GetView()->SaveName(CSView::kSaveLastName);
}

void CSInfoTarget::ChangeSpeciesAndRandomize(int species)
{
    CSView* view = GetView();
    if (!view)
        return;
    // The new species is set before Randomize, so the random look is made for the new age and
    // gender. The movie is told about the names last, once nothing here changes them any more.
    view->SetAgeGroup(species);
    TakeFamilyName();
    view->Randomize();
    RefreshName(kKeyboardFirstName);
    RefreshName(kKeyboardLastName);
}

void CSInfoTarget::RefreshName(int state)
{
    CallMovie(state == kKeyboardFirstName ? "Engine_updateFirstName_Flash" : "Engine_updateLastName_Flash");
}

void CSInfoTarget::LaunchKeyboard(unsigned int row)
{
    CSView* view = GetView();
    // No keyboard opens while the screen of an earlier one is still loaded, or while the chosen
    // name is empty.
    if (!view || !GetCSServices().IsScreenUnloaded(kKeyboardScreen))
        return;
    const bool first = row == kRowFirstName;
    const unsigned short* name = first ? view->GetFirstName() : view->GetLastName();
    if (IsEmpty(name))
        return;
    std::size_t units = 0;
    // Copies at most kTextUnits - 1 units, which leaves room for the terminator written after the
    // loop; a longer name is cut.
    for (; name[units] && units + 1 < K2YTarget::kTextUnits; ++units)
        mInitial[units] = name[units];
    mInitial[units] = 0;
    mTyped[0] = 0;
    K2YTarget::KeyboardWorkOrder order;
    // The order is given the panel's own buffers rather than locals, because the typed text is
    // read from mTyped in RemoveKeyboard, long after this call has returned.
    order.Initialize(first ? "k2y_enter_first_name" : "k2y_enter_last_name", mInitial, mTyped);
    mKeyboardState = first ? kKeyboardFirstName : kKeyboardLastName;
    GetCSServices().SetHandlesInput(CreateATavTarget::kScreenId, false);
    mKeyboard.reset();
    mKeyboard = GetCSServices().MakeKeyboard();
    if (!mKeyboard)
        return;
    mKeyboard->StartUp(&order, 1, K2YTarget::kInputShort);
    mKeyboard->SetRouterCompletionString(kDoneCommand);
}

void CSInfoTarget::RemoveKeyboard(bool accepted)
{
    CSView* view = GetView();
    if (view && accepted && mKeyboardState != kKeyboardNone)
    {
        UIDB::UIDBSetString(mKeyboardState == kKeyboardFirstName ? "Player1FirstName" : "Player1LastName", mTyped);
        // The keyboard state doubles as the save flag: 1 for the first name and 2 for the last.
        // The eKeyboard values must therefore stay in step with the flags SaveName takes.
        int flags = mKeyboardState;
        const CreateATavTarget* screen = GetTarget();
        // While the screen has no created tav yet, accepting either name also adds the family name
        // flag.
        if (screen && screen->GetNumCreatedTavs() == 0)
            flags |= CSView::kSaveFamilyName;
        view->SaveName(flags);
        RefreshName(mKeyboardState);
    }
    // A keyboard kept after its answer would stay drawn over the screen,
    // and its loaded screen would keep every later launch from opening.
    mAnswered = std::move(mKeyboard);
    GetCSServices().SetHandlesInput(CreateATavTarget::kScreenId, true);
}

void CSInfoTarget::OnLoad()
{
    // Without a record the age group stays at kAgeGroupUnset, and GetVariable then answers 4.
    if (const MakTavDescription* tav = GetTavDesc())
        mStatus.ageGroup = GetFlashAgeGroup(tav->GetSpecies());
    TakeFamilyName();
    // With this option on, the movie is told to refresh at load, without waiting for
    // "CS1_6_ready".
    if (GetCSServices().IsDebugOptionOn("enable_tav_npc_editing"))
        FirstUpdate();
}

void CSInfoTarget::FirstUpdate()
{
    CallMovie("Engine_updateBasicValues_Flash");
}

CSRandomizeTarget::CSRandomizeTarget()
{
    InstallSetVariableCommand("CS1_5_ready");
    InstallSetVariableCommand("CS1_randomizeTav");
}

void CSRandomizeTarget::SetVariable(const char* name, const char* /*value*/)
{
    // Unlike the information panel, this one only notes that the movie is ready and calls nothing
    // in it.
    if (varcmp(name, "CS1_5_ready"))
        mFlashReady = true;
    else if (varcmp(name, "CS1_randomizeTav") && GetView())
        GetView()->Randomize();
}

} // namespace UI

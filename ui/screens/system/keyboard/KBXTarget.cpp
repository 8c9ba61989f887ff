/*
 * Runs the dialog that gives a neighbor a first name. The target takes UI control, opens a
 * one-field K2YTarget and waits for that keyboard to write K2Y_done; on "next" it stores the typed
 * name with a last name taken from the family, and in either case it asks the flow to move on. The
 * neighbor is held in a static, set from outside through the hook that InstallNamingKeyboard
 * registers and cleared when the dialog is destroyed. The dialog does not delete itself: the
 * NamingScreen wrapper owns it.
 */
#include "ui/screens/system/keyboard/KBXTarget.h"

#include "game/GameDataServices.h"
#include "game/flow/StateMachineFlow.h"
#include "game/globals/EGlobal.h"
#include "game/states/level/LevelScreens.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/audio/UIAMBIENT.h"
#include "ui/core/base/CURTarget.h"
#include "ui/core/base/UIObjectLinks.h"
#include "ui/screens/system/keyboard/K2YTarget.h"

#include <memory>
#include <vector>

namespace
{

// Used both to install the command and as the keyboard's completion name; the two must agree or
// the dialog would not hear that typing has ended.
constexpr const char* kDoneCommand = "K2Y_done";

KBXTarget::Services sNamingGameServices;
KBXTarget::Services* sNamingServices = &sNamingGameServices;

// Converts unit by unit up to the terminator; null gives an empty string.
std::u16string NameText(const unsigned short* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<char16_t>(*text));
    return out;
}

std::vector<unsigned short> NameUnits(const std::u16string& text)
{
    std::vector<unsigned short> units(text.begin(), text.end());
    units.push_back(0);
    return units;
}

} // namespace

// Borrowed, not owned. It is static because the neighbor is named through a plain function and not
// through a dialog object.
Neighbor* KBXTarget::m_spNeighbor = nullptr;

ITavDescription* KBXTarget::Services::GetTavDescription(Neighbor* record)
{
    // The IsPerson test has to come before the static_cast below, which checks nothing itself. A
    // record without a person in the world gives null, and the caller then skips the description.
    cXObject* person = record ? record->GetPerson() : nullptr;
    if (!person || !person->IsPerson())
        return nullptr;
    return static_cast<cXPerson*>(person)->GetNonCostumedTavDescription();
}

void KBXTarget::SetServices(Services* services)
{
    sNamingServices = services ? services : &sNamingGameServices;
}

KBXTarget::KBXTarget()
{
    BindCallbacks();
    SetName("KBXTarget");
    UIObjectBaseInit();
    UITakeControl(kControlAllPaused);
    // Installed before the keyboard starts, so the command is in place by the time it can be
    // written.
    InstallSetVariableCommand(kDoneCommand);
    mFilter = pushVurButtonFilterALL("KBXTarget");
    InstallUpdate(kUpdatePriority);
    // The pointer hides under the dialog; the keyboard's own show request
    // goes above this one while it types.
    CURTarget::Instance()->DelVisibilityRef(mCursorHandle, "KBXTarget::KBXTarget");
    mpKeyboard = new K2YTarget;
    LaunchKeyboard();
}

// Undoes the constructor's steps: control, button filter, keyboard, pointer. The neighbor is
// cleared last so that a later dialog does not rename the same one by accident.
KBXTarget::~KBXTarget()
{
    UIObjectBaseClean();
    UIReleaseControl();
    if (mFilter != 0)
        popVurButtonFilter(mFilter);
    delete mpKeyboard;
    mpKeyboard = nullptr;
    CURTarget::Instance()->AddVisibilityRef(mCursorHandle, "KBXTarget::~KBXTarget");
    m_spNeighbor = nullptr;
}

// With a single field, the first enter commits and finishes. The limit argument 2 is not
// kInputLong, so the name may have 8 characters in every language. The order can be a local
// because StartUp copies its key and text; mNameBuffer is kept by pointer and must hold kTextUnits
// units.
void KBXTarget::LaunchKeyboard()
{
    if (!mpKeyboard)
        return;
    K2YTarget::KeyboardWorkOrder order;
    order.Initialize("k2y_enter_first_name", _globals.GetNewUIString("default_player1_first_name", true, nullptr).text,
                     mNameBuffer);
    mpKeyboard->StartUp(&order, 1, 2);
    mpKeyboard->SetRouterCompletionString(kDoneCommand);
}

void KBXTarget::SetVariable(const char* name, const char* value)
{
    if (!name || !varcmp(name, kDoneCommand))
        return;
    // Only a missing value or "next" stores the name; anything else, such as the keyboard's
    // "prev", closes without a change.
    if (!value || !varcmp(value, "next"))
    {
        EndDialog(false);
        return;
    }
    if (Neighbor* record = m_spNeighbor)
    {
        // The keyboard has filled mNameBuffer before it sends "next", so the name is complete
        // here.
        const std::u16string first = NameText(mNameBuffer);
        const std::u16string last = GetDefaultLastNameFromNeighborFamily(record);
        // Selector and description are updated independently: either may be absent, and the dialog
        // ends all the same.
        if (ObjSelector* selector = record->GetSelector())
        {
            selector->SetUserName(first);
            selector->SetUserLastName(last);
        }
        if (ITavDescription* description = sNamingServices->GetTavDescription(record))
        {
            // The description's fields hold 32 units; it cuts what is longer.
            description->SetFirstName(NameUnits(first).data());
            description->SetLastName(NameUnits(last).data());
        }
    }
    EndDialog(true);
}

// Keeps the ambient sounds running while the dialog holds control.
void KBXTarget::Update()
{
    if (UIAMBIENT* ambient = UIAMBIENT::Existing())
        ambient->UpdateAmbientSounds();
}

// Accepting and cancelling end alike, so the argument is unused. This only files a flow request;
// the object is still alive when it returns.
void KBXTarget::EndDialog(bool)
{
    VurViewer_CallFunction("hideBlackPoly", nullptr, nullptr, 0, nullptr);
    StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(kResumeRequest));
}

// Takes the last name of the family's member at index 0, found by GUID in the neighborhood. Each
// step is tried only if the one before it succeeded, and a break anywhere in the chain, such as a
// neighbor without a family, gives an empty string.
std::u16string KBXTarget::GetDefaultLastNameFromNeighborFamily(const Neighbor* record)
{
    Family* family = record ? record->GetFamily() : nullptr;
    const FamilyMember* first = family ? family->GetIndexedMember(0) : nullptr;
    const Neighborhood* town = first ? GetNeighborhood() : nullptr;
    const Neighbor* member = town ? town->FindNeighborByGUID(first->guid) : nullptr;
    const ObjSelector* selector = member ? member->GetSelector() : nullptr;
    return selector ? selector->GetUserLastName() : std::u16string();
}

namespace
{

// The keyboard's text for the text tags of the movies.
struct TypedEntry : UIKeyboardEntry
{
    const unsigned short* GetCurrentEntry() override { return K2YTarget::GetCurrentEntry(); }
};

// The in-level flow's naming dialog: the dialog lives as long as the flow
// keeps it open.
class NamingScreen : public LevelDialogScreen
{
public:
    // Creating the screen opens the dialog, and destroying it closes the dialog.
    NamingScreen() : LevelDialogScreen("KBXTarget"), mDialog(std::make_unique<KBXTarget>()) {}

private:
    std::unique_ptr<KBXTarget> mDialog;
};

// Null tells the caller that this maker does not know the kind.
std::unique_ptr<LevelDialogScreen> MakeScreen(const std::string& kind)
{
    if (kind == "KBXTarget")
        return std::make_unique<NamingScreen>();
    return nullptr;
}

} // namespace

void InstallNamingKeyboard()
{
    SetLevelDialogScreenMaker(MakeScreen);
    // Static because only its address is handed over, and it must outlast this call.
    static TypedEntry entry;
    SetUIKeyboardEntry(&entry);
    SetNamingTarget(&KBXTarget::SetNeighborToBeNamed);
}

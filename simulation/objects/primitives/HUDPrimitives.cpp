// The primitives that drive screens: HUD layouts, controls and parts, and
// the full-screen modes a tree opens and then waits on for their answer.
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/base/tree/TreeTav.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/ScreenServices.h"

// Runs the tree primitives that open and change HUDs and that open modal screens. They reach the
// screens through the installed ScreenServices object, and the HUD ones return false when it has
// no HUD. Creating a HUD writes its handle into a tree variable, and later calls read the handle
// from an operand to add controls or manage the HUD. The modal primitive works in two passes: the
// first opens a screen and stops the tree, the second finds the answer pending and turns it into
// true or false, for some commands with a value left in temp 0.
HUDScreen::~HUDScreen() = default;
InGameScreen::~InGameScreen() = default;
ScreenServices::~ScreenServices() = default;

namespace
{
ScreenServices s_defaultScreens;
// Never null: it starts at the default object, and SetScreenServices puts that back when given
// null, so GetScreenServices dereferences it unchecked. The pointer is borrowed, so an installed
// object must stay alive until it is replaced.
ScreenServices* s_screens = &s_defaultScreens;
// Borrowed, and null until a screen is set, so callers of GetLiveInGameScreen must allow for null.
// TryCustomUI asks ScreenServices::GetInGame for its screen instead of reading this.
InGameScreen* s_liveInGame = nullptr;

// Named apart from the operand layer's codes, which the class's own scope
// would prefer.
enum ScreenError : short
{
    kScreenErrNotWritable = 19,
    kScreenErrBadCommand = 20,
    kScreenErrNoStackObject = 21,
    kScreenErrNotAPerson = 28,
    kScreenErrNoRecord = 56,
    kScreenErrHUDType = 74,
};

constexpr short kAccepted = 1;
constexpr unsigned int kHighestXamMode = 13;
constexpr int kMotiveCurveControl = 5;

// The HUD block: the handle operand, a type (or control type or part mask),
// a second operand and, for controls, a command.
struct HUDParam
{
    // Bytes 0-1 and 2 hold the first operand's index and scope, byte 3 the type, bytes 4-5 and 6
    // the second operand, byte 7 the command.
    explicit HUDParam(const XPrimParam& block)
        : firstIndex(block.GetShort(0)), firstScope(block.bytes[2]), type(block.bytes[3]),
          secondIndex(block.GetShort(2)), secondScope(block.bytes[6]), command(block.bytes[7])
    {
    }
    short firstIndex;
    short firstScope;
    int type;
    short secondIndex;
    short secondScope;
    int command;
};
} // namespace

InGameScreen* GetLiveInGameScreen()
{
    return s_liveInGame;
}

void SetLiveInGameScreen(InGameScreen* screen)
{
    s_liveInGame = screen;
}

ScreenServices& GetScreenServices()
{
    return *s_screens;
}

void SetScreenServices(ScreenServices* services)
{
    s_screens = services ? services : &s_defaultScreens;
}

const char* GetJobHUDControlName(short index)
{
    static const char* const kNames[] = {"bar0", "bar1", "bar2", "bar3", "bar4", "mood/job score"};
    // Indices 0 to 5 have a name; -1 or 6 gives null, which the caller must check.
    return index >= 0 && index < 6 ? kNames[index] : nullptr;
}

// Reads the second operand as the value for the new HUD and stores the HUD's handle in the first.
// The request comes after every check, so a refused call leaves no HUD behind with its handle
// lost.
int cXObject::TryHUDCreate(StackElem*, XPrimParam* params)
{
    HUDScreen* hud = GetScreenServices().GetHUD();
    if (!hud)
        return kPrimFalse;
    const HUDParam param(*params);
    if (param.type == 0)
        return RaiseTreeError(kScreenErrHUDType);
    short value = 0;
    if (InterpValue(param.secondScope, param.secondIndex, nullptr, nullptr, &value, nullptr) != kPrimTrue)
        return kPrimFalse;
    const short* ref = nullptr;
    float* floatRef = nullptr;
    short current = 0;
    if (InterpValue(param.firstScope, param.firstIndex, &ref, &floatRef, &current, nullptr) != kPrimTrue)
        return kPrimFalse;
    // An operand can be readable and still have no cell behind it. Without a cell the handle could
    // not be stored.
    if (!ref)
        return RaiseTreeError(kScreenErrNotWritable);
    if (!IsPersonObject())
        return RaiseTreeError(kScreenErrNotAPerson);
    if (!IsPrimaryTav(0))
        return kPrimFalse;
    // Handle 0 means the request was refused; the variable then keeps its old value.
    const short handle = hud->RequestHUD(param.type, value, 0);
    if (handle == 0)
        return kPrimFalse;
    InterpWriteValue(param.firstScope, param.firstIndex, &ref, handle);
    return kPrimTrue;
}

// Both operands are read before the command is looked at, so an unreadable one gives false even
// for the commands that do nothing. The second operand is input and output for command 0: it gives
// the control, then receives the new id.
int cXObject::TryHUDAddItem(StackElem* frame, XPrimParam* params)
{
    HUDScreen* hud = GetScreenServices().GetHUD();
    if (!hud)
        return kPrimFalse;
    const HUDParam param(*params);
    short handle = 0;
    if (InterpValue(param.firstScope, param.firstIndex, nullptr, nullptr, &handle, nullptr) != kPrimTrue)
        return kPrimFalse;
    const short* ref = nullptr;
    float* floatRef = nullptr;
    short control = 0;
    if (InterpValue(param.secondScope, param.secondIndex, &ref, &floatRef, &control, nullptr) != kPrimTrue)
        return kPrimFalse;
    switch (param.command)
    {
    case 0:
    {
        // Only adding writes back, so the other commands accept a second operand that has no cell.
        if (!ref)
            return RaiseTreeError(kScreenErrNotWritable);
        short id = 0;
        if (!hud->AddHUDControl(param.type, handle, control, &id))
            return kPrimFalse;
        InterpWriteValue(param.secondScope, param.secondIndex, &ref, id);
        break;
    }
    case 1:
        if (!hud->RemoveHUDControl(handle, control))
            return kPrimFalse;
        break;
    case 3:
    {
        if (control != kMotiveCurveControl)
            return RaiseTreeError(kScreenErrHUDType);
        cXObject* stack = frame ? GetObjectFromID(frame->stackObject) : nullptr;
        if (!stack)
            return RaiseTreeError(kScreenErrNoStackObject);
        const Behavior* behavior = stack->GetBehavior();
        // The curve array is chosen by the namespace of the stack object's behavior and by my temp
        // 0. An object without a behavior passes ~0u as its namespace.
        if (!hud->ApplyMotiveCurveArray(behavior ? behavior->GetNamespaceID() : ~0u, GetTemp(0)))
            return kPrimFalse;
        break;
    }
    // Accepted without doing anything, so trees that use these commands go on along the true
    // branch; other unlisted numbers raise an error.
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
        break;
    default:
        return RaiseTreeError(kScreenErrBadCommand);
    }
    return kPrimTrue;
}

int cXObject::TryHUDManage(StackElem*, XPrimParam* params)
{
    HUDScreen* hud = GetScreenServices().GetHUD();
    if (!hud)
        return kPrimFalse;
    const HUDParam param(*params);
    short handle = 0;
    short value = 0;
    if (InterpValue(param.firstScope, param.firstIndex, nullptr, nullptr, &handle, nullptr) != kPrimTrue ||
        InterpValue(param.secondScope, param.secondIndex, nullptr, nullptr, &value, nullptr) != kPrimTrue)
        return kPrimFalse;
    return hud->ManageHUD(handle, param.type, value) ? kPrimTrue : kPrimFalse;
}

int cXObject::TryCustomUI(StackElem* frame, XPrimParam* params)
{
    ScreenServices& screens = GetScreenServices();
    InGameScreen* inGame = screens.GetInGame();
    const short command = params->GetShort(0);
    const bool pickerOption = (params->GetShort(1) & 0x1) != 0;

    // Tested before the modal flag, because that flag can still be set when the answer arrives.
    // The other order would keep returning stop and the answer would never be taken.
    if (IsDialogAnswerPending())
    {
        // The screen closed with its answer.
        sbModalDialogDisplayed = false;
        // The answer is taken for every command, even where the switch below replaces the result.
        // Commands 0 and 1 keep it: accepted gives true, any other answer false.
        int result = TakeDialogAnswer() == kAccepted ? kPrimTrue : kPrimFalse;
        switch (command)
        {
        // These go on with true whatever the answer was.
        case 2:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            result = kPrimTrue;
            break;
        case 6:
            result = kPrimTrue;
            // Without the screen there is nothing to read back.
            if (inGame)
            {
                const short picked = inGame->GetPickedTavID();
                // -1 means nothing was picked: the tree gets false and temp 0 keeps its old value.
                // Otherwise temp 0 holds the picked id.
                if (picked == -1)
                    result = kPrimFalse;
                else
                    SetTemp(0, picked);
            }
            break;
        case 9:
            // False needs both a screen and a cancel; if the screen is gone the result is true.
            result = inGame && inGame->WasCancelled() ? kPrimFalse : kPrimTrue;
            break;
        case 11:
            result = kPrimTrue;
            if (inGame)
            {
                if (inGame->WasCancelled())
                    result = kPrimFalse;
                else
                    SetTemp(0, inGame->GetSecondResult());
            }
            break;
        default:
            break;
        }
        return result;
    }

    // A modal screen is already up with no answer yet, so the tree waits and no second screen is
    // opened.
    if (sbModalDialogDisplayed)
        return kPrimStop;

    // The tree waits from before the screen is asked for, so a screen
    // refused at once can answer the wait with its failure code.
    auto opening = [] { WaitForModalAnswer(); };
    switch (command)
    {
    case 0:
    {
        // Going through unsigned short lets one comparison catch negatives too: -1 becomes 65535
        // and is refused, as 14 is, while 0 to 13 pass.
        const unsigned int mode = static_cast<unsigned short>(GetTemp(1));
        if (mode > kHighestXamMode)
            return RaiseTreeError(kScreenErrBadCommand);
        sbModalDialogDisplayed = true;
        if (!screens.GotoXamMode(static_cast<int>(mode), GetTemp(2), GetTemp(3)))
        {
            // A refused mode clears the flag again, or each later call would stop at the test
            // above. Refusal is false here, while the custom modes below report it as true.
            sbModalDialogDisplayed = false;
            return kPrimFalse;
        }
        return kPrimStop;
    }
    case 3:
        // The neighbor has to be set before the mode opens; the rest is shared with commands 1, 2
        // and 5.
        screens.SetNeighborToBeNamed(GetTemp(0));
        [[fallthrough]];
    case 1:
    case 2:
    case 5:
        sbModalDialogDisplayed = true;
        if (!screens.CustomUiMode(command))
        {
            sbModalDialogDisplayed = false;
            return kPrimTrue;
        }
        return kPrimStop;
    case 6:
        if (!inGame)
            return kPrimTrue;
        opening();
        // Temp 0 counts only from 0 to 15; 16 or -1 is replaced by 0.
        inGame->CreateTavPickerTarget(GetTemp(0) >= 0 && GetTemp(0) <= 15 ? GetTemp(0) : 0, GetTemp(1), 0,
                                      pickerOption);
        return kPrimStop;
    case 7:
    case 8:
    {
        if (!IsPersonObject())
            return RaiseTreeError(kScreenErrNotAPerson);
        Neighbor* record = GetNeighbor();
        if (!record)
            return RaiseTreeError(kScreenErrNoRecord);
        if (!inGame)
            return kPrimTrue;
        opening();
        // Command 7 launches with 1 and command 8 with 2.
        inGame->LaunchMAKInGame(record, command == 7 ? 1 : 2);
        return kPrimStop;
    }
    case 9:
        if (!inGame)
            return kPrimTrue;
        opening();
        inGame->CreateTownView(1, GetTemp(0), GetTemp(1));
        return kPrimStop;
    case 10:
    {
        if (!IsPersonObject())
            return RaiseTreeError(kScreenErrNotAPerson);
        const Interaction* action = GetCurrentAction();
        // An action that is already cancelled opens no shop, and the tree goes on with true.
        // Having no current action does not prevent shopping.
        if (!inGame || (action && action->GetCancelled()))
            return kPrimTrue;
        opening();
        inGame->StartShopping(GetTemp(0), frame ? frame->stackObject : static_cast<short>(0));
        return kPrimStop;
    }
    case 11:
        return kPrimStop;
    case 12:
        if (!inGame)
            return kPrimTrue;
        opening();
        inGame->CreateTarget(12);
        return kPrimStop;
    default:
        return kPrimTrue;
    }
}

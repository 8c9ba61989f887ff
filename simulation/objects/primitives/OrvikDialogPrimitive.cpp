// The dialog window of the trees: texts from the tree's string set with their
// tokens filled, the buttons a kind asks for, and its icon.
#include "simulation/objects/primitives/OrvikDialogPrimitive.h"

#include "engine/resource/EResourceManager.h"
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/base/tree/TreeTav.h"
#include "simulation/objects/catalog/NamedTableViews.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/objects/services/TreeWalkServices.h"

// The functor is bound to this very object, so the object must stay at its address for as long as
// a window may call back.
OrvikDialogPrimitive::OrvikDialogPrimitive()
    : mSelection(makeFunctor(static_cast<CBFunctor1<int>*>(nullptr), *this, &OrvikDialogPrimitive::SelectionCallback))
{
}

OrvikDialogPrimitive::~OrvikDialogPrimitive()
{
    ReleaseIcons();
}

OrvikDialogPrimitive& GetDialogWindow()
{
    // Built on first use and shared by all callers, so each new dialog replaces the texts and
    // icons of the one before. Its destructor runs at program exit and still calls the dialog
    // services.
    static OrvikDialogPrimitive window;
    return window;
}

// A choice of -1 counts as the last button: with two buttons it becomes 1, with one button 0. The
// choice is stored before the return code is set, so code that sees the return code finds mChosen
// ready.
void OrvikDialogPrimitive::SelectionCallback(int choice)
{
    mChosen = choice == -1 ? mButtonCount - 1 : choice;
    cXObject::SetOverrideDialogReturnCode(1);
}

// Each non-zero slot owns one texture reference. Zeroing it after the release makes a second call
// harmless, and a texture moved between slots must leave zero behind or it would be released
// twice.
void OrvikDialogPrimitive::ReleaseIcons()
{
    DialogServices& services = GetDialogServices();
    for (unsigned int* held : {&mIcon, &mMessageIcon, &mSpareIcon})
    {
        if (*held)
            services.DelRefTexture(*held);
        *held = 0;
    }
}

// Must run before a new dialog is filled: SetIcon overwrites mIcon without releasing it, and
// AssignString can leave its target untouched. The timeout of -1 stays unless a kind sets its own.
void OrvikDialogPrimitive::ResetDialogParameters()
{
    for (BString2* text : {&mMessage, &mSecondText, &mButton1, &mButton2, &mSpareText})
        text->erase();
    ReleaseIcons();
    mIconWidth = 0;
    mIconHeight = 0;
    mTimeout = -1;
}

// Indices start at 1. An index below 1 takes the fallback, or empty text without one, while
// kNoString gives empty text even when a fallback exists. A missing or empty string also takes the
// fallback; without one, the output keeps what it held.
void OrvikDialogPrimitive::AssignString(StringSet* set, BString2& out, int index, const unsigned short* fallback,
                                        bool gender, bool)
{
    if (index < 1)
    {
        out = fallback ? BString2(fallback) : BString2();
        return;
    }
    if (index == DialogParam::kNoString)
    {
        out = BString2();
        return;
    }
    if (set && index <= set->Count(0))
    {
        const unsigned short* found = set->GetLocString(index, gender);
        if (found && *found)
        {
            out = found;
            return;
        }
    }
    if (fallback)
        out = fallback;
}

// The icon is stored only once its reference has been taken. A zero texture or a refused reference
// leaves the slot and the sizes unchanged.
void OrvikDialogPrimitive::SetIcon(unsigned int texture, short width, short height)
{
    if (!texture || !GetDialogServices().AddRefTexture(texture))
        return;
    mIcon = texture;
    mIconWidth = width;
    mIconHeight = height;
}

// Fills the shared window from the operands and shows it in the form its kind asks for. Returns
// true for message windows and heads-up dialogs, false for notifications and unknown kinds. The
// frame and the object may be null, but param may not.
bool OrvikDialogPrimitive::SetDialog(StackElem* frame, const DialogParam* param, cXObject* object, bool placeholders)
{
    DialogServices& services = GetDialogServices();
    const bool gender = param->GetUseGender();
    unsigned int ns = kNoObjectFile;
    if (frame && frame->behavior)
    {
        // Chooses whose string set the indices refer to: the semi-global one, the global one or
        // the tree's own. Without a tree no set is loaded, and the texts fall back on their
        // defaults.
        switch (param->GetStringNamespace())
        {
        case DialogParam::kSemiGlobal:
            ns = frame->behavior->GetSemiGlobalNamespaceID();
            break;
        case DialogParam::kGlobal:
            ns = Behavior::GetGlobNamespaceID();
            break;
        default:
            ns = frame->behavior->GetNamespaceID();
            break;
        }
    }
    QuickStringSet strings;
    if (ns != kNoObjectFile)
        strings.LoadLocRes(ns, kStringSetID);
    ResetDialogParameters();

    ObjSelector* selector = nullptr;
    // Fills the tokens of a text already assigned, so it has to follow AssignString. Without an
    // object the tokens stay as written. One selector is shared by all the texts of a dialog.
    auto fill = [&](BString2& text) {
        if (text.length() != 0 && object)
            object->ParseUIString(text, frame, nullptr, &selector, placeholders, gender);
    };
    AssignString(&strings, mMessage, param->bytes[DialogParam::kMessage], nullptr, gender, false);
    fill(mMessage);
    AssignString(&strings, mSecondText, param->bytes[DialogParam::kSecondText], nullptr, gender, false);
    fill(mSecondText);

    const int iconIndex = param->GetIconIndex();
    switch (param->GetIconType())
    {
    case kIconTable:
    {
        const DialogIconTable table;
        // The cast makes a negative index huge, so one comparison rejects both ends.
        if (table.IsValid() && static_cast<unsigned int>(iconIndex) < table.Count())
            SetIcon(table.GetTexture(static_cast<unsigned int>(iconIndex)),
                    table.GetWidth(static_cast<unsigned int>(iconIndex)),
                    table.GetHeight(static_cast<unsigned int>(iconIndex)));
        break;
    }
    case kIconPerson:
    case kIconObject:
    {
        if (!frame || !frame->locals || iconIndex >= frame->numLocals)
            break;
        // The icon index names a local that holds the id. With placeholders the id is 1 instead,
        // though the frame and its locals must still exist.
        const short id = placeholders ? short{1} : frame->locals[iconIndex];
        ObjSelector* iconOf = nullptr;
        if (param->GetIconType() == kIconPerson)
            iconOf = GetTreeWalkServices().GetNeighborSelector(id);
        else if (cXObject* shown = cXObject::GetObjectFromID(id))
            iconOf = shown->GetSelector();
        if (iconOf)
            SetIcon(services.GetThumbnail(iconOf), kDefaultIconSize, kDefaultIconSize);
        break;
    }
    default:
        break;
    }

    ObjectShellServices& shell = GetObjectShellServices();
    DialogServices::Shown heads;
    const int kind = param->GetKind();
    switch (kind)
    {
    case kMessage:
    case kOneButton:
    case kTwoButtons:
    {
        // The reference moves to the message slot. Clearing mIcon keeps ReleaseIcons from dropping
        // the same texture twice.
        mMessageIcon = mIcon;
        mIcon = 0;
        if (kind == kOneButton)
            mButtonCount = 1;
        else if (kind == kTwoButtons)
            mButtonCount = 2;
        else if (param->bytes[DialogParam::kButton2] == DialogParam::kNoString)
            mButtonCount = 1;
        else if (param->bytes[DialogParam::kThirdButton] == DialogParam::kNoString)
            mButtonCount = 2;
        else
            mButtonCount = 3;
        mNoButtons = false;
        // The fallback is "ok" for a single button and "yes" when there is a choice. It applies to
        // a missing string, not to kNoString.
        const BString2 first = shell.GetNewUIString(mButtonCount == 1 ? "ok" : "yes", true);
        AssignString(&strings, mButton1, param->bytes[DialogParam::kButton1], first.c_str(), gender, false);
        if (mButtonCount >= 2)
        {
            const BString2 second = shell.GetNewUIString("no", true);
            AssignString(&strings, mButton2, param->bytes[DialogParam::kButton2], second.c_str(), gender, false);
        }
        else
        {
            mButton2.erase();
        }
        fill(mButton1);
        fill(mButton2);
        UI::stTRCParams window;
        // These pointers come from members, not locals, so they stay valid after the return until
        // the texts next change.
        window.text = mMessage.c_str();
        window.button0Text = mButton1.c_str();
        window.button1Text = mButton2.c_str();
        window.buttonCount = static_cast<unsigned int>(mButtonCount);
        window.windowMode = UI::kTRCModeImportant;
        window.onSelect = mSelection;
        services.SpawnDialog(window);
        return true;
    }
    case kHeadsUp:
    case kHeadsUpAlt:
    case kTimedHeadsUp:
    {
        AssignString(&strings, mButton1, param->bytes[DialogParam::kButton1], nullptr, gender, false);
        fill(mButton1);
        // There is no fallback text here, so an empty first button means a dialog without buttons.
        mButtonCount = mButton1.length() != 0 ? 1 : 0;
        mNoButtons = mButtonCount == 0;
        if (kind == kTimedHeadsUp)
            mTimeout = kHeadsUpTimeout;
        heads.kind = DialogServices::Shown::kHeadsUp;
        heads.message = ToU16(mMessage);
        heads.secondText = ToU16(mSecondText);
        heads.button1 = ToU16(mButton1);
        heads.buttonCount = mButtonCount;
        heads.timeout = mTimeout;
        heads.icon = mIcon;
        services.RefreshScreen(heads);
        return true;
    }
    case kNotification:
    {
        // Without a target the notification is dropped. The answer is false either way, and the
        // icon's reference stays in mIcon until the next reset.
        if (services.HasNotificationTarget())
        {
            UI::stTNSParams notification;
            notification.type = static_cast<UI::eTNSTypes>(param->GetCategory());
            notification.message = mMessage.c_str();
            notification.iconResource = EResourceManager::CalcId("UI_PLACEHOLDER");
            notification.icon = mIcon;
            services.AddToQueue(notification);
        }
        return false;
    }
    default:
    {
        // An unknown kind discards the loaded texts, so only the warning appears, as a heads-up
        // without buttons.
        for (BString2* text : {&mMessage, &mButton1, &mButton2, &mSpareText})
            text->erase();
        mSecondText = WidenText("WARNING: DEPRECATED DIALOG");
        mButtonCount = 0;
        mNoButtons = true;
        heads.kind = DialogServices::Shown::kHeadsUp;
        heads.secondText = ToU16(mSecondText);
        services.RefreshScreen(heads);
        return false;
    }
    }
}

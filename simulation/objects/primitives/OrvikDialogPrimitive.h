// The window a behaviour tree's dialog node puts up: a message with up to
// three buttons, a heads-up text (timed or not) or a queued notification,
// with an optional icon of a person, an object or a row of the dialog icon
// table. Every text comes from string set 301 of the tree's namespace, with
// its tokens filled; the player's choice comes back through
// SelectionCallback, which ends the pending modal answer.
#pragma once

#include "foundation/callbacks/CBFunctor.h"
#include "simulation/base/common/BString.h"
#include "simulation/objects/primitives/DialogParam.h"
#include "simulation/objects/services/UIDialog.h"

#include <functional>

class StackElem;
class StringSet;
class cXObject;

class OrvikDialogPrimitive : public UIDialog
{
public:
    static constexpr short kStringSetID = 301;
    static constexpr int kHeadsUpTimeout = 10000;
    static constexpr short kDefaultIconSize = 64;

    enum Kind
    {
        kMessage = 0,
        kHeadsUp = 1,
        kHeadsUpAlt = 2,
        kOneButton = 3,
        kTwoButtons = 4,
        kTimedHeadsUp = 5,
        kNotification = 6,
    };
    enum IconType
    {
        kIconPerson = 2,
        kIconObject = 3,
        kIconTable = 4,
    };

    OrvikDialogPrimitive();
    ~OrvikDialogPrimitive() override;
    OrvikDialogPrimitive(const OrvikDialogPrimitive&) = delete;
    OrvikDialogPrimitive& operator=(const OrvikDialogPrimitive&) = delete;

    // True when the caller must wait for the player; false when nothing
    // waits (a notification, or a kind no longer supported).
    bool SetDialog(StackElem* frame, const DialogParam* param, cXObject* object, bool placeholders);
    // The player's choice; -1 (cancelled) is the last button.
    void SelectionCallback(int choice) override;
    void ResetDialogParameters();
    // Index below 1: the fallback (or empty); 254: empty; otherwise string
    // `index` of the set (its gender variant when asked), else the fallback
    // when given, else `out` stays as it was.
    static void AssignString(StringSet* set, BString2& out, int index, const unsigned short* fallback, bool gender,
                             bool);

    int GetButtonCount() const { return mButtonCount; }
    bool GetNoButtons() const { return mNoButtons; }
    int GetTimeout() const { return mTimeout; }
    const BString2& GetMessage() const { return mMessage; }
    const BString2& GetSecondText() const { return mSecondText; }
    const BString2& GetButton1() const { return mButton1; }
    const BString2& GetButton2() const { return mButton2; }
    unsigned int GetIcon() const { return mIcon; }
    unsigned int GetMessageIcon() const { return mMessageIcon; }
    short GetIconWidth() const { return mIconWidth; }
    short GetIconHeight() const { return mIconHeight; }
    int GetChosenButton() const { return mChosen; }

private:
    void ReleaseIcons();
    void SetIcon(unsigned int texture, short width, short height);

    CBFunctor1<int> mSelection;
    int mButtonCount = 0;
    bool mNoButtons = true;
    int mTimeout = -1;
    BString2 mMessage;
    BString2 mSecondText;
    BString2 mButton1;
    BString2 mButton2;
    BString2 mSpareText;
    // Resource ids of textures held with one reference each; 0 none.
    unsigned int mIcon = 0;
    unsigned int mMessageIcon = 0;
    unsigned int mSpareIcon = 0;
    short mIconWidth = 0;
    short mIconHeight = 0;
    int mChosen = 0;
};

// The game's one dialog window, shared by every tree.
OrvikDialogPrimitive& GetDialogWindow();

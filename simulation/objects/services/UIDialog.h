// The description of one question or notice of the generic dialog: its
// texts, pictures, time-out, buttons and the three callbacks its answer
// comes back through. Screens that own dialogs derive from it beside their
// UI object, and usually bind the callbacks to their own overrides of the
// three virtuals. The dialog keeps pointers to the callbacks, so the record
// lives until its dialog has closed.
#pragma once

#include "foundation/callbacks/CBFunctor.h"
#include "simulation/base/common/BString.h"

class ERShader;
class UIDialog;

// The one screen that shows dialogs, as the descriptors, the level flow and
// the controller reading reach it; it lives with the screens, above this
// library, and installs itself when it is made.
class UIDialogScreen
{
public:
    virtual ~UIDialogScreen() = default;
    virtual void SpawnDialog(UIDialog* dialog) = 0;
    virtual void HideDialog() = 0;
    virtual void HideDialogCursor(bool hide) = 0;
    // Closes a visible dialog keeping its callbacks; true while a dialog is
    // still on its way down or another waits, so that a level leaves only
    // once every answer has come.
    virtual bool ServiceG2DShutdown() = 0;
    // The dialog's movie is up and takes the directions.
    virtual bool IsG2DActive() const = 0;
};

// Null while no dialog screen exists: spawning then shows nothing.
UIDialogScreen* GetUIDialogScreen();
void SetUIDialogScreen(UIDialogScreen* screen);

class UIDialog
{
public:
    // Answers are option indices; cancel and a time-out both answer this.
    static constexpr int kCancelAnswer = 3;

    UIDialog() = default;
    virtual ~UIDialog() = default;
    UIDialog(const UIDialog&) = delete;
    UIDialog& operator=(const UIDialog&) = delete;

    virtual void SelectionCallback(int) {}
    virtual void ZeroInputCallback() {}
    virtual void DialogClosedCallback() {}

    // Hands the record to the dialog screen, which keeps it until it closes.
    void SpawnDialog();
    // Empties the body and the option texts and closes the dialog without
    // an answer.
    void HideDialog();
    void HideDialogCursor(bool hide);

    int number_of_selections = 0;
    int preselected = 0;
    int mode = 0;
    // A dialog without options uses 1.
    int continueType = 0;
    int firstFlag = 0;
    int mayTimeOut = 1;
    // Milliseconds; -1 takes the dialogs' default.
    int timeout = -1;
    int cancelAllowed = 0;
    int closedCallbackEnabled = 0;
    int selectButtonAccepts = 0;
    bool spare = false;
    // A dialog with an empty body never shows.
    BString2 body;
    BString2 title;
    BString2 options[3];
    ERShader* icon = nullptr;
    unsigned int iconId = 0;
    ERShader* iconBackground = nullptr;
    unsigned int iconBackgroundId = 0;
    ERShader* picture = nullptr;
    unsigned int pictureId = 0;
    short pictureHeight = 0;
    short pictureWidth = 0;
    CBFunctor1<int> selectionCallback;
    CBFunctor0 zeroInputCallback;
    CBFunctor0 dialogClosedCallback;
};

#include "simulation/objects/services/UIDialog.h"

namespace
{
UIDialogScreen* gpDialogScreen = nullptr;
} // namespace

UIDialogScreen* GetUIDialogScreen()
{
    return gpDialogScreen;
}

void SetUIDialogScreen(UIDialogScreen* screen)
{
    gpDialogScreen = screen;
}

void UIDialog::SpawnDialog()
{
    if (UIDialogScreen* screen = GetUIDialogScreen())
        screen->SpawnDialog(this);
}

void UIDialog::HideDialog()
{
    // The title stays: a dialog hidden this way may be spawned again with
    // new texts under the same heading.
    body = BString2();
    for (BString2& option : options)
        option = BString2();
    if (UIDialogScreen* screen = GetUIDialogScreen())
        screen->HideDialog();
}

void UIDialog::HideDialogCursor(bool hide)
{
    if (UIDialogScreen* screen = GetUIDialogScreen())
        screen->HideDialogCursor(hide);
}

// The way the console-requirement monitor shows and takes down its messages
// (the remote lost, an attachment pulled or unknown, the battery low): each
// goes to the message window as a system message. The object also answers
// the names of an older widget-layout message screen (screen 32), which the
// game never loads; its layout values stay zero, as nothing computes them.
#pragma once

#include "game/flow/TRCStateMachine.h"
#include "simulation/objects/services/UIDialog.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/core/screens/UIReflow.h"

class TRCTarget : public UIObjectBase, public UIDialog, public TRCWindows
{
public:
    static constexpr int kUpdatePriority = 75;
    static constexpr int kNumberAnswerSize = 128;
    static constexpr int kTextAnswerSize = 8192;
    static constexpr int kBoxWidth = 360;
    static constexpr int kScreenType = 2;

    TRCTarget();
    ~TRCTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override {}
    void Draw(ERC*) override {}
    void SelectionCallback(int) override {}
    void ZeroInputCallback() override {}
    void DialogClosedCallback() override {}

    // Through the message window.
    void RemoveDialog() override;
    virtual void HideDialog();
    // A system message shows (or is unloading).
    bool IsShowing() override;

    // The messages; the channel is not read.
    void ShowCoreDialog(long channel) override;
    void ShowUnknownDialog(long channel) override;
    void ShowExtensionDialog(_PADDataType type, long channel) override;
    void ShowBatteryLowDialog(long channel) override;
    // The menus' saving notices: system messages without buttons, taken
    // down by the saving flows that asked for them.
    void SpawnPauseMenuSavingDialog() override;
    void SpawnMainMenuSavingDialog() override;

    // The older screen's elements placed from its layout values.
    void SetupWidgets();

    int GetShownState() const { return mShownState; }

private:
    void NameCommands(bool install);

    int mShownState = 0;
    int mBoxHeights[3] = {};
    int mPictureSize = 0;
    int mBoxLeft = 0;
    int mTextTop = 0;
    bool mExistsAnswered = false;
    bool mLoaded = false;
    bool mShown = false;
    UIReflow mReflow;
};

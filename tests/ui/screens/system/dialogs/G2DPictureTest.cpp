// The generic dialog as the player sees it: the demo disc's shell movie
// played by the game's viewer, the UI's objects started as the game starts
// them, a question with a title and three options spawned, the shell
// building the dialog's widgets from its layout and the dialog placing them,
// then drawn through the renderer.
#include "ui/screens/system/dialogs/G2DTarget.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceTypes.h"
#include "game/globals/EGlobal.h"
#include "render/console/state/ENgcRenderStateCache.h"
#include "render/context/ERCFontRenderer.h"
#include "tests/support/PictureScene.h"
#include "tests/ui/screens/system/ShellViewerScene.h"
#include "ui/core/audio/UIAUDIO.h"
#include "ui/core/base/CURTarget.h"
#include "ui/core/host/UIHostStartup.h"
#include "ui/core/host/VurAuxDraw.h"
#include "ui/core/host/VurAuxPCEorGL.h"
#include "ui/core/host/VurViewer.h"
#include "ui/core/screens/UIScreenManager.h"
#include "uiplayer/host/VurFuncs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

BString2 DialogText(const char* text)
{
    BString2 out;
    out.assignDebug(text);
    return out;
}

struct Question : UIDialog
{
    Question()
    {
        title = DialogText("Leave the house?");
        body = DialogText("The family has not been saved since this morning. What should happen before you go?");
        number_of_selections = 3;
        preselected = 1;
        options[0] = DialogText("Save and leave");
        options[1] = DialogText("Leave without saving");
        options[2] = DialogText("Stay");
        selectionCallback = makeFunctor(&selectionCallback, *this, &Question::SelectionCallback);
    }
    void SelectionCallback(int choice) override { answers.push_back(choice); }
    std::vector<int> answers;
};

class DialogPicture : public ShellViewerScene
{
protected:
    void SetUp() override
    {
        PictureScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        StartViewerScene();
        MakeViewer();
        if (HasFatalFailure())
            return;
        InstallGenericDialog();
        UIHostStartUp();
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            UIHostShutDown();
            UIAUDIO::Shutdown();
            CURTarget::Shutdown();
            StopViewerScene();
        }
        PictureScene::TearDown();
    }
    // One game frame of the UI: the objects' updates around the movie's
    // step, then the draw.
    void Frame(bool last)
    {
        viewer->UpdateAll();
        DrawViewerFrame(GXColor{16, 16, 16, 255}, last);
    }
    // The shell loaded and the question spawned and faded in.
    void ShowQuestion(UIDialog& question)
    {
        ASSERT_TRUE(viewer->Load("qlm7_root", true));
        dialog = _globals.GetGenericDialog();
        ASSERT_NE(dialog, nullptr);
        _pResLoader->FlushCommandQueue();
        VurViewer::SetTickSource([]() -> std::int64_t { return 33; });
        question.SpawnDialog();
        for (int frame = 1; frame <= 10; ++frame)
            Frame(false);
        ASSERT_EQ(dialog->GetState(), G2DTarget::kVisible);
    }
    // Player 0's remote, there and ready, reaching the movie from now on;
    // the commands the viewer reads are on buttons of their own.
    void TakeRemote()
    {
        mSavedPad = EControllerManager::_ctrlPads[0];
        EControllerManager::_ctrlPads[0] = &remote;
        _pCtrlMan = &controllers;
        remote.SetCommandMap(commands, static_cast<int>(std::size(commands)));
        remote.ResetControllerData(true);
    }
    void GiveRemoteBack()
    {
        _pCtrlMan = nullptr;
        EControllerManager::_ctrlPads[0] = mSavedPad;
    }
    // One read of the remote pointing at the line y of the shell's stage of
    // 480 lines, the buttons down, then a frame.
    void Read(std::uint32_t buttons, float y = 240.0f)
    {
        remote.ResetControllerData(true);
        remote.UpdateCursorData(0.0f, (y - 240.0f) / 240.0f);
        remote.UpdateButtonData(buttons);
        remote.Update();
        viewer->NewReadController(0, false, 0, true);
        Frame(false);
    }
    // Frames enough for the fade out and the shell's report of the screen
    // gone.
    void LetItGo()
    {
        for (int frame = 1; frame <= 6; ++frame)
            Frame(false);
    }

    struct Remote : EController
    {
        std::uint32_t GetStatusFlags() const override { return kCtrlConnected | kCtrlReady; }
    };
    EBtnToCmdAssoc commands[4] = {{7, kBtnYB}, {8, kBtnX}, {0x41, kBtnPadUp}, {0x42, kBtnPadDown}};
    EControllerManager controllers;
    Remote remote;
    EController* mSavedPad = nullptr;
    G2DTarget* dialog = nullptr;
};

TEST_F(DialogPicture, AQuestionWithThreeOptionsMatchesItsGolden)
{
    ASSERT_TRUE(viewer->Load("qlm7_root", true));
    dialog = _globals.GetGenericDialog();
    ASSERT_NE(dialog, nullptr);
    _pResLoader->FlushCommandQueue();
    VurViewer::SetTickSource([]() -> std::int64_t { return 33; });

    Question question;
    question.SpawnDialog();
    constexpr int kFrames = 30;
    for (int frame = 1; frame <= kFrames; ++frame)
        Frame(frame == kFrames);
    // The shell told the dialog its layout was built and the fade done.
    EXPECT_TRUE(dialog->IsG2DActive());
    EXPECT_EQ(dialog->GetState(), G2DTarget::kVisible);
    EXPECT_EQ(dialog->GetSelected(), 1);
    ExpectGolden("ui-generic-dialog-three-options.png");
}

TEST_F(DialogPicture, ThePointerPicksTheLastOptionAndAPressOnItAnswers)
{
    Question question;
    ShowQuestion(question);
    if (HasFatalFailure())
        return;
    TakeRemote();
    // Over "Stay", the third button.
    Read(0, 324.0f);
    EXPECT_EQ(dialog->GetSelected(), 2);
    Read(kBtnA, 324.0f);
    Read(0, 324.0f);
    LetItGo();
    GiveRemoteBack();

    // Taken down: the shell reports the screen gone and the answer comes.
    EXPECT_EQ(dialog->GetState(), G2DTarget::kIdle);
    EXPECT_EQ(question.answers, std::vector<int>{2});
    EXPECT_TRUE(UIScreenManager::Existing()->IsUIScreenUnloaded(G2DTarget::kScreen));
}

// The remote's own buttons through the shell: down and up move the
// highlight round the options, accept answers the highlighted one, cancel
// answers 3 where the question allows it. The pointer stays off the buttons.
TEST_F(DialogPicture, TheRemotesButtonsMoveTheSelectionAndAnswer)
{
    struct Case
    {
        const char* what;
        std::vector<std::uint32_t> presses;
        bool cancelAllowed;
        int answer;
    };
    const Case cases[] = {
        {"down from the preselected second wraps past the last", {kBtnPadDown, kBtnPadDown, kBtnX}, false, 0},
        {"up from the second", {kBtnPadUp, kBtnX}, false, 0},
        {"up twice wraps to the last", {kBtnPadUp, kBtnPadUp, kBtnX}, false, 2},
        {"cancel where allowed", {kBtnYB}, true, UIDialog::kCancelAnswer},
        {"cancel where not allowed, then accept", {kBtnYB, kBtnX}, false, 1},
    };
    for (const Case& c : cases)
    {
        Question question;
        question.cancelAllowed = c.cancelAllowed;
        ShowQuestion(question);
        if (HasFatalFailure())
            return;
        TakeRemote();
        Read(0, 40.0f);
        for (std::uint32_t press : c.presses)
        {
            Read(press, 40.0f);
            Read(0, 40.0f);
        }
        LetItGo();
        GiveRemoteBack();
        EXPECT_EQ(dialog->GetState(), G2DTarget::kIdle) << c.what;
        EXPECT_EQ(question.answers, std::vector<int>{c.answer}) << c.what;
        viewer->UnLoad();
    }
}

} // namespace

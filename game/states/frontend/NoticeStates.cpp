/*
 * Runs the start of the game as a chain of states, each naming its successor to the owning
 * machine, from the health warning to the start screen or straight to the menu's load. The two
 * notice screens work alike: Startup takes the pictures and a pane, Reset prepares the fader,
 * Update drives the pane's alpha from it and moves on once it has faded out, and Shutdown gives
 * everything back. Several later states choose their successor already in Startup and so only pass
 * through, and the last one waits on a background step.
 */
#include "game/states/frontend/NoticeStates.h"

#include "foundation/text/Printf.h"
#include "game/flow/BG.h"
#include "game/flow/LoadingScreenStateMachine.h"
#include "game/flow/TRCStateMachine.h"
#include "game/flow/TheTavsStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/states/FlowSteps.h"

namespace
{

using Tavs = TheTavsStateMachine;
using LdSc = LoadingScreenStateMachine;
using Step = FrontEndServices::BackgroundStep;
using Screen = FrontEndServices::Screen;
using FlowSteps::Services;

// Every button of the remote.
constexpr std::uint32_t kAnyButton = 0xFFFF;

// Answers 0 for a state without an owner, so waits measured with it never end there.
float TimeInState(const StateMachineState& state)
{
    return state.GetOwner() ? state.GetOwner()->GetTimeInState() : 0.0f;
}

void DrawBlack(ERC* rc)
{
    Services().DrawQuad(rc, 0, EVec2(0.0f, 0.0f), EVec2(1.0f, 1.0f), EVec4(0.0f, 0.0f, 0.0f, 1.0f));
}

// The notices' panes write in the game font. Before the game's defaults
// are set the globals hold none, and the screen takes its own reference;
// it stays taken, since every pane shown later may still write with it.
void SetPanesDefaultFont()
{
    ERFont* font = _globals.GetGameFont();
    if (!font)
        font = Services().AddGameFontRef();
    GetPaneServices().SetDefaultFont(font);
}

void SetBlackBackground()
{
    _globals.SetBackgroundColor(0.0f, 0.0f, 0.0f);
}

// Takes the console's language number, in which 2 is German and 3 French. The text language counts
// differently, with 2 for French and 5 for Spanish, so the two must not be exchanged.
const char* HealthLanguageWord(int language)
{
    switch (language)
    {
    case 2:
        return "GERMAN";
    case 3:
        return "FRENCH";
    case 4:
        return "SPANISH_EU";
    case 5:
        return "ITALIAN";
    case 6:
        return "DUTCH";
    default:
        return "ENGLISH";
    }
}

} // namespace

// 1: the health warning.

TheTavsNGCHealthWarningState::TheTavsNGCHealthWarningState() : StateMachineState(Tavs::kHealthWarning, -1) {}

TheTavsNGCHealthWarningState::~TheTavsNGCHealthWarningState() = default;

// Page A on a wide screen with language 3 gives STRAPA_16_9_832X456_FRENCH; a number without a
// word of its own falls back to ENGLISH.
std::string TheTavsNGCHealthWarningState::PictureName(bool pageB, bool wide, int language)
{
    std::string name = pageB ? "STRAPB_" : "STRAPA_";
    name += wide ? "16_9_832X456_" : "608X456_";
    return name + HealthLanguageWord(language);
}

void TheTavsNGCHealthWarningState::Startup()
{
    mpPane = GetPaneServices().MakeNoticePane();
    SetPanesDefaultFont();
    FrontEndServices& services = Services();
    const bool wide = services.IsWideScreen();
    const int language = services.GetSystemLanguage();
    // Both pages are loaded synchronously, since Update switches between them without asking
    // whether they are ready.
    mPageA = services.AddPictureRef(PictureName(false, wide, language).c_str(), true);
    mPageB = services.AddPictureRef(PictureName(true, wide, language).c_str(), true);
    mpPane->SetBackgroundShader(mPageA);
}

void TheTavsNGCHealthWarningState::Reset()
{
    mpPane->EnableDraw();
    // Deactivated: the first update activates it.
    mFader = Fader();
    mpPane->SetAlpha(0.0f);
}

// The first update only activates the fader and the second starts the fade-in. From then on the
// fader's state decides: while it reports a fade or a faded-in picture only the alpha follows, and
// the timing of the pages runs in the updates where it reports none.
void TheTavsNGCHealthWarningState::Update(float dt)
{
    if (!mFader.IsActive())
    {
        mFader.FadeActivate();
        return;
    }
    // mFadeStart is both the zero point for the page times and the mark that the fade-in has
    // begun, which it becomes only when the time in the state is above zero.
    if (mFadeStart <= 0.0f)
    {
        mFadeStart = TimeInState(*this);
        mFader.FadeIn(kFadeSeconds);
    }
    else
        mFader.FadeUpdate(dt);
    if (mFader.IsFadingIn() || mFader.IsFadedIn() || mFader.IsFadingOut())
    {
        mpPane->SetAlpha(mFader.GetFadeOpacity());
        return;
    }
    if (mFader.IsFadedOut())
    {
        mpPane->SetAlpha(mFader.GetFadeOpacity());
        OwnerSetNextState(Tavs::kNunchuckRequired, 0.0f);
        return;
    }
    const float shown = TimeInState(*this) - mFadeStart;
    // A held button counts only from kFirstPress on; at kShownSeconds the warning goes without
    // one.
    if ((shown >= kFirstPress && Services().IsButtonDown(0, kAnyButton)) || shown >= kShownSeconds)
    {
        mFader.FadeOut(kFadeSeconds);
        return;
    }
    const float pages = (shown - kFadeSeconds) / kPageSeconds;
    // Converting a negative float to unsigned is undefined, hence the test. A pages value of 1.5
    // truncates to 1 and shows page B; 0 and 2 show page A, and from 3 on it stays with B.
    const unsigned int page = pages > 0.0f ? static_cast<unsigned int>(pages) : 0u;
    mpPane->SetBackgroundShader(page == 0 || page == 2 ? mPageA : mPageB);
}

void TheTavsNGCHealthWarningState::Draw(ERC* rc)
{
    DrawBlack(rc);
    if (mpPane)
        mpPane->Draw(rc);
}

void TheTavsNGCHealthWarningState::Shutdown()
{
    // The pane goes before the pictures because it was given their ids as its background.
    mpPane.reset();
    Services().ReleasePicture(mPageA);
    Services().ReleasePicture(mPageB);
    mPageA = mPageB = 0;
}

// 2: the attachment required.

TheTavsWiiNunchuckRequiredState::TheTavsWiiNunchuckRequiredState() : StateMachineState(Tavs::kNunchuckRequired, -1) {}

TheTavsWiiNunchuckRequiredState::~TheTavsWiiNunchuckRequiredState() = default;

// Takes the text language, and only 2 and 5 have pictures of their own: 5 on a wide screen gives
// WII_NUNCHUCK_REQUIRED_SPANISH_W, while 3 falls back to US_ENGLISH.
std::string TheTavsWiiNunchuckRequiredState::PictureName(bool wide, int language)
{
    std::string name = "WII_NUNCHUCK_REQUIRED_";
    name += language == 2 ? "FRENCH" : language == 5 ? "SPANISH" : "US_ENGLISH";
    return wide ? name + "_W" : name;
}

void TheTavsWiiNunchuckRequiredState::Startup()
{
    TRCStateMachine::Monitor(true, 0);
    mpPane = GetPaneServices().MakeNoticePane();
    SetPanesDefaultFont();
    FrontEndServices& services = Services();
    mPicture = services.AddPictureRef(PictureName(services.IsWideScreen(), services.GetTextLanguage()).c_str(), true);
    mpPane->SetBackgroundShader(mPicture);
}

void TheTavsWiiNunchuckRequiredState::Reset()
{
    mpPane->EnableDraw();
    mFader.FadeActivate();
    mpPane->SetAlpha(1.0f);
}

// Holds the notice until the attachment is there. Both fade checks return early, so once the
// fade-out has begun the notifications switched back on below are not switched off again.
void TheTavsWiiNunchuckRequiredState::Update(float dt)
{
    mFader.FadeUpdate(dt);
    if (mFader.IsFadingIn() || mFader.IsFadingOut())
    {
        mpPane->SetAlpha(mFader.GetFadeOpacity());
        return;
    }
    if (mFader.IsFadedOut())
    {
        OwnerSetNextState(Tavs::kMemCardCheck, 0.0f);
        return;
    }
    TRCStateMachine* monitor = TRCStateMachine::Find();
    if (!monitor)
        return;
    // The screen itself tells the player of the attachment; the monitor's
    // windows would only cover it.
    monitor->DisableNotification(kPadDataConnection, 0);
    monitor->DisableNotification(kPadDataExtension, 0);
    const bool present = monitor->GetRecord(0).attachmentType == kAttachmentPadType;
    const float time = TimeInState(*this);
    // Time or a press alone is not enough: without the attachment the notice stays, however long
    // it has been up. With it, a held button counts from kFirstPress and kShownSeconds ends the
    // wait.
    if (!present || !(time >= kShownSeconds || (time >= kFirstPress && Services().IsButtonDown(0, kAnyButton))))
        return;
    monitor->Reset();
    monitor->EnableNotification(kPadDataConnection, 0);
    monitor->EnableNotification(kPadDataExtension, 0);
    TRCStateMachine::Monitor(false, 0);
    mFader.FadeOut(kFadeSeconds);
}

void TheTavsWiiNunchuckRequiredState::Draw(ERC* rc)
{
    DrawBlack(rc);
    if (mpPane)
        mpPane->Draw(rc);
}

void TheTavsWiiNunchuckRequiredState::Shutdown()
{
    mpPane.reset();
    Services().ReleasePicture(mPicture);
    mPicture = 0;
}

// 3: the save-device check.

TheTavsMemCardCheckState::TheTavsMemCardCheckState() : StateMachineState(Tavs::kMemCardCheck, -1) {}

// Makes no check of a device: it switches the UI and controller reading on for the screens that
// follow and passes on.
void TheTavsMemCardCheckState::Startup()
{
    TRCStateMachine::Monitor(false, 0);
    EGlobal::SetUIDrawEnable(true);
    EGlobal::SetUIUpdateEnable(true);
    Services().AllowControllerReading(true);
    OwnerSetNextState(Tavs::kQZMovie, 0.0f);
}

void TheTavsMemCardCheckState::Draw(ERC* rc)
{
    DrawBlack(rc);
}

// 4: the maker-logo screen.

TheTavsQZMovieState::TheTavsQZMovieState() : StateMachineState(Tavs::kQZMovie, -1) {}

void TheTavsQZMovieState::Startup()
{
    TRCStateMachine::Monitor(false, 0);
    FrontEndServices& services = Services();
    services.SetMusicVolume(1.0f);
    // Either option passes the logo before a screen is made or mUIEnabled set. Shutdown still asks
    // for the screen's deletion then, so that call has to bear a missing one.
    if (_globals.skip_startup_movies || _globals.skip_lurel_logo)
    {
        OwnerSetNextState(Tavs::kLurelLogo, 0.0f);
        SetBlackBackground();
        return;
    }
    EGlobal::SetUIUpdateEnable(true);
    EGlobal::SetUIDrawEnable(true);
    mUIEnabled = true;
    if (!services.HasScreen(Screen::kLogo))
        services.CreateScreen(Screen::kLogo);
    SetBlackBackground();
    // Without its screen nothing would ever end the state: it is left as
    // with the movies skipped.
    if (!services.HasScreen(Screen::kLogo))
    {
        if (!mMissingSaid)
            Printf("TAVS: no maker-logo screen could be made; the logo is passed\n");
        mMissingSaid = true;
        OwnerSetNextState(Tavs::kLurelLogo, 0.0f);
    }
}

void TheTavsQZMovieState::Update(float)
{
    if (Services().IsScreenDone(Screen::kLogo))
        OwnerSetNextState(Tavs::kLurelLogo, 0.0f);
}

void TheTavsQZMovieState::Shutdown()
{
    Services().DeleteScreen(Screen::kLogo);
    SetBlackBackground();
    if (mUIEnabled)
    {
        EGlobal::SetUIUpdateEnable(true);
        EGlobal::SetUIDrawEnable(true);
    }
}

// 5 and 6: the studio logo and the intro movie.

TheTavsLurelLogoState::TheTavsLurelLogoState() : StateMachineState(Tavs::kLurelLogo, -1) {}

void TheTavsLurelLogoState::Startup()
{
    TRCStateMachine::Monitor(false, 0);
    OwnerSetNextState(Tavs::kIntroMovie, 0.0f);
}

TheTavsTavsIntroMovieState::TheTavsTavsIntroMovieState() : StateMachineState(Tavs::kIntroMovie, -1) {}

void TheTavsTavsIntroMovieState::Startup()
{
    TRCStateMachine::Monitor(false, 0);
    SetBlackBackground();
    OwnerSetNextState(Tavs::kPreStartScreenLoading, 0.0f);
}

// 7: the pre-start loading.

TheTavsPreStartScreenLoading::TheTavsPreStartScreenLoading() : StateMachineState(Tavs::kPreStartScreenLoading, -1) {}

void TheTavsPreStartScreenLoading::Startup()
{
    if (!LdSc::LoadInProgress())
        LdSc::StartingLoad(static_cast<CLoadingScreen::eLoadingScreenMode>(0));
    mStage = 0;
}

// The step is started in one update and first polled in the next; mStage 1 is the wait between.
void TheTavsPreStartScreenLoading::Update(float)
{
    FrontEndServices& services = Services();
    if (mStage == 0)
    {
        services.StartBackground(Step::kInitSystemLoad);
        mStage = 1;
        return;
    }
    if (mStage != 1 || !services.IsBackgroundComplete())
        return;
    // The first load is ended before the branch, so the way past the start screen can announce its
    // own in mode 1, the mode the start screen uses for the same move.
    LdSc::LoadFinishNow();
    if (services.SkipToMainMenu())
    {
        LdSc::StartingLoad(static_cast<CLoadingScreen::eLoadingScreenMode>(1));
        if (LdSc* loading = LdSc::GetSingleton())
            loading->CallState(LdSc::kLoadingUpdate);
        OwnerSetNextState(Tavs::kEnterMainMenu, 0.0f);
    }
    else
        OwnerSetNextState(Tavs::kStartScreen, 0.0f);
    // Keeps a further update from ending the load and choosing the next state a second time.
    mStage = 2;
}

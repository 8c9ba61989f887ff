// The first screens of the game, from power-on to the start screen: the
// health warning with its two pages, the attachment the game needs, the
// save-device check, the maker-logo screen, the studio logo and the intro
// (both passed at once), and the pre-start system load. Each shows a
// full-screen picture or hands the screen to a UI object, waits for a time,
// a button or a finished job, and asks for the next state without delay.
#pragma once

#include "game/flow/Fader.h"
#include "game/flow/StartupPanes.h"
#include "game/flow/StateMachine.h"

#include <memory>
#include <string>

// The health warning: page A from the fade-in on, page B from 5.5 s, A
// again from 10.5 s and B from 15.5 s; a button after 1.5 s or the time
// reaching 20.5 s fades it out, and the attachment screen follows.
class TheTavsNGCHealthWarningState : public StateMachineState
{
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kFirstPress = 1.5f;
    static constexpr float kShownSeconds = 20.5f;
    static constexpr float kPageSeconds = 5.0f;

    TheTavsNGCHealthWarningState();
    ~TheTavsNGCHealthWarningState() override;
    void Startup() override;
    void Shutdown() override;
    void Reset() override;
    void Update(float dt) override;
    void Draw(ERC* rc) override;

    // The pictures' names for a console language and screen shape: page A
    // and page B.
    static std::string PictureName(bool pageB, bool wide, int language);

    const NoticePane* GetPane() const { return mpPane.get(); }
    const Fader& GetFader() const { return mFader; }
    unsigned int GetPageA() const { return mPageA; }
    unsigned int GetPageB() const { return mPageB; }

private:
    std::unique_ptr<NoticePane> mpPane;
    Fader mFader;
    unsigned int mPageA = 0;
    unsigned int mPageB = 0;
    float mFadeStart = 0.0f;
};

// The attachment screen: it waits, whatever the time, until the remote has
// its stick attachment; then a button after 1.5 s, or 20 s on the screen,
// fades it out.
class TheTavsWiiNunchuckRequiredState : public StateMachineState
{
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kFirstPress = 1.5f;
    static constexpr float kShownSeconds = 20.0f;
    // The requirements monitor's pad type of the attachment.
    static constexpr unsigned int kAttachmentPadType = 1;

    TheTavsWiiNunchuckRequiredState();
    ~TheTavsWiiNunchuckRequiredState() override;
    void Startup() override;
    void Shutdown() override;
    void Reset() override;
    void Update(float dt) override;
    void Draw(ERC* rc) override;

    // The picture's name for a text language and screen shape.
    static std::string PictureName(bool wide, int language);

    const NoticePane* GetPane() const { return mpPane.get(); }

private:
    std::unique_ptr<NoticePane> mpPane;
    Fader mFader;
    unsigned int mPicture = 0;
};

// The save-device check: nothing to check on this console's storage, so it
// turns the UI on and passes on.
class TheTavsMemCardCheckState : public StateMachineState
{
public:
    TheTavsMemCardCheckState();
    void Startup() override;
    void Update(float) override {}
    void Draw(ERC* rc) override;
};

// The maker-logo screen, until it says it is done; passed at once when the
// movies are skipped.
class TheTavsQZMovieState : public StateMachineState
{
public:
    TheTavsQZMovieState();
    void Startup() override;
    void Shutdown() override;
    void Update(float dt) override;
    void Draw(ERC*) override {}

    bool IsUIEnabled() const { return mUIEnabled; }

private:
    bool mUIEnabled = false;
    // Whether the missing logo screen was told to the log already.
    bool mMissingSaid = false;
};

// The studio logo and the intro movie: left in the update they are entered.
class TheTavsLurelLogoState : public StateMachineState
{
public:
    TheTavsLurelLogoState();
    void Startup() override;
};

class TheTavsTavsIntroMovieState : public StateMachineState
{
public:
    TheTavsTavsIntroMovieState();
    void Startup() override;
};

// The system load behind the loading screen; the start screen next, or the
// main menu's entry when the application skips the start screen.
class TheTavsPreStartScreenLoading : public StateMachineState
{
public:
    TheTavsPreStartScreenLoading();
    void Startup() override;
    void Update(float dt) override;
};

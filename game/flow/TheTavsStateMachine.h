// The top machine of the game's flow, 'TAVS': every state from the first
// notice screen to live mode, first of the manager's machines each frame.
// Screens steer it by posting flow requests; the state that handles a code
// accepts it. While the disc drive is in error the whole flow stands still.
//
// The front end's own states (game/states) take the player from the notices
// through the start screen and the menus into the level when the machine is
// told to use them; otherwise, as the application runs it until its paced
// runs can attach the remote's stick, the states are stand-ins that follow
// the flow's transitions: the notices pass straight on, the maker-logo state
// plays the logo movie, the main menu enters the demo house at once behind
// the loading screen. Either way the in-level state plays the demo house as
// the headless run's live form does, taking the loading screen down once
// the house plays. Live mode's start (19) and its change of house (20) are
// the real staged ones.
#pragma once

#include "game/flow/StateMachineFlow.h"

#include <functional>

class TheTavsStateMachine : public StateMachineFlow
{
public:
    static constexpr int kMachineId = static_cast<int>(0x54415653); // 'TAVS'

    // The flow's request codes the machine's states handle.
    enum Code : int
    {
        kCodeMainMenu = 1,
        kCodeCancel = 2,
        kCodePrepCreateAFamily = 3,
        kCodeCreateAFamily = 6,
        kCodeSaveSlotResult = 7,
        kCodeCreateATav = 8,
        kCodeEnterLevel = 9,
        kCodeGoToGame = 10,
        kCodeCustomUI1 = 11,
        kCodeCustomUI2 = 12,
        kCodeResumeAfterFlag = 13,
        kCodeNamingKeyboard = 22,
        kCodePlaceTombstone = 23,
        kCodeSaveSlotMenu = 24,
        kCodeLoadGame = 25,
        kCodeLoadGameRefused = 26,
        kCodeLoadSlot = 27,
        kCodeCloseSaveSlot = 28,
        kCodeNewGame = 30,
        kCodeTownMap = 31,
        kCodeBuildBuyOpened = 33,
    };

    // The states, by id.
    enum StateId : int
    {
        kHealthWarning = 1,
        kNunchuckRequired = 2,
        kMemCardCheck = 3,
        kQZMovie = 4,
        kLurelLogo = 5,
        kIntroMovie = 6,
        kPreStartScreenLoading = 7,
        kStartScreen = 8,
        kEnterMainMenu = 9,
        kMainMenu = 10,
        kPreGame = 11,
        kPreGameCreateAFamily = 12,
        kPreGameSetup = 13,
        kInLevel = 14,
        kInLevelCreateATav = 15,
        kNeighborhood = 17,
        kNewGame = 18,
        kLiveModeInit = 19,
        kLiveModeChangeHouse = 20,
    };

    TheTavsStateMachine() : StateMachineFlow(0, kMachineId) {}

    // Adds the nineteen states and asks for the first at once.
    void Startup() override;
    void Shutdown() override;
    // Nothing moves while the drive reports an error.
    void Update(float dt) override;
    // Draws only without a drive error, and says so to every machine's
    // topmost layer.
    void Draw(ERC* rc) override;

    // The machine as the manager holds it; null before start-up.
    static TheTavsStateMachine* Find();

    // What the stand-ins of the in-level state, the maker-logo state and the
    // drive check ask of the game. Empty: the in-level state ends at once,
    // no movie plays, and the drive is never in error.
    struct Hooks
    {
        // The maker-logo movie starts; true when one plays.
        std::function<bool()> startLogoMovie;
        // Whether it still plays.
        std::function<bool()> logoMoviePlaying;
        // One frame of the demo house, the game modes' update inside it;
        // true once it ended. Empty: the level's state runs the modes.
        std::function<bool(float dt)> playDemoHouse;
        // Whether the demo house has loaded and plays; empty: at once.
        std::function<bool()> demoHousePlays;
        // The house's run is given up (the state is left).
        std::function<void()> endDemoHouse;
        // The drive's status (DVD_STATE_...).
        std::function<int()> driveStatus;
        // Whether the application skips the start screen.
        std::function<bool()> skipToMainMenu;
        // Whether movies are skipped.
        std::function<bool()> skipMovies;
        // The pre-start loading's system load starts, and its poll; empty:
        // the globals' on the background thread (BGCall_InitSystemLoad and
        // BGCall_IsComplete).
        std::function<void()> startSystemLoad;
        std::function<bool()> systemLoadComplete;
    };
    static void SetHooks(Hooks hooks);
    static Hooks& GetHooks();

    // The front end's own states (the notices, the start screen, the menus,
    // the pre-game and create-a-person states) in place of the stand-ins
    // that pass straight on to the demo house; read by Startup. The UI
    // screens they hand over to are the front end's services'.
    static void UseFrontEndStates(bool on);
    static bool UsesFrontEndStates();

    // Whether the drive's status holds the flow: no disc, cover open,
    // wrong disc or a read being retried.
    static bool IsDriveInError(int status);
};

// The create-a-family screen: where a new household is put together before
// a game starts. Its first level lists the family's tavs, an item that adds
// one while the family has room and "done"; its second offers edit and
// delete for a tav, a new tav or a child of two parents for the add item.
// It owns the 3D family view and at most one sub-screen at a time (the
// create-a-tav screen, genetics, the relations editors). When the player is
// done it writes the family into the town through the view and asks the
// game flow to start the game.
#pragma once

#include "game/flow/MakTargets.h"
#include "ui/core/menus/LevelMenus.h"
#include "ui/screens/family/household/CreateAFamilyView.h"

#include <memory>

class ERShader;
class MakTavDescription;
class MakTavState;

namespace UI
{

class CreateATavView;
class FamilyList;

class CreateAFamilyTarget : public LevelTargetBase, public CreateAFamilyTargetBase
{
public:
    static constexpr int kScreen = 1;
    static constexpr const char* kMoviePath = "_root.CF1";
    static constexpr int kUpdatePriority = 75;
    static constexpr unsigned int kLevel0Items = 7;
    static constexpr unsigned int kLevel1Items = 2;
    // The flow requests this screen posts.
    static constexpr int kFlowBackToMainMenu = 2;
    static constexpr int kFlowEnterGame = 10;

    enum eCFModes : int
    {
        kModeMainMenu = 0,
        kModeDialog = 1,
        kModeCreateNewTav = 2,
        kModeGenetics = 3,
        kModeEditTav = 4,
        kModeDeleteTav = 5,
        kModeRelations = 6,
        kNumModes = 7,
    };
    enum eCFDialogTypes : int
    {
        kDialogQuitConfirm = 0,
        kDialogDeleteConfirm = 1,
        kDialogStartWithAdults = 2,
        kDialogNone = 3,
    };

    // The create-a-tav screen as this screen drives it.
    class TavSubScreen
    {
    public:
        virtual ~TavSubScreen() = default;
        virtual CreateATavView* GetView() = 0;
        // Whether the player kept the work.
        virtual bool ToSave() const = 0;
        virtual void LoadScreen() = 0;
        virtual void SetNumberOfTavs(int count) = 0;
    };
    // The relations editor as this screen drives it.
    class RelationSubScreen
    {
    public:
        virtual ~RelationSubScreen() = default;
        virtual void AddTavToList(const MakTavDescription& record, ERShader* face) = 0;
        virtual bool IsContinue() const = 0;
        // Node n stands for family slot n.
        virtual const FamilyList& GetTavList() const = 0;
    };
    // The sub-screens come from the screens that build them; a maker is
    // given this screen and answers the screen object (null when none).
    using TavScreenMaker = std::unique_ptr<UIObjectBase> (*)(CreateAFamilyTarget& owner);
    using RelationScreenMaker = std::unique_ptr<UIObjectBase> (*)(CreateAFamilyTarget& owner);
    static void SetTavScreenMaker(TavScreenMaker maker);
    static void SetRelationScreenMaker(RelationScreenMaker maker);
    // The maker the game's background step uses.
    static std::unique_ptr<CreateAFamilyTargetBase> Make();

    CreateAFamilyTarget();
    ~CreateAFamilyTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override;
    void Draw(ERC* rc) override;

    // "lvl0_N" and "lvl1_N" reach their level's handler; a negative number
    // is level 0.
    void OnHighlight(const char* value) override;
    void OnButtonSelect(const char* value) override;
    void OnButtonBack(const char*) override {}
    void RefreshLevel1() override;
    void OnHighlightLevel0(const char* value) override;
    void OnHighlightLevel1(const char* value) override;
    void OnButtonSelectLevel0(const char* value) override;
    void OnButtonSelectLevel1(const char* value) override;

    void LoadMainScreen() override;
    void RefreshMainScreen();
    void UnloadMainScreen();
    CreateAFamilyView& GetView() { return m_view; }
    int GetMode() const override { return m_mode; }
    void SetMode(int mode);
    unsigned int GetTargetTavGenderFlags() const override;
    bool CanShowGeneticsOptions() const;
    eCFDialogTypes GetDialogType() const { return m_dialogType; }
    UIObjectBase* GetSubScreen() const { return m_subScreen.get(); }
    unsigned int GetCurrentLevel() const { return m_level; }
    unsigned int GetLevel0Count() const { return m_status.level0Count; }
    unsigned int GetLevel1Count() const { return m_status.level1Count; }
    bool IsAddItemShown() const { return m_status.addShown; }

    // The answers of the two dialogs.
    void DialogYesNoCallback(int answer);
    void DialogOkCallback(int answer);

    // Menu rows' operations.
    void EnterCreateNewTav();
    void EnterEditTav();
    void ExitCreateATav();
    void EnterCreateNewTavFromParents();
    void ExitCreateNewTavFromParents();
    void EnterDeleteTav();
    void EnterRelationship();
    void ExitRelationship();
    // The development editor of the town's households in place of the menu.
    void EnterNPCRelationshipEditor();
    void GotoGame();

private:
    using MenuFunc = void (CreateAFamilyTarget::*)();
    struct stCFStatus
    {
        unsigned int level0Count = 0;
        unsigned int level1Count = 0;
        unsigned int lastTavIndex = 0;
        bool addShown = false;
        MenuFunc enter = nullptr;
        MenuFunc exit = nullptr;
    };
    enum class ItemKind
    {
        kTav,
        kAdd,
        kDone,
    };

    // What the background thread must not do: the movie's names, the
    // cursor, the pictures' references. Done once, before the first show.
    void FinishOnApplicationThread();
    void FirstUpdate();
    ItemKind GetItemKind(unsigned int index) const;
    void CallEnterFunc();
    void CallExitFunc();
    void ResetLevel1();
    void LoadCreateATav(int makMode);
    void SpawnDialog(eCFDialogTypes type, const char* key, bool yesNo);
    void SpawnYesNoDialog(eCFDialogTypes type);
    void SpawnOkDialog(eCFDialogTypes type, const char* key = nullptr);
    void OnConfirmBack2MainMenu();
    void OnConfirmDeleteTav();
    void ShowExplain100Day();
    void Explain100DayCallback();
    void ShowTutorial();
    void SetSubScreen(std::unique_ptr<UIObjectBase> screen);
    TavSubScreen* GetTavSubScreen() const;
    RelationSubScreen* GetRelationSubScreen() const;
    void CallMovie(const char* function);
    char* Answer(int value) const;

    CreateAFamilyView m_view;
    std::unique_ptr<UIObjectBase> m_subScreen;
    eCFDialogTypes m_dialogType = kDialogNone;
    stCFStatus m_status;
    eCFModes m_mode = kModeMainMenu;
    unsigned int m_level = 0;
    bool m_tutorialPending = true;
    bool m_explain100DayPending = true;
    bool m_applicationThreadDone = false;
    int m_cursorHandle = 0;
};

// The game's background step makes this screen for create-a-family.
void InstallFamilyScreens();

} // namespace UI

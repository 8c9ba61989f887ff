// The interaction pie menu's builder: it turns the interactions an object
// offers into the entries of the pie-menu screen and carries out the entry
// the player picks, queuing it for the selected person through player 0's
// interactor. Interaction names carry the menu's hierarchy: "category/label"
// or "category/sub-category/label"; a "/" in the first character is part of
// the label.
#pragma once

#include "foundation/containers/ENodeList.h"
#include "simulation/base/common/BString.h"

class ERShader;
class Interaction;
class InteractionList;
class cXObject;

namespace UI
{

// The pie-menu screen as the builder fills it; the in-game screen's pie
// menu implements it. Items carry their own copy of the interaction: the
// builder's list is emptied as the menu is built. A shader handed over stays
// the builder's: a screen that keeps one takes its own reference.
class PieMenuView
{
public:
    virtual ~PieMenuView();
    virtual void AddMenu(cXObject* object, const BString2& label, unsigned int icon, ERShader* shader, bool) = 0;
    virtual void AddMenuItem(cXObject* object, const Interaction& interaction, const BString2& label, unsigned int icon,
                             ERShader* shader, bool disabled, bool) = 0;
    virtual void CompleteMenu() = 0;
    virtual int ShowMenu(bool show) = 0;
    virtual void Set2LineMoreEnable(bool on) = 0;
    virtual bool IsObjectInMenu(cXObject* object) = 0;
    // What the HUD layer asks of the menu: whether it may open now, and
    // whether it has been hidden long enough for a cancel to reach the
    // person. A view that cannot tell answers as a closed, idle menu.
    virtual bool IsMenuAvailable() { return true; }
    virtual bool IsMenuInvisibleLongEnough() { return true; }
    virtual void CloseMenu(bool, bool, bool) {}
    // Whether the ring is drawn now; the in-game arbiter's pie-menu row
    // stands in the way only then.
    virtual bool IsMenuVisible() { return false; }
};

// The pie menu of the in-game screens; null while they are not up. The
// in-game screen arbiter sets it.
PieMenuView* GetInGamePieMenu();
void SetInGamePieMenu(PieMenuView* menu);

} // namespace UI

class FlashPiMenu
{
public:
    static constexpr int MAX_INTERACTIONS = 10000;
    static constexpr unsigned int kGoHereGuid = 0x7C4;

    // For menus opened by the direct-control interactor.
    struct DirectControlData
    {
        cXObject* object = nullptr;
        // Built collapsed, with a more entry.
        bool expanded = false;
        // Neither expanded nor forced: a following request may keep it.
        bool reuse = false;
        // A direct-control build is under way: no per-object sub-menus.
        bool active = false;
        void Init() { *this = DirectControlData(); }
    };

    // What the builder asks of the game; the defaults ask the game itself.
    class Services
    {
    public:
        virtual ~Services();
        virtual bool HasSelectedPerson();
        // The selected person's interactions with the object, at most `max`.
        virtual void CollectInteractions(cXObject* object, InteractionList& list, int max);
        virtual void PlaySound(const char* name);
        // The picture of the object's kind in the catalogue; 0 when the
        // kind has no catalogue entry or no picture.
        virtual unsigned int GetCatalogIconId(cXObject* object);
    };

    // The one builder; GameData::GetPlayerPiMenu answers it.
    static FlashPiMenu& Instance();

    FlashPiMenu() = default;
    virtual ~FlashPiMenu() = default;
    FlashPiMenu(const FlashPiMenu&) = delete;
    FlashPiMenu& operator=(const FlashPiMenu&) = delete;

    // Null restores the game's.
    static void SetServices(Services* services);
    static Services& GetServices();

    // The pointing interactors' menu of the objects pointed at: one
    // sub-menu an object when there are two or more.
    int CreateObjectMenuFromObjList(TNodeList<cXObject*>& objects);
    int DirectControlCreateObjectMenuFromObjList(TNodeList<cXObject*>& objects, bool expanded, bool forced, bool show);
    void AddObjectInteractionsToMenu(cXObject* object, bool single, bool expanded);
    // Empties the list.
    void CreateInteractionMenu(cXObject* object, InteractionList& list);
    // A null object ends the menu (1). A disabled entry is refused silently;
    // one whose objects left the registry meanwhile is refused aloud.
    int ChooseAction(cXObject* object, Interaction* interaction, bool close);
    void SwitchToExpandedMenu();
    void Die() { mClosing = false; }
    // Forgets the menu direct control built last.
    void InitDirectControlData() { mDirect.Init(); }

    bool IsClosing() const { return mClosing; }
    const DirectControlData& GetDirectControlData() const { return mDirect; }

private:
    bool mClosing = false;
    DirectControlData mDirect;
};

// The label of an object's sub-menu: a person's given name, else the
// catalogue's short name.
BString2 GetObjectMenuName(cXObject* object);
// Icon ids are resource ids of icon names. A person's icon is its big
// thumbnail when a shader is asked for; the shader handed out is the
// caller's to release.
unsigned int GetShaderForObject(cXObject* object, ERShader** shader);
unsigned int GetShaderForAction(const Interaction* interaction, ERShader** shader);
// The icon of an action-queue entry: its custom queue icon, else its
// object's.
unsigned int GetShaderForActionQueue(const Interaction* interaction, ERShader** shader);
// Gives the person layer's action queue these icons.
void InstallActionQueueIcons();

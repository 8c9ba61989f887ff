// The base of every object that talks to the UI movie. An object binds five
// member callbacks (read, write, localised text, update, draw) and registers
// them under names in the process-wide tables; the UI player host reaches it
// only through those tables. The tables keep the addresses of the functors
// inside the object, so an object stays at one address and outlives its
// registrations: a derived destructor calls UIObjectBaseClean first.
#pragma once

#include "foundation/callbacks/CBFunctor.h"

class CUnlockDisplay;
class EControllerManager;
class ELocString;
class ERC;
class ERShader;
class GetLocalizableCommandTable;
class GetVariableCommandTable;
class Neighbor;
class ObjSelector;
class SetVariableCommandTable;
class UI2D;
class UI3D;
class UIDrawTable;
class UIObjectAudio;
class UIUpdateTable;
class UIUserDrawCBTable;

class UIObjectBase
{
public:
    // Input control kinds: 1 and 2 take every button, 3 and 4 the in-game
    // set; 1 and 3 also pause the simulation.
    enum eUIControlTypes
    {
        kControlNone = 0,
        kControlAllPaused = 1,
        kControlAll = 2,
        kControlInGamePaused = 3,
        kControlInGame = 4,
    };
    static constexpr int kFirstCommand = 1;
    static constexpr int kLastCommand = 81;
    // The controller manager's commands the in-game filter leaves to the game.
    static constexpr int kInGameBlocked[] = {25, 49, 50};
    // The copy RemoveSpaceInString hands back, and WideStrCopy's limit.
    static constexpr int kWideTextUnits = 4096;
    static constexpr int kMaxCallArguments = 5;

    UIObjectBase();
    virtual ~UIObjectBase();
    UIObjectBase(const UIObjectBase&) = delete;
    UIObjectBase& operator=(const UIObjectBase&) = delete;

    virtual void SetVariable(const char* name, const char* value);
    // A new string from the UI player's heap (the caller frees it), or null.
    virtual char* GetVariable(const char* name);
    virtual unsigned short* GetLocalizable(const char* name);
    virtual void Update();
    virtual void Draw(ERC* rc);

    void UIObjectBaseInit();
    void UIObjectBaseClean();

    bool InstallGetVariableCommand(const char* name);
    bool InstallSetVariableCommand(const char* name);
    bool InstallGetLocalizableCommand(const char* name);
    bool UnInstallGetVariableCommand(const char* name);
    bool UnInstallSetVariableCommand(const char* name);
    bool UnInstallGetLocalizableCommand(const char* name);
    bool InstallUpdate(int priority);
    bool InstallDraw(int priority);
    bool UnInstallUpdate();

    void UITakeControl(int kind);
    void UIReleaseControl();
    unsigned int pushVurButtonFilter(const char* name);
    void popVurButtonFilter(unsigned int handle);
    void addCmdToVurButtonFilter(unsigned int handle, int command);
    void removeCmdFromVurButtonFilter(unsigned int handle, int command);
    unsigned int pushVurButtonFilterALL(const char* name);
    unsigned int pushVurButtonFilterInGame(const char* name);

    // A movie function with 0 to 5 string arguments; more does nothing.
    void VurViewer_CallFunction(const char* function, char* result, const char* path, int count,
                                const char* const* arguments);
    void SetFlashReady(int screen);
    bool IsFlashReady() const { return mFlashReady; }
    bool ToExit() const { return mToExit; }
    void CancelExit() { mToExit = false; }
    bool ReadControllerCursorPosition(EControllerManager* manager);

    // The number printed with the 8-bit format and widened into dest, which
    // holds `capacity` units with the terminator; false for no room.
    static bool makeNumberString(int value, unsigned short* dest, int capacity, const char* format);
    static bool makeNumberString(int value, unsigned short* dest, int capacity);
    // The amount as money text, cut to `capacity` units with the terminator.
    static bool makeMoneyString(int amount, unsigned short* dest, int capacity, bool symbol);
    static unsigned short* ReplaceSpaceWithUnderscore(unsigned short* text);
    // Answers a copy that lives until the next call.
    static unsigned short* RemoveSpaceInString(const unsigned short* text);
    static unsigned short* RemoveSpaceInString(const ELocString& text);
    // At most 4096 units and never past `capacity`; always terminated.
    static void WideStrCopy(unsigned short* dest, const unsigned short* src, int capacity);
    static bool varcmp(const char* a, const char* b);
    static unsigned int GetVariableIndexAt(const char* name, unsigned int offset);
    static bool IsIndexValid(unsigned int index) { return index != 0xFFFFFFFFu; }

    bool Install2DObject(const char* name, unsigned int shaderId, int state);
    bool Install2DObject(const char* name, ERShader* picture, int state);
    bool UnInstall2DObject(const char* name);
    // A person's portrait under the name: the thumbnail of its kind, or the
    // blank picture when it has none. The selected tav's; a neighbour's; the
    // neighbour of that id in the neighbourhood.
    bool InstallSelectedTavIcon(const char* name);
    bool InstallNPCIcon(const char* name, const Neighbor* neighbor);
    bool InstallNPCIcon(const char* name, int id);
    // Takes the display whatever the answer.
    bool Install3DObject(const char* name, CUnlockDisplay* display);
    static unsigned int get_blank_shader_id();
    static unsigned int get_placeholder_shader_id();
    bool InstallAudio(const char* name, unsigned int soundId);
    bool InstallDefaultSFX();
    void PlayRandomMusic(const unsigned int* ids, unsigned int count);
    void StopRandomMusic();

    const char* GetName() const { return mName; }
    bool IsInitialised() const { return mInitialised; }
    unsigned int GetButtonFilter() const { return mButtonFilter; }
    int GetControlKind() const { return mControlKind; }
    float GetCursorX() const { return mCursorX; }
    float GetCursorY() const { return mCursorY; }

protected:
    // Binds the five functors to this object's virtual operations; a derived
    // constructor calls it before UIObjectBaseInit, the router does not.
    void BindCallbacks();
    bool InstallThumbnailIcon(const char* name, ObjSelector* selector);
    void SetName(const char* name) { mName = name; }
    void RequestExit() { mToExit = true; }

    bool mInitialised = false;
    GetVariableCommandTable* mGetTable = nullptr;
    SetVariableCommandTable* mSetTable = nullptr;
    GetLocalizableCommandTable* mLocTable = nullptr;
    UIUpdateTable* mUpdateTable = nullptr;
    UIDrawTable* mDrawTable = nullptr;
    UIUserDrawCBTable* mUserDrawTable = nullptr;
    UI2D* m2D = nullptr;
    UI3D* m3D = nullptr;
    UIObjectAudio* mAudio = nullptr;
    CBFunctor1wRet<const char*, char*> mGetFunctor;
    CBFunctor2<const char*, const char*> mSetFunctor;
    CBFunctor1wRet<const char*, unsigned short*> mLocFunctor;
    CBFunctor0 mUpdateFunctor;
    CBFunctor1<ERC*> mDrawFunctor;
    const char* mName = nullptr;
    float mCursorX = 0.0f;
    float mCursorY = 0.0f;
    bool mFlashReady = false;
    bool mToExit = false;
    unsigned int mButtonFilter = 0;
    int mControlKind = kControlNone;
};

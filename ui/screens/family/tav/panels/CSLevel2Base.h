// The base of every level-2 panel of the create-a-Tav screen. A panel is a
// UI object of its own on the screen's "CS1" movie; every panel reaches the
// one screen and its view through two shared pointers, set when the screen
// is made, and does nothing that needs the view while there is none.
#pragma once

#include "ui/core/menus/LevelMenus.h"

#include <string>

class MakTavDescription;

namespace UI
{

class CreateATavTarget;
class CSView;

class CSLevel2Base : public Level2Base
{
public:
    static constexpr const char* kMoviePath = "_root.CS1";
    // The camera's UI focuses and focus areas the panels ask the view for.
    enum eCamera : int
    {
        kFocusDefault = 1,
        kFocusTops = 2,
        kFocusBottoms = 3,
        kFocusFace = 4,
        kFocusShoes = 5,
        kFocusArms = 8,
        kFocusLegs = 10,
        kFocusAreaTorso = 31,
        kFocusAreaBack = 33,
    };

    CSLevel2Base();
    ~CSLevel2Base() override;

    static void SetView(CSView* view) { m_pView = view; }
    static void SetTarget(CreateATavTarget* target) { m_pTarget = target; }
    static CSView* GetView() { return m_pView; }
    static CreateATavTarget* GetTarget() { return m_pTarget; }

    void OnHighlight(const char*) override {}
    void OnButtonSelect(const char*) override {}
    void OnButtonBack(const char*) override {}
    void OnMouseOver(const char*) override {}
    void OnMouseOut() override {}
    void OnLoad() override {}
    void OnEnter() override {}
    void OnExit() override {}

    // The panel asks the screen to leave (the validation panel does).
    bool IsExitRequested() const { return ToExit(); }

    // The movie's answers, shared with the screen: a 32-byte answer of a
    // number or a text, and a text in an 8192-byte buffer cut to 4095 units.
    static char* Answer(int value);
    static char* Answer(const char* text);
    static unsigned short* Localized(const std::u16string& text);
    static unsigned short* Localized(const unsigned short* text);

protected:
    // The edited record, or null without a view or a record.
    static MakTavDescription* GetTavDesc();
    void CallMovie(const char* function);
    static std::u16string UIText(const char* key);
    static bool StartsWith(const char* name, const char* prefix);
    // True with the number when `name` is `prefix` and a short decimal
    // number; false for anything else.
    static bool ReadIndex(const char* name, const char* prefix, unsigned int& index);

private:
    static CSView* m_pView;
    static CreateATavTarget* m_pTarget;
};

} // namespace UI

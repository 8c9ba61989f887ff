// The Tav menu on the demo disc's shell, opened by the in-game arbiter at a
// chosen entry, for the picture tests of the panels. The scene is a member
// of a test whose fixture builds the tav's world; its texts are those of
// the English table. The shell stays in its own file, so that the worlds'
// headers and the shell's loader never meet.
#pragma once

#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"

#include <map>
#include <memory>
#include <string>

namespace UI
{
class TavMenu;
}

namespace tavmenutest
{

// The English table's texts by their keys.
std::map<std::string, std::string> EnglishTexts();

class MenuScene
{
public:
    MenuScene();
    ~MenuScene();
    MenuScene(const MenuScene&) = delete;
    MenuScene& operator=(const MenuScene&) = delete;

    // The shell, the menu's factory and its texts, the English table's
    // given to the tav's services; false when the scene cannot be drawn here.
    bool Start(SelectedTav& tav);
    void Stop();

    UI::TavMenu* Menu();
    // The menu at a category's entry, its panel drawn.
    void Open(unsigned short category, unsigned short entry);
    // A few frames for the movie's reads, the last one kept.
    void Settle();
    void Press(int x, int y);
    // The pointer over a point, a few frames for what it highlights.
    void Point(int x, int y);
    void Frame(bool last = false);
    void ExpectGolden(const std::string& name);

private:
    class Shell;
    std::unique_ptr<Shell> mShell;
};

} // namespace tavmenutest

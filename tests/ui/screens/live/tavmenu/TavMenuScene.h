// The Tav menu on the demo disc's shell, opened by the in-game arbiter at a
// chosen entry, for the picture tests of the panels. The scene is a member
// of a test whose fixture builds the tav's world; its texts are those of
// the English table. The shell stays in its own file, so that the worlds'
// headers and the shell's loader never meet.
#pragma once

#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "ui/screens/live/tavmenu/TavMenu.h"

#include <map>
#include <memory>
#include <string>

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
    // The same, and the entry's panel is the layout's one named.
    template <class Panel>
    void OpenAt(unsigned short category, unsigned short entry, Panel& (UI::TavMenuLayout::*panel)())
    {
        Open(category, entry);
        ASSERT_NE(Menu(), nullptr);
        UI::TavMenuLayout& layout = Menu()->GetMenuLayout();
        EXPECT_EQ(static_cast<UI::Level2Base*>(&(layout.*panel)()), layout.GetCurLevel2());
    }
    // A few frames for the movie's reads, the last one kept.
    void Settle();
    // The pointer over a point, a few frames for what it highlights.
    void Point(int x, int y);
    void Frame(bool last = false);
    void ExpectGolden(const std::string& name);

private:
    class Shell;
    std::unique_ptr<Shell> mShell;
};

// A world's fixture with the menu's shell over it; the tav's services are
// the test's, given its record as the shell starts.
template <class World, class Tav = SelectedTav>
class OnTheShell : public World
{
protected:
    using World::World;
    void Show(Neighbor* record)
    {
        tav.record = record;
        UI::SetTavMenuServices(&tav);
        started = scene.Start(tav);
    }
    void TearDown() override
    {
        scene.Stop();
        UI::SetTavMenuServices(nullptr);
        World::TearDown();
    }

    Tav tav;
    MenuScene scene;
    bool started = false;
};

} // namespace tavmenutest

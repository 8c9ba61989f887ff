#include "ui/screens/live/tavmenu/TavMenu.h"

#include "engine/resource/EResourceManager.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/live/ingame/InGameArbiter.h"
#include "ui/screens/live/ingame/MovieAnswers.h"

#include <memory>

namespace UI
{

namespace
{

const char* const kMenuCommands[] = {
    "qlm7_main_tav_menu_ready", "SM1_Highlight", "SM1_Choice", "SM1_Back", "SM1_mouseOver", "SM1_mouseOut"};
const char* const kMenuReads[] = {"SM1_exists", "SM1_lvl0_selected", "SM1_lvl1_selected", "SM1_lvl1_maxItems",
                                  "SM1_menuType"};

} // namespace

unsigned int TavMenu::ClampedStart(unsigned int level0, unsigned int level1, unsigned int& clampedLevel1)
{
    if (level0 >= TavMenuLayout::kLevel0Count)
        level0 = 0;
    clampedLevel1 = level1 < TavMenuLayout::kLevel1Counts[level0] ? level1 : 0;
    return level0;
}

TavMenu::TavMenu(unsigned short level0, unsigned short level1)
    : LevelTargetBase(kMaxLevels, &mLayout), mStartLevel0(level0), mStartLevel1(level1)
{
    mLevel0Titles.GenerateString("SM1_lvl0_title_%s", static_cast<int>(mLayout.GetLevel0ItemCount()), 1);
    mLevel1Titles.GenerateString("SM1_lvl1_title_%s", static_cast<int>(mLayout.GetMaxItemsLevel1()), 1);
    mLevel1Icons.GenerateString("SM1_lvl1Icon_%s", static_cast<int>(mLayout.GetMaxItemsLevel1()), 1);
    BindCallbacks();
    SetName("TavMenu");
    UIObjectBaseInit();

    const unsigned int music[] = {EResourceManager::CalcId("ui_music_sm01", true),
                                  EResourceManager::CalcId("ui_music_sm02", true)};
    PlayRandomMusic(music, 2);

    SetMaxLevelItems(0, mLayout.GetLevel0ItemCount());
    SetMaxLevelItems(1, mLayout.GetMaxItemsLevel1());
    SetMaxLevelItems(2, kLevel2Max);

    SelectStart();
    InstallNames();
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
    UITakeControl(kControlAllPaused);
}

TavMenu::~TavMenu()
{
    StopRandomMusic();
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    UIReleaseControl();
    UIObjectBaseClean();
}

void TavMenu::SelectStart()
{
    unsigned int level1 = 0;
    const unsigned int level0 = ClampedStart(mStartLevel0, mStartLevel1, level1);
    mLayout.SetCurrentTo(0, level0, level1);
    SetLevel0Selected(level0);
    SetLevel1Selected(level0, level1);
}

void TavMenu::InstallNames()
{
    for (const char* name : kMenuCommands)
        InstallSetVariableCommand(name);
    for (const char* name : kMenuReads)
        InstallGetVariableCommand(name);
    for (int i = 0; i < mLevel0Titles.GetCount(); ++i)
        InstallGetLocalizableCommand(mLevel0Titles[i]);
    for (int i = 0; i < mLevel1Titles.GetCount(); ++i)
        InstallGetLocalizableCommand(mLevel1Titles[i]);
}

// The framework names the movie by the object's name, which here is not
// the menu's movie: the refreshes go to the menu's own path.
void TavMenu::RefreshLevel1()
{
    VurViewer_CallFunction("Engine_updateMenuType_Flash", nullptr, kPath, 0, nullptr);
}

void TavMenu::RefreshLevel0()
{
    VurViewer_CallFunction("Engine_updateMenuLvl1_Flash", nullptr, kPath, 0, nullptr);
    const unsigned int count = mLayout.GetCurrent().count;
    for (int i = 0; i < mLevel1Icons.GetCount(); ++i)
    {
        const unsigned int n = static_cast<unsigned int>(i);
        Install2DObject(mLevel1Icons[i], n < count ? mLayout.GetCurLeve1ShaderIDAt(n) : get_blank_shader_id(), 0);
    }
}

void TavMenu::SetVariable(const char* name, const char* value)
{
    if (varcmp(name, "qlm7_main_tav_menu_ready"))
    {
        SetFlashReady(kScreen);
        // The panel of the start loads again now that the movie is there to
        // hear what it tells it.
        SelectStart();
        RefreshLevel0();
    }
    else if (varcmp(name, "SM1_Highlight"))
        OnHighlight(value);
    else if (varcmp(name, "SM1_Choice"))
        OnButtonSelect(value);
    else if (varcmp(name, "SM1_Back"))
        OnButtonBack(value);
    else if (varcmp(name, "SM1_mouseOver"))
        OnMouseOver(value);
    else if (varcmp(name, "SM1_mouseOut"))
        OnMouseOut();
}

char* TavMenu::GetVariable(const char* name)
{
    if (varcmp(name, "SM1_exists"))
        return NewMovieAnswer("loaded");
    if (varcmp(name, "SM1_lvl0_selected"))
        return NewNumberAnswer(GetLevel0Selected());
    if (varcmp(name, "SM1_lvl1_selected"))
        return NewNumberAnswer(GetCurrentLevel1Selected());
    if (varcmp(name, "SM1_lvl1_maxItems"))
        return NewNumberAnswer(mLayout.GetCurLevel1ItemCount());
    if (varcmp(name, "SM1_menuType"))
        return NewNumberAnswer(mLayout.GetCurLevel1MenuType());
    return NewMovieAnswer("");
}

unsigned short* TavMenu::GetLocalizable(const char* name)
{
    unsigned int n = 0;
    std::u16string text;
    const unsigned short* title = nullptr;
    if (ReadMovieIndex(name, "SM1_lvl0_title_", mLayout.GetLevel0ItemCount(), n))
        title = mLayout.GetLevel0TitleAt(n);
    else if (ReadMovieIndex(name, "SM1_lvl1_title_", mLayout.GetMaxItemsLevel1(), n))
        title = mLayout.GetLevel1TitleAt(GetLevel0Selected(), n);
    for (const unsigned short* c = title; c && *c; ++c)
        text.push_back(*c);
    return NewLocalizedAnswer(text);
}

void InstallTavMenu()
{
    InGameArbiter::GetFactories().tavMenu = [](short level0, short level1) -> std::shared_ptr<UIObjectBase> {
        return std::make_shared<TavMenu>(static_cast<unsigned short>(level0), static_cast<unsigned short>(level1));
    };
}

} // namespace UI

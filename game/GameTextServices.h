// The localised texts, as the game below the UI sees them: the UI core
// installs the language tables at start-up; until it does, and in programs
// without it, there is no text.
#pragma once

class GameTextServices
{
public:
    virtual ~GameTextServices() = default;

    // The game's system load reads the chosen language's tables.
    virtual void LoadLanguage(int /*language*/) {}
    // A text by its key, the female form when asked for; null when none.
    virtual const unsigned short* GetString(unsigned int /*key*/, bool /*female*/) { return nullptr; }
    // A text by the name its key is made from; null when none.
    virtual const unsigned short* GetString(const char* /*name*/) { return nullptr; }
    // A UI text by its name, whose key is made under the "ui:" prefix; null
    // when none.
    virtual const unsigned short* GetUIString(const char* /*name*/) { return nullptr; }
    virtual unsigned int GetFemaleStringKey(unsigned int key) { return key; }
};

GameTextServices& GetGameTextServices();
// Null restores the default, which has no text.
void SetGameTextServices(GameTextServices* services);

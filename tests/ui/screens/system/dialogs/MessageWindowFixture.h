// The message window between the recording UI host, a screen manager and
// the movie's side of the router, with the texts and answers a test needs.
#pragma once

#include "game/GameTextServices.h"
#include "tests/support/WideText.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace systemtest
{

// A UTF-16 text built from 8-bit characters.
class Wide
{
public:
    Wide(const std::string& text) : mUnits(text.begin(), text.end()) { mUnits.push_back(0); }
    operator const unsigned short*() const { return mUnits.data(); }

private:
    std::vector<unsigned short> mUnits;
};

using widetest::Narrow;

inline std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// Every answer a window gave, in order.
struct Answers
{
    void Take(int answer) { got.push_back(answer); }
    CBFunctor1<int> Functor() { return makeFunctor(static_cast<CBFunctor1<int>*>(nullptr), *this, &Answers::Take); }
    std::vector<int> got;
};

// The buttons' texts of the language; other keys have none.
class ButtonTexts : public GameTextServices
{
public:
    ButtonTexts()
    {
        for (const auto& [key, text] : std::map<std::string, std::string>{
                 {"DEF_yes", "Yes"}, {"DEF_no", "No"}, {"DEF_continue", "Continue"}, {"DEF_cancel", "Cancel"}})
            mTexts[key] = std::vector<unsigned short>(text.begin(), text.end());
        for (auto& [key, units] : mTexts)
            units.push_back(0);
        SetGameTextServices(this);
    }
    ~ButtonTexts() override { SetGameTextServices(nullptr); }
    const unsigned short* GetUIString(const char* name) override
    {
        auto found = mTexts.find(name);
        return found == mTexts.end() ? nullptr : found->second.data();
    }

private:
    std::map<std::string, std::vector<unsigned short>> mTexts;
};

struct MessageWindowWorld
{
    // The movie reports the window's screen gone; the manager loads what
    // waited for it.
    void Unloaded()
    {
        movie.Write(UIScreenManager::kUnloadedVariable, "TRC");
        manager.Update();
    }
    // The root movie's commands about the window's screen since the last
    // call, without "call cmdProc (root) N".
    std::vector<std::string> WindowCommands()
    {
        std::vector<std::string> out;
        const std::string head = "call cmdProc (root) ";
        for (const std::string& line : host.Calls("call"))
            if (line.rfind(head, 0) == 0 && line.find(" TRC") != std::string::npos)
                out.push_back(line.substr(head.size() + 2));
        host.calls.clear();
        return out;
    }
    void Choose(const char* button) { movie.Write("TRC_Choice", button); }
    std::string Title() { return Narrow(movie.Fetch("getloc:TRC_windowTitle").value_or(u"?")); }

    ButtonTexts texts;
    RecordingUIHost host;
    UIScreenManager manager;
    UIRouter router;
    MovieSide movie{router};
};

} // namespace systemtest

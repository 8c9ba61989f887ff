// A screen object for the UI base tests: built by the same sequence as every
// UI object, it answers reads with "<tag>:<name>", notes writes, updates and
// draws as lines in a shared log, and can be told to do something from
// inside its update.
#pragma once

#include "ui/core/base/CommandTables.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/base/UIObjectBase.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace uitest
{

inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

inline char* NewAnswer(const std::string& text)
{
    // Answers are at most 32 bytes, as the movie's conventions say.
    char* answer = static_cast<char*>(TavsVurMalloc(32));
    std::strncpy(answer, text.c_str(), 31);
    answer[31] = 0;
    return answer;
}

class TestScreen : public UIObjectBase
{
public:
    explicit TestScreen(const char* name, bool bind = true)
    {
        if (bind)
            BindCallbacks();
        SetName(name);
        UIObjectBaseInit();
    }
    ~TestScreen() override { UIObjectBaseClean(); }

    char* GetVariable(const char* name) override { return NewAnswer(std::string(GetName()) + ":" + name); }
    void SetVariable(const char* name, const char* value) override
    {
        Log().push_back(std::string(GetName()) + " set " + name + "=" + (value ? value : "(null)"));
    }
    unsigned short* GetLocalizable(const char* name) override
    {
        const std::string text = std::string(GetName()) + "/" + name;
        auto* out = static_cast<unsigned short*>(TavsVurMalloc(static_cast<unsigned int>(text.size() + 1) * 2));
        for (std::size_t i = 0; i <= text.size(); ++i)
            out[i] = static_cast<unsigned char>(text.c_str()[i]);
        return out;
    }
    void Update() override
    {
        Log().push_back(std::string(GetName()) + " update");
        if (onUpdate)
            onUpdate();
    }
    void Draw(ERC*) override { Log().push_back(std::string(GetName()) + " draw"); }

    std::function<void()> onUpdate;
};

} // namespace uitest

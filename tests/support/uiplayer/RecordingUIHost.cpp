/*
 * Takes the place of three UI services and notes the calls made to them as lines of text. Filters,
 * sounds and the message handler are also kept as state that a test can look at. MovieSide works
 * in the other direction: it asks the router and the localisation table as a movie would, and
 * turns their answers into strings.
 */
#include "tests/support/uiplayer/RecordingUIHost.h"

#include "ui/core/base/CommandTables.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/base/UIRouter.h"

#include <cstring>

// The links in force are read before the body replaces them. Hosts that overlap must go in reverse
// order of their making, or an older link is put back too early.
RecordingUIHost::RecordingUIHost()
    : mSavedHost(GetUIMovieHost()), mSavedAudio(GetUIObjectAudio()), mSavedLinks(GetUIScreenLinks())
{
    SetUIMovieHost(this);
    SetUIObjectAudio(this);
    SetUIScreenLinks(this);
}

RecordingUIHost::~RecordingUIHost()
{
    SetUIMovieHost(mSavedHost);
    SetUIObjectAudio(mSavedAudio);
    SetUIScreenLinks(mSavedLinks);
}

unsigned int RecordingUIHost::PushVurButtonFilter(const char* name)
{
    calls.push_back(std::string("push ") + (name ? name : "(null)"));
    // The refused push is already noted, and it uses up no handle.
    if (refusePush)
        return 0;
    // Numbering starts at 1, which keeps real handles apart from the 0 of a failed push.
    const unsigned int handle = mNextHandle++;
    // The lookup alone creates an empty set, so a filter without commands is present too.
    filters[handle];
    return handle;
}

void RecordingUIHost::PopVurButtonFilter(unsigned int handle)
{
    calls.push_back("pop " + std::to_string(handle));
    filters.erase(handle);
}

void RecordingUIHost::AddCmdToVurButtonFilter(unsigned int handle, int command)
{
    calls.push_back("add " + std::to_string(handle) + " " + std::to_string(command));
    filters[handle].insert(command);
}

void RecordingUIHost::RemoveCmdFromVurButtonFilter(unsigned int handle, int command)
{
    calls.push_back("remove " + std::to_string(handle) + " " + std::to_string(command));
    filters[handle].erase(command);
}

// A null path is written as "(root)", so a call with two arguments reads "call f (root) 2 a b".
// With no result buffer the call is noted but nothing is answered.
void RecordingUIHost::NewCallFunction2(const char* function, char* result, const char* path, int count,
                                       const char* const* arguments)
{
    std::string line = std::string("call ") + function + " " + (path ? path : "(root)") + " " + std::to_string(count);
    for (int i = 0; i < count; ++i)
        line += std::string(" ") + arguments[i];
    calls.push_back(line);
    if (result)
        std::strcpy(result, callAnswer.c_str());
}

void RecordingUIHost::NewSetMessageHandler(UIObjectBase* object)
{
    calls.push_back("handler set");
    handler = object;
}

void RecordingUIHost::NewRemoveMessageHandler(UIObjectBase* object)
{
    calls.push_back("handler removed");
    // Removing an object that has since been replaced leaves the newer handler in place.
    if (handler == object)
        handler = nullptr;
}

bool RecordingUIHost::InstallEntry(const char* name, unsigned int soundId, const char* owner)
{
    calls.push_back(std::string("sound ") + name);
    sounds.push_back({name, soundId, owner});
    return true;
}

bool RecordingUIHost::UnInstallAllEntries(const char* owner)
{
    const auto before = sounds.size();
    // Owners are compared by address, so the pointer given here must be the one given to
    // InstallEntry.
    std::erase_if(sounds, [owner](const Sound& s) { return s.owner == owner; });
    return sounds.size() != before;
}

void RecordingUIHost::PlayLoopSound(unsigned int soundId)
{
    calls.push_back("loop " + std::to_string(soundId));
}

void RecordingUIHost::StopLoopSound()
{
    calls.push_back("loop stop");
}

void RecordingUIHost::SetScreenFocus(int screen, bool focus, bool remember)
{
    calls.push_back("focus " + std::to_string(screen) + " " + std::to_string(focus) + " " + std::to_string(remember));
}

void RecordingUIHost::ScreenToTopIfShowing(int screen)
{
    calls.push_back("to top " + std::to_string(screen));
}

std::vector<std::string> RecordingUIHost::Calls(const std::string& kind) const
{
    std::vector<std::string> out;
    // The space after the kind makes it match as a whole first word: "loop" finds both starts and
    // stops, while "pus" finds no push.
    for (const std::string& line : calls)
        if (kind.empty() || line.rfind(kind + " ", 0) == 0)
            out.push_back(line);
    return out;
}

std::optional<std::string> MovieSide::Read(const char* name)
{
    char* answer = mRouter.GetVariable(name);
    // Null means no answer and stays distinct from an empty text.
    if (!answer)
        return std::nullopt;
    // Copied first, because the answer goes back to the player's heap on the next line.
    std::string text = answer;
    TavsVurFreeFunc(answer);
    return text;
}

void MovieSide::Write(const char* name, const char* value)
{
    mRouter.SetVariable(name, value);
}

std::optional<std::u16string> MovieSide::Fetch(const char* name)
{
    constexpr const char* kPrefix = "getloc:";
    if (std::strncmp(name, kPrefix, std::strlen(kPrefix)) != 0)
        return std::nullopt;
    // For "getloc:Title" the key is "Title"; names without the prefix never reach the table.
    const char* key = name + std::strlen(kPrefix);
    unsigned short* text = GetLocalizableCommandTable::Instance()->ExecuteCommand(key, key);
    if (!text)
        return std::nullopt;
    std::u16string out;
    for (const unsigned short* p = text; *p; ++p)
        out.push_back(static_cast<char16_t>(*p));
    TavsVurFreeFunc(text);
    return out;
}

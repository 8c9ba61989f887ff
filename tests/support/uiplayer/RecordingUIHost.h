// The UI objects' outside world for tests: while one lives it is the UI
// player host's side (button filters, movie calls, the variable handler),
// the UI sounds' table and the screens' shared services, and it notes every
// call as a line ("push TRC_", "call Engine_x_Flash _root.A 2 a b"). Each
// filter keeps the commands it passes. The links found are put back when it
// goes.
#pragma once

#include "ui/core/base/UIObjectLinks.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class UIRouter;

class RecordingUIHost : public UIMovieHost, public UIObjectAudio, public UIScreenLinks
{
public:
    RecordingUIHost();
    ~RecordingUIHost() override;
    RecordingUIHost(const RecordingUIHost&) = delete;
    RecordingUIHost& operator=(const RecordingUIHost&) = delete;

    unsigned int PushVurButtonFilter(const char* name) override;
    void PopVurButtonFilter(unsigned int handle) override;
    void AddCmdToVurButtonFilter(unsigned int handle, int command) override;
    void RemoveCmdFromVurButtonFilter(unsigned int handle, int command) override;
    void NewCallFunction2(const char* function, char* result, const char* path, int count,
                          const char* const* arguments) override;
    void NewSetMessageHandler(UIObjectBase* handler) override;
    void NewRemoveMessageHandler(UIObjectBase* handler) override;

    bool InstallEntry(const char* name, unsigned int soundId, const char* owner) override;
    bool UnInstallAllEntries(const char* owner) override;
    void PlayLoopSound(unsigned int soundId) override;
    void StopLoopSound() override;

    void SetScreenFocus(int screen, bool focus, bool remember) override;
    void ScreenToTopIfShowing(int screen) override;

    // Lines of the calls noted, of one kind ("push", "add", ...) or all.
    std::vector<std::string> Calls(const std::string& kind = "") const;

    struct Sound
    {
        std::string name;
        unsigned int id;
        const char* owner;
    };

    std::vector<std::string> calls;
    // The commands each pushed filter passes, by handle; popped filters go.
    std::map<unsigned int, std::set<int>> filters;
    std::vector<Sound> sounds;
    UIObjectBase* handler = nullptr;
    // What a movie function answers into the result buffer.
    std::string callAnswer;
    // When true, pushes fail with handle 0.
    bool refusePush = false;

private:
    unsigned int mNextHandle = 1;
    UIMovieHost* mSavedHost;
    UIObjectAudio* mSavedAudio;
    UIScreenLinks* mSavedLinks;
};

// The movie's side of the variables: reads and writes go through the
// router as the UI player host sends them, localised texts through the
// localisable table by the name after "getloc:".
class MovieSide
{
public:
    explicit MovieSide(UIRouter& router) : mRouter(router) {}

    // The answer as text, freed from the player's heap; none for null.
    std::optional<std::string> Read(const char* name);
    void Write(const char* name, const char* value);
    std::optional<std::u16string> Fetch(const char* name);

private:
    UIRouter& mRouter;
};

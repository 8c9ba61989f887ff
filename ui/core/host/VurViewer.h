// The game's one host of the UI player: it starts the player, keeps the
// shell movie in level 0, advances and draws it each frame between the UI's
// update and draw tables, turns the controllers into the movie's input,
// keeps the screens' stack of button filters and calls the movie's
// functions for them. The screens reach it as their movie host; the game's
// frame reaches it as its viewer.
#pragma once

#include "foundation/thread/ESyncObject.h"
#include "game/globals/VurViewer.h"
#include "render/window/E3DWindow.h"
#include "ui/core/base/UIObjectLinks.h"

#include <cstdint>

class EController;
struct EClock;
class IVurXmlImpl;

class VurViewer : public E3DWindow, public GameVurViewer, public UIMovieHost
{
public:
    static constexpr int kFilterEntries = 10;
    static constexpr int kControllers = 4;
    static constexpr int kMaxCallArguments = 5;
    static constexpr std::uint32_t kMaxFrameMs = 66;
    // Directions by their index in the repeat tables and direction records.
    enum Direction
    {
        kUp = 0,
        kDown = 1,
        kLeft = 2,
        kRight = 3,
    };
    // The input types the movies test for the four directions.
    static constexpr std::uint16_t kDirectionInput[4] = {14, 15, 1, 2};

    struct vurFilterStackEntry
    {
        std::uint32_t handles[kControllers] = {};
        const char* name = nullptr;
    };
    struct AddDirectionToQue
    {
        bool pending = false;
        int player = 0;
    };

    VurViewer();
    ~VurViewer() override;
    VurViewer(const VurViewer&) = delete;
    VurViewer& operator=(const VurViewer&) = delete;

    // The first call starts the player; every call registers the object that
    // answers the movie's variables and empties the filter stack.
    void Init(UIObjectBase* answerer);
    bool IsInitialised() const { return mInitialised; }
    // A null or empty name is ignored (true). With wait, false when the
    // movie did not say it was ready in time; the movie counts as loaded
    // all the same.
    bool Load(const char* name, bool wait) override;
    void UnLoad();
    bool IsLoaded() const { return mLoaded; }
    const char* GetMovieName() const { return mMovieName; }

    void UpdateAll() override;
    void Draw(ERC* rc) override;

    // At most five of the arguments, all `const char*`.
    void NewCallFunction(const char* function, char* result, const char* path, int count, ...);
    void NewCallFunction(const char* function) override;
    void NewCallFunction2(const char* function, char* result, const char* path, int count,
                          const char* const* arguments) override;

    void NewReadController(int player, bool wait, int filter, bool allControllers) override;
    int OnePlayerReadController(int player);
    void SetUnmappedControllerRead(int controller) override { mUnmappedControllerRead = controller; }
    void NewSetMessageHandler(UIObjectBase* handler) override;
    void NewRemoveMessageHandler(UIObjectBase* handler) override;
    // Answers the previous value.
    bool AllowControllerReading(bool allow);
    int GetPlayersControllerNumber() const;
    EController* GetPlayersController() const;
    void AddUpToQue(int player);
    void AddDownToQue(int player);

    bool IsUseButtonFilters() const { return mUseButtonFilters; }
    void SetUseButtonFilters(bool on) override { mUseButtonFilters = on; }
    unsigned int PushVurButtonFilter(const char* name) override;
    void PopVurButtonFilter(unsigned int handle) override;
    void AddCmdToVurButtonFilter(unsigned int handle, int command) override;
    void RemoveCmdFromVurButtonFilter(unsigned int handle, int command) override;
    // -1 (which sees through every filter) while filters are off.
    std::uint32_t GetCurrentVurButtonFilter(int player) const;
    int GetFilterTop() const { return mFilterTop; }
    const vurFilterStackEntry& GetFilterEntry(int i) const { return mFilterStack[i]; }

    static void RepeatClear(int direction);
    static bool RepeatCheck(int direction);

    // The milliseconds the player is advanced by this frame, 0 to 66.
    static std::uint32_t ClampFrameTicks(std::int64_t ticks);
    // Where a frame's milliseconds come from: the UI frame timer unless a
    // test gives its own; null puts the timer back.
    using TickSource = std::int64_t (*)();
    static void SetTickSource(TickSource source);
    // The host's own switch (tavs --no-ui): the movies run, answer and move
    // as ever, but nothing of them is drawn, so that a frame's cost can be
    // told apart from its UI's.
    static void SetHostHidesUI(bool hides);

    static int repeatRate[4];
    static int repeatCount[4];
    static float repeatSeconds;

private:
    void StartItAll();
    void updateFunc();
    void closeFunc();
    void SetProjectionForMovie(int width, int height);
    bool ReadsDirections() const;
    void QueueDirections(bool up, bool down, bool left, bool right, int player);

    bool mLoaded = false;
    bool mProjectionSet = false;
    EMutex mMutex;
    EClock* mpClock = nullptr;
    char mMovieName[32] = {};
    bool mInitialised = false;
    bool mUseButtonFilters = true;
    vurFilterStackEntry mFilterStack[kFilterEntries];
    int mFilterTop = 0;
    AddDirectionToQue mDirections[4];
    int mUnmappedControllerRead = -1;
    IVurXmlImpl* mpXml = nullptr;
};

// Makes the viewer and keeps it in _gpVurViewer; null when it cannot be made.
VurViewer* CreateVurViewer();
extern VurViewer* _gpVurViewer;

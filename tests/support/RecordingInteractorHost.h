// The screens above the interactors, remembered: what the in-game screen,
// the loading clock and the UI sounds were asked.
#pragma once

#include "interactors/core/InteractorHost.h"

#include <string>
#include <vector>

namespace testsupport
{

// A test sets the plain fields to choose what the queries answer, runs the interactors, and then
// reads the lists. Nothing is cleared between calls, so entries build up for as long as the object
// lives.
class RecordingInteractorHost : public InteractorModule::InteractorHost
{
public:
    void PlaySound(const char* name) override { sounds.emplace_back(name); }
    void ShowLoadingClock(bool on) override { clock.push_back(on); }
    bool InGameScreenTakesInput() override { return screenTakesInput; }
    void SetCursorHighlight(int highlight) override { highlights.push_back(highlight); }
    bool IsSequenceLots() override { return sequenceLots; }
    bool IsSecondPlayerEnabled() override { return secondPlayer; }
    bool IsAuthorMode() override { return authorMode; }
    int GetPointerMode(int player) override { return player == 0 ? pointerMode : 0; }
    // Modes for every player are listed, but only player 0's is kept as the answer.
    // SetPointerMode(1, 3) adds 3 to the list, while GetPointerMode(1) still gives 0.
    void SetPointerMode(int player, int mode) override
    {
        if (player == 0)
            pointerMode = mode;
        pointerModes.push_back(mode);
    }
    // An option is on when its exact name is in the list, so by default all are off.
    bool IsDebugOptionOn(const char* name) override
    {
        for (const std::string& option : options)
            if (option == name)
                return true;
        return false;
    }
    bool IsWideScreen() override { return wideScreen; }
    int GetWideScreenOffset() override { return wideScreenOffset; }
    void SetCursorPosition(int x, int y) override
    {
        cursorX = x;
        cursorY = y;
    }
    // Recorded as text, so a press up with argument 3 reads "up 3".
    void QueueMenuPress(bool up, int argument) override
    {
        calls.push_back(std::string(up ? "up " : "down ") + std::to_string(argument));
    }
    // Null arguments are left out and the others joined with spaces. "Show" with null and "x"
    // therefore reads "Show x", just as it does with "x" and null. The name itself must not be
    // null.
    void CallMovieFunction(const char* name, const char* first, const char* second) override
    {
        std::string call = name;
        for (const char* argument : {first, second})
            if (argument)
                call += std::string(" ") + argument;
        calls.push_back(call);
    }
    void RumbleMenuStep() override { calls.emplace_back("rumble"); }
    void ResetActionMenuDirectControlData() override { ++directMenuResets; }
    void SetCursorState(int state) override { cursorState = state; }
    // Each request takes the next handle; its owner's name is recorded.
    void AddCursorVisibilityRef(int& handle, const char* owner) override
    {
        // Counting up before the assignment makes the first handle 1, so a handed-out handle
        // differs from the 0 that a release leaves.
        handle = ++lastCursorRef;
        cursorRefs.emplace_back(std::string("add ") + owner);
    }
    void DelCursorVisibilityRef(int& handle, const char* owner) override
    {
        // The handle is written down before it is zeroed, so the entry shows which request was
        // released: "del", the owner, then the number.
        cursorRefs.emplace_back(std::string("del ") + owner + " " + std::to_string(handle));
        handle = 0;
    }

    std::vector<std::string> sounds;
    int directMenuResets = 0;
    std::vector<bool> clock;
    std::vector<int> highlights;
    bool screenTakesInput = false;
    bool sequenceLots = false;
    bool secondPlayer = false;
    bool authorMode = false;
    int pointerMode = 0;
    // Every mode the interactors set as they stopped, in order.
    std::vector<int> pointerModes;
    std::vector<std::string> options;
    bool wideScreen = false;
    int wideScreenOffset = 0;
    int cursorX = 0;
    int cursorY = 0;
    // Stays at -1 until a state is set, unless a test sets that same value.
    int cursorState = -1;
    // Releasing a handle does not lower this, so numbers are not handed out again.
    int lastCursorRef = 0;
    // Adds and releases share one list, which lets a test check their order and pairing.
    std::vector<std::string> cursorRefs;
    // Menu presses, movie calls and rumbles, in order.
    std::vector<std::string> calls;
};

} // namespace testsupport

// The requirement windows until the UI's message screens exist: one window
// at a time, showing until it is removed or the player dismisses it, and a
// record of every window shown and removed (the log says each once).
#pragma once

#include "game/flow/TRCStateMachine.h"

#include <string>
#include <vector>

namespace GameStandIns
{

class RecordingTRCWindows : public TRCWindows
{
public:
    struct Event
    {
        bool shown;      // false: removed
        std::string key; // the window's text key
        // The text the key stands for in the current language, empty
        // without the language tables.
        std::u16string text;
    };

    bool IsShowing() override { return mShowing; }
    void RemoveDialog() override;
    void ShowCoreDialog(long) override { Show("trc_controller_disconnect"); }
    void ShowExtensionDialog(_PADDataType, long) override { Show("trc_nunchuck_disconnect"); }
    void ShowUnknownDialog(long) override { Show("trc_unknown_extension"); }
    void ShowBatteryLowDialog(long) override { Show("trc_low_battery"); }
    // The menus' notices are no requirement windows: recorded, never
    // showing.
    void SpawnPauseMenuSavingDialog() override { Record(true, "ngc_info_savingdata_body"); }
    void SpawnMainMenuSavingDialog() override { Record(true, "ngc_info_savingdata_body"); }

    // The player presses the window's button (the low-battery window's
    // "DEF_ok").
    void Dismiss() { RemoveDialog(); }

    const std::vector<Event>& GetEvents() const { return mEvents; }
    const std::string& GetShowingKey() const { return mKey; }
    void Clear();

private:
    void Show(const char* key);
    void Record(bool shown, const std::string& key);

    bool mShowing = false;
    std::string mKey;
    std::vector<Event> mEvents;
};

} // namespace GameStandIns

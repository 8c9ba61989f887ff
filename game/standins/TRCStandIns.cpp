/*
 * Keeps one window's key and showing flag, and appends each show and removal to an event list and
 * the log, so showing a second window first records the removal of the one before.
 */
#include "game/standins/TRCStandIns.h"

#include "foundation/text/Printf.h"
#include "game/GameTextServices.h"

namespace GameStandIns
{

void RecordingTRCWindows::RemoveDialog()
{
    if (!mShowing)
        return;
    mShowing = false;
    Record(false, mKey);
    // Cleared only after recording, since Record receives this very string by reference.
    mKey.clear();
}

void RecordingTRCWindows::Show(const char* key)
{
    // The screen holds one window: a new one takes the place of the last.
    RemoveDialog();
    mShowing = true;
    mKey = key;
    Record(true, key);
}

void RecordingTRCWindows::Record(bool shown, const std::string& key)
{
    Event event{shown, key, {}};
    if (const unsigned short* text = GetGameTextServices().GetString(key.c_str()))
        for (; *text; ++text)
            event.text.push_back(static_cast<char16_t>(*text));
    mEvents.push_back(std::move(event));
    Printf("TRCS: %s \"%s\"\n", shown ? "shows" : "removes", key.c_str());
}

// Forgets a showing window without recording its removal.
void RecordingTRCWindows::Clear()
{
    mShowing = false;
    mKey.clear();
    mEvents.clear();
}

} // namespace GameStandIns

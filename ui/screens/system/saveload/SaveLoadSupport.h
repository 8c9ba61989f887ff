// What the load and save flows share: their dialogs' texts and buttons, the
// console-requirement monitor and the home-button menu that go with them,
// the hold on the player's controller during the storage work, the posting
// of that work to the background thread, and the resource reloads that are
// off while a flow runs.
#pragma once

#include "engine/core/EMemoryCard.h"

#include <initializer_list>

class BackgroundCmd;
class UIDialog;

namespace SaveLoad
{

// The storage address of the menu's device and slot meaning "none".
inline constexpr std::int32_t kNone = 255;
inline constexpr MemoryDevice_t kNoDevice = static_cast<MemoryDevice_t>(kNone);
// The storage-gone question's own text: the console's storage reports no
// such text, and a dialog without a body never shows.
inline constexpr const char* kStorageGoneBody = "ngc_yesno_storagegone_body";
// The wrapper's answer for a medium that has gone, and the format check's
// for a corrupt one.
inline constexpr int kMediumGoneAnswer = -1;
inline constexpr int kFormatAnsweredCorrupt = -6;
// Buttons held during the background work, and the hold's priority.
inline constexpr std::uint32_t kAllButtons = 0xFFFFFFFFu;
inline constexpr std::uint32_t kGrabPriority = 100;

// Seconds on the clock the saving notice's shortest stay is measured with:
// the host's time base, or the one a test installs (null restores it).
double Now();
void SetClock(double (*clock)());

// The generic dialog is fading or changing: the flows wait for it.
bool DialogInTransition();

// The body of the key on the console's own storage (device 2); removable
// devices show the empty text. A null key keeps the body as it is.
void SetBody(UIDialog& dialog, MemoryDevice_t device, const char* key);
// The buttons' texts, in index order, with the preselected one; none makes a
// progress dialog that waits for its owner.
void SetButtons(UIDialog& dialog, std::initializer_list<const char*> keys, int preselected);
// A new question or notice: the previous dialog emptied first unless its
// body is to stay, then the body (a null key keeps it) and the buttons.
void Ask(UIDialog& dialog, MemoryDevice_t device, const char* bodyKey, std::initializer_list<const char*> buttons,
         int selected, bool keepBody);
// The flows' dialogs never time out and are of the older screens' mode.
void PrepareDialog(UIDialog& dialog);

// Dialogs with buttons let the monitor and the home-button menu back; the
// progress dialogs keep both away while the storage is busy.
void AllowInterruptions();
void BlockInterruptions();

// The player's controller held whole; 0 when there is none to hold.
std::uint32_t GrabController(const char* name);
void ReleaseController(std::uint32_t& filter);

// Runs the command on the background thread after the completion flag has
// been lowered; without a running background thread it runs here. A command
// the queue refuses raises the flag unrun, so the flow finds its work undone
// instead of waiting for ever.
void PostToBackground(BackgroundCmd* command);

// Where the reloads are switched: the engine's resource loader, or what a
// test installs (null restores the loader).
struct ReloadControl
{
    bool (*available)() = nullptr;
    bool (*enabled)() = nullptr;
    void (*enable)(bool on) = nullptr;
};
void SetReloadControl(const ReloadControl* control);

// The resource loader's reloads, off for the time a flow runs: Stop
// remembers how they were, Resume puts them back so once, whatever the
// flow's end.
class ReloadSwitch
{
public:
    ~ReloadSwitch() { Resume(); }
    void Stop();
    void Resume();
    bool IsStopped() const { return mStopped; }

private:
    bool mStopped = false;
    bool mWasEnabled = false;
};

} // namespace SaveLoad

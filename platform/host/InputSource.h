// Where the controllers' states come from. The pads and remotes ask the one
// source installed (InputHostSetSource) at each of their reads; headless runs
// have none or a scripted file, and a window's keyboard and mouse is one
// more source.
#pragma once

#include "platform/pad/PAD.h"
#include "platform/wpad/WPAD.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class InputSource
{
public:
    virtual ~InputSource() = default;
    // One read of remote `channel`: its state (held buttons, pointer,
    // extension and stick; the reader works out the edges), or false while
    // it is switched off or absent.
    virtual bool ReadRemote(std::int32_t channel, KPADStatus& state) = 0;
    // The program switched remote `channel` off: it stays off until its
    // user next does something with it.
    virtual void DisconnectRemote(std::int32_t channel) = 0;
    // One read of pad `channel`; `err` tells a pad that is absent.
    virtual void ReadPad(std::int32_t channel, PADStatus& state) = 0;
    // The battery level (0 to 4) of remote `channel` at its latest read, or
    // -1 when the source says nothing of it (the level set by the host
    // controls stands).
    virtual std::int32_t RemoteBattery(std::int32_t /*channel*/) { return -1; }
};

// No controller at all.
class NullInputSource : public InputSource
{
public:
    bool ReadRemote(std::int32_t, KPADStatus&) override { return false; }
    void DisconnectRemote(std::int32_t) override {}
    void ReadPad(std::int32_t, PADStatus& state) override { state = PADStatus{}; }
};

// The scripted input of a headless run: a text file of per-read controller
// states for the classic pads and the remotes.
//
//   # comment
//   FRAME CONTROLLER ITEM...
//
// FRAME counts the controller's reads from 0 (one a game frame); a line's
// state holds from that frame until the controller's next line, and frames
// rise line by line for each controller. CONTROLLER is remote0 to remote3
// or pad0 to pad3. A line lists everything held; a line without buttons
// lets go of them all.
//   remote items: A B 1 2 PLUS MINUS HOME UP DOWN LEFT RIGHT C Z
//                 nunchuk X Y   (the nunchuk attached, its stick at X, Y in -1..1)
//                 classic       (a classic controller attached instead)
//                 pointer X Y   (the pointer on the screen at X, Y in -1..1)
//                 battery N     (the battery's level, 0 to 4; 4 when not given)
//                 off           (the remote switched off)
//   pad items:    A B X Y Z L R START UP DOWN LEFT RIGHT
//                 stick X Y, cstick X Y  (-128..127)
//                 triggers L R           (0..255)
//                 off
// A remote that the program switches off stays off until its next line.
// Reads count from the source's installation.
class ScriptedInputSource : public InputSource
{
public:
    // False, with the line and the reason in `error`, for a malformed
    // script; the source then holds what it held before.
    bool Load(const char* path, std::string& error);
    bool Parse(const std::string& text, std::string& error);

    bool ReadRemote(std::int32_t channel, KPADStatus& state) override;
    void DisconnectRemote(std::int32_t channel) override;
    void ReadPad(std::int32_t channel, PADStatus& state) override;
    std::int32_t RemoteBattery(std::int32_t channel) override;

    struct RemoteLine
    {
        std::uint32_t frame;
        bool connected; // false: the remote is switched off from then on
        KPADStatus state;
        std::int32_t battery = 4;
    };
    struct PadLine
    {
        std::uint32_t frame;
        PADStatus state;
    };
    // The script's lines of remote `channel` (none for a channel out of
    // range), and whether any pad has lines.
    std::vector<RemoteLine> RemoteLines(std::int32_t channel);
    bool HasPadLines();

private:
    struct Remote
    {
        std::vector<RemoteLine> lines;
        std::uint32_t reads = 0;
        long cutLine = -2;         // the line the program switched off
        std::int32_t battery = -1; // of the line read last
    };
    struct Pad
    {
        std::vector<PadLine> lines;
        std::uint32_t reads = 0;
    };

    std::mutex mMutex;
    Remote mRemotes[WPAD_MAX_CONTROLLERS];
    Pad mPads[PAD_MAX_CONTROLLERS];
};

// The source the pads and remotes read from; none (every controller off)
// when null. It is kept alive while a read uses it.
void InputHostSetSource(std::shared_ptr<InputSource> source);
std::shared_ptr<InputSource> InputHostSource();

/*
 * Drives a window from a script. A read of remote 0 takes the script's next state, has the typist
 * turn the difference from the last typed state into window events, and then answers with what the
 * window itself reports. The scripted state never reaches the caller. The constructor does not
 * call Untypable, so the script is to be checked before a source is built from it.
 */
#include "platform/host/TypedScriptSource.h"

#include <utility>

TypedScriptSource::TypedScriptSource(std::shared_ptr<ScriptedInputSource> script, std::shared_ptr<InputSource> window,
                                     Typist type)
    : mScript(std::move(script)), mWindow(std::move(window)), mType(std::move(type))
{
    // What the window's remote holds before anything is typed.
    mTyped.devType = WPAD_DEV_NUNCHUK;
}

std::string TypedScriptSource::Untypable(ScriptedInputSource& script)
{
    for (std::int32_t channel = 1; channel < WPAD_MAX_CONTROLLERS; ++channel)
        if (!script.RemoteLines(channel).empty())
            return "remote" + std::to_string(channel) + " has lines: the window is remote 0 alone";
    if (script.HasPadLines())
        return "the script has pad lines: the window has no pads";
    const std::vector<ScriptedInputSource::RemoteLine> lines = script.RemoteLines(0);
    if (lines.empty() || lines.front().frame != 0)
        return "the window's remote is there from the first read, so remote0's first line must be at frame 0";
    // The comparison is exact: 0, 1 and -1 pass, while a stick at 0.5 or 0.99 is refused.
    auto full = [](float value) { return value == 0.0f || value == 1.0f || value == -1.0f; };
    for (const ScriptedInputSource::RemoteLine& line : lines)
    {
        const std::string at = "remote0 at frame " + std::to_string(line.frame) + ": ";
        if (!line.connected)
            return at + "the window's remote cannot be switched off";
        if (line.state.devType != WPAD_DEV_NUNCHUK)
            return at + "the window's remote always has its nunchuk";
        if (line.battery != 4)
            return at + "the window's remote has no battery to run low";
        if (!full(line.state.stickX) || !full(line.state.stickY))
            return at + "W A S D push the stick fully or not at all";
    }
    return std::string();
}

bool TypedScriptSource::ReadRemote(std::int32_t channel, KPADStatus& state)
{
    KPADStatus scripted;
    if (channel == 0 && mScript->ReadRemote(0, scripted))
    {
        // Typing comes before the window is read below, so the change shows in this same read.
        // When the script gives no state, mTyped stays as it was and the next change is measured
        // from it.
        mType(mTyped, scripted);
        mTyped = scripted;
    }
    return mWindow->ReadRemote(channel, state);
}

void TypedScriptSource::DisconnectRemote(std::int32_t channel)
{
    mScript->DisconnectRemote(channel);
    mWindow->DisconnectRemote(channel);
}

void TypedScriptSource::ReadPad(std::int32_t channel, PADStatus& state)
{
    mWindow->ReadPad(channel, state);
}

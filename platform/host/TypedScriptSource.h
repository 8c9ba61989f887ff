// A script played through a window's own controls (--window-events): at
// each read of remote 0 the script's state for that read is typed into the
// window as keyboard and mouse events, and the read is then the window's
// remote's. A scripted run so tries the window's key table and its remote
// frame for frame, on the script's clock.
#pragma once

#include "platform/host/InputSource.h"

#include <functional>
#include <memory>
#include <string>

class TypedScriptSource : public InputSource
{
public:
    // Types the remote's change from `was` to `now` and returns once the
    // window has taken it.
    using Typist = std::function<void(const KPADStatus& was, const KPADStatus& now)>;

    TypedScriptSource(std::shared_ptr<ScriptedInputSource> script, std::shared_ptr<InputSource> window, Typist type);

    // Empty when a window's keyboard and mouse can play every line of the
    // script; otherwise the first line they cannot, and why. They are remote
    // 0 alone, there from the first read with its nunchuk and a full
    // battery, its stick at rest or pushed fully on each axis.
    static std::string Untypable(ScriptedInputSource& script);

    bool ReadRemote(std::int32_t channel, KPADStatus& state) override;
    void DisconnectRemote(std::int32_t channel) override;
    void ReadPad(std::int32_t channel, PADStatus& state) override;

private:
    std::shared_ptr<ScriptedInputSource> mScript;
    std::shared_ptr<InputSource> mWindow;
    Typist mType;
    KPADStatus mTyped;
};

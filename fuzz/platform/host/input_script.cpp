// Scripted controller input: any text as a script, read by the pads and
// remotes when it parses.
#include "platform/host/InputSource.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    ScriptedInputSource source;
    if (source.Parse(text, error))
    {
        KPADStatus remote;
        PADStatus pad;
        for (int i = 0; i < WPAD_MAX_CONTROLLERS; ++i)
        {
            source.ReadRemote(i, remote);
            source.ReadPad(i, pad);
        }
    }
    return 0;
}

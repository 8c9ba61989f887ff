// Scripted controller input: any text as a script, fed to the pads and
// remotes when it parses.
#include "platform/wpad/InputScript.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    InputHostParseScript(text, error);
    return 0;
}

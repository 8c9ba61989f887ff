// Lines of text from files scanned with the program's own scanner.
#include "foundation/text/Sscanf.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    int a = 0, b = 0;
    float f = 0;
    char word[16];
    char key[8];
    Sscanf(text.c_str(), "%d %s %f", &a, word, &f);
    Sscanf(text.c_str(), "%7s = %d", key, &b);
    Sscanf(text.c_str(), "%x,%x", &a, &b);
    return 0;
}

// The options file beside the saves, as its bytes come from the device: a
// damaged file must neither crash the reader nor read past its bytes; every
// feature it names ends up as its value says; and what was read writes back
// as a text that reads to the same dictionary.
#include "simulation/town/neighborhood/SharedOptionsManager.h"
#include "simulation/town/neighborhood/UnlockManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace
{
bool IsTrue(const std::string& value)
{
    if (value.size() != 4)
        return false;
    std::string lower = value;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower == "true";
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "options file: %s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A buffer of exactly the input's size, so a read past it is caught.
    std::vector<char> bytes(data, data + size);
    const auto length = static_cast<unsigned>(std::min<std::size_t>(size, std::numeric_limits<unsigned>::max()));
    UnlockManager unlocks;
    SharedOptionsManager options(&unlocks);
    options.ParseMemoryToDictionary(bytes.data(), length);
    options.UpdateUnlockDictionary();

    const SharedOptionsManager::Dictionary& read = options.GetDictionary();
    for (const auto& [name, value] : read.at(UnlockManager::gSectionName))
        if (unlocks.IsFeatureUnlocked(name.c_str()) != IsTrue(value))
            Fail("a feature does not hold the state its value gives");

    const std::string text = options.BuildSavedString();
    if (text.size() > SharedOptionsManager::gFileSize)
        return 0; // cut when saved: its last lines are lost by design
    UnlockManager again;
    SharedOptionsManager reread(&again);
    reread.ParseMemoryToDictionary(text.data(), static_cast<unsigned>(text.size()));
    if (reread.GetDictionary() != read)
        Fail("what was read does not write back as it reads");
    return 0;
}

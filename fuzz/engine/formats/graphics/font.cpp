// Font files, in both forms, and the text laid out with whatever loads.
#include "engine/resource/EResourceTypes.h"
#include "tests/support/MemoryFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryFile file(std::vector<unsigned char>(data, data + size));
    auto* font = new ERFont;
    if (font->LoadFont(file, static_cast<unsigned int>(size)))
    {
        font->SetSize(14.0f, 1.0f, true);
        font->DoGetStringSize("Sample \xC3\xA9 text", false, false, nullptr);
        EVec2 measured;
        font->Draw(nullptr, "AV To", EVec2(1, 2), kFontAlignCentreX, kFontAlignBottom, &measured);
    }
    font->SafeDelete();
    return 0;
}

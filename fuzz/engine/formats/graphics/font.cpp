// Font files, in both forms, and what a loaded font then goes through:
// loaded again into the same object, saved and reloaded (which must give
// the same bytes), and text laid out with it.
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/EMemoryStream.h"
#include "fuzz/FuzzOps.h"
#include "tests/support/MemoryFile.h"

#include <cstdint>
#include <vector>

namespace
{

bool Load(ERFont& font, const std::vector<std::uint8_t>& bytes)
{
    MemoryFile file(bytes);
    return font.LoadFont(file, static_cast<unsigned int>(bytes.size()));
}

std::vector<std::uint8_t> Save(EFontData& data)
{
    EMemoryWriteStream stream;
    for (const ETypeInfo* type = data.GetTypeInfo(); type; type = type->GetBase())
        stream << type->GetVersion();
    data.Write(stream);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.GetPosition()));
    for (int i = 0; i < stream.GetPosition(); ++i)
        bytes[static_cast<std::size_t>(i)] = stream[i];
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzops::Input input = fuzzops::Split(data, size);
    fuzzops::Ops ops(input.ops);
    auto* font = new ERFont;
    bool loaded = Load(*font, input.data);
    do
    {
        switch (ops.Byte() % 3)
        {
        case 0:
            // Into the object as it is: what it held goes first.
            fuzzops::Check(Load(*font, input.data) == loaded, "a second load answers as the first");
            break;
        case 1:
            if (loaded)
            {
                std::vector<std::uint8_t> saved = Save(font->GetFontData());
                auto* again = new ERFont;
                EMemoryReadStream stream(saved.data(), static_cast<int>(saved.size()));
                fuzzops::Check(again->ReadFontData(stream), "a saved font reads back");
                fuzzops::Check(Save(again->GetFontData()) == saved, "a saved font saves the same bytes",
                               static_cast<long long>(saved.size()));
                again->SafeDelete();
            }
            break;
        default:
            if (loaded)
            {
                font->SetSize(14.0f, 1.0f, true);
                font->DoGetStringSize("Sample \xC3\xA9 text", false, false, nullptr);
                EVec2 measured;
                font->Draw(nullptr, "AV To", EVec2(1, 2), kFontAlignCentreX, kFontAlignBottom, &measured);
            }
            break;
        }
    } while (!ops.Done());
    font->SafeDelete();
    return 0;
}

/*
 * Moves a selector's thumbnail to or from a save stream and builds a checkered placeholder.
 * DoStream settles first whether a picture is present, then streams indices and palette in that
 * order for both directions. On reading, the alpha repair runs before the selector takes ownership
 * of the picture.
 */
#include "simulation/objects/catalog/ThumbnailLoader.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/catalog/ObjSelector.h"

#include <algorithm>

namespace
{

// Pictures saved with half-range alpha (every alpha at most 128) are
// widened to the full range; the last entry is always transparent.
void FixAlpha(SelectorThumbnail& picture)
{
    // Cleared before the scan, so the last entry's saved alpha cannot stop the widening.
    picture.palette[SelectorThumbnail::kPaletteBytes - 1] = 0;
    for (int entry = 0; entry < SelectorThumbnail::kPaletteEntries; ++entry)
        if (picture.palette[entry * 4 + 3] > 0x80)
            return;
    for (int entry = 0; entry < SelectorThumbnail::kPaletteEntries; ++entry)
    {
        unsigned char& alpha = picture.palette[entry * 4 + 3];
        // 128 becomes 255 and 64 becomes 127; 0 would give -1, which the clamp holds at 0.
        alpha = static_cast<unsigned char>(std::clamp(2 * alpha - 1, 0, 255));
    }
}

} // namespace

void ThumbnailLoader::DoStream(ReconBuffer* stream, int version)
{
    if (!stream || !mpSelector)
        return;
    bool hasPicture = true;
    // Asked for on writing alone, since the call may look up or start making a picture.
    const SelectorThumbnail* held = stream->IsReading() ? nullptr : mpSelector->GetThumbnail();
    if (!stream->IsReading())
        hasPicture = held != nullptr;
    if (version >= kFlagVersion)
        stream->ReconBool(&hasPicture);
    else
        hasPicture = true;
    if (!hasPicture)
        return;

    if (stream->IsReading())
    {
        // Filled apart from the selector, so a failed read leaves its present thumbnail in place.
        auto picture = std::make_unique<SelectorThumbnail>();
        stream->Recon8(picture->texels, SelectorThumbnail::kTexelBytes);
        stream->Recon8(picture->palette, SelectorThumbnail::kPaletteBytes);
        if (stream->Failed())
            return;
        FixAlpha(*picture);
        mpSelector->mpThumbnail = std::move(picture);
        return;
    }
    // An older record carries a picture even for a type without one.
    SelectorThumbnail picture = held ? *held : SelectorThumbnail{};
    stream->Recon8(picture.texels, SelectorThumbnail::kTexelBytes);
    stream->Recon8(picture.palette, SelectorThumbnail::kPaletteBytes);
}

std::unique_ptr<SelectorThumbnail> ThumbnailLoader::CreateEmptyThumbnail()
{
    auto picture = std::make_unique<SelectorThumbnail>();
    constexpr int kSide = SelectorThumbnail::kSide;
    // Row 0, column 0 gets index 0; row 0, column 40 gets 255; row 40, column 40 gets 0 again.
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column)
            picture->texels[row * kSide + column] = (row < kSide / 2) == (column < kSide / 2) ? 0 : 255;
    std::fill(std::begin(picture->palette), std::end(picture->palette), static_cast<unsigned char>(0x55));
    // Entries are stored least significant byte first.
    const auto put = [&](int entry, unsigned int value) {
        for (int byte = 0; byte < 4; ++byte)
            picture->palette[entry * 4 + byte] = static_cast<unsigned char>(value >> (8 * byte));
    };
    // Stored as the bytes FF 00 00 00.
    put(0, 0x000000FFu);
    put(255, 0x00FF0000u);
    return picture;
}

/*
 * Passes a thumbnail through ThumbnailLoader, with a temporary ObjSelector holding the picture on
 * one side and a ReconBuffer holding the bytes on the other. Writing fills the selector and trims
 * the output; describing streams into an empty selector and looks at what arrived.
 */
#include "tools/dump/records/town/ThumbnailRecordDump.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/catalog/ThumbnailLoader.h"

#include <algorithm>
#include <memory>

std::vector<unsigned char> WriteThumbnailRecord(const SelectorThumbnail* picture, int version)
{
    ObjSelector selector;
    // The selector owns its picture, so it gets a copy and the caller keeps the original. With
    // null, the loader streams a selector without a picture.
    if (picture)
        selector.mpThumbnail = std::make_unique<SelectorThumbnail>(*picture);
    // Room for the texels, the palette and one byte more; the resize below cuts it to what was
    // really written.
    std::vector<unsigned char> bytes(1 + SelectorThumbnail::kTexelBytes + SelectorThumbnail::kPaletteBytes);
    ReconBuffer stream(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
    ThumbnailLoader(&selector).DoStream(&stream, version);
    bytes.resize(static_cast<std::size_t>(stream.GetPosition()));
    return bytes;
}

std::string DescribeThumbnailRecord(const std::vector<unsigned char>& record, int version, bool* passes)
{
    std::vector<unsigned char> copy(record);
    ObjSelector selector;
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    ThumbnailLoader(&selector).DoStream(&stream, version);
    std::string text =
        "thumbnail record, version " + std::to_string(version) + ", " + std::to_string(record.size()) + " bytes\n";
    const bool read = !stream.Failed();
    const bool whole = read && stream.GetPosition() == static_cast<int>(record.size());
    if (!read)
        text += "  damaged: the record ends before its picture does\n";
    else if (!selector.mpThumbnail)
        text += "  no picture\n";
    else
    {
        const SelectorThumbnail& picture = *selector.mpThumbnail;
        // Starting from the opposite extremes lets the first entry set both bounds. Entries take
        // four bytes with alpha last, so entry 2 is read at index 11.
        int low = 255;
        int high = 0;
        for (int entry = 0; entry < SelectorThumbnail::kPaletteEntries; ++entry)
        {
            low = std::min<int>(low, picture.palette[entry * 4 + 3]);
            high = std::max<int>(high, picture.palette[entry * 4 + 3]);
        }
        text += "  picture 64 x 64, alpha as read " + std::to_string(low) + " to " + std::to_string(high) + "\n";
    }
    // Leftover bytes are mentioned just for a good read; after a failed one the position says
    // nothing about the record's end.
    if (read && !whole)
        text += "  " + std::to_string(record.size() - static_cast<std::size_t>(stream.GetPosition())) +
                " bytes after the record\n";
    if (passes)
        *passes = whole;
    return text;
}

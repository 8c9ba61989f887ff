/*
 * Builds resource payloads, big-endian where Put writes them, with the format classes laying out
 * fixed records. The sound event grows as its nested lists are written; the track and the
 * animation set have sizes known beforehand, so they are allocated once and filled by offset.
 */
#include "tools/disc/media/SoundResourceWriter.h"

namespace tavsdisc
{

namespace
{

// Writes the lowest `width` bytes, highest first: 0x1234 at width 4 gives 00 00 12 34. Higher
// bytes of a value too big for the width are dropped.
void Put(Bytes& out, std::uint32_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

Bytes SoundEventPayload(const SoundEventSource& s)
{
    Bytes out;
    Put(out, s.eventType, 1);
    // This flag tells a reader whether anything follows; the short form is two bytes in all.
    Put(out, s.detail ? 1 : 0, 1);
    if (!s.detail)
        return out;
    const std::size_t at = out.size();
    out.resize(at + ESoundEventFormat::kFieldSize);
    // The source derives from ESoundEventFields, so it is passed as the field block itself.
    ESoundEventFormat::WriteFields(out.data() + at, s);
    Put(out, static_cast<std::uint32_t>(s.hitLists.size()), 4);
    for (const auto& list : s.hitLists)
    {
        // Each list has its own count, and each patch is two words, stream before sample. An empty
        // list still writes its count of 0.
        Put(out, static_cast<std::uint32_t>(list.size()), 4);
        for (const auto& patch : list)
        {
            Put(out, patch.streamId, 4);
            Put(out, patch.sampleId, 4);
        }
    }
    Put(out, s.soundTrackId, 4);
    return out;
}

Bytes SoundTrackPayload(const std::vector<std::uint32_t>& words)
{
    Bytes out(words.size() * ESoundTrackFormat::kWordSize);
    for (std::size_t i = 0; i < words.size(); ++i)
        ESoundTrackFormat::WriteWord(out.data() + i * ESoundTrackFormat::kWordSize, words[i]);
    return out;
}

Bytes SocialAnimationSetPayload(const std::vector<AnimationSetEntry>& entries)
{
    namespace Format = ESocialAnimationSetFormat;
    // Entry i starts at kCountSize + i * kEntrySize, so no entries leave just the count.
    Bytes out(Format::kCountSize + entries.size() * Format::kEntrySize);
    Format::WriteCount(out.data(), static_cast<std::uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i)
        Format::WriteEntry(out.data() + Format::kCountSize + i * Format::kEntrySize, entries[i]);
    return out;
}

} // namespace tavsdisc

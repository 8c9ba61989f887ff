/*
 * Each payload is built front to back in one byte vector, every count written ahead of the items
 * it covers, so a reader needs no terminators.
 */
#include "tools/disc/SoundResourceWriter.h"

namespace tavsdisc
{

namespace
{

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
    Put(out, s.detail ? 1 : 0, 1);
    // The short form ends here: event type 5 without detail gives just the two bytes 05 00.
    if (!s.detail)
        return out;
    // The room is made first because WriteFields gets a raw pointer, which any later append may
    // invalidate.
    const std::size_t at = out.size();
    out.resize(at + ESoundEventFormat::kFieldSize);
    ESoundEventFormat::WriteFields(out.data() + at, s);
    Put(out, static_cast<std::uint32_t>(s.hitLists.size()), 4);
    for (const auto& list : s.hitLists)
    {
        // An empty list still writes a zero count and so keeps its place among the others.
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
    Bytes out;
    for (std::uint32_t word : words)
        Put(out, word, 4);
    return out;
}

Bytes SocialAnimationSetPayload(const std::vector<AnimationSetEntry>& entries)
{
    Bytes out;
    Put(out, static_cast<std::uint32_t>(entries.size()), 4);
    for (const AnimationSetEntry& entry : entries)
    {
        Put(out, entry.key, 1);
        Put(out, entry.animationId, 4);
    }
    return out;
}

} // namespace tavsdisc

// Payloads of the sound-event, sound-track and social-animation-set
// resources (big-endian, behind the data header that MakeResourceData adds).
#pragma once

#include "engine/formats/audio/ESoundEventFormat.h"
#include "tools/disc/DiscWriter.h"

#include <cstdint>
#include <vector>

namespace tavsdisc
{

// The detail's fields and their defaults are the file's (ESoundEventFormat.h).
struct SoundEventSource : ESoundEventFields
{
    std::uint8_t eventType = 0;
    // False writes the event type alone: the short form.
    bool detail = true;
    struct Patch
    {
        std::uint32_t streamId;
        std::uint32_t sampleId;
    };
    std::vector<std::vector<Patch>> hitLists;
    std::uint32_t soundTrackId = 0;
};

Bytes SoundEventPayload(const SoundEventSource& source);
Bytes SoundTrackPayload(const std::vector<std::uint32_t>& words);

using AnimationSetEntry = ESocialAnimationSetFormat::Entry;
Bytes SocialAnimationSetPayload(const std::vector<AnimationSetEntry>& entries);

} // namespace tavsdisc

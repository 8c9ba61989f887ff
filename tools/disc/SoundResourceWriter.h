// Payloads of the sound-event, sound-track and social-animation-set
// resources (big-endian, behind the data header that MakeResourceData adds).
#pragma once

#include "tools/disc/DiscWriter.h"

#include <cstdint>
#include <vector>

namespace tavsdisc
{

struct SoundEventSource
{
    std::uint8_t eventType = 0;
    // False writes the event type alone: the short form.
    bool detail = true;
    std::uint8_t argumentType = 0;
    std::uint8_t duckingPriority = 0;
    std::uint8_t controlGroup = 0;
    std::uint8_t skipped = 0; // the byte after the control group, which readers ignore
    std::uint16_t volume = 1024;
    std::uint8_t playChance = 100;
    std::uint8_t looping = 0;
    std::uint8_t duckedGroups = 0;
    std::uint8_t option = 0;
    std::uint8_t silenceWhenDucking = 0;
    std::uint8_t minRange = 0;
    std::uint8_t maxRange = 0;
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

struct AnimationSetEntry
{
    std::uint8_t key;
    std::uint32_t animationId;
};
Bytes SocialAnimationSetPayload(const std::vector<AnimationSetEntry>& entries);

} // namespace tavsdisc

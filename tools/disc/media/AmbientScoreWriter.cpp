/*
 * Serialises ambient scores and B-spline volume records into byte buffers, front to back. Single
 * numbers go through Put32, highest byte first, while the score's fixed-layout blocks are filled
 * in place by EAmbientScoreFormat after the buffer has grown to hold them. The sound and sample
 * counts come from the vectors themselves, so they agree with what follows them.
 */
#include "tools/disc/media/AmbientScoreWriter.h"

#include "engine/formats/audio/EAmbientScoreFormat.h"

#include <algorithm>

#include <bit>
#include <cstring>

namespace tavsdisc
{

namespace
{

// Shifts by 24, 16, 8 and 0, so 0x12345678 is stored as 12 34 56 78 whatever the host's byte
// order.
void Put32(Bytes& out, std::uint32_t value)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Stores the float's bit pattern, not a converted number: 1.0f becomes 3F 80 00 00.
void PutFloat(Bytes& out, float value)
{
    Put32(out, std::bit_cast<std::uint32_t>(value));
}

} // namespace

Bytes AmbientScoreData(const AmbientScoreSource& score)
{
    Bytes out;
    for (std::uint32_t v : score.values)
        Put32(out, v);
    // The name is length-prefixed and has no closing NUL, so what comes after it starts at no
    // fixed offset.
    Put32(out, static_cast<std::uint32_t>(score.name.size()));
    out.insert(out.end(), score.name.begin(), score.name.end());
    EAmbientScoreMiddle middle;
    middle.fourth = score.fourth;
    middle.targetCount = score.targetCount;
    middle.maxSounds = score.maxSounds;
    middle.thirdByte = score.thirdByte;
    middle.soundCount = static_cast<std::uint32_t>(score.sounds.size());
    // An offset is kept rather than a pointer, because the resize may move the buffer; data() is
    // read again after it.
    std::size_t at = out.size();
    out.resize(at + EAmbientScoreFormat::kMiddleSize);
    EAmbientScoreFormat::WriteMiddle(out.data() + at, middle);
    for (const AmbientSoundSource& sound : score.sounds)
    {
        EAmbientSoundHead head;
        head.sampleCount = static_cast<std::uint32_t>(sound.sampleIds.size());
        std::copy(sound.first.begin(), sound.first.end(), head.first);
        std::copy(sound.second.begin(), sound.second.end(), head.second);
        std::copy(sound.bytes.begin(), sound.bytes.end(), head.bytes);
        at = out.size();
        out.resize(at + EAmbientScoreFormat::kSoundHeadSize);
        EAmbientScoreFormat::WriteSoundHead(out.data() + at, head);
        for (std::uint32_t id : sound.sampleIds)
            Put32(out, id);
    }
    return out;
}

Bytes BSplineVolumeRecord(const BSplineVolumeSource& volume)
{
    Bytes out;
    // An absent volume is this one word, 1, and nothing else. A present one starts with 0.
    Put32(out, volume.absent ? 1 : 0);
    if (volume.absent)
        return out;
    // The name field is always 128 bytes. The array starts zeroed and at most 127 characters are
    // copied, so a longer name is cut and the last byte stays NUL.
    char name[128] = {};
    std::strncpy(name, volume.name.c_str(), sizeof(name) - 1);
    out.insert(out.end(), name, name + sizeof(name));
    Put32(out, static_cast<std::uint32_t>(volume.value));
    Put32(out, static_cast<std::uint32_t>(volume.nx));
    Put32(out, static_cast<std::uint32_t>(volume.ny));
    Put32(out, static_cast<std::uint32_t>(volume.nz));
    // Negative sizes count as 0 here, since casting them to size_t would give huge factors. The
    // sizes written above keep their sign bits.
    std::size_t lattice = static_cast<std::size_t>(volume.nx > 0 ? volume.nx : 0) *
                          static_cast<std::size_t>(volume.ny > 0 ? volume.ny : 0) *
                          static_cast<std::size_t>(volume.nz > 0 ? volume.nz : 0);
    // A frameCount of 0 or more is written as given. Otherwise it is derived: 16 points on a 2 x 2
    // x 2 lattice make 2 frames, and an empty lattice gives 0 instead of dividing by zero.
    std::int32_t frames = volume.frameCount >= 0
                              ? volume.frameCount
                              : static_cast<std::int32_t>(lattice ? volume.points.size() / lattice : 0);
    Put32(out, static_cast<std::uint32_t>(frames));
    for (const auto& point : volume.points)
        for (float v : point)
            PutFloat(out, v);
    return out;
}

} // namespace tavsdisc

// The writers of the four effect resource kinds, and the compilers of their
// text in the content folder. Layouts and field names come from the engine's
// effects layout, so the files are written as they are read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavsdisc
{

using Bytes = std::vector<std::uint8_t>;

struct AttachmentNodeDesc
{
    std::uint8_t type = 1;
    std::uint8_t second = 0;
    std::int16_t orderValue = 0;
    std::uint32_t emitterId = 0;
};

struct AttachmentDesc
{
    // 3, or 1 for the old 32-byte records (any other is written as 3's
    // layout under that version number).
    std::uint32_t version = 3;
    std::vector<AttachmentNodeDesc> nodes;
};

struct EmitterDesc
{
    // 2 to 4, or 1 for the old emitter block.
    std::uint32_t version = 4;
    Bytes particle = Bytes(144, 0);
    Bytes emitter = Bytes(208, 0);
};

struct ParticleDescriptionDesc
{
    Bytes block = Bytes(1420, 0);
    // The legacy form: no header, a text before the block.
    bool legacy = false;
    std::string legacyText = "particle";
};

Bytes WriteAttachmentPayload(const AttachmentDesc& desc);
Bytes WriteAttachment(const AttachmentDesc& desc);
// Version 2 stops before the camera pull; version 1 moves the fields back
// to their old places.
Bytes WriteEmitterPayload(const EmitterDesc& desc);
Bytes WriteEmitter(const EmitterDesc& desc);
Bytes WriteSequencer(const Bytes& payload = {});
Bytes WriteParticleDescription(const ParticleDescriptionDesc& desc);

// Names a model or shader slot by id (decimal text, as the reader takes it).
void SetParticleId(ParticleDescriptionDesc& desc, std::uint32_t id);
void SetParticleModels(ParticleDescriptionDesc& desc, const std::vector<std::uint32_t>& ids);

// Text, one statement a line, '#' starts a comment.
// Emitter:   version N | texture NAME | particle FIELD VALUES... | FIELD VALUES...
//            (the emitter block's fields by name: lifetime, interval, per_burst,
//            max_live, flags, offset X Y Z, ...; numbers may be 0x hexadecimal)
// Attachment: version N | emitter NAME [TYPE [ORDER [SECOND]]]
// Names become resource ids as the disc names its resources.
bool CompileEmitterText(const std::string& text, EmitterDesc& desc, std::string& error);
bool CompileAttachmentText(const std::string& text, AttachmentDesc& desc, std::string& error);

} // namespace tavsdisc

// Small model, font and skeleton fixtures for the resource tests, written by
// the disc tools' writers and read back through an engine file over memory.
#pragma once

#include "engine/resource/EResourceTypes.h"
#include "tests/support/MemoryFile.h"
#include "tools/disc/DiscWriter.h"
#include "tools/disc/graphics/CharacterWriter.h"
#include "tools/disc/graphics/FontWriter.h"
#include "tools/disc/graphics/ModelWriter.h"

#include <memory>

struct SafeDeleter
{
    void operator()(EStorable* object) const { EStorable::SafeDelete(object); }
};
template <typename T>
using ResourcePtr = std::unique_ptr<T, SafeDeleter>;

// Null when the bytes are refused.
inline ResourcePtr<ERModel> LoadModelBytes(const tavsdisc::Bytes& bytes)
{
    MemoryFile file(bytes);
    ResourcePtr<ERModel> model(new ERModel);
    if (!model->LoadModel(&file, static_cast<unsigned int>(bytes.size())))
        return nullptr;
    return model;
}

inline ResourcePtr<ERFont> LoadFontBytes(const tavsdisc::Bytes& bytes)
{
    MemoryFile file(bytes);
    ResourcePtr<ERFont> font(new ERFont);
    if (!font->LoadFont(file, static_cast<unsigned int>(bytes.size())))
        return nullptr;
    return font;
}

inline ResourcePtr<ERCharacter> LoadCharacterBytes(const tavsdisc::Bytes& bytes)
{
    MemoryFile file(bytes);
    ResourcePtr<ERCharacter> character(new ERCharacter);
    if (!character->LoadCharacter(file, static_cast<unsigned int>(bytes.size())))
        return nullptr;
    character->InitializeMirrorBones();
    return character;
}

// A strip of float positions, three components each.
inline tavsdisc::ModelStrip FloatStrip(std::initializer_list<float> positions)
{
    tavsdisc::ModelStrip strip;
    strip.positions = positions;
    return strip;
}

// One submodel on no node with one part of three-component float positions.
inline tavsdisc::ModelDesc OnePartModel(std::vector<tavsdisc::ModelStrip> strips, unsigned int flags = 0x200)
{
    tavsdisc::ModelDesc desc;
    tavsdisc::ModelSubModel sub;
    tavsdisc::ModelPart part;
    part.flags = flags;
    part.strips = std::move(strips);
    sub.parts.push_back(std::move(part));
    desc.subModels.push_back(std::move(sub));
    tavsdisc::ComputeModelBounds(desc);
    return desc;
}

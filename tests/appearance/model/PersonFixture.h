// A small person for the model tests: a tav-making database whose
// adult and teen males wear sets of numbered models, a disc of those
// models (weldable boxes) and of 32-bit layer textures written by the disc
// tools, the texture and model managers started on it, and a graphics
// device that makes console textures, so that the texture utilities work
// on what the compositor makes.
#pragma once

#include "appearance/model/TavModelQLM6.h"
#include "appearance/model/TavPartInstance.h"
#include "appearance/record/MakGameServices.h"
#include "appearance/record/MakTavDescription.h"
#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERTexture.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXTexture.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/console/texture/ENgcTexture.h"
#include "tests/support/CheckedTables.h"
#include "tests/support/ResourceDisc.h"
#include "tools/disc/graphics/TextureWriter.h"

#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace persontest
{

// Model ids of the fixture's sets.
constexpr unsigned int kHeadModel = 101;
constexpr unsigned int kScalpModel = 111;
constexpr unsigned int kHairModel = 131;
constexpr unsigned int kNudeTorso = 141;
constexpr unsigned int kShirtTorso = 144;
constexpr unsigned int kDressTorso = 147;
constexpr unsigned int kNudeLegs = 151;
constexpr unsigned int kJeans = 152;
constexpr unsigned int kBarefoot = 161;
// Torso sets by index.
constexpr unsigned char kNudeSet = 0;
constexpr unsigned char kShirtSet = 1;
constexpr unsigned char kDressSet = 2;
// Textures: the body skin and the torso and legs layers.
constexpr unsigned int kBodySkin = 300;
constexpr unsigned int kShirtLayer = 201;
constexpr unsigned int kNudeTorsoLayer = 203;
constexpr unsigned int kJeansLayer = 202;
constexpr unsigned int kHairTexture = 210;

inline std::string Numbers(const std::vector<unsigned int>& values)
{
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? ", " : "") + std::to_string(values[i]);
    return out + "]";
}

struct Set
{
    std::string name;
    unsigned int flags;
    std::vector<unsigned int> models;
    std::vector<unsigned int> composited;

    std::string Json() const
    {
        return "{\"name\": \"" + name + "\", \"flags\": " + std::to_string(flags) +
               ", \"modelIds\": " + Numbers(models) +
               ", \"textureNames\": [\"plain\"], \"compositedTextureIds\": " + Numbers(composited) +
               ", \"hitPoints\": 10}";
    }
};

inline std::string Source()
{
    std::string infos;
    for (int part = 0; part < 25; ++part)
        infos += std::string(part ? ", " : "") + "{\"name\": \"" +
                 MakTavDescriptionNS::BODY_PART_INFO_TABLE[part].name +
                 "\", \"modelInfos\": [{\"code\": \"XX\", \"styles\": [{\"code\": \"XXs0\", \"states\": 1}]}]}";
    std::map<int, std::vector<Set>> sets;
    sets[0] = {{"face", 0x1F, {kHeadModel}, {}}};
    sets[1] = {{"scalp", 0x1F, {kScalpModel}, {}}};
    sets[2] = {{"none", 0x1F, {0}, {}}};
    // The hair keeps a texture of its own.
    sets[3] = {{"short", 0x1F, {kHairModel}, {kHairTexture}}};
    // Torso and legs: the model, then the body-shape targets.
    sets[4] = {{"nude", 0x1F, {kNudeTorso, 142, 143}, {kNudeTorsoLayer}},
               {"shirt", 0x1F, {kShirtTorso, 145, 146}, {kShirtLayer}},
               {"dress", 0x1F | 0x40, {kDressTorso}, {kShirtLayer}}};
    sets[5] = {{"nude", 0x1F, {kNudeLegs}, {kJeansLayer}}, {"jeans", 0x1F, {kJeans}, {kJeansLayer}}};
    sets[6] = {{"barefoot", 0x1F, {kBarefoot}, {}}};
    for (int part = 7; part <= 10; ++part)
        sets[part] = {{"none", 0x1F, {0}, {}}};
    std::string row;
    for (const auto& [part, list] : sets)
    {
        row += ", \"p" + std::to_string(part) + "\": [";
        for (std::size_t i = 0; i < list.size(); ++i)
            row += (i ? ", " : "") + list[i].Json();
        row += "]";
    }
    // The skin tone 2 of colour 0 takes entry 6 of the skin's list in
    // every quadrant (no wear states).
    row +=
        ", \"skins\": [{\"name\": \"light\", \"textureIds\": [0, 0, 0, 0, 0, 0, " + std::to_string(kBodySkin) + "]}]";
    std::string fields;
    for (int part = 0; part < 25; ++part)
        fields += ", {\"name\": \"p" + std::to_string(part) +
                  "\", \"type\": \"vector:record:Set\", \"offset\": " + std::to_string(4 * part) + "}";
    fields += ", {\"name\": \"skins\", \"type\": \"vector:record:Skin\", \"offset\": 100}";
    return R"({"records": [
      {"name": "Style", "size": 8, "fields": [{"name": "code", "type": "string"},
          {"name": "states", "type": "u8", "offset": 4}]},
      {"name": "Model", "size": 8, "fields": [{"name": "code", "type": "string"},
          {"name": "styles", "type": "vector:record:Style"}]},
      {"name": "Info", "size": 24, "fields": [{"name": "name", "type": "string"},
          {"name": "modelInfos", "type": "vector:record:Model", "offset": 8}]},
      {"name": "Skin", "size": 12, "fields": [{"name": "name", "type": "string"},
          {"name": "textureIds", "type": "vector:u32"}]},
      {"name": "Set", "size": 32, "fields": [{"name": "name", "type": "string"},
          {"name": "modelIds", "type": "vector:u32"}, {"name": "textureNames", "type": "vector:string"},
          {"name": "compositedTextureIds", "type": "vector:u32"}, {"name": "iconTextureIds", "type": "vector:u32"},
          {"name": "flags", "type": "u32"}, {"name": "hitPoints", "type": "i32"}, {"name": "armor", "type": "vector:u8"}]}],
    "tables": [
      {"name": "Tav::BodyPartTypeInfoTableQLM6", "rowSize": 28, "fields": [
          {"name": "bodyParts", "type": "vector:record:Info"}, {"name": "typeCodes", "type": "vector:string"},
          {"name": "generic", "type": "vector:f32"}],
       "rows": [{"name": "main", "bodyParts": [)" +
           infos + R"(], "typeCodes": ["am", "cm", "tm", "em", "af", "cf", "tf", "ef"], "generic": [0.0, 0.0, 3.0]}]},
      {"name": "Tav::TavPartsQLM6", "rowSize": 104, "fields": [)" +
           fields.substr(2) + R"(],
       "rows": [{"name": "adult male")" +
           row + R"(}, {"name": "teen male")" + row + R"(}]}]})";
}

class Database : public MakGameServices
{
public:
    const EQTableSet* GetCreateATavDatabase() override { return &tables.Tables(); }
    CheckedTables tables{Source()};
};

// Makes the renderer's console textures.
class ConsoleGraphics : public EGraphics
{
protected:
    ETexture* AllocTexture() override { return new (std::nothrow) ENgcTexture; }
};

// A 32-bit texture image whose texels a function gives.
template <typename F>
tavsdisc::TextureImage Image32(int width, int height, F texel)
{
    tavsdisc::TextureImage image;
    image.flags = ETextureDef::kFlagTiled;
    image.width = static_cast<std::uint16_t>(width);
    image.height = static_cast<std::uint16_t>(height);
    image.format = kTexFormatRGBA32;
    image.bitsPerPixel = 32;
    tavsdisc::Bytes level;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned int word = texel(x, y);
            for (int shift = 24; shift >= 0; shift -= 8)
                level.push_back(static_cast<unsigned char>(word >> shift));
        }
    // Texture files hold the processor's tiles.
    tavsdisc::Bytes tiled(GXTexture::LevelSize(GX_TF_RGBA8, image.width, image.height));
    GXTexture::Tile(GX_TF_RGBA8, level.data(), image.width, image.height, tiled.data());
    image.levels.push_back(tiled);
    return image;
}

inline tavsdisc::TextureImage Solid(int width, int height, unsigned int colour)
{
    return Image32(width, height, [colour](int, int) { return colour; });
}

// A small weldable box whose corner at the origin is shared by every part,
// so that any two parts have a seam to weld.
inline tavsdisc::Bytes WeldableModel()
{
    tavsdisc::ModelDesc desc;
    tavsdisc::ModelSubModel sub;
    tavsdisc::ModelPart part;
    part.flags = 0x200;
    tavsdisc::ModelStrip strip;
    strip.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    part.strips = {strip};
    sub.parts.push_back(part);
    desc.subModels.push_back(sub);
    desc.flags = ERModel::kFlagWeldable;
    tavsdisc::ComputeModelBounds(desc);
    return tavsdisc::WriteModelPayload(desc);
}

// Each weld as the pair of model ids, in the order they happen.
inline std::vector<std::pair<unsigned int, unsigned int>>& WeldLog()
{
    static std::vector<std::pair<unsigned int, unsigned int>> log;
    return log;
}

class LoggingInstance : public PlainTavPartInstance
{
public:
    void WeldWith(TavPartInstance& other, float tolerance) override
    {
        WeldLog().emplace_back(GetModel()->GetResId(), other.GetModel()->GetResId());
        PlainTavPartInstance::WeldWith(other, tolerance);
    }
};

inline TavPartInstance* MakeLoggingInstance()
{
    return new (std::nothrow) LoggingInstance;
}

// The skin (a left-to-right ramp of red under a fixed green and blue) and
// the clothing layers.
inline std::map<unsigned int, tavsdisc::TextureImage> DefaultTextures()
{
    return {{kBodySkin, Image32(256, 256, [](int x, int) { return static_cast<unsigned int>(x) << 24 | 0x4060FFu; })},
            {kShirtLayer, Image32(256, 128, [](int x, int) { return x < 128 ? 0x0000FF80u : 0x00FF00FFu; })},
            {kNudeTorsoLayer, Solid(4, 4, 0x00000000)},
            {kJeansLayer, Solid(256, 64, 0x102030FF)},
            {kHairTexture, Solid(4, 4, 0x302010FF)}};
}

// The fixture's models and the given textures.
inline tavsdisc::Disc PersonDiscContents(const std::map<unsigned int, tavsdisc::TextureImage>& images)
{
    tavsdisc::Folder models{"models", {}};
    for (unsigned int id : {kHeadModel, kScalpModel, kHairModel, kNudeTorso, 142u, 143u, kShirtTorso, 145u, 146u,
                            kDressTorso, kNudeLegs, kJeans, kBarefoot})
        models.resources.push_back(
            {id, tavsdisc::MakeResourceData(*tavsdisc::FindTypeFormat("models"), WeldableModel())});
    tavsdisc::Folder textures{"textures", {}};
    for (const auto& [id, image] : images)
        textures.resources.push_back({id, tavsdisc::MakeResourceData(*tavsdisc::FindTypeFormat("textures"),
                                                                     tavsdisc::MakeTexturePayload(image))});
    return tavsdisc::Disc{{models, textures}, {}};
}

class PersonDisc : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        mSavedGfx = _pGfx;
        _pGfx = &mGraphics;
        SetMakGameServices(&mDatabase);
        SetTavPartInstanceFactory(MakeLoggingInstance);
        WeldLog().clear();

        StartOn(PersonDiscContents(Textures()));
        Start(_modelman, "models");
        Start(_textureman, "textures");
    }

    void TearDown() override
    {
        ImproveMAKVisualsHack = 0;
        SetTavPartInstanceFactory(nullptr);
        SetMakGameServices(nullptr);
        ResourceDisc::TearDown();
        _pGfx = mSavedGfx;
    }

    // The textures on the disc, by id; a test adds its own to these.
    virtual std::map<unsigned int, tavsdisc::TextureImage> Textures() { return DefaultTextures(); }

    // A record worn as the fixture's adult male: nude torso, jeans.
    std::unique_ptr<MakTavDescription> Record(unsigned int age = Character::kAdult)
    {
        auto record = std::make_unique<MakTavDescription>(Character::kAdultMale);
        record->SetAge(age);
        record->SetClothingSetIndex(Character::kTorso, kNudeSet);
        record->SetClothingSetIndex(Character::kLowerBody, 1);
        return record;
    }

    ConsoleGraphics mGraphics;
    Database mDatabase;

private:
    EGraphics* mSavedGfx = nullptr;
};

} // namespace persontest
